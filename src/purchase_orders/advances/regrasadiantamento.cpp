/*
 * Holds the SQL for listing, storing and totalling the advance lines of a cattle purchase order,
 * and the checks that decide whether a line may be stored or changed. The SQL functions return
 * text alone; the checks query through the session they are given and write nothing. A check
 * answers with the first Recusa it meets, carrying the severity and the text to show, or with an
 * empty optional when the line passes. checaAdiantamento begins with checaAcertoAberto, so an open
 * settlement hides the later refusals. The last two functions tell whether a title has been paid
 * and whether the order's state leaves its advances open to change.
 */
#include "regrasadiantamento.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

namespace purchase_orders {

using platform::db::Query;
using platform::db::Session;
using platform::ui::MessageType;

// The quoted aliases, spaces and accents included, become the field names of the row, and the
// checks and the write statements below use them exactly so. Renaming one here means renaming it
// there and in the code that fills the title.
QStringList sqlAdiantamento()
{
    return {
        "SELECT * FROM (",
        "SELECT /*PRG# 3362*/ A.DATA_PAGAMENTO AS \"Data Pagamento\", A.VALOR AS \"Valor\", A.TIPO AS \"Tipo\",",
        "       A.FAVORECIDO AS \"Favorecido\", A.CNPJ_CPF_FAVORECIDO, A.CODIGO_BANCO AS \"Banco\",",
        "       B.NOME AS \"Nome Banco\", A.AGENCIA AS \"Agência\", A.CONTA_CORRENTE AS \"Conta Corrente\",",
        "       CASE A.DEDUZ_ACERTO_FINAL WHEN 0 THEN 'Não' ELSE 'Sim' END AS \"Deduzir\", A.DEDUZ_ACERTO_FINAL,",
        "       A.ID_ADIANTAMENTO_COMPRA_GADO, A.ID_ORDEM_COMPRA_GADO, A.SEQUENCIAL_ESPECIE_TITULO, A.CODIGO_EMPENHO,",
        "       EMP.DESCRICAO AS DESCRICAO_EMPENHO, A.SEQUENCIAL_TITULO_PAGAR, A.CODIGO_EMPRESA_LOCAL,",
        "       A.DIGITO_CONTA_CORRENTE, A.DIGITO_AGENCIA, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, A.TIPO_CONTA,",
        "       A.TIPO_PESSOA_FAVORECIDO",
        "  FROM XARVO_PEC.ADIANTAMENTO_COMPRA_GADO A",
        "  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO",
        "  LEFT JOIN XARVO_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = A.CODIGO_EMPENHO",
        "  LEFT JOIN XARVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA_LOCAL",
        " WHERE A.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)",
        " ORDER BY A.DATA_PAGAMENTO, A.ID_ADIANTAMENTO_COMPRA_GADO) X",
    };
}

// The statements take their parameters from fields of sqlAdiantamento, hence quoted names such as
// "Data Pagamento" after the colon. The insert leaves out SEQUENCIAL_TITULO_PAGAR, because the key
// is written later by vinculaTituloAdiantamento.
platform::db::UpdateSql updateSqlAdiantamento()
{
    platform::db::UpdateSql u;
    u.insertSql = QStringList{
        "INSERT /*PRG# 3362*/ INTO XARVO_PEC.ADIANTAMENTO_COMPRA_GADO",
        "  (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO,",
        "   CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE,",
        "   DIGITO_CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO,",
        "   CODIGO_EMPRESA_LOCAL)",
        "VALUES (:ID_ADIANTAMENTO_COMPRA_GADO, :ID_ORDEM_COMPRA_GADO, :\"Data Pagamento\", :\"Valor\", :\"Tipo\",",
        "   :\"Favorecido\", :CNPJ_CPF_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :\"Banco\", :\"Agência\", :DIGITO_AGENCIA,",
        "   :\"Conta Corrente\", :DIGITO_CONTA_CORRENTE, :TIPO_CONTA, :DEDUZ_ACERTO_FINAL,",
        "   :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_EMPENHO, :CODIGO_EMPRESA_LOCAL)",
    };
    // The title key is written from the row, so a row read before its title was linked still holds
    // the old value; TituloAdiantamento reloads the advances after linking for that reason. The
    // order key is not in the SET list, so an edit cannot move a line to another order.
    u.modifySql = QStringList{
        "UPDATE /*PRG# 3362*/ XARVO_PEC.ADIANTAMENTO_COMPRA_GADO SET",
        "  DATA_PAGAMENTO = :\"Data Pagamento\", VALOR = :\"Valor\", TIPO = :\"Tipo\", FAVORECIDO = :\"Favorecido\",",
        "  CODIGO_BANCO = :\"Banco\", AGENCIA = :\"Agência\", DIGITO_AGENCIA = :DIGITO_AGENCIA,",
        "  CONTA_CORRENTE = :\"Conta Corrente\", DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,",
        "  DEDUZ_ACERTO_FINAL = :DEDUZ_ACERTO_FINAL, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,",
        "  CODIGO_EMPENHO = :CODIGO_EMPENHO, SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,",
        "  CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL, CNPJ_CPF_FAVORECIDO = :CNPJ_CPF_FAVORECIDO,",
        "  TIPO_PESSOA_FAVORECIDO = :TIPO_PESSOA_FAVORECIDO, TIPO_CONTA = :TIPO_CONTA",
        "WHERE ID_ADIANTAMENTO_COMPRA_GADO = :OLD_ID_ADIANTAMENTO_COMPRA_GADO",
    };
    u.deleteSql = QStringList{
        "DELETE /*PRG# 3362*/ FROM XARVO_PEC.ADIANTAMENTO_COMPRA_GADO",
        "WHERE ID_ADIANTAMENTO_COMPRA_GADO = :OLD_ID_ADIANTAMENTO_COMPRA_GADO",
    };
    return u;
}

// The CASE has no ELSE, so a line whose flag is not 1 gives NULL and SUM skips it. Lines of 1000
// with flag 1 and 500 with flag 0 give 1500 and 1000. COALESCE turns the NULL sum of an order
// without lines, or without deducted lines, into 0.
QStringList sqlTotalAdiantamento()
{
    return {
        "SELECT /*PRG# 3362*/ COALESCE(SUM(VALOR), 0) AS \"Valor Total\",",
        "       COALESCE(SUM(CASE WHEN DEDUZ_ACERTO_FINAL = 1 THEN VALOR END), 0) AS \"TOTAL SIM\"",
        "  FROM XARVO_PEC.ADIANTAMENTO_COMPRA_GADO",
        " WHERE ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)",
    };
}

// The query selects the constant 1, so a null scalar means that no row matched. Cancelled
// settlements and those with an advance amount of zero do not block. A null order key matches
// nothing and therefore gives no refusal.
std::optional<Recusa> checaAcertoAberto(Session &db, const QVariant &ordem)
{
    const QVariant acerto = db.scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_pec.acerto "
                                                     " where id_ordem_compra_gado = CAST($1 AS integer)"
                                                     "   and valor_adiantamento > 0 and cancelado = 0 limit 1"),
                                      {ordem});
    if (acerto.isNull())
        return std::nullopt;
    return Recusa{MessageType::Warning,
                  QStringLiteral("ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para "
                                 "incluir ou modificar Adiantamento(s)! ")};
}

// Reads the current row of the query, so the caller must have it placed on the line to be checked.
// The order of the steps decides which message the user sees when several things are wrong.
std::optional<Recusa> checaAdiantamento(Session &db, const Query &a, const ContextoAdiantamento &contexto)
{
    // Trimming makes a field of blanks count as empty. The names go through fromUtf8 because some,
    // such as "Agência", are not plain ASCII.
    auto texto = [&](const char *campo) { return a.fieldByName(QString::fromUtf8(campo)).asString().trimmed(); };
    if (auto r = checaAcertoAberto(db, contexto.ordem))
        return r;
    // This type gets its own message, as an Error, before the general checks. With an empty bank
    // it stops here and never reaches the bank Warning further down.
    if (texto("Tipo") == QLatin1String("ICMS COMPRA")) {
        for (const char *campo : {"Favorecido", "Banco", "Agência", "Conta Corrente"})
            if (texto(campo).isEmpty())
                return Recusa{MessageType::Error,
                              QStringLiteral("Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam "
                                             "preenchidos corretamente! ")};
    }
    // A line without a commitment code skips the ledger check, as does a company whose chart is
    // not unified.
    const QVariant empenho = a.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    if (contexto.planoContasUnificado == 1 && !empenho.isNull()) {
        // The commitment code, read as text, must itself be a ledger account without child
        // accounts. The commitment may belong to the order's company or to one that has that
        // company as a branch in FILIAL: for an order of company 3, listed as a branch of company
        // 1, commitments of both 3 and 1 are accepted.
        const QVariant valida = db.scalar(
            QStringLiteral(" SELECT /*PRG# 3362*/ E.CODIGO_EMPENHO "
                           "   FROM XARVO_GER.EMPENHO E"
                           "   JOIN XARVO_FIS.CONTA_CONTABIL CC ON CC.CONTA_CONTABIL = CAST(E.CODIGO_EMPENHO AS text)"
                           "  WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
                           "    AND (E.CODIGO_EMPRESA = CAST($1 AS integer)"
                           "         OR E.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM XARVO_FIS.FILIAL F"
                           "                                  WHERE F.CODIGO_EMPRESA_FILIAL = CAST($1 AS integer)))"
                           "    AND XARVO_FIS.PKG_CONTA_CONTABIL_POSSUI_FILHOS(CC.CONTA_CONTABIL) = 0"
                           "    AND E.CODIGO_EMPENHO = CAST($2 AS integer) LIMIT 1"),
            {contexto.empresa, empenho});
        if (valida.isNull())
            return Recusa{MessageType::Error,
                          QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                         "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ")};
    }
    // A null code is refused without a query; any other code must have a row in BANCO. The listing
    // joins banks with a LEFT JOIN, so a line with an unknown bank can be displayed and is still
    // refused here.
    const QVariant banco = a.fieldByName(QStringLiteral("Banco")).value();
    if (banco.isNull()
        || db.scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_fin.banco "
                                    "  where codigo_banco = CAST($1 AS numeric) "),
                     {banco})
               .isNull())
        return Recusa{MessageType::Warning, QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! ")};
    if (texto("Favorecido").isEmpty())
        return Recusa{MessageType::Warning, QStringLiteral("ATENÇÃO: Nome do Favorecido não informado! ")};
    if (texto("Agência").isEmpty())
        return Recusa{MessageType::Warning, QStringLiteral("ATENÇÃO: Agência do Favorecido não informada! ")};
    if (texto("Conta Corrente").isEmpty())
        return Recusa{MessageType::Warning, QStringLiteral("ATENÇÃO: Conta Corrente do Favorecido não informada! ")};
    return std::nullopt;
}

// A null key returns false without a query, and so does a key with no title row, since the null
// scalar converts to 0.
bool tituloBaixado(Session &db, const QVariant &titulo)
{
    if (titulo.isNull())
        return false;
    return db.scalar(QStringLiteral(" SELECT CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END AS Titulo_baixado "
                                    "   FROM XARVO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"),
                     {titulo})
               .toInt()
        == 1;
}

// States RE and CA close the advances whatever the company's setting. State AP closes them only
// when the setting is 1: AP with 0 gives true, AP with 1 gives false.
bool adiantamentosAlteraveis(const QString &situacao, int aprovacaoOrdemCompra)
{
    if (situacao == QLatin1String("RE") || situacao == QLatin1String("CA"))
        return false;
    return !(aprovacaoOrdemCompra == 1 && situacao == QLatin1String("AP"));
}

} // namespace purchase_orders
