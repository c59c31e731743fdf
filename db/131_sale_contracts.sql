-- Sale contracts of the production module (the meat the cattle will become,
-- sold to a client through a trader) and their links to purchase orders.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE TABLE IF NOT EXISTS xarvo_fin.representante (
    codigo_representante integer PRIMARY KEY,
    razao_social         varchar(100) NOT NULL
);

-- situacao: 1 awaiting release, 2 in production, 3 suspended, 4 concluded;
-- tipo_contrato: 'I' home consumption, 'E' export. The client is a
-- customer of the finance module (xarvo_fin.cliente), the trader a sales
-- representative.
CREATE TABLE IF NOT EXISTS xarvo_pcp.contrato (
    id_contrato    integer PRIMARY KEY,
    descricao      varchar(200) NOT NULL,
    data_contrato  timestamp(0),
    valor          numeric(15, 2),
    situacao       integer,
    tipo_contrato  varchar(1),
    codigo_cliente integer NOT NULL,
    trader         integer NOT NULL REFERENCES xarvo_fin.representante,
    codigo_indice  integer REFERENCES xarvo_fin.indice
);

CREATE SEQUENCE IF NOT EXISTS xarvo_pec.sq_ordem_compra_gado_contrato START 1000;
CREATE TABLE IF NOT EXISTS xarvo_pec.ordem_compra_gado_contrato (
    id_ordem_compra_gado_contrato integer PRIMARY KEY,
    id_ordem_compra_gado          integer NOT NULL REFERENCES xarvo_pec.ordem_compra_gado ON DELETE CASCADE,
    id_contrato                   integer NOT NULL REFERENCES xarvo_pcp.contrato,
    UNIQUE (id_ordem_compra_gado, id_contrato)
);
