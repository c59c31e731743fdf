-- Demo data: the installation's configuration, a company and its operators.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo.config_xarvo (ativa_log_auditoria, nome_sistema) VALUES (0, 'Corvanta ERP');

INSERT INTO xarvo_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, cidade, uf) VALUES
 (1, 'Frigorífico Vale do Boi Ltda', 'Vale do Boi', '11444777000161', 'Campo Grande', 'MS'),
 (2, 'Frigorífico Serra Azul S.A.', 'Serra Azul', '45723174000110', 'Cuiabá', 'MT');

INSERT INTO xarvo.usuario (usuario, nome, codigo_empresa, no_insert, no_update, no_delete) VALUES
 ('COMPRADOR', 'Comprador de Gado', 1, 0, 0, 1),
 ('APROVADOR', 'Gerente de Compras', 1, 0, 0, 0),
 ('FINANCEIRO', 'Analista Financeiro', 2, 1, 0, 1);

INSERT INTO xarvo.usuario_empresa (usuario, codigo_empresa) VALUES
 ('COMPRADOR', 1), ('COMPRADOR', 2), ('APROVADOR', 1), ('APROVADOR', 2), ('FINANCEIRO', 2);
