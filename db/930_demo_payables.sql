-- Demo data of accounts payable: currencies and quotes, species, suppliers,
-- banks, company parameters and titles in every approval state and origin.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo.config_xarvo SET moeda_nacional = 1, moeda_estrangeira1 = 2, aprovacao_pagamento = 1,
       utiliza_academico = 0, utiliza_replicacao_dados = 0, plano_contas_unificado = 0,
       calculo_faturamento = 'METODO_A';

UPDATE xarvo_fin.indice SET cifra = 'R$', mascara = ',0.00' WHERE codigo_indice = 1;
UPDATE xarvo_fin.indice SET cifra = 'US$', mascara = ',0.00' WHERE codigo_indice = 2;
INSERT INTO xarvo_fin.indice (codigo_indice, descricao, sigla, cifra, mascara) VALUES (3, 'Euro', 'EUR', '€', ',0.00');

-- A quote a day for the last 60 days.
INSERT INTO xarvo_fin.cotacao_indice (codigo_indice, data, valor)
SELECT 2, d::date, 5.1000 + (extract(day FROM d)::numeric / 1000) FROM generate_series(current_date - 60, current_date, '1 day') d;
INSERT INTO xarvo_fin.cotacao_indice (codigo_indice, data, valor)
SELECT 3, d::date, 5.6000 + (extract(day FROM d)::numeric / 1000) FROM generate_series(current_date - 60, current_date, '1 day') d;

UPDATE xarvo_fis.empresa SET codigo_indice = 1;

UPDATE xarvo_rh.funcionario SET alterar_distribuicao = 1 WHERE usuario = 'APROVADOR';
UPDATE xarvo_rh.funcionario SET alterar_distribuicao = 0 WHERE usuario = 'COMPRADOR';

INSERT INTO xarvo_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
 (1, 'DUP', 'Duplicata'), (2, 'TIT', 'Título'), (3, 'NF', 'Nota Fiscal'), (4, 'ADT', 'Adiantamento'),
 (5, 'FOL', 'Folha de Pagamento');
INSERT INTO xarvo_fin.especie_titulo_usuario (id_especie_titulo, usuario) VALUES
 (1, 'COMPRADOR'), (2, 'COMPRADOR'), (4, 'COMPRADOR'),
 (1, 'APROVADOR'), (2, 'APROVADOR'), (3, 'APROVADOR'), (4, 'APROVADOR'), (5, 'APROVADOR'),
 (2, 'FINANCEIRO'), (3, 'FINANCEIRO');

INSERT INTO xarvo_fin.banco (codigo_banco, nome) VALUES
 (1, 'Banco do Brasil'), (104, 'Caixa Econômica Federal'), (237, 'Bradesco'), (341, 'Itaú Unibanco');

INSERT INTO xarvo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, ativa) VALUES
 (9301, 93001, 'Comercial Desativada Ltda', 'J', '11222333000181', 0);

-- Producers, the carrier and a few other parties as suppliers; codes follow
-- their entities.
INSERT INTO xarvo_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, tipo_pessoa, situacao, id_entidade,
                                  codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta_corrente) VALUES
 (101, 'José Aparecido da Silva', 'Fazenda Boa Vista', '52601815906', 'F', 'A', 101, 1, '1234', '5', '45678', '9'),
 (102, 'Maria Helena Rezende', 'Fazenda Santa Helena', '08301661305', 'F', 'A', 102, 237, '0456', '1', '998877', '0'),
 (103, 'Agropecuária Santa Fé Ltda', 'Santa Fé', '55597971000152', 'J', 'A', 103, 341, '0789', NULL, '12345', '6'),
 (104, 'Antônio Carlos Nogueira', 'Sítio Três Irmãos', '18609139034', 'F', 'A', 104, NULL, NULL, NULL, NULL, NULL),
 (105, 'Fazendas Reunidas Pantanal S.A.', 'Pantanal', '14710497000146', 'J', 'A', 105, 104, '3300', '2', '700100', '4'),
 (301, 'Transportes Boiadeiro Ltda', 'Boiadeiro', '46507529000105', 'J', 'A', 301, 1, '2020', '0', '30303', '1'),
 (9301, 'Comercial Desativada Ltda', 'Desativada', '11222333000181', 'J', 'A', 9301, NULL, NULL, NULL, NULL, NULL),
 (9302, 'Insumos Inativos Ltda', 'Inativos', '60701190000104', 'J', 'I', NULL, NULL, NULL, NULL, NULL, NULL),
 (9303, 'Ração Bloqueada Ltda', 'Bloqueada', '33000167000101', 'J', 'A', NULL, NULL, NULL, NULL, NULL, NULL),
 (9304, 'Casa Agropecuária Central Ltda', 'Agro Central', '07526557000100', 'J', 'A', NULL, 237, '1111', '1', '222222', '3');
INSERT INTO xarvo_mat.bloqueio_fornecedor (codigo_fornecedor, data_bloqueio, motivo) VALUES
 (9303, current_date - 10, 'Pendência fiscal');


-- José Aparecido receives payments for Agropecuária Santa Fé into his account.
INSERT INTO xarvo_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido, tipo_pessoa,
                                               codigo_banco, agencia, digito_agencia, conta, digito_conta) VALUES
 (1, 103, 101, 'F', 1, '1234', '5', '45678', '9');

-- Company 1 forbids changing vistoed or approved titles, company 2 allows it.
INSERT INTO xarvo_fin.parametros (id_parametro, codigo_empresa, codigo_empresa_local_tit_pagar, dias_vencimento_futuro_pagar,
                                  dias_minimo_vencimento, altera_titulo_pagar, qtde_aprovacao_financeira) VALUES
 (1, 1, NULL, 0, 0, 0, 1),
 (2, 2, 1, 90, 0, 1, 2);

INSERT INTO xarvo_ger.objeto_custo (codigo_objeto_custo, descricao, codigo_empresa) VALUES
 (100, 'Compra de Gado', 1), (110, 'Abate', 1), (120, 'Administração', 1), (200, 'Compra de Gado', 2),
 (220, 'Administração', 2);

INSERT INTO xarvo_ger.empenho (codigo_empenho, descricao, codigo_empresa, codigo_objeto_custo, conta_contabil) VALUES
 (10, 'Compra de gado para abate', 1, NULL, '3.1.01'),
 (11, 'Fretes de gado', NULL, NULL, '3.1.02'),
 (20, 'Despesas administrativas', NULL, NULL, '4.1.01');

INSERT INTO xarvo_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5);

INSERT INTO xarvo_fin.parametro_local_cobranca (codigo_empresa, usuario, codigo_empresa_local) VALUES (2, 'APROVADOR', 1);

INSERT INTO xarvo_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) VALUES
 (1, 'Fornecimento', 'FO'), (2, 'Prestação de serviço', 'SV'), (3, 'Compra de gado', 'CG');
INSERT INTO xarvo_fin.contrato (id_contrato, id_tipo_contrato, codigo_fornecedor, numero_contrato, descricao) VALUES
 (1, 1, 103, 'CT-2024/001', 'Fornecimento de bezerros'),
 (2, 2, 103, 'CT-2024/002', 'Manutenção de currais'),
 (3, 3, NULL, 'CT-2024/003', 'Compra de gado - contrato aberto');

INSERT INTO xarvo_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, campo_modificacao,
                                        tipo_modificacao, atualiza_titulo) VALUES
 (1, 'Abatimento concedido', 1, 'N', 'A', 'A', 1),
 (2, 'Alteração do número do título', 1, 'C', 'U', NULL, 1),
 (3, 'Alteração do número no banco', 1, 'C', 'R', NULL, 1),
 (4, 'Prorrogação de vencimento', 1, 'D', NULL, NULL, 0),
 (5, 'Observação', 0, 'V', NULL, NULL, 0);

INSERT INTO xarvo_fin.agencia (codigo_banco, codigo_agencia, nome) VALUES (1, '3344', 'Campo Grande Centro');
INSERT INTO xarvo_fin.conta_corrente (id_conta_corrente, codigo_banco, codigo_agencia, numero_conta) VALUES (1, 1, '3344', '55001-2');
INSERT INTO xarvo_fin.movimento_bancario (sequencial_movimento_bancario, id_conta_corrente, tipo_movimento, documento, data) VALUES
 (1, 1, 'TED', '000451', current_date - 3);

-- Titles: every approval state, the origins the editor handles, a paid
-- one, a foreign-currency one and one of an entry taxation.
INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, sequencial_especie_titulo,
    origem, numero_titulo, numero_titulo_banco, codigo_fornecedor, data_emissao, data_vencimento_original, data_vencimento,
    valor, codigo_indice, multa, juros_multa, mora_diaria, juros_mora, valor_juros, desconto, tipo_desconto, data_desconto,
    desconto_diario, abatimento, despesas, taxa_boleto, valor_carteira, situacao_aprovacao, usuario_criacao, codigo_usuario,
    id_contrato, data_baixa, valor_pago, usuario_baixa, sequencial_tributacao_entrada, compra_gado_aprovada, pedido_cheque,
    observacao, modalidade_pagamento, codigo_banco) VALUES
 (4001, 1, 1, 1, 'D', 'DUP-1001', '.', 9304, current_date - 2, current_date + 20, current_date + 20,
  1500.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'N', 'COMPRADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Material de escritório', '00', NULL),
 (4002, 1, 1, 3, 'M', 'NF-55120', '.', 103, current_date - 10, current_date + 15, current_date + 15,
  28750.40, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'V', 'APROVADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 1, 'Bezerros da nota 55120', '00', 341),
 (4003, 2, 1, 2, 'T', 'CT-001/03', '.', 103, current_date - 20, current_date + 40, current_date + 40,
  12000.00, 1, 240.00, 2, 4.00, 1, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'A', 'APROVADOR', 0,
  1, NULL, 0, NULL, NULL, NULL, 0, 'Parcela 3 do contrato de fornecimento', '00', NULL),
 (4004, 1, 1, 2, 'P', 'PREV-07', '.', 9304, current_date - 1, current_date + 30, current_date + 30,
  800.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'R', 'COMPRADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Previsão de manutenção', '00', NULL),
 (4005, 1, 1, 5, 'L', 'FOLHA-11', '.', 301, current_date - 30, current_date - 5, current_date - 5,
  5400.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'A', 'APROVADOR', 0,
  NULL, current_date - 3, 5400.00, 'FINANCEIRO', NULL, NULL, 0, 'Folha de novembro', '00', NULL),
 (4006, 2, 2, 2, 'O', 'CONV-2', '.', 105, current_date - 4, current_date + 25, current_date + 25,
  3000.00, 2, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'N', 'APROVADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Conversão para dólar', '00', NULL),
 (4007, 1, 1, 4, 'A', 'ADT-1042', '.', 101, current_date, current_date + 3, current_date + 3,
  45000.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'N', 'COMPRADOR', 0,
  NULL, NULL, 0, NULL, NULL, 1, 0, 'Adiantamento da ordem de compra', '00', NULL),
 (4008, 1, 1, 3, 'D', 'NF-8830', '.', 301, current_date - 6, current_date + 12, current_date + 12,
  2210.75, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'N', 'APROVADOR', 0,
  NULL, NULL, 0, NULL, 77, NULL, 0, 'Frete com tributação de entrada', '00', NULL),
 (4009, 1, 1, 2, 'P', 'PREV-08', '.', 102, current_date, current_date + 45, current_date + 45,
  9900.00, 1, 0, 0, 0, 0, 0, 150.00, 'V', current_date + 40, 0, 0, 0, 3.50, 0, 'N', 'COMPRADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Previsão de compra de sal mineral', '00', 237),
 (4010, 1, 1, 1, 'D', 'INV-2024-77', '.', 105, current_date - 5, current_date + 30, current_date + 30,
  2500.00, 2, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'N', 'COMPRADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Importação de vacinas', '00', NULL),
 (4011, 1, 1, 1, 'D', 'DUP-1002', '.', 9304, current_date - 8, current_date + 10, current_date + 10,
  640.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'A', 'APROVADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Arames e grampos', '00', NULL),
 (4012, 2, 2, 1, 'D', 'DUP-2040', '.', 9304, current_date - 8, current_date + 10, current_date + 10,
  910.00, 1, 0, 0, 0, 0, 0, 0, 'P', NULL, 0, 0, 0, 0, 0, 'V', 'APROVADOR', 0,
  NULL, NULL, 0, NULL, NULL, NULL, 0, 'Ferramentas', '00', NULL);

INSERT INTO xarvo_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data) VALUES
 (4002, 'V', 'APROVADOR', current_date - 9 + time '10:15'),
 (4003, 'V', 'APROVADOR', current_date - 19 + time '09:00'),
 (4003, 'A', 'APROVADOR', current_date - 18 + time '16:40'),
 (4004, 'R', 'APROVADOR', current_date + time '08:05'),
 (4005, 'V', 'APROVADOR', current_date - 29 + time '11:00'),
 (4005, 'A', 'APROVADOR', current_date - 28 + time '11:30'),
 (4011, 'V', 'APROVADOR', current_date - 7 + time '14:00'),
 (4011, 'A', 'APROVADOR', current_date - 7 + time '14:10'),
 (4012, 'V', 'APROVADOR', current_date - 7 + time '15:00');

INSERT INTO xarvo_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, descricao_modalidade, valor) VALUES
 (1, 4005, 'CRÉDITO EM CONTA', 5400.00);
SELECT setval('xarvo_fin.sq_titulo_pagar_modalidade', 10);

INSERT INTO xarvo_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario,
    id_titulo_pagar_modalidade, data_pagamento, valor_bruto, valor_liquido, moeda_pagamento) VALUES
 (1, 4005, 1, 1, current_date - 3, 5400.00, 5400.00, 1);

INSERT INTO xarvo_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor, percentual) VALUES
 (1, 4002, 10, 28750.40, 100), (2, 4003, 10, 12000.00, 100);
SELECT setval('xarvo_fin.sq_custo_titulo_pagar', 10);

INSERT INTO xarvo_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_conversao, sequencial_titulo_origem,
                                           sequencial_titulo_destino) VALUES (1, 1, 4001, 4006);

-- The paying banks of the newer layout and their pick lists.
INSERT INTO xarvo_fin.banco (codigo_banco, nome) VALUES
 (41, 'Banrisul'), (422, 'Safra'), (637, 'Sofisa'), (756, 'Sicoob');
INSERT INTO xarvo_fin.opcao_modalidade_pagto (lista, codigo_banco, codigo, descricao, tipo)
SELECT 'MODALIDADE', b.banco, k.codigo, k.descricao, k.tipo
  FROM (VALUES (41), (637), (756)) b(banco)
 CROSS JOIN (VALUES ('01', 'CRÉDITO EM CONTA CORRENTE', 'CC'), ('03', 'DOC', 'CC'), ('05', 'CRÉDITO EM CONTA POUPANÇA', 'CC'),
                    ('41', 'TED OUTRA TITULARIDADE', 'CC'), ('43', 'TED MESMA TITULARIDADE', 'CC'),
                    ('11', 'CONTAS E TRIBUTOS COM CÓDIGO DE BARRAS', 'CB'), ('16', 'DARF NORMAL', 'TR'),
                    ('17', 'GPS', 'TR'), ('18', 'DARF SIMPLES', 'TR'), ('30', 'LIQUIDAÇÃO DE TÍTULOS DO PRÓPRIO BANCO', 'TT'),
                    ('31', 'LIQUIDAÇÃO DE TÍTULOS DE OUTROS BANCOS', 'TT')) k(codigo, descricao, tipo)
UNION ALL
SELECT 'MODALIDADE', 41, '45', 'PIX TRANSFERÊNCIA', 'PX'
UNION ALL
SELECT 'MODALIDADE', 637, c, d, 'PX' FROM (VALUES ('45', 'PIX TRANSFERÊNCIA'), ('47', 'PIX QR-CODE')) p(c, d)
UNION ALL
SELECT 'MODALIDADE', 422, c, d, t FROM (VALUES ('CC', 'CRÉDITO EM CONTA', 'CC'), ('DOC', 'DOC', 'CC'), ('TED', 'TED', 'CC'),
                                               ('CHQ', 'CHEQUE ADMINISTRATIVO', 'CC'), ('CAB', 'COBRANÇA SAFRA', 'TT'),
                                               ('COB', 'COBRANÇA OUTROS BANCOS', 'TT')) s(c, d, t);
INSERT INTO xarvo_fin.opcao_modalidade_pagto (lista, codigo_banco, codigo, descricao)
SELECT l.lista, b.banco, l.codigo, l.descricao
  FROM (VALUES (41), (637), (756)) b(banco)
 CROSS JOIN (VALUES ('FINALIDADE_DOC', '01', 'CRÉDITO EM CONTA CORRENTE'), ('FINALIDADE_DOC', '3', 'PAGAMENTO DE TÍTULOS'),
                    ('FINALIDADE_DOC', '20', 'OUTROS'), ('FINALIDADE_TED', '5', 'PAGAMENTO A FORNECEDORES'),
                    ('FINALIDADE_TED', '10', 'CRÉDITO EM CONTA'), ('COMP_TIPO_SERVICO', '01', 'CRÉDITO EM CONTA'),
                    ('COMP_TIPO_SERVICO', '02', 'PAGAMENTO DE ALUGUEL')) l(lista, codigo, descricao);
