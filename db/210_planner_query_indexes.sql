-- What the planner's orders query reads per order, found through the order:
-- the weighings it counts as trips, and its newest monitoring request (read
-- from the end of the order's entries, with no sort).
CREATE INDEX pesagem_gado_ordem ON xarvo_pec.pesagem_gado (id_ordem_compra_gado);
CREATE INDEX ordem_compra_monitoramento_recente ON xarvo_pec.ordem_compra_monitoramento
    (id_ordem_compra_gado, id_ordem_compra_monitoramento);

-- The orders query looks up an order's agent, producer and rural property
-- (with its company's distances) once per distinct combination and reuses
-- the result for the other orders of the period. The three go together (a
-- property is its producer's, an agent works for a few producers): the
-- server is told so, and does not take each combination for a new one.
CREATE STATISTICS xarvo_pec.ordem_compra_gado_partes (ndistinct)
    ON codigo_empresa, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural
    FROM xarvo_pec.ordem_compra_gado;

-- The same for the receiving property and owner and the party responsible
-- for the slaughter, which the orders query also looks up together.
CREATE STATISTICS xarvo_pec.ordem_compra_gado_recebimento (ndistinct)
    ON id_propriedade_rural_receb, id_entidade_proprietario_receb, id_entidade_responsavel_abate
    FROM xarvo_pec.ordem_compra_gado;
