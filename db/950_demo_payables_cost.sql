-- Demo data of cost distribution and instalments: commitment groups, the
-- cost objects each employee books on, which commitments go with which
-- cost objects, accounting histories, apportionment tables, a species that
-- must be fully distributed and an entry note with a title of its own.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE usuario IN ('APROVADOR', 'COMPRADOR');

INSERT INTO xarvo_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
 (1, 'Despesas', 'D'), (2, 'Não Operacionais', 'I'), (3, 'Receitas', 'R');
UPDATE xarvo_ger.empenho SET codigo_grupo_empenho = 1 WHERE codigo_empenho IN (10, 11);
UPDATE xarvo_ger.empenho SET codigo_grupo_empenho = 2 WHERE codigo_empenho = 20;
INSERT INTO xarvo_ger.empenho (codigo_empenho, descricao, codigo_empresa, conta_contabil, codigo_grupo_empenho) VALUES
 (30, 'Venda de couro', 1, '5.1.01', 3);

INSERT INTO xarvo_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) VALUES
 (100, 10), (110, 10), (100, 11), (110, 11), (120, 11), (200, 12), (220, 12);
INSERT INTO xarvo_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo) VALUES
 (10, 1, 100), (10, 1, 110), (11, 1, 110), (20, 1, 120), (30, 1, 100), (10, 2, 200), (20, 2, 220);

INSERT INTO xarvo_fis.historico (id_historico, codigo_historico, descricao) VALUES
 (1, 101, 'Compra de gado conforme nota'), (2, 102, 'Frete de gado');

INSERT INTO xarvo_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (10, 'Rateio compra e abate');
INSERT INTO xarvo_ger.tabela_rateio_item (id_tabela_rateio, item, codigo_empenho, codigo_objeto_custo, percentual) VALUES
 (10, 1, 10, 100, 33.3333), (10, 2, 10, 110, 33.3333), (10, 3, 11, 110, 33.3334);

INSERT INTO xarvo_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, obrigatorio_rateio_custo_pagar)
VALUES (6, 'RAT', 'Título com rateio obrigatório', 1);
INSERT INTO xarvo_fin.especie_titulo_usuario (id_especie_titulo, usuario) VALUES (6, 'APROVADOR'), (6, 'COMPRADOR');

-- An entry note of 3,000.00 paid in instalments; its first title carries
-- 1,000.00 and is distributed over two lines.
UPDATE xarvo.config_xarvo SET data_sistema_custo_ne = DATE '2020-01-01';
INSERT INTO xarvo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, numero_nota, situacao, valor_total, origem,
                                    data_entrada)
VALUES (9501, 1, '77120', 'A', 3000.00, 'M', current_date - 3);
INSERT INTO xarvo_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, valor) VALUES
 (9501, 10, 100, 2000.00), (9501, 11, 110, 1000.00);
INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, sequencial_especie_titulo,
    origem, numero_titulo, codigo_fornecedor, data_emissao, data_vencimento_original, data_vencimento, valor, codigo_indice,
    situacao_aprovacao, usuario_criacao, sequencial_nota_entrada, observacao)
VALUES (4020, 1, 1, 3, 'M', 'NF77120/1', 103, current_date - 3, DATE '2027-01-31', DATE '2027-01-31', 1000.00, 1,
        'N', 'APROVADOR', 9501, 'Nota 77120 em parcelas'),
       (4021, 1, 1, 6, 'D', 'RAT-1', 9304, current_date - 1, current_date + 20, current_date + 20, 1000.00, 1,
        'N', 'APROVADOR', NULL, 'Serviços a ratear');
INSERT INTO xarvo_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                          codigo_objeto_custo, valor, origem) VALUES
 (11, 4020, 10, 100, 666.67, 'A'), (12, 4020, 11, 110, 333.33, 'A');
SELECT setval('xarvo_fin.sq_custo_titulo_pagar', 20);
