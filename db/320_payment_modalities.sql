-- Payment modalities of payable titles: the whole modality row, the paying
-- banks' electronic-payment settings and pick lists, the bank registry's
-- slip procedure and cheque positions, the slip bar-code field layouts and
-- the workstation's bar-code reader settings.
SET ROLE xarvo;
SET search_path = xarvo, public;

-- Bank registry.
ALTER TABLE xarvo_fin.banco
    ADD COLUMN IF NOT EXISTS home_page                    varchar(100),
    ADD COLUMN IF NOT EXISTS sequencial_conta_corrente    integer,
    ADD COLUMN IF NOT EXISTS procedure_imprime_boleto     varchar(100),
    ADD COLUMN IF NOT EXISTS leiaute_pagfor               varchar(20),
    ADD COLUMN IF NOT EXISTS remessa_pagamento_eletronico varchar(100),
    ADD COLUMN IF NOT EXISTS quantidade_linhas            integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS largura                      integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS impressao_oitavos            integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS quantidade_cheques           integer DEFAULT 1,
    ADD COLUMN IF NOT EXISTS linha_valor integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_valor integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS linha_extenso1 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_extenso1 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS linha_extenso2 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_extenso2 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS linha_nominal integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_nominal integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS linha_data integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_data integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS linha_ano integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_ano integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_valor_cheque2 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque2 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque2 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_nominal_cheque2 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_data_cheque2 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_ano_cheque2 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_valor_cheque3 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque3 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque3 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_nominal_cheque3 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS coluna_data_cheque3 integer DEFAULT 0, ADD COLUMN IF NOT EXISTS coluna_ano_cheque3 integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS taxa                       numeric(15, 4),
    ADD COLUMN IF NOT EXISTS endereco                   varchar(100),
    ADD COLUMN IF NOT EXISTS cidade                     varchar(60),
    ADD COLUMN IF NOT EXISTS cep                        varchar(10),
    ADD COLUMN IF NOT EXISTS sequencial_conta_garantida integer,
    ADD COLUMN IF NOT EXISTS incide_fluxo               integer,
    ADD COLUMN IF NOT EXISTS sequencial_conta_cobranca  integer;

ALTER TABLE xarvo_fin.conta_corrente ADD COLUMN IF NOT EXISTS nome varchar(60);
ALTER TABLE xarvo_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS ativa integer NOT NULL DEFAULT 1;

-- The supplier's PIX key.
ALTER TABLE xarvo_mat.fornecedor
    ADD COLUMN IF NOT EXISTS tipo_chave varchar(2),
    ADD COLUMN IF NOT EXISTS chave_pix  varchar(100);

-- Social-security payment codes.
CREATE TABLE IF NOT EXISTS xarvo_rh.parametro_pagamento_inss (
    id_parametro_pagamento_inss integer PRIMARY KEY,
    codigo_pagamento            integer NOT NULL,
    descricao                   varchar(400)
);

-- The whole modality row.
ALTER TABLE xarvo_fin.titulo_pagar_modalidade
    ADD COLUMN IF NOT EXISTS codigo_indice                 integer DEFAULT 1,
    ADD COLUMN IF NOT EXISTS codigo_empresa_local          integer,
    ADD COLUMN IF NOT EXISTS codigo_banco_modalidade       integer,
    ADD COLUMN IF NOT EXISTS modalidade_pagamento          varchar(3),
    ADD COLUMN IF NOT EXISTS codigo_compensacao            varchar(3),
    ADD COLUMN IF NOT EXISTS finalidade_doc                varchar(5),
    ADD COLUMN IF NOT EXISTS finalidade_ted                varchar(5),
    ADD COLUMN IF NOT EXISTS comp_tipo_servico             varchar(5),
    ADD COLUMN IF NOT EXISTS indicativo_forma_pagamento    varchar(2),
    ADD COLUMN IF NOT EXISTS hora_consulta_saldo           time(0),
    ADD COLUMN IF NOT EXISTS instrucao                     varchar(40),
    ADD COLUMN IF NOT EXISTS codigo_filial                 varchar(3),
    ADD COLUMN IF NOT EXISTS razao_social_favorecido       varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido        varchar(1),
    ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido           varchar(14),
    ADD COLUMN IF NOT EXISTS codigo_banco_fornecedor       integer,
    ADD COLUMN IF NOT EXISTS codigo_agencia_fornecedor     varchar(10),
    ADD COLUMN IF NOT EXISTS digito_agencia_fornecedor     varchar(2),
    ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor     varchar(20),
    ADD COLUMN IF NOT EXISTS digito_conta_fornecedor       varchar(2),
    ADD COLUMN IF NOT EXISTS tipo_conta                    varchar(2),
    ADD COLUMN IF NOT EXISTS tipo_documento                varchar(3),
    ADD COLUMN IF NOT EXISTS campo_livre                   varchar(25),
    ADD COLUMN IF NOT EXISTS tipo_chave                    varchar(2),
    ADD COLUMN IF NOT EXISTS chave_pix                     varchar(100),
    ADD COLUMN IF NOT EXISTS pix_qrcode                    varchar(1000),
    ADD COLUMN IF NOT EXISTS codigo_barra_boleto           varchar(44),
    ADD COLUMN IF NOT EXISTS linha_digitavel_boleto        varchar(48),
    ADD COLUMN IF NOT EXISTS id_tipo_codbar                integer,
    ADD COLUMN IF NOT EXISTS codigo_banco                  varchar(3),
    ADD COLUMN IF NOT EXISTS moeda                         varchar(1),
    ADD COLUMN IF NOT EXISTS digito_codigo_barra           varchar(1),
    ADD COLUMN IF NOT EXISTS fator_vencimento              varchar(4),
    ADD COLUMN IF NOT EXISTS valor_documento               numeric(15, 2),
    ADD COLUMN IF NOT EXISTS nosso_numero                  varchar(20),
    ADD COLUMN IF NOT EXISTS carteira                      varchar(3),
    ADD COLUMN IF NOT EXISTS data_vencimento_boleto        date,
    ADD COLUMN IF NOT EXISTS data_pagamento_boleto         date,
    ADD COLUMN IF NOT EXISTS razao_social_pagador          varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_pessoa_pagador           varchar(1),
    ADD COLUMN IF NOT EXISTS cnpj_cpf_pagador              varchar(14),
    ADD COLUMN IF NOT EXISTS razao_social_sacador          varchar(100),
    ADD COLUMN IF NOT EXISTS tipo_pessoa_sacador           varchar(1),
    ADD COLUMN IF NOT EXISTS cnpj_cpf_sacador              varchar(14),
    ADD COLUMN IF NOT EXISTS reconhecimento_divida         varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_motivo_alegacao        varchar(4),
    ADD COLUMN IF NOT EXISTS codigo_rastreamento           varchar(30),
    ADD COLUMN IF NOT EXISTS tipo_contribuinte             varchar(1),
    ADD COLUMN IF NOT EXISTS id_contribuinte               varchar(14),
    ADD COLUMN IF NOT EXISTS nome_contribuinte             varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_receita_tributo        varchar(6),
    ADD COLUMN IF NOT EXISTS numero_referencia_tributo     varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_divida_ativa           varchar(20),
    ADD COLUMN IF NOT EXISTS inscricao_estadual            varchar(20),
    ADD COLUMN IF NOT EXISTS numero_parcela_notificacao    varchar(20),
    ADD COLUMN IF NOT EXISTS exercicio                     varchar(8),
    ADD COLUMN IF NOT EXISTS valor_receita_bruta_acumulada numeric(15, 2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_outras_entidades        numeric(15, 2) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valor_honorario               numeric(15, 2),
    ADD COLUMN IF NOT EXISTS pagamento_fgts                integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_fgts                       varchar(20),
    ADD COLUMN IF NOT EXISTS numero_lacre_conect_social    varchar(20),
    ADD COLUMN IF NOT EXISTS digito_lacre_conect_social    varchar(2),
    ADD COLUMN IF NOT EXISTS id_parametro_pagamento_inss   integer,
    ADD COLUMN IF NOT EXISTS renavam                       varchar(11),
    ADD COLUMN IF NOT EXISTS novo_renavam                  varchar(11),
    ADD COLUMN IF NOT EXISTS placa                         varchar(7),
    ADD COLUMN IF NOT EXISTS unidade_federativa            varchar(2),
    ADD COLUMN IF NOT EXISTS codigo_municipio              varchar(7);

-- Electronic-payment items refer to the modality they pay.
ALTER TABLE xarvo_fin.item_pagamento_eletronico
    ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade integer REFERENCES xarvo_fin.titulo_pagar_modalidade;

-- Bar-code layout types: which bank's slip layout splits a code.
CREATE TABLE xarvo_fin.tipo_codbar (
    id_tipo_codbar integer PRIMARY KEY,
    descricao      varchar(60) NOT NULL,
    codigo_banco   integer NOT NULL UNIQUE REFERENCES xarvo_fin.banco ON DELETE CASCADE
);

-- Fields of a bank's slip code: TIPO 0 bar code, 1 typed line; NOME_CAMPO
-- names a column of the modality row.
CREATE SEQUENCE xarvo_fin.sq_config_boleto;
CREATE TABLE xarvo_fin.config_boleto (
    sequencial_config_boleto integer PRIMARY KEY DEFAULT nextval('xarvo_fin.sq_config_boleto'),
    codigo_banco             integer NOT NULL REFERENCES xarvo_fin.banco ON DELETE CASCADE,
    tipo                     integer NOT NULL DEFAULT 0 CHECK (tipo IN (0, 1)),
    ordem                    integer NOT NULL DEFAULT 0,
    nome_campo               varchar(30) NOT NULL,
    posicao                  integer NOT NULL CHECK (posicao >= 1),
    tamanho                  integer NOT NULL CHECK (tamanho >= 1),
    descricao                varchar(60)
);
CREATE INDEX ON xarvo_fin.config_boleto (codigo_banco, tipo, ordem);
CREATE VIEW xarvo_fin.v_config_boleto AS
    SELECT c.sequencial_config_boleto, c.codigo_banco, c.tipo, c.ordem, c.nome_campo, c.posicao, c.tamanho,
           c.descricao, t.id_tipo_codbar
      FROM xarvo_fin.config_boleto c
      LEFT JOIN xarvo_fin.tipo_codbar t ON t.codigo_banco = c.codigo_banco;

-- The slip columns a layout field may name: the modality row's own columns
-- that a slip code can fill.
CREATE VIEW xarvo_fin.v_campo_config_boleto AS
    SELECT upper(c.column_name::text) AS nome_campo,
           (c.data_type IN ('numeric', 'integer', 'bigint', 'double precision'))::integer AS numerico
      FROM information_schema.columns c
     WHERE c.table_schema = 'xarvo_fin' AND c.table_name = 'titulo_pagar_modalidade'
       AND c.column_name NOT IN ('id_titulo_pagar_modalidade', 'sequencial_titulo_pagar');

-- The bar-code reader of a workstation.
CREATE TABLE xarvo_pcp.parametro_balanca (
    codigo_empresa        integer NOT NULL,
    estacao               varchar(60) NOT NULL,
    porta_leitor          varchar(20),
    bits_segundos_leitor  integer,
    bits_dados_leitor     integer,
    bits_parada_leitor    numeric(2, 1),
    paridade_leitor       varchar(10),
    controle_fluxo_leitor varchar(10),
    PRIMARY KEY (codigo_empresa, estacao)
);

-- What the modality editor and the bank registry write.
GRANT INSERT, UPDATE, DELETE ON xarvo_fin.titulo_pagar_modalidade TO xarvo_user;
GRANT UPDATE (codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta_corrente,
              tipo_chave, chave_pix) ON xarvo_mat.fornecedor TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_fin.banco TO xarvo_user;
GRANT INSERT, UPDATE, DELETE ON xarvo_fin.config_boleto TO xarvo_user;
GRANT SELECT ON xarvo_fin.v_config_boleto, xarvo_fin.v_campo_config_boleto TO xarvo_user;
