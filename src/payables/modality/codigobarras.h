#pragma once

// Bank-slip and collection (bills and taxes) bar codes and typed lines:
// length and check-digit rules, conversion between the two forms and what
// the code tells (value, due date, segment, value identifier).
//
// Every routine returns an empty text when the code is sound and otherwise
// the Portuguese message the user sees; nothing here throws on bad input.

#include <QDate>
#include <QString>
#include <QStringView>

namespace modalidade {

// A collection bar code (utility bill, tax) taken apart.
struct TCodBarFEBRABAN
{
    QString codigoBarra;           // the 44 digits
    QString linhaDigitavelBloco1;  // digits 1-11 and their check digit
    QString linhaDigitavelBloco2;  // digits 12-22 and their check digit
    QString linhaDigitavelBloco3;  // digits 23-33 and their check digit
    QString linhaDigitavelBloco4;  // digits 34-44 and their check digit
    QDate DataVencimento;          // null when the free field holds no accepted date
    double Valor = 0;              // digits 5-15 divided by 100
    QChar segmento;                // digit 2
    int identificadorValor = 0;    // digit 3: 6 and 8 carry a value, 7 and 9 a reference quantity

    QString linhaDigitavel() const
    {
        return linhaDigitavelBloco1 + linhaDigitavelBloco2 + linhaDigitavelBloco3 + linhaDigitavelBloco4;
    }
    // Whether Valor is an amount of money the modality may take: identifiers
    // 7 and 9 carry a reference quantity (not money), and a zero value means
    // the biller left the amount to the payer.
    bool valorMonetario() const { return (identificadorValor == 6 || identificadorValor == 8) && Valor > 0; }
};

// A bank slip's bar code taken apart.
struct CodigoBoleto
{
    QString codigoBarra;     // 44 digits
    QString linhaDigitavel;  // 47 digits, no separators
    QString banco;           // digits 1-3
    int fatorVencimento = 0; // digits 6-9; 0 = no due date
    QDate vencimento;        // the due date of the factor (nearest cycle to the reference date)
    double valor = 0;        // digits 10-19 divided by 100
};

// Messages.
QString msgCodigoNaoNumerico();
QString msgQuantidadeCodigoBarra();
QString msgQuantidadeLinhaDigitavel();
QString msgDigitoVerificador();
QString msgBlocoLinhaDigitavel();
QString msgDigitoBloco();

// The check digit of a collection code's typed-line block or of the whole
// code: modulo 10 when the value identifier (digit 3) is 6 or 7, else 11.
int moduloCodBarFEBRABAN(QChar identificadorValor);

// Collection codes.
// A 44-digit code whose general check digit (digit 4) is right.
QString ConfereCodBarFEBRABAN(QStringView codigo);
// The same, then the code taken apart into r. A due date before `emissao`
// (the title's issue date; null = no limit) counts as none.
QString DecompoeCodBarFEBRABAN(QStringView codigo, const QDate &emissao, TCodBarFEBRABAN &r);
// Whether a 44-digit code yields a due date the user must not edit.
bool VencimentoCodBarValido(QStringView codigo, const QDate &emissao);
// One 12-digit block of a collection typed line, checked against its own
// check digit with the modulus given by the value identifier of block 1.
QString ConfereBlocoLinhaDigitavel(QStringView bloco, QChar identificadorValor);
// The 44-digit code of a 48-digit typed line (four blocks of 12), after all
// four block digits and the general digit are checked.
QString CodBarDaLinhaFEBRABAN(QStringView linha, QString &codigo);
// The same checks, then the code taken apart as DecompoeCodBarFEBRABAN does.
QString DecompoeLinhaFEBRABAN(QStringView linha, const QDate &emissao, TCodBarFEBRABAN &r);

// Bank slips.
// A 44-digit slip bar code whose general check digit (digit 5) is right.
QString ConfereCodigoBarraBoleto(QStringView codigo);
// A 47-digit typed line: the three field digits and the general digit.
QString ConfereLinhaDigitavelBoleto(QStringView linha);
// The slip code (bar code or typed line, separators allowed in the line)
// checked and taken apart. `referencia` picks the due-date factor's cycle.
QString DecompoeBoleto(QStringView codigoOuLinha, const QDate &referencia, CodigoBoleto &r);
// The due date of a factor: the date of the cycle nearest to `referencia`
// (factors restart at 1000 on 22 February 2025). Null for factor 0.
QDate DataDoFatorVencimento(int fator, const QDate &referencia);

// The digits of a typed-in code with blanks, full stops and hyphens removed;
// any other character is kept so the check refuses it.
QString SemSeparadores(QStringView texto);

} // namespace modalidade
