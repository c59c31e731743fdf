-- What operators (the logins granted xarvo_user) may do, beyond reading.
--
-- HOW TO GRANT ON A NEW TABLE. Every table made in the ERP schemas is
-- readable by xarvo_user and nothing more (001_schemas.sql); sequences give
-- numbers (nextval) but cannot be set. The file that makes a table that the
-- forms write grants, right after it, exactly the writes the forms make:
--     GRANT INSERT, UPDATE ON xarvo_pec.minha_tabela TO xarvo_user;
--     GRANT DELETE ON xarvo_pec.minha_tabela TO xarvo_user;   -- only if a form deletes
-- Never grant writes on permission, user, company-link or parameter tables.
-- A log is insert-only: GRANT INSERT, and REVOKE SELECT, UPDATE, DELETE.
-- A table of per-session rows is made as xarvo.xarvo_session_rows is
-- (010_xarvo_session.sql): a *_rows table with session_key DEFAULT
-- xarvo.session_key(), a security_barrier view filtering on it, and then:
--     SELECT xarvo.torna_privada_da_sessao('esquema.tabela_rows', 'esquema.visao');
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Makes a *_rows table private to each session behind its view: operators
-- get no right on the table (row-level security on the session key guards
-- it as well), read and write the view, and the rows of ended sessions go
-- at the next session start.
CREATE FUNCTION xarvo.torna_privada_da_sessao(p_tabela regclass, p_visao regclass) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('REVOKE ALL ON %s FROM xarvo_user', p_tabela);
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', p_tabela);
    EXECUTE format('CREATE POLICY sessao_propria ON %s USING (session_key = xarvo.session_key())'
                   ' WITH CHECK (session_key = xarvo.session_key())', p_tabela);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO xarvo_user', p_visao);
    INSERT INTO xarvo.tabela_sessao (tabela) VALUES (p_tabela) ON CONFLICT DO NOTHING;
END
$$;
REVOKE ALL ON FUNCTION xarvo.torna_privada_da_sessao(regclass, regclass) FROM PUBLIC;

SELECT xarvo.torna_privada_da_sessao('xarvo.xarvo_session_rows', 'xarvo.xarvo_session');
SELECT xarvo.torna_privada_da_sessao('xarvo.clausula_in_rows', 'xarvo.clausula_in');
SELECT xarvo.torna_privada_da_sessao('xarvo_fis.inconsistencia_contabilizacao_rows',
                                     'xarvo_fis.inconsistencia_contabilizacao');
SELECT xarvo.torna_privada_da_sessao('xarvo_fis.inconsistencia_pendente_rows', 'xarvo_fis.inconsistencia_pendente');
REVOKE ALL ON xarvo.tabela_sessao FROM xarvo_user;

-- The audit log: written, never changed or read back by operators.
REVOKE SELECT, UPDATE, DELETE, TRUNCATE ON xarvo.log_xarvo FROM xarvo_user;
GRANT INSERT ON xarvo.log_xarvo TO xarvo_user;

-- Purchase orders and what the order forms write with them.
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.ordem_compra_gado TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.item_ordem_compra_gado TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.modifica_oc TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.modifica_oc_item TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.modifica_oc_prazo TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.escala_previsao TO xarvo_user;
GRANT INSERT, UPDATE ON xarvo_pec.ordem_compra_monitoramento TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.pesagem_gado TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.lote_abate TO xarvo_user;

GRANT INSERT, UPDATE, DELETE ON xarvo_pec.forma_pagamento_ordem_compra TO xarvo_user;

-- Outside integrations (200_integrations.sql keeps the column rights): the
-- call log is written, the registry cache and the postcode look-up add rows.
GRANT INSERT ON xarvo_mat.integracao_log TO xarvo_user;
GRANT INSERT, DELETE ON xarvo.cache_cadastro TO xarvo_user;
GRANT INSERT ON xarvo_fin.cidade, xarvo_fin.cep TO xarvo_user;

-- Sequences made before this file: numbers only, never set.
DO $$
DECLARE
    s record;
BEGIN
    FOR s IN SELECT c.oid::regclass AS seq FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE c.relkind = 'S' AND n.nspname LIKE 'xarvo%' LOOP
        EXECUTE format('REVOKE UPDATE ON %s FROM xarvo_user', s.seq);
    END LOOP;
END
$$;

-- Set-up routines are the owner's.
REVOKE ALL ON FUNCTION xarvo.torna_privada_da_sessao(regclass, regclass) FROM xarvo_user;
