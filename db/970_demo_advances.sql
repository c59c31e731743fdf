-- Demo advances: registered accounts of the producers, advances of a few
-- orders with and without their payable title, an advance whose bank code
-- has no bank row, the company's discount tables and their copy on the
-- orders that control discounts.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_pec.parametros SET empenho_adiantamento_icms = (SELECT min(codigo_empenho) FROM xarvo_ger.empenho);

-- The sequence of registered accounts follows the rows already there.
SELECT setval('xarvo_fin.sq_conta_corrente_entidade',
              GREATEST((SELECT COALESCE(max(id_conta_corrente_entidade), 0) FROM xarvo_fin.conta_corrente_entidade), 1));
UPDATE xarvo_fin.conta_corrente_entidade SET nome = 'José Aparecido da Silva', ativa = 1, tipo_pessoa_favorecido = 'F';

-- Maria Helena (entity 102): her purchase account, a freight account and an
-- inactive one; Fazendas Reunidas (105): one account.
INSERT INTO xarvo_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, codigo_banco, agencia, digito_agencia,
                                               conta, digito_conta, nome, ativa, tipo, tipo_conta, tipo_pessoa_favorecido,
                                               cnpj_cpf_favorecido) VALUES
 (nextval('xarvo_fin.sq_conta_corrente_entidade'), 102, 237, '0456', '1', '998877', '0', 'MARIA HELENA REZENDE', 1, 'COMPRA', 1, 'F', '083.016.613-05'),
 (nextval('xarvo_fin.sq_conta_corrente_entidade'), 102, 1, '3030', '7', '11223', '4', 'TRANSPORTES DA MARIA', 1, 'FRETE', 2, 'F', '083.016.613-05'),
 (nextval('xarvo_fin.sq_conta_corrente_entidade'), 102, 341, '0999', '0', '55555', '5', 'MARIA HELENA REZENDE', 0, 'COMPRA', 1, 'F', NULL),
 (nextval('xarvo_fin.sq_conta_corrente_entidade'), 105, 104, '3300', '2', '700100', '4', 'FAZENDAS REUNIDAS PANTANAL S.A.', 1, 'COMPRA', 1, 'J', NULL);

-- The titles of two demo advances (keys below the sequence's, like the other demo titles).
INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
                                    sequencial_especie_titulo, numero_titulo, numero_titulo_banco, data_emissao,
                                    data_vencimento_original, data_vencimento, codigo_indice, origem, valor,
                                    modalidade_pagamento, tipo_desconto, usuario_criacao, compra_gado_aprovada)
SELECT 4900 + row_number() OVER (ORDER BY o.id_ordem_compra_gado), o.codigo_empresa, o.codigo_empresa, f.codigo_fornecedor, 4,
       o.id_ordem_compra_gado::text, '.', current_date - 2, current_date + 3, current_date + 3, 1, 'A', 5000,
       '00', 'P', 'COMPRADOR', 1
  FROM (SELECT * FROM xarvo_pec.ordem_compra_gado WHERE id_entidade_proprietario = 102 AND situacao IN ('PE', 'FE')
         ORDER BY id_ordem_compra_gado LIMIT 2) o
  JOIN xarvo_mat.fornecedor f ON f.id_entidade = o.id_entidade_proprietario;

-- Advances of the first orders of Maria Helena: one titled, one without a
-- title, and one whose bank code has no bank row.
INSERT INTO xarvo_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, data_pagamento, valor, tipo,
                                                favorecido, cnpj_cpf_favorecido, tipo_pessoa_favorecido, codigo_banco, agencia,
                                                digito_agencia, conta_corrente, digito_conta_corrente, tipo_conta,
                                                deduz_acerto_final, sequencial_especie_titulo, codigo_empresa_local,
                                                sequencial_titulo_pagar)
SELECT nextval('xarvo_pec.sq_adiantamento_compra_gado'), t.numero_titulo::integer, t.data_vencimento, t.valor, 'COMPRA',
       'MARIA HELENA REZENDE', '083.016.613-05', 'F', 237, '0456', '1', '998877', '0', 1, 1, 4, t.codigo_empresa,
       t.sequencial_titulo_pagar
  FROM xarvo_fin.titulo_pagar t WHERE t.origem = 'A' AND t.numero_titulo ~ '^[0-9]+$';
INSERT INTO xarvo_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, data_pagamento, valor, tipo,
                                                favorecido, cnpj_cpf_favorecido, tipo_pessoa_favorecido, codigo_banco, agencia,
                                                digito_agencia, conta_corrente, digito_conta_corrente, tipo_conta,
                                                deduz_acerto_final, sequencial_especie_titulo, codigo_empresa_local)
SELECT nextval('xarvo_pec.sq_adiantamento_compra_gado'), a.id_ordem_compra_gado, current_date + 1, v.valor, v.tipo,
       v.favorecido, NULL, 'F', v.banco, v.agencia, NULL, v.conta, NULL, 1, v.deduz, 4, 1
  FROM (SELECT DISTINCT id_ordem_compra_gado FROM xarvo_pec.adiantamento_compra_gado) a
 CROSS JOIN (VALUES (1250.50, 'FRETE', 'TRANSPORTES DA MARIA', 1, '3030', '11223', 0),
                    (80.00, 'GTA', 'AGÊNCIA DE DEFESA ANIMAL', 999, '0001', '7777', 1)) v(valor, tipo, favorecido, banco, agencia, conta, deduz);

-- Discount tables of each company: every classification with each typification
-- and quality; weight bands by classification.
UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 180 + 30 * (id_classificacao_pesagem % 3),
                                           peso_final = 209.999 + 30 * (id_classificacao_pesagem % 3);
INSERT INTO xarvo_pec.tabela_desconto (id_tabela_desconto, codigo_empresa, id_classificacao_pesagem, id_tipificacao_gado,
                                       id_qualidade_carcaca, percentual_desconto)
SELECT row_number() OVER (ORDER BY c.id_classificacao_pesagem, t.id_tipificacao_gado, q.id_qualidade_carcaca),
       c.codigo_empresa, c.id_classificacao_pesagem, t.id_tipificacao_gado, q.id_qualidade_carcaca,
       t.id_tipificacao_gado + q.id_qualidade_carcaca * 0.5
  FROM xarvo_pec.classificacao_pesagem c
 CROSS JOIN xarvo_pec.tipificacao_gado t
 CROSS JOIN xarvo_pec.qualidade_carcaca q;
