/*
 * Finds and corrects lot price rows whose stored net weight differs from its formula, using two
 * SQL statements built around one shared expression.
 */
#include "pesosdivergentes.h"

#include "database.h"

#include "platform/db/session.h"

namespace purchase_orders {

namespace {

// DESCONTO is a percentage of the gross weight, not of what DESCONTO_PESO leaves: 1000 gross, 20
// off, 2 percent and a yield of 50 give (1000 - 20 - 20) * 0.5 = 480.00. A statement that embeds
// this text must give the price table the alias L.
const char PesoLiquidoNota[] =
    "ROUND((L.PESO - L.DESCONTO_PESO - (L.PESO * (COALESCE(L.DESCONTO, 0) / 100)))"
    " * (L.PERCENTUAL_APROVEITAMENTO / 100), 2)";

} // namespace

QVariant primeiroLotePesoDivergente(const QVariant &ordem)
{
    return framework::DataBase().scalar(
        QStringLiteral("SELECT /*PRG# 3362*/ MIN(L.ID_LOTE_ABATE)"
                       "  FROM XARVO_PEC.LOTE_ABATE_PRECO L"
                       "  JOIN XARVO_PEC.LOTE_ABATE A ON A.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
                       " WHERE A.ID_ORDEM_COMPRA_GADO = $1"
                       "   AND %1 <> L.PESO_LIQUIDO")
            .arg(QLatin1String(PesoLiquidoNota)),
        {ordem});
}

void AtualizaPesosLote(const QVariant &lote)
{
    framework::DataBase().command(
        QStringLiteral("UPDATE /*PRG# 3362*/ XARVO_PEC.LOTE_ABATE_PRECO L"
                       "   SET PESO_LIQUIDO = %1, QUANTIDADE_ACERTO = L.QUANTIDADE"
                       " WHERE L.ID_LOTE_ABATE = $1")
            .arg(QLatin1String(PesoLiquidoNota)),
        {lote});
}

} // namespace purchase_orders
