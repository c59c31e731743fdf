-- Demo sales orders behind the entry notes: note 77120 (title 4020, read
-- through the title's own note) serves three export invoices of two sales
-- orders; note 88410 (whose due date title 4007 paid) one invoice of a third
-- order placed by the same customer purchase order.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_ven.ordem_venda (id_ordem_venda, numero_ordem_venda, numero_referencia_frigorifico,
                                   numero_referencia_cliente) VALUES
 (1, 2291, 'FRG-2291', 'PO-88120-A'), (2, 2304, 'FRG-2304', 'PO-88175'), (3, 2310, NULL, 'PO-88175');
INSERT INTO xarvo_ven.invoice (id_invoice, numero_invoice, id_ordem_venda) VALUES
 (1, 'EXP-0412', 1), (2, 'EXP-0413', 1), (3, 'EXP-0420', 2), (4, 'EXP-0431', 3);
INSERT INTO xarvo_mat.nota_entrada_invoice (sequencial_nota_entrada, id_invoice) VALUES
 (9501, 1), (9501, 2), (9501, 3), (9502, 4);
