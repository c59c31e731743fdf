-- Demo payment history of title 4013 (FERR-2041, 910,00): a TED that was
-- reversed, an invoice settlement of 300,00 from a returned-goods note, and
-- 200,00 awaiting approval. The TED of title 4005 was conciliated.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, sequencial_especie_titulo,
    origem, numero_titulo, numero_titulo_banco, codigo_fornecedor, data_emissao, data_vencimento_original, data_vencimento,
    valor, codigo_indice, situacao_aprovacao, usuario_criacao, observacao, modalidade_pagamento)
VALUES (4013, 2, 2, 1, 'D', 'FERR-2041', '.', 9304, current_date - 8, current_date + 10, current_date + 10,
        910.00, 1, 'N', 'APROVADOR', 'Ferramentas - segunda remessa', '00');

UPDATE xarvo_fin.movimento_bancario SET situacao = 'C' WHERE sequencial_movimento_bancario = 1;
UPDATE xarvo_fin.pagamento_titulo SET usuario = 'FINANCEIRO', data_criacao = current_date - 3 + time '10:12', codigo_tipo_baixa = 1
 WHERE id_pagamento_titulo = 1;
INSERT INTO xarvo_fin.movimento_bancario (sequencial_movimento_bancario, id_conta_corrente, tipo_movimento, documento, data) VALUES
 (2, 1, 'TED', '000470', current_date - 6), (3, 1, 'EST', '000471', current_date - 5);
INSERT INTO xarvo_fin.estorno_pagamento_titulo (id_estorno_pagamento_titulo, sequencial_titulo_pagar, data_pagamento,
    codigo_tipo_baixa, valor_bruto, valor_liquido, moeda_pagamento, sequencial_movimento_bancario, sequencial_movimento_estorno,
    data_estorno, usuario, data_criacao, observacao)
VALUES (1, 4013, current_date - 6, 1, 410.00, 410.00, 1, 2, 3, current_date - 5, 'FINANCEIRO', current_date - 5 + time '09:00',
        'Conta do fornecedor divergente');
INSERT INTO xarvo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, numero_nota, situacao, valor_total, origem,
                                    data_entrada)
VALUES (9503, 2, '5120', 'A', 300.00, 'D', current_date - 4);
INSERT INTO xarvo_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data_pagamento, codigo_tipo_baixa, usuario,
    data_criacao, valor_bruto, valor_liquido, sequencial_nota_devolucao, observacao)
VALUES (1, 4013, current_date - 4, 3, 'FINANCEIRO', current_date - 4 + time '15:30', 300.00, 300.00, 9503,
        'Devolução de ferramentas');
INSERT INTO xarvo_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao, data_pagamento,
    codigo_tipo_baixa, usuario, data_criacao, valor_bruto, valor_liquido)
VALUES (1, 4013, 'P', current_date - 1, 3, 'FINANCEIRO', current_date - 1 + time '11:00', 200.00, 200.00);
