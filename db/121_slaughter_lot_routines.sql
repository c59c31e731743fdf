-- Slaughter lots as the lots page, the day's slaughter schedule and the
-- lot prices read them: the lot's own columns, its pens and what they hold,
-- the slaughter records and their weight discounts, the producer bonuses,
-- the entry-invoice taxes of a settlement, the schedule's export history,
-- and the lot routines of the ERP schema. No routine here commits: the
-- caller commits on its own connection.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Lots ---------------------------------------------------------------------------
-- The lot's billing situation is situacao_lote_abate ('A' active, 'C'
-- cancelled for billing; 110_purchase_order_editor.sql).
ALTER TABLE xarvo_pec.lote_abate
    ADD COLUMN IF NOT EXISTS observacoes          varchar(200),
    ADD COLUMN IF NOT EXISTS rastreado            integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_fazenda         numeric(15, 2),   -- weight at the farm (live deals)
    ADD COLUMN IF NOT EXISTS rendimento_negociado numeric(7, 2);    -- negotiated yield %
CREATE INDEX IF NOT EXISTS lote_abate_ordem ON xarvo_pec.lote_abate (id_ordem_compra_gado);
CREATE INDEX IF NOT EXISTS lote_abate_data ON xarvo_pec.lote_abate (data);

-- A property may supply the European Union.
ALTER TABLE xarvo_pec.propriedade_rural ADD COLUMN IF NOT EXISTS habilitado_ue integer NOT NULL DEFAULT 0;

-- A pen's remark, shown on the day's schedule.
ALTER TABLE xarvo_pec.lote_abate_curral ADD COLUMN IF NOT EXISTS observacao varchar(70);
CREATE INDEX IF NOT EXISTS item_recebimento_gado_recebimento ON xarvo_pec.item_recebimento_gado (id_recebimento_gado);

-- Schedule settings and the justification of a changed lot price.
ALTER TABLE xarvo_pec.parametros
    ADD COLUMN IF NOT EXISTS fechamento_escala_abate        integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_motivo_reclassificacao integer NOT NULL DEFAULT 0;

-- What a weighed carcass is: its two halves and how it was classified (the
-- weighing's own file gives the rest), and the typifications that send a
-- carcass to rendering.
ALTER TABLE xarvo_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS id_classificacao_pesagem integer REFERENCES xarvo_pec.classificacao_pesagem,
    ADD COLUMN IF NOT EXISTS peso1                    numeric(9, 2),
    ADD COLUMN IF NOT EXISTS peso2                    numeric(9, 2),
    ADD COLUMN IF NOT EXISTS id_qualidade_carcaca     integer REFERENCES xarvo_pec.qualidade_carcaca,
    ADD COLUMN IF NOT EXISTS id_tipificacao_gado      integer REFERENCES xarvo_pec.tipificacao_gado,
    ADD COLUMN IF NOT EXISTS id_especie_gado          integer REFERENCES xarvo_pec.especie_gado;
CREATE INDEX IF NOT EXISTS carcaca_pesagem_lote ON xarvo_pec.carcaca_pesagem (id_lote_abate);
ALTER TABLE xarvo_pec.tipificacao_gado
    ADD COLUMN IF NOT EXISTS graxaria integer NOT NULL DEFAULT 0;   -- 1: the carcass goes to rendering

-- A classification discounted by a value takes it per currency index.
ALTER TABLE xarvo_pec.classificacao_pesagem ADD COLUMN IF NOT EXISTS valor_desconto numeric(15, 4) NOT NULL DEFAULT 0;

-- The slaughter record of a carcass (its place in the slaughter line), as
-- the weighing defines it, and the kilograms its occurrences discount.
CREATE TABLE IF NOT EXISTS xarvo_pec.registro_abate (
    id_registro_abate integer PRIMARY KEY,
    id_lote_abate     integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE
);
ALTER TABLE xarvo_pec.registro_abate
    ADD COLUMN IF NOT EXISTS id_carcaca_pesagem integer REFERENCES xarvo_pec.carcaca_pesagem ON DELETE CASCADE,
    ADD COLUMN IF NOT EXISTS sequencia_abate    integer,
    ADD COLUMN IF NOT EXISTS id_especie         integer REFERENCES xarvo_pec.especie_gado,
    ADD COLUMN IF NOT EXISTS id_tipificacao     integer REFERENCES xarvo_pec.tipificacao_gado,
    ADD COLUMN IF NOT EXISTS id_qualidade       integer REFERENCES xarvo_pec.qualidade_carcaca,
    ADD COLUMN IF NOT EXISTS id_tipificacao_b   integer REFERENCES xarvo_pec.tipificacao_gado,
    ADD COLUMN IF NOT EXISTS id_qualidade_b     integer REFERENCES xarvo_pec.qualidade_carcaca;
CREATE TABLE IF NOT EXISTS xarvo_pec.registro_abate_ocorrencia (
    id_registro_abate_ocorrencia integer PRIMARY KEY,
    id_registro_abate            integer NOT NULL REFERENCES xarvo_pec.registro_abate ON DELETE CASCADE,
    desconto_quilos              numeric(10, 2) NOT NULL DEFAULT 0
);

-- Producer bonuses: loyalty per producer, EU and quality per lot (percentages).
CREATE TABLE IF NOT EXISTS xarvo_pec.bonus_pecuarista (
    id_bonus_pecuarista integer PRIMARY KEY,
    id_entidade         integer NOT NULL REFERENCES xarvo_ven.entidade,
    bonus_fidelidade    numeric(7, 4) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_pec.bonus_pecuarista_lote (
    id_bonus_pecuarista integer NOT NULL REFERENCES xarvo_pec.bonus_pecuarista ON DELETE CASCADE,
    id_lote_abate       integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    bonus_ue            numeric(7, 4),
    bonus_peso          numeric(7, 4),
    bonus_acabamento    numeric(7, 4),
    bonus_idade         numeric(7, 4),
    PRIMARY KEY (id_bonus_pecuarista, id_lote_abate)
);

-- Taxes withheld on the entry invoices of a settlement.
ALTER TABLE xarvo_pec.acerto_nota_fiscal ADD COLUMN IF NOT EXISTS tipo_nota varchar(1);
CREATE TABLE IF NOT EXISTS xarvo_mat.tributacao_entrada (
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada ON DELETE CASCADE,
    codigo_tipo_imposto     integer NOT NULL,     -- 5 income tax, 11 CSLL
    codigo_tipo_tributacao  integer NOT NULL,     -- 1 withheld
    imposto_creditado       numeric(15, 2) NOT NULL DEFAULT 0
);

-- The day's schedule as exported to the slaughter-floor system.
CREATE TABLE IF NOT EXISTS inac.historico_exportacao_escala (
    data             date NOT NULL,
    codigo_empresa   integer NOT NULL,
    data_exportacao  timestamp(0) NOT NULL DEFAULT xarvo.sysdate()
);

-- Routines of the lot package -------------------------------------------------------------

-- The lot's pens as text.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_currais(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(c.numero_curral, ', ' ORDER BY c.numero_curral)
      FROM xarvo_pec.lote_abate_curral c WHERE c.id_lote_abate = p_lote
$$;

-- The remarks of the lot's pens.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_observacao_currais(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(c.observacao, '; ' ORDER BY c.numero_curral)
      FROM xarvo_pec.lote_abate_curral c WHERE c.id_lote_abate = p_lote AND c.observacao IS NOT NULL
$$;

-- The receiving whose cattle fill the lot's first pen.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_primeiro_recebimento(p_lote numeric)
RETURNS SETOF xarvo_pec.recebimento_gado
LANGUAGE sql STABLE AS $$
    SELECT r.*
      FROM xarvo_pec.lote_abate_curral c
      JOIN xarvo_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
      JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
     WHERE c.id_lote_abate = p_lote
     ORDER BY c.id_lote_abate_curral
     LIMIT 1
$$;

-- The producer whose cattle fill the lot's pens (the first receiving's owner).
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_nome_pecuarista_lote(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT e.nome
      FROM xarvo_pec.pkg_lote_abate_primeiro_recebimento(p_lote) r
      JOIN xarvo_ven.entidade e ON e.id_entidade = r.id_entidade_proprietario
$$;

-- The order's producer.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_nome_pecuarista(p_ordem numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT e.nome FROM xarvo_pec.ordem_compra_gado o
      JOIN xarvo_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
     WHERE o.id_ordem_compra_gado = p_ordem
$$;

-- The property the lot's cattle came from.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_propriedade_rural_lote(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT p.descricao
      FROM xarvo_pec.pkg_lote_abate_primeiro_recebimento(p_lote) r
      JOIN xarvo_pec.propriedade_rural p ON p.id_propriedade_rural = r.id_propriedade_rural
$$;

-- The order's property.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_propriedade_rural(p_ordem numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT p.descricao FROM xarvo_pec.ordem_compra_gado o
      JOIN xarvo_pec.propriedade_rural p ON p.id_propriedade_rural = o.id_propriedade_rural
     WHERE o.id_ordem_compra_gado = p_ordem
$$;

-- Heads of the lot sent to rendering.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_quantidade_graxaria(p_lote numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM xarvo_pec.carcaca_pesagem c
      JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
     WHERE c.id_lote_abate = p_lote AND t.graxaria = 1
$$;

-- The species of a lot's pens (or, before any pen, of the order's items),
-- each once, in order of description.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_especie_gado_especie_gado(p_ordem numeric, p_item numeric, p_lote numeric)
    RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT string_agg(DISTINCT e.descricao, ', ')
           FROM xarvo_pec.lote_abate_curral c
           JOIN xarvo_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
           JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
          WHERE c.id_lote_abate = p_lote),
        (SELECT string_agg(DISTINCT e.descricao, ', ')
           FROM xarvo_pec.item_ordem_compra_gado i
           JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
          WHERE i.id_ordem_compra_gado = p_ordem
            AND (p_item IS NULL OR i.id_item_ordem_compra_gado = p_item)))
$$;

-- Moves a lot one place in its day's sequence of the line (p_passo 1 later,
-- -1 earlier) by swapping sequences with its neighbour; at either end
-- nothing moves.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_move_abate(
    p_lote numeric, p_data timestamp, p_empresa numeric, p_linha numeric, p_passo integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_seq     integer;
    v_vizinho integer;
    v_seq_viz integer;
BEGIN
    SELECT l.sequencia INTO v_seq FROM xarvo_pec.lote_abate l WHERE l.id_lote_abate = p_lote FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lote % não encontrado', p_lote;
    END IF;
    SELECT l.id_lote_abate, l.sequencia INTO v_vizinho, v_seq_viz
      FROM xarvo_pec.lote_abate l
      JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
     WHERE CAST(l.data AS date) = CAST(p_data AS date)
       AND o.codigo_empresa = p_empresa
       AND (COALESCE(p_linha, 0) = 0 OR o.id_linha_producao = p_linha)
       AND l.id_lote_abate <> p_lote
       AND CASE WHEN p_passo > 0 THEN l.sequencia > COALESCE(v_seq, 0) ELSE l.sequencia < COALESCE(v_seq, 0) END
     ORDER BY CASE WHEN p_passo > 0 THEN l.sequencia ELSE -l.sequencia END, l.numero_lote
     LIMIT 1
       FOR UPDATE OF l;
    IF v_vizinho IS NULL THEN
        RETURN;
    END IF;
    UPDATE xarvo_pec.lote_abate SET sequencia = v_seq_viz WHERE id_lote_abate = p_lote;
    UPDATE xarvo_pec.lote_abate SET sequencia = v_seq WHERE id_lote_abate = v_vizinho;
END
$$;

CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_retarda_abate(
    p_lote numeric, p_data timestamp, p_empresa numeric, p_linha numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT xarvo_pec.pkg_lote_abate_move_abate(p_lote, p_data, p_empresa, p_linha, 1)
$$;

CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_adianta_abate(
    p_lote numeric, p_data timestamp, p_empresa numeric, p_linha numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT xarvo_pec.pkg_lote_abate_move_abate(p_lote, p_data, p_empresa, p_linha, -1)
$$;

-- Purchase unit of a company: '@' for the arroba (stored 'A'), else the stored code.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_param_ordem_compra_gado_unidade_compra(p_empresa numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p.unidade_compra = 'A' THEN '@' ELSE p.unidade_compra END
      FROM xarvo_pec.parametro_ordem_compra_gado p WHERE p.codigo_empresa = p_empresa
$$;

-- The currency symbol of an index.
CREATE OR REPLACE FUNCTION xarvo_fin.pkg_indice_cifra_moeda(p_indice numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(i.sigla, i.descricao) FROM xarvo_fin.indice i WHERE i.codigo_indice = p_indice
$$;

-- A classification's discount value in the order's currency.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_classificacao_pesagem_valor_desconto_por_indice(
    p_classificacao numeric, p_indice numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT c.valor_desconto FROM xarvo_pec.classificacao_pesagem c WHERE c.id_classificacao_pesagem = p_classificacao
$$;

-- Regenerates a lot's live-weight price rows from its negotiation: one row
-- per species of the order, the farm weight and its kilogram discount shared
-- by heads, at the negotiated yield and the item's price. Rows of condemned
-- carcasses stay.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_gerar_lote_abate_preco_lote(p_lote numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = xarvo, public AS $$
DECLARE
    v_lote     xarvo_pec.lote_abate%ROWTYPE;
    v_empresa  integer;
    v_cabecas  numeric;
    v_desconto numeric;
BEGIN
    SELECT * INTO v_lote FROM xarvo_pec.lote_abate WHERE id_lote_abate = p_lote FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lote % não encontrado', p_lote;
    END IF;
    SELECT o.codigo_empresa INTO v_empresa FROM xarvo_pec.ordem_compra_gado o
     WHERE o.id_ordem_compra_gado = v_lote.id_ordem_compra_gado;
    DELETE FROM xarvo_pec.lote_abate_preco
     WHERE id_lote_abate = p_lote AND tipo_peso = 'V' AND id_lote_abate_preco_condenacao IS NULL;
    IF COALESCE(v_lote.peso_fazenda, 0) <= 0 THEN
        RETURN;
    END IF;
    SELECT COALESCE(sum(i.quantidade), 0) INTO v_cabecas
      FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = v_lote.id_ordem_compra_gado;
    IF v_cabecas = 0 THEN
        RETURN;
    END IF;
    SELECT COALESCE(sum(oc.desconto_quilos), 0) INTO v_desconto
      FROM xarvo_pec.registro_abate r
      JOIN xarvo_pec.registro_abate_ocorrencia oc ON oc.id_registro_abate = r.id_registro_abate
     WHERE r.id_lote_abate = p_lote;
    INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem,
                                            quantidade, quantidade_acerto, peso, desconto, desconto_peso,
                                            percentual_aproveitamento, peso_liquido, valor_unitario_original,
                                            valor_unitario, id_especie_gado_nota, especie_pauta)
    SELECT nextval('xarvo_pec.sq_lote_abate_preco'), p_lote, 'V', c.id_classificacao_pesagem,
           i.quantidade, i.quantidade, x.peso, 0, x.desconto, COALESCE(v_lote.rendimento_negociado, 100),
           round(x.peso * COALESCE(v_lote.rendimento_negociado, 100) / 100 - x.desconto, 2),
           i.valor_arroba, i.valor_arroba, i.id_especie_gado, i.id_especie_gado
      FROM xarvo_pec.item_ordem_compra_gado i
     CROSS JOIN LATERAL (SELECT round(v_lote.peso_fazenda * i.quantidade / v_cabecas, 2) AS peso,
                                round(v_desconto * i.quantidade / v_cabecas, 2) AS desconto) x
      JOIN LATERAL (SELECT min(cp.id_classificacao_pesagem) AS id_classificacao_pesagem
                      FROM xarvo_pec.classificacao_pesagem cp
                     WHERE cp.id_especie_gado = i.id_especie_gado AND cp.codigo_empresa = v_empresa) c
        ON c.id_classificacao_pesagem IS NOT NULL
     WHERE i.id_ordem_compra_gado = v_lote.id_ordem_compra_gado AND i.quantidade > 0;
END
$$;

-- Reloads an order's negotiated prices from its price table: the table's
-- current value of every species, a negotiated value for species that had
-- none (the table's), and the species the table gained.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_preco_originacao_carregar_precos_negociacao(p_id_ordem_compra_gado numeric)
    RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = xarvo, public AS $$
DECLARE
    v_tabela integer;
BEGIN
    SELECT o.id_preco_originacao INTO v_tabela FROM xarvo_pec.ordem_compra_gado o
     WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado;
    IF v_tabela IS NULL THEN
        RETURN;
    END IF;
    UPDATE xarvo_pec.preco_originacao_item_oc oc
       SET valor_tabela = i.valor_base, valor_negociado = COALESCE(oc.valor_negociado, i.valor_base)
      FROM xarvo_pec.preco_originacao_item i
     WHERE i.id_preco_originacao_item = oc.id_preco_originacao_item
       AND oc.id_ordem_compra_gado = p_id_ordem_compra_gado;
    INSERT INTO xarvo_pec.preco_originacao_item_oc (id_preco_originacao_item_oc, id_preco_originacao_item,
                                                    id_ordem_compra_gado, valor_tabela, valor_negociado)
    SELECT (SELECT COALESCE(max(x.id_preco_originacao_item_oc), 0) FROM xarvo_pec.preco_originacao_item_oc x)
               + row_number() OVER (ORDER BY i.id_preco_originacao_item),
           i.id_preco_originacao_item, p_id_ordem_compra_gado, i.valor_base, i.valor_base
      FROM xarvo_pec.preco_originacao_item i
     WHERE i.id_preco_originacao = v_tabela
       AND NOT EXISTS (SELECT 1 FROM xarvo_pec.preco_originacao_item_oc oc
                        WHERE oc.id_ordem_compra_gado = p_id_ordem_compra_gado
                          AND oc.id_preco_originacao_item = i.id_preco_originacao_item);
END
$$;

-- The species and heads of a producer's invoice (the invoice species a lot
-- price may be billed under).
CREATE TABLE IF NOT EXISTS xarvo_pec.item_nota_fiscal_produtor (
    id_item_nota_fiscal_produtor integer PRIMARY KEY,
    id_nota_fiscal_produtor      integer NOT NULL REFERENCES xarvo_pec.nota_fiscal_produtor ON DELETE CASCADE,
    id_especie_gado              integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    quantidade                   integer NOT NULL DEFAULT 0
);
