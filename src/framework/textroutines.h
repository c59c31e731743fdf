#pragma once

#include <QChar>
#include <QString>

// Text and check-digit routines: digits only, trimming, padding and aligning
// to fixed widths (the fixed-width lines of printed tickets), and the check
// digits of bank-slip bar codes, typed lines and document numbers.
//
// "Blank" is the space character only. The filling routines count the fill
// from the length of the text as received, before it is trimmed, so a text
// that arrives with blanks around it comes out shorter than the width by the
// number of blanks removed; printed layouts rely on that.
namespace framework {

QString SoNumeros(const QString &Texto);
QString TiraEspacosDireita(const QString &Texto);
QString TiraEspacosEsquerda(const QString &Texto);
QString TiraEspacos(const QString &Texto);
QString Replica(QChar Caractere, int Quantidade);
QString AlinhaDireita(const QString &Texto, int Tamanho);
QString AlinhaEsquerda(const QString &Texto, int Tamanho);
QString CompletaEspacos(const QString &Texto, int Tamanho);
QString Centraliza(const QString &Texto, int Tamanho);
QString ZerosEsquerda(const QString &Texto, int Tamanho);

// The general check digit (position 5) of a 44-digit bank-slip bar code.
// False for any other length; std::invalid_argument for a non-digit.
bool ValidaCodigoBarras(const QString &Codigo);

// The check digits of fields 1 to 3 of a 47-digit typed line (modulo 10).
// False for any other length; std::invalid_argument for a non-digit.
bool ValidaLinhaDigitavel(const QString &Linha);

// Check digit of a number of up to 7 digits (weights 2, 7, 6, 5, 4, 3, 2).
// std::invalid_argument for a non-digit or more than 7 digits.
QString DigitoModulo11(const QString &Numero);

// Modulo-10 or modulo-11 check digit of a digit string; non-digits are
// skipped. Any other modulus gives 0.
int DigitoModulo(const QString &Numero, int Modulo);

} // namespace framework
