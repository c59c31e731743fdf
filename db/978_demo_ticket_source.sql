-- Demo animals slaughtered under sanitary rules: every weighed demo lot had
-- two of them, of the species of its first weighing, at the lot's average
-- carcass weight less ten kilos, on the lot's slaughter day. The dead-animal
-- typifications condemn the carcass.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto, graxaria, sigla, condenacao)
VALUES (62, 'Abate sanitário', 100, 0, 'AS', 1)
ON CONFLICT DO NOTHING;
UPDATE xarvo_pec.tipificacao_gado SET condenacao = 1 WHERE id_tipificacao_gado IN (60, 61);
INSERT INTO xarvo_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, id_tipificacao_gado,
                                       id_qualidade_carcaca, peso_medio, data_abate)
SELECT nextval('xarvo_pec.sq_abate_sanitario'), w.id_lote_abate, w.id_especie_gado, 62, w.id_qualidade_carcaca,
       w.media - 10, l.data_abate
  FROM (SELECT DISTINCT ON (c.id_lote_abate) c.id_lote_abate, c.id_especie_gado, c.id_qualidade_carcaca,
               round((SELECT avg(COALESCE(x.peso1, 0) + COALESCE(x.peso2, 0)) FROM xarvo_pec.carcaca_pesagem x
                       WHERE x.id_lote_abate = c.id_lote_abate), 2) AS media
          FROM xarvo_pec.carcaca_pesagem c
         ORDER BY c.id_lote_abate, c.id_carcaca_pesagem) w
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = w.id_lote_abate
 CROSS JOIN generate_series(1, 2)
 WHERE NOT EXISTS (SELECT 1 FROM xarvo_pec.abate_sanitario s WHERE s.id_lote_abate = w.id_lote_abate);
