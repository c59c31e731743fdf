#pragma once

#include "tf_single_form5.h"

class QLineEdit;

namespace purchase_orders {

// "Reprogramar para Nova Data de Abate": moves one order to a new slaughter
// and shipping date. Ends with OK once the order moved.
class TF_OrdemCompraReprogramar : public framework::TF_Single_Form5 {
    Q_OBJECT
    Q_PROPERTY(double IDOrdemCompragado READ IDOrdemCompragado)
public:
    TF_OrdemCompraReprogramar(QWidget *parent, double AID);

    double IDOrdemCompragado() const { return FIDOrdemCompraGado; }

    QLineEdit *edtDataAbate = nullptr;
    QLineEdit *edtDataEmbarque = nullptr;
    QToolButton *btnReprogramar = nullptr;

    // The checks before moving; each failure shows its error and gives false.
    bool ValidaReprogramacao();
    void btnReprogramarClick();

private:
    double FIDOrdemCompraGado = 0;
};

} // namespace purchase_orders
