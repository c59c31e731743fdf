-- The default bar-code type of a bank: the one a new supplier bank brings
-- to a slip sheet.
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo_fin.tipo_codbar ADD COLUMN IF NOT EXISTS codigo_barra_padrao integer NOT NULL DEFAULT 0;
