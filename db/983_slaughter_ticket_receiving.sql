-- What the lot's slaughter ticket reads of a slaughter record beyond what
-- the weighing keeps (its age band, carcass typification, the quality
-- occurrences found and the weight each took off), made once the records
-- exist (420_carcass_weighing.sql); and what the order editor's receiving,
-- sale-contract and slaughter-ticket pages may do beyond reading (see
-- 980_grants.sql for the rules).
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo_pec.registro_abate
    ADD COLUMN IF NOT EXISTS id_idade               integer REFERENCES xarvo_pec.idade,
    ADD COLUMN IF NOT EXISTS id_tipificacao_carcaca integer REFERENCES xarvo_pec.tipificacao_carcaca;
-- The occurrences found on a slaughter record (the lots' file may have made
-- the table already) and which occurrence of the catalogue each one is.
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_registro_abate_ocorrencia START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.registro_abate_ocorrencia (
    id_registro_abate_ocorrencia integer PRIMARY KEY,
    id_registro_abate            integer NOT NULL REFERENCES xarvo_pec.registro_abate ON DELETE CASCADE,
    desconto_quilos              numeric(10, 2) NOT NULL DEFAULT 0
);
ALTER TABLE xarvo_pec.registro_abate_ocorrencia
    ADD COLUMN IF NOT EXISTS id_ocorrencia_abate integer REFERENCES xarvo_pec.ocorrencia_abate;

-- Receivings are registered at the gate, outside the order forms; the link
-- to a receiving order moves them only through its two routines.
GRANT EXECUTE ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_vincular_ordem_recebimento(numeric, numeric) TO xarvo_user;
GRANT EXECUTE ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_desvincular_ordem_recebimento(numeric) TO xarvo_user;

-- An order's sale contracts: links are added and removed; the contracts
-- themselves belong to the production module. The slaughter floor's
-- records are the weighing's: the ticket only reads them.
GRANT INSERT, DELETE ON xarvo_pec.ordem_compra_gado_contrato TO xarvo_user;
