-- The sales orders behind an entry note: an entry note (say, of the cattle
-- or the meat bought to fill an export) is tied to the export invoices it
-- serves, and each invoice to its sales order with the packer's and the
-- customer's reference numbers. The title read shows them. These rows are
-- written by the sales programs.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE TABLE IF NOT EXISTS xarvo_ven.ordem_venda (
    id_ordem_venda                 integer PRIMARY KEY,
    numero_ordem_venda             integer NOT NULL,
    numero_referencia_frigorifico  varchar(40),
    numero_referencia_cliente      varchar(40)
);
CREATE TABLE IF NOT EXISTS xarvo_ven.invoice (
    id_invoice      integer PRIMARY KEY,
    numero_invoice  varchar(30) NOT NULL,
    id_ordem_venda  integer NOT NULL REFERENCES xarvo_ven.ordem_venda
);
CREATE INDEX IF NOT EXISTS invoice_ordem_venda ON xarvo_ven.invoice (id_ordem_venda);
CREATE TABLE IF NOT EXISTS xarvo_mat.nota_entrada_invoice (
    sequencial_nota_entrada integer NOT NULL REFERENCES xarvo_mat.nota_entrada,
    id_invoice              integer NOT NULL REFERENCES xarvo_ven.invoice,
    PRIMARY KEY (sequencial_nota_entrada, id_invoice)
);
