-- Demo weighings: every demo lot was slaughtered and weighed carcass by
-- carcass, each price row's heads in pairs a kilo and a half above and
-- below the row's average (the last carcass of a row takes what is left,
-- so the weighings add up to the row's weight), recorded on the slaughter
-- line in that order and closed. The first company keeps dead animals apart
-- and grades both bands.
SET ROLE xarvo;
SET search_path = xarvo, public;

UPDATE xarvo_pec.classificacao_pesagem
   SET peso_inicial = COALESCE(peso_inicial, 0), peso_final = COALESCE(peso_final, 999.99)
 WHERE peso_inicial IS NULL OR peso_final IS NULL;

INSERT INTO xarvo_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto, graxaria) VALUES
 (60, 'Morto em viagem', 100, 1), (61, 'Sequestro', 100, 1)
ON CONFLICT DO NOTHING;
UPDATE xarvo_pec.parametros
   SET informar_animais_mortos = 1, tipificacao_mortos = 60, tipificacao_sequestro = 61,
       utiliza_desclassificacao_banda = 1, funcao = 'Ctrl+Shift+F12'
 WHERE codigo_empresa = 1;

WITH carcacas AS (
    SELECT p.id_lote_abate, p.id_classificacao_pesagem, p.id_tipificacao_gado, p.id_qualidade_carcaca,
           c.id_especie_gado, k.n, p.quantidade::integer AS cabecas,
           round(p.peso / p.quantidade, 2) AS media,
           p.peso - round(p.peso / p.quantidade, 2) * (p.quantidade - 1) AS ultima,
           row_number() OVER (PARTITION BY p.id_lote_abate ORDER BY p.id_lote_abate_preco, k.n) AS seq
      FROM xarvo_pec.lote_abate_preco p
      JOIN xarvo_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
     CROSS JOIN LATERAL generate_series(1, p.quantidade::integer) AS k(n)
     WHERE p.tipo_peso = 'M' AND p.quantidade > 0
       AND NOT EXISTS (SELECT 1 FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = p.id_lote_abate)),
pesos AS (
    SELECT x.*,
           CASE WHEN x.n = x.cabecas THEN x.ultima
                WHEN x.n % 2 = 1 AND x.n + 1 < x.cabecas THEN x.media + 1.5
                WHEN x.n % 2 = 0 THEN x.media - 1.5
                ELSE x.media END AS total
      FROM carcacas x)
INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, liberado_entrada, id_classificacao_pesagem,
                                       carcaca1, carcaca2, peso1, peso2, id_qualidade_carcaca, id_tipificacao_gado,
                                       id_qualidade_carcaca_b, id_tipificacao_gado_b, id_especie_gado, origem, modificado)
SELECT nextval('xarvo_pec.sq_carcaca_pesagem'), y.id_lote_abate, 1, y.id_classificacao_pesagem,
       y.seq * 2 - 1, y.seq * 2, round(y.total / 2, 2), y.total - round(y.total / 2, 2),
       y.id_qualidade_carcaca, y.id_tipificacao_gado, y.id_qualidade_carcaca, y.id_tipificacao_gado,
       y.id_especie_gado, 'B', 0
  FROM pesos y
 ORDER BY y.id_lote_abate, y.seq;

-- Weighings other demo files made without carcass numbers get them in id order.
UPDATE xarvo_pec.carcaca_pesagem w
   SET carcaca1 = n.seq * 2 - 1, carcaca2 = n.seq * 2
  FROM (SELECT id_carcaca_pesagem,
               row_number() OVER (PARTITION BY id_lote_abate ORDER BY id_carcaca_pesagem) AS seq
          FROM xarvo_pec.carcaca_pesagem) n
 WHERE n.id_carcaca_pesagem = w.id_carcaca_pesagem AND w.carcaca1 IS NULL;

INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, sequencia_abate, id_especie,
                                      id_tipificacao, id_qualidade, id_tipificacao_b, id_qualidade_b)
SELECT w.id_carcaca_pesagem, w.id_carcaca_pesagem, w.id_lote_abate,
       row_number() OVER (PARTITION BY w.id_lote_abate ORDER BY w.id_carcaca_pesagem),
       w.id_especie_gado, w.id_tipificacao_gado, w.id_qualidade_carcaca, w.id_tipificacao_gado_b,
       w.id_qualidade_carcaca_b
  FROM xarvo_pec.carcaca_pesagem w
 WHERE NOT EXISTS (SELECT 1 FROM xarvo_pec.registro_abate r WHERE r.id_carcaca_pesagem = w.id_carcaca_pesagem)
ON CONFLICT DO NOTHING;

UPDATE xarvo_pec.lote_abate l
   SET data_encerramento = l.data_fim, usuario_encerramento = 'COMPRADOR',
       qtde_mortos_viagem = 0, qtde_mortos_sequestro = 0
 WHERE l.data_encerramento IS NULL
   AND EXISTS (SELECT 1 FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = l.id_lote_abate);
