-- Cost distribution of payable titles: the columns the distribution rules
-- read (entry-note regime, species that require a full distribution, the
-- employee's right to change it), the origin of lines written by the
-- database and the accounting histories a line may carry.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- From this date on the cost distribution of titles of entry notes follows
-- the note's own distribution.
ALTER TABLE xarvo.config_xarvo ADD COLUMN IF NOT EXISTS data_sistema_custo_ne timestamp(0);

-- The entry note as the distribution reads it: total, origin and entry date.
ALTER TABLE xarvo_mat.nota_entrada
    ADD COLUMN IF NOT EXISTS valor_total  numeric(15, 2),
    ADD COLUMN IF NOT EXISTS origem       varchar(1),
    ADD COLUMN IF NOT EXISTS data_entrada timestamp(0);

-- Species whose titles must be fully distributed before they are closed.
ALTER TABLE xarvo_fin.especie_titulo
    ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar integer NOT NULL DEFAULT 0;

-- 0 (or no employee row) forbids adding, changing and deleting cost lines.
ALTER TABLE xarvo_rh.funcionario ADD COLUMN IF NOT EXISTS permite_excluir_distrib_fin integer NOT NULL DEFAULT 0;

-- Commitment groups: a commitment of a title must belong to one of type
-- 'D' (expenses) or 'I' (non-operating); active and financial commitments.
CREATE TABLE IF NOT EXISTS xarvo_ger.grupo_empenho (
    codigo_grupo_empenho integer PRIMARY KEY,
    descricao            varchar(100) NOT NULL,
    tipo                 varchar(1) NOT NULL
);
ALTER TABLE xarvo_ger.empenho
    ADD COLUMN IF NOT EXISTS codigo_grupo_empenho    integer REFERENCES xarvo_ger.grupo_empenho,
    ADD COLUMN IF NOT EXISTS ativo                   integer NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS tipo_empenho_financeiro integer NOT NULL DEFAULT 1;

-- The cost objects each employee may book on.
CREATE TABLE IF NOT EXISTS xarvo_ger.objeto_custo_funcionario (
    codigo_objeto_custo integer NOT NULL REFERENCES xarvo_ger.objeto_custo,
    codigo_funcionario  integer NOT NULL REFERENCES xarvo_rh.funcionario,
    PRIMARY KEY (codigo_objeto_custo, codigo_funcionario)
);

-- Which cost objects a commitment may be booked on, per company.
CREATE TABLE IF NOT EXISTS xarvo_ger.empenho_conta (
    codigo_empenho      integer NOT NULL REFERENCES xarvo_ger.empenho,
    codigo_empresa      integer NOT NULL REFERENCES xarvo_fis.empresa,
    codigo_objeto_custo integer NOT NULL REFERENCES xarvo_ger.objeto_custo,
    PRIMARY KEY (codigo_empenho, codigo_empresa, codigo_objeto_custo)
);

-- Accounting history texts.
CREATE TABLE IF NOT EXISTS xarvo_fis.historico (
    id_historico      integer PRIMARY KEY,
    codigo_historico  integer NOT NULL UNIQUE,
    descricao         varchar(200) NOT NULL
);

-- Lines written by the database routines carry their origin ('A' locks
-- commitment and cost object in the line editor).
ALTER TABLE xarvo_fin.custo_titulo_pagar ADD COLUMN IF NOT EXISTS origem varchar(1);

-- The line editor changes a line's value, commitment, cost object,
-- observation and history.
GRANT UPDATE (codigo_empenho, codigo_objeto_custo, valor, observacao, id_historico)
    ON xarvo_fin.custo_titulo_pagar TO xarvo_user;
