#pragma once

// The small text and check-digit routines that the bar code, the bank rules
// and the remittance writers share. "Digit" means a character 0 to 9 read as
// its value; a non-digit where a digit is read raises ConversionError.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

namespace bank_slips {

// The fixed-width field formatter of every slip, bar-code and bank-file field.
//  1. A fill character that is not 0-9, A-Z or a-z becomes a blank.
//  2. Texto is upper-cased character by character (one character stays one
//     character: "ß" is not widened to "SS") and trimmed of every character
//     up to U+0020 at both ends.
//  3. Characters outside blank, digits, ASCII letters and the punctuation
//     `~'"!@#$%^&*()_-+=|/\{}[]:;,.<> are replaced: accented A, C, E, I, N,
//     O, U become the plain letter, anything else a blank.
//  4. AlinharEsquerda: the first Tamanho characters, filled on the right.
//     Otherwise the field is right-aligned and filled on the left, and it is
//     a numeric field: leading zeros beyond the width are dropped, but a
//     value whose significant characters do not fit raises BankSlipError
//     (an agency 12345 is never written as 2345).
//  5. The result is upper-cased once more (a letter fill ends in capitals).
QString FormatarCampo(QStringView Texto, int Tamanho, bool AlinharEsquerda, QChar Preenchimento);

// Zn of a value that a bank rule reads only in part by design (a check digit
// over the last 6 digits of a 13-digit our-number, a bar code that carries
// the last 3 digits of a 4-digit agency): the value must fit Largura, the
// widest place where it is printed or encoded whole (else BankSlipError,
// as FormatarCampo), and its rightmost Tamanho characters are returned.
QString FormatarCampoParcial(QStringView Texto, int Tamanho, int Largura);

// The due-date factor of the bar code: days from 7 October 1997 (factor 0)
// up to 21 February 2025 (9999); from 22 February 2025 on the count starts
// again at 1000 and runs through 9999 in cycles of 9000 days. An unset date
// or one before 7 October 1997 raises BankSlipError.
QString FatorVencimento(const QDate &Data);
int fatorVencimentoNumero(const QDate &Data);

// From the right, weights 2, 1, 2, 1...; the digits of every product are
// added; 0 when the sum is a multiple of 10, else 10 - sum mod 10.
QString Modulo10(QStringView Numero);
// From the right, weights 2..Base cycling; r = sum mod 11. Resto: r itself
// (may be "10"). Otherwise 11 - r, with 10 and 11 giving 0.
QString Modulo11(QStringView Numero, int Base, bool Resto);
QString Modulo11Base9(QStringView Numero);
// As Modulo11, except that without Resto r = 0 gives 1 and r = 1 gives 0.
QString Modulo11Alternativo(QStringView Numero, int Base, bool Resto);
// Digit i weighs digit i of "019731973197319731973"; the result is the sum
// mod 10 itself. More than 21 digits raises BankSlipError.
QString Modulo10Pesos1973(QStringView Numero);

// Texto through an edit mask: 0 required digit, # optional digit, 9 digit,
// L/l letter, A/a alphanumeric, C/c any character, \ quotes a literal, other
// characters are literals; ";0" (the default here) takes no literals from
// the input; the last part is the blank character. A leading "!" fills the
// slots from the right and drops the unfilled slots (and their literals) in
// front, so "!###\.###\.###\.###\-##;0; " prints an 11-digit CPF as
// 123.456.789-01.
QString AplicarMascara(QStringView Mascara, QStringView Texto);

// Texto from its first character that is a hyphen or a digit 1 to 9.
QString RemoverZerosEsquerda(QStringView Texto);

} // namespace bank_slips
