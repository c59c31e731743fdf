#include "relelinhaordem.h"

#include "historicoaprovacao.h"
#include "ordemcomprasql.h"

#include "platform/db/query.h"

#include <QDate>

namespace purchase_orders {

using platform::db::Query;

void releLinhaOrdem(Query &ordens)
{
    if (!ordens.isActive() || ordens.currentRow() < 0)
        return;
    const QVariant ordem = ordens.fieldByName(QStringLiteral("Número Ordem Compra")).value();
    if (ordem.isNull())
        return;
    Query lida(ordens.session());
    lida.setSql(ordensCompraSql());
    // Every filter of the statement off but the order itself: its company
    // and its stored state select it whatever the planner's search was.
    for (const QString &nome : lida.paramNames())
        lida.setParam(nome, 0);
    lida.setParam(QStringLiteral("DATA_INICIO"), QDate::currentDate());
    lida.setParam(QStringLiteral("DATA_FIM"), QDate::currentDate());
    lida.setParam(QStringLiteral("EMPRESA"), ordens.fieldByName(QStringLiteral("Empresa")).value());
    lida.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
    const QString situacao = situacao_ordem_compra(ordem.toDouble());
    for (int i = 1; i <= 6; ++i)
        lida.setParam(QStringLiteral("SITUACAO%1").arg(i), situacao);
    lida.open();
    if (lida.isEmpty())
        return;
    ordens.refreshCurrentRowFrom(lida);
}

} // namespace purchase_orders
