-- What the order editor's receiving, sale-contract and slaughter-ticket
-- pages may do beyond reading (see 980_grants.sql for the rules).
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Receivings are registered at the gate, outside the order forms; the link
-- to a receiving order moves them only through its two routines.
GRANT EXECUTE ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_vincular_ordem_recebimento(numeric, numeric) TO xarvo_user;
GRANT EXECUTE ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_desvincular_ordem_recebimento(numeric) TO xarvo_user;

-- An order's sale contracts: links are added and removed; the contracts
-- themselves belong to the production module.
GRANT INSERT, DELETE ON xarvo_pec.ordem_compra_gado_contrato TO xarvo_user;
REVOKE INSERT, UPDATE, DELETE ON xarvo_pcp.contrato, xarvo_fin.representante FROM xarvo_user;

-- The slaughter floor's records are written by the weighing, not here.
REVOKE INSERT, UPDATE, DELETE ON xarvo_pec.registro_abate, xarvo_pec.registro_abate_ocorrencia,
    xarvo_pec.pesagem_balancao, xarvo_pec.gta_ordem_compra, xarvo_pec.fundesa_especie,
    xarvo_pec.tipificacao_carcaca, xarvo_pec.camara, xarvo_pec.tipo_ocorrencia_abate,
    xarvo_pec.ocorrencia_abate FROM xarvo_user;
