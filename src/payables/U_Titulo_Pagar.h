#pragma once

#include "framework/C_EntryGrid2.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace platform::db {
class Query;
}

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// The payable-title list ("Título a Pagar"): the owner of the one title
// data set, Q_TituloPagar, whose rules every title obeys, and of the title
// editor bound to it. The purchase-order detail creates it, loads or
// inserts a title through its data set and opens the editor; the list
// itself is never shown.
class TF_Titulo_Pagar : public framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar(QWidget *parent = nullptr);
    ~TF_Titulo_Pagar() override;

    // The title data set's statement as designed; every search starts from it.
    QStringList sql_titulo_pagar;
    // Set by the purchase-order detail before it inserts a new advance title.
    bool titulo = false;

    platform::db::Query &Q_TituloPagar() const { return *m_titulos; }
    platform::db::Query &Q_Empresa() const { return *m_empresas; }
    platform::db::Query &Q_BloqueiaAlteracaoTitulo() const { return *m_bloqueio; }
    TF_Titulo_Pagar_Detalhe &editor() const { return *m_editor; }

    // Search controls the editor sets before it searches again.
    QComboBox *Combo_Empresa = nullptr;
    QCheckBox *CheckBox1 = nullptr;  // "Abertos"
    QCheckBox *CheckBox2 = nullptr;  // "Liquidados"
    QCheckBox *CheckBox3 = nullptr;  // "Vencidos"
    QCheckBox *CheckBox4 = nullptr;  // "PagFor"
    QComboBox *ComboBox1 = nullptr;  // search field
    QComboBox *ComboBox2 = nullptr;  // operator
    QRadioButton *RadioMaiuscula = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;

    // Opens the editor on the current title: for change, or only for
    // viewing when it was vistoed or approved and its company forbids changes.
    void B_AlteraClick() override;
    void B_PesquisaClick();

    // Loads the one title with that key (all companies, open or not).
    void carregaTitulo(qint64 chave);
    // The company of the current row of Q_Empresa (0 for "<Todas>").
    int empresaEscolhida() const;

protected:
    void FormShow() override;

private:
    void Q_TituloPagarBeforeOpen();
    void Q_TituloPagarAfterOpen();
    void abreEmpresas();

    std::unique_ptr<platform::db::Query> m_titulos, m_empresas, m_bloqueio;
    TF_Titulo_Pagar_Detalhe *m_editor = nullptr;
};

// The host form alive (nullptr when none).
extern TF_Titulo_Pagar *F_Titulo_Pagar;

} // namespace payables
