-- Files attached to payable titles, content included.
SET ROLE xarvo;
SET search_path = xarvo, public;

CREATE SEQUENCE IF NOT EXISTS xarvo_fin.sq_titulo_pagar_anexos;
CREATE TABLE IF NOT EXISTS xarvo_fin.titulo_pagar_anexos (
    id_titulo_pagar_anexos  integer PRIMARY KEY,
    sequencial_titulo_pagar integer NOT NULL REFERENCES xarvo_fin.titulo_pagar,
    descricao               varchar(250) NOT NULL,
    nome_arquivo            varchar(255) NOT NULL,
    arquivo                 bytea
);
CREATE INDEX IF NOT EXISTS titulo_pagar_anexos_titulo ON xarvo_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

-- The attachment editor adds, changes and deletes attachments.
GRANT INSERT, UPDATE, DELETE ON xarvo_fin.titulo_pagar_anexos TO xarvo_user;
