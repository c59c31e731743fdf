#pragma once

// The checks of a PIX modality row (kind 45, transfer by key; kind 47, QR
// code) at the paying banks that pay PIX from a file (341 and 237), and the
// two-digit account type those banks expect.

#include <QString>

namespace modalidade {

struct LinhaPix
{
    int banco = 0;   // paying bank
    int kind = 0;    // MODALIDADE_PAGAMENTO as a number
    QString tipoChave, chavePix, tipoConta, finalidadeDoc, pixQrCode;
};

struct ConferenciaPix
{
    QString tipoConta;   // the account type to store ("1"/"2" become "01"/"02")
    QString mensagem;    // empty when the row passes
    bool erro = false;   // an error box rather than a warning
};

// Other banks and kinds pass unchanged.
ConferenciaPix ConferePix(const LinhaPix &linha);

} // namespace modalidade
