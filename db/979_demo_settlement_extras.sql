-- What the settled demo lot (977_demo_settlements.sql) adds to its
-- statement: the age band each slaughtered animal was classed in, the
-- producer's loyalty, EU and quality bonuses, the buyer agent's commission
-- and the carrier's freight on the entities' current account, the transit
-- permits of the receiving, and the accounts the order is settled into.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Age bands in months, as the slaughter floor classes the animals.
UPDATE xarvo_pec.idade SET meses_inicio = CASE id_idade WHEN 1 THEN 0 WHEN 2 THEN 25 ELSE 37 END;
-- Six of every ten animals young, three middle-aged, one old.
UPDATE xarvo_pec.registro_abate
   SET id_idade = CASE WHEN sequencia_abate % 10 IN (1, 2, 3, 4, 5, 6) THEN 1
                       WHEN sequencia_abate % 10 IN (7, 8, 9) THEN 2 ELSE 3 END
 WHERE id_idade IS NULL;

-- The settled lot: the order, its lot, its agent and its receiving.
CREATE TEMPORARY TABLE demo_acerto AS
SELECT a.id_acerto, a.id_ordem_compra_gado AS ordem, o.codigo_empresa, o.id_entidade_acessor AS assessor,
       o.id_entidade_proprietario AS pecuarista,
       (SELECT min(al.id_lote_abate) FROM xarvo_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto) AS lote,
       (SELECT min(r.id_recebimento_gado) FROM xarvo_pec.recebimento_gado r
         WHERE r.id_ordem_compra_gado = a.id_ordem_compra_gado) AS recebimento
  FROM xarvo_pec.acerto a
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
 ORDER BY a.id_acerto
 LIMIT 1;

-- Bonuses of the producer: 1.5 % loyalty; the lot 0.5 % EU and 0.25 + 0.25 + 0.5 % quality.
UPDATE xarvo_pec.ordem_compra_gado SET participa_programa_bonus = 1
 WHERE id_ordem_compra_gado = (SELECT ordem FROM demo_acerto);
INSERT INTO xarvo_pec.bonus_pecuarista (id_bonus_pecuarista, id_entidade, bonus_fidelidade)
SELECT 9790, pecuarista, 1.5 FROM demo_acerto;
INSERT INTO xarvo_pec.bonus_pecuarista_lote (id_bonus_pecuarista, id_lote_abate, bonus_ue, bonus_peso, bonus_acabamento,
                                             bonus_idade)
SELECT 9790, lote, 0.5, 0.25, 0.25, 0.5 FROM demo_acerto;

-- Commission and freight of the settlement: the agent earned 850.00 less a
-- 50.00 reversal (a billed 999.00 no longer counts); the carrier 1,200.00 for
-- the receiving.
INSERT INTO xarvo_fin.especie_comissao (id_especie_comissao, descricao, operacao) VALUES
 (1, 'Comissão de compra de gado', 'C'), (2, 'Estorno de comissão', 'D'), (3, 'Frete de gado', 'C');
INSERT INTO xarvo_ven.conta_corrente_entidade (id_conta_corrente_entidade, codigo_empresa, id_entidade, id_tipo_entidade,
                                               tipo, id_especie_comissao, id_acerto, documento, sequencial_nota_saida,
                                               valor)
SELECT nextval('xarvo_ven.sq_conta_corrente_entidade'), d.codigo_empresa, v.entidade, v.tipo_entidade, v.tipo,
       v.especie, d.id_acerto, v.documento, v.nota_saida, v.valor
  FROM demo_acerto d
 CROSS JOIN LATERAL (VALUES (d.assessor, 10, 'CG', 1, CAST(d.ordem AS text), NULL::integer, 850.00),
                            (d.assessor, 10, 'CG', 2, CAST(d.ordem AS text), NULL, 50.00),
                            (d.assessor, 10, 'CG', 1, CAST(d.ordem AS text), 4501, 999.00),
                            (301, 7, 'FG', 3, CAST(d.recebimento AS text), NULL, 1200.00))
       AS v(entidade, tipo_entidade, tipo, especie, documento, nota_saida, valor);

-- Transit permits of the receiving.
INSERT INTO xarvo_pec.gta (id_gta, id_recebimento_gado, serie, numero, valor_gta)
SELECT nextval('xarvo_pec.sq_gta'), d.recebimento, 'MS', v.numero, v.valor
  FROM demo_acerto d CROSS JOIN (VALUES ('118201', 45.30), ('118202', 38.70)) AS v(numero, valor)
 WHERE d.recebimento IS NOT NULL;

-- The order is settled into two accounts of its producer.
INSERT INTO xarvo_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, tipo_pessoa, codigo_banco, agencia,
                                               digito_agencia, conta, digito_conta, nome, ativa, tipo, tipo_conta,
                                               tipo_pessoa_favorecido, cnpj_cpf_favorecido)
SELECT nextval('xarvo_fin.sq_conta_corrente_entidade'), d.pecuarista, 'F', v.banco, v.agencia, v.dv_agencia, v.conta,
       v.dv_conta, e.nome, 1, 'COMPRA', v.tipo_conta, 'F', e.cpf_cnpj
  FROM demo_acerto d
  JOIN xarvo_ven.entidade e ON e.id_entidade = d.pecuarista
 CROSS JOIN (VALUES (1, '2901', '3', '4410077', '1', 1), (104, '0410', '0', '88120', '9', 2))
       AS v(banco, agencia, dv_agencia, conta, dv_conta, tipo_conta);
INSERT INTO xarvo_pec.acerto_conta_bancaria (id_acerto_conta_bancaria, id_ordem_compra_gado, id_conta_corrente_entidade)
SELECT nextval('xarvo_pec.sq_acerto_conta_bancaria'), d.ordem, c.id_conta_corrente_entidade
  FROM demo_acerto d
  JOIN xarvo_fin.conta_corrente_entidade c ON c.id_entidade = d.pecuarista AND c.conta IN ('4410077', '88120')
 ORDER BY c.id_conta_corrente_entidade;

DROP TABLE demo_acerto;
