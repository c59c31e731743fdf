-- Companies, company permissions and entities.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE TABLE xarvo_fis.empresa (
    codigo_empresa integer PRIMARY KEY,
    razao_social   varchar(100) NOT NULL,
    nome_fantasia  varchar(60),
    cnpj           varchar(14),
    inscricao_estadual varchar(20),
    endereco       varchar(100),
    cidade         varchar(60),
    uf             varchar(2),
    cep            varchar(8),
    telefone       varchar(20),
    email          varchar(200),
    logotipo       bytea,
    ativa          integer NOT NULL DEFAULT 1
);

-- 1 when the session's user may work for the company.
CREATE FUNCTION xarvo.permissao_empresa(p_empresa numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM xarvo.usuario_empresa ue
                              WHERE ue.usuario = xarvo.usuario() AND ue.codigo_empresa = p_empresa)
                  OR NOT EXISTS (SELECT 1 FROM xarvo.usuario_empresa ue WHERE ue.usuario = xarvo.usuario())
                THEN 1 ELSE 0 END
$$;

-- The companies of the session's user, as a table.
CREATE VIEW xarvo.empresas_permitidas AS
SELECT e.codigo_empresa FROM xarvo_fis.empresa e WHERE xarvo.permissao_empresa(e.codigo_empresa) = 1;

-- Accounting inconsistencies recorded for the session while an on-line
-- accounting error is shown; private to the session like the hand-over rows.
CREATE TABLE xarvo_fis.inconsistencia_contabilizacao_rows (
    session_key    text NOT NULL DEFAULT xarvo.session_key(),
    codigo_empresa integer,
    data           timestamp(0),
    chave          varchar(60),
    especie        varchar(20),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX ON xarvo_fis.inconsistencia_contabilizacao_rows (session_key);
CREATE VIEW xarvo_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM xarvo_fis.inconsistencia_contabilizacao_rows WHERE session_key = xarvo.session_key();

-- Inconsistencies the accounting found but did not yet hand over (filled by
-- the accounting routines of the session).
CREATE TABLE xarvo_fis.inconsistencia_pendente_rows (
    session_key    text NOT NULL DEFAULT xarvo.session_key(),
    codigo_empresa integer,
    data           timestamp(0),
    chave          varchar(60),
    especie        varchar(20),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX ON xarvo_fis.inconsistencia_pendente_rows (session_key);
CREATE VIEW xarvo_fis.inconsistencia_pendente WITH (security_barrier) AS
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM xarvo_fis.inconsistencia_pendente_rows WHERE session_key = xarvo.session_key();

-- The pending inconsistencies of the session as a JSON array (the columns
-- of the pending view by name).
CREATE FUNCTION xarvo_fis.pkg_inconsistencia_contabil_pendentes() RETURNS jsonb
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(jsonb_agg(to_jsonb(p)), '[]'::jsonb) FROM xarvo_fis.inconsistencia_pendente p
$$;

-- An accounting routine records what it could not post...
CREATE FUNCTION xarvo_fis.pkg_inconsistencia_contabil_registra(
    p_codigo_empresa numeric, p_chave text, p_especie text, p_documento text, p_descricao_erro text)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO xarvo_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_codigo_empresa, xarvo.sysdate(), p_chave, p_especie, p_documento, p_descricao_erro)
$$;

-- ...and then fails with a "CTB_ONLINE" error. The failed statement takes
-- back every row it wrote, so the error itself carries the pending
-- inconsistencies (its detail, a JSON array) for the client to record.
CREATE FUNCTION xarvo_fis.pkg_inconsistencia_contabil_erro_online(p_texto text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
        MESSAGE = 'CTB_ONLINE: ' || COALESCE(p_texto, ''),
        DETAIL = xarvo_fis.pkg_inconsistencia_contabil_pendentes()::text;
END
$$;

-- Records the session's pending inconsistencies, and those an error
-- carried out of a failed statement (p_pendentes, as made above).
CREATE FUNCTION xarvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia(p_pendentes jsonb DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO xarvo_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM xarvo_fis.inconsistencia_pendente;
    IF jsonb_typeof(p_pendentes) = 'array' THEN
        INSERT INTO xarvo_fis.inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro)
        SELECT r.codigo_empresa, r.data, r.chave, r.especie, r.documento, r.descricao_erro
          FROM jsonb_to_recordset(p_pendentes)
               AS r(codigo_empresa integer, data timestamp(0), chave varchar(60), especie varchar(20),
                    documento varchar(60), descricao_erro varchar(4000));
    END IF;
END
$$;

CREATE FUNCTION xarvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM xarvo_fis.inconsistencia_pendente;
END
$$;

-- Parties of every kind (producers, agents, carriers, customers...).
CREATE TABLE xarvo_ven.entidade (
    id_entidade      integer PRIMARY KEY,
    codigo_entidade  integer UNIQUE,
    nome             varchar(100) NOT NULL,
    tipo_entidade    varchar(1) NOT NULL DEFAULT 'F',   -- 'F' natural person, 'J' legal person
    cpf_cnpj         varchar(14),
    rg_inscricao     varchar(20),
    habilitado_ue    integer NOT NULL DEFAULT 0,
    email            varchar(200),
    telefone         varchar(20),
    ativa            integer NOT NULL DEFAULT 1
);

CREATE TABLE xarvo_ven.tipo_entidade (
    id_tipo_entidade     integer PRIMARY KEY,
    codigo_tipo_entidade integer NOT NULL UNIQUE,
    descricao            varchar(60) NOT NULL
);

CREATE TABLE xarvo_ven.relacionamento_entidade (
    id_entidade      integer NOT NULL REFERENCES xarvo_ven.entidade,
    id_tipo_entidade integer NOT NULL REFERENCES xarvo_ven.tipo_entidade,
    PRIMARY KEY (id_entidade, id_tipo_entidade)
);

-- Release of a payable due date for a user: 1 when the due date may be kept,
-- 0 when the user needs a release for it.
CREATE TABLE xarvo_fin.liberacao_vencimento (
    codigo_empresa    integer NOT NULL,
    codigo_fornecedor integer NOT NULL,
    numero_titulo     varchar(30) NOT NULL,
    usuario_liberado  varchar(30) NOT NULL,
    data_vencimento   date NOT NULL
);

CREATE FUNCTION xarvo_fin.pkg_titulo_pagar_liberacaovencimentopagar(
    p_codigo_empresa numeric, p_codigo_fornecedor numeric, p_numero_titulo text,
    p_usuario_liberado text, p_data_vencimento timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
        SELECT 1 FROM xarvo_fin.liberacao_vencimento l
         WHERE l.codigo_empresa = p_codigo_empresa AND l.codigo_fornecedor = p_codigo_fornecedor
           AND l.numero_titulo = p_numero_titulo AND upper(l.usuario_liberado) = upper(p_usuario_liberado)
           AND l.data_vencimento = p_data_vencimento::date) THEN 1 ELSE 0 END
$$;
