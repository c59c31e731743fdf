/*
 * Holds the SQL that reads and writes payable titles, together with the column rules applied on
 * the way in. One query joins a title with its names, rates, approvals, payments and sales orders.
 * A single column table then drives both the insert and update statements and the clean-up of the
 * row before a post, so the three agree on which columns are written and how. The update assigns
 * bare parameters and depends on aplicaRegrasDeEscrita having run on the row first, while the
 * insert repeats the rules in its own expressions. Columns computed by the query are absent from
 * the table and so are not written back.
 */
#include "titulopagarsql.h"

#include "platform/db/query.h"

#include <QDateTime>

namespace payables {

// Returns one statement, split into lines. T.* supplies the stored columns that the write
// statements and the column rules look up by name, and the aliases add what is only displayed. The
// approval subquery aggregates without grouping, so a title without approvals still gets counts of
// zero. The payment subquery has a HAVING, so a title without payments gets nulls there, while
// payments that differ show DIVERSOS or DIVERSAS. The two conditions on permitted companies stand
// outside the marked criteria and belong to the fixed part of the query.
QStringList sqlTituloPagar()
{
    // The amounts rest on the lateral X. A title is foreign when its currency differs from the
    // configured national one; if either is null it counts as national. TAXA is today's rate,
    // except for origin T, where the exchange contract's rate comes first. For a foreign title of
    // 100 with 40 settled, a contract rate of 5.00 and 5.20 today, VALOR_TITULO is 500,
    // VALOR_ATUALIZADO is 60 times 5.20, or 312, and VALOR_ATUALIZADO_DOLAR is 60. For a national
    // title NULLIF turns a zero rate into null instead of a division error.
    return {
        QStringLiteral("SELECT /*PRG #4043*/ T.*,"),
        QStringLiteral("       CASE WHEN X.ESTRANGEIRO THEN T.VALOR * X.TAXA ELSE T.VALOR END AS VALOR_TITULO,"),
        QStringLiteral("       X.ATUALIZADO AS VALOR_LIQUIDO,"),
        QStringLiteral("       CASE WHEN X.ESTRANGEIRO THEN (T.VALOR - X.LIQUIDADO) * X.COTACAO ELSE X.ATUALIZADO END AS VALOR_ATUALIZADO,"),
        QStringLiteral("       CASE WHEN X.ESTRANGEIRO THEN T.VALOR - X.LIQUIDADO"),
        QStringLiteral("            ELSE ROUND(X.ATUALIZADO / NULLIF(X.COTACAO, 0), 2) END AS VALOR_ATUALIZADO_DOLAR,"),
        QStringLiteral("       X.LIQUIDADO AS VALOR_LIQUIDO_DOLAR,"),
        QStringLiteral("       XARVO_FIN.PKG_TITULO_PAGAR_VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS timestamp)) AS VALOR_ABERTO,"),
        QStringLiteral("       CASE WHEN X.ESTRANGEIRO THEN X.TAXA ELSE 1 END AS VALOR_CAMBIO,"),
        QStringLiteral("       X.COTACAO AS COTACAO_HOJE,"),
        QStringLiteral("       TO_CHAR(CAST(:HOJE AS timestamp), 'DD/MM/YYYY') || ' - ' || TO_CHAR(X.COTACAO, 'FM9999999990.000') AS COTACAO_DIA,"),
        QStringLiteral("       T.VALOR AS VALOR_TOTAL,"),
        QStringLiteral("       ES.CODIGO_ESPECIE, ES.DESCRICAO AS DESCRICAO_ESPECIE_TITULO,"),
        QStringLiteral("       I.MASCARA, I.CIFRA, I.DESCRICAO AS DESCRICAO_INDICE,"),
        QStringLiteral("       F.RAZAO_SOCIAL AS FAVORECIDO, F.NOME_FANTASIA AS NOME_FANTASIA_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CL.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END AS RAZAO_SOCIAL_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CL.CGC ELSE F.CGC END AS CGC_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CL.TIPO_PESSOA ELSE F.TIPO_PESSOA END AS TIPO_PESSOA_FORNECEDOR,"),
        QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CL.CODIGO_CLIENTE ELSE F.CODIGO_FORNECEDOR END AS CODIGO_CLIENTE_FORNECEDOR,"),
        QStringLiteral("       F.CODIGO_BANCO AS CODIGO_BANCO_F, F.CODIGO_AGENCIA AS CODIGO_AGENCIA_F, F.DIGITO_AGENCIA AS DIGITO_AGENCIA_F,"),
        QStringLiteral("       F.CONTA_CORRENTE AS CONTA_CORRENTE_F, F.DIGITO_CONTA_CORRENTE AS DIGITO_CONTA_CORRENTE_F,"),
        QStringLiteral("       FV.RAZAO_SOCIAL AS RAZAO_FAVORECIDO,"),
        QStringLiteral("       FV.CGC AS CGC_FAVORECIDO,"),
        QStringLiteral("       COALESCE(CCE.CODIGO_BANCO, FV.CODIGO_BANCO) || '-' || COALESCE(BF.NOME, '') AS BANCO_FAV,"),
        QStringLiteral("       COALESCE(CCE.AGENCIA, FV.CODIGO_AGENCIA) || COALESCE('-' || COALESCE(CCE.DIGITO_AGENCIA, FV.DIGITO_AGENCIA), '') AS CODIGO_AGENCIA_FAV,"),
        QStringLiteral("       COALESCE(CCE.CONTA, FV.CONTA_CORRENTE) || COALESCE('-' || COALESCE(CCE.DIGITO_CONTA, FV.DIGITO_CONTA_CORRENTE), '') AS CONTA_CORRENTE_FAV,"),
        QStringLiteral("       COALESCE(CCE.TIPO_PESSOA, FV.TIPO_PESSOA) AS TIPO_PESSOA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.CODIGO_BANCO, FV.CODIGO_BANCO) AS CODIGO_BANCO_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.AGENCIA, FV.CODIGO_AGENCIA) AS AGENCIA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.DIGITO_AGENCIA, FV.DIGITO_AGENCIA) AS DIGITO_AGENCIA_CCE,"),
        QStringLiteral("       COALESCE(CCE.CONTA, FV.CONTA_CORRENTE) AS CONTA_FAVORECIDO_CCE,"),
        QStringLiteral("       COALESCE(CCE.DIGITO_CONTA, FV.DIGITO_CONTA_CORRENTE) AS DIGITO_CONTA_FAVORECIDO_CCE,"),
        QStringLiteral("       EM.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, EL.RAZAO_SOCIAL AS RAZAO_SOCIAL_LOCAL, B.NOME AS NOME_BANCO,"),
        QStringLiteral("       CASE T.SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado'"),
        QStringLiteral("            WHEN 'A' THEN 'Aprovado' WHEN 'R' THEN 'Não Aprovado' END AS SITUACAO,"),
        QStringLiteral("       AP.EXISTE_APROVACAO, AP.EXISTE_VISTO,"),
        QStringLiteral("       AP.USUARIO_VISTO, TO_CHAR(AP.DATA_VISTO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_VISTO,"),
        QStringLiteral("       AP.USUARIO_APROVACAO, TO_CHAR(AP.DATA_APROVACAO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_APROVACAO,"),
        QStringLiteral("       CASE WHEN T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM XARVO_FIN.ITEM_PAGAMENTO_ELETRONICO IPE"),
        QStringLiteral("                 WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL)"),
        QStringLiteral("            THEN 1 ELSE 0 END AS RETORNO,"),
        QStringLiteral("       (SELECT CASE WHEN COUNT(DISTINCT M.DESCRICAO_MODALIDADE) > 1 THEN 'DIVERSAS' ELSE MAX(M.DESCRICAO_MODALIDADE) END"),
        QStringLiteral("          FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M"),
        QStringLiteral("         WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) AS DESCRICAO_MODALIDADE_PAGAMENTO,"),
        QStringLiteral("       PG.CODIGO_BANCO_PAGAMENTO, PG.CODIGO_AGENCIA_PAGAMENTO, PG.NUMERO_CONTA_PAGAMENTO, PG.DOCUMENTO_PAGAMENTO,"),
        QStringLiteral("       (SELECT COUNT(*) FROM XARVO_FIN.CONTRATO_CAMBIO CC"),
        QStringLiteral("         WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) AS CONTRATO_CAMBIO,"),
        QStringLiteral("       TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') AS DATA_HORA_REDIRECIONAMENTO,"),
        QStringLiteral("       CASE T.TIPO_DESCONTO WHEN 'P' THEN '%' WHEN 'V' THEN '$' END AS DESC_TIPO_DESCONTO,"),
        QStringLiteral("       CAST(LEFT(ARRAY_TO_STRING(OV.ORDENS, ', '), 100) AS varchar(100)) AS NUMERO_ORDEM_VENDA,"),
        QStringLiteral("       CAST(LEFT(ARRAY_TO_STRING(OV.REFERENCIAS_FRIGORIFICO, ', '), 100) AS varchar(100))"
                       " AS NUMERO_REFERENCIA_FRIGORIFICO,"),
        QStringLiteral("       CAST(LEFT(ARRAY_TO_STRING(OV.REFERENCIAS_CLIENTE, ', '), 100) AS varchar(100))"
                       " AS NUMERO_REFERENCIA_CLIENTE,"),
        QStringLiteral("       CAST(:ABERTO AS text) AS P_ABERTO, CAST(:VENCIDO AS text) AS P_VENCIDO,"),
        QStringLiteral("       CAST(:LIQUIDADO AS text) AS P_LIQUIDADO, CAST(:CHAVE AS text) AS P_CHAVE,"),
        QStringLiteral("       CAST(:HOJE AS timestamp) AS P_HOJE, CAST(:USUARIO AS text) AS USUARIO,"),
        QStringLiteral("       CAST(:EMPRESA AS text) AS P_EMPRESA, CAST(:NUMERO_TITULO AS text) AS P_NUMERO_TITULO,"),
        QStringLiteral("       CAST(:RETORNO_PAGFOR AS text) AS P_RETORNO_PAGFOR"),
        QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR T"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.MOEDA_NACIONAL FROM XARVO.CONFIG_XARVO C LIMIT 1) CFG ON TRUE"),
        QStringLiteral(" CROSS JOIN LATERAL (SELECT Y.*, CASE WHEN T.ORIGEM = 'T' THEN COALESCE(Y.CAMBIO_CONTRATO, Y.COTACAO)"),
        QStringLiteral("                                      ELSE Y.COTACAO END AS TAXA"),
        QStringLiteral("                       FROM (SELECT COALESCE(T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL, FALSE) AS ESTRANGEIRO,"),
        QStringLiteral("                                    XARVO_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS timestamp)) AS COTACAO,"),
        QStringLiteral("                                    COALESCE((SELECT CC.VALOR_CAMBIO FROM XARVO_FIN.CONTRATO_CAMBIO CC"),
        QStringLiteral("                                               WHERE CC.ID_CONTRATO_CAMBIO = T.ID_CONTRATO_CAMBIO),"),
        QStringLiteral("                                             (SELECT CC.VALOR_CAMBIO FROM XARVO_FIN.CONTRATO_CAMBIO CC"),
        QStringLiteral("                                               WHERE CC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                                               ORDER BY CC.ID_CONTRATO_CAMBIO LIMIT 1)) AS CAMBIO_CONTRATO,"),
        QStringLiteral("                                    ROUND(XARVO_FIN.PKG_TITULO_PAGAR_VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("                                          CAST(:HOJE AS timestamp), T.CODIGO_INDICE), 2) AS LIQUIDADO,"),
        QStringLiteral("                                    XARVO_FIN.PKG_TITULO_PAGAR_VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR,"),
        QStringLiteral("                                          CAST(:HOJE AS timestamp)) AS ATUALIZADO) Y) X"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"),
        QStringLiteral("  LEFT JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE"),
        QStringLiteral("  LEFT JOIN XARVO_MAT.FORNECEDOR FV ON FV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.BANCO BF ON BF.CODIGO_BANCO = COALESCE(CCE.CODIGO_BANCO, FV.CODIGO_BANCO)"),
        QStringLiteral("  LEFT JOIN XARVO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN XARVO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT COUNT(*) FILTER (WHERE A.TIPO = 'A') AS EXISTE_APROVACAO,"),
        QStringLiteral("                            COUNT(*) FILTER (WHERE A.TIPO = 'V') AS EXISTE_VISTO,"),
        QStringLiteral("                            (ARRAY_AGG(A.USUARIO ORDER BY A.DATA DESC) FILTER (WHERE A.TIPO = 'V'))[1] AS USUARIO_VISTO,"),
        QStringLiteral("                            MAX(A.DATA) FILTER (WHERE A.TIPO = 'V') AS DATA_VISTO,"),
        QStringLiteral("                            (ARRAY_AGG(A.USUARIO ORDER BY A.DATA DESC) FILTER (WHERE A.TIPO = 'A'))[1] AS USUARIO_APROVACAO,"),
        QStringLiteral("                            MAX(A.DATA) FILTER (WHERE A.TIPO = 'A') AS DATA_APROVACAO"),
        QStringLiteral("                       FROM XARVO_FIN.TITULO_PAGAR_APROVACAO A"),
        QStringLiteral("                      WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) AP ON TRUE"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT CASE WHEN COUNT(DISTINCT COALESCE(CC.CODIGO_BANCO, 0)) > 1 THEN 'DIVERSOS'"),
        QStringLiteral("                                 ELSE CAST(MAX(COALESCE(CC.CODIGO_BANCO, 0)) AS text) END AS CODIGO_BANCO_PAGAMENTO,"),
        QStringLiteral("                            CASE WHEN COUNT(DISTINCT COALESCE(CC.CODIGO_AGENCIA, '0')) > 1 THEN 'DIVERSAS'"),
        QStringLiteral("                                 ELSE MAX(COALESCE(CC.CODIGO_AGENCIA, '0')) END AS CODIGO_AGENCIA_PAGAMENTO,"),
        QStringLiteral("                            CASE WHEN COUNT(DISTINCT COALESCE(CC.NUMERO_CONTA, '0')) > 1 THEN 'DIVERSAS'"),
        QStringLiteral("                                 ELSE MAX(COALESCE(CC.NUMERO_CONTA, '0')) END AS NUMERO_CONTA_PAGAMENTO,"),
        QStringLiteral("                            CASE WHEN COUNT(DISTINCT COALESCE(MB.DOCUMENTO, '0')) > 1 THEN 'DIVERSOS'"),
        QStringLiteral("                                 ELSE MAX(CASE WHEN MB.SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL THEN '0'"),
        QStringLiteral("                                               ELSE '(' || COALESCE(MB.TIPO_MOVIMENTO, '') || ') ' || COALESCE(MB.DOCUMENTO, '') END)"),
        QStringLiteral("                            END AS DOCUMENTO_PAGAMENTO"),
        QStringLiteral("                       FROM XARVO_FIN.PAGAMENTO_TITULO P"),
        QStringLiteral("                       LEFT JOIN XARVO_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO"),
        QStringLiteral("                       LEFT JOIN XARVO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = MB.ID_CONTA_CORRENTE"),
        QStringLiteral("                      WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                     HAVING COUNT(*) > 0) PG ON TRUE"),
        // The sales orders behind the title's entry notes: the notes whose due
        // dates the title pays, or else the title's own note.
        QStringLiteral("  LEFT JOIN LATERAL (SELECT ARRAY_AGG(DISTINCT OV.NUMERO_ORDEM_VENDA) AS ORDENS,"),
        QStringLiteral("                            ARRAY_AGG(DISTINCT OV.NUMERO_REFERENCIA_FRIGORIFICO) AS REFERENCIAS_FRIGORIFICO,"),
        QStringLiteral("                            ARRAY_AGG(DISTINCT OV.NUMERO_REFERENCIA_CLIENTE) AS REFERENCIAS_CLIENTE"),
        QStringLiteral("                       FROM XARVO_MAT.NOTA_ENTRADA_INVOICE NI"),
        QStringLiteral("                       JOIN XARVO_VEN.INVOICE IV ON IV.ID_INVOICE = NI.ID_INVOICE"),
        QStringLiteral("                       JOIN XARVO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IV.ID_ORDEM_VENDA"),
        QStringLiteral("                      WHERE NI.SEQUENCIAL_NOTA_ENTRADA IN"),
        QStringLiteral("                            (SELECT VN.SEQUENCIAL_NOTA_ENTRADA FROM XARVO_MAT.VENCIMENTOS_NOTA VN"),
        QStringLiteral("                              WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                             UNION ALL"),
        QStringLiteral("                             SELECT T.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("                              WHERE NOT EXISTS (SELECT 1 FROM XARVO_MAT.VENCIMENTOS_NOTA VN"),
        QStringLiteral("                                                 WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))) OV ON TRUE"),
        QStringLiteral(" WHERE T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM XARVO.EMPRESAS_PERMITIDAS EP)"),
        QStringLiteral("   AND T.CODIGO_EMPRESA_LOCAL IN (SELECT EP.CODIGO_EMPRESA FROM XARVO.EMPRESAS_PERMITIDAS EP)"),
        QStringLiteral("/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = CAST(:CHAVE AS integer) /*CRITERIO-01(F)*/"),
        QStringLiteral("/*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = CAST(:EMPRESA AS integer) /*CRITERIO-E(F)*/"),
        QStringLiteral("/*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/"),
        QStringLiteral("/*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM XARVO_FIN.ESPECIE_TITULO_USUARIO EU"
                       " WHERE EU.ID_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND UPPER(EU.USUARIO) = :USUARIO) /*CRITERIO-U2(F)*/"),
        QStringLiteral("/*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/"),
        QStringLiteral("/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= CAST(:HOJE AS timestamp) /*CRITERIO-B(F)*/"),
        QStringLiteral("/*CRITERIO-R(I)*/ AND CAST(:RETORNO_PAGFOR AS integer) = 1 AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1"
                       " FROM XARVO_FIN.ITEM_PAGAMENTO_ELETRONICO IPE WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
                       " AND IPE.RETORNO IS NULL) /*CRITERIO-R(F)*/"),
        QStringLiteral("/*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/"),
        QStringLiteral(" ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR"),
    };
}

// Names the optional conditions of sqlTituloPagar. Each must match the text of a pair of markers
// there, the one ending in (I) before the condition and the one ending in (F) after it, so a
// condition added or renamed in the query has to be changed here too.
QStringList blocosTituloPagar()
{
    // CRITERIO-U is also the beginning of CRITERIO-U2; only the parenthesis that follows the name
    // in the markers tells the two apart.
    return {QStringLiteral("CRITERIO-01"), QStringLiteral("CRITERIO-E"), QStringLiteral("CRITERIO-U"),
            QStringLiteral("CRITERIO-U2"), QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B"),
            QStringLiteral("CRITERIO-R"), QStringLiteral("CRITERIO-00")};
}

// The one place that says which columns are written. An entry gives the column's name, whether an
// insert writes it, whether an update writes it, and the rule for its value. Each name must also
// be a field of the title query, since aplicaRegrasDeEscrita looks it up on the row, and a
// parameter of the same name feeds the statements. A column added to the database table alone
// would be read through T.* but not saved.
const std::vector<ColunaTitulo> &colunasTituloPagar()
{
    using E = Escrita;
    // Built on the first call and then shared, so the returned reference stays valid for later
    // callers. The entries with false in the second flag, such as the key, CODIGO_USUARIO and
    // SEQUENCIAL_NOTA_ENTRADA, are fixed when the title is inserted, and later edits of them are
    // not written. DATA_FECHAMENTO_CAMBIO is marked Livre, unlike the four columns marked Data, so
    // it keeps a time of day.
    static const std::vector<ColunaTitulo> colunas = {
        {"SEQUENCIAL_TITULO_PAGAR", true, false, E::Livre},
        {"CODIGO_EMPRESA", true, true, E::Livre},
        {"CODIGO_EMPRESA_LOCAL", true, true, E::Livre},
        {"SEQUENCIAL_ESPECIE_TITULO", true, true, E::Livre},
        {"ORIGEM", true, true, E::Livre},
        {"NUMERO_TITULO", true, true, E::Livre},
        {"NUMERO_TITULO_BANCO", true, true, E::Ponto},
        {"CODIGO_FORNECEDOR", true, true, E::Livre},
        {"CODIGO_FAVORECIDO", true, true, E::Livre},
        {"ID_CONTA_CORRENTE_ENTIDADE", true, true, E::Livre},
        {"RAZAO_SOCIAL_FAVORECIDO", true, true, E::Livre},
        {"TIPO_PESSOA_FAVORECIDO", true, true, E::Livre},
        {"CNPJ_CPF_FAVORECIDO", true, true, E::Livre},
        {"DATA_EMISSAO", true, true, E::Data},
        {"DATA_VENCIMENTO_ORIGINAL", true, true, E::Data},
        {"DATA_VENCIMENTO", true, true, E::Data},
        {"VALOR", true, true, E::Livre},
        {"CODIGO_INDICE", true, true, E::Livre},
        {"MULTA", true, true, E::NuloZero},
        {"JUROS_MULTA", true, true, E::NuloZero},
        {"MORA_DIARIA", true, true, E::NuloZero},
        {"JUROS_MORA", true, true, E::NuloZero},
        {"VALOR_JUROS", true, true, E::NuloZero},
        {"DESCONTO", true, true, E::Livre},
        {"TIPO_DESCONTO", true, true, E::Livre},
        {"DATA_DESCONTO", true, true, E::Data},
        {"DESCONTO_DIARIO", true, true, E::NuloZero},
        {"ABATIMENTO", true, true, E::NuloZero},
        {"DESPESAS", true, true, E::NuloZero},
        {"TAXA_BOLETO", true, true, E::Livre},
        {"VALOR_CARTEIRA", true, true, E::Livre},
        {"CODIGO_BANCO", true, true, E::Livre},
        {"CODIGO_OBJETO_CUSTO", true, true, E::Livre},
        {"CODIGO_EMPENHO", true, true, E::Livre},
        {"ID_CONTRATO", true, true, E::Livre},
        {"ID_CONTRATO_CAMBIO", true, true, E::Livre},
        {"DATA_FECHAMENTO_CAMBIO", true, true, E::Livre},
        {"VALOR_FECHAMENTO_CAMBIO", true, true, E::NuloZeroAlteracao},
        {"DOCUMENTO", true, true, E::Livre},
        {"OBSERVACAO", true, true, E::Livre},
        {"OBSERVACAO_PAGFOR", true, true, E::Livre},
        {"MODALIDADE_PAGAMENTO", true, true, E::Livre},
        {"CODIGO_BANCO_FORNECEDOR", true, true, E::Livre},
        {"CODIGO_AGENCIA_FORNECEDOR", true, true, E::Livre},
        {"DIGITO_AGENCIA_FORNECEDOR", true, true, E::Livre},
        {"CONTA_CORRENTE_FORNECEDOR", true, true, E::Livre},
        {"DIGITO_CONTA_FORNECEDOR", true, true, E::Livre},
        {"TIPO_CONTA", true, true, E::Livre},
        {"TIPO_DOCUMENTO", true, true, E::Livre},
        {"FINALIDADE_DOC", true, true, E::Livre},
        {"INSTRUCAO", true, true, E::Livre},
        {"CARTEIRA", true, true, E::Livre},
        {"NOSSO_NUMERO", true, true, E::Livre},
        {"FATOR_VENCIMENTO", true, true, E::Livre},
        {"VALOR_DOCUMENTO", true, true, E::NuloZeroInclusao},
        {"CAMPO_LIVRE", true, true, E::Livre},
        {"DIGITO_CODIGO_BARRA", true, true, E::Livre},
        {"COMPRA_GADO_APROVADA", true, true, E::Livre},
        {"ID_BOLETIM_OCORRENCIA_DEV", true, true, E::Livre},
        {"ID_BOLETIM_OCORRENCIA_GNRE", true, true, E::Livre},
        {"SEQUENCIAL_TRIBUTACAO_ENTRADA", true, true, E::Livre},
        {"ID_CTE_VIAGEM", true, true, E::Livre},
        {"CODIGO_USUARIO", true, false, E::Livre},
        {"USUARIO_CRIACAO", true, true, E::Livre},
        {"SEQUENCIAL_NOTA_ENTRADA", true, false, E::Livre},
        {"ID_ADIANTAMENTO_FORNECEDOR", true, false, E::Livre},
        {"SEQUENCIAL_ROMANEIO", true, false, E::Livre},
    };
    return colunas;
}

namespace {

// Builds the SQL value for one column from its rule. The same rules exist a second time in
// aplicaRegrasDeEscrita, where they act on the row; a change to one must be made in the other, or
// the stored value would differ from the one on the screen.
QString expressao(const ColunaTitulo &c, bool inclusao)
{
    // The parameter takes the column's name, so VALOR is fed by :VALOR.
    const QString p = QLatin1Char(':') + QLatin1String(c.nome);
    switch (c.escrita) {
    case Escrita::Data:
        // Cuts the time of day, so 10 May 14:30 is stored as 10 May 00:00. A null date stays null.
        // The cast gives the parameter a definite type, which the database needs to choose the
        // function even when the value is null.
        return QStringLiteral("DATE_TRUNC('day', CAST(%1 AS timestamp))").arg(p);
    case Escrita::NuloZero:
        // Replaces null only, so an amount that was entered passes unchanged.
        return QStringLiteral("COALESCE(CAST(%1 AS numeric), 0)").arg(p);
    case Escrita::NuloZeroAlteracao:
        // The zero belongs to updates here, so the insert gets the bare parameter and a null would
        // be stored as null. For VALOR_FECHAMENTO_CAMBIO that null does not normally arise,
        // because tituloAfterInsert starts the column at zero.
        return inclusao ? p : QStringLiteral("COALESCE(CAST(%1 AS numeric), 0)").arg(p);
    case Escrita::NuloZeroInclusao:
        // The mirror of the case above: VALOR_DOCUMENTO becomes zero when a title is inserted
        // without it, but may be emptied to null by a later update.
        return inclusao ? QStringLiteral("COALESCE(CAST(%1 AS numeric), 0)").arg(p) : p;
    case Escrita::Ponto:
        // NULLIF first turns an empty text into null, and COALESCE then turns either into a dot,
        // so null and '' are both stored as '.', while '123' stays '123'. A text of blanks is not
        // caught here; aplicaRegrasDeEscrita trims before it tests and replaces it on the row.
        return QStringLiteral("COALESCE(NULLIF(CAST(%1 AS text), ''), '.')").arg(p);
    case Escrita::Livre:
        break;
    }
    // Reached by the Livre columns, whose value is passed on just as the row holds it.
    return p;
}

} // namespace

// Builds both statements from colunasTituloPagar, in the order of that table. The insert wraps the
// parameters in the column rules, and the update does not.
platform::db::UpdateSql updateSqlTituloPagar()
{
    platform::db::UpdateSql sql;
    QStringList nomes, valores;
    for (const ColunaTitulo &c : colunasTituloPagar()) {
        if (!c.inclusao)
            continue;
        // The name and its expression are added in the same pass, which keeps the two lists in
        // step. An entry skipped in only one of them would move every later value into the wrong
        // column.
        nomes << QLatin1String(c.nome);
        valores << expressao(c, true);
    }
    sql.insertSql << QStringLiteral("INSERT /*PRG #4043*/ INTO XARVO_FIN.TITULO_PAGAR")
                  << QStringLiteral("  (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')')
                  << QStringLiteral("VALUES")
                  << QStringLiteral("  (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');

    // Plain assignments, so that a row writes only the columns it changed
    // (the rules of writing were applied to the row before it was posted).
    sql.modifySql << QStringLiteral("UPDATE /*PRG #4043*/ XARVO_FIN.TITULO_PAGAR SET");
    QStringList atribuicoes;
    for (const ColunaTitulo &c : colunasTituloPagar()) {
        // Both marks in the pattern are %1, so a single argument fills the column and its
        // parameter: VALOR gives "VALOR = :VALOR". Columns closed to updates are left out, the key
        // among them.
        if (c.alteracao)
            atribuicoes << QStringLiteral("  %1 = :%1").arg(QLatin1String(c.nome));
    }
    // The comma goes after each assignment but the last, because SQL does not accept one before
    // WHERE. Joining by position in the finished list, not in the column table, keeps this right
    // even though the table ends in columns that are skipped.
    for (int i = 0; i < atribuicoes.size(); ++i)
        sql.modifySql << atribuicoes.at(i) + (i + 1 < atribuicoes.size() ? QStringLiteral(",") : QString());
    // The row is found by the key it was read with, the OLD_ value, and not by the current one, so
    // an altered key field could not send the update to another title.
    sql.modifySql << QStringLiteral(" WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    return sql;
}

// Applies the column rules to the row itself before it is posted. The update relies on this, since
// its bare assignments would otherwise write a null where a column should get zero or a dot. It
// also leaves the row in memory holding the same values as the table. It has to run after the last
// change to the title, which is why tituloBeforePost calls it at its very end.
void aplicaRegrasDeEscrita(platform::db::Query &titulo)
{
    // Whatever state is not Insert is treated as an update, so the row must already be in one of
    // the two when this is called.
    const bool inclusao = titulo.state() == platform::db::Query::State::Insert;
    for (const ColunaTitulo &c : colunasTituloPagar()) {
        // A column that the coming statement does not write is left as it is, so no value appears
        // on the screen that would not be saved.
        if (!(inclusao ? c.inclusao : c.alteracao))
            continue;
        const platform::db::Field f = titulo.fieldByName(QLatin1String(c.nome));
        // Blanks count as empty, which is wider than the null test in the SQL expressions: a text
        // of two spaces in NUMERO_TITULO_BANCO becomes a dot here, before the statement sees it.
        const bool vazio = f.isNull() || f.asString().trimmed().isEmpty();
        switch (c.escrita) {
        case Escrita::Data:
            // The time is compared first, so a date already at midnight is not set again. The
            // update writes only changed columns, and setting each date on every save would work
            // against that. A null date is left null.
            if (!f.isNull() && f.asDateTime().time() != QTime(0, 0))
                f.setValue(QDateTime(f.asDate(), QTime(0, 0)));
            break;
        case Escrita::NuloZero:
            // Only an empty amount is replaced; a zero or any other number already there is not
            // set again.
            if (vazio)
                f.setValue(0);
            break;
        case Escrita::NuloZeroAlteracao:
            // On an insert the value is left alone, matching the bare parameter that expressao
            // gives for that case.
            if (vazio && !inclusao)
                f.setValue(0);
            break;
        case Escrita::NuloZeroInclusao:
            // On an update an emptied value stays null, so the user can clear VALOR_DOCUMENTO on a
            // stored title.
            if (vazio && inclusao)
                f.setValue(0);
            break;
        case Escrita::Ponto:
            // The dot stands for a missing bank number, so the column is not left null or blank by
            // either statement.
            if (vazio)
                f.setValue(QStringLiteral("."));
            break;
        case Escrita::Livre:
            break;
        }
    }
}

} // namespace payables
