-- Schemas of the ERP database and the application role.
-- Loaded by scripts/lib.sh as the administrator into a database owned by "xarvo".

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'xarvo_user') THEN
        CREATE ROLE xarvo_user NOLOGIN;
    END IF;
END
$$;

-- Operators get the application role by grant: PostgreSQL has no role password,
-- so the session only needs SET ROLE xarvo_user.
DO $$
DECLARE
    r text;
BEGIN
    FOREACH r IN ARRAY ARRAY['comprador', 'aprovador', 'financeiro'] LOOP
        IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN
            EXECUTE format('GRANT xarvo_user TO %I', r);
        END IF;
    END LOOP;
END
$$;

-- The owner reads the start time of sessions: a session's private rows are
-- keyed by its process and start time (xarvo.session_key()).
GRANT pg_read_all_stats TO xarvo;

SET ROLE xarvo;

CREATE SCHEMA xarvo;
CREATE SCHEMA xarvo_pec;
CREATE SCHEMA xarvo_ven;
CREATE SCHEMA xarvo_fin;
CREATE SCHEMA xarvo_fis;
CREATE SCHEMA xarvo_mat;
CREATE SCHEMA xarvo_ger;
CREATE SCHEMA xarvo_rh;
CREATE SCHEMA xarvo_pcp;
CREATE SCHEMA xarvo_nfe;
CREATE SCHEMA xarvo_acad;
CREATE SCHEMA inac;

DO $$
DECLARE
    s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['xarvo', 'xarvo_pec', 'xarvo_ven', 'xarvo_fin', 'xarvo_fis', 'xarvo_mat',
                             'xarvo_ger', 'xarvo_rh', 'xarvo_pcp', 'xarvo_nfe', 'xarvo_acad', 'inac'] LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO xarvo_user', s);
        -- Reading only: the writes operators need are granted table by
        -- table (980_grants.sql says how). Sequences give numbers; only their
        -- owner sets them.
        EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT ON TABLES TO xarvo_user', s);
        EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT USAGE, SELECT ON SEQUENCES TO xarvo_user', s);
        EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT EXECUTE ON FUNCTIONS TO xarvo_user', s);
    END LOOP;
END
$$;

-- Unqualified names resolve in the ERP schemas, as they do for an Oracle user
-- with public synonyms.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = xarvo, public', current_database());
END
$$;
