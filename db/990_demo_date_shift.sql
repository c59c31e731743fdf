-- The demo rows are dated around the day they were loaded. A database copied
-- from the template on a later day (a test run that crosses midnight, a demo
-- database kept for a week) first moves every date of every table by the days
-- gone by, so "today's" orders stay today's.
SET search_path = xarvo, public;

CREATE TABLE xarvo.data_carga_demo (
    data_carga date NOT NULL
);
INSERT INTO xarvo.data_carga_demo VALUES (current_date);
REVOKE ALL ON xarvo.data_carga_demo FROM PUBLIC;

-- "a = a + 3, b = b + interval '3 days'": dates move by whole days, timestamps
-- by calendar days (the clock time stays across a change of summer time).
CREATE FUNCTION xarvo.desloca_datas_demo_atribuicoes(colunas name[], sao_datas boolean[], dias integer)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT string_agg(CASE WHEN d THEN format('%I = %I + (%s)', c, c, dias)
                           ELSE format('%I = %I + make_interval(days => %s)', c, c, dias) END, ', ')
      FROM unnest(colunas, sao_datas) AS u(c, d)
$$;
REVOKE ALL ON FUNCTION xarvo.desloca_datas_demo_atribuicoes(name[], boolean[], integer) FROM PUBLIC;

-- Run by the cluster's administrator right after the copy, before any other
-- session uses the database. Triggers and foreign-key checks are held off
-- (session_replication_role) since every row moves by the same amount.
-- Columns under a unique index move in two steps, through a range above all
-- stored values, so no row meets another's old value on the way.
CREATE FUNCTION xarvo.desloca_datas_demo() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    dias integer;
    tabela record;
    salto constant integer := 200000;
BEGIN
    SELECT current_date - data_carga INTO dias FROM xarvo.data_carga_demo;
    IF dias IS NULL OR dias = 0 THEN
        RETURN 0;
    END IF;
    PERFORM set_config('session_replication_role', 'replica', true);
    FOR tabela IN
        SELECT format('%I.%I', n.nspname, c.relname) AS nome,
               array_agg(a.attname ORDER BY a.attnum) AS colunas,
               array_agg(a.atttypid = 'date'::regtype ORDER BY a.attnum) AS sao_datas,
               bool_or(EXISTS (SELECT 1 FROM pg_index i
                                WHERE i.indrelid = c.oid AND i.indisunique
                                  AND a.attnum = ANY (i.indkey))) AS unica
          FROM pg_class c
          JOIN pg_namespace n ON n.oid = c.relnamespace
          JOIN pg_attribute a ON a.attrelid = c.oid
         WHERE c.relkind IN ('r', 'p')
           AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')
           -- holidays are calendar facts, not demo dates
           AND c.oid <> ALL (ARRAY['xarvo.data_carga_demo'::regclass, 'xarvo_fin.feriado'::regclass])
           AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''
           AND a.atttypid IN ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype)
         GROUP BY c.oid, n.nspname, c.relname
    LOOP
        IF tabela.unica THEN
            EXECUTE format('UPDATE %s SET %s', tabela.nome, xarvo.desloca_datas_demo_atribuicoes(tabela.colunas, tabela.sao_datas, dias + salto));
            EXECUTE format('UPDATE %s SET %s', tabela.nome, xarvo.desloca_datas_demo_atribuicoes(tabela.colunas, tabela.sao_datas, -salto));
        ELSE
            EXECUTE format('UPDATE %s SET %s', tabela.nome, xarvo.desloca_datas_demo_atribuicoes(tabela.colunas, tabela.sao_datas, dias));
        END IF;
    END LOOP;
    UPDATE xarvo.data_carga_demo SET data_carga = current_date;
    PERFORM set_config('session_replication_role', 'origin', true);
    RETURN dias;
END;
$$;
REVOKE ALL ON FUNCTION xarvo.desloca_datas_demo() FROM PUBLIC;
