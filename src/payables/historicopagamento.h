#pragma once

#include "resumopagamento.h"

#include "platform/report/reportdocument.h"

namespace platform::db {
class Query;
}

namespace payables {

// The printed payment history of a title ("Histórico Pagamento"): the
// company's logo and the title's header, one line per payment of `baixa`
// (Q_Baixa) and the summary of original, updated, liquidated and open
// values. `titulo` is the title data set on the title's row; `resumo` gives
// the national and foreign "Liquidado" lines: a line the screen does not show
// is left out and the lines below it move up.
// The statement of Q_Baixa (parameters SEQUENCIAL, the title's key, and
// HOJE): bank payments (the marker /*FILTRO*/ follows their title
// condition), invoice settlements, settlements awaiting approval, reversed
// payments and their reversal entries (ESTORNO 1), by date and creation.
QStringList sqlHistoricoPagamento();

platform::report::ReportDocument documentoHistoricoPagamento(platform::db::Query &titulo, platform::db::Query &baixa,
                                                              const ResumoImpresso &resumo);

} // namespace payables
