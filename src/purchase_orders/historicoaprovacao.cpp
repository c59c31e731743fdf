/*
 * Reads the current approval state of a purchase order and appends rows to its approval history,
 * each with a single statement on the shared database session.
 */
#include "historicoaprovacao.h"

#include "database.h"

#include "platform/db/session.h"

namespace purchase_orders {

QString situacao_ordem_compra(double v_id_ordem_comrpa)
{
    // A null state turns into an empty string here, so it gets the same "PE" as a blank one.
    const QString situacao = framework::DataBase()
                                 .scalar(QStringLiteral("SELECT trim(SITUACAO) FROM XARVO_PEC.ORDEM_COMPRA_GADO"
                                                        " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                                         {v_id_ordem_comrpa})
                                 .toString();
    return situacao.isEmpty() ? QStringLiteral("PE") : situacao;
}

void InsereLog(const QString &tipo, double ordem_compra)
{
    // The values are bound as order, then type, the reverse of the function's parameters. The
    // row's id comes from the sequence, so repeated calls add further rows rather than replace
    // one.
    framework::DataBase().command(
        QStringLiteral("INSERT INTO /*PRG# 3356*/ xarvo_pec.historico_aprovacao_compra"
                       " (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)"
                       " VALUES (nextval('xarvo_pec.sq_historico_aprovacao_compra'), $1, $2)"),
        {ordem_compra, tipo});
}

} // namespace purchase_orders
