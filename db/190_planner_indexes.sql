-- The planner's orders: one company and line over a period of slaughter
-- days, read in the order of their day, slaughter date and number (the order
-- of their positions in a day), so the period's rows are found and read in
-- order without a sort.
CREATE INDEX ordem_compra_gado_planejador ON xarvo_pec.ordem_compra_gado
    (codigo_empresa, id_linha_producao, (CAST(data_abate AS date)), data_abate, id_ordem_compra_gado);

-- The orders' totals (the items' sum per order) read from the index alone.
CREATE INDEX item_ordem_compra_gado_totais ON xarvo_pec.item_ordem_compra_gado
    (id_ordem_compra_gado) INCLUDE (peso_medio, valor_arroba, quantidade);
