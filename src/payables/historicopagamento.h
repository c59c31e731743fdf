#pragma once

#include "platform/report/reportdocument.h"

namespace platform::db {
class Query;
}

namespace payables {

// The printed payment history of a title ("Histórico Pagamento"): the
// title's header, one line per payment of `baixa` (Q_Baixa) and the
// summary of original, updated, liquidated and open values. `titulo` is the
// title data set on the title's row.
platform::report::ReportDocument documentoHistoricoPagamento(platform::db::Query &titulo, platform::db::Query &baixa);

} // namespace payables
