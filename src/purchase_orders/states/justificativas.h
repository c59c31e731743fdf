#pragma once

#include "tf_single_form5.h"

#include <optional>

class QPlainTextEdit;
class QToolButton;

namespace purchase_orders {

// The reason for cancelling an order. "&Gravar" ends with OK; closing the
// window otherwise cancels the cancellation.
class TF_JustificativaOrdemCompraGado : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_JustificativaOrdemCompraGado(const QString &texto, QWidget *parent = nullptr);
    QPlainTextEdit *DBMemo1 = nullptr;

protected:
    void B_SairClick() override;
};

// Why the order's prices are above the price table. "&Confirmar" ends with
// OK, "C&ancelar" with Cancel.
class TF_OrdemCompraJustificativaPreco : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraJustificativaPreco(QWidget *parent = nullptr);
    QPlainTextEdit *MemoJustificativa = nullptr;
    QToolButton *bCancelar = nullptr;

protected:
    void B_SairClick() override;
};

// Shows the cancellation reason dialog; the text given, or nothing when the
// user closed it without recording.
std::optional<QString> pedeJustificativaCancelamento(const QString &atual, QWidget *parent);

// Shows the price justification; the text confirmed, or nothing when the
// user cancelled. An empty text confirmed shows "Atenção Informe a
// Justificativa da Negociação Acima da Tabela de Preços" and gives nothing.
std::optional<QString> pedeJustificativaPreco(QWidget *parent);

} // namespace purchase_orders
