#pragma once

// Copies what a modality holds of the supplier's bank account, or of its
// PIX key, back into the supplier's record, in a statement of its own
// committed at once (apart from the modality's own save).

#include <QString>
#include <QVariant>

namespace platform::db {
class Session;
}

namespace modalidade {

struct ContaFornecedor {
    QVariant fornecedor;
    QString banco, agencia, digitoAgencia, conta, digitoConta;
};
struct PixFornecedor {
    QVariant fornecedor;
    QString tipoChave, chave;
};

// The message that refuses the data before anything is written (empty
// when they may be written): bank, agency and account must be filled, the
// bank a number.
QString ConfereContaFornecedor(const ContaFornecedor &dados);

// Writes and commits; the number of supplier rows changed (0 when the
// title's supplier does not exist). Database errors reach the caller.
int AtualizaContaFornecedor(platform::db::Session &sessao, const ContaFornecedor &dados);
int AtualizaPixFornecedor(platform::db::Session &sessao, const PixFornecedor &dados);

} // namespace modalidade
