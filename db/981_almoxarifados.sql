-- Warehouses of the materials module, as far as the purchase-order checks
-- read them (stock held on a producer's behalf), and the installation's
-- traceability switch.
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo.config_xarvo ADD COLUMN IF NOT EXISTS utiliza_rastreabilidade integer NOT NULL DEFAULT 0;

-- terceiros: 2 = stock of a third party (id_entidade_relacionada).
CREATE TABLE xarvo_mat.almoxarifado (
    id_almoxarifado         integer PRIMARY KEY,
    descricao               varchar(60) NOT NULL,
    terceiros               integer NOT NULL DEFAULT 0,
    id_entidade_relacionada integer REFERENCES xarvo_ven.entidade
);
CREATE VIEW xarvo_mat.v_almoxarifado AS
SELECT id_almoxarifado, descricao, terceiros, id_entidade_relacionada FROM xarvo_mat.almoxarifado;

CREATE TABLE xarvo_mat.endereco_almoxarifado (
    id_endereco_almoxarifado integer PRIMARY KEY,
    id_almoxarifado          integer NOT NULL REFERENCES xarvo_mat.almoxarifado,
    descricao                varchar(60)
);
