#pragma once

// The statements of a title's payment-modality rows: the reading query
// (the row's own columns, the supplier's account where the row has none,
// names of the banks, totals and the typed line's blocks) and the update
// object that writes the table's own columns.

#include "platform/db/updatesql.h"

#include <QStringList>

namespace platform::db {
class Query;
}

namespace modalidade {

// Columns of XARVO_FIN.TITULO_PAGAR_MODALIDADE written by insert and update.
const QStringList &colunasModalidade();
// Reading query of one title's rows (parameter SEQUENCIAL_TITULO_PAGAR).
QStringList sqlModalidadesTitulo();
platform::db::UpdateSql updateSqlModalidade();

// Gives a query the reading statement and the update object, with cached
// updates. The title editor's modality query is set up with it.
void configuraQueryModalidade(platform::db::Query &q);

// The values a new modality row starts with (besides its value).
void valoresNovaModalidade(platform::db::Query &q, const QVariant &sequencialTitulo);

} // namespace modalidade
