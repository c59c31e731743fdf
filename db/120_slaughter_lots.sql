-- Slaughter lots of an order and their prices: the lot columns the lots page
-- lists and writes, the lot-price rows (one per classification,
-- typification, carcass quality, age band and weight kind) that the weighing
-- closing and the live-weight negotiation generate and the editor corrects,
-- the pens of a lot with the receiving items they hold, and what a
-- settlement adds to a lot's totals.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Lots ---------------------------------------------------------------------------
-- The lot's billing situation is situacao_lote_abate ('A' active, 'C'
-- cancelled for billing; 110_purchase_order_editor.sql).
ALTER TABLE xarvo_pec.lote_abate
    ADD COLUMN IF NOT EXISTS sequencia             integer,
    ADD COLUMN IF NOT EXISTS data                  timestamp(0),   -- slaughter date
    ADD COLUMN IF NOT EXISTS data_inicio           timestamp(0),   -- slaughter start
    ADD COLUMN IF NOT EXISTS data_fim              timestamp(0),   -- slaughter end
    ADD COLUMN IF NOT EXISTS data_encerramento     timestamp(0),   -- the lot's weighing closed
    ADD COLUMN IF NOT EXISTS usuario_encerramento  varchar(30),
    ADD COLUMN IF NOT EXISTS data_liberacao_fat_wf timestamp(0),   -- billing released by workflow
    ADD COLUMN IF NOT EXISTS observacoes_acerto    varchar(4000),  -- remark printed on the settlement
    ADD COLUMN IF NOT EXISTS habilitado_ue         integer NOT NULL DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_lote_abate START 1000;

-- What a settlement adds to its lots' totals.
ALTER TABLE xarvo_pec.acerto
    ADD COLUMN IF NOT EXISTS valor_despesas     numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_adiantamento numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_funrural     numeric(15, 2) NOT NULL DEFAULT 0;

-- Received cattle and the pens of a lot ---------------------------------------------
CREATE TABLE IF NOT EXISTS xarvo_pec.item_recebimento_gado (
    id_item_recebimento_gado integer PRIMARY KEY,
    id_recebimento_gado      integer NOT NULL REFERENCES xarvo_pec.recebimento_gado ON DELETE CASCADE,
    id_especie_gado          integer NOT NULL REFERENCES xarvo_pec.especie_gado,
    quantidade               integer NOT NULL DEFAULT 0
);
-- A pen of received cattle; without a lot it is not yet allocated to a slaughter.
CREATE TABLE IF NOT EXISTS xarvo_pec.lote_abate_curral (
    id_lote_abate_curral     integer PRIMARY KEY,
    id_lote_abate            integer REFERENCES xarvo_pec.lote_abate ON DELETE SET NULL,
    id_item_recebimento_gado integer NOT NULL REFERENCES xarvo_pec.item_recebimento_gado ON DELETE CASCADE,
    numero_curral            varchar(10) NOT NULL,
    quantidade               integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS lote_abate_curral_lote ON xarvo_pec.lote_abate_curral (id_lote_abate);

-- What a carcass is priced by ----------------------------------------------------------
ALTER TABLE xarvo_pec.classificacao_pesagem
    ADD COLUMN IF NOT EXISTS tipo_desconto       varchar(1) NOT NULL DEFAULT 'P',   -- 'P' percent, else a value per index
    ADD COLUMN IF NOT EXISTS percentual_desconto numeric(7, 4) NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS xarvo_pec.tipificacao_gado (
    id_tipificacao_gado integer PRIMARY KEY,
    descricao           varchar(60) NOT NULL,
    desconto            numeric(7, 4) NOT NULL DEFAULT 0          -- % off the negotiated price
);
CREATE TABLE IF NOT EXISTS xarvo_pec.qualidade_carcaca (
    id_qualidade_carcaca integer PRIMARY KEY,
    descricao            varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS xarvo_pec.idade (
    id_idade  integer PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

-- Lot prices -----------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_lote_abate_preco START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.lote_abate_preco (
    id_lote_abate_preco            integer PRIMARY KEY,
    id_lote_abate                  integer NOT NULL REFERENCES xarvo_pec.lote_abate ON DELETE CASCADE,
    tipo_peso                      varchar(1) NOT NULL DEFAULT 'M' CHECK (tipo_peso IN ('M', 'V')),  -- carcass, live
    id_classificacao_pesagem       integer NOT NULL REFERENCES xarvo_pec.classificacao_pesagem,
    id_tipificacao_gado            integer REFERENCES xarvo_pec.tipificacao_gado,
    id_qualidade_carcaca           integer REFERENCES xarvo_pec.qualidade_carcaca,
    id_idade                       integer REFERENCES xarvo_pec.idade,
    quantidade                     numeric(12, 1) NOT NULL DEFAULT 0,   -- heads weighed
    quantidade_acerto              numeric(12, 1),                      -- heads paid (null: quantidade)
    peso                           numeric(15, 2) NOT NULL DEFAULT 0,   -- gross kg
    desconto                       numeric(7, 4),                       -- applied discount %
    desconto_peso                  numeric(15, 2) NOT NULL DEFAULT 0,   -- kg off
    percentual_aproveitamento      numeric(7, 4) NOT NULL DEFAULT 100,  -- yield %
    peso_liquido                   numeric(15, 2),                      -- net kg, as on the entry invoice
    valor_unitario_original        numeric(15, 6),                      -- negotiated
    valor_unitario                 numeric(15, 6),                      -- adjusted: what is paid
    tipo_bonus                     varchar(1),                          -- 'V' value, 'P' percent
    valor_bonus                    numeric(15, 4),
    id_especie_gado_nota           integer REFERENCES xarvo_pec.especie_gado,
    especie_pauta                  integer REFERENCES xarvo_pec.especie_gado,
    valor_desconto_funrural        numeric(15, 2) NOT NULL DEFAULT 0,
    rastreado                      integer NOT NULL DEFAULT 0,
    id_lote_abate_preco_condenacao integer,                             -- set on condemned carcasses
    justificativa_alteracao_valor  varchar(4000),
    situacao_aprovacao             varchar(1)                           -- 'R' refused
);
CREATE INDEX IF NOT EXISTS lote_abate_preco_lote ON xarvo_pec.lote_abate_preco (id_lote_abate);

-- The rows are generated by the database; the editor corrects prices,
-- quantities, species, weights and the justification of a price change.
GRANT UPDATE (quantidade, desconto, peso_liquido, id_especie_gado_nota, especie_pauta, valor_unitario,
              quantidade_acerto, peso, valor_desconto_funrural, percentual_aproveitamento,
              id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, valor_unitario_original,
              justificativa_alteracao_valor)
    ON xarvo_pec.lote_abate_preco TO xarvo_user;
