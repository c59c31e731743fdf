-- The state operations of a purchase order: close, cancel, calculate and
-- approve, each with its undo. Each routine locks the order, refuses a step
-- its state does not allow (raising, so the caller's transaction keeps
-- nothing) and writes the new state. None of them commits: the client's
-- transaction holds them, with the approval notification that follows.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- The order's state, locked for the operation; raises when there is no order.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem numeric) RETURNS xarvo_pec.ordem_compra_gado
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado;
BEGIN
    SELECT * INTO v FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = p_ordem FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de compra % não encontrada.', p_ordem USING ERRCODE = 'P0002';
    END IF;
    v.situacao := COALESCE(NULLIF(trim(v.situacao), ''), 'PE');
    RETURN v;
END
$$;

-- True when the session user may approve the company's orders: approval is
-- on for the company and the user is one of its approvers.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_pode_aprovar(p_empresa numeric) RETURNS boolean
LANGUAGE sql STABLE AS $$
    SELECT EXISTS (SELECT 1 FROM xarvo_pec.parametros p
                    WHERE p.codigo_empresa = p_empresa AND p.aprovacao_ordem_compra = 1)
       AND EXISTS (SELECT 1 FROM xarvo_pec.permissao_aprovacao a
                    WHERE a.codigo_empresa = p_empresa AND upper(trim(a.usuario)) = xarvo.usuario())
$$;

-- True when closing the order needs the justification of its prices: an
-- item waiting for a price release ('AM') or a negotiated price above the
-- table price plus its margin.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_exige_justificativa(p_ordem numeric) RETURNS boolean
LANGUAGE sql STABLE AS $$
    SELECT EXISTS (SELECT 1 FROM xarvo_pec.item_ordem_compra_gado i
                    WHERE i.id_ordem_compra_gado = p_ordem AND i.situacao = 'AM')
        OR EXISTS (SELECT 1 FROM xarvo_pec.preco_originacao_item_oc oc
                     JOIN xarvo_pec.preco_originacao_item pi ON pi.id_preco_originacao_item = oc.id_preco_originacao_item
                    WHERE oc.id_ordem_compra_gado = p_ordem
                      AND oc.valor_negociado > oc.valor_tabela + pi.valor_margem_negociacao)
$$;

CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_recusa(p_mensagem text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION '%', p_mensagem USING ERRCODE = 'P0001';
END
$$;

-- Closes a pending order. With a reason to justify, the justification is
-- required and kept. Without one, when prices within the tolerance are
-- approved automatically, the order ends approved (with its history row);
-- otherwise closed, with the closing day and user. Returns the new state.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_fechar(p_ordem numeric, p_justificativa text DEFAULT NULL)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
    v_automatica boolean;
BEGIN
    IF v.situacao <> 'PE' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Só uma ordem de compra pendente pode ser fechada.');
    END IF;
    IF xarvo_pec.pkg_ordem_compra_gado_exige_justificativa(p_ordem) THEN
        IF COALESCE(trim(p_justificativa), '') = '' THEN
            PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa(
                'Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços');
        END IF;
        UPDATE xarvo_pec.ordem_compra_gado
           SET situacao = 'FE', justificativa_acima_tabela = p_justificativa,
               data_fechamento = date_trunc('day', xarvo.sysdate()), usuario_fechamento = xarvo.usuario()
         WHERE id_ordem_compra_gado = p_ordem;
        RETURN 'FE';
    END IF;
    SELECT COALESCE(validar_cota_oc, 0) = 2 AND COALESCE(aprovacao_preco_acima_wf, 0) = 1 INTO v_automatica
      FROM xarvo_pec.parametro_ordem_compra_gado WHERE codigo_empresa = v.codigo_empresa;
    IF COALESCE(v_automatica, false) THEN
        UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP' WHERE id_ordem_compra_gado = p_ordem;
        INSERT INTO xarvo_pec.historico_aprovacao_compra (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)
        VALUES (nextval('xarvo_pec.sq_historico_aprovacao_compra'), p_ordem, 'AP');
        RETURN 'AP';
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'FE', data_fechamento = date_trunc('day', xarvo.sysdate()), usuario_fechamento = xarvo.usuario()
     WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'FE';
END
$$;

-- Reopens a closed order: pending, without closing data, and a future-market
-- negotiation back to pending when the company accepts them.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_desfazer_fechar(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
    v_futura boolean;
BEGIN
    IF v.situacao <> 'FE' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Só uma ordem de compra fechada pode ter o fechamento desfeito.');
    END IF;
    SELECT COALESCE(aceite_negociacao_futura, 0) = 1 INTO v_futura
      FROM xarvo_pec.parametro_ordem_compra_gado WHERE codigo_empresa = v.codigo_empresa;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'PE', data_fechamento = NULL, usuario_fechamento = NULL
     WHERE id_ordem_compra_gado = p_ordem;
    IF COALESCE(v_futura, false) AND COALESCE(v.negociacao_mercado_futuro, 0) = 1 THEN
        UPDATE xarvo_pec.ordem_compra_gado
           SET situacao_negociacao_m_futuro = 'P', resposta_negociacao_m_futuro = NULL, justifica_recusa_negociacao = NULL
         WHERE id_ordem_compra_gado = p_ordem;
    END IF;
    RETURN 'PE';
END
$$;

-- Cancels an order without cattle receipt or producer invoice, keeping the
-- reason given.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_cancelar(p_ordem numeric, p_justificativa text DEFAULT NULL)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF v.situacao = 'CA' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('A ordem de compra já está cancelada.');
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.recebimento_gado WHERE id_ordem_compra_gado = p_ordem)
       OR EXISTS (SELECT 1 FROM xarvo_pec.nota_fiscal_produtor WHERE id_ordem_compra_gado = p_ordem) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa(
            'Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem de Compra,'
            'antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas Fiscais sejam excluídos!');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'CA', data_fechamento = NULL, usuario_fechamento = NULL,
           justificativa_cancelamento = COALESCE(NULLIF(trim(p_justificativa), ''), justificativa_cancelamento)
     WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'CA';
END
$$;

CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_desfazer_cancelar(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF v.situacao <> 'CA' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Só uma ordem de compra cancelada pode ter o cancelamento desfeito.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE', data_fechamento = NULL, usuario_fechamento = NULL
     WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'PE';
END
$$;

-- Marks the settlement of the order calculated.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_calcular(p_ordem numeric, p_empresa numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF v.situacao = 'AC' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('O acerto da ordem de compra já está calculado.');
    END IF;
    IF v.codigo_empresa <> p_empresa THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('A ordem de compra não é desta empresa.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AC' WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'AC';
END
$$;

CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_desfazer_calcular(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF v.situacao <> 'AC' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('O acerto da ordem de compra não está calculado.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'RE' WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'RE';
END
$$;

-- Approves a closed order, by an approver of the order's company, with its
-- history row.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_aprovar(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF NOT xarvo_pec.pkg_ordem_compra_gado_pode_aprovar(v.codigo_empresa) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Usuário sem permissão para esta operação!');
    END IF;
    IF v.situacao <> 'FE' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Só uma ordem de compra fechada pode ser aprovada.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'AP', usuario_aprovacao = xarvo.usuario(), data_aprovacao = xarvo.sysdate()
     WHERE id_ordem_compra_gado = p_ordem;
    INSERT INTO xarvo_pec.historico_aprovacao_compra (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)
    VALUES (nextval('xarvo_pec.sq_historico_aprovacao_compra'), p_ordem, 'AP');
    RETURN 'AP';
END
$$;

-- Undoes an approval: closed again, today, by the session user.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_desfazer_aprovar(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF NOT xarvo_pec.pkg_ordem_compra_gado_pode_aprovar(v.codigo_empresa) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Usuário sem permissão para esta operação!');
    END IF;
    IF v.situacao <> 'AP' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('A ordem de compra não está aprovada.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'FE', usuario_aprovacao = NULL, data_aprovacao = NULL,
           data_fechamento = date_trunc('day', xarvo.sysdate()), usuario_fechamento = xarvo.usuario()
     WHERE id_ordem_compra_gado = p_ordem;
    INSERT INTO xarvo_pec.historico_aprovacao_compra (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)
    VALUES (nextval('xarvo_pec.sq_historico_aprovacao_compra'), p_ordem, 'CA');
    RETURN 'FE';
END
$$;
