#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Session;
}

namespace payables {

// A payee of a title: a supplier that receives through an account held by
// the title supplier's entity.
struct DadosFavorecido {
    QVariant idContaCorrenteEntidade;
    QString razaoSocial;
    QString cgc;
    QVariant codigoBanco;
    QString nomeBanco;
    QString agencia, digitoAgencia, conta, digitoConta;
    QString tipoPessoaConta;  // "J" or "F"
};

// The payee `favorecido` of a title of supplier `fornecedor` (the first
// qualifying account when there are several); nullopt when the payee has no
// account at the supplier's entity.
std::optional<DadosFavorecido> leFavorecido(platform::db::Session &db, const QVariant &favorecido,
                                            const QVariant &fornecedor);

// Whether a contract of a kind that carries titles ("FO", "DP", "CG")
// belongs to the supplier or to no supplier.
bool contratoDoFornecedor(platform::db::Session &db, const QVariant &contrato, const QVariant &fornecedor);

// The searches: payees of the supplier (:p_fornecedor), contracts of the
// supplier or of none (:p_fornecedor), enrolments of the company (:p_empresa).
extern const char *const kPesquisaFavorecidos;
extern const char *const kPesquisaContratos;
extern const char *const kPesquisaMatriculas;

} // namespace payables
