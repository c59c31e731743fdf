#pragma once

#include "tf_single_form5.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace platform::db {
class Query;
}

namespace purchase_orders {

// "Prioridade Solicitação Monitoramento": before a new monitoring request
// the user picks its priority, writes an observation and, when the order
// has more than one rural property, the property to be monitored. The
// properties offered are those the caller stored under key 26 of the
// IN-list table.
class TF_OrdemCompraDetalhePrioridadeMonitoramento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *parent = nullptr);
    ~TF_OrdemCompraDetalhePrioridadeMonitoramento() override;

    // The user chose to send the request ("&Solicitar").
    bool vConfirmaSolicitacao = false;
    bool vNovaSolicitacao = false;

    platform::db::Query &Q_Propriedade() const { return *m_propriedade; }

    // 0 Normal, 1 Urgente.
    int prioridade() const;
    void definePrioridade(int valor);
    QString observacao() const;
    // The property chosen in the list (null when the list is empty).
    QVariant propriedade() const;

    void FormShow();
    void btnSolicitarClick();

    QToolButton *btnSolicitar = nullptr;
    QFrame *pnlPropriedade = nullptr;
    QComboBox *cmbPropriedade = nullptr;
    QButtonGroup *rgPrioridade = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<platform::db::Query> m_propriedade;
};

} // namespace purchase_orders
