-- A scanned invoice attached to a demo title.
SET ROLE xarvo;
SET search_path = xarvo, public;

INSERT INTO xarvo_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo, arquivo)
VALUES (1, 4002, 'Nota fiscal 55120 digitalizada', 'nf55120.txt',
        convert_to('Nota fiscal 55120 - bezerros - R$ 28.750,40', 'UTF8'));
SELECT setval('xarvo_fin.sq_titulo_pagar_anexos', 10);
