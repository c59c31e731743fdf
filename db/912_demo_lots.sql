-- Demo slaughter lots: the calculated orders of the first plant's lines
-- were slaughtered in one lot each, weighed in two carcass classes whose net
-- weights match the entry invoice.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto) VALUES
 (1, 'Macho inteiro', 0), (2, 'Macho castrado', 0), (3, 'Fêmea', 2);
INSERT INTO xarvo_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES
 (1, 'Acabamento uniforme'), (2, 'Acabamento escasso');
INSERT INTO xarvo_pec.idade (id_idade, descricao) VALUES
 (1, 'Até 24 meses'), (2, 'De 25 a 36 meses'), (3, 'Acima de 36 meses');

INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_abate,
                                  data_inicio, data_fim, habilitado_ue, quantidade)
SELECT nextval('xarvo_pec.sq_lote_abate'), o.id_ordem_compra_gado, o.id_ordem_compra_gado, 1, o.data_abate, o.data_abate,
       o.data_abate + interval '7 hours', o.data_abate + interval '9 hours', 0,
       (SELECT COALESCE(sum(i.quantidade), 0) FROM xarvo_pec.item_ordem_compra_gado i
         WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado)
  FROM xarvo_pec.ordem_compra_gado o
 WHERE o.situacao = 'AC' AND o.codigo_empresa = 1;

-- Per lot and item species: the heads in two classes, 60 % and 40 %, at the
-- item's carcass weight and price.
INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem,
                                        id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade,
                                        quantidade_acerto, peso, desconto, desconto_peso, percentual_aproveitamento,
                                        peso_liquido, valor_unitario_original, valor_unitario,
                                        id_especie_gado_nota, especie_pauta)
SELECT nextval('xarvo_pec.sq_lote_abate_preco'), l.id_lote_abate, 'M', c.id_classificacao_pesagem,
       CASE WHEN e.sexo = 'F' THEN 3 ELSE 2 END, p.qualidade, 1, p.cabecas, p.cabecas, p.peso, 0, 0, 100,
       p.peso, i.valor_arroba, i.valor_arroba, i.id_especie_gado, i.id_especie_gado
  FROM xarvo_pec.lote_abate l
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  JOIN xarvo_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id_ordem_compra_gado
  JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
  JOIN xarvo_pec.classificacao_pesagem c ON c.id_especie_gado = i.id_especie_gado AND c.codigo_empresa = o.codigo_empresa
 CROSS JOIN LATERAL (VALUES (1, round(i.quantidade * 0.6), round(i.quantidade * 0.6) * i.peso_medio * 15),
                            (2, i.quantidade - round(i.quantidade * 0.6),
                                (i.quantidade - round(i.quantidade * 0.6)) * i.peso_medio * 15)) AS p(qualidade, cabecas, peso)
 WHERE p.cabecas > 0;
