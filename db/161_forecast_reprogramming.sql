-- Closing and reopening the slaughter forecast of a day and line, and moving
-- an order to a new slaughter and shipping date. None of them commits: the
-- client commits right after the call.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- The line's company, when the session may work for it; raises otherwise.
CREATE FUNCTION xarvo_pec.pkg_escala_ordem_compra_empresa_linha(p_linha numeric) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_empresa integer;
BEGIN
    SELECT codigo_empresa INTO v_empresa FROM xarvo_pcp.linha_producao WHERE id_linha_producao = p_linha;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Linha de produção % não encontrada.', p_linha USING ERRCODE = 'P0002';
    END IF;
    IF xarvo.permissao_empresa(v_empresa) <> 1 THEN
        RAISE EXCEPTION 'Usuário sem permissão para esta operação!' USING ERRCODE = 'P0001';
    END IF;
    RETURN v_empresa;
END
$$;

-- Closes the forecast of a day: every order of the line on that day must be
-- closed, approved, received or cancelled.
CREATE FUNCTION xarvo_pec.pkg_escala_ordem_compra_fechar_previsao_escala(p_linha numeric, p_data timestamp)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM xarvo_pec.pkg_escala_ordem_compra_empresa_linha(p_linha);
    IF NOT EXISTS (SELECT 1 FROM xarvo_pec.ordem_compra_gado
                    WHERE id_linha_producao = p_linha AND data_abate::date = p_data::date) THEN
        RAISE EXCEPTION 'Não possui ordem de compra para esta data informada!' USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.ordem_compra_gado
                WHERE id_linha_producao = p_linha AND data_abate::date = p_data::date
                  AND COALESCE(situacao, 'PE') NOT IN ('AP', 'FE', 'RE', 'CA')) THEN
        RAISE EXCEPTION 'É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! '
              USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao)
    VALUES (p_linha, p_data::date, 'F')
    ON CONFLICT (id_linha_producao, data_abate) DO UPDATE SET situacao = 'F';
END
$$;

-- Reopens it, unless a lot of the day's orders has its schedule closed.
CREATE FUNCTION xarvo_pec.pkg_escala_ordem_compra_reabrir_previsao_escala(p_linha numeric, p_data timestamp)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM xarvo_pec.pkg_escala_ordem_compra_empresa_linha(p_linha);
    IF EXISTS (SELECT 1 FROM xarvo_pec.lote_abate l
                 JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                WHERE o.id_linha_producao = p_linha AND o.data_abate::date = p_data::date
                  AND l.data_fechamento IS NOT NULL) THEN
        RAISE EXCEPTION 'Não é permitido reabrir a previsão de abate, pois a escala já está fechada! '
              USING ERRCODE = 'P0001';
    END IF;
    UPDATE xarvo_pec.escala_previsao SET situacao = 'P'
     WHERE id_linha_producao = p_linha AND data_abate = p_data::date;
END
$$;

-- Moves an order to a new slaughter and shipping date. Refused once its
-- slaughter has started or its producer accepted a future-market deal.
-- With the daily purchase limit on, the daily balances follow the order.
CREATE FUNCTION xarvo_pec.pkg_ordem_compra_gado_atualiza_ordem_compra_reproc(
    p_ordem numeric, p_data_abate timestamp, p_data_embarque timestamp, p_ativa_alcada_compra numeric)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v xarvo_pec.ordem_compra_gado := xarvo_pec.pkg_ordem_compra_gado_trava(p_ordem);
BEGIN
    IF xarvo.permissao_empresa(v.codigo_empresa) <> 1 THEN
        RAISE EXCEPTION 'Usuário sem permissão para esta operação!' USING ERRCODE = 'P0001';
    END IF;
    IF p_data_abate IS NULL OR p_data_embarque IS NULL THEN
        RAISE EXCEPTION 'Informe a nova data de abate e a data de embarque.' USING ERRCODE = 'P0001';
    END IF;
    IF EXISTS (SELECT 1 FROM xarvo_pec.registro_abate r
                 JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
                WHERE l.id_ordem_compra_gado = p_ordem) THEN
        RAISE EXCEPTION 'Operação não permitida! O Abate da Ordem de Compra já foi iniciado!' USING ERRCODE = 'P0001';
    END IF;
    IF COALESCE(v.negociacao_mercado_futuro, 0) = 1 AND COALESCE(v.situacao_negociacao_m_futuro, 'P') = 'A'
       AND EXISTS (SELECT 1 FROM xarvo_pec.parametro_ordem_compra_gado p
                    WHERE p.codigo_empresa = v.codigo_empresa AND COALESCE(p.aceite_negociacao_futura, 0) = 1) THEN
        RAISE EXCEPTION 'Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!'
              USING ERRCODE = 'P0001';
    END IF;
    UPDATE xarvo_pec.ordem_compra_gado
       SET data_abate = p_data_abate::date, data_embarque = p_data_embarque::date
     WHERE id_ordem_compra_gado = p_ordem;
    IF p_ativa_alcada_compra = 1 THEN
        PERFORM xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc(v.codigo_empresa, p_ordem);
    END IF;
END
$$;
