-- What a payable title is tied to, as the title editor's read-only tabs show
-- it: the entry notes and their due-date rows and attachments, the supplier
-- advances with their refunds, payments made with an advance, conversions, and the cancellations of payments
-- and of electronic payments. These rows are written by other programs.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Entry notes as the tabs list them.
CREATE TABLE IF NOT EXISTS xarvo_mat.categoria_entrada (
    codigo_categoria integer PRIMARY KEY,
    descricao        varchar(60) NOT NULL
);
ALTER TABLE xarvo_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS codigo_especie   varchar(10),
    ADD COLUMN IF NOT EXISTS serie            varchar(5),
    ADD COLUMN IF NOT EXISTS data_emissao     timestamp(0),
    ADD COLUMN IF NOT EXISTS codigo_categoria integer REFERENCES xarvo_mat.categoria_entrada;

-- The due dates of an entry note and the title paying each.
CREATE TABLE IF NOT EXISTS xarvo_mat.vencimentos_nota (
    id_vencimento_nota      integer PRIMARY KEY,
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    sequencial_titulo_pagar integer REFERENCES xarvo_fin.titulo_pagar,
    data_vencimento         timestamp(0),
    valor_pago              numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS vencimentos_nota_nota ON xarvo_mat.vencimentos_nota (sequencial_nota_entrada);
CREATE INDEX IF NOT EXISTS vencimentos_nota_titulo ON xarvo_mat.vencimentos_nota (sequencial_titulo_pagar);

-- Files attached to an entry note.
CREATE TABLE IF NOT EXISTS xarvo_mat.nota_entrada_anexos (
    id_nota_entrada_anexos  integer PRIMARY KEY,
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    descricao               varchar(250),
    nome_arquivo            varchar(255) NOT NULL,
    arquivo                 bytea
);
CREATE INDEX IF NOT EXISTS nota_entrada_anexos_nota ON xarvo_mat.nota_entrada_anexos (sequencial_nota_entrada);

-- Supplier advances and the receivable titles that refund them.
CREATE TABLE IF NOT EXISTS xarvo_fin.adiantamento_fornecedor (
    id_adiantamento_fornecedor integer PRIMARY KEY,
    codigo_fornecedor          integer REFERENCES xarvo_mat.fornecedor,
    valor_adiantamento         numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_fin.titulo_receber (
    sequencial_titulo_receber integer PRIMARY KEY,
    numero_titulo             varchar(30),
    valor                     numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_fin.recebimento_titulo (
    id_recebimento_titulo     integer PRIMARY KEY,
    sequencial_titulo_receber integer NOT NULL REFERENCES xarvo_fin.titulo_receber,
    data_recebimento          timestamp(0) NOT NULL,
    valor                     numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS xarvo_fin.adiantamento_resarcimento (
    id_adiantamento_fornecedor integer NOT NULL REFERENCES xarvo_fin.adiantamento_fornecedor,
    sequencial_titulo_receber  integer NOT NULL REFERENCES xarvo_fin.titulo_receber,
    PRIMARY KEY (id_adiantamento_fornecedor, sequencial_titulo_receber)
);
-- What is still open of a receivable title at a date.
CREATE OR REPLACE FUNCTION xarvo_fin.pkg_titulo_receber_valor_aberto(p_titulo numeric, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT t.valor - coalesce((SELECT sum(r.valor) FROM xarvo_fin.recebimento_titulo r
                                WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                  AND r.data_recebimento <= p_data), 0)
      FROM xarvo_fin.titulo_receber t WHERE t.sequencial_titulo_receber = p_titulo
$$;

-- Titles paid with an advance: the paid title, the advance title and the amount.
CREATE TABLE IF NOT EXISTS xarvo_fin.pagamento_tit_com_adiantamento (
    id_pagamento_tit_com_adiantamento integer PRIMARY KEY,
    sequencial_titulo_pagar           integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    sequencial_titulo_adiantamento    integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    data_baixa                        timestamp(0) NOT NULL,
    valor_pago                        numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_titulo
    ON xarvo_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_adiantamento
    ON xarvo_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);

-- Travel advances (their titles are no supplier advances).
CREATE TABLE IF NOT EXISTS xarvo_ven.adiantamento_viagem (
    id_adiantamento_viagem  integer PRIMARY KEY,
    sequencial_titulo_pagar integer REFERENCES xarvo_fin.titulo_pagar
);

-- Conversions: when, and the value each item took from its origin title.
CREATE TABLE IF NOT EXISTS xarvo_fin.conversao_pagar (
    sequencial_conversao integer PRIMARY KEY,
    data_conversao       timestamp(0) NOT NULL
);
ALTER TABLE xarvo_fin.item_conversao_pagar ADD COLUMN IF NOT EXISTS valor numeric(15, 2);

-- Cancelled write-offs ('P' of payable titles) and cancelled electronic payments.
CREATE TABLE IF NOT EXISTS xarvo_fin.historico_cancelamento_liquida (
    id_historico_cancelamento integer PRIMARY KEY,
    tipo                      varchar(1) NOT NULL,
    sequencial_titulo         integer NOT NULL,
    data                      timestamp(0),
    valor                     numeric(15, 2),
    usuario                   varchar(30),
    data_criacao              timestamp(0) NOT NULL
);
CREATE INDEX IF NOT EXISTS historico_cancelamento_liquida_titulo
    ON xarvo_fin.historico_cancelamento_liquida (tipo, sequencial_titulo);
CREATE TABLE IF NOT EXISTS xarvo_fin.historico_cancelamento_pagfor (
    id_historico_cancelamento_pagfor integer PRIMARY KEY,
    sequencial_titulo_pagar          integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    data_envio                       timestamp(0),
    retorno                          varchar(1),
    valor                            numeric(15, 2),
    usuario                          varchar(30),
    data_cancelamento                timestamp(0) NOT NULL,
    motivo                           varchar(250)
);
CREATE INDEX IF NOT EXISTS historico_cancelamento_pagfor_titulo
    ON xarvo_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar);

-- Approval events in the order they happened.
ALTER TABLE xarvo_fin.titulo_pagar_aprovacao ADD COLUMN IF NOT EXISTS id_titulo_pagar_aprovacao serial;
