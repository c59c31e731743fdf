#pragma once

#include "tf_single_form5.h"

#include <QDate>

class QLineEdit;

namespace purchase_orders {

// "Fechar Previsão de Abate": closes or reopens the slaughter forecast of
// one day and production line. The planner gives the day, the line and the
// button's caption ("&Fechar Previsão Abate" closes, anything else reopens).
class TF_OrdemCompraFecharPrevisaoEscala : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraFecharPrevisaoEscala(QWidget *parent = nullptr);

    QDate vDataAbate;
    double vIdLinhaProducao = 0;

    QLineEdit *edtDataAbate = nullptr;
    QToolButton *btnFechar = nullptr;

    void btnFecharClick();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace purchase_orders
