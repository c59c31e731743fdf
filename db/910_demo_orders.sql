-- Demo purchase orders: two companies with their lines, producers with valid
-- CPF/CNPJ numbers, properties, and a few dozen orders around today.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_fin.indice (codigo_indice, descricao, sigla) VALUES
 (1, 'Real', 'R$'), (2, 'Dólar Americano', 'US$');

INSERT INTO xarvo_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES
 (1, 1, 'Campo Grande', 'MS', 5002704), (2, 2, 'Aquidauana', 'MS', 5001102), (3, 3, 'Cuiabá', 'MT', 5103403),
 (4, 4, 'Rondonópolis', 'MT', 5107602), (5, 5, 'Coxim', 'MS', 5003306);
INSERT INTO xarvo_fin.cep (cep, logradouro, codigo_cidade) VALUES
 ('79002000', 'Rua 14 de Julho', 1), ('79200000', 'Zona Rural', 2), ('78005000', 'Av. Getúlio Vargas', 3),
 ('78700000', 'Zona Rural', 4), ('79400000', 'Zona Rural', 5);

INSERT INTO xarvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo) VALUES
 (1, 1, 'Abate Bovino - Campo Grande', 1, 'M'),
 (2, 1, 'Abate Bovino Exportação UE', 1, 'M'),
 (3, 2, 'Abate Bovino - Cuiabá', 1, 'M'),
 (4, 1, 'Desossa', 1, 'D'),
 (5, 2, 'Linha Desativada', 0, 'M');

INSERT INTO xarvo_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) VALUES
 (15, 5, 'Pecuarista'), (16, 6, 'Assessor Pecuário'), (17, 7, 'Transportadora');

INSERT INTO xarvo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao, habilitado_ue) VALUES
 (101, 1001, 'José Aparecido da Silva', 'F', '52601815906', '28.123.456-0', 1),
 (102, 1002, 'Maria Helena Rezende', 'F', '08301661305', '12.456.789-1', 0),
 (103, 1003, 'Agropecuária Santa Fé Ltda', 'J', '55597971000152', '28.777.111-2', 1),
 (104, 1004, 'Antônio Carlos Nogueira', 'F', '18609139034', '31.222.333-4', 0),
 (105, 1005, 'Fazendas Reunidas Pantanal S.A.', 'J', '14710497000146', '13.555.666-7', 1),
 (106, 1006, 'Luiz Fernando Barbosa', 'F', '99603082430', '45.888.999-0', 0),
 (201, 2001, 'Paulo Roberto Assessoria', 'F', '62819482112', NULL, 0),
 (202, 2002, 'Sebastião Lima Corretagem', 'F', '99351819019', NULL, 0),
 (301, 3001, 'Transportes Boiadeiro Ltda', 'J', '46507529000105', NULL, 0);

INSERT INTO xarvo_ven.relacionamento_entidade (id_entidade, id_tipo_entidade) VALUES
 (101, 15), (102, 15), (103, 15), (104, 15), (105, 15), (106, 15), (201, 16), (202, 16), (301, 17);

INSERT INTO xarvo_pec.pecuarista (id_pecuarista, id_entidade, previdencia_contribuicao) VALUES
 (1, 101, 'S'), (2, 102, 'I'), (3, 103, NULL), (4, 104, 'S'), (5, 105, NULL), (6, 106, 'I');

INSERT INTO xarvo_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, numero_car, cnpj, cep, longitude, latitude) VALUES
 (11, 101, 'Fazenda Boa Vista', 'MS-5002704-1A2B3C4D5E6F', NULL, '79200000', -55.7870000, -20.4710000),
 (12, 102, 'Fazenda Santa Helena', 'MS-5002704-2B3C4D5E6F7A', NULL, '79200000', -55.6500000, -20.3800000),
 (13, 103, 'Fazenda Santa Fé', 'MT-5107602-3C4D5E6F7A8B', '55597971000152', '78700000', -54.6360000, -16.4700000),
 (14, 104, 'Sítio Três Irmãos', 'MS-5003306-4D5E6F7A8B9C', NULL, '79400000', -54.7920000, -18.5060000),
 (15, 105, 'Fazenda Pantanal', 'MT-5103403-5E6F7A8B9C0D', '14710497000146', '78700000', -54.5000000, -16.2000000),
 (16, 106, 'Fazenda Recanto', 'MS-5002704-6F7A8B9C0D1E', NULL, '79200000', -55.9000000, -20.6000000);

INSERT INTO xarvo_pec.propriedade_rural_distancia (id_propriedade_rural, codigo_empresa, distancia_terra, distancia_asfalto) VALUES
 (11, 1, 32, 140), (12, 1, 18, 122), (13, 2, 45, 210), (14, 1, 60, 250), (15, 2, 12, 95), (16, 1, 25, 160),
 (13, 1, 45, 720), (15, 1, 12, 690);

INSERT INTO xarvo_pec.destino_abate (id_destino_abate, sigla, descricao, exige_conferencia_assinatura) VALUES
 (1, 'MI', 'Mercado Interno', 0), (2, 'UE', 'União Europeia', 1), (3, 'CH', 'China', 0);

INSERT INTO xarvo_pec.especie_gado (id_especie_gado, descricao, sexo) VALUES
 (1, 'Boi Gordo', 'M'), (2, 'Vaca Gorda', 'F'), (3, 'Novilha', 'F'), (4, 'Novilho Precoce', 'M');

INSERT INTO xarvo_ven.transportadora (sequencial_transportadora, razao_social, cnpj) VALUES
 (1, 'Transportes Boiadeiro Ltda', '46507529000105'), (2, 'Rodogado Logística S.A.', '17034236000141');

INSERT INTO xarvo_rh.funcionario (codigo_funcionario, nome, usuario, codigo_empresa) VALUES
 (10, 'Carlos Eduardo Comprador', 'COMPRADOR', 1), (11, 'Renata Alves Gerente', 'APROVADOR', 1),
 (12, 'Sílvia Financeiro', 'FINANCEIRO', 2);

INSERT INTO xarvo_pec.parametros (codigo_empresa, filtra_ordem_fechada, aprovacao_ordem_compra, bloq_negociacao_oc_aprovada,
                                  imprime_despesas_acessorias_oc, ativa_alcada_compra, utiliza_validade_oc, dias_limite_abate) VALUES
 (1, 0, 1, 1, 1, 0, 1, 30), (2, 0, 1, 0, 0, NULL, 0, 30);

INSERT INTO xarvo_pec.parametro_ordem_compra_gado (codigo_empresa, categoria_entrada_ct, unidade_compra, utiliza_fechamento_previsao,
                                                   validar_cota_oc, informar_comprador_oc, aceite_negociacao_futura) VALUES
 (1, 1, 'A', 1, 0, 1, 1), (2, 1, 'A', 0, 0, 0, 0);

INSERT INTO xarvo_pec.permissao_aprovacao (codigo_empresa, usuario) VALUES
 (1, 'APROVADOR'), (2, 'APROVADOR'), (1, 'COMPRADOR');

-- Orders: for each line of a plant, one to three orders a day from 10 days
-- before to 12 days after today, in every state (older ones further along).
INSERT INTO xarvo_pec.ordem_compra_gado (
    id_ordem_compra_gado, codigo_empresa, id_linha_producao, situacao, data_compra, data_emissao, data_embarque,
    data_abate, usuario, codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,
    id_destino_abate, valor_total, cabeca, quantidade_caminhao, km_frete, valor_total_frete, sequencial_transportadora,
    codigo_indice, usuario_fechamento, data_fechamento, usuario_aprovacao, data_aprovacao, negociacao_mercado_futuro,
    situacao_negociacao_m_futuro, observacao)
SELECT nextval('xarvo_pec.sq_ordem_compra_gado'),
       l.codigo_empresa, l.id_linha_producao, s.situacao,
       (current_date + d.dia - 7)::timestamp, (current_date + d.dia - 7)::timestamp,
       (current_date + d.dia - 1)::timestamp, (current_date + d.dia)::timestamp,
       'COMPRADOR', 10,
       CASE WHEN (d.dia + n.n) % 3 = 0 THEN NULL WHEN (d.dia + n.n) % 2 = 0 THEN 201 ELSE 202 END,
       p.id_entidade, p.id_propriedade_rural, 1 + (abs(d.dia) + n.n) % 3,
       0, 18 + 6 * ((abs(d.dia) + n.n) % 5), 1 + (abs(d.dia) + n.n) % 2, 150 + 10 * n.n, 0, 1 + n.n % 2, 1,
       CASE WHEN s.situacao IN ('FE', 'AP', 'RE', 'AC') THEN 'COMPRADOR' END,
       CASE WHEN s.situacao IN ('FE', 'AP', 'RE', 'AC') THEN (current_date + d.dia - 5)::timestamp END,
       CASE WHEN s.situacao IN ('AP', 'RE', 'AC') THEN 'APROVADOR' END,
       CASE WHEN s.situacao IN ('AP', 'RE', 'AC') THEN (current_date + d.dia - 4)::timestamp END,
       CASE WHEN (d.dia + n.n) % 7 = 0 THEN 1 ELSE 0 END,
       CASE (d.dia + n.n) % 4 WHEN 0 THEN 'A' WHEN 1 THEN 'R' WHEN 2 THEN NULL ELSE 'P' END,
       NULL
  FROM xarvo_pcp.linha_producao l
 CROSS JOIN generate_series(-10, 12, 2) AS d(dia)
 CROSS JOIN generate_series(0, 2) AS n(n)
 CROSS JOIN LATERAL (
        SELECT CASE
                 WHEN d.dia < -5 THEN (ARRAY['AC', 'RE', 'AC'])[n.n + 1]
                 WHEN d.dia < 0 THEN (ARRAY['RE', 'AP', 'CA'])[n.n + 1]
                 WHEN d.dia < 4 THEN (ARRAY['AP', 'FE', 'PE'])[n.n + 1]
                 ELSE (ARRAY['PE', 'FE', 'PE'])[n.n + 1]
               END AS situacao) s
 CROSS JOIN LATERAL (
        SELECT pr.id_entidade, pr.id_propriedade_rural FROM xarvo_pec.propriedade_rural pr
         ORDER BY pr.id_propriedade_rural OFFSET (abs(d.dia) * 2 + n.n + l.id_linha_producao) % 6 LIMIT 1) p
 WHERE l.ativa = 1 AND l.tipo_processo = 'M' AND (n.n = 0 OR (d.dia + n.n + l.id_linha_producao) % 3 <> 0);

INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, quantidade, peso_medio, valor_arroba)
SELECT nextval('xarvo_pec.sq_item_ordem_compra_gado'), o.id_ordem_compra_gado, e.id_especie_gado,
       CASE WHEN e.id_especie_gado = 1 THEN o.cabeca - o.cabeca / 3 ELSE o.cabeca / 3 END,
       CASE WHEN e.id_especie_gado = 1 THEN 36 ELSE 28 END,
       CASE WHEN e.id_especie_gado = 1 THEN 310.00 ELSE 285.50 END
  FROM xarvo_pec.ordem_compra_gado o
 CROSS JOIN (SELECT id_especie_gado FROM xarvo_pec.especie_gado WHERE id_especie_gado IN (1, 2)) e;

-- Order value: average weight (arrobas) x price per arroba x head.
UPDATE xarvo_pec.ordem_compra_gado o
   SET valor_total = (SELECT round(COALESCE(sum(i.peso_medio * i.valor_arroba * i.quantidade), 0), 2)
                        FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado);

INSERT INTO xarvo_pec.pesagem_gado (id_pesagem_gado, id_ordem_compra_gado, data_pesagem, peso_bruto, peso_tara)
SELECT nextval('xarvo_pec.sq_pesagem_gado'), id_ordem_compra_gado, data_abate, 38000, 14000
  FROM xarvo_pec.ordem_compra_gado WHERE situacao IN ('RE', 'AC');

-- The forecast of two days ago is closed on the first line.
INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao) VALUES
 (1, current_date - 2, 'F'), (1, current_date, 'P');
