-- The orders query looks up an order's currency, company parameters, buyer,
-- slaughter destination and carrier together, once per distinct combination,
-- and reuses the result for the other orders of the period. A period's orders
-- share few of them: the server is told so, and does not take each
-- combination for a new one (nor give up caching when a column is still empty).
CREATE STATISTICS xarvo_pec.ordem_compra_gado_cadastros (ndistinct)
    ON codigo_empresa, codigo_indice, codigo_funcionario, id_destino_abate, sequencial_transportadora
    FROM xarvo_pec.ordem_compra_gado;
