-- Settlements of a purchase order as the settlement windows and the
-- settlement statement read them: the settlement row the database computes,
-- its payment lines, the company settings of the statement, and the outbox
-- of the settlement e-mail (queued only; another component sends it).
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Settlement rows ------------------------------------------------------------------
-- situacao_acerto: 'C' the settlement in force (the list shows these).
ALTER TABLE xarvo_pec.acerto
    ADD COLUMN IF NOT EXISTS data                    timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario                 varchar(30),
    ADD COLUMN IF NOT EXISTS id_propriedade_rural    integer REFERENCES xarvo_pec.propriedade_rural,
    ADD COLUMN IF NOT EXISTS sequencial_nota_entrada integer REFERENCES xarvo_mat.nota_entrada,
    ADD COLUMN IF NOT EXISTS valor_bruto             numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS icms_origem             numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_funrural       numeric(9, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_liquido           numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS situacao_acerto         varchar(1) NOT NULL DEFAULT 'C',
    ADD COLUMN IF NOT EXISTS data_icms               timestamp(0),
    ADD COLUMN IF NOT EXISTS cidade_icms             varchar(60),
    ADD COLUMN IF NOT EXISTS especie_icms            varchar(20),
    ADD COLUMN IF NOT EXISTS documento_icms          varchar(4000),
    ADD COLUMN IF NOT EXISTS serie_icms              varchar(10),
    ADD COLUMN IF NOT EXISTS valor_fundesa_cabeca    numeric(15, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS acerto_pessoa_juridica  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_fundepec       numeric(9, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_fundeinfra     numeric(9, 4) NOT NULL DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_acerto START 1000;
CREATE INDEX IF NOT EXISTS acerto_ordem ON xarvo_pec.acerto (id_ordem_compra_gado);
CREATE INDEX IF NOT EXISTS acerto_lote_lote ON xarvo_pec.acerto_lote (id_lote_abate);

ALTER TABLE xarvo_pec.acerto_nota_fiscal ADD COLUMN IF NOT EXISTS tipo_nota varchar(1);
ALTER TABLE xarvo_mat.nota_entrada ADD COLUMN IF NOT EXISTS desconto_tfsa numeric(15, 2) NOT NULL DEFAULT 0;

-- Taxes of an entry invoice (5 IRRF, 11 CSLL; tributacao 1 = withheld).
CREATE TABLE IF NOT EXISTS xarvo_mat.tributacao_entrada (
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada ON DELETE CASCADE,
    codigo_tipo_tributacao  integer NOT NULL,
    codigo_tipo_imposto     integer NOT NULL,
    imposto_creditado       numeric(15, 2) NOT NULL DEFAULT 0
);

-- How the net value of a settlement is paid. situacao_pagamento 'C': the
-- line in force. New lines take their key from the sequence.
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_acerto_forma_pagamento START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.acerto_forma_pagamento (
    id_acerto_forma_pagamento integer PRIMARY KEY DEFAULT nextval('xarvo_pec.sq_acerto_forma_pagamento'),
    id_acerto                 integer NOT NULL REFERENCES xarvo_pec.acerto ON DELETE CASCADE,
    codigo_forma_pagamento    integer NOT NULL REFERENCES xarvo_mat.forma_pagamento,
    sequencial_especie_titulo integer NOT NULL REFERENCES xarvo_fin.especie_titulo,
    data                      timestamp(0),
    percentagem               numeric(9, 4),
    valor                     numeric(15, 2),
    sequencial_titulo_pagar   integer,
    codigo_empenho            integer NOT NULL REFERENCES xarvo_ger.empenho,
    situacao_pagamento        varchar(1) NOT NULL DEFAULT 'C'
);
CREATE INDEX IF NOT EXISTS acerto_forma_pagamento_acerto ON xarvo_pec.acerto_forma_pagamento (id_acerto);

-- What the classes of a carcass tell the statement (shared with the weighing).
ALTER TABLE xarvo_pec.classificacao_pesagem
    ADD COLUMN IF NOT EXISTS peso_inicial numeric(10, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_final   numeric(10, 2) NOT NULL DEFAULT 999.99;
ALTER TABLE xarvo_pec.tipificacao_gado
    ADD COLUMN IF NOT EXISTS sigla    varchar(10),
    ADD COLUMN IF NOT EXISTS graxaria integer;

-- Commitments that are ledger accounts of a company (unified chart of
-- accounts) and the branches of a company.
ALTER TABLE xarvo_fis.conta_contabil
    ADD COLUMN IF NOT EXISTS codigo_empresa integer REFERENCES xarvo_fis.empresa,
    ADD COLUMN IF NOT EXISTS conta          integer;
CREATE TABLE IF NOT EXISTS xarvo_fis.filial (
    codigo_empresa        integer NOT NULL REFERENCES xarvo_fis.empresa,
    codigo_empresa_filial integer NOT NULL REFERENCES xarvo_fis.empresa,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);

-- Settings of the statement ---------------------------------------------------------
ALTER TABLE xarvo.config_xarvo
    ADD COLUMN IF NOT EXISTS grupo_empenho                 integer,
    ADD COLUMN IF NOT EXISTS layout_romaneio_ordem_compra  varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_pais_empresa           integer NOT NULL DEFAULT 55;
-- layout_acerto: 'A', 'B' or 'C'. (funcao, the short-cut of the hidden
-- "Visualizar Tudo" item, comes with the weighing's settings.)
ALTER TABLE xarvo_pec.parametros
    ADD COLUMN IF NOT EXISTS layout_acerto                  varchar(1) NOT NULL DEFAULT 'B',
    ADD COLUMN IF NOT EXISTS impr_frete_comiss_despesa_gta  integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS descricao_campo_fundepec       varchar(60) DEFAULT 'FundePec',
    ADD COLUMN IF NOT EXISTS descricao_campo_fundeinfra     varchar(60) DEFAULT 'FundeInfra',
    ADD COLUMN IF NOT EXISTS aliquota_fundepec              numeric(9, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS aliquota_fundeinfra            numeric(9, 4) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_desclassificacao_banda integer NOT NULL DEFAULT 0;
ALTER TABLE xarvo_fis.empresa ADD COLUMN IF NOT EXISTS e_mail_comprador varchar(200);

-- A producer's further e-mail addresses; 'PE' personal.
CREATE TABLE IF NOT EXISTS xarvo_ven.entidade_email (
    id_entidade_email integer PRIMARY KEY,
    id_entidade       integer NOT NULL REFERENCES xarvo_ven.entidade ON DELETE CASCADE,
    tipo              varchar(2) NOT NULL,
    email             varchar(200) NOT NULL
);

-- The outbox ------------------------------------------------------------------------
-- Processes that send notifications, with their sender and text templates.
CREATE TABLE IF NOT EXISTS xarvo.processo_notificacao (
    id_processo_notificacao integer PRIMARY KEY,
    descricao               varchar(100) NOT NULL,
    remetente_default       varchar(200)
);
CREATE TABLE IF NOT EXISTS xarvo.auto_texto (
    id_auto_texto           integer PRIMARY KEY,
    id_processo_notificacao integer NOT NULL REFERENCES xarvo.processo_notificacao,
    nome                    varchar(100),
    assunto                 varchar(400),
    mensagem                text
);
-- Queued messages: ENVIADO = 0 until the sending component takes them.
CREATE SEQUENCE IF NOT EXISTS xarvo.sq_notificacao START 1;
CREATE SEQUENCE IF NOT EXISTS xarvo.sq_notificacao_anexo START 1;
CREATE TABLE IF NOT EXISTS xarvo.notificacao (
    id_notificacao          integer PRIMARY KEY,
    id_processo_notificacao integer REFERENCES xarvo.processo_notificacao,
    data_criacao            timestamp(0) NOT NULL,
    usuario_criacao         varchar(30) NOT NULL,
    tipo                    varchar(1) NOT NULL,   -- 'E' e-mail
    remetente               varchar(200),
    destinatario            varchar(1000),
    assunto                 varchar(400),
    mensagem                text,
    enviado                 integer NOT NULL DEFAULT 0,
    tabela                  varchar(60),
    chave                   numeric,
    codigo_empresa          integer REFERENCES xarvo_fis.empresa
);
CREATE TABLE IF NOT EXISTS xarvo.notificacao_anexo (
    id_notificacao_anexo integer PRIMARY KEY,
    id_notificacao       integer NOT NULL REFERENCES xarvo.notificacao ON DELETE CASCADE,
    anexo                bytea NOT NULL,
    nome_arquivo         varchar(255) NOT NULL
);
CREATE INDEX IF NOT EXISTS notificacao_anexo_notificacao ON xarvo.notificacao_anexo (id_notificacao);

-- Routines of the statement -----------------------------------------------------------

-- The purchase unit of a company: '@' when it buys by the arroba.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_param_ordem_compra_gado_unidade_compra(p_empresa numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p.unidade_compra = 'A' THEN '@' ELSE COALESCE(p.unidade_compra, 'K') END
      FROM xarvo_pec.parametro_ordem_compra_gado p WHERE p.codigo_empresa = p_empresa
$$;

-- The due dates of a lot's settlements, as one text.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_lote_abate_vencimento_acerto(p_lote numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT to_char(f.data, 'DD/MM/YYYY'), ', ')
      FROM xarvo_pec.acerto_lote al
      JOIN xarvo_pec.acerto a ON a.id_acerto = al.id_acerto AND a.cancelado = 0
      JOIN xarvo_pec.acerto_forma_pagamento f ON f.id_acerto = a.id_acerto AND f.situacao_pagamento = 'C'
     WHERE al.id_lote_abate = p_lote
$$;

-- What the statement reads of the slaughter (shared with the weighing): the
-- band weights of a carcass, the slaughter record with the animal's age,
-- and the fetus weighings of a record.
ALTER TABLE xarvo_pec.carcaca_pesagem
    ADD COLUMN IF NOT EXISTS peso1 numeric(9, 2),
    ADD COLUMN IF NOT EXISTS peso2 numeric(9, 2);
CREATE TABLE IF NOT EXISTS xarvo_pec.registro_abate (
    id_registro_abate  integer PRIMARY KEY,
    id_carcaca_pesagem integer NOT NULL REFERENCES xarvo_pec.carcaca_pesagem ON DELETE CASCADE,
    id_lote_abate      integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    sequencia_abate    integer NOT NULL
);
ALTER TABLE xarvo_pec.registro_abate ADD COLUMN IF NOT EXISTS id_idade integer REFERENCES xarvo_pec.idade;
ALTER TABLE xarvo_pec.idade ADD COLUMN IF NOT EXISTS meses_inicio integer NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS xarvo_pec.pesagem_feto (
    id_pesagem_feto   integer PRIMARY KEY,
    id_registro_abate integer NOT NULL REFERENCES xarvo_pec.registro_abate ON DELETE CASCADE,
    peso              numeric(9, 3) NOT NULL,
    tara              numeric(9, 3),
    data_estorno      timestamp(0)
);

-- Fund contributions: the state list price of each fund, the species items
-- of an entry invoice with their list values.
ALTER TABLE xarvo_pec.pauta_compra_gado
    ADD COLUMN IF NOT EXISTS valor_fundepec   numeric(15, 2),
    ADD COLUMN IF NOT EXISTS valor_fundeinfra numeric(15, 2);
CREATE TABLE IF NOT EXISTS xarvo_pec.item_especie_nota (
    id_item_especie_nota        integer PRIMARY KEY,
    sequencial_nota_entrada     integer NOT NULL REFERENCES xarvo_mat.nota_entrada ON DELETE CASCADE,
    id_especie_gado             integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    quantidade                  numeric(12, 1) NOT NULL DEFAULT 0,
    valor_unit_pauta_fundepec   numeric(15, 4) NOT NULL DEFAULT 0,
    valor_unit_pauta_fundeinfra numeric(15, 4) NOT NULL DEFAULT 0
);

-- ICMS collection guides paid for an order's entry invoices.
ALTER TABLE xarvo_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS valor_icms               numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_natureza_operacao numeric(10, 3),
    ADD COLUMN IF NOT EXISTS uf                       varchar(2);
CREATE TABLE IF NOT EXISTS xarvo_pec.ordem_compra_guia_rec_icms (
    id_ordem_compra_guia_rec_icms integer PRIMARY KEY,
    id_ordem_compra_gado          integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    sequencial_nota_entrada       integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    numero_guia                   varchar(40),
    valor_pagamento               numeric(15, 2) NOT NULL DEFAULT 0,
    frete                         numeric(15, 2) NOT NULL DEFAULT 0,
    icms_pauta                    numeric(15, 2) NOT NULL DEFAULT 0,
    taxa                          numeric(15, 2) NOT NULL DEFAULT 0,
    aproveitamento                numeric(15, 2) NOT NULL DEFAULT 0
);
