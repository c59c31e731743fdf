-- The purchase-order document: what its printout reads besides the order
-- (the company's mail server, the producer's documents, the acceptance
-- terms), the approval attachments of the workflow, the future-market PDF
-- kept in the order row and each user's kept mail password.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- The company's mail server and the address the buyers send from.
-- possui_conexao_segura_ssl 1: TLS (from the start on port 465, by STARTTLS
-- on any other port); utiliza_autenticacao_servidor 1: the server wants the
-- buyer's address and password.
ALTER TABLE xarvo_fis.empresa
    ADD COLUMN IF NOT EXISTS smtp                          varchar(200),
    ADD COLUMN IF NOT EXISTS porta                         integer,
    ADD COLUMN IF NOT EXISTS pop3                          integer,
    ADD COLUMN IF NOT EXISTS porta_internet                integer,
    ADD COLUMN IF NOT EXISTS possui_conexao_segura_ssl     integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS e_mail_comprador              varchar(200),
    ADD COLUMN IF NOT EXISTS utiliza_autenticacao_servidor integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS fax                           varchar(20);

-- The password a user chose to keep for the mail server, sealed with the
-- installation's key. Each user sees and writes only their own row.
CREATE TABLE xarvo.senha_email_usuario (
    usuario                   varchar(30) PRIMARY KEY DEFAULT xarvo.usuario(),
    gravar_senha_autenticacao integer NOT NULL DEFAULT 0,
    senha_autenticacao        varchar(400)
);
ALTER TABLE xarvo.senha_email_usuario ENABLE ROW LEVEL SECURITY;
CREATE POLICY senha_propria ON xarvo.senha_email_usuario
    USING (usuario = xarvo.usuario()) WITH CHECK (usuario = xarvo.usuario());

-- Keeps (or forgets) the session user's mail password after a send.
CREATE FUNCTION xarvo.grava_senha_email(p_gravar integer, p_senha text) RETURNS void
LANGUAGE sql AS $$
    INSERT INTO xarvo.senha_email_usuario AS s (usuario, gravar_senha_autenticacao, senha_autenticacao)
    VALUES (xarvo.usuario(), CASE WHEN p_gravar = 1 THEN 1 ELSE 0 END,
            CASE WHEN p_gravar = 1 THEN NULLIF(p_senha, '') END)
    ON CONFLICT (usuario) DO UPDATE
       SET gravar_senha_autenticacao = EXCLUDED.gravar_senha_autenticacao,
           senha_autenticacao = EXCLUDED.senha_autenticacao
$$;

ALTER TABLE xarvo_ven.entidade ADD COLUMN IF NOT EXISTS fax varchar(20);
ALTER TABLE xarvo_pec.pecuarista
    ADD COLUMN IF NOT EXISTS possui_cnpj integer NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS cnpj        varchar(14);
ALTER TABLE xarvo_pec.parametro_ordem_compra_gado ADD COLUMN IF NOT EXISTS termo_de_aceite varchar(4000);
ALTER TABLE xarvo_pec.ordem_compra_gado ADD COLUMN IF NOT EXISTS pdf_aceite_negociacao_m_futuro bytea;

-- Files attached to the documents of the approval workflow; purchase orders
-- are id_tabela_base 8 with the order number as key.
CREATE SEQUENCE xarvo_ger.sq_workflow_anexo;
CREATE TABLE xarvo_ger.workflow_anexo (
    id_workflow_anexo integer PRIMARY KEY,
    id_tabela_base    integer NOT NULL,
    chave             varchar(60) NOT NULL,
    data_criacao      timestamp(0) NOT NULL,
    usuario_criacao   varchar(30) NOT NULL,
    nome_anexo        varchar(200) NOT NULL,
    anexo             bytea NOT NULL
);
CREATE INDEX ON xarvo_ger.workflow_anexo (id_tabela_base, chave);

-- The approval attachment of an order: the one kept replaces any earlier
-- one. Operators do not write the workflow's attachments themselves: only
-- this routine, for an order of a company they work for.
CREATE FUNCTION xarvo_pec.pkg_ordem_compra_gado_grava_anexo_aprovacao(
    p_ordem numeric, p_nome_anexo text, p_anexo bytea) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = xarvo, public AS $$
DECLARE
    v_empresa integer;
    v_id integer;
BEGIN
    SELECT codigo_empresa INTO v_empresa FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = p_ordem;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de compra % não encontrada.', p_ordem USING ERRCODE = 'P0002';
    END IF;
    IF xarvo.permissao_empresa(v_empresa) <> 1 THEN
        RAISE EXCEPTION 'Usuário sem permissão para esta operação!' USING ERRCODE = 'P0001';
    END IF;
    IF p_anexo IS NULL OR length(p_anexo) = 0 THEN
        RAISE EXCEPTION 'Anexo vazio.' USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM xarvo_ger.workflow_anexo WHERE id_tabela_base = 8 AND chave = p_ordem::text;
    v_id := nextval('xarvo_ger.sq_workflow_anexo');
    INSERT INTO xarvo_ger.workflow_anexo (id_workflow_anexo, id_tabela_base, chave, data_criacao, usuario_criacao,
                                          nome_anexo, anexo)
    VALUES (v_id, 8, p_ordem::text, xarvo.sysdate(), xarvo.usuario(), p_nome_anexo, p_anexo);
    RETURN v_id;
END
$$;
