-- What the purchase-order editor reads and writes besides the order row:
-- items with their prices, breeds, tax tables and weighing classes, payment
-- terms with payment forms, title species and the daily purchase cash,
-- purchase quotas and their releases, price tables and negotiated prices,
-- adviser commissions, receipts and producer invoices, the approval history,
-- signature cards and the company settings the editor follows.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Settings ------------------------------------------------------------------

ALTER TABLE xarvo.config_xarvo
    ADD COLUMN IF NOT EXISTS moeda_estrangeira2           integer,
    ADD COLUMN IF NOT EXISTS empenho_a_vista              varchar(20),
    ADD COLUMN IF NOT EXISTS empenho_a_prazo              varchar(20),
    ADD COLUMN IF NOT EXISTS gera_faturamento_ordem_compra integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_ordem_recebimento    integer NOT NULL DEFAULT 0;

ALTER TABLE xarvo_pec.parametros
    ADD COLUMN IF NOT EXISTS utiliza_aliquota_desconto     integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS descricao_funrural            varchar(60) DEFAULT 'Funrural',
    ADD COLUMN IF NOT EXISTS imprime_inss                  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS validar_especie_negociada_oc  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS funrural_pessoa_fisica        numeric(7, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS funrural_pessoa_juridica      numeric(7, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS empenho_transferencia         varchar(20),
    ADD COLUMN IF NOT EXISTS digita_funrural_ordem_compra  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprimir_etiqueta_couro_p1    integer NOT NULL DEFAULT 0;

ALTER TABLE xarvo_pec.parametro_ordem_compra_gado
    ADD COLUMN IF NOT EXISTS acerto_por_idade_animal integer NOT NULL DEFAULT 0;
-- The quota method is a letter: 'G' blocks a price above the quota, 'F' marks it.
ALTER TABLE xarvo_pec.parametro_ordem_compra_gado
    ALTER COLUMN validar_cota_metodo TYPE varchar(1) USING NULL;

-- Employees: who they are as database users and what they may do here.
ALTER TABLE xarvo_rh.funcionario
    ADD COLUMN IF NOT EXISTS id_entidade                  integer REFERENCES xarvo_ven.entidade,
    ADD COLUMN IF NOT EXISTS data_demissao                timestamp(0),
    ADD COLUMN IF NOT EXISTS permissao_ordem_compra_gado  integer,
    ADD COLUMN IF NOT EXISTS cancelar_ordem_compra_gado   integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS altera_tab_desconto_gado     integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_alterar_precos_lote  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS alterar_valor_negociado      integer NOT NULL DEFAULT 0;

-- Parties and places ----------------------------------------------------------

CREATE TABLE IF NOT EXISTS xarvo_mat.estado (
    uf                 varchar(2) PRIMARY KEY,
    descricao          varchar(60) NOT NULL,
    aliquota_icms_gado numeric(7, 4) NOT NULL DEFAULT 0
);

ALTER TABLE xarvo_pec.pecuarista
    ADD COLUMN IF NOT EXISTS destaca_funrural    integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_pessoa         varchar(1) NOT NULL DEFAULT 'F',
    ADD COLUMN IF NOT EXISTS incidencia_funrural varchar(1),
    ADD COLUMN IF NOT EXISTS aliquota_funrural   numeric(7, 4);

ALTER TABLE xarvo_pec.propriedade_rural
    ADD COLUMN IF NOT EXISTS aliquota_funrural numeric(7, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS endereco          varchar(100),
    ADD COLUMN IF NOT EXISTS numero            varchar(10),
    ADD COLUMN IF NOT EXISTS telefone          varchar(20),
    ADD COLUMN IF NOT EXISTS roteiro           varchar(4000);

ALTER TABLE xarvo_pec.destino_abate
    ADD COLUMN IF NOT EXISTS tipo_destino varchar(1) NOT NULL DEFAULT 'P',
    ADD COLUMN IF NOT EXISTS rastreado    integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ativo        integer;

-- The producer's signature cards: the newest counts.
CREATE TABLE IF NOT EXISTS xarvo_pec.pecuarista_assinatura (
    id_pecuarista_assinatura  integer PRIMARY KEY,
    id_pecuarista             integer NOT NULL REFERENCES xarvo_pec.pecuarista,
    data_inclusao             timestamp(0) NOT NULL,
    data_vigencia             timestamp(0),
    cartao_assinatura_nome    varchar(255),
    cartao_assinatura_arquivo bytea
);

-- Advisers and their commission ------------------------------------------------

CREATE TABLE IF NOT EXISTS xarvo_pec.tipo_comissao (
    id_tipo_comissao             integer PRIMARY KEY,
    descricao                    varchar(60) NOT NULL,
    metodo_calculo               varchar(1) NOT NULL,   -- 'P' percentage, 'F' typed value
    tipo_valor_percentual        varchar(1),            -- 'E' per species
    alterar_aliquota_negociacao  integer NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_pec.tipo_comissao_especie (
    id_tipo_comissao  integer NOT NULL REFERENCES xarvo_pec.tipo_comissao,
    id_especie_gado   integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    aliquota_comissao numeric(7, 4) NOT NULL,
    PRIMARY KEY (id_tipo_comissao, id_especie_gado)
);
CREATE TABLE IF NOT EXISTS xarvo_pec.assessor_pecuario (
    id_entidade      integer PRIMARY KEY REFERENCES xarvo_ven.entidade,
    id_tipo_comissao integer REFERENCES xarvo_pec.tipo_comissao
);

-- Species, breeds, tax tables and weighing classes ---------------------------------

ALTER TABLE xarvo_pec.especie_gado ADD COLUMN IF NOT EXISTS ativo integer NOT NULL DEFAULT 1;

CREATE TABLE IF NOT EXISTS xarvo_pec.raca (
    id_raca     integer PRIMARY KEY,
    codigo_raca varchar(10) NOT NULL UNIQUE,
    descricao   varchar(60) NOT NULL
);

-- The state's reference value of a species (the base of ICMS and Funrural).
CREATE TABLE IF NOT EXISTS xarvo_pec.pauta_compra_gado (
    id_pauta_compra_gado integer PRIMARY KEY,
    uf                   varchar(2) NOT NULL REFERENCES xarvo_mat.estado,
    id_especie_gado      integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    valor                numeric(15, 2) NOT NULL,
    desconto_icms        numeric(7, 4) NOT NULL DEFAULT 0,
    UNIQUE (uf, id_especie_gado)
);

CREATE TABLE IF NOT EXISTS xarvo_pec.classificacao_pesagem (
    id_classificacao_pesagem integer PRIMARY KEY,
    id_especie_gado          integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    codigo_empresa           integer NOT NULL REFERENCES xarvo_fis.empresa,
    descricao                varchar(60) NOT NULL
);

ALTER TABLE xarvo_pec.item_ordem_compra_gado
    ADD COLUMN IF NOT EXISTS valor_pauta       numeric(15, 2),
    ADD COLUMN IF NOT EXISTS observacao        varchar(4000),
    ADD COLUMN IF NOT EXISTS forma_pagamento   varchar(2) NOT NULL DEFAULT 'VI',
    ADD COLUMN IF NOT EXISTS id_raca           integer REFERENCES xarvo_pec.raca,
    ADD COLUMN IF NOT EXISTS situacao          varchar(2),
    ADD COLUMN IF NOT EXISTS aliquota_comissao numeric(7, 4),
    ADD COLUMN IF NOT EXISTS justificativa     varchar(4000),
    ADD COLUMN IF NOT EXISTS usuario_criacao   varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao      timestamp(0);
ALTER TABLE xarvo_pec.item_ordem_compra_gado ALTER COLUMN valor_arroba TYPE numeric(15, 4);
ALTER TABLE xarvo_pec.item_ordem_compra_gado ALTER COLUMN peso_medio TYPE numeric(12, 4);

-- Quotas, releases and price tables ---------------------------------------------

CREATE TABLE IF NOT EXISTS xarvo_pec.cota_compra_gado (
    id_cota_compra_gado integer PRIMARY KEY,
    data                date NOT NULL,
    codigo_empresa      integer NOT NULL REFERENCES xarvo_fis.empresa
);
CREATE TABLE IF NOT EXISTS xarvo_pec.item_cota_compra_gado (
    id_cota_compra_gado integer NOT NULL REFERENCES xarvo_pec.cota_compra_gado ON DELETE CASCADE,
    id_especie_gado     integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    uf                  varchar(2) NOT NULL,
    preco_avista        numeric(15, 4) NOT NULL DEFAULT 0,
    preco_aprazo        numeric(15, 4) NOT NULL DEFAULT 0,
    PRIMARY KEY (id_cota_compra_gado, id_especie_gado, uf)
);
CREATE TABLE IF NOT EXISTS xarvo_pec.liberacao_cota (
    id_liberacao_cota     integer PRIMARY KEY,
    codigo_empresa        integer NOT NULL,
    id_ordem_compra_gado  integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_especie_gado       integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    forma_pagamento       varchar(2) NOT NULL,
    data_vencimento       date NOT NULL,
    valor_arroba_liberado numeric(15, 4) NOT NULL
);

-- A price released for one lot price (its lot-price row belongs to the lots).
CREATE TABLE IF NOT EXISTS xarvo_pec.lote_abate_preco_liberado (
    id_lote_abate_preco_liberado integer PRIMARY KEY,
    id_lote_abate_preco          integer NOT NULL,
    preco_liberado               numeric(15, 4) NOT NULL
);

CREATE TABLE IF NOT EXISTS xarvo_pec.preco_originacao (
    id_preco_originacao      integer PRIMARY KEY,
    codigo_empresa           integer NOT NULL REFERENCES xarvo_fis.empresa,
    descricao                varchar(100) NOT NULL,
    situacao                 varchar(1) NOT NULL DEFAULT 'A',
    encerrada                integer,
    vigencia_inicial         date NOT NULL,
    vigencia_final           date NOT NULL,
    utiliza_preco_dias_prazo integer NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_pec.preco_originacao_item (
    id_preco_originacao_item integer PRIMARY KEY,
    id_preco_originacao      integer NOT NULL REFERENCES xarvo_pec.preco_originacao ON DELETE CASCADE,
    id_especie_gado          integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    unidade_compra           varchar(1) NOT NULL DEFAULT 'A',
    valor_base               numeric(15, 4) NOT NULL,
    valor_margem_negociacao  numeric(15, 4) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_pec.preco_originacao_item_oc (
    id_preco_originacao_item_oc integer PRIMARY KEY,
    id_preco_originacao_item    integer NOT NULL REFERENCES xarvo_pec.preco_originacao_item,
    id_ordem_compra_gado        integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    valor_tabela                numeric(15, 4) NOT NULL,
    valor_negociado             numeric(15, 4)
);

-- Payment terms ---------------------------------------------------------------

CREATE TABLE IF NOT EXISTS xarvo_mat.forma_pagamento (
    codigo_forma_pagamento integer PRIMARY KEY,
    descricao              varchar(60) NOT NULL,
    data                   date,
    dias                   integer NOT NULL DEFAULT 0,
    tipo                   varchar(2) NOT NULL DEFAULT 'VI'
);
-- The title species (xarvo_fin.especie_titulo) are the payables' own.
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_forma_pagamento_compra START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.forma_pagamento_ordem_compra (
    id_forma_pagamen_ordem_compra integer PRIMARY KEY,
    id_ordem_compra_gado          integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    codigo_forma_pagamento        integer REFERENCES xarvo_mat.forma_pagamento,
    porcentagem                   numeric(9, 4),
    data                          timestamp(0),
    sequencial_especie_titulo     integer,
    forma_pagamento               varchar(2),
    valor_parcela                 numeric(15, 2),
    caixa_disponivel              numeric(15, 2)
);
CREATE INDEX IF NOT EXISTS forma_pagamento_ordem_compra_ordem
    ON xarvo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado);

-- Minimum days to a due date: xarvo_fin.parametros and parametros_empenho of the payables.

-- Holidays of a company's calendar; Saturdays and Sundays are never working days.
CREATE TABLE IF NOT EXISTS xarvo_fin.feriado (
    codigo_empresa integer NOT NULL,
    data           date NOT NULL,
    descricao      varchar(60),
    PRIMARY KEY (codigo_empresa, data)
);

-- The number of working days from p_inicio to p_fim.
CREATE OR REPLACE FUNCTION xarvo.dias_uteis(p_empresa numeric, p_inicio timestamp, p_fim timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer
      FROM generate_series(p_inicio::date::timestamp, p_fim::date::timestamp, interval '1 day') AS d(dia)
     WHERE extract(isodow FROM d.dia) < 6
       AND NOT EXISTS (SELECT 1 FROM xarvo_fin.feriado f
                        WHERE f.codigo_empresa = p_empresa AND f.data = d.dia::date)
$$;

-- The working day on or after p_data.
CREATE OR REPLACE FUNCTION xarvo_fin.pkg_financeiro_dia_util(p_empresa numeric, p_data timestamp) RETURNS timestamp
LANGUAGE sql STABLE AS $$
    SELECT min(d.dia)::timestamp
      FROM generate_series(p_data::timestamp, p_data::timestamp + interval '60 days', interval '1 day') AS d(dia)
     WHERE xarvo.dias_uteis(p_empresa, d.dia, d.dia) = 1
$$;

-- The cash a company plans for cattle purchases per day and what was bought against it.
CREATE TABLE IF NOT EXISTS xarvo_pec.alcada_compra_diaria (
    codigo_empresa   integer NOT NULL REFERENCES xarvo_fis.empresa,
    data             date NOT NULL,
    caixa_previsto   numeric(15, 2) NOT NULL DEFAULT 0,
    valor_comprado   numeric(15, 2),
    valor_faturado   numeric(15, 2),
    realizado        numeric(15, 2),
    caixa_disponivel numeric(15, 2) NOT NULL DEFAULT 0,
    PRIMARY KEY (codigo_empresa, data)
);

-- Reprocesses the daily purchase balance of the days an order's instalments
-- fall on: bought = the instalments of the company's orders that are not
-- cancelled, available = planned − bought − billed.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc(
    p_codigo_empresa numeric, p_id_ordem_compra_gado numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE xarvo_pec.alcada_compra_diaria a
       SET valor_comprado = s.comprado,
           caixa_disponivel = a.caixa_previsto - s.comprado - COALESCE(a.valor_faturado, 0)
      FROM (SELECT f.data::date AS dia, COALESCE(sum(f.valor_parcela), 0) AS comprado
              FROM xarvo_pec.forma_pagamento_ordem_compra f
              JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = f.id_ordem_compra_gado
             WHERE o.codigo_empresa = p_codigo_empresa AND o.situacao <> 'CA'
               AND f.data::date IN (SELECT x.data::date FROM xarvo_pec.forma_pagamento_ordem_compra x
                                     WHERE x.id_ordem_compra_gado = p_id_ordem_compra_gado)
             GROUP BY f.data::date) s
     WHERE a.codigo_empresa = p_codigo_empresa AND a.data = s.dia;
END
$$;

-- Receipts, invoices, settlements, transport ------------------------------------------

CREATE TABLE IF NOT EXISTS xarvo_pec.recebimento_gado (
    id_recebimento_gado      integer PRIMARY KEY,
    id_ordem_compra_gado     integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    data_recebimento         timestamp(0),
    id_propriedade_rural     integer REFERENCES xarvo_pec.propriedade_rural,
    id_entidade_proprietario integer REFERENCES xarvo_ven.entidade,
    pecuarista_principal     integer NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_pec.recebimento_gado_assinatura (
    id_recebimento_gado  integer NOT NULL REFERENCES xarvo_pec.recebimento_gado ON DELETE CASCADE,
    documentacao_aceita  integer
);
CREATE TABLE IF NOT EXISTS xarvo_pec.nota_fiscal_produtor (
    id_nota_fiscal_produtor integer PRIMARY KEY,
    id_ordem_compra_gado    integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    numero_nota             varchar(20),
    id_propriedade_rural    integer REFERENCES xarvo_pec.propriedade_rural,
    id_entidade             integer REFERENCES xarvo_ven.entidade
);
ALTER TABLE xarvo_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS id_ordem_compra_gado integer REFERENCES xarvo_pec.ordem_compra_gado ON DELETE SET NULL;

ALTER TABLE xarvo_pec.acerto
    ADD COLUMN IF NOT EXISTS cancelado integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS encerrado integer NOT NULL DEFAULT 0;

ALTER TABLE xarvo_pec.lote_abate
    ADD COLUMN IF NOT EXISTS quantidade          integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_lote_abate varchar(1) NOT NULL DEFAULT 'A';

CREATE TABLE IF NOT EXISTS xarvo_pec.transporte_animal (
    id_transporte_animal integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    data_encerramento    timestamp(0)
);

-- Carcass weighings of a lot (liberado_entrada = 1: the slaughter started).
CREATE TABLE IF NOT EXISTS xarvo_pec.carcaca_pesagem (
    id_carcaca_pesagem integer PRIMARY KEY,
    id_lote_abate      integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    liberado_entrada   integer NOT NULL DEFAULT 0
);

-- Approval history ------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_historico_aprovacao_compra;
CREATE TABLE IF NOT EXISTS xarvo_pec.historico_aprovacao_compra (
    id_historico_aprovacao_compra integer PRIMARY KEY,
    id_ordem_compra_gado          integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    tipo                          varchar(2) NOT NULL,   -- 'AP' approved, 'CA' approval undone
    usuario                       varchar(30) NOT NULL DEFAULT xarvo.usuario(),
    data                          timestamp(0) NOT NULL DEFAULT xarvo.sysdate()
);

-- Modification requests of approved orders -------------------------------------------

CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_modifica_oc;

-- Opens a modification request of an order: the request row with a copy of
-- the items and terms as they stand, and the order pointing at it.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_gera_log_modificao_oc(p_ordem numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_id integer := nextval('xarvo_pec.sq_modifica_oc');
BEGIN
    INSERT INTO xarvo_pec.modifica_oc (id_modifica_oc, id_ordem_compra_gado, data_solicitacao, usuario, situacao)
    VALUES (v_id, p_ordem, xarvo.sysdate(), xarvo.usuario(), 'P');
    INSERT INTO xarvo_pec.modifica_oc_item (id_modifica_oc_item, id_modifica_oc, id_ordem_compra_gado, id_especie_gado, quantidade)
    SELECT v_id * 1000 + row_number() OVER (ORDER BY i.id_item_ordem_compra_gado), v_id, p_ordem, i.id_especie_gado, i.quantidade
      FROM xarvo_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = p_ordem;
    INSERT INTO xarvo_pec.modifica_oc_prazo (id_modifica_oc_prazo, id_modifica_oc, id_ordem_compra_gado, dias)
    SELECT v_id * 1000 + row_number() OVER (ORDER BY f.id_forma_pagamen_ordem_compra), v_id, p_ordem, m.dias
      FROM xarvo_pec.forma_pagamento_ordem_compra f
      LEFT JOIN xarvo_mat.forma_pagamento m ON m.codigo_forma_pagamento = f.codigo_forma_pagamento
     WHERE f.id_ordem_compra_gado = p_ordem;
    UPDATE xarvo_pec.ordem_compra_gado SET id_modifica_oc = v_id WHERE id_ordem_compra_gado = p_ordem;
END
$$;

-- Asks for the approval of the order's open modification.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_ordem_compra_gado_gera_aprov_modificacao_oc(p_ordem numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE xarvo_pec.modifica_oc m SET situacao = 'A'
      FROM xarvo_pec.ordem_compra_gado o
     WHERE o.id_ordem_compra_gado = p_ordem AND m.id_modifica_oc = o.id_modifica_oc AND m.situacao = 'P';
END
$$;

-- The lot-price package's switch for generating rows, per session.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_preco_set_gerar_registros(p_valor integer) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('xarvo_pec.g_gerar_registros', p_valor::text, false)
$$;

-- What the order forms write here besides the order, its items and terms
-- (980_grants.sql): the approval history (written, never rewritten), the
-- receipts and producer invoices that follow a new producer or property,
-- and the negotiated prices of the order.
GRANT INSERT ON xarvo_pec.historico_aprovacao_compra TO xarvo_user;
GRANT UPDATE (id_propriedade_rural, id_entidade_proprietario) ON xarvo_pec.recebimento_gado TO xarvo_user;
GRANT UPDATE (id_propriedade_rural, id_entidade) ON xarvo_pec.nota_fiscal_produtor TO xarvo_user;
GRANT UPDATE (valor_negociado) ON xarvo_pec.preco_originacao_item_oc TO xarvo_user;
-- The daily balance is maintained by its routine alone.
ALTER FUNCTION xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc(numeric, numeric) SECURITY DEFINER;
ALTER FUNCTION xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc(numeric, numeric) SET search_path = xarvo, public;
