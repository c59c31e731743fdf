-- Cattle purchase orders and what they refer to.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE TABLE xarvo_fin.cidade (
    id_cidade             integer PRIMARY KEY,
    codigo                integer,
    descricao             varchar(60) NOT NULL,
    uf                    varchar(2) NOT NULL,
    codigo_municipio_ibge integer
);

-- Postcodes, written with their dash ("79002-000") when the postcode
-- service adds them, as eight digits in older rows.
CREATE TABLE xarvo_fin.cep (
    cep           varchar(9) PRIMARY KEY,
    logradouro    varchar(100),
    codigo_cidade integer NOT NULL REFERENCES xarvo_fin.cidade,
    bairro        varchar(100)
);

-- Currency indexes (1 = Real).
CREATE TABLE xarvo_fin.indice (
    codigo_indice integer PRIMARY KEY,
    descricao     varchar(60) NOT NULL,
    sigla         varchar(10)
);

CREATE TABLE xarvo_pcp.linha_producao (
    id_linha_producao         integer PRIMARY KEY,
    codigo_empresa            integer NOT NULL REFERENCES xarvo_fis.empresa,
    descricao                 varchar(60) NOT NULL,
    ativa                     integer NOT NULL DEFAULT 1,
    tipo_processo             varchar(1) NOT NULL DEFAULT 'M',
    pesagem_item_recebimento  integer NOT NULL DEFAULT 0,
    utiliza_integ_api_corvanta integer NOT NULL DEFAULT 0
);

CREATE TABLE xarvo_rh.funcionario (
    codigo_funcionario       integer PRIMARY KEY,
    nome                     varchar(100) NOT NULL,
    usuario                  varchar(30),
    codigo_empresa           integer,
    visualizar_titulo_pagar  integer NOT NULL DEFAULT 1,
    ativo                    integer NOT NULL DEFAULT 1
);

CREATE TABLE xarvo_ven.transportadora (
    sequencial_transportadora integer PRIMARY KEY,
    razao_social              varchar(100) NOT NULL,
    cnpj                      varchar(14)
);

CREATE TABLE xarvo_pec.pecuarista (
    id_pecuarista            integer PRIMARY KEY,
    id_entidade              integer NOT NULL UNIQUE REFERENCES xarvo_ven.entidade,
    previdencia_contribuicao varchar(1)
);

CREATE TABLE xarvo_pec.propriedade_rural (
    id_propriedade_rural integer PRIMARY KEY,
    id_entidade          integer REFERENCES xarvo_ven.entidade,
    descricao            varchar(100) NOT NULL,
    numero_car           varchar(60),
    cnpj                 varchar(14),
    inscricao_estadual   varchar(20),
    cep                  varchar(9) REFERENCES xarvo_fin.cep,
    longitude            numeric(12, 7),
    latitude             numeric(12, 7),
    ativa                integer NOT NULL DEFAULT 1
);

-- Distances from a property to a company's plant, on dirt ('T') and tarmac ('A').
CREATE TABLE xarvo_pec.propriedade_rural_distancia (
    id_propriedade_rural integer NOT NULL REFERENCES xarvo_pec.propriedade_rural,
    codigo_empresa       integer NOT NULL,
    distancia_terra      numeric(10, 2) NOT NULL DEFAULT 0,
    distancia_asfalto    numeric(10, 2) NOT NULL DEFAULT 0,
    PRIMARY KEY (id_propriedade_rural, codigo_empresa)
);

-- The planner's orders query reads the same through a join on the key
-- (ordemcomprasql.cpp): keep the two alike.
CREATE FUNCTION xarvo_pec.pkg_propriedade_rural_distanc_distancia_propriedade_rural(
    p_propriedade numeric, p_empresa numeric, p_tipo text) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT CASE WHEN p_tipo = 'T' THEN d.distancia_terra ELSE d.distancia_asfalto END
                       FROM xarvo_pec.propriedade_rural_distancia d
                      WHERE d.id_propriedade_rural = p_propriedade AND d.codigo_empresa = p_empresa), 0)
$$;

CREATE TABLE xarvo_pec.destino_abate (
    id_destino_abate             integer PRIMARY KEY,
    sigla                        varchar(10) NOT NULL,
    descricao                    varchar(60) NOT NULL,
    exige_conferencia_assinatura integer NOT NULL DEFAULT 0
);

CREATE TABLE xarvo_pec.especie_gado (
    id_especie_gado integer PRIMARY KEY,
    descricao       varchar(60) NOT NULL,
    sexo            varchar(1) NOT NULL   -- 'M' male, 'F' female
);

-- Purchase parameters of a company.
CREATE TABLE xarvo_pec.parametros (
    codigo_empresa                 integer PRIMARY KEY REFERENCES xarvo_fis.empresa,
    filtra_ordem_fechada           integer,
    aprovacao_ordem_compra         integer,
    bloq_negociacao_oc_aprovada    integer,
    imprime_despesas_acessorias_oc integer,
    ativa_alcada_compra            integer,
    utiliza_validade_oc            integer,
    dias_limite_abate              integer
);

-- Purchase-order parameters of a company.
CREATE TABLE xarvo_pec.parametro_ordem_compra_gado (
    codigo_empresa                  integer PRIMARY KEY REFERENCES xarvo_fis.empresa,
    categoria_entrada_ct            integer,
    unidade_compra                  varchar(1),     -- 'A' arroba, 'K' kilogram
    visualiza_compra_transferencia  integer,
    utiliza_liberacao_preco         integer,
    programa_bonus                  integer,
    valida_cadast_ambiental_rural   integer,
    informar_comprador_oc           integer,
    controle_desconto               integer,
    conta_bancaria_favorecido       integer,
    utiliza_fechamento_previsao     integer,
    utiliza_integracao_niceplanet   integer,
    niceplanet_codigo_unidade       varchar(20),
    visualiza_negociacao_peso_vivo  integer,
    validar_cota_oc                 integer,
    validar_cota_metodo             integer,
    cota_abate_data_digitacao       integer,
    aprovacao_preco_acima_wf        integer,
    segmentar_acerto_vivo_destino   integer,
    aceite_negociacao_futura        integer,
    negociacao_peso_vivo_lote       integer,
    informar_guia_recolhimento      integer,
    obrigat_numero_monitoramento    integer,
    informar_preco_tabela_oc        integer
);

-- Who may approve purchase orders of a company.
CREATE TABLE xarvo_pec.permissao_aprovacao (
    codigo_empresa integer NOT NULL,
    usuario        varchar(30) NOT NULL,
    PRIMARY KEY (codigo_empresa, usuario)
);

CREATE SEQUENCE xarvo_pec.sq_ordem_compra_gado START 1000;

CREATE TABLE xarvo_pec.ordem_compra_gado (
    id_ordem_compra_gado           integer PRIMARY KEY,
    codigo_empresa                 integer NOT NULL REFERENCES xarvo_fis.empresa,
    id_linha_producao              integer REFERENCES xarvo_pcp.linha_producao,
    tipo_registro                  varchar(1) NOT NULL DEFAULT 'C',
    situacao                       varchar(2) NOT NULL DEFAULT 'PE',
    data_compra                    timestamp(0),
    data_emissao                   timestamp(0),
    data_embarque                  timestamp(0),
    data_abate                     timestamp(0),
    data_validade                  timestamp(0),
    usuario                        varchar(30),
    codigo_funcionario             integer REFERENCES xarvo_rh.funcionario,
    id_entidade_acessor            integer REFERENCES xarvo_ven.entidade,
    id_entidade_proprietario       integer REFERENCES xarvo_ven.entidade,
    id_propriedade_rural           integer REFERENCES xarvo_pec.propriedade_rural,
    id_propriedade_rural_receb     integer REFERENCES xarvo_pec.propriedade_rural,
    id_entidade_proprietario_receb integer REFERENCES xarvo_ven.entidade,
    numero_monit_tac_receb         varchar(60),
    id_entidade_responsavel_abate  integer REFERENCES xarvo_ven.entidade,
    id_destino_abate               integer REFERENCES xarvo_pec.destino_abate,
    valor_total                    numeric(15, 2) DEFAULT 0,
    pesar_balanca                  integer DEFAULT 1,
    peso_morto                     integer DEFAULT 1,
    funrural_livre                 integer DEFAULT 0,
    observacao                     varchar(4000),
    observacao_recebimento         varchar(4000),
    aliquota_icms                  numeric(7, 4) DEFAULT 0,
    reducao_icms                   numeric(7, 4) DEFAULT 0,
    valor_icms                     numeric(15, 2) DEFAULT 0,
    aliquota_funrural              numeric(7, 4) DEFAULT 0,
    valor_funrural                 numeric(15, 2) DEFAULT 0,
    usuario_fechamento             varchar(30),
    data_fechamento                timestamp(0),
    usuario_aprovacao              varchar(30),
    data_aprovacao                 timestamp(0),
    porcentagem_comissao           numeric(7, 4) DEFAULT 0,
    valor_comissao                 numeric(15, 2) DEFAULT 0,
    quantidade_caminhao            integer,
    km_frete                       numeric(10, 2) DEFAULT 0,
    valor_total_frete              numeric(15, 2) DEFAULT 0,
    tipo_frete                     varchar(1) DEFAULT 'C',
    sequencial_transportadora      integer REFERENCES xarvo_ven.transportadora,
    total_pauta                    numeric(15, 2) DEFAULT 0,
    cabeca                         integer DEFAULT 0,
    compra_transferencia           integer DEFAULT 0,
    codigo_indice                  integer NOT NULL DEFAULT 1 REFERENCES xarvo_fin.indice,
    tipo_abate                     varchar(1) DEFAULT 'P',
    participa_programa_bonus       integer DEFAULT 0,
    justificativa_cancelamento     varchar(4000),
    desconsidera_despesa_acessoria integer DEFAULT 0,
    rastreado                      integer DEFAULT 0,
    numero_monitoramento_tac       varchar(60),
    id_ordem_compra_integracao     varchar(60),
    peso_origem                    numeric(15, 3),
    peso_liquido_balancao          numeric(15, 3),
    rendimento_negociado           numeric(7, 2),
    rendimento_real                numeric(7, 2),
    quebra_peso_viagem_cb          numeric(15, 3),
    quebra_sobra_cb                numeric(15, 3),
    prejuizo_lucro_lote            numeric(15, 2),
    observacao_transporte          varchar(4000),
    aumento_diminuicao_custo       numeric(15, 2),
    prioridade_solicitacao         integer DEFAULT 0,
    id_preco_originacao            integer,
    justificativa_acima_tabela     varchar(4000),
    id_ordem_recebimento           integer REFERENCES xarvo_pec.ordem_compra_gado,
    id_modifica_oc                 integer,
    negociacao_mercado_futuro      integer DEFAULT 0,
    situacao_negociacao_m_futuro   varchar(1),
    resposta_negociacao_m_futuro   timestamp(0),
    justifica_recusa_negociacao    varchar(4000),
    imprimir_etiqueta_couro        integer DEFAULT 0,
    dias_prazo_negociado           integer
);
CREATE INDEX ON xarvo_pec.ordem_compra_gado (codigo_empresa, id_linha_producao, data_abate);

CREATE TABLE xarvo_pec.item_ordem_compra_gado (
    id_item_ordem_compra_gado integer PRIMARY KEY,
    id_ordem_compra_gado      integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_especie_gado           integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    quantidade                integer NOT NULL DEFAULT 0,
    peso_medio                numeric(10, 3) NOT NULL DEFAULT 0,
    valor_arroba              numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE SEQUENCE xarvo_pec.sq_item_ordem_compra_gado;
CREATE INDEX ON xarvo_pec.item_ordem_compra_gado (id_ordem_compra_gado);

CREATE TABLE xarvo_pec.pesagem_gado (
    id_pesagem_gado      integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    data_pesagem         timestamp(0),
    peso_bruto           numeric(15, 3),
    peso_tara            numeric(15, 3)
);
CREATE SEQUENCE xarvo_pec.sq_pesagem_gado;

-- Modification requests of approved orders.
CREATE TABLE xarvo_pec.modifica_oc (
    id_modifica_oc       integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL,
    data_solicitacao     timestamp(0),
    usuario              varchar(30),
    justificativa        varchar(4000),
    situacao             varchar(1) DEFAULT 'P'
);
CREATE TABLE xarvo_pec.modifica_oc_item (
    id_modifica_oc_item  integer PRIMARY KEY,
    id_modifica_oc       integer NOT NULL REFERENCES xarvo_pec.modifica_oc,
    id_ordem_compra_gado integer NOT NULL,
    id_especie_gado      integer,
    quantidade           integer
);
CREATE TABLE xarvo_pec.modifica_oc_prazo (
    id_modifica_oc_prazo integer PRIMARY KEY,
    id_modifica_oc       integer NOT NULL REFERENCES xarvo_pec.modifica_oc,
    id_ordem_compra_gado integer NOT NULL,
    dias                 integer
);

-- Settlements and their invoices (for the search by invoice supplier).
CREATE TABLE xarvo_mat.nota_entrada (
    sequencial_nota_entrada integer PRIMARY KEY,
    codigo_empresa          integer,
    id_entidade_fornecedor  integer REFERENCES xarvo_ven.entidade,
    numero_nota             varchar(20),
    situacao                varchar(1) DEFAULT 'A'   -- 'C' cancelled
);
CREATE TABLE xarvo_pec.acerto (
    id_acerto            integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    data_acerto          timestamp(0),
    situacao             varchar(1) DEFAULT 'A'   -- 'C' cancelled
);

-- Slaughter lots of an order.
CREATE TABLE xarvo_pec.lote_abate (
    id_lote_abate        integer PRIMARY KEY,
    id_ordem_compra_gado integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    numero_lote          integer,
    data_abate           timestamp(0),
    data_fechamento      timestamp(0),
    data_liberacao_fat   timestamp(0)
);
CREATE TABLE xarvo_pec.acerto_lote (
    id_acerto     integer NOT NULL REFERENCES xarvo_pec.acerto ON DELETE CASCADE,
    id_lote_abate integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    PRIMARY KEY (id_acerto, id_lote_abate)
);

-- Blocks and releases of a rural property: the newest row counts.
CREATE TABLE xarvo_pec.historico_bloqueio_propriedade (
    id_historico         integer PRIMARY KEY,
    id_propriedade_rural integer NOT NULL REFERENCES xarvo_pec.propriedade_rural,
    data                 timestamp(0) NOT NULL,
    tipo                 varchar(1) NOT NULL,          -- 'B' blocked, 'L' released
    situacao_aprovacao   varchar(1),                   -- 'A' approved
    motivo               varchar(4000)
);
CREATE TABLE xarvo_pec.acerto_nota_fiscal (
    id_acerto               integer NOT NULL REFERENCES xarvo_pec.acerto ON DELETE CASCADE,
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    PRIMARY KEY (id_acerto, sequencial_nota_entrada)
);

-- Forecast of a day's slaughter per line: 'P' open, 'F' closed.
CREATE TABLE xarvo_pec.escala_previsao (
    id_linha_producao integer NOT NULL,
    data_abate        date NOT NULL,
    situacao          varchar(1) NOT NULL DEFAULT 'P',
    PRIMARY KEY (id_linha_producao, data_abate)
);

-- The planner's orders query reads the same through a join on the key
-- (ordemcomprasql.cpp): keep the two alike.
CREATE FUNCTION xarvo_pec.pkg_escala_ordem_compra_situacao_previsao_empresa(
    p_linha numeric, p_data timestamp) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT e.situacao FROM xarvo_pec.escala_previsao e
                      WHERE e.id_linha_producao = p_linha AND e.data_abate = p_data::date), 'P')
$$;

CREATE FUNCTION xarvo_pec.pkg_ordem_compra_gado_descricao_situacao(p_situacao text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_situacao
             WHEN 'PE' THEN 'Pendente'
             WHEN 'FE' THEN 'Fechada'
             WHEN 'AP' THEN 'Aprovada'
             WHEN 'CA' THEN 'Cancelada'
             WHEN 'RE' THEN 'Recebida'
             WHEN 'AC' THEN 'Calculada'
           END
$$;
