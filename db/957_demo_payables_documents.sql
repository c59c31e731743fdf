-- Demo of what titles are tied to: the advance of José Aparecido (title
-- 4007) partly compensated by an entry note, partly refunded and partly
-- used to pay the entry-note title 4020; attachments of note 77120; a conversion, a cancelled
-- write-off and a rejected electronic payment.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_mat.categoria_entrada (codigo_categoria, descricao) VALUES
 (1, 'Compra de gado'), (2, 'Material de consumo');
UPDATE xarvo_mat.nota_entrada SET codigo_especie = 'NFE', serie = '1', data_emissao = current_date - 4, codigo_categoria = 2
 WHERE sequencial_nota_entrada = 9501;
INSERT INTO xarvo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_entidade_fornecedor, numero_nota, situacao,
                                    valor_total, origem, data_entrada, codigo_especie, serie, data_emissao, codigo_categoria)
VALUES (9502, 1, 101, '88410', 'A', 20000.00, 'M', current_date - 1, 'NFP', '2', current_date - 2, 1);

-- Title 4007 is an advance with a commitment's cost line; note 88410's due date was paid with it.
INSERT INTO xarvo_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor, percentual)
VALUES (901, 4007, 10, 45000.00, 100);
INSERT INTO xarvo_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, data_vencimento,
                                        valor_pago)
VALUES (1, 9502, 4007, current_date - 1, 20000.00);

-- Its advance record, refunded by a receivable title of which 3.000,00 came in.
INSERT INTO xarvo_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, codigo_fornecedor, valor_adiantamento)
VALUES (1, 101, 45000.00);
UPDATE xarvo_fin.titulo_pagar SET id_adiantamento_fornecedor = 1 WHERE sequencial_titulo_pagar = 4007;
INSERT INTO xarvo_fin.titulo_receber (sequencial_titulo_receber, numero_titulo, valor) VALUES (1, 'RES-1042', 5000.00);
INSERT INTO xarvo_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, data_recebimento, valor)
VALUES (1, 1, current_date - 1, 3000.00);
INSERT INTO xarvo_fin.adiantamento_resarcimento (id_adiantamento_fornecedor, sequencial_titulo_receber) VALUES (1, 1);

-- 1.000,00 of the advance paid the entry-note title 4020.
INSERT INTO xarvo_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,
                                                      sequencial_titulo_adiantamento, data_baixa, valor_pago)
VALUES (1, 4020, 4007, current_date - 1, 1000.00);

INSERT INTO xarvo_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada, descricao, nome_arquivo, arquivo)
VALUES (1, 9501, 'DANFE da nota 77120', 'danfe77120.txt', convert_to('DANFE 77120 - material de consumo', 'UTF8'));

INSERT INTO xarvo_fin.conversao_pagar (sequencial_conversao, data_conversao) VALUES (1, current_date - 4);
UPDATE xarvo_fin.item_conversao_pagar SET valor = 1500.00 WHERE id_item_conversao_pagar = 1;

INSERT INTO xarvo_fin.historico_cancelamento_liquida (id_historico_cancelamento, tipo, sequencial_titulo, data, valor, usuario,
                                                      data_criacao)
VALUES (1, 'P', 4005, current_date - 4, 5400.00, 'FINANCEIRO', current_date - 4 + time '17:05');
INSERT INTO xarvo_fin.historico_cancelamento_pagfor (id_historico_cancelamento_pagfor, sequencial_titulo_pagar, data_envio,
                                                     retorno, valor, usuario, data_cancelamento, motivo)
VALUES (1, 4005, current_date - 6, 'R', 5400.00, 'FINANCEIRO', current_date - 5 + time '09:40', 'Conta do favorecido encerrada');
