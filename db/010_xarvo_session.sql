-- Session basics: the clock, the user, the session-private tables and the
-- session package of the ERP.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Oracle's DUAL, for statements that select an expression.
CREATE VIEW xarvo.dual AS SELECT 'X'::varchar(1) AS dummy;

-- SYSDATE: the statement's time on the server clock, to the second.
CREATE FUNCTION xarvo.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$ SELECT statement_timestamp()::timestamp(0) $$;

-- The database user as Oracle names it (upper case). session_user, not
-- current_user: SET ROLE changes the latter.
CREATE FUNCTION xarvo.usuario() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT upper(session_user::text) $$;

-- What identifies this session: the server process and the moment it
-- started (a process id alone is reused after the process ends). Both come
-- from the server, never from a setting, so no session can take another's.
-- It runs as the owner, who may read the start time of any session.
CREATE FUNCTION xarvo.session_key() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT pg_backend_pid()::text || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
      FROM pg_stat_get_activity(pg_backend_pid()) a
$$;

-- Oracle's ALL_USERS over the login roles.
CREATE VIEW xarvo.all_users AS
SELECT upper(rolname::text) AS username, oid::bigint AS user_id
  FROM pg_roles WHERE rolcanlogin;

-- Session-private tables: rows carry the session's key and each session sees
-- (and can change) only its own, through the view of the same name. Operators
-- have no right on the *_rows tables themselves; the views filter on the
-- server-made key (security_barrier: no function of the caller sees a row
-- before the filter), and row-level security guards the tables as well.
CREATE TABLE xarvo.xarvo_session_rows (
    session_key text NOT NULL DEFAULT xarvo.session_key(),
    name        varchar(100),
    c_value     varchar(4000),
    n_value     numeric
);
CREATE INDEX ON xarvo.xarvo_session_rows (session_key);
CREATE VIEW xarvo.xarvo_session WITH (security_barrier) AS
SELECT name, c_value, n_value FROM xarvo.xarvo_session_rows WHERE session_key = xarvo.session_key();

CREATE TABLE xarvo.clausula_in_rows (
    session_key text NOT NULL DEFAULT xarvo.session_key(),
    chave       integer NOT NULL,
    numero      numeric,
    data        timestamp(0),
    caracter    varchar(4000)
);
CREATE INDEX ON xarvo.clausula_in_rows (session_key, chave);
CREATE VIEW xarvo.clausula_in WITH (security_barrier) AS
SELECT chave, numero, data, caracter FROM xarvo.clausula_in_rows WHERE session_key = xarvo.session_key();

-- Single-row configuration of the installation.
CREATE TABLE xarvo.config_xarvo (
    ativa_log_auditoria  integer NOT NULL DEFAULT 1,
    nome_sistema         varchar(60),
    diretorio_temporario varchar(255)
);

CREATE TABLE xarvo.log_xarvo (
    usuario    varchar(30),
    data       timestamp(0),
    form       varchar(100),
    action     varchar(100),
    observacao varchar(4000)
);

-- Users of the ERP: default company and the restrictions of the list and
-- record-editor forms (1 = denied).
CREATE TABLE xarvo.usuario (
    usuario         varchar(30) PRIMARY KEY,
    nome            varchar(100),
    codigo_empresa  integer NOT NULL DEFAULT 1,
    no_insert       integer NOT NULL DEFAULT 0,
    no_update       integer NOT NULL DEFAULT 0,
    no_delete       integer NOT NULL DEFAULT 0,
    email           varchar(200)
);

-- Companies each user may work for.
CREATE TABLE xarvo.usuario_empresa (
    usuario        varchar(30) NOT NULL,
    codigo_empresa integer NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- PKG_XARVO keeps the session's company in a session setting, as the Oracle
-- package keeps it in a package variable.
CREATE FUNCTION xarvo.pkg_xarvo_set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('xarvo.empresa', trunc(p_empresa)::text, false);
END
$$;

CREATE FUNCTION xarvo.pkg_xarvo_get_empresa() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v text := current_setting('xarvo.empresa', true);
BEGIN
    IF v IS NULL OR v = '' THEN
        SELECT u.codigo_empresa::text INTO v FROM xarvo.usuario u WHERE u.usuario = xarvo.usuario();
    END IF;
    RETURN COALESCE(v, '1')::numeric;
END
$$;

-- The user's restrictions come from the user's own row and nothing else: a
-- session setting would let the client lift them. It runs as the owner, for
-- the login of the session (session_user, which SET ROLE does not change).
CREATE FUNCTION xarvo.pkg_xarvo_restricao(p_coluna text) RETURNS numeric
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v numeric;
BEGIN
    SELECT CASE lower(p_coluna)
               WHEN 'no_insert' THEN u.no_insert
               WHEN 'no_update' THEN u.no_update
               WHEN 'no_delete' THEN u.no_delete
           END
      INTO v
      FROM xarvo.usuario u
     WHERE u.usuario = upper(session_user::text);
    RETURN COALESCE(v, 0);
END
$$;

CREATE FUNCTION xarvo.pkg_xarvo_get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT xarvo.pkg_xarvo_restricao('no_insert') $$;
CREATE FUNCTION xarvo.pkg_xarvo_get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT xarvo.pkg_xarvo_restricao('no_update') $$;
CREATE FUNCTION xarvo.pkg_xarvo_get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT xarvo.pkg_xarvo_restricao('no_delete') $$;

-- The ERP's language and number formats of the session.
-- Drops the session-private rows of sessions that ended (their process is
-- gone, or this very process served an earlier session). Runs as the owner
-- of the tables; the tables that hold such rows are listed in
-- xarvo.tabela_sessao (980_grants.sql fills it).
CREATE TABLE xarvo.tabela_sessao (
    tabela regclass PRIMARY KEY
);

CREATE FUNCTION xarvo.limpa_sessoes_encerradas() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    t regclass;
BEGIN
    FOR t IN SELECT tabela FROM xarvo.tabela_sessao LOOP
        EXECUTE format(
            'DELETE FROM %s r WHERE NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a'
            ' WHERE a.pid = split_part(r.session_key, ''@'', 1)::integer)'
            ' OR (split_part(r.session_key, ''@'', 1)::integer = pg_backend_pid()'
            '     AND r.session_key <> xarvo.session_key())', t);
    END LOOP;
END
$$;
REVOKE ALL ON FUNCTION xarvo.limpa_sessoes_encerradas() FROM PUBLIC;

-- The ERP's language and number formats of the session; the rows that ended
-- sessions left behind go at the same time.
CREATE FUNCTION xarvo.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
    PERFORM set_config('lc_numeric', 'C', false);
    -- The forms' queries run once and return at once: compiling them to
    -- machine code costs more than it saves (seconds on the planner's).
    PERFORM set_config('jit', 'off', false);
    PERFORM xarvo.limpa_sessoes_encerradas();
END
$$;

-- Replication mode switch used around bulk changes.
CREATE FUNCTION xarvo.pkg_rpl_enable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('xarvo.replication_mode', '1', false);
END
$$;
CREATE FUNCTION xarvo.pkg_rpl_disable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('xarvo.replication_mode', '0', false);
END
$$;

-- Digits of a text.
CREATE FUNCTION xarvo.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(regexp_replace(COALESCE(p_texto, ''), '[^0-9]', '', 'g'), '') $$;

-- A CNPJ as 99.999.999/9999-99 (left-padded with zeros to 14 digits).
CREATE FUNCTION xarvo.formata_cnpj(p_cnpj text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN xarvo.so_numero(p_cnpj) IS NULL THEN NULL ELSE
           substr(lpad(xarvo.so_numero(p_cnpj), 14, '0'), 1, 2) || '.' ||
           substr(lpad(xarvo.so_numero(p_cnpj), 14, '0'), 3, 3) || '.' ||
           substr(lpad(xarvo.so_numero(p_cnpj), 14, '0'), 6, 3) || '/' ||
           substr(lpad(xarvo.so_numero(p_cnpj), 14, '0'), 9, 4) || '-' ||
           substr(lpad(xarvo.so_numero(p_cnpj), 14, '0'), 13, 2) END
$$;

-- The user-facing text of a raw error. ERP errors raised with
-- "ORA-20000: text" or "ERRO: text" show their own text; a few PostgreSQL
-- conditions get a plain Portuguese sentence; the rest passes as it is.
CREATE TABLE xarvo.mensagem_erro (
    padrao   varchar(200) PRIMARY KEY,
    mensagem varchar(2000) NOT NULL
);

CREATE FUNCTION xarvo.pkg_erro_mensagem_erro(p_texto text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    m text;
BEGIN
    IF p_texto IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT e.mensagem INTO m FROM xarvo.mensagem_erro e
     WHERE strpos(p_texto, e.padrao) > 0 ORDER BY length(e.padrao) DESC LIMIT 1;
    IF m IS NOT NULL THEN
        RETURN m;
    END IF;
    RETURN p_texto;
END
$$;

INSERT INTO xarvo.mensagem_erro (padrao, mensagem) VALUES
 ('duplicate key value', 'Registro já cadastrado (chave duplicada).'),
 ('violates foreign key constraint', 'O registro está relacionado a outros registros e não pode ser alterado ou excluído.'),
 ('violates not-null constraint', 'Há campo obrigatório não preenchido.'),
 ('could not obtain lock', 'O registro está sendo alterado por outro usuário. Tente novamente.'),
 ('permission denied', 'Usuário sem permissão para esta operação.');
