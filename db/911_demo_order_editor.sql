-- Demo data of the order editor: species, breeds, tax tables, payment forms,
-- title species, commissions, cash limits, a price table and a quota, and
-- the demo orders' items in arrobas with their payment terms. The optional
-- features stay off (the companies' defaults); tests switch them on.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo.config_xarvo SET moeda_nacional = 1, moeda_estrangeira1 = 2, moeda_estrangeira2 = 3, empenho_a_vista = '10',
                              empenho_a_prazo = '10';


INSERT INTO xarvo_mat.estado (uf, descricao, aliquota_icms_gado) VALUES
 ('MS', 'Mato Grosso do Sul', 12), ('MT', 'Mato Grosso', 7), ('GO', 'Goiás', 12)
ON CONFLICT (uf) DO NOTHING;

UPDATE xarvo_pec.destino_abate SET tipo_destino = 'P', ativo = NULL, rastreado = CASE WHEN sigla = 'UE' THEN 1 ELSE 0 END;
INSERT INTO xarvo_pec.destino_abate (id_destino_abate, sigla, descricao, exige_conferencia_assinatura, tipo_destino, ativo)
VALUES (4, 'RU', 'Rússia (inativo)', 0, 'P', 0);

UPDATE xarvo_pec.pecuarista SET destaca_funrural = 1, tipo_pessoa = 'J', incidencia_funrural = 'R'
 WHERE id_entidade IN (103, 105);
UPDATE xarvo_pec.pecuarista SET destaca_funrural = 1, tipo_pessoa = 'F', incidencia_funrural = 'F', aliquota_funrural = 1.5
 WHERE id_entidade = 101;

UPDATE xarvo_pec.propriedade_rural SET aliquota_funrural = 1.5, endereco = 'Rodovia MS-080, km ' || (id_propriedade_rural * 7),
       numero = 's/n', roteiro = 'Saída pela rodovia, ' || (id_propriedade_rural * 3) || ' km de estrada de terra até a sede.';

UPDATE xarvo_rh.funcionario SET id_entidade = NULL, permissao_ordem_compra_gado = 1;
UPDATE xarvo_rh.funcionario SET cancelar_ordem_compra_gado = 1, altera_tab_desconto_gado = 1, alterar_valor_negociado = 1,
                                permite_alterar_precos_lote = 1
 WHERE usuario = 'APROVADOR';

UPDATE xarvo_pec.parametros SET descricao_funrural = 'Funrural', funrural_pessoa_fisica = 1.5, funrural_pessoa_juridica = 2.05;

INSERT INTO xarvo_pec.tipo_comissao (id_tipo_comissao, descricao, metodo_calculo, tipo_valor_percentual, alterar_aliquota_negociacao) VALUES
 (1, 'Percentual por espécie', 'P', 'E', 1),
 (2, 'Valor fixo por negociação', 'F', NULL, 0);
INSERT INTO xarvo_pec.tipo_comissao_especie (id_tipo_comissao, id_especie_gado, aliquota_comissao) VALUES
 (1, 1, 1.0), (1, 2, 0.8), (1, 3, 0.8), (1, 4, 1.2);
INSERT INTO xarvo_pec.assessor_pecuario (id_entidade, id_tipo_comissao) VALUES (201, 1), (202, 2);

INSERT INTO xarvo_pec.raca (id_raca, codigo_raca, descricao) VALUES
 (1, 'NEL', 'Nelore'), (2, 'ANG', 'Angus'), (3, 'CRU', 'Cruzamento Industrial'), (4, 'BRA', 'Brahman');

INSERT INTO xarvo_pec.pauta_compra_gado (id_pauta_compra_gado, uf, id_especie_gado, valor, desconto_icms) VALUES
 (1, 'MS', 1, 4200.00, 0), (2, 'MS', 2, 3300.00, 0), (3, 'MS', 3, 3100.00, 0),
 (4, 'MT', 1, 4000.00, 41.67), (5, 'MT', 2, 3150.00, 41.67);

INSERT INTO xarvo_pec.classificacao_pesagem (id_classificacao_pesagem, id_especie_gado, codigo_empresa, descricao)
SELECT row_number() OVER (), e.id_especie_gado, c.codigo_empresa, 'Classificação ' || e.descricao
  FROM xarvo_pec.especie_gado e CROSS JOIN xarvo_fis.empresa c;

INSERT INTO xarvo_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) VALUES
 (1, 'À vista no abate', 0, 'VI'), (2, '15 dias do abate', 15, 'PR'), (3, '30 dias do abate', 30, 'PR'),
 (4, '45 dias do abate', 45, 'PR');

INSERT INTO xarvo_fin.feriado (codigo_empresa, data, descricao)
SELECT c.codigo_empresa, make_date(extract(year FROM current_date)::integer, 11, 15), 'Proclamação da República'
  FROM xarvo_fis.empresa c;

-- Planned purchase cash for the next six weeks of working days.
INSERT INTO xarvo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, realizado, caixa_disponivel)
SELECT c.codigo_empresa, d.dia::date, 1500000, 0, 0, 0, 1500000
  FROM xarvo_fis.empresa c
 CROSS JOIN generate_series(current_date - 10, current_date + 45, interval '1 day') AS d(dia)
 WHERE xarvo.dias_uteis(c.codigo_empresa, d.dia::timestamp, d.dia::timestamp) = 1;

-- A price table in force and today's purchase quota for both companies.
INSERT INTO xarvo_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, situacao, vigencia_inicial, vigencia_final, utiliza_preco_dias_prazo)
SELECT c.codigo_empresa, c.codigo_empresa, 'Tabela Originação ' || to_char(current_date, 'MM/YYYY'), 'A',
       current_date - 30, current_date + 30, 1
  FROM xarvo_fis.empresa c;
INSERT INTO xarvo_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, id_especie_gado, unidade_compra, valor_base, valor_margem_negociacao)
SELECT p.id_preco_originacao * 10 + e.id_especie_gado, p.id_preco_originacao, e.id_especie_gado, 'A',
       CASE e.id_especie_gado WHEN 1 THEN 310 WHEN 2 THEN 285 WHEN 3 THEN 290 ELSE 315 END, 5
  FROM xarvo_pec.preco_originacao p CROSS JOIN xarvo_pec.especie_gado e;

INSERT INTO xarvo_pec.cota_compra_gado (id_cota_compra_gado, data, codigo_empresa)
SELECT row_number() OVER (), d.dia::date, c.codigo_empresa
  FROM xarvo_fis.empresa c CROSS JOIN generate_series(current_date - 10, current_date + 14, interval '1 day') AS d(dia);
INSERT INTO xarvo_pec.item_cota_compra_gado (id_cota_compra_gado, id_especie_gado, uf, preco_avista, preco_aprazo)
SELECT q.id_cota_compra_gado, e.id_especie_gado, u.uf,
       CASE e.id_especie_gado WHEN 1 THEN 310 WHEN 2 THEN 285 WHEN 3 THEN 290 ELSE 315 END,
       CASE e.id_especie_gado WHEN 1 THEN 318 WHEN 2 THEN 292 WHEN 3 THEN 297 ELSE 322 END
  FROM xarvo_pec.cota_compra_gado q CROSS JOIN xarvo_pec.especie_gado e CROSS JOIN (VALUES ('MS'), ('MT')) AS u(uf);

-- The demo items: the breed, the tax-table value and the price situation.
UPDATE xarvo_pec.item_ordem_compra_gado i
   SET id_raca = 1 + i.id_ordem_compra_gado % 3,
       forma_pagamento = 'VI', situacao = 'O', usuario_criacao = 'COMPRADOR',
       data_criacao = (SELECT o.data_compra FROM xarvo_pec.ordem_compra_gado o
                        WHERE o.id_ordem_compra_gado = i.id_ordem_compra_gado),
       valor_pauta = CASE WHEN i.id_especie_gado = 1 THEN 4200 ELSE 3300 END;

UPDATE xarvo_pec.ordem_compra_gado o
   SET valor_total = (SELECT round(COALESCE(sum(i.peso_medio * i.valor_arroba * i.quantidade), 0), 2)
                        FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado),
       total_pauta = (SELECT COALESCE(sum(i.quantidade * i.valor_pauta), 0)
                        FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado),
       cabeca = (SELECT COALESCE(sum(i.quantidade), 0)
                   FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado);

-- Every order but the pending ones is paid half at sight and half in 30 days.
INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento,
                                                   porcentagem, data, sequencial_especie_titulo, forma_pagamento, valor_parcela, caixa_disponivel)
SELECT nextval('xarvo_pec.sq_forma_pagamento_compra'), o.id_ordem_compra_gado, f.codigo_forma_pagamento, 50,
       o.data_abate + f.dias * interval '1 day', 1, f.tipo, round(o.valor_total * 50 / 100, 2), 1500000
  FROM xarvo_pec.ordem_compra_gado o
 CROSS JOIN xarvo_mat.forma_pagamento f
 WHERE f.codigo_forma_pagamento IN (1, 3) AND o.situacao <> 'PE';

-- The first company dates its orders: each is valid ten days past its slaughter.
UPDATE xarvo_pec.ordem_compra_gado SET data_validade = data_abate + interval '10 days'
 WHERE codigo_empresa IN (SELECT codigo_empresa FROM xarvo_pec.parametros WHERE utiliza_validade_oc = 1);
