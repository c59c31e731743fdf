-- What the advance, payee-account and discount-table forms of an order write.
SET ROLE xarvo;
SET search_path = xarvo, public;

GRANT INSERT, UPDATE, DELETE ON xarvo_pec.adiantamento_compra_gado TO xarvo_user;
GRANT INSERT, DELETE ON xarvo_pec.acerto_conta_bancaria TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_pec.ordem_compra_tabela_desconto TO xarvo_user;
-- A payee account is registered, or takes the payee's taxpayer number and person type.
GRANT INSERT ON xarvo_fin.conta_corrente_entidade TO xarvo_user;
GRANT UPDATE (cnpj_cpf_favorecido, tipo_pessoa_favorecido) ON xarvo_fin.conta_corrente_entidade TO xarvo_user;
-- "Atualizar Conta no Cadastro do Fornecedor": the supplier's bank columns.
GRANT UPDATE (codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta_corrente, tipo_conta)
    ON xarvo_mat.fornecedor TO xarvo_user;
