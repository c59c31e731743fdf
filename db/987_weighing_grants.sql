-- What operators write of the carcass weighings (980_grants.sql tells how).
-- The generation dialog inserts, overwrites and undoes weighings; the
-- reclassification corrects species, typification, quality and class of
-- each band and of the slaughter record; the dead-animal confirmation
-- writes the lot's two counts (lote_abate is written by the order forms
-- already). Closing and billing release are routines.
SET ROLE xarvo;
SET search_path = xarvo, public;

GRANT INSERT, DELETE ON xarvo_pec.carcaca_pesagem TO xarvo_user;
GRANT UPDATE (id_classificacao_pesagem, carcaca1, carcaca2, peso1, peso2, id_qualidade_carcaca, id_tipificacao_gado,
              id_qualidade_carcaca_b, id_tipificacao_gado_b, id_especie_gado, origem, modificado)
    ON xarvo_pec.carcaca_pesagem TO xarvo_user;
GRANT UPDATE (id_especie, id_tipificacao, id_qualidade, id_tipificacao_b, id_qualidade_b)
    ON xarvo_pec.registro_abate TO xarvo_user;
