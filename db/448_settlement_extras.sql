-- What design A of the settlement statement reads beyond the settlement:
-- the commission and freight entries of the entities' current account with
-- the kinds that say whether an entry credits or debits, and the
-- animal-transit permits of a receiving. Other modules write them; this one
-- only reads.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Kinds of commission entries: 'C' credits the entity, 'D' debits it.
CREATE TABLE IF NOT EXISTS xarvo_fin.especie_comissao (
    id_especie_comissao integer PRIMARY KEY,
    descricao           varchar(60) NOT NULL,
    operacao            varchar(1) NOT NULL CHECK (operacao IN ('C', 'D'))
);

-- The entities' current account of commissions and freight ('CG' cattle
-- commission of a buyer agent, 'FG' cattle freight of a carrier), each entry
-- tied to the settlement it came from and, once billed, to the outgoing
-- invoice; a freight entry's document is the receiving or the entry
-- invoice it pays for.
CREATE SEQUENCE IF NOT EXISTS xarvo_ven.sq_conta_corrente_entidade;
CREATE TABLE IF NOT EXISTS xarvo_ven.conta_corrente_entidade (
    id_conta_corrente_entidade integer PRIMARY KEY,
    codigo_empresa             integer NOT NULL REFERENCES xarvo_fis.empresa,
    id_entidade                integer NOT NULL REFERENCES xarvo_ven.entidade,
    id_tipo_entidade           integer NOT NULL,
    tipo                       varchar(2) NOT NULL,
    id_especie_comissao        integer NOT NULL REFERENCES xarvo_fin.especie_comissao,
    id_acerto                  integer REFERENCES xarvo_pec.acerto,
    documento                  varchar(20),
    sequencial_nota_saida      integer,
    valor                      numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_acerto ON xarvo_ven.conta_corrente_entidade (id_acerto);

-- Animal-transit permits of a receiving and what they cost.
CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_gta;
CREATE TABLE IF NOT EXISTS xarvo_pec.gta (
    id_gta              integer PRIMARY KEY,
    id_recebimento_gado integer NOT NULL REFERENCES xarvo_pec.recebimento_gado ON DELETE CASCADE,
    serie               varchar(5),
    numero              varchar(20),
    valor_gta           numeric(15, 2) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS gta_recebimento ON xarvo_pec.gta (id_recebimento_gado);
