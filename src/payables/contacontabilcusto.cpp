/*
 * Finds the ledger account behind a line's commitment code and decides from it what the line's
 * cost object may be. leContaDoEmpenho reads the account into a plain struct, campoObjetoDaConta
 * turns its two numbers into a field mode, and recusaContaContabil applies that mode to the
 * caller's cost object before checking object and account in the database. The company condition
 * is one shared SQL fragment with a named parameter, which the search texts keep and the direct
 * queries swap for a positional one.
 */
#include "contacontabilcusto.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace payables {

using platform::db::Session;

namespace {

// The ledger accounts of the company bound as :CODIGO_EMPRESA or of a
// company it is a branch of (alias cc, the company read once).
const char *const ContasDaEmpresa =
    " CROSS JOIN (SELECT CAST(:CODIGO_EMPRESA AS integer) AS codigo) k"
    " WHERE (cc.codigo_empresa = k.codigo"
    "        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM xarvo_fis.filial f"
    "                                  WHERE f.codigo_empresa_filial = k.codigo))";

// Replaces each occurrence of the name in its own copy of the text, so the shared constant stays
// as it is. The match is plain text: a name that begins another parameter's name would change that
// one too.
QString comParametros(QString sql, const char *nome, const char *posicao)
{
    return sql.replace(QLatin1String(nome), QLatin1String(posicao));
}

} // namespace

// The struct keeps its defaults, with encontrada false, when the code is blank or no account
// matches.
ContaDoEmpenho leContaDoEmpenho(Session &db, const QVariant &empenho, const QVariant &empresa)
{
    ContaDoEmpenho conta;
    // Returning here also keeps blank text away from the integer cast, which PostgreSQL would
    // reject with an error.
    if (empenho.isNull() || empenho.toString().trimmed().isEmpty())
        return conta;
    // A boolean sorted DESC puts true first, so the company's own account wins over one of a
    // company it is a branch of; the lowest key then settles ties. Without this order LIMIT 1
    // could pick either.
    const auto r = db.exec(
        QStringLiteral("SELECT /*PRG #4046*/ cc.conta_contabil, cc.possui_centro_custo,"
                       "       (SELECT count(*) FROM xarvo_fis.conta_contabil_objeto_custo x"
                       "         WHERE x.conta_contabil = cc.conta_contabil),"
                       "       (SELECT min(x.codigo_objeto_custo) FROM xarvo_fis.conta_contabil_objeto_custo x"
                       "         WHERE x.conta_contabil = cc.conta_contabil)"
                       "  FROM xarvo_fis.conta_contabil cc")
            + comParametros(QLatin1String(ContasDaEmpresa), ":CODIGO_EMPRESA", "$2")
            + QStringLiteral(" AND cc.conta = CAST($1 AS integer)"
                             " ORDER BY (cc.codigo_empresa = k.codigo) DESC, cc.conta_contabil LIMIT 1"),
        {empenho, empresa});
    if (r.rowCount() == 0)
        return conta;
    conta.encontrada = true;
    conta.contaContabil = r.value(0, 0).toString();
    conta.possuiCentroCusto = r.value(0, 1).toInt();
    conta.possuiObjetoCusto = r.value(0, 2).toInt();
    // The query's min() identifies the object only when the count is 1. With three objects it
    // would just be the lowest code, so objetoUnico stays null.
    if (conta.possuiObjetoCusto == 1) {
        conta.objetoUnico = r.value(0, 3);
        conta.descricaoObjetoUnico =
            db.scalar(QStringLiteral("SELECT descricao FROM xarvo_ger.objeto_custo WHERE codigo_objeto_custo = $1"),
                      {conta.objetoUnico})
                .toString();
    }
    return conta;
}

// The cost-centre number is tested first: an account with 0 there and one configured object gives
// Limpo, not Fixado. A count of 0 and a count of 2 both give Livre.
CampoObjeto campoObjetoDaConta(const ContaDoEmpenho &conta)
{
    if (conta.possuiCentroCusto == 0)
        return CampoObjeto::Limpo;
    if (conta.possuiObjetoCusto == 1)
        return CampoObjeto::Fixado;
    return CampoObjeto::Livre;
}

// The cost object is overwritten before the checks run, so the caller's value may have changed
// even when a refusal comes back.
QString recusaContaContabil(Session &db, const ContaDoEmpenho &conta, const QVariant &empenho, QVariant &objetoCusto,
                            const QVariant &empresa)
{
    switch (campoObjetoDaConta(conta)) {
    case CampoObjeto::Fixado:
        objetoCusto = conta.objetoUnico;
        break;
    case CampoObjeto::Limpo:
        objetoCusto = QVariant();
        break;
    case CampoObjeto::Livre:
        break;
    }
    // An account with no configured objects skips this check. Otherwise a null object is refused,
    // since SQL equality with null matches no row, and so is a fixed object that is no longer
    // active.
    if (conta.possuiCentroCusto != 0 && conta.possuiObjetoCusto >= 1
        && db.exec(QStringLiteral("SELECT /*PRG #1754*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\""
                                  " FROM XARVO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 "
                                  "  AND O.CODIGO_OBJETO_CUSTO = CAST($2 AS integer)"
                                  "  AND EXISTS (SELECT 1 FROM XARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                                  "               WHERE X.CONTA_CONTABIL = $1"
                                  "                 AND X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)"),
                   {conta.contaContabil, objetoCusto})
                   .rowCount()
               == 0)
        return QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    // The account search itself is the subquery here, so a code passes exactly when that search
    // would list it for the company. A blank code is not checked.
    if (!empenho.isNull() && !empenho.toString().trimmed().isEmpty()
        && db.exec(QStringLiteral("SELECT 1 FROM (")
                       + comParametros(sqlContasDoFinanceiro(), ":CODIGO_EMPRESA", "$2")
                       + QStringLiteral(") X WHERE X.\"Conta Contábil\" = CAST($1 AS integer)"),
                   {empenho, empresa})
                   .rowCount()
               == 0)
        return QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                              "cadastro de Plano de Contas! ");
    return {};
}

// The shared fragment brings its own CROSS JOIN and WHERE, so it must follow the last JOIN, and
// later conditions must start with AND. DISTINCT merges a code found both in the company and in
// one it is a branch of. recusaContaContabil filters on the "Conta Contábil" caption, so renaming
// it breaks that check.
QString sqlContasDoFinanceiro()
{
    return QStringLiteral("SELECT DISTINCT p.descricao \"Descrição\", p.codigo_empenho \"Conta Contábil\""
                          "  FROM xarvo_ger.empenho p"
                          "  JOIN xarvo_ger.grupo_empenho g ON g.codigo_grupo_empenho = p.codigo_grupo_empenho"
                          "  JOIN xarvo_fis.conta_contabil cc ON cc.conta = p.codigo_empenho")
        + QLatin1String(ContasDaEmpresa)
        + QStringLiteral("   AND g.tipo IN ('D', 'I') AND p.ativo = 1 AND p.tipo_empenho_financeiro = 1"
                         "   AND xarvo_fis.pkg_conta_contabil_possui_filhos(cc.conta_contabil) = 0");
}

// Lists only active objects linked to the employee whose user name is the database session's user
// in upper case.
QString sqlObjetosDaConta(bool soDaConta)
{
    QString sql = QStringLiteral("SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\""
                                 "  FROM XARVO_GER.OBJETO_CUSTO O"
                                 "  JOIN XARVO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                 "  JOIN XARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO"
                                 " WHERE F.USERNAME = upper(session_user) AND O.ATIVO = 1");
    // The :CONTA_CONTABIL parameter exists in the text only on this path, so the caller has it to
    // bind only when soDaConta is true.
    if (soDaConta)
        sql += QStringLiteral("   AND EXISTS (SELECT 1 FROM XARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                              "                WHERE X.CONTA_CONTABIL = :CONTA_CONTABIL"
                              "                  AND X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)");
    return sql;
}

} // namespace payables
