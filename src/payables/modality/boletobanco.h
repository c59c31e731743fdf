#pragma once

// The bar-code checks of a modality row at the banks that pay slips from a
// file of their own: Bradesco with the CNAB 240 layout and Sicoob (756).
// The slip's bank defaults to the paying bank; a slip (kind 11) needs its
// bar code, due date and payment date; at 756 every kind but 16 drops the
// tax reference and INSS parameter.

#include <QDate>
#include <QString>

namespace modalidade {

struct LinhaBoleto
{
    int banco = 0;        // paying bank
    int kind = 0;         // MODALIDADE_PAGAMENTO as a number
    QString leiaute;      // the paying bank's payment-file layout
    QString codigoBanco;  // CODIGO_BANCO of the slip
    QString codigoBarra;
    QDate vencimento, pagamento;
};

struct ConferenciaBoleto
{
    QString codigoBanco;          // the slip's bank to store
    QString mensagem;             // empty when the row passes (an error box)
    bool limpaTributo = false;    // clear the tax reference and INSS parameter
};

ConferenciaBoleto ConfereBoleto(const LinhaBoleto &linha);

// Whether the bank's bar-code checks apply (the 756 payee document check
// runs with them).
bool ConfereBoletoNoBanco(int banco, const QString &leiaute);

} // namespace modalidade
