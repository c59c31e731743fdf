/*
 * Runs small read-only queries on the session database and opens the shared search dialog for the
 * bank tabs. Lookups that take a typed value return early on blank input, so a half-filled row
 * costs no query and raises no message here. Nothing found comes back as null, zero, an empty text
 * or achou = false. The search functions return null when the dialog object does not exist, which
 * their callers treat like a cancelled search. Writing the result into a row is left to the
 * caller.
 */
#include "consultas.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"

namespace modalidade {

using platform::db::Query;

namespace {

// A text of nothing but blanks counts as empty too, so a column holding "  " is handled like a
// null one.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

QVariant NomeBanco(const QVariant &codigo)
{
    if (vazio(codigo))
        return {};
    bool numero = false;
    // Just the success flag of the conversion is used: "ABC" gives null without a query. The
    // search itself takes the trimmed text, so "001" is looked up as "001", not as 1.
    codigo.toString().trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    return framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                 QStringLiteral("CODIGO_BANCO"), QString(), codigo.toString().trimmed());
}

int TipoCodBarPadrao(int banco)
{
    Query q(framework::DataBase());
    // Ordering by the key with LIMIT 1 makes the answer stable when a bank has several rows marked
    // as default: the lowest ID_TIPO_CODBAR wins.
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ ID_TIPO_CODBAR FROM XARVO_FIN.TIPO_CODBAR"),
              QStringLiteral(" WHERE CODIGO_BANCO = CAST(:CODIGO_BANCO AS integer) AND CODIGO_BARRA_PADRAO = 1"),
              QStringLiteral(" ORDER BY ID_TIPO_CODBAR LIMIT 1")});
    q.setParam(QStringLiteral("CODIGO_BANCO"), banco);
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asInteger();
}

QString DescricaoTipoCodBar(const QVariant &tipo, const QVariant &banco)
{
    // Both values go through a CAST to integer, which the database refuses for a blank text, so
    // either one missing ends here.
    if (vazio(tipo) || vazio(banco))
        return {};
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ DESCRICAO FROM XARVO_FIN.TIPO_CODBAR"),
              QStringLiteral(" WHERE ID_TIPO_CODBAR = CAST(:ID_TIPO_CODBAR AS integer)"),
              QStringLiteral("   AND CODIGO_BANCO = CAST(:CODIGO_BANCO AS integer)")});
    q.setParam(QStringLiteral("ID_TIPO_CODBAR"), tipo);
    q.setParam(QStringLiteral("CODIGO_BANCO"), banco);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
}

CodigoPagamento ConsultaCodigoPagamento(const QVariant &codigo)
{
    CodigoPagamento r;
    // toInt() yields 0 for text that is no number, so such a code also comes back with achou =
    // false and no query.
    if (vazio(codigo) || codigo.toInt() == 0)
        return r;
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO"),
              QStringLiteral("  FROM XARVO_RH.PARAMETRO_PAGAMENTO_INSS"),
              QStringLiteral(" WHERE CODIGO_PAGAMENTO = CAST(:CODIGO AS integer)")});
    q.setParam(QStringLiteral("CODIGO"), codigo.toInt());
    q.open();
    if (q.isEmpty())
        return r;
    r.achou = true;
    r.id = q.fieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).value();
    r.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    return r;
}

QVariant PesquisaBanco(bool soPagamentoEletronico)
{
    if (!framework::F_PesquisaGlobal5)
        return {};
    QString sql = QStringLiteral("SELECT /*PRG #6018 */ NOME AS \"Nome\", CODIGO_BANCO AS \"Código\" FROM XARVO_FIN.BANCO");
    if (soPagamentoEletronico)
        sql += QStringLiteral(" WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL");
    return framework::F_PesquisaGlobal5->Open(sql, 2, 1, 0, framework::pgWordSearch);
}

QVariant PesquisaTipoCodBar(const QVariant &banco)
{
    if (!framework::F_PesquisaGlobal5)
        return {};
    // An empty bank is bound as -1, so that the CAST receives a number instead of a blank.
    return framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ DESCRICAO AS \"Descrição\", ID_TIPO_CODBAR AS \"Código\""
                       "  FROM XARVO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = CAST(:banco AS integer)"),
        2, 1, 0, framework::pgWordSearch, {}, {{QStringLiteral("banco"), vazio(banco) ? QVariant(-1) : banco}});
}

QVariant PesquisaCodigoPagamento()
{
    if (!framework::F_PesquisaGlobal5)
        return {};
    return framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ CODIGO_PAGAMENTO AS \"Código\", SUBSTR(DESCRICAO, 1, 250) AS \"Descrição\""
                       "  FROM XARVO_RH.PARAMETRO_PAGAMENTO_INSS"),
        1, 2, 0, framework::pgWordSearch);
}

QVariant PesquisaFilialCitibank()
{
    if (!framework::F_PesquisaGlobal5)
        return {};
    // The list lives in the VALUES clause, so no table is read. The codes are texts and keep their
    // leading zeros, as in '001'.
    return framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ \"Código\", \"Filial\" FROM (VALUES ('001', 'SÃO PAULO'),"
                       " ('003', 'RIO DE JANEIRO'), ('004', 'CAMPINAS'), ('006', 'RECIFE'), ('007', 'SALVADOR'),"
                       " ('008', 'BRASILIA'), ('009', 'BELO HORIZONTE'), ('010', 'CURITUBA'), ('011', 'PORTO ALEGRE'),"
                       " ('016', 'RIBEIRÃO PRETO'), ('021', 'CAMPO GRANDE')) AS F(\"Código\", \"Filial\")"),
        1, 2, 0, framework::pgSingle);
}

} // namespace modalidade
