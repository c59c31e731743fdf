-- What the lot's slaughter ticket reads of the slaughter floor beyond the
-- carcass weighings: carcass typifications and chambers, the quality
-- occurrences that discount weight, the lot's live weight at the plant's
-- scale, the farm weight, the transit permits of an order, Fundesa, and the
-- package routines the ticket calls. None of the routines commits. What
-- the slaughter records themselves carry for the ticket is added after they
-- are made (983_slaughter_ticket_receiving.sql).
SET ROLE xarvo;
SET search_path = xarvo, public;

-- The lot's weights as the producer declared them.
ALTER TABLE xarvo_pec.lote_abate
    ADD COLUMN IF NOT EXISTS peso_fazenda         numeric(15, 2),   -- farm weight, kg
    ADD COLUMN IF NOT EXISTS desconto_quilos_lote numeric(15, 2);   -- kg off the farm weight
-- A destination whose carcasses go to rendering (not sold as meat).
ALTER TABLE xarvo_pec.tipificacao_gado ADD COLUMN IF NOT EXISTS graxaria integer NOT NULL DEFAULT 0;
-- Whether the lot's ticket groups its negotiation by unit price.
ALTER TABLE xarvo_pec.parametros ADD COLUMN IF NOT EXISTS agrupar_itens_valor_unitario integer NOT NULL DEFAULT 0;
ALTER TABLE xarvo_pec.idade ADD COLUMN IF NOT EXISTS codigo varchar(10);

CREATE TABLE IF NOT EXISTS xarvo_pec.tipificacao_carcaca (
    id_tipificacao_carcaca integer PRIMARY KEY,
    codigo                 varchar(10) NOT NULL,
    descricao              varchar(60) NOT NULL
);
-- Cold chambers where carcasses hang.
CREATE TABLE IF NOT EXISTS xarvo_pec.camara (
    id_camara integer PRIMARY KEY,
    codigo    varchar(10) NOT NULL,
    descricao varchar(60) NOT NULL
);

-- The chamber a carcass hangs in (the weighing's rows and the slaughter
-- records themselves are made in 420_carcass_weighing.sql).
ALTER TABLE xarvo_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS id_camara integer REFERENCES xarvo_pec.camara;

-- Quality occurrences of the slaughter and the weight each discounts.
CREATE TABLE IF NOT EXISTS xarvo_pec.tipo_ocorrencia_abate (
    id_tipo_ocorrencia_abate integer PRIMARY KEY,
    descricao                varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS xarvo_pec.ocorrencia_abate (
    id_ocorrencia_abate      integer PRIMARY KEY,
    id_tipo_ocorrencia_abate integer NOT NULL REFERENCES xarvo_pec.tipo_ocorrencia_abate,
    codigo                   varchar(10) NOT NULL,
    descricao                varchar(60) NOT NULL,
    desconto_quilo           numeric(15, 2) NOT NULL DEFAULT 0
);
-- Live weighings of a lot on the plant's big scale, and the lot's totals:
-- gross (truck minus tare) and net (less the scale's discount).
CREATE TABLE IF NOT EXISTS xarvo_pec.pesagem_balancao (
    id_pesagem_balancao integer PRIMARY KEY,
    id_lote_abate       integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    peso_bruto          numeric(15, 2) NOT NULL DEFAULT 0,
    peso_tara           numeric(15, 2) NOT NULL DEFAULT 0,
    desconto_peso       numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE OR REPLACE VIEW xarvo_pec.v_carcaca_pesagem_balancao AS
SELECT b.id_lote_abate,
       sum(b.peso_bruto - b.peso_tara) AS balancao_lote_bruto,
       sum(b.peso_bruto - b.peso_tara - b.desconto_peso) AS balancao_lote_liquido
  FROM xarvo_pec.pesagem_balancao b
 GROUP BY b.id_lote_abate;

-- Animal transit permits of an order (a lot's own, or the order's when 0).
CREATE TABLE IF NOT EXISTS xarvo_pec.gta_ordem_compra (
    id_gta_ordem_compra  integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_lote_abate        integer REFERENCES xarvo_pec.lote_abate ON DELETE SET NULL,
    serie                varchar(5),
    numero               varchar(20) NOT NULL
);

-- The Fundesa contribution per head of a species.
CREATE TABLE IF NOT EXISTS xarvo_pec.fundesa_especie (
    codigo_empresa  integer NOT NULL REFERENCES xarvo_fis.empresa,
    id_especie_gado integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    valor_cabeca    numeric(15, 4) NOT NULL DEFAULT 0,
    PRIMARY KEY (codigo_empresa, id_especie_gado)
);

-- Package routines ------------------------------------------------------------

-- The producer's invoices of a lot's order, comma separated.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_notas_fiscais(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(n.numero_nota, ', ' ORDER BY n.numero_nota)
      FROM xarvo_pec.lote_abate l
      JOIN xarvo_pec.nota_fiscal_produtor n ON n.id_ordem_compra_gado = l.id_ordem_compra_gado
     WHERE l.id_lote_abate = p_lote
$$;

-- The transit permits of an order's lot ("serie-numero", comma separated);
-- with lot 0 those of the whole order. p_formato is kept for the callers
-- that pass it; 0 is the only format.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_registro_abate_gta_lote_abate(p_ordem numeric, p_lote numeric,
                                                                      p_formato numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(COALESCE(g.serie || '-', '') || g.numero, ', ' ORDER BY g.serie, g.numero)
      FROM xarvo_pec.gta_ordem_compra g
     WHERE g.id_ordem_compra_gado = p_ordem
       AND (COALESCE(p_lote, 0) = 0 OR g.id_lote_abate IS NULL OR g.id_lote_abate = p_lote)
$$;

-- The Funrural rate (%) of an order's producer: none when the order waives
-- it; the producer's own rate when it pays on its own rate; else the
-- company's rate for the producer's person type.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_parametros_aliquta_funrural_pecuarista(p_ordem numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN COALESCE(o.funrural_livre, 0) = 1 THEN 0
                WHEN pe.incidencia_funrural = 'F' THEN COALESCE(pe.aliquota_funrural, 0)
                WHEN COALESCE(pe.tipo_pessoa, 'F') = 'F' THEN COALESCE(pa.funrural_pessoa_fisica, 0)
                ELSE COALESCE(pa.funrural_pessoa_juridica, 0) END
      FROM xarvo_pec.ordem_compra_gado o
      LEFT JOIN xarvo_pec.pecuarista pe ON pe.id_entidade = o.id_entidade_proprietario
      LEFT JOIN xarvo_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa
     WHERE o.id_ordem_compra_gado = p_ordem
$$;

-- The Fundesa value per head of a species for an order's company (0 when none).
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_parametros_valor_fundesa_cabeca(p_ordem numeric, p_especie numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT f.valor_cabeca
                       FROM xarvo_pec.ordem_compra_gado o
                       JOIN xarvo_pec.fundesa_especie f ON f.codigo_empresa = o.codigo_empresa
                      WHERE o.id_ordem_compra_gado = p_ordem AND f.id_especie_gado = p_especie), 0)
$$;
