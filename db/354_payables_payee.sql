-- What the title editor's contract and enrolment searches show: the
-- contract's company, dates and value and the default supplier of its kind;
-- the enrolled person, year and situation of an enrolment.
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo_fin.contrato
    ADD COLUMN IF NOT EXISTS codigo_empresa  integer REFERENCES xarvo_fis.empresa,
    ADD COLUMN IF NOT EXISTS data_emissao    timestamp(0),
    ADD COLUMN IF NOT EXISTS data_vencimento timestamp(0),
    ADD COLUMN IF NOT EXISTS valor           numeric(15, 2);
ALTER TABLE xarvo_fin.tipo_contrato
    ADD COLUMN IF NOT EXISTS codigo_fornecedor_tit integer REFERENCES xarvo_mat.fornecedor;

CREATE TABLE IF NOT EXISTS xarvo_acad.pessoa (
    id_pessoa integer PRIMARY KEY,
    nome      varchar(100) NOT NULL
);
ALTER TABLE xarvo_acad.matricula
    ADD COLUMN IF NOT EXISTS ano       integer,
    ADD COLUMN IF NOT EXISTS id_pessoa integer REFERENCES xarvo_acad.pessoa,
    ADD COLUMN IF NOT EXISTS situacao  varchar(20);
