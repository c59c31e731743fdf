-- What the text weighing tickets read beyond the weighings themselves: the
-- variant of the default layout, the species weighed as one piece, the
-- typifications that condemn a carcass, each weighing's weight discount and
-- the animals of a lot slaughtered under sanitary rules (condemned before
-- the carcass scales, so they have no weighing, only an average weight).
SET ROLE xarvo;
SET search_path = xarvo, public;

-- 'LAYOUT_A' .. 'LAYOUT_D' shape the default ticket; anything else is the plain one.
ALTER TABLE xarvo.config_xarvo
    ADD COLUMN IF NOT EXISTS layout_pesagem_carcaca varchar(20);

-- 'U': the animal is weighed as one piece (no bands).
ALTER TABLE xarvo_pec.especie_gado
    ADD COLUMN IF NOT EXISTS pesagem varchar(1);

ALTER TABLE xarvo_pec.tipificacao_gado
    ADD COLUMN IF NOT EXISTS sigla      varchar(10),
    ADD COLUMN IF NOT EXISTS condenacao integer NOT NULL DEFAULT 0;   -- 1: the typification condemns the carcass

-- Percentage taken off the weighing's weights (layouts I and J).
ALTER TABLE xarvo_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS percentual_desconto_peso numeric(7, 4) NOT NULL DEFAULT 0;

-- One row per animal of a lot slaughtered under sanitary rules.
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_abate_sanitario START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.abate_sanitario (
    id_abate_sanitario integer PRIMARY KEY,
    id_lote_abate      integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE
);
ALTER TABLE xarvo_pec.abate_sanitario
    ADD COLUMN IF NOT EXISTS id_especie_gado      integer REFERENCES xarvo_pec.especie_gado,
    ADD COLUMN IF NOT EXISTS id_tipificacao_gado  integer REFERENCES xarvo_pec.tipificacao_gado,
    ADD COLUMN IF NOT EXISTS id_qualidade_carcaca integer REFERENCES xarvo_pec.qualidade_carcaca,
    ADD COLUMN IF NOT EXISTS peso_medio           numeric(9, 2) NOT NULL DEFAULT 0,   -- kg
    ADD COLUMN IF NOT EXISTS data_abate           timestamp(0);
CREATE INDEX IF NOT EXISTS abate_sanitario_lote ON xarvo_pec.abate_sanitario (id_lote_abate);
