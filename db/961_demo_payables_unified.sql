-- Demo of the unified chart of accounts (switched on by the configuration's
-- plano_contas_unificado, 0 in the demo): expense commitments of company 1
-- that are ledger accounts, each account with the cost objects it takes.
-- None of them has commitment links in xarvo_ger.empenho_conta: under the
-- unified chart a cost line needs only the account's own configuration.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES (4, 'Despesas gerais', 'D');
INSERT INTO xarvo_ger.objeto_custo (codigo_objeto_custo, descricao, codigo_empresa) VALUES (130, 'Manutenção', 1);
INSERT INTO xarvo_ger.empenho (codigo_empenho, descricao, codigo_empresa, conta_contabil, codigo_grupo_empenho) VALUES
 (50, 'Manutenção industrial', 1, '4.2.50', 4),
 (51, 'Serviços de terceiros', 1, '4.2.51', 4),
 (52, 'Energia elétrica do abate', 1, '4.2.52', 4),
 (53, 'Tarifas bancárias', 1, '4.2.53', 4);

-- The synthetic account '4.2' has children and takes no line.
INSERT INTO xarvo_fis.conta_contabil (conta_contabil, descricao, conta_pai, codigo_empresa, conta, possui_centro_custo) VALUES
 ('4.2', 'Despesas operacionais', NULL, 1, NULL, 0),
 ('4.2.50', 'Manutenção industrial', '4.2', 1, 50, 1),
 ('4.2.51', 'Serviços de terceiros', '4.2', 1, 51, 1),
 ('4.2.52', 'Energia elétrica do abate', '4.2', 1, 52, 1),
 ('4.2.53', 'Tarifas bancárias', '4.2', 1, 53, 0);
-- 50 takes three cost objects, 51 two (neither of them the buyer's), 52 a
-- single one and 53, without cost centre, none.
INSERT INTO xarvo_fis.conta_contabil_objeto_custo (conta_contabil, codigo_objeto_custo) VALUES
 ('4.2.50', 100), ('4.2.50', 110), ('4.2.50', 120),
 ('4.2.51', 120), ('4.2.51', 130),
 ('4.2.52', 110);
