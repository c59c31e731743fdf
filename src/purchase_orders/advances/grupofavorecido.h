#pragma once

#include "contafavorecido.h"

#include <QGroupBox>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}

namespace purchase_orders {

class GrupoRadio;

// The fields of a row that hold a payee's account.
struct CamposFavorecido {
    const char *favorecido, *cnpjCpf, *tipoPessoa, *banco, *nomeBanco, *agencia, *digitoAgencia, *conta,
        *digitoConta, *tipoConta;
    const char *idConta = nullptr;   // the registered account's key, when the row keeps it
};

// The "Favorecido" group of the advance editor and of the payee-link form:
// name, the search among the producer's accounts, person type with the
// taxpayer number under its mask, bank with its search and name, branch,
// account and their digits, account kind. Bound to the fields of a row.
class GrupoFavorecido : public QGroupBox {
    Q_OBJECT
public:
    GrupoFavorecido(platform::db::Query *query, const CamposFavorecido &campos,
                    std::function<QVariant()> entidade, QWidget *parent);

    QLineEdit *DBEdit2 = nullptr;   // name
    QToolButton *SpeedButton3 = nullptr;
    GrupoRadio *rdgTipoFavorecido = nullptr;
    QLabel *Label14 = nullptr;
    QLineEdit *edtCnpjCpf = nullptr;
    QLineEdit *DBEdit3 = nullptr;   // bank
    QToolButton *SpeedButton12 = nullptr;
    QLineEdit *DBText2 = nullptr;   // bank name
    QLineEdit *DBEdit4 = nullptr, *DBEdit8 = nullptr;   // branch and digit
    QLineEdit *DBEdit5 = nullptr, *DBEdit9 = nullptr;   // account and digit
    GrupoRadio *DBRadioGroup1 = nullptr;                // account kind

    // The person type's label and mask.
    void AtualizaTipoFavorecido();
    // Bank: its name, or "Este Banco não existe!".
    void DBEdit3Exit();
    void SpeedButton12Click();
    // The producer's accounts; the one chosen is read back by its key.
    void SpeedButton3Click();
    // The account the row holds.
    ContaFavorecido conta() const;
    // Shows every bound control's value again.
    void atualiza();

private:
    QVariant campo(const char *nome) const;
    void define(const char *nome, const QVariant &valor);

    platform::db::Query *m_query;
    CamposFavorecido m_campos;
    std::function<QVariant()> m_entidade;
};

} // namespace purchase_orders
