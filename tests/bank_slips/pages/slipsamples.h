#pragma once

#include "bsCobranca.h"
#include "testtitles.h"

#include <QString>
#include <QStringList>

namespace bank_slips::test {

// A complete title of the bank, from the first row of bank_cases.tsv for it
// (so its bar code and typed line are known), with assignor, payer,
// addresses, dates and amounts filled in.
struct SlipSample
{
    TbsTitulo titulo;
    QString codigoBarra;
    QString linhaDigitavel;
};
SlipSample amostra(const QString &banco);

// Runs a program and returns its standard output; the test fails (and the
// text is empty) when it does not end with status 0.
QString executar(const QString &programa, const QStringList &argumentos);

} // namespace bank_slips::test
