-- Demo integrations: outside services on this machine (127.0.0.1). The
-- switches stay as an installation starts: the monitoring service is used
-- only when a company's purchase parameters turn it on, and the order
-- webhook has no URL until one is set (an API without URL is not called).
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio) VALUES
 (11, 'CorvantaWebhooks', NULL, 'webhook', 'demo-webhook', NULL),
 (12, 'SMGEO', 'http://127.0.0.1:8091/api/', 'monitoramento@valedoboi.example', 'demo-smgeo', 'valedoboi');
SELECT setval('xarvo_mat.sq_integracao_api', 20);

INSERT INTO xarvo_mat.integracao_recurso (id_integracao_api, nome_recurso, stored_procedure) VALUES
 (11, 'OrdemCompraAnimais', 'ordem-compra-animais'),
 (12, 'autenticacao', 'auth/login'),
 (12, 'solicitacao', 'solicitacoes'),
 (12, 'solicitacao_consulta', 'solicitacoes'),
 (12, 'monitoramento', 'monitoramentos');

UPDATE xarvo_pec.parametro_ordem_compra_gado SET niceplanet_id_api = 12;

INSERT INTO xarvo_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha) VALUES
 (1, '127.0.0.1', 8092, 'valedoboi', 'edoc', 'demo-edoc');

INSERT INTO xarvo_fin.cliente (codigo_cliente, razao_social, cgc, inscricao_estadual) VALUES
 (1, 'Agropecuária Santa Fé Ltda', '55.597.971/0001-52', '28.777.111-2');

-- Monitoring requests of some demo orders: answered ones with their verdict,
-- a few still under analysis.
INSERT INTO xarvo_pec.ordem_compra_monitoramento
       (id_ordem_compra_monitoramento, id_ordem_compra_gado, id_propriedade_rural, id_solicitacao,
        data_solicitacao, data_conclusao, situacao_solicitacao, id_monitoramento, usuario_solicitacao,
        situacao_monitoramento, mensagem)
SELECT nextval('xarvo_pec.sq_ordem_compra_monitoramento'), o.id_ordem_compra_gado, o.id_propriedade_rural,
       (5000 + o.id_ordem_compra_gado)::text, xarvo.sysdate(),
       CASE WHEN o.id_ordem_compra_gado % 4 = 2 THEN NULL ELSE xarvo.sysdate() END,
       CASE WHEN o.id_ordem_compra_gado % 4 = 2 THEN 1 ELSE 2 END,
       CASE WHEN o.id_ordem_compra_gado % 4 = 2 THEN NULL ELSE 70000 + o.id_ordem_compra_gado END,
       'COMPRADOR',
       CASE o.id_ordem_compra_gado % 4 WHEN 1 THEN 3 WHEN 2 THEN 0 ELSE 1 END,
       'Operação realizada com sucesso!'
  FROM xarvo_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado % 5 <> 0 AND o.id_propriedade_rural IS NOT NULL;
