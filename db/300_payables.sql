-- Accounts payable: payable titles and what they refer to (species and the
-- species each user may use, suppliers and customers, banks, currency
-- quotes, billing places, company parameters, contracts), the approval
-- events of a title and the child tables the title editor reads.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Configuration the title editor reads.
ALTER TABLE xarvo.config_xarvo
    ADD COLUMN utiliza_replicacao_dados   integer NOT NULL DEFAULT 0,
    ADD COLUMN utiliza_academico          integer NOT NULL DEFAULT 0,
    ADD COLUMN moeda_nacional             integer,
    ADD COLUMN moeda_estrangeira1         integer,
    ADD COLUMN conta_moeda_internacional  integer NOT NULL DEFAULT 0,
    ADD COLUMN aprovacao_pagamento        integer NOT NULL DEFAULT 0,
    ADD COLUMN calculo_faturamento        varchar(20),
    ADD COLUMN plano_contas_unificado     integer NOT NULL DEFAULT 0,
    ADD COLUMN mascara_cnpj               varchar(30) DEFAULT '99.999.999/9999-99',
    ADD COLUMN mascara_cpf                varchar(30) DEFAULT '999.999.999-99';

-- Currencies and indexes: display mask and symbol.
ALTER TABLE xarvo_fin.indice
    ADD COLUMN mascara varchar(30),
    ADD COLUMN cifra   varchar(10);

-- Quotes of an index, one per day.
CREATE TABLE xarvo_fin.cotacao_indice (
    codigo_indice integer NOT NULL REFERENCES xarvo_fin.indice,
    data          date NOT NULL,
    valor         numeric(18, 6) NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

-- The currency a company keeps its books in.
ALTER TABLE xarvo_fis.empresa ADD COLUMN codigo_indice integer REFERENCES xarvo_fin.indice;

-- The employee row as the finance screens read it: the login name in upper
-- case and whether the employee may change the cost distribution of an
-- approved title.
ALTER TABLE xarvo_rh.funcionario
    ADD COLUMN username varchar(30) GENERATED ALWAYS AS (upper(usuario)) STORED,
    ADD COLUMN alterar_distribuicao integer;

-- Title species ("DUP", "TIT", ...) and the species each user may use.
CREATE TABLE xarvo_fin.especie_titulo (
    sequencial_especie_titulo integer PRIMARY KEY,
    codigo_especie            varchar(10) NOT NULL UNIQUE,
    descricao                 varchar(60) NOT NULL
);
CREATE TABLE xarvo_fin.especie_titulo_usuario (
    id_especie_titulo integer NOT NULL REFERENCES xarvo_fin.especie_titulo,
    usuario           varchar(30) NOT NULL,
    PRIMARY KEY (id_especie_titulo, usuario)
);

-- Banks.
CREATE TABLE xarvo_fin.banco (
    codigo_banco integer PRIMARY KEY,
    nome         varchar(60) NOT NULL
);

-- Suppliers: 'A' active, 'I' inactive, 'B' blocked; their registered bank account.
CREATE TABLE xarvo_mat.fornecedor (
    codigo_fornecedor     integer PRIMARY KEY,
    razao_social          varchar(100) NOT NULL,
    nome_fantasia         varchar(60),
    cgc                   varchar(14),
    tipo_pessoa           varchar(1) NOT NULL DEFAULT 'J',
    situacao              varchar(1) NOT NULL DEFAULT 'A',
    id_entidade           integer REFERENCES xarvo_ven.entidade,
    codigo_banco          integer,
    codigo_agencia        varchar(10),
    digito_agencia        varchar(2),
    conta_corrente        varchar(20),
    digito_conta_corrente varchar(2)
);

-- The supplier's situation: 'B' while a block of the supplier is open,
-- else its registered situation.
CREATE TABLE xarvo_mat.bloqueio_fornecedor (
    codigo_fornecedor integer NOT NULL REFERENCES xarvo_mat.fornecedor,
    data_bloqueio     date NOT NULL,
    data_liberacao    date,
    motivo            varchar(200)
);
CREATE FUNCTION xarvo_mat.situacao_fornecedor(p_fornecedor numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM xarvo_mat.bloqueio_fornecedor b
                              WHERE b.codigo_fornecedor = p_fornecedor AND b.data_liberacao IS NULL)
                THEN 'B'
                ELSE (SELECT f.situacao FROM xarvo_mat.fornecedor f WHERE f.codigo_fornecedor = p_fornecedor) END
$$;

-- Customers that receive a payable title (rare): their person type.
ALTER TABLE xarvo_fin.cliente ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1) NOT NULL DEFAULT 'J';

-- Bank accounts of an entity, and of another entity paid through it.
CREATE SEQUENCE xarvo_fin.sq_conta_corrente_entidade;
CREATE TABLE xarvo_fin.conta_corrente_entidade (
    id_conta_corrente_entidade integer PRIMARY KEY,
    id_entidade                integer NOT NULL REFERENCES xarvo_ven.entidade,
    id_entidade_favorecido     integer REFERENCES xarvo_ven.entidade,
    tipo_pessoa                varchar(1),
    codigo_banco               integer REFERENCES xarvo_fin.banco,
    agencia                    varchar(10),
    digito_agencia             varchar(2),
    conta                      varchar(20),
    digito_conta               varchar(2)
);

-- Finance parameters of a company.
CREATE TABLE xarvo_fin.parametros (
    id_parametro                   integer NOT NULL UNIQUE,
    codigo_empresa                 integer PRIMARY KEY REFERENCES xarvo_fis.empresa,
    codigo_empresa_local_tit_pagar integer REFERENCES xarvo_fis.empresa,
    dias_vencimento_futuro_pagar   integer,
    dias_minimo_vencimento         integer,
    altera_titulo_pagar            integer NOT NULL DEFAULT 0,
    qtde_aprovacao_financeira      integer
);

-- Cost objects (cost centres) of a company.
CREATE TABLE xarvo_ger.objeto_custo (
    codigo_objeto_custo integer PRIMARY KEY,
    descricao           varchar(100) NOT NULL,
    codigo_empresa      integer REFERENCES xarvo_fis.empresa,
    ativo               integer NOT NULL DEFAULT 1
);

-- Budget commitments and the minimum due time of each, per parameter row.
CREATE TABLE xarvo_ger.empenho (
    codigo_empenho      integer PRIMARY KEY,
    descricao           varchar(100) NOT NULL,
    codigo_empresa      integer REFERENCES xarvo_fis.empresa,
    codigo_objeto_custo integer,
    conta_contabil      varchar(30)
);
CREATE TABLE xarvo_fin.parametros_empenho (
    id_parametro           integer NOT NULL REFERENCES xarvo_fin.parametros (id_parametro),
    codigo_empenho         integer NOT NULL REFERENCES xarvo_ger.empenho,
    dias_minimo_vencimento integer,
    PRIMARY KEY (id_parametro, codigo_empenho)
);

-- Accounting parameters by name.
CREATE TABLE xarvo_fis.parametro_contabil (
    nome    varchar(60) PRIMARY KEY,
    valor_n numeric,
    valor_c varchar(200)
);

-- The billing place a user gives the entry-note titles of a company.
CREATE TABLE xarvo_fin.parametro_local_cobranca (
    codigo_empresa       integer NOT NULL REFERENCES xarvo_fis.empresa,
    usuario              varchar(30) NOT NULL,
    codigo_empresa_local integer NOT NULL REFERENCES xarvo_fis.empresa,
    PRIMARY KEY (codigo_empresa, usuario)
);

-- Contracts and their kinds ("FO", "DP", "CG" may carry titles).
CREATE TABLE xarvo_fin.tipo_contrato (
    id_tipo_contrato integer PRIMARY KEY,
    descricao        varchar(60) NOT NULL,
    tipo             varchar(2) NOT NULL
);
CREATE TABLE xarvo_fin.contrato (
    id_contrato       integer PRIMARY KEY,
    id_tipo_contrato  integer NOT NULL REFERENCES xarvo_fin.tipo_contrato,
    codigo_fornecedor integer REFERENCES xarvo_mat.fornecedor,
    numero_contrato   varchar(30),
    descricao         varchar(100)
);

-- Enrolments of the academic origin.
CREATE TABLE xarvo_acad.curso (
    id_curso       integer PRIMARY KEY,
    codigo_empresa integer NOT NULL REFERENCES xarvo_fis.empresa,
    descricao      varchar(100) NOT NULL
);
CREATE TABLE xarvo_acad.serie (
    id_serie  integer PRIMARY KEY,
    id_curso  integer NOT NULL REFERENCES xarvo_acad.curso,
    descricao varchar(100) NOT NULL
);
CREATE TABLE xarvo_acad.matricula (
    numero_matricula integer PRIMARY KEY,
    id_serie         integer NOT NULL REFERENCES xarvo_acad.serie,
    nome_aluno       varchar(100)
);

-- Payable titles.
CREATE SEQUENCE xarvo_fin.sq_titulo_pagar START 5000;
CREATE TABLE xarvo_fin.titulo_pagar (
    sequencial_titulo_pagar       integer PRIMARY KEY,
    codigo_empresa                integer NOT NULL REFERENCES xarvo_fis.empresa,
    codigo_empresa_local          integer REFERENCES xarvo_fis.empresa,
    sequencial_especie_titulo     integer REFERENCES xarvo_fin.especie_titulo,
    origem                        varchar(1) NOT NULL DEFAULT 'D',
    numero_titulo                 varchar(30),
    numero_titulo_banco           varchar(30),
    codigo_fornecedor             integer REFERENCES xarvo_mat.fornecedor,
    codigo_cliente                integer REFERENCES xarvo_fin.cliente,
    codigo_favorecido             integer,
    id_conta_corrente_entidade    integer REFERENCES xarvo_fin.conta_corrente_entidade,
    razao_social_favorecido       varchar(100),
    tipo_pessoa_favorecido        varchar(1),
    cnpj_cpf_favorecido           varchar(14),
    data_emissao                  timestamp(0),
    data_vencimento_original      timestamp(0),
    data_vencimento               timestamp(0),
    valor                         numeric(15, 2) NOT NULL DEFAULT 0,
    codigo_indice                 integer REFERENCES xarvo_fin.indice,
    multa                         numeric(15, 2) DEFAULT 0,
    juros_multa                   numeric(9, 4) DEFAULT 0,
    mora_diaria                   numeric(15, 2) DEFAULT 0,
    juros_mora                    numeric(9, 4) DEFAULT 0,
    valor_juros                   numeric(15, 2) DEFAULT 0,
    desconto                      numeric(15, 2),
    tipo_desconto                 varchar(1) DEFAULT 'P',
    data_desconto                 timestamp(0),
    desconto_diario               numeric(15, 2) DEFAULT 0,
    abatimento                    numeric(15, 2) DEFAULT 0,
    despesas                      numeric(15, 2) DEFAULT 0,
    taxa_boleto                   numeric(15, 2),
    valor_carteira                numeric(15, 2),
    codigo_banco                  integer REFERENCES xarvo_fin.banco,
    codigo_objeto_custo           integer,
    codigo_empenho                integer,
    id_contrato                   integer,
    id_contrato_cambio            integer,
    data_fechamento_cambio        timestamp(0),
    valor_fechamento_cambio       numeric(18, 6) DEFAULT 0,
    documento                     varchar(60),
    observacao                    varchar(4000),
    observacao_pagfor             varchar(4000),
    modalidade_pagamento          varchar(2) DEFAULT '00',
    codigo_banco_fornecedor       integer,
    codigo_agencia_fornecedor     varchar(10),
    digito_agencia_fornecedor     varchar(2),
    conta_corrente_fornecedor     varchar(20),
    digito_conta_fornecedor       varchar(2),
    tipo_conta                    varchar(2),
    tipo_documento                varchar(2),
    finalidade_doc                varchar(5),
    instrucao                     varchar(5),
    carteira                      varchar(5),
    nosso_numero                  varchar(30),
    fator_vencimento              varchar(4),
    valor_documento               numeric(15, 2),
    campo_livre                   varchar(30),
    digito_codigo_barra           varchar(1),
    compra_gado_aprovada          integer,
    id_boletim_ocorrencia_dev     integer,
    id_boletim_ocorrencia_gnre    integer,
    sequencial_tributacao_entrada integer,
    id_cte_viagem                 integer,
    codigo_usuario                bigint,
    usuario_criacao               varchar(30),
    sequencial_nota_entrada       integer,
    id_adiantamento_fornecedor    integer,
    sequencial_romaneio           integer,
    data_baixa                    timestamp(0),
    valor_pago                    numeric(15, 2) DEFAULT 0,
    usuario_baixa                 varchar(30),
    codigo_tipo_baixa             integer,
    situacao_aprovacao            varchar(1) NOT NULL DEFAULT 'N',
    usuario_aprovacao_pagto       varchar(30),
    data_aprovacao_pagto          timestamp(0),
    status_pagfor                 varchar(2),
    data_baixa_pagfor             timestamp(0),
    pedido_cheque                 integer DEFAULT 0,
    data_criacao                  timestamp(0) DEFAULT xarvo.sysdate(),
    data_envio                    timestamp(0),
    data_integracao               timestamp(0),
    id_integracao_contabil        integer,
    usuario_redirecionamento      varchar(30),
    data_redirecionamento         timestamp(0),
    justificativa                 varchar(4000),
    finalidade_cheque             varchar(200),
    finalidade_titulo             varchar(200),
    codigo_representante          integer,
    ano_nosso_numero              integer,
    excluir_fluxo_caixa           integer DEFAULT 0,
    titulo_icms_frete             integer DEFAULT 0,
    pagamento_antecipado_liberado integer DEFAULT 0,
    numero_recno_dataflex         integer
);
CREATE INDEX ON xarvo_fin.titulo_pagar (numero_titulo);
CREATE INDEX ON xarvo_fin.titulo_pagar (codigo_fornecedor);

-- Visto ('V'), approval ('A') and rejection ('R') events of a title.
CREATE TABLE xarvo_fin.titulo_pagar_aprovacao (
    sequencial_titulo_pagar integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    tipo                    varchar(1) NOT NULL,
    usuario                 varchar(30) NOT NULL,
    data                    timestamp(0) NOT NULL
);
CREATE INDEX ON xarvo_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar);

-- Foreign-exchange contracts of a title.
CREATE TABLE xarvo_fin.contrato_cambio (
    id_contrato_cambio      integer PRIMARY KEY,
    sequencial_titulo_pagar integer REFERENCES xarvo_fin.titulo_pagar,
    numero_contrato         varchar(30),
    valor_cambio            numeric(18, 6) NOT NULL
);

-- Payment modalities of a title (the modality editor keeps the rest of
-- the row).
CREATE SEQUENCE xarvo_fin.sq_titulo_pagar_modalidade;
CREATE TABLE xarvo_fin.titulo_pagar_modalidade (
    id_titulo_pagar_modalidade integer PRIMARY KEY,
    sequencial_titulo_pagar    integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    descricao_modalidade       varchar(100),
    valor                      numeric(15, 2)
);
CREATE INDEX ON xarvo_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);

-- Bank accounts of the company and their movements.
CREATE TABLE xarvo_fin.agencia (
    codigo_banco   integer NOT NULL REFERENCES xarvo_fin.banco,
    codigo_agencia varchar(10) NOT NULL,
    nome           varchar(60),
    PRIMARY KEY (codigo_banco, codigo_agencia)
);
CREATE TABLE xarvo_fin.conta_corrente (
    id_conta_corrente integer PRIMARY KEY,
    codigo_banco      integer NOT NULL,
    codigo_agencia    varchar(10) NOT NULL,
    numero_conta      varchar(20) NOT NULL,
    FOREIGN KEY (codigo_banco, codigo_agencia) REFERENCES xarvo_fin.agencia
);
CREATE TABLE xarvo_fin.movimento_bancario (
    sequencial_movimento_bancario integer PRIMARY KEY,
    id_conta_corrente             integer NOT NULL REFERENCES xarvo_fin.conta_corrente,
    tipo_movimento                varchar(10),
    documento                     varchar(30),
    data                          timestamp(0)
);

-- Payments of a title (written by the write-off programs, read here).
-- valor_bruto is in the title's currency; estorno <> 0 reverses a payment.
CREATE TABLE xarvo_fin.pagamento_titulo (
    id_pagamento_titulo           integer PRIMARY KEY,
    sequencial_titulo_pagar       integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    sequencial_movimento_bancario integer REFERENCES xarvo_fin.movimento_bancario,
    id_titulo_pagar_modalidade    integer REFERENCES xarvo_fin.titulo_pagar_modalidade,
    data_pagamento                timestamp(0) NOT NULL,
    valor_bruto                   numeric(15, 2) NOT NULL DEFAULT 0,
    acrescimos                    numeric(15, 2) NOT NULL DEFAULT 0,
    descontos                     numeric(15, 2) NOT NULL DEFAULT 0,
    valor_liquido                 numeric(15, 2) NOT NULL DEFAULT 0,
    moeda_pagamento               integer REFERENCES xarvo_fin.indice,
    valor_cotacao                 numeric(18, 6),
    estorno                       integer NOT NULL DEFAULT 0
);
CREATE INDEX ON xarvo_fin.pagamento_titulo (sequencial_titulo_pagar);

-- Electronic-payment items; a null retorno: the bank has not answered yet.
CREATE TABLE xarvo_fin.item_pagamento_eletronico (
    id_item_pagamento_eletronico integer PRIMARY KEY,
    sequencial_titulo_pagar      integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    data_envio                   timestamp(0),
    retorno                      varchar(10)
);

-- Cost distribution of a title (the distribution tab keeps these rows).
CREATE SEQUENCE xarvo_fin.sq_custo_titulo_pagar;
CREATE TABLE xarvo_fin.custo_titulo_pagar (
    id_custo_titulo_pagar   integer PRIMARY KEY,
    sequencial_titulo_pagar integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    codigo_empenho          integer REFERENCES xarvo_ger.empenho,
    codigo_objeto_custo     integer REFERENCES xarvo_ger.objeto_custo,
    conta_contabil          varchar(30),
    valor                   numeric(15, 2) NOT NULL DEFAULT 0,
    percentual              numeric(9, 4),
    observacao              varchar(4000),
    id_historico            integer
);
CREATE INDEX ON xarvo_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- Occurrence kinds and the occurrences of a title.
CREATE TABLE xarvo_fin.ocorrencia_pagar (
    id_ocorrencia_pagar integer PRIMARY KEY,
    descricao           varchar(100) NOT NULL,
    complemento         integer NOT NULL DEFAULT 0,
    tipo_complemento    varchar(1),
    campo_modificacao   varchar(1),
    tipo_modificacao    varchar(1),
    atualiza_titulo     integer NOT NULL DEFAULT 0
);
-- Users barred from an occurrence kind.
CREATE TABLE xarvo_fin.ocorrencia_pagar_bloqueio (
    id_ocorrencia_pagar integer NOT NULL REFERENCES xarvo_fin.ocorrencia_pagar,
    usuario             varchar(30) NOT NULL,
    PRIMARY KEY (id_ocorrencia_pagar, usuario)
);
CREATE SEQUENCE xarvo_fin.sq_historico_ocorrencia;
CREATE TABLE xarvo_fin.historico_ocorrencia (
    id_historico_ocorrencia integer PRIMARY KEY,
    sequencial_titulo_pagar integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    id_ocorrencia_pagar     integer NOT NULL REFERENCES xarvo_fin.ocorrencia_pagar,
    data                    timestamp(0) NOT NULL,
    complemento             varchar(100),
    observacao              varchar(1024),
    usuario                 varchar(30)
);
CREATE INDEX ON xarvo_fin.historico_ocorrencia (sequencial_titulo_pagar);

-- Currency conversions: which titles were converted into which.
CREATE TABLE xarvo_fin.item_conversao_pagar (
    id_item_conversao_pagar   integer PRIMARY KEY,
    sequencial_conversao      integer NOT NULL,
    sequencial_titulo_origem  integer REFERENCES xarvo_fin.titulo_pagar,
    sequencial_titulo_destino integer REFERENCES xarvo_fin.titulo_pagar
);

-- What operators write here: titles (never deleted). The cost lines are
-- replaced by the distribution routines (305_payables_routines.sql), which
-- run with the caller's rights.
GRANT INSERT, UPDATE ON xarvo_fin.titulo_pagar TO xarvo_user;
GRANT INSERT, DELETE ON xarvo_fin.custo_titulo_pagar TO xarvo_user;
