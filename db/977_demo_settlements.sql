-- Demo settlements: the first slaughtered lot of the first plant is settled
-- (gross value from its prices, Funrural at 1.5 %, an advance deducted) and
-- paid in two lines; the settlement e-mail process with its templates; the
-- producers of the demo orders get an address the statement is mailed to.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo.config_xarvo SET grupo_empenho = 1, empenho_a_prazo = '11';
UPDATE xarvo_pec.parametros SET layout_acerto = 'B', funcao = 'Ctrl+Shift+F12';
UPDATE xarvo_fis.empresa SET e_mail_comprador = 'compras@valedoboi.example' WHERE codigo_empresa = 1;
UPDATE xarvo_pec.tipificacao_gado SET sigla = CASE id_tipificacao_gado WHEN 1 THEN 'MI' WHEN 2 THEN 'MC' ELSE 'F' END,
                                     graxaria = 0;
UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 0, peso_final = 999.99;

UPDATE xarvo_ven.entidade e SET email = lower(split_part(e.nome, ' ', 1)) || '@produtor.example'
 WHERE e.id_entidade IN (SELECT o.id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado o) AND e.email IS NULL;

INSERT INTO xarvo.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
 (8, 'Acerto de compra de gado', NULL);
INSERT INTO xarvo.auto_texto (id_auto_texto, id_processo_notificacao, nome, assunto, mensagem) VALUES
 (8, 8, 'Acerto de gado',
  'Acerto do abate de <DATA_ABATE> - <NOME_FANTASIA_EMPRESA> (<CIDADE_EMPRESA>/<UF_EMPRESA>)',
  'Prezado(a) <NOME_PECUARISTA>,' || chr(10) || chr(10)
  || 'Segue o acerto do abate de <DATA_ABATE> na unidade <NOME_FANTASIA_EMPRESA> de <CIDADE_EMPRESA>/<UF_EMPRESA>.'
  || chr(10) || chr(10) || 'Atenciosamente,' || chr(10) || 'Setor de Compras');

WITH lote AS (
    SELECT l.id_lote_abate, l.id_ordem_compra_gado, o.id_propriedade_rural, o.data_abate,
           round(sum(p.peso_liquido * p.valor_unitario / 15), 2) AS bruto
      FROM xarvo_pec.lote_abate l
      JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
      JOIN xarvo_pec.lote_abate_preco p ON p.id_lote_abate = l.id_lote_abate
     WHERE o.codigo_empresa = 1
     GROUP BY l.id_lote_abate, l.id_ordem_compra_gado, o.id_propriedade_rural, o.data_abate
     ORDER BY l.id_lote_abate
     LIMIT 1)
INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, data_acerto, data, usuario, id_propriedade_rural,
                              valor_bruto, icms_origem, aliquota_funrural, valor_funrural, valor_adiantamento,
                              valor_despesas, valor_liquido, situacao_acerto, cancelado, encerrado, data_icms,
                              cidade_icms, especie_icms, serie_icms, documento_icms)
SELECT nextval('xarvo_pec.sq_acerto'), id_ordem_compra_gado, data_abate, data_abate, 'COMPRADOR', id_propriedade_rural,
       bruto, 0, 1.5, round(bruto * 0.015, 2), 5000, 0, bruto - round(bruto * 0.015, 2) - 5000, 'C', 0, 0, data_abate,
       'Campo Grande', 'NFP', '1', 'NFP 1201, 1202'
  FROM lote;
INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate)
SELECT a.id_acerto, (SELECT min(l.id_lote_abate) FROM xarvo_pec.lote_abate l WHERE l.id_ordem_compra_gado = a.id_ordem_compra_gado)
  FROM xarvo_pec.acerto a WHERE a.id_acerto >= 1000;
INSERT INTO xarvo_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento,
                                              sequencial_especie_titulo, data, percentagem, valor, codigo_empenho,
                                              situacao_pagamento)
SELECT nextval('xarvo_pec.sq_acerto_forma_pagamento'), a.id_acerto, f.forma, 1, a.data + f.dias * interval '1 day',
       f.perc, round(a.valor_liquido * f.perc / 100, 2), f.empenho, 'C'
  FROM xarvo_pec.acerto a
 CROSS JOIN (VALUES (1, 0, 60, 10), (3, 30, 40, 11)) AS f(forma, dias, perc, empenho)
 WHERE a.id_acerto >= 1000;

-- The settled lot's cattle: received from the order's property, one item per
-- species of the order, all of it in the lot's pens.
INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento, id_propriedade_rural,
                                        id_entidade_proprietario, pecuarista_principal)
SELECT 970000 + a.id_acerto, a.id_ordem_compra_gado, a.data - interval '1 day', o.id_propriedade_rural,
       o.id_entidade_proprietario, 1
  FROM xarvo_pec.acerto a JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
 WHERE a.id_acerto >= 1000;
INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT 970000 + i.id_item_ordem_compra_gado, r.id_recebimento_gado, i.id_especie_gado, i.quantidade
  FROM xarvo_pec.recebimento_gado r
  JOIN xarvo_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = r.id_ordem_compra_gado
 WHERE r.id_recebimento_gado > 970000;
INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral, quantidade)
SELECT ir.id_item_recebimento_gado, al.id_lote_abate, ir.id_item_recebimento_gado,
       'C' || lpad(CAST(row_number() OVER (ORDER BY ir.id_item_recebimento_gado) AS text), 2, '0'), ir.quantidade
  FROM xarvo_pec.item_recebimento_gado ir
  JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
  JOIN xarvo_pec.acerto a ON 970000 + a.id_acerto = r.id_recebimento_gado
  JOIN xarvo_pec.acerto_lote al ON al.id_acerto = a.id_acerto
 WHERE ir.id_item_recebimento_gado > 970000;
