#pragma once

#include "platform/db/updatesql.h"

#include <QStringList>
#include <QVariant>

namespace purchase_orders {

// The statements of the purchase-order planner, as lines (the framework
// switches and rewrites them line by line).

// The orders of one company and line ("MainTable"): one row per order with
// the columns the planner, the order editor and the state operations
// address, the planner's item text and position. Parameters: EMPRESA,
// ID_LINHA_PRODUCAO (0 = every line), SITUACAO1..SITUACAO6, the date flags
// ORDEM_COMPRA, ABATE, FECHAMENTO, EMISSAO with DATA_INICIO and DATA_FIM,
// ASSESSOR, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, PROPRIETARIO_NOTA and
// PROPRIETARIO (0 = any).
QStringList ordensCompraSql();

// The statements that store a cached order row ("UPD_MainTable").
platform::db::UpdateSql ordensCompraUpdateSql();

// The totals of a search over the same conditions ("Q_TotalOrdemCompra").
QStringList totalOrdemCompraSql();

// Production lines the user may see, the session company's first ("Q_Empresa").
QStringList linhasProducaoSql();
// Company purchase parameters ("Q_Parametros"), parameter CODIGO_EMPRESA.
QStringList parametrosSql();
// Company purchase-order parameters ("Q_Parametro_Compra"), parameter CODIGO_EMPRESA.
QStringList parametroCompraSql();
// Approval permission of a user ("Q_Permissao"), parameters EMPRESA and USUARIO.
QStringList permissaoSql();
// The planner position of an order on a slaughter date: the number of the
// other orders of the same company and line on that date.
int posicaoNoDia(const QVariant &dataAbate, const QVariant &empresa, const QVariant &linha,
                 const QVariant &ordem);

} // namespace purchase_orders
