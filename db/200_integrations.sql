-- Outside integrations: the registry of outside APIs and their resources,
-- the call log, the traceability-monitoring requests of purchase orders, the
-- NF-e manager settings of a company and the taxpayer-registry cache.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Outside APIs (rows maintained by the ERP). A secondary row may point to a
-- principal one (id_integracao_api_principal) whose resources it shares.
CREATE SEQUENCE xarvo_mat.sq_integracao_api;
CREATE TABLE xarvo_mat.integracao_api (
    id_integracao_api           integer PRIMARY KEY DEFAULT nextval('xarvo_mat.sq_integracao_api'),
    nome                        varchar(100) NOT NULL,
    url                         varchar(500),
    usuario                     varchar(100),
    senha                       varchar(200),
    dominio                     varchar(200),
    id_integracao_api_principal integer REFERENCES xarvo_mat.integracao_api
);

-- One kind of document or operation of an API; stored_procedure is the
-- endpoint path. ponteiro_integracao and ultima_mensagem tell when and how
-- the last call without an earlier pending one ended.
CREATE SEQUENCE xarvo_mat.sq_integracao_recurso;
CREATE TABLE xarvo_mat.integracao_recurso (
    id_integracao_recurso integer PRIMARY KEY DEFAULT nextval('xarvo_mat.sq_integracao_recurso'),
    id_integracao_api     integer NOT NULL REFERENCES xarvo_mat.integracao_api,
    nome_recurso          varchar(100) NOT NULL,
    stored_procedure      varchar(500),
    frequencia            integer,
    id_job                integer,
    ponteiro_integracao   timestamp(0),
    ultima_mensagem       varchar(200),
    resolve_automatico    integer NOT NULL DEFAULT 0
);
CREATE INDEX ON xarvo_mat.integracao_recurso (id_integracao_api);

-- Every call to an outside API. resolve_integracao 1 = pending; a later call
-- of the same resource, operation and key resolves it (id_resolve_integracao).
CREATE SEQUENCE xarvo_mat.sq_integracao_log;
CREATE TABLE xarvo_mat.integracao_log (
    id_integracao_log     bigint PRIMARY KEY,
    id_integracao_recurso integer NOT NULL REFERENCES xarvo_mat.integracao_recurso,
    timestamp_log         timestamp(0),
    identificador         varchar(200),
    chave                 varchar(200),
    situacao              varchar(100),
    json_envio            text,
    json_retorno          text,
    mensagem_retorno      text,
    resolve_integracao    integer NOT NULL DEFAULT 0,
    id_resolve_integracao bigint
);
CREATE INDEX ON xarvo_mat.integracao_log (id_integracao_recurso, chave) WHERE resolve_integracao = 1;

-- The log writer of the ERP's API clients: one row stamped with the server's
-- clock. A row whose situation is a failure stays pending; with
-- p_resolve_pendencia = 1 it resolves the earlier pending rows of the same
-- resource and key.
CREATE FUNCTION xarvo_mat.pkg_integracao_log_inserir_log(
    p_id_integracao_recurso numeric, p_identificador text, p_chave text, p_situacao text,
    p_jsonenvio text, p_jsonretorno text, p_mensagemretorno text,
    p_resolve_pendencia numeric, p_id_corvantaapi_contingencia numeric) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    v_id bigint := nextval('xarvo_mat.sq_integracao_log');
BEGIN
    IF COALESCE(p_resolve_pendencia, 0) = 1 THEN
        UPDATE xarvo_mat.integracao_log
           SET resolve_integracao = 0, id_resolve_integracao = v_id
         WHERE id_integracao_recurso = p_id_integracao_recurso AND chave = p_chave AND resolve_integracao = 1;
    END IF;
    INSERT INTO xarvo_mat.integracao_log
           (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,
            json_envio, json_retorno, mensagem_retorno, resolve_integracao)
    VALUES (v_id, p_id_integracao_recurso, xarvo.sysdate(), p_identificador, p_chave, p_situacao,
            p_jsonenvio, p_jsonretorno, p_mensagemretorno,
            CASE WHEN p_situacao LIKE 'Falha%' THEN 1 ELSE 0 END);
    RETURN v_id;
END
$$;

-- Traceability monitoring: one row per request to the monitoring service.
-- A request of a property not yet tied to an order has no order.
CREATE SEQUENCE xarvo_pec.sq_ordem_compra_monitoramento;
CREATE TABLE xarvo_pec.ordem_compra_monitoramento (
    id_ordem_compra_monitoramento integer PRIMARY KEY,
    id_ordem_compra_gado          integer REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_propriedade_rural          integer REFERENCES xarvo_pec.propriedade_rural,
    id_solicitacao                varchar(60),
    data_solicitacao              timestamp(0),
    data_conclusao                timestamp(0),
    situacao_solicitacao          integer,     -- 0 Em Aberto, 1 Em Análise, 2 Respondida, 3 Dados Insuficientes
    id_monitoramento              bigint,
    usuario_solicitacao           varchar(30),
    situacao_monitoramento        integer,     -- 0 Em Aberto, 1 Liberado, 2 Alerta, 3 Bloqueado
    mensagem                      varchar(4000),
    bioma                         varchar(200),
    latitude                      varchar(60),
    longitude                     varchar(60),
    coordenadas_alteradas         varchar(60),
    parecer                       varchar(4000),
    tipo_monitoramento            varchar(100),
    data_monitoramento            timestamp(0),
    anotacoes                     varchar(4000),
    status                        varchar(100),
    latitude_decimal              varchar(60),
    longitude_decimal             varchar(60),
    id_smba                       varchar(60),
    comercializacao               varchar(60),
    data_cadastro_partida         timestamp(0),
    usuario_alteracao_pertida     varchar(100),
    blockchainhash                varchar(200),
    analise_cartografica_compl    varchar(4000),
    analise_cartografica_parecer  varchar(4000),
    link_pdf_resultado            varchar(1000)
);
CREATE INDEX ON xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_gado);
CREATE INDEX ON xarvo_pec.ordem_compra_monitoramento (id_monitoramento);

-- The monitoring status of an order: its newest request decides. The
-- planner's orders query reads the same through a join (ordemcomprasql.cpp):
-- keep the two alike.
CREATE FUNCTION xarvo_pec.pkg_ordem_compra_monitoramento_status_monitoramento(p_ordem numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT (SELECT CASE
                     WHEN m.situacao_solicitacao = 2 THEN
                          CASE m.situacao_monitoramento WHEN 1 THEN 'Liberado' WHEN 2 THEN 'Alerta'
                                                        WHEN 3 THEN 'Bloqueado' ELSE 'Em Aberto' END
                     WHEN m.situacao_solicitacao IN (0, 1) THEN 'Em Análise'
                     WHEN m.situacao_solicitacao = 3 THEN 'Dados Insuficientes'
                   END
              FROM xarvo_pec.ordem_compra_monitoramento m
             WHERE m.id_ordem_compra_gado = p_ordem
             ORDER BY m.id_ordem_compra_monitoramento DESC
             LIMIT 1)
$$;

-- The monitoring service's ids kept with the ERP's own records.
ALTER TABLE xarvo_pec.parametro_ordem_compra_gado ADD COLUMN IF NOT EXISTS niceplanet_id_api integer;
ALTER TABLE xarvo_pec.propriedade_rural ADD COLUMN IF NOT EXISTS codigo_fazenda_integracao varchar(60);
ALTER TABLE xarvo_pec.propriedade_rural ADD COLUMN IF NOT EXISTS id_integracao_vinculo varchar(60);
ALTER TABLE xarvo_pec.pecuarista ADD COLUMN IF NOT EXISTS id_integracao varchar(60);

-- NF-e manager service of a company (the taxpayer-registry look-up goes
-- through it).
CREATE TABLE xarvo_nfe.parametros (
    codigo_empresa integer PRIMARY KEY REFERENCES xarvo_fis.empresa,
    edoc_host      varchar(200),
    edoc_porta     integer,
    edoc_grupo     varchar(60),
    edoc_usuario   varchar(100),
    edoc_senha     varchar(200)
);

-- Registry answers of the last day per CNPJ and state.
CREATE TABLE xarvo.cache_cadastro (
    cnpj varchar(14) NOT NULL,
    uf   varchar(2) NOT NULL,
    xml  varchar(4000),
    data timestamp(0) NOT NULL DEFAULT xarvo.sysdate()
);
CREATE INDEX ON xarvo.cache_cadastro (cnpj, uf);

-- Customers of the ERP (their state registration picks one of several
-- registrations of a CNPJ).
CREATE TABLE xarvo_fin.cliente (
    codigo_cliente     integer PRIMARY KEY,
    razao_social       varchar(100) NOT NULL,
    cgc                varchar(20),
    inscricao_estadual varchar(20)
);

-- Cities added by the postcode look-up take their ids from here.
CREATE SEQUENCE xarvo_fin.sq_cidade START 1000;

-- Columns the order notification reads that the order tables may not have yet.
ALTER TABLE xarvo_pec.item_ordem_compra_gado ADD COLUMN IF NOT EXISTS id_raca integer;
ALTER TABLE xarvo_pec.especie_gado ADD COLUMN IF NOT EXISTS codigo_material_recebimento integer;
CREATE TABLE IF NOT EXISTS xarvo_pec.forma_pagamento_ordem_compra (
    id_forma_pagamen_ordem_compra integer PRIMARY KEY,
    id_ordem_compra_gado          integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    codigo_forma_pagamento        integer,
    porcentagem                   numeric(9, 4),
    data                          timestamp(0),
    sequencial_especie_titulo     integer
);

-- What operators may do here. The API registry and the NF-e settings are
-- kept by the ERP; a call only marks its resource's last outcome. Log rows
-- are written and resolved, never removed.
REVOKE INSERT, UPDATE, DELETE ON xarvo_mat.integracao_api, xarvo_mat.integracao_recurso, xarvo_nfe.parametros,
    xarvo_fin.cliente FROM xarvo_user;
GRANT UPDATE (ponteiro_integracao, ultima_mensagem) ON xarvo_mat.integracao_recurso TO xarvo_user;
REVOKE UPDATE, DELETE ON xarvo_mat.integracao_log FROM xarvo_user;
GRANT UPDATE (resolve_integracao, id_resolve_integracao) ON xarvo_mat.integracao_log TO xarvo_user;
REVOKE UPDATE ON xarvo.cache_cadastro FROM xarvo_user;
REVOKE UPDATE, DELETE ON xarvo_fin.cidade, xarvo_fin.cep FROM xarvo_user;
