-- What the planner's orders query reads per order, found through the order:
-- the weighings it counts as trips, and its newest monitoring request (read
-- from the end of the order's entries, with no sort).
CREATE INDEX pesagem_gado_ordem ON xarvo_pec.pesagem_gado (id_ordem_compra_gado);
CREATE INDEX ordem_compra_monitoramento_recente ON xarvo_pec.ordem_compra_monitoramento
    (id_ordem_compra_gado, id_ordem_compra_monitoramento);
