#pragma once

#include "bsCobranca.h"

#include <QList>
#include <QMap>
#include <QString>

#include <ostream>
#include <random>

// Failure messages show texts as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace bank_slips::test {

// A title of the given bank filled from key=value pairs (the keys of
// bank_cases.tsv: agencia, conta, carteira, nosso, cedente, vencimento...).
TbsTitulo tituloDe(const QString &banco, const QMap<QString, QString> &valores);

struct BankCase
{
    int line = 0;
    QString banco;
    QMap<QString, QString> valores;
    QString nome, digito, campoLivre, codigoBarra, linhaDigitavel;
};

// The rows of tests/fixtures/bank_slips/bank_cases.tsv.
QList<BankCase> bankCases();

// A well-formed title of the bank with random values that fit every field.
TbsTitulo tituloAleatorio(const QString &banco, std::mt19937 &rng);

// The 28 bank codes served.
QStringList codigosBancos();

} // namespace bank_slips::test
