#pragma once

#include "bsCobranca.h"

#include <QStringList>

namespace bank_slips::cnab {

// The readable report of a batch: its file data, then every title with its
// occurrence, numbers, dates, amounts, assignor and payer. One entry per
// line, except the instructions of a title, which stay one entry holding
// their own line breaks. Amounts and dates are written as in Brazil
// (1.234,56 and dd/mm/yyyy).
class RelatorioCobranca
{
public:
    static QStringList gerar(const TbsCobranca &cobranca);

    // The text after "Tipo ocorrência  : " for an occurrence.
    static QString textoOcorrencia(TTipoOcorrencia tipo);
};

} // namespace bank_slips::cnab
