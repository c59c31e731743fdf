-- Demo receivings, receiving orders and sale contracts: the gate's notes on
-- the lots' receivings, two receiving orders waiting for a purchase order to
-- be linked to, and a few orders feeding sale contracts.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- The gate's notes on the demo lots' receivings (913_demo_lot_schedule.sql):
-- the truck, its carrier and the checker who counted the cattle.
UPDATE xarvo_pec.recebimento_gado r
   SET data_emissao = r.data_recebimento,
       sequencial_transportadora = o.sequencial_transportadora,
       placa_caminhao = CASE WHEN r.id_recebimento_gado % 2 = 0 THEN 'QAB-1D23' ELSE 'HTR-4E56' END,
       conferente = CASE WHEN r.id_recebimento_gado % 3 = 0 THEN 'Márcia Conferente' ELSE 'Roberto Conferente' END,
       observacao = 'Chegada sem ocorrências; animais descansados no curral de espera.'
  FROM xarvo_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = r.id_ordem_compra_gado AND r.data_emissao IS NULL;

-- Two receiving orders, received yesterday, not linked yet.
INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro,
                                         situacao, data_compra, data_emissao, data_embarque, data_abate, usuario,
                                         id_entidade_proprietario, id_propriedade_rural, id_destino_abate,
                                         tipo_procedencia, codigo_indice)
VALUES (900001, 1, NULL, 'R', 'PE', current_date - 1, current_date - 1, current_date - 1, current_date, 'COMPRADOR',
        104, 14, 1, 'C', 1),
       (900002, 1, NULL, 'R', 'PE', current_date - 1, current_date - 1, current_date - 1, current_date, 'COMPRADOR',
        106, 16, 2, NULL, 1);
INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento, data_emissao,
                                        id_propriedade_rural, id_entidade_proprietario, pecuarista_principal,
                                        sequencial_transportadora, placa_caminhao, conferente, observacao)
VALUES (6001, 900001, current_date - 1 + time '16:30', current_date - 1 + time '16:30', 14, 104, 1, 2, 'MSX-7F89',
        'Roberto Conferente', 'Recebimento sem ordem de compra: aguarda vínculo.'),
       (6002, 900002, current_date - 1 + time '18:05', current_date - 1 + time '18:05', 16, 106, 1, 1, 'QAC-2G10',
        'Márcia Conferente', NULL);
INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade, id_raca)
VALUES (9901, 6001, 1, 14, 1), (9902, 6001, 2, 4, 1), (9903, 6002, 3, 22, 3);

-- Sale contracts and their links to orders.
INSERT INTO xarvo_fin.representante (codigo_representante, razao_social) VALUES
 (1, 'Trader Carnes do Brasil Ltda'), (2, 'Global Beef Trading S.A.');
INSERT INTO xarvo_pcp.contrato (id_contrato, descricao, data_contrato, valor, situacao, tipo_contrato,
                                codigo_cliente, trader, codigo_indice) VALUES
 (501, 'Contrato 501 - Cortes traseiros resfriados', current_date - 30, 1250000.00, 2, 'I', 1, 1, 1),
 (502, 'Contrato 502 - Dianteiro congelado exportação', current_date - 20, 480000.00, 1, 'E', 1, 2, 2),
 (503, 'Contrato 503 - Carcaça inteira', current_date - 60, 98500.50, 4, 'I', 1, 1, 1);
INSERT INTO xarvo_pec.ordem_compra_gado_contrato (id_ordem_compra_gado_contrato, id_ordem_compra_gado, id_contrato)
SELECT nextval('xarvo_pec.sq_ordem_compra_gado_contrato'), o.id_ordem_compra_gado, c.id_contrato
  FROM (SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado
         WHERE codigo_empresa = 1 AND tipo_registro = 'C' AND situacao IN ('AP', 'RE', 'AC')
         ORDER BY id_ordem_compra_gado LIMIT 4) o
 CROSS JOIN (SELECT id_contrato FROM xarvo_pcp.contrato WHERE id_contrato IN (501, 502)) c;
