/*
 * Closes and reopens the slaughter forecast of one production line and day, and moves a single
 * order to new dates. The recusa functions only read and return a message or nothing; the
 * functions that change data do not call them, so the caller has to run the matching check first.
 * Each change goes through a database routine inside a transaction that is committed only after
 * the routine returns.
 */
#include "previsaoescala.h"

#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace purchase_orders {

using platform::db::Session;

namespace {

// Midnight stands for the day. The queries here cast both sides to date, so an order stored at
// 14:30 still matches.
QVariant dia(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

const QString kSemOrdem = QStringLiteral("Não possui ordem de compra para esta data informada!");

bool temOrdens(Session &s, int linha, const QDate &data)
{
    return s.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM XARVO_PEC.ORDEM_COMPRA_GADO"
                                   " WHERE ID_LINHA_PRODUCAO = $1 AND CAST(DATA_ABATE AS date) = CAST($2 AS date))"),
                    {linha, dia(data)})
        .toBool();
}

// The SELECT is run for the routine's effect and its result is dropped; an exception leaves before
// the commit.
void executa(Session &s, const QString &rotina, const QVariantList &argumentos)
{
    platform::db::Transaction tx(s);
    s.exec(QStringLiteral("SELECT ") + rotina, argumentos);
    tx.commit();
}

} // namespace

std::optional<QString> recusaFecharPrevisao(Session &session, int linha, const QDate &data)
{
    const auto r = session.exec(QStringLiteral("SELECT SITUACAO FROM XARVO_PEC.ORDEM_COMPRA_GADO"
                                               " WHERE ID_LINHA_PRODUCAO = $1"
                                               "   AND CAST(DATA_ABATE AS date) = CAST($2 AS date)"),
                                {linha, dia(data)});
    if (r.rowCount() == 0)
        return kSemOrdem;
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString s = r.value(i, 0).toString().trimmed();
        // One order outside these states refuses the whole day: FE, AP and CA together pass, FE
        // and AC do not. A NULL state reads as empty text and refuses too.
        if (s != QLatin1String("AP") && s != QLatin1String("FE") && s != QLatin1String("RE") && s != QLatin1String("CA"))
            return QStringLiteral("É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! ");
    }
    return std::nullopt;
}

std::optional<QString> recusaReabrirPrevisao(Session &session, int linha, const QDate &data)
{
    // One lot with a closing date is enough to refuse, whatever the other lots of that line and
    // day hold.
    const bool escalaFechada =
        session
            .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM XARVO_PEC.LOTE_ABATE L"
                                   "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                                   " WHERE O.ID_LINHA_PRODUCAO = $1 AND CAST(O.DATA_ABATE AS date) = CAST($2 AS date)"
                                   "   AND L.DATA_FECHAMENTO IS NOT NULL)"),
                    {linha, dia(data)})
            .toBool();
    if (escalaFechada)
        return QStringLiteral("Não é permitido reabrir a previsão de abate, pois a escala já está fechada! ");
    if (!temOrdens(session, linha, data))
        return kSemOrdem;
    return std::nullopt;
}

void fecharPrevisaoEscala(Session &session, int linha, const QDate &data)
{
    executa(session, QStringLiteral("xarvo_pec.pkg_escala_ordem_compra_fechar_previsao_escala($1, $2)"),
            {linha, dia(data)});
}

void reabrirPrevisaoEscala(Session &session, int linha, const QDate &data)
{
    executa(session, QStringLiteral("xarvo_pec.pkg_escala_ordem_compra_reabrir_previsao_escala($1, $2)"),
            {linha, dia(data)});
}

std::optional<QString> recusaReprogramacao(Session &session, double ordem, const std::optional<QDate> &dataAbate,
                                           const std::optional<QDate> &dataEmbarque, const QDate &hoje)
{
    // The date checks need no query and run first, and the first failure decides the message.
    // Today is allowed: with hoje on the 10th, the 10th passes and the 9th is refused.
    if (!dataAbate || !dataAbate->isValid())
        return QStringLiteral("É obrigatório informar a Nova Data de Abate!");
    if (*dataAbate < hoje)
        return QStringLiteral("A Nova Data de Abate não pode ser menor que HOJE!");
    if (!dataEmbarque || !dataEmbarque->isValid())
        return QStringLiteral("É obrigatório informar a Data Embarque!");
    if (*dataEmbarque < hoje)
        return QStringLiteral("A Data Embarque não pode ser menor que HOJE!");
    // Q_OrdemCompra
    const auto r = session.exec(
        QStringLiteral("SELECT COALESCE(P.ACEITE_NEGOCIACAO_FUTURA, 0), COALESCE(O.NEGOCIACAO_MERCADO_FUTURO, 0),"
                       "       COALESCE(O.SITUACAO_NEGOCIACAO_M_FUTURO, 'P'),"
                       "       CASE WHEN EXISTS (SELECT 1 FROM XARVO_PEC.REGISTRO_ABATE R"
                       "                           JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                       "                          WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)"
                       "            THEN 1 ELSE 0 END AS ABATE_INICIADO"
                       "  FROM XARVO_PEC.ORDEM_COMPRA_GADO O"
                       "  LEFT JOIN XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                       " WHERE O.ID_ORDEM_COMPRA_GADO = $1"),
        {ordem});
    if (r.rowCount() == 0)
        return std::nullopt;
    // Set as soon as one lot of the order has a slaughter record.
    if (r.value(0, 3).toInt() == 1)
        return QStringLiteral("Operação não permitida! O Abate da Ordem de Compra já foi iniciado!");
    // All three conditions must hold. The LEFT JOIN and COALESCE give a company without a
    // parameter row a 0, and an order without a negotiation state a 'P', so neither is refused
    // here.
    if (r.value(0, 0).toInt() == 1 && r.value(0, 1).toInt() == 1 && r.value(0, 2).toString() == QLatin1String("A"))
        return QStringLiteral("Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!");
    return std::nullopt;
}

void reprogramaOrdem(Session &session, double ordem, const QDate &dataAbate, const QDate &dataEmbarque)
{
    // The flag is read inside the same transaction as the update that uses it.
    platform::db::Transaction tx(session);
    // Q_Parametro: the order company's daily purchase limit.
    const QVariant alcada = session.scalar(
        QStringLiteral("SELECT COALESCE(P.ATIVA_ALCADA_COMPRA, 0) FROM XARVO_PEC.ORDEM_COMPRA_GADO O"
                       "  LEFT JOIN XARVO_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                       " WHERE O.ID_ORDEM_COMPRA_GADO = $1"),
        {ordem});
    // COALESCE already covers a missing parameter row; the isNull test covers a null result as a
    // whole and sends 0.
    session.exec(QStringLiteral("SELECT XARVO_PEC.PKG_ORDEM_COMPRA_GADO_ATUALIZA_ORDEM_COMPRA_REPROC($1, $2, $3, $4)"),
                 {ordem, dia(dataAbate), dia(dataEmbarque), alcada.isNull() ? 0 : alcada.toInt()});
    tx.commit();
}

} // namespace purchase_orders
