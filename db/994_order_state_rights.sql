-- An order's state moves only through its routines (150_order_states.sql,
-- 161_forecast_reprogramming.sql and the reopening for a modification
-- below), and a day's slaughter forecast only through its close and reopen.
-- Operators keep the right to write the columns the order forms save; the
-- state, who closed and approved the order and when, and the justifications
-- the routines keep are the routines' alone. The routines run as their owner and see the operator
-- through xarvo.usuario() (session_user, which neither SET ROLE nor a
-- SECURITY DEFINER call changes), so each still checks the real caller.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Reopens an approved order for the modification just requested for it
-- (pkg_ordem_compra_gado_gera_log_modificao_oc): closed again, today, by
-- the session user. The same conditions as the editor's "Modificar": no
-- cattle receipt, no settlement that stands, and the user's right to change
-- the negotiated value and terms.
CREATE FUNCTION xarvo_pec.pkg_ordem_compra_gado_reabrir_modificacao(p_ordem numeric) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF xarvo.permissao_empresa(v.codigo_empresa) <> 1 THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('Usuário sem permissão para esta operação!');
    END IF;
    IF v.situacao <> 'AP' THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('A ordem de compra não está aprovada.');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM xarvo_pec.modifica_oc m
                    WHERE m.id_modifica_oc = v.id_modifica_oc AND m.id_ordem_compra_gado = p_ordem
                      AND m.situacao = 'P') THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa('A ordem de compra não tem modificação solicitada.');
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.recebimento_gado r WHERE r.id_ordem_compra_gado = p_ordem) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa(
            'Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento para modificar!');
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.acerto a WHERE a.id_ordem_compra_gado = p_ordem AND a.cancelado = 0) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa(
            'Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de Compra!');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM xarvo_rh.funcionario f
                    WHERE f.usuario = xarvo.usuario() AND f.alterar_valor_negociado = 1) THEN
        PERFORM xarvo_pec.pkg_ordem_compra_gado_recusa(
            'Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as permissões no cadastro de'
            ' funcionário.');
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET situacao = 'FE', data_fechamento = date_trunc('day', xarvo.sysdate()), usuario_fechamento = xarvo.usuario()
     WHERE id_ordem_compra_gado = p_ordem;
    RETURN 'FE';
END
$$;

-- The routines that write what operators may not: run as the owner, with a
-- fixed search path, callable by operators only.
DO $$
DECLARE
    r regprocedure;
BEGIN
    FOREACH r IN ARRAY ARRAY[
        'xarvo_pec.pkg_ordem_compra_gado_fechar(numeric, text)',
        'xarvo_pec.pkg_ordem_compra_gado_desfazer_fechar(numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_cancelar(numeric, text)',
        'xarvo_pec.pkg_ordem_compra_gado_desfazer_cancelar(numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_calcular(numeric, numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_desfazer_calcular(numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_aprovar(numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_desfazer_aprovar(numeric)',
        'xarvo_pec.pkg_ordem_compra_gado_reabrir_modificacao(numeric)',
        -- The order's pointer to its modification request.
        'xarvo_pec.pkg_ordem_compra_gado_gera_log_modificao_oc(numeric)',
        -- The day's slaughter forecast.
        'xarvo_pec.pkg_escala_ordem_compra_fechar_previsao_escala(numeric, timestamp)',
        'xarvo_pec.pkg_escala_ordem_compra_reabrir_previsao_escala(numeric, timestamp)'
    ]::regprocedure[] LOOP
        EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER', r);
        EXECUTE format('ALTER FUNCTION %s SET search_path = xarvo, public, pg_temp', r);
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO xarvo_user', r);
    END LOOP;
END
$$;

-- The order row: the columns the editor's record inserts and saves
-- (ordensCompraUpdateSql in src/purchase_orders/ordemcomprasql.cpp) and the
-- future-market acceptance PDF the document keeps. The future-market deal's
-- state and the producer's answer stay writable: the editor's check box sets
-- the deal pending or clears it. Revoking the table's right drops any column
-- right given before, so the lists are whole.
REVOKE INSERT, UPDATE ON xarvo_pec.ordem_compra_gado FROM xarvo_user;
DO $$
DECLARE
    -- What the record both inserts and saves.
    gravadas text[] := ARRAY[
        'data_compra', 'usuario', 'valor_total', 'codigo_empresa', 'id_propriedade_rural',
        'id_entidade_acessor', 'id_entidade_proprietario', 'data_embarque', 'data_abate', 'pesar_balanca',
        'peso_morto', 'funrural_livre', 'observacao', 'aliquota_icms', 'reducao_icms', 'valor_icms',
        'valor_funrural', 'aliquota_funrural', 'data_emissao', 'porcentagem_comissao', 'valor_comissao',
        'quantidade_caminhao', 'km_frete', 'valor_total_frete', 'total_pauta', 'cabeca',
        'observacao_recebimento', 'compra_transferencia', 'codigo_indice', 'tipo_frete',
        'sequencial_transportadora', 'tipo_abate', 'participa_programa_bonus', 'codigo_funcionario',
        'desconsidera_despesa_acessoria', 'rastreado', 'id_destino_abate', 'numero_monitoramento_tac',
        'id_ordem_compra_integracao', 'peso_origem', 'rendimento_negociado', 'rendimento_real',
        'quebra_peso_viagem_cb', 'quebra_sobra_cb', 'prejuizo_lucro_lote', 'observacao_transporte',
        'aumento_diminuicao_custo', 'id_entidade_responsavel_abate', 'prioridade_solicitacao',
        'id_preco_originacao', 'id_propriedade_rural_receb', 'numero_monit_tac_receb',
        'id_entidade_proprietario_receb', 'negociacao_mercado_futuro', 'imprimir_etiqueta_couro',
        'dias_prazo_negociado', 'situacao_negociacao_m_futuro', 'data_validade'
    ];
    lista text;
BEGIN
    -- A new order also gets its key and production line.
    SELECT string_agg(quote_ident(c), ', ') INTO lista
      FROM unnest(ARRAY['id_ordem_compra_gado', 'id_linha_producao'] || gravadas) c;
    EXECUTE format('GRANT INSERT (%s) ON xarvo_pec.ordem_compra_gado TO xarvo_user', lista);
    -- A save also writes the producer's future-market answer, and the document its PDF.
    SELECT string_agg(quote_ident(c), ', ') INTO lista
      FROM unnest(gravadas || ARRAY['resposta_negociacao_m_futuro', 'justifica_recusa_negociacao',
                                    'pdf_aceite_negociacao_m_futuro']) c;
    EXECUTE format('GRANT UPDATE (%s) ON xarvo_pec.ordem_compra_gado TO xarvo_user', lista);
END
$$;

-- The forecast of a day is read by the planner and written by its routines.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON xarvo_pec.escala_previsao FROM xarvo_user;
