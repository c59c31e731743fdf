-- Advances of a purchase order and where they meet accounts payable: the
-- advance lines with their payee account and the title generated for them,
-- the producer's registered bank accounts, the accounts linked to an order
-- for its settlement, supplier advances of the payables module, and the
-- discount tables a company keeps and each order carries a copy of.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Registered bank accounts: holder, state, the advance type they were
-- registered for, account kind and the payee's person type and taxpayer number.
ALTER TABLE xarvo_fin.conta_corrente_entidade
    ADD COLUMN IF NOT EXISTS nome                   varchar(100),
    ADD COLUMN IF NOT EXISTS ativa                  integer NOT NULL DEFAULT 1,   -- 1 active, 0 inactive
    ADD COLUMN IF NOT EXISTS tipo                   varchar(20),
    ADD COLUMN IF NOT EXISTS tipo_conta             integer NOT NULL DEFAULT 1,   -- 1 current, else savings
    ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido varchar(1),
    ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido    varchar(20);
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_entidade
    ON xarvo_fin.conta_corrente_entidade (id_entidade, codigo_banco, agencia, conta);

-- The ledger account a company's purchase-tax advances are booked on.
ALTER TABLE xarvo_pec.parametros ADD COLUMN IF NOT EXISTS empenho_adiantamento_icms integer;

-- Companies whose ledger accounts a company may use (its branches).
CREATE TABLE IF NOT EXISTS xarvo_fis.filial (
    codigo_empresa        integer NOT NULL REFERENCES xarvo_fis.empresa,
    codigo_empresa_filial integer NOT NULL REFERENCES xarvo_fis.empresa,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);

-- Advances -----------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_adiantamento_compra_gado START 100;
CREATE TABLE IF NOT EXISTS xarvo_pec.adiantamento_compra_gado (
    id_adiantamento_compra_gado integer PRIMARY KEY,
    id_ordem_compra_gado        integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    data_pagamento              timestamp(0),
    valor                       numeric(15, 2),
    tipo                        varchar(20)
        CHECK (tipo IN ('COMPRA', 'ICMS COMPRA', 'FRETE', 'ICMS FRETE', 'TAXA', 'GTA', 'OUTROS')),
    favorecido                  varchar(100),
    cnpj_cpf_favorecido         varchar(20),
    tipo_pessoa_favorecido      varchar(1) CHECK (tipo_pessoa_favorecido IN ('J', 'F')),
    codigo_banco                integer,            -- a bank code the bank table may not know
    agencia                     varchar(10),
    digito_agencia              varchar(2),
    conta_corrente              varchar(20),
    digito_conta_corrente       varchar(2),
    tipo_conta                  integer NOT NULL DEFAULT 1,   -- 1 current, 2 savings
    deduz_acerto_final          integer NOT NULL DEFAULT 1,
    sequencial_especie_titulo   integer REFERENCES xarvo_fin.especie_titulo,
    codigo_empenho              integer,
    codigo_empresa_local        integer REFERENCES xarvo_fis.empresa,
    sequencial_titulo_pagar     integer REFERENCES xarvo_fin.titulo_pagar
);
CREATE INDEX IF NOT EXISTS adiantamento_compra_gado_ordem
    ON xarvo_pec.adiantamento_compra_gado (id_ordem_compra_gado);

-- The amount of the order's purchase-tax advance: the order's ICMS.
CREATE OR REPLACE FUNCTION xarvo_pec.pkg_adiantamento_compra_gado_valor_adiantamento_icms(p_ordem numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(o.valor_icms, 0) FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = p_ordem
$$;

-- Supplier advances of the payables module (352_payables_documents.sql): the
-- payable title each was paid through. A title of origin 'A' is tied to its
-- supplier advance through titulo_pagar.id_adiantamento_fornecedor.
ALTER TABLE xarvo_fin.adiantamento_fornecedor ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar integer;
CREATE INDEX IF NOT EXISTS adiantamento_fornecedor_titulo ON xarvo_fin.adiantamento_fornecedor (sequencial_titulo_pagar);

-- Accounts of the producer an order is settled into -------------------------------------
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_acerto_conta_bancaria START 100;
CREATE TABLE IF NOT EXISTS xarvo_pec.acerto_conta_bancaria (
    id_acerto_conta_bancaria   integer PRIMARY KEY,
    id_ordem_compra_gado       integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_conta_corrente_entidade integer NOT NULL REFERENCES xarvo_fin.conta_corrente_entidade
);

-- Discount tables ------------------------------------------------------------------------
ALTER TABLE xarvo_pec.classificacao_pesagem
    ADD COLUMN IF NOT EXISTS peso_inicial numeric(12, 3),
    ADD COLUMN IF NOT EXISTS peso_final   numeric(12, 3);

CREATE TABLE IF NOT EXISTS xarvo_pec.tabela_desconto (
    id_tabela_desconto       integer PRIMARY KEY,
    codigo_empresa           integer NOT NULL REFERENCES xarvo_fis.empresa,
    id_classificacao_pesagem integer NOT NULL REFERENCES xarvo_pec.classificacao_pesagem,
    id_tipificacao_gado      integer NOT NULL REFERENCES xarvo_pec.tipificacao_gado,
    id_qualidade_carcaca     integer NOT NULL REFERENCES xarvo_pec.qualidade_carcaca,
    percentual_desconto      numeric(9, 4) NOT NULL DEFAULT 0
);

CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_ordem_compra_tabela_descont START 100;
CREATE TABLE IF NOT EXISTS xarvo_pec.ordem_compra_tabela_desconto (
    id_oc_tabela_desconto integer PRIMARY KEY,
    id_tabela_desconto    integer NOT NULL REFERENCES xarvo_pec.tabela_desconto,
    id_ordem_compra_gado  integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    percentual_desconto   numeric(9, 4) NOT NULL DEFAULT 0,
    data_criacao          timestamp(0),
    usuario_criacao       varchar(30),
    data_alteracao        timestamp(0),
    usuario_alteracao     varchar(30),
    UNIQUE (id_ordem_compra_gado, id_tabela_desconto)
);
