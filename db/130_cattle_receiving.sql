-- Cattle receiving of an order (registered at the plant's gate, outside the
-- order forms), what the order editor lists of it, and the link of a
-- purchase order to the receiving order (a record of TIPO_REGISTRO 'R')
-- whose receivings its cattle came in with.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Where an order's cattle come from: 'C' the producer itself (its name is
-- the procedência), otherwise the order's slaughter destination.
ALTER TABLE xarvo_pec.ordem_compra_gado ADD COLUMN IF NOT EXISTS tipo_procedencia varchar(1);

ALTER TABLE xarvo_pec.recebimento_gado
    ADD COLUMN IF NOT EXISTS data_emissao              timestamp(0),
    ADD COLUMN IF NOT EXISTS sequencial_transportadora integer REFERENCES xarvo_ven.transportadora,
    ADD COLUMN IF NOT EXISTS placa_caminhao            varchar(10),
    ADD COLUMN IF NOT EXISTS conferente                varchar(60),
    ADD COLUMN IF NOT EXISTS observacao                varchar(4000),
    -- The receiving order the receiving was registered under, while it is
    -- lent to the purchase order linked to that receiving order.
    ADD COLUMN IF NOT EXISTS id_ordem_compra_origem    integer REFERENCES xarvo_pec.ordem_compra_gado;
CREATE INDEX IF NOT EXISTS recebimento_gado_ordem ON xarvo_pec.recebimento_gado (id_ordem_compra_gado);
ALTER TABLE xarvo_pec.item_recebimento_gado ADD COLUMN IF NOT EXISTS id_raca integer REFERENCES xarvo_pec.raca;

-- The procedência of an order as the lists show it.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_procedencia(p_ordem numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN o.tipo_procedencia = 'C' THEN e.nome ELSE d.sigla END
      FROM xarvo_pec.ordem_compra_gado o
      LEFT JOIN xarvo_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
      LEFT JOIN xarvo_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate
     WHERE o.id_ordem_compra_gado = p_ordem
$$;

-- Links a purchase order to a receiving order: the receivings of the
-- receiving order become the purchase order's (remembering where they came
-- from). Refused for a record that is no receiving order, one already linked
-- to another order, an order already linked, or an order with a lot released
-- for billing. Leaves the commit to the caller.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_vincular_ordem_recebimento(
    p_id_ordem_compra_gado numeric, p_id_ordem_recebimento numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = xarvo, public AS $$
DECLARE
    v_tipo  varchar(1);
    v_atual integer;
BEGIN
    SELECT o.id_ordem_recebimento INTO v_atual
      FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de Compra % não encontrada!', p_id_ordem_compra_gado USING ERRCODE = 'P0001';
    END IF;
    IF v_atual IS NOT NULL THEN
        RAISE EXCEPTION 'Ordem de Compra já vinculada à Ordem de Recebimento %!', v_atual USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.lote_abate l
                WHERE l.id_ordem_compra_gado = p_id_ordem_compra_gado AND l.data_liberacao_fat IS NOT NULL) THEN
        RAISE EXCEPTION 'Operação não permitida! Ordem de Compra Liberada para Faturamento!' USING ERRCODE = 'P0001';
    END IF;
    SELECT o.tipo_registro INTO v_tipo
      FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = p_id_ordem_recebimento FOR UPDATE;
    IF v_tipo IS DISTINCT FROM 'R' THEN
        RAISE EXCEPTION 'Ordem de Recebimento % não encontrada!', p_id_ordem_recebimento USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.ordem_compra_gado o
                WHERE o.id_ordem_recebimento = p_id_ordem_recebimento
                  AND o.id_ordem_compra_gado <> p_id_ordem_compra_gado) THEN
        RAISE EXCEPTION 'Ordem de Recebimento % já vinculada a outra Ordem de Compra!', p_id_ordem_recebimento
              USING ERRCODE = 'P0001';
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado SET id_ordem_recebimento = p_id_ordem_recebimento
     WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
    UPDATE xarvo_pec.recebimento_gado
       SET id_ordem_compra_origem = id_ordem_compra_gado, id_ordem_compra_gado = p_id_ordem_compra_gado
     WHERE id_ordem_compra_gado = p_id_ordem_recebimento;
END
$$;

-- Undoes the link: the receivings go back to their receiving order.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_desvincular_ordem_recebimento(
    p_id_ordem_compra_gado numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = xarvo, public AS $$
DECLARE
    v_recebimento integer;
BEGIN
    SELECT o.id_ordem_recebimento INTO v_recebimento
      FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado FOR UPDATE;
    IF v_recebimento IS NULL THEN
        RAISE EXCEPTION 'Ordem de Compra sem Ordem de Recebimento vinculada!' USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.lote_abate l
                WHERE l.id_ordem_compra_gado = p_id_ordem_compra_gado AND l.data_liberacao_fat IS NOT NULL) THEN
        RAISE EXCEPTION 'Operação não permitida! Ordem de Compra Liberada para Faturamento!' USING ERRCODE = 'P0001';
    END IF;
    UPDATE xarvo_pec.recebimento_gado
       SET id_ordem_compra_gado = id_ordem_compra_origem, id_ordem_compra_origem = NULL
     WHERE id_ordem_compra_gado = p_id_ordem_compra_gado AND id_ordem_compra_origem = v_recebimento;
    UPDATE xarvo_pec.ordem_compra_gado SET id_ordem_recebimento = NULL
     WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;
REVOKE ALL ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_vincular_ordem_recebimento(numeric, numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION xarvo_pec.pkg_ordem_compra_gado_desvincular_ordem_recebimento(numeric) FROM PUBLIC;

-- The entities as the ERP's searches read them (the order editor's searches
-- of buyers, advisers, producers and receiving owners).
CREATE OR REPLACE VIEW xarvo_ven.v_entidade AS
SELECT e.id_entidade, e.codigo_entidade, e.nome, e.tipo_entidade, e.cpf_cnpj, e.rg_inscricao, e.ativa
  FROM xarvo_ven.entidade e;
