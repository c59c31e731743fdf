-- The modality list of a title: whether the payee's taxpayer number of a
-- modality is checked, and the supplier's account type a new modality
-- starts with ("2" savings, otherwise checking).
SET ROLE xarvo;
SET search_path = xarvo, public;

ALTER TABLE xarvo.config_xarvo ADD COLUMN IF NOT EXISTS validar_cnpj_cpf integer NOT NULL DEFAULT 0;
ALTER TABLE xarvo_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_conta varchar(2);
