#pragma once

// PIX key rules: what may be typed into a key, and what is accepted when the
// key is left. Key types: "01" Telefone, "02" E-mail, "03" CPF/CNPJ,
// "04" Chave Aleatória, "05" Dados Bancários (no key).

#include <QChar>
#include <QString>

namespace modalidade {

// Whether a typed character may enter a key of this type (telephone and
// CPF/CNPJ keys take digits only; backspace always passes).
bool AceitaCaractereChavePix(const QString &tipoChave, QChar c);

// The key text before a typed character is inserted: a telephone key
// holding exactly one digit becomes "+55" and that digit.
QString PrefixaChavePix(const QString &tipoChave, const QString &chave);

// The key as it is stored, or a message when it is refused: e-mail keys
// need an "@" and are kept in lower case; CPF/CNPJ keys need 11 or 14 digits
// with right check digits; telephone and random keys are kept as typed
// (trimmed). An empty key passes.
struct ConferenciaChavePix
{
    QString chave;    // the key to store
    QString mensagem; // empty when accepted
};
ConferenciaChavePix ConfereChavePix(const QString &tipoChave, const QString &chave);

} // namespace modalidade
