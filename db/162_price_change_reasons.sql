-- Why a lot's unit price was changed: the reasons a user picks from, kept on
-- the lot price.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE TABLE IF NOT EXISTS xarvo_pec.motivo_reclassificacao (
    id_motivo_reclassificacao integer PRIMARY KEY,
    descricao                 varchar(100) NOT NULL
);
ALTER TABLE xarvo_pec.lote_abate_preco
    ADD COLUMN IF NOT EXISTS id_motivo_reclassificacao integer REFERENCES xarvo_pec.motivo_reclassificacao;
