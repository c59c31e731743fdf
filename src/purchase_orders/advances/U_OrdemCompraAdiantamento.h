#pragma once

#include "C_DetailGrid5.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}

namespace purchase_orders {

class AbaAdiantamentos;
class GrupoFavorecido;

// "Adiantamentos": one advance line of the order, edited in place on the
// order editor's advance query. Saving checks the payee account, then stores
// the line, the payee account and (when asked) the supplier's bank data in
// one transaction.
class TF_OrdemCompraAdiantamento : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraAdiantamento(AbaAdiantamentos &aba, QWidget *parent = nullptr);
    ~TF_OrdemCompraAdiantamento() override;

    // 1 with the unified chart of accounts; read on every show.
    int plano_contas_unificado = 0;

    platform::db::Query &Q_Especie_Titulo() const { return *m_especies; }
    // The species picked in the look-up (null when none).
    QVariant especieEscolhida() const;
    bool atualizaFornecedor() const;

    QDateEdit *AdrockDBDateTimeEdit1 = nullptr;
    QComboBox *DBComboBox1 = nullptr;   // type
    QLineEdit *DBEdit1 = nullptr;       // value
    QComboBox *DBLookupComboBox1 = nullptr;   // title species
    QLabel *Label1 = nullptr;
    QLineEdit *DBEdit6 = nullptr, *DBText1 = nullptr;   // commitment
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *DBEdit7 = nullptr, *DBText3 = nullptr;   // paying company
    QToolButton *SpeedButton2 = nullptr;
    QCheckBox *DBCheckBox1 = nullptr;   // deduct from the settlement
    GrupoFavorecido *Favorecido = nullptr;
    QCheckBox *ChkBxIncluirContaCorrenteEntidade = nullptr;
    QToolButton *B_Imprimir = nullptr;

    void DBComboBox1Exit();
    void DBEdit6Exit();
    void DBEdit7Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void B_ImprimirClick();

protected:
    void FormShow() override;
    void B_GravaClick() override;

private:
    QVariant ordem(const char *campo) const;
    void define(const char *campo, const QVariant &valor);

    AbaAdiantamentos &m_aba;
    std::unique_ptr<platform::db::Query> m_especies;
};

} // namespace purchase_orders
