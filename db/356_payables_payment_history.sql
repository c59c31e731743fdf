-- The payments of a title as its history shows them, beside the bank
-- payments: invoice settlements, settlements awaiting approval in the
-- workflow, and reversed payments (the payment leaves the bank payments and
-- is kept here with the movement that reversed it). Written by other
-- programs; the title editor reads them.
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo_fin.pagamento_titulo
    ADD COLUMN IF NOT EXISTS codigo_tipo_baixa integer,
    ADD COLUMN IF NOT EXISTS usuario           varchar(30),
    ADD COLUMN IF NOT EXISTS data_criacao      timestamp(0),
    ADD COLUMN IF NOT EXISTS observacao        varchar(250);
-- 'C': the movement was conciliated with the bank statement.
ALTER TABLE xarvo_fin.movimento_bancario ADD COLUMN IF NOT EXISTS situacao varchar(1);

CREATE TABLE IF NOT EXISTS xarvo_fin.pagamento_fatura (
    id_pagamento_fatura       integer PRIMARY KEY,
    sequencial_titulo_pagar   integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    data_pagamento            timestamp(0) NOT NULL,
    codigo_tipo_baixa         integer,
    usuario                   varchar(30),
    data_criacao              timestamp(0),
    juros                     numeric(15, 2) NOT NULL DEFAULT 0,
    multa                     numeric(15, 2) NOT NULL DEFAULT 0,
    desconto                  numeric(15, 2) NOT NULL DEFAULT 0,
    abatimento                numeric(15, 2) NOT NULL DEFAULT 0,
    valor_bruto               numeric(15, 2) NOT NULL DEFAULT 0,
    valor_liquido             numeric(15, 2) NOT NULL DEFAULT 0,
    -- Set when the settlement came from a returned-goods note.
    sequencial_nota_devolucao integer REFERENCES xarvo_mat.nota_entrada,
    observacao                varchar(250)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_titulo ON xarvo_fin.pagamento_fatura (sequencial_titulo_pagar);

-- Settlements in the approval workflow: 'P' pending.
CREATE TABLE IF NOT EXISTS xarvo_ger.pagamento_fatura_wf (
    id_pagamento_fatura_wf  integer PRIMARY KEY,
    sequencial_titulo_pagar integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    situacao                varchar(1) NOT NULL,
    data_pagamento          timestamp(0) NOT NULL,
    codigo_tipo_baixa       integer,
    usuario                 varchar(30),
    data_criacao            timestamp(0),
    juros                   numeric(15, 2) NOT NULL DEFAULT 0,
    multa                   numeric(15, 2) NOT NULL DEFAULT 0,
    desconto                numeric(15, 2) NOT NULL DEFAULT 0,
    abatimento              numeric(15, 2) NOT NULL DEFAULT 0,
    valor_bruto             numeric(15, 2) NOT NULL DEFAULT 0,
    valor_liquido           numeric(15, 2) NOT NULL DEFAULT 0,
    observacao              varchar(250)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_wf_titulo ON xarvo_ger.pagamento_fatura_wf (sequencial_titulo_pagar);

CREATE TABLE IF NOT EXISTS xarvo_fin.estorno_pagamento_titulo (
    id_estorno_pagamento_titulo   integer PRIMARY KEY,
    sequencial_titulo_pagar       integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    data_pagamento                timestamp(0) NOT NULL,
    codigo_tipo_baixa             integer,
    valor_bruto                   numeric(15, 2) NOT NULL DEFAULT 0,
    acrescimos                    numeric(15, 2) NOT NULL DEFAULT 0,
    descontos                     numeric(15, 2) NOT NULL DEFAULT 0,
    valor_liquido                 numeric(15, 2) NOT NULL DEFAULT 0,
    moeda_pagamento               integer REFERENCES xarvo_fin.indice,
    valor_cotacao                 numeric(18, 6),
    -- The payment's movement and the one that reversed it.
    sequencial_movimento_bancario integer REFERENCES xarvo_fin.movimento_bancario,
    sequencial_movimento_estorno  integer REFERENCES xarvo_fin.movimento_bancario,
    data_estorno                  timestamp(0) NOT NULL,
    usuario                       varchar(30),
    data_criacao                  timestamp(0),
    observacao                    varchar(250)
);
CREATE INDEX IF NOT EXISTS estorno_pagamento_titulo_titulo ON xarvo_fin.estorno_pagamento_titulo (sequencial_titulo_pagar);
