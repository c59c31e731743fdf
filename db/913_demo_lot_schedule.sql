-- Demo slaughter lots as the lots page and the day's schedule show them:
-- the slaughtered lots of the first plant received into pens, in their
-- day's slaughter sequence; properties enabled for the
-- European Union; a live-weight order negotiated by farm weight and yield,
-- whose live price rows the lot routine generates; and one exported day.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_pec.propriedade_rural SET habilitado_ue = 1 WHERE id_propriedade_rural IN (11, 13, 15);

-- The slaughtered lots keep their order number and take their day's sequence.
UPDATE xarvo_pec.lote_abate l SET sequencia = s.seq
  FROM (SELECT l2.id_lote_abate,
               row_number() OVER (PARTITION BY o.id_linha_producao, CAST(l2.data AS date)
                                  ORDER BY l2.id_ordem_compra_gado) AS seq
          FROM xarvo_pec.lote_abate l2
          JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l2.id_ordem_compra_gado) s
 WHERE s.id_lote_abate = l.id_lote_abate;

-- One receiving per slaughtered order, an item per species, a pen per item
-- allocated to the order's lot.
INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento,
                                        id_propriedade_rural, id_entidade_proprietario, pecuarista_principal)
SELECT 913000 + row_number() OVER (ORDER BY l.id_lote_abate), o.id_ordem_compra_gado, o.data_abate - interval '14 hours',
       o.id_propriedade_rural, o.id_entidade_proprietario, 1
  FROM xarvo_pec.lote_abate l
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado;

INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT r.id_recebimento_gado * 10 + i.id_especie_gado, r.id_recebimento_gado, i.id_especie_gado, i.quantidade
  FROM xarvo_pec.recebimento_gado r
  JOIN xarvo_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = r.id_ordem_compra_gado
 WHERE r.id_recebimento_gado > 913000 AND i.quantidade > 0;

INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral,
                                         quantidade, observacao)
SELECT ir.id_item_recebimento_gado, l.id_lote_abate, ir.id_item_recebimento_gado,
       lpad((10 + (ir.id_item_recebimento_gado % 1000) % 40)::text, 2, '0'), ir.quantidade,
       CASE WHEN ir.id_especie_gado = 2 THEN 'Vacas separadas' END
  FROM xarvo_pec.item_recebimento_gado ir
  JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
  JOIN xarvo_pec.lote_abate l ON l.id_ordem_compra_gado = r.id_ordem_compra_gado
 WHERE r.id_recebimento_gado > 913000;

-- The remark printed on the slaughtered lots' settlements.
UPDATE xarvo_pec.lote_abate l SET observacoes_acerto = 'Pagamento conforme romaneio de abate.'
 WHERE EXISTS (SELECT 1 FROM xarvo_pec.lote_abate_preco p WHERE p.id_lote_abate = l.id_lote_abate);

-- A live-weight order of the first line for the day after tomorrow: farm
-- weight and yield negotiated on its one lot; its live prices generated.
INSERT INTO xarvo_pec.ordem_compra_gado (
    id_ordem_compra_gado, codigo_empresa, id_linha_producao, situacao, data_compra, data_emissao, data_embarque,
    data_abate, usuario, codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,
    id_destino_abate, cabeca, codigo_indice, usuario_fechamento, data_fechamento, usuario_aprovacao, data_aprovacao,
    peso_morto, peso_origem, rendimento_negociado, observacao)
VALUES (91301, 1, 1, 'AP', current_date - 3, current_date - 3, current_date + 1, current_date + 2,
        'COMPRADOR', 10, 201, 101, 11, 1, 30, 1, 'COMPRADOR', current_date - 2, 'APROVADOR', current_date - 1,
        0, 15600, 52, 'Negociação por peso vivo na fazenda.');
INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado,
                                              quantidade, peso_medio, valor_arroba, situacao)
VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), 91301, 1, 20, 17.5, 312.00, 'O'),
       (nextval('xarvo_pec.sq_item_ordem_compra_gado'), 91301, 2, 10, 14.5, 288.00, 'O');
INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_abate,
                                  peso_fazenda, rendimento_negociado)
SELECT nextval('xarvo_pec.sq_lote_abate'), 91301, 91301,
       1 + COALESCE((SELECT max(l.sequencia) FROM xarvo_pec.lote_abate l
                       JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                      WHERE o.id_linha_producao = 1 AND CAST(l.data AS date) = current_date + 2), 0),
       current_date + 2, current_date + 2, 15600, 52;
SELECT xarvo_pec.pkg_ordem_compra_gado_gerar_lote_abate_preco_lote(l.id_lote_abate)
  FROM xarvo_pec.lote_abate l WHERE l.id_ordem_compra_gado = 91301;

-- The day four days ago was exported to the slaughter-floor system.
INSERT INTO inac.historico_exportacao_escala (data, codigo_empresa, data_exportacao)
VALUES (current_date - 4, 1, (current_date - 5) + time '18:30');
