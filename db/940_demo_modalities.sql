-- Demo paying banks with their electronic-payment layouts, payment kinds,
-- slip bar-code layouts, and one modality per paying bank on title 4001.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_fin.banco (codigo_banco, nome) VALUES
 (33, 'Santander'), (356, 'Banco Real'), (399, 'HSBC'), (409, 'Unibanco'), (745, 'Citibank'), (748, 'Sicredi');

UPDATE xarvo_fin.banco SET remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'CNAB 240'
 WHERE codigo_banco IN (1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756);
UPDATE xarvo_fin.banco SET home_page = 'www.bb.com.br', procedure_imprime_boleto = 'XARVO_FIN.IMPRIME_BOLETO_BB'
 WHERE codigo_banco = 1;
UPDATE xarvo_fin.conta_corrente SET nome = 'Movimento Banco do Brasil' WHERE id_conta_corrente = 1;

-- Payment kinds of the paying banks of the older layouts.
INSERT INTO xarvo_fin.opcao_modalidade_pagto (lista, codigo_banco, codigo, descricao, tipo)
SELECT 'MODALIDADE', b.banco, k.codigo, k.descricao, k.tipo
  FROM (VALUES (1), (33), (237), (341), (356), (399), (409), (745)) b(banco)
 CROSS JOIN (VALUES ('01', 'CRÉDITO EM CONTA CORRENTE', 'CC'), ('03', 'DOC/TED', 'CC'),
                    ('11', 'CONTAS E TRIBUTOS COM CÓDIGO DE BARRAS', 'CB'),
                    ('30', 'LIQUIDAÇÃO DE TÍTULOS DO PRÓPRIO BANCO', 'TT'),
                    ('31', 'LIQUIDAÇÃO DE TÍTULOS DE OUTROS BANCOS', 'TT')) k(codigo, descricao, tipo)
UNION ALL
SELECT 'MODALIDADE', b.banco, c, d, 'PX'
  FROM (VALUES (237), (341)) b(banco) CROSS JOIN (VALUES ('45', 'PIX TRANSFERÊNCIA'), ('47', 'PIX QR-CODE')) p(c, d);

-- Bar-code layout types and the slip layouts of the issuing banks. Every
-- layout reads bank, currency, check digit, due factor and value where the
-- FEBRABAN layout puts them; the free field is split as each bank composes it.
INSERT INTO xarvo_fin.tipo_codbar (id_tipo_codbar, descricao, codigo_banco) VALUES
 (1, 'Banco do Brasil', 1), (33, 'Santander', 33), (104, 'Caixa Econômica Federal', 104),
 (237, 'Bradesco', 237), (341, 'Itaú', 341), (756, 'Sicoob', 756);

INSERT INTO xarvo_fin.config_boleto (codigo_banco, tipo, ordem, nome_campo, posicao, tamanho, descricao)
SELECT b.codigo_banco, f.tipo, f.ordem, f.nome_campo, f.posicao, f.tamanho, f.descricao
  FROM (VALUES (1), (33), (104), (237), (341), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES (0, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'),
                    (0, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (0, 3, 'DIGITO_CODIGO_BARRA', 5, 1, 'DÍGITO VERIFICADOR'),
                    (0, 4, 'FATOR_VENCIMENTO', 6, 4, 'FATOR DE VENCIMENTO'),
                    (0, 5, 'VALOR_DOCUMENTO', 10, 10, 'VALOR DO DOCUMENTO'),
                    (1, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'),
                    (1, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (1, 3, 'DIGITO_CODIGO_BARRA', 33, 1, 'DÍGITO VERIFICADOR'),
                    (1, 4, 'FATOR_VENCIMENTO', 34, 4, 'FATOR DE VENCIMENTO'),
                    (1, 5, 'VALOR_DOCUMENTO', 38, 10, 'VALOR DO DOCUMENTO')) AS f(tipo, ordem, nome_campo, posicao, tamanho, descricao);

-- The free fields (bar code positions 20-44; typed line 5-9, 11-20, 22-31).
INSERT INTO xarvo_fin.config_boleto (codigo_banco, tipo, ordem, nome_campo, posicao, tamanho, descricao) VALUES
 -- Itaú: portfolio, our number, then the rest of the free field
 (341, 0, 6, 'CARTEIRA', 20, 3, 'CARTEIRA'),
 (341, 0, 7, 'NOSSO_NUMERO', 23, 8, 'NOSSO NÚMERO'),
 (341, 0, 8, 'CAMPO_LIVRE', 31, 14, 'AGÊNCIA, CONTA E DAC'),
 (341, 1, 6, 'CARTEIRA', 5, 3, 'CARTEIRA'),
 (341, 1, 7, 'NOSSO_NUMERO', 8, 2, 'NOSSO NÚMERO'),
 (341, 1, 8, 'NOSSO_NUMERO', 11, 6, 'NOSSO NÚMERO'),
 (341, 1, 9, 'CAMPO_LIVRE', 17, 4, 'AGÊNCIA, CONTA E DAC'),
 (341, 1, 10, 'CAMPO_LIVRE', 22, 10, 'AGÊNCIA, CONTA E DAC'),
 -- Bradesco: agency, portfolio, our number, account
 (237, 0, 6, 'CAMPO_LIVRE', 20, 4, 'AGÊNCIA'),
 (237, 0, 7, 'CARTEIRA', 24, 2, 'CARTEIRA'),
 (237, 0, 8, 'NOSSO_NUMERO', 26, 11, 'NOSSO NÚMERO'),
 (237, 0, 9, 'CAMPO_LIVRE', 37, 8, 'CONTA'),
 (237, 1, 6, 'CAMPO_LIVRE', 5, 4, 'AGÊNCIA'),
 (237, 1, 7, 'CARTEIRA', 9, 1, 'CARTEIRA'),
 (237, 1, 8, 'CARTEIRA', 11, 1, 'CARTEIRA'),
 (237, 1, 9, 'NOSSO_NUMERO', 12, 9, 'NOSSO NÚMERO'),
 (237, 1, 10, 'NOSSO_NUMERO', 22, 2, 'NOSSO NÚMERO'),
 (237, 1, 11, 'CAMPO_LIVRE', 24, 8, 'CONTA'),
 -- Banco do Brasil, agreement of 7 digits: zeros, agreement, our number, portfolio
 (1, 0, 6, 'CAMPO_LIVRE', 20, 13, 'CONVÊNIO'),
 (1, 0, 7, 'NOSSO_NUMERO', 33, 10, 'NOSSO NÚMERO'),
 (1, 0, 8, 'CARTEIRA', 43, 2, 'CARTEIRA'),
 (1, 1, 6, 'CAMPO_LIVRE', 5, 5, 'CONVÊNIO'),
 (1, 1, 7, 'CAMPO_LIVRE', 11, 8, 'CONVÊNIO'),
 (1, 1, 8, 'NOSSO_NUMERO', 19, 2, 'NOSSO NÚMERO'),
 (1, 1, 9, 'NOSSO_NUMERO', 22, 8, 'NOSSO NÚMERO'),
 (1, 1, 10, 'CARTEIRA', 30, 2, 'CARTEIRA'),
 -- Caixa, Santander and Sicoob: the whole free field
 (104, 0, 6, 'CAMPO_LIVRE', 20, 25, 'CAMPO LIVRE'),
 (33, 0, 6, 'CAMPO_LIVRE', 20, 25, 'CAMPO LIVRE'),
 (756, 0, 6, 'CARTEIRA', 20, 1, 'CARTEIRA'),
 (756, 0, 7, 'CAMPO_LIVRE', 21, 24, 'COOPERATIVA, CLIENTE E NOSSO NÚMERO'),
 (104, 1, 6, 'CAMPO_LIVRE', 5, 5, 'CAMPO LIVRE'), (104, 1, 7, 'CAMPO_LIVRE', 11, 10, 'CAMPO LIVRE'),
 (104, 1, 8, 'CAMPO_LIVRE', 22, 10, 'CAMPO LIVRE'),
 (33, 1, 6, 'CAMPO_LIVRE', 5, 5, 'CAMPO LIVRE'), (33, 1, 7, 'CAMPO_LIVRE', 11, 10, 'CAMPO LIVRE'),
 (33, 1, 8, 'CAMPO_LIVRE', 22, 10, 'CAMPO LIVRE'),
 (756, 1, 6, 'CARTEIRA', 5, 1, 'CARTEIRA'), (756, 1, 7, 'CAMPO_LIVRE', 6, 4, 'COOPERATIVA, CLIENTE E NOSSO NÚMERO'),
 (756, 1, 8, 'CAMPO_LIVRE', 11, 10, 'COOPERATIVA, CLIENTE E NOSSO NÚMERO'),
 (756, 1, 9, 'CAMPO_LIVRE', 22, 10, 'COOPERATIVA, CLIENTE E NOSSO NÚMERO');

-- Supplier PIX keys.
UPDATE xarvo_mat.fornecedor SET tipo_chave = '02', chave_pix = 'financeiro@agrocentral.com.br' WHERE codigo_fornecedor = 9304;
UPDATE xarvo_mat.fornecedor SET tipo_chave = '03', chave_pix = '55597971000152' WHERE codigo_fornecedor = 103;

-- Title 4001 (supplier 9304) pays through each paying bank in turn.
INSERT INTO xarvo_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, codigo_indice,
    codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade, codigo_banco_fornecedor, codigo_agencia_fornecedor,
    digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_chave, chave_pix,
    codigo_barra_boleto, linha_digitavel_boleto, id_tipo_codbar) VALUES
 (11, 4001, 100.00, 1, 237, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (12, 4001, 100.00, 1, 399, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (13, 4001, 100.00, 1, 1, '31', 'Pagamento de Títulos de Outros Bancos', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
  '34194992000001234561090000012345678123412340', NULL, 341),
 (14, 4001, 100.00, 1, 356, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (15, 4001, 100.00, 1, 409, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (16, 4001, 100.00, 1, 745, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (17, 4001, 100.00, 1, 341, '45', 'PIX Transferência', NULL, NULL, NULL, NULL, NULL, '02', 'financeiro@agrocentral.com.br',
  NULL, NULL, NULL),
 (18, 4001, 100.00, 1, 33, '11', 'Pagamento de Contas e Tributos com Código de Barras', NULL, NULL, NULL, NULL, NULL, NULL,
  NULL, '82620000123456700012027031512345678901234567', '826200001236456700012028703151234563789012345672', NULL),
 (19, 4001, 100.00, 1, 756, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL),
 (20, 4001, 100.00, 1, 637, '47', 'PIX QR-Code', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (21, 4001, 100.00, 1, 41, '45', 'PIX Transferência', 237, '1111', '1', '222222', '3', '05', NULL, NULL, NULL, NULL),
 (22, 4001, 100.00, 1, 422, '01', 'Crédito Conta Corrente', 237, '1111', '1', '222222', '3', NULL, NULL, NULL, NULL, NULL);
SELECT setval('xarvo_fin.sq_titulo_pagar_modalidade', 100);
SELECT setval('xarvo_fin.sq_config_boleto', (SELECT max(sequencial_config_boleto) FROM xarvo_fin.config_boleto));
