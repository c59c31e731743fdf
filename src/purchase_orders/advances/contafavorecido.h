#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Session;
}

namespace purchase_orders {

// The bank account of a payee as an advance or a settlement link holds it.
struct ContaFavorecido {
    QVariant banco;
    QString agencia, digitoAgencia, conta, digitoConta;
    QString nome;
    QString cnpjCpf;
    QString tipoPessoa;   // 'J' or 'F'
    QVariant tipoConta;   // 1 current, 2 savings
    QString tipo;         // the advance type the account is registered for
};

// True unless the entity has this bank, branch and account registered as
// inactive (ATIVA 0; an empty ATIVA counts as active).
bool ValidaContaFavorecido(platform::db::Session &db, const QVariant &CodEntidade, const QVariant &Banco,
                           const QString &Agencia, const QString &Conta);

// The entity's registered account with this bank, branch and account
// (whatever their check digits); null when there is none.
QVariant contaRegistrada(platform::db::Session &db, const QVariant &entidade, const QVariant &banco,
                         const QString &agencia, const QString &conta);

// Registers the account for the entity (active) and returns its key.
QVariant registraConta(platform::db::Session &db, const QVariant &entidade, const ContaFavorecido &c);

// The payee's taxpayer number written into a registered account (nothing
// when the number is empty).
void gravaCnpjConta(platform::db::Session &db, const QVariant &idConta, const QString &cnpjCpf);

// "Atualizar Conta no Cadastro do Fornecedor": the entity's supplier row
// takes the account's bank columns (none when the entity is no supplier),
// and that one registered account takes the person type.
void atualizaFornecedorEConta(platform::db::Session &db, const QVariant &entidade, const ContaFavorecido &c,
                              const QVariant &idConta);

// The producer's accounts to choose from: the active registered accounts,
// then the supplier row's account when no registered account has exactly
// its bank, branch, account and digits. Each row carries a stable key
// ("Chave": "C<id>" for a registered account, "F<entity>" for the supplier
// row) by which the choice is read back. Parameter :ID_ENTIDADE.
QString sqlPesquisaContas();

// The account a key of sqlPesquisaContas stands for, read by that key;
// std::nullopt when it is gone. idConta gets the registered account's key
// (null for the supplier row); idEntidade the payee entity.
std::optional<ContaFavorecido> leContaEscolhida(platform::db::Session &db, const QString &chave,
                                                QVariant *idConta = nullptr, QVariant *idEntidade = nullptr);

// The edit mask of a taxpayer number for an entity's person type (by id when
// porId, else by code).
QString RetornaMascaraEntidade(platform::db::Session &db, bool porId, const QVariant &entidade);
// The mask of a person type, 'J' or 'F'.
QString mascaraTipoPessoa(platform::db::Session &db, const QString &tipo);

} // namespace purchase_orders
