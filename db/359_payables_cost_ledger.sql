-- Cost lines under the unified chart of accounts: whether a ledger account
-- takes a cost centre, and which cost objects it may be booked on.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- 1 when lines booked on the account carry a cost object.
ALTER TABLE xarvo_fis.conta_contabil ADD COLUMN IF NOT EXISTS possui_centro_custo integer NOT NULL DEFAULT 0;

-- The cost objects configured for a ledger account.
CREATE TABLE IF NOT EXISTS xarvo_fis.conta_contabil_objeto_custo (
    conta_contabil      varchar(30) NOT NULL REFERENCES xarvo_fis.conta_contabil,
    codigo_objeto_custo integer NOT NULL REFERENCES xarvo_ger.objeto_custo,
    PRIMARY KEY (conta_contabil, codigo_objeto_custo)
);
