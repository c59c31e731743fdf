-- What the demo lots' slaughter tickets read besides their carcass
-- weighings (975_demo_weighing.sql): carcass typifications, chambers and
-- occurrence kinds, the live weighings on the plant's scale, the farm
-- weights, the producer's invoices and transit permits, Fundesa per head;
-- and a monitoring request of a property that no order holds yet.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_pec.idade SET codigo = CASE id_idade WHEN 1 THEN '0-24' WHEN 2 THEN '25-36' ELSE '36+' END;
UPDATE xarvo_pec.parametros SET agrupar_itens_valor_unitario = 1 WHERE codigo_empresa = 1;

INSERT INTO xarvo_pec.tipificacao_carcaca (id_tipificacao_carcaca, codigo, descricao) VALUES
 (1, 'C', 'Castrado'), (2, 'I', 'Inteiro'), (3, 'F', 'Fêmea');
INSERT INTO xarvo_pec.camara (id_camara, codigo, descricao) VALUES
 (1, 'C01', 'Câmara Fria 01'), (2, 'C02', 'Câmara Fria 02');
INSERT INTO xarvo_pec.tipo_ocorrencia_abate (id_tipo_ocorrencia_abate, descricao) VALUES
 (1, 'Contusão'), (2, 'Abscesso vacinal');
INSERT INTO xarvo_pec.ocorrencia_abate (id_ocorrencia_abate, id_tipo_ocorrencia_abate, codigo, descricao, desconto_quilo) VALUES
 (1, 1, 'CT01', 'Contusão no traseiro', 4.50), (2, 2, 'AV01', 'Abscesso no pescoço', 2.00),
 (3, 1, 'CT00', 'Contusão leve sem desconto', 0);

INSERT INTO xarvo_pec.fundesa_especie (codigo_empresa, id_especie_gado, valor_cabeca)
SELECT c.codigo_empresa, e.id_especie_gado, CASE WHEN e.sexo = 'F' THEN 1.10 ELSE 1.35 END
  FROM xarvo_fis.empresa c CROSS JOIN xarvo_pec.especie_gado e;

-- Live weight: the lot's carcass weight at a 53 % yield on the plant's
-- scale, the farm declaring 2 % more (every other lot declared nothing).
INSERT INTO xarvo_pec.pesagem_balancao (id_pesagem_balancao, id_lote_abate, peso_bruto, peso_tara, desconto_peso)
SELECT 30000 + row_number() OVER (ORDER BY c.id_lote_abate), c.id_lote_abate,
       round(c.carcacas / 0.53, 0) + 14000, 14000, round(c.carcacas / 0.53 * 0.03, 0)
  FROM (SELECT p.id_lote_abate, sum(p.peso) AS carcacas
          FROM xarvo_pec.lote_abate_preco p WHERE p.tipo_peso = 'M' GROUP BY p.id_lote_abate) c;
UPDATE xarvo_pec.lote_abate l
   SET peso_fazenda = round((SELECT v.balancao_lote_bruto FROM xarvo_pec.v_carcaca_pesagem_balancao v
                              WHERE v.id_lote_abate = l.id_lote_abate) * 1.02, 0),
       desconto_quilos_lote = 150
 WHERE l.id_lote_abate % 2 = 0;

-- Producer's invoices and transit permits of the slaughtered orders.
INSERT INTO xarvo_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, numero_nota, id_propriedade_rural, id_entidade)
SELECT 7000 + row_number() OVER (ORDER BY l.id_ordem_compra_gado), l.id_ordem_compra_gado,
       (40000 + l.id_ordem_compra_gado)::text, o.id_propriedade_rural, o.id_entidade_proprietario
  FROM xarvo_pec.lote_abate l JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado;
INSERT INTO xarvo_pec.gta_ordem_compra (id_gta_ordem_compra, id_ordem_compra_gado, id_lote_abate, serie, numero)
SELECT 8000 + row_number() OVER (ORDER BY l.id_lote_abate, g.n), l.id_ordem_compra_gado, l.id_lote_abate, 'E',
       (610000 + l.id_lote_abate * 10 + g.n)::text
  FROM xarvo_pec.lote_abate l CROSS JOIN generate_series(1, 2) AS g(n);

-- Monitoring requests of the receiving properties that no order holds yet.
INSERT INTO xarvo_pec.ordem_compra_monitoramento
       (id_ordem_compra_monitoramento, id_ordem_compra_gado, id_propriedade_rural, id_solicitacao, data_solicitacao,
        situacao_solicitacao, usuario_solicitacao, situacao_monitoramento, mensagem)
VALUES (nextval('xarvo_pec.sq_ordem_compra_monitoramento'), NULL, 14, '5901', xarvo.sysdate() - interval '2 days',
        1, 'COMPRADOR', 0, 'Solicitação registrada');
