#pragma once

// The statements of the settlement report: the rows of design B with its
// totals, and the summaries of its group footer. Parameters (bound by name):
//   ID_ORDEM_COMPRA_GADO, FILTRA_LOTE_ABATE (1: only the lots of the lot
//   list, XARVO.CLAUSULA_IN key 1), IMPRIME_RECIBO_UNICO, GRAXARIA,
//   INFORMA_ADTO, ADIANTAMENTO, ALIQUOTA_FUNRURAL.

#include <QStringList>

namespace purchase_orders::settlement {

QStringList sqlRelatorioB();
// Design A: the merged price rows with the settlement's deductions; the
// same parameters less IMPRIME_RECIBO_UNICO, with aliquota_funrural.
QStringList sqlRelatorioA();
// The producer's bank accounts (ID_ENTIDADE).
QStringList sqlContasBancarias();
// The order's payee accounts (Q_AcertoContasBancarias).
QStringList sqlAcertoContasBancarias();
// Per quality (ORDEM_COMPRA, SEQUENCIA; 0 = every lot of the order).
QStringList sqlResumoQualidadeB();
// Per age band (ORDEM_COMPRA, SEQUENCIA).
QStringList sqlResumoIdadeB();
// The fetus weighings of a lot (ID_LOTE_ABATE).
QStringList sqlPesagemFeto();

} // namespace purchase_orders::settlement
