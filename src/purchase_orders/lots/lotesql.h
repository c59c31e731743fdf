#pragma once

#include "platform/db/updatesql.h"

#include <QStringList>

namespace purchase_orders::lotes {

// The slaughter lots of an order (Q_LoteAbate; parameter ID_ORDEM_COMPRA_GADO)
// and what the lots page writes back of them.
QStringList loteAbateSql();
platform::db::UpdateSql loteAbateUpdateSql();

// The price rows of a lot of one weight kind (Q_LoteAbatePreco; parameters
// ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ADIANTAMENTO,
// TIPO_PESO) and the corrections the price grid writes.
QStringList loteAbatePrecoSql();
platform::db::UpdateSql loteAbatePrecoUpdateSql();

// The lot's totals with the producer bonuses (Q_TotalLAPreco).
QStringList totalLAPrecoSql();
// Heads and weight of the lot's priced rows of the order's kind (Q_TotalLoteAbatePreco).
QStringList totalLoteAbatePrecoSql();
// The advances of the lot's settlements that are not cancelled (Q_AdiantamentoAcerto).
QStringList adiantamentoAcertoSql();

// The farm weight and yield negotiated per lot (Q_LoteAbateNegociacao) and
// what its grid writes.
QStringList loteAbateNegociacaoSql();
platform::db::UpdateSql loteAbateNegociacaoUpdateSql();
// The order's live-weight totals over its weighed carcasses (Q_TotaisNegociacaoPesoVivo).
QStringList totaisNegociacaoPesoVivoSql();

// The day's slaughter schedule (MainTable of the schedule dialog) and its
// insert and delete statements.
QStringList escalaAbateSql();
platform::db::UpdateSql escalaAbateUpdateSql();
// Allocated heads of the day by sex (Q_Total).
QStringList escalaTotalSql();

} // namespace purchase_orders::lotes
