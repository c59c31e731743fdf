#pragma once

#include "pesquisaordens.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QToolButton;

namespace framework {
class TNumEdit;
}

namespace purchase_orders {

class TF_OrdemCompra;

// "Pesquisa Ordem de Compra": narrows the orders the planner shows, by order
// number, agent, producer of the order or supplier of its invoices, species,
// a date window and the states. A tool window over the planner, modeless.
class TF_OrdemCompraPesquisa : public QDialog {
    Q_OBJECT
public:
    explicit TF_OrdemCompraPesquisa(TF_OrdemCompra *planner);

    // Entity ids of the agent and the producer typed in the dialog.
    double assessor = 0;
    double proprietario = 0;

    // The search: writes the planner's orders and totals queries and reopens them.
    void SpeedButton1Click();
    // The search values the dialog's fields give.
    PesquisaOrdens pesquisa() const;

    // Leaving the code edits: names, ids and the type check of the entity.
    void NumEdit4Exit();
    void NumEdit5Exit();
    void NumEdit1Exit();
    void CheckBox7Click();

    // Chooses an entity code in a search over the given SQL (the global
    // search dialog by default; replaceable for tests). Null when cancelled.
    std::function<QVariant(const QString &sql)> pesquisaEntidade;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Returns the entity id of a code that has the type, or shows the message and clears the edit.
    bool validaEntidade(framework::TNumEdit *edit, QLabel *rotulo, int idTipo, const QString &mensagem, double &id);
    void pesquisaCodigo(framework::TNumEdit *edit, int idTipo, void (TF_OrdemCompraPesquisa::*saida)());
    void habilitaCampo(framework::TNumEdit *edit, QToolButton *botao, bool habilita);

    TF_OrdemCompra *m_planner;
    framework::TNumEdit *m_numeroOc, *m_assessor, *m_pecuarista, *m_pecuaristaNota;
    QToolButton *m_pesquisaAssessor, *m_pesquisaPecuarista, *m_pesquisaPecuaristaNota, *m_localizar;
    QLabel *m_nomeAssessor, *m_nomePecuarista, *m_nomePecuaristaNota;
    QComboBox *m_especie;
    QCheckBox *m_selecionarData;
    QButtonGroup *m_tipoData;
    QList<QRadioButton *> m_radios;
    QDateEdit *m_dataInicial, *m_dataFinal;
    QList<QCheckBox *> m_situacoes;
    int m_tipoAssessor = 0, m_tipoPecuarista = 0;
};

} // namespace purchase_orders
