-- Routines of the ERP database that payable titles and their modalities
-- call. None of them commits: the caller's transaction decides.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Ledger accounts (a tree), cost sources of entry notes and apportionment
-- tables, which the cost-distribution routines below read.
CREATE TABLE xarvo_fis.conta_contabil (
    conta_contabil varchar(30) PRIMARY KEY,
    descricao      varchar(100) NOT NULL,
    conta_pai      varchar(30) REFERENCES xarvo_fis.conta_contabil
);
CREATE TABLE xarvo_mat.nota_entrada_custo (
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    codigo_empenho          integer REFERENCES xarvo_ger.empenho,
    codigo_objeto_custo     integer,
    conta_contabil          varchar(30),
    valor                   numeric(15, 2) NOT NULL
);
CREATE TABLE xarvo_ger.tabela_rateio (
    id_tabela_rateio integer PRIMARY KEY,
    descricao        varchar(100) NOT NULL
);
CREATE TABLE xarvo_ger.tabela_rateio_item (
    id_tabela_rateio    integer NOT NULL REFERENCES xarvo_ger.tabela_rateio,
    item                integer NOT NULL,
    codigo_empenho      integer REFERENCES xarvo_ger.empenho,
    codigo_objeto_custo integer,
    conta_contabil      varchar(30),
    percentual          numeric(9, 4) NOT NULL,
    PRIMARY KEY (id_tabela_rateio, item)
);

-- The rate of an index on a date: its latest quote on or before the date;
-- 1 for the national currency when it has no quote; null otherwise.
CREATE FUNCTION xarvo_fin.valor_indice(p_indice numeric, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(
        (SELECT c.valor FROM xarvo_fin.cotacao_indice c
          WHERE c.codigo_indice = p_indice AND c.data <= p_data::date
          ORDER BY c.data DESC LIMIT 1),
        (SELECT 1::numeric FROM xarvo.config_xarvo x WHERE x.moeda_nacional = p_indice LIMIT 1))
$$;

-- What was paid of a title up to a date, in the title's currency (payments
-- reversed count against it).
CREATE FUNCTION xarvo_fin.pkg_titulo_pagar_valor_liquidado(p_titulo numeric, p_data timestamp, p_indice numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(CASE WHEN p.estorno <> 0 THEN -p.valor_bruto ELSE p.valor_bruto END), 0)
      FROM xarvo_fin.pagamento_titulo p
     WHERE p.sequencial_titulo_pagar = p_titulo
       AND p.data_pagamento::date <= p_data::date
$$;

-- The open amount of a title on a date: its value less rebate and what was
-- paid; 0 once it is written off.
CREATE FUNCTION xarvo_fin.pkg_titulo_pagar_valor_aberto(p_titulo numeric, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN t.data_baixa IS NOT NULL AND t.data_baixa::date <= p_data::date THEN 0
                ELSE GREATEST(t.valor - COALESCE(t.abatimento, 0)
                              - xarvo_fin.pkg_titulo_pagar_valor_liquidado(t.sequencial_titulo_pagar, p_data,
                                                                           t.codigo_indice), 0) END
      FROM xarvo_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;

CREATE FUNCTION xarvo_fin.pkg_titulo_pagar_valor_aberto(p_titulo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT xarvo_fin.pkg_titulo_pagar_valor_aberto(p_titulo, xarvo.sysdate())
$$;

-- The updated value of a title on a date: the open amount plus expenses and,
-- once overdue, the fine, the daily interest and the interest amount; less
-- the discount while its date has not passed.
CREATE FUNCTION xarvo_fin.pkg_titulo_pagar_valor_atualizado(p_titulo numeric, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN a.aberto = 0 THEN 0 ELSE
           a.aberto + COALESCE(t.despesas, 0)
           + CASE WHEN t.data_vencimento IS NOT NULL AND p_data::date > t.data_vencimento::date
                  THEN COALESCE(t.multa, 0) + COALESCE(t.valor_juros, 0)
                       + COALESCE(t.mora_diaria, 0) * (p_data::date - t.data_vencimento::date)
                  ELSE 0 END
           - CASE WHEN t.data_desconto IS NOT NULL AND p_data::date <= t.data_desconto::date
                       AND COALESCE(t.desconto, 0) > 0
                  THEN CASE WHEN t.tipo_desconto = 'P' THEN round(t.desconto * t.valor / 100, 2)
                            ELSE t.desconto END
                  ELSE 0 END END
      FROM xarvo_fin.titulo_pagar t
     CROSS JOIN LATERAL (SELECT xarvo_fin.pkg_titulo_pagar_valor_aberto(t.sequencial_titulo_pagar, p_data) AS aberto) a
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;

-- A description of a title: species, number and supplier.
CREATE FUNCTION xarvo_fin.descricao_titulo(p_titulo numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT trim(COALESCE(e.codigo_especie, '') || ' ' || COALESCE(t.numero_titulo, '') || ' - '
                || COALESCE(f.razao_social, c.razao_social, ''))
      FROM xarvo_fin.titulo_pagar t
      LEFT JOIN xarvo_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
      LEFT JOIN xarvo_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
      LEFT JOIN xarvo_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
     WHERE t.sequencial_titulo_pagar = p_titulo
$$;

-- 1 when the session's user may record occurrences of the kind.
CREATE FUNCTION xarvo_fin.pkg_ocorrencia_pagar_permissao_usuario(p_ocorrencia numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM xarvo_fin.ocorrencia_pagar_bloqueio b
                              WHERE b.id_ocorrencia_pagar = p_ocorrencia AND upper(b.usuario) = xarvo.usuario())
                THEN 0 ELSE 1 END
$$;

-- The ledger account of a commitment for a company and cost object; null when none.
CREATE FUNCTION xarvo_fin.procura_conta_empenho(p_empenho numeric, p_empresa numeric, p_objeto_custo numeric)
RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT e.conta_contabil FROM xarvo_ger.empenho e
     WHERE e.codigo_empenho = p_empenho
       AND (e.codigo_empresa IS NULL OR e.codigo_empresa = p_empresa)
       AND (e.codigo_objeto_custo IS NULL OR p_objeto_custo IS NULL OR e.codigo_objeto_custo = p_objeto_custo)
     LIMIT 1
$$;

-- 0 when the ledger account has no child accounts, else 1.
CREATE FUNCTION xarvo_fis.pkg_conta_contabil_possui_filhos(p_conta text) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM xarvo_fis.conta_contabil c WHERE c.conta_pai = p_conta)
                THEN 1 ELSE 0 END
$$;

-- Writes the cost lines of a title from the costs of its entry note, in the
-- note's proportions of the title's value; the last line takes the cents
-- the rounding leaves. The title's earlier lines go.
CREATE FUNCTION xarvo_mat.pkg_nota_entrada_custo_gera_custo_titulo_pagar(
    p_nota numeric, p_titulo numeric, p_vencimento timestamp) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_valor numeric;
    v_total numeric;
BEGIN
    SELECT t.valor INTO v_valor FROM xarvo_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = p_titulo;
    SELECT SUM(c.valor) INTO v_total FROM xarvo_mat.nota_entrada_custo c WHERE c.sequencial_nota_entrada = p_nota;
    IF v_valor IS NULL OR COALESCE(v_total, 0) = 0 THEN
        RETURN;
    END IF;
    DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_titulo;
    INSERT INTO xarvo_fin.custo_titulo_pagar
           (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, conta_contabil,
            valor, percentual)
    SELECT nextval('xarvo_fin.sq_custo_titulo_pagar'), p_titulo, x.codigo_empenho, x.codigo_objeto_custo,
           x.conta_contabil,
           CASE WHEN x.n = x.linhas THEN v_valor - x.antes ELSE x.parte END,
           round(x.valor * 100 / v_total, 4)
      FROM (SELECT c.*, round(v_valor * c.valor / v_total, 2) AS parte,
                   COALESCE(SUM(round(v_valor * c.valor / v_total, 2))
                            OVER (ORDER BY c.ctid ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS antes,
                   row_number() OVER (ORDER BY c.ctid) AS n, count(*) OVER () AS linhas
              FROM xarvo_mat.nota_entrada_custo c
             WHERE c.sequencial_nota_entrada = p_nota) x;
END
$$;

-- Writes the cost lines of a title from an apportionment table, by its
-- percentages of the title's value; the last line takes the remaining cents.
CREATE FUNCTION xarvo_ger.pkg_tabela_rateio_item_incluir_custo_titulo_pagar(p_tabela numeric, p_titulo numeric)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_valor numeric;
BEGIN
    SELECT t.valor INTO v_valor FROM xarvo_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = p_titulo;
    IF v_valor IS NULL THEN
        RETURN;
    END IF;
    INSERT INTO xarvo_fin.custo_titulo_pagar
           (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, conta_contabil,
            valor, percentual)
    SELECT nextval('xarvo_fin.sq_custo_titulo_pagar'), p_titulo, x.codigo_empenho, x.codigo_objeto_custo,
           x.conta_contabil,
           CASE WHEN x.n = x.linhas THEN round(v_valor * x.soma / 100, 2) - x.antes ELSE x.parte END,
           x.percentual
      FROM (SELECT i.*, round(v_valor * i.percentual / 100, 2) AS parte,
                   SUM(i.percentual) OVER () AS soma,
                   COALESCE(SUM(round(v_valor * i.percentual / 100, 2))
                            OVER (ORDER BY i.item ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS antes,
                   row_number() OVER (ORDER BY i.item) AS n, count(*) OVER () AS linhas
              FROM xarvo_ger.tabela_rateio_item i
             WHERE i.id_tabela_rateio = p_tabela) x;
END
$$;

-- Pick lists of a payment modality per paying bank: payment kinds, DOC and
-- TED purposes and service-type complements, kept in one table and read
-- through one view each.
CREATE TABLE xarvo_fin.opcao_modalidade_pagto (
    lista            varchar(20) NOT NULL,   -- 'MODALIDADE', 'FINALIDADE_DOC', 'COMP_TIPO_SERVICO', 'FINALIDADE_TED'
    codigo_banco     integer NOT NULL REFERENCES xarvo_fin.banco,
    codigo           varchar(5) NOT NULL,
    descricao        varchar(100) NOT NULL,
    tipo             varchar(10),
    eviar_observacao integer NOT NULL DEFAULT 0,
    PRIMARY KEY (lista, codigo_banco, codigo)
);
CREATE VIEW xarvo_fin.v_descricao_modalidade_pagto AS
SELECT o.codigo AS modalidade_pagamento, o.descricao AS descricao_modalidade, o.codigo_banco, o.tipo,
       o.eviar_observacao
  FROM xarvo_fin.opcao_modalidade_pagto o WHERE o.lista = 'MODALIDADE';
CREATE VIEW xarvo_fin.v_finalidade_doc_pagto AS
SELECT o.codigo AS finalidade_doc, o.descricao AS descricao_finalidade_doc, o.codigo_banco
  FROM xarvo_fin.opcao_modalidade_pagto o WHERE o.lista = 'FINALIDADE_DOC';
CREATE VIEW xarvo_fin.v_comp_tipo_servico_pagto AS
SELECT o.codigo AS comp_tipo_servico, o.descricao AS descricao_comp_tipo_servico, o.codigo_banco
  FROM xarvo_fin.opcao_modalidade_pagto o WHERE o.lista = 'COMP_TIPO_SERVICO';
CREATE VIEW xarvo_fin.v_finalidade_ted_pagto AS
SELECT o.codigo AS finalidade_ted, o.descricao AS descricao_finalidade_ted, o.codigo_banco
  FROM xarvo_fin.opcao_modalidade_pagto o WHERE o.lista = 'FINALIDADE_TED';
