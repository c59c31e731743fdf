-- Rights of the purchase-order document, the forecast closing and the
-- reprogramming (see 980_grants.sql).
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Each user keeps their own mail password (row-level security on the user).
GRANT INSERT, UPDATE ON xarvo.senha_email_usuario TO xarvo_user;
-- The workflow's attachments are written only through the routine of the
-- approval attachment.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON xarvo_ger.workflow_anexo FROM xarvo_user;
REVOKE UPDATE ON xarvo_ger.sq_workflow_anexo FROM xarvo_user;
-- The reason for a changed unit price is written on the lot price itself.
GRANT UPDATE (id_motivo_reclassificacao) ON xarvo_pec.lote_abate_preco TO xarvo_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON xarvo_pec.motivo_reclassificacao FROM xarvo_user;
