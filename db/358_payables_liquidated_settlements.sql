-- What was paid of a title up to a date counts its invoice settlements as
-- well as its bank payments (reversed payments count against it); the open
-- and updated values follow, since they read this total.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE OR REPLACE FUNCTION xarvo_fin.pkg_titulo_pagar_valor_liquidado(p_titulo numeric, p_data timestamp, p_indice numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT SUM(CASE WHEN p.estorno <> 0 THEN -p.valor_bruto ELSE p.valor_bruto END)
                       FROM xarvo_fin.pagamento_titulo p
                      WHERE p.sequencial_titulo_pagar = p_titulo
                        AND p.data_pagamento::date <= p_data::date), 0)
         + COALESCE((SELECT SUM(f.valor_bruto)
                       FROM xarvo_fin.pagamento_fatura f
                      WHERE f.sequencial_titulo_pagar = p_titulo
                        AND f.data_pagamento::date <= p_data::date), 0)
$$;

