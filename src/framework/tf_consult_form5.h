#pragma once

#include "framework/tf_single_form5.h"

class QPrintDialog;

namespace platform::ui {
class QueryGrid;
}

namespace framework {

// Base of the consult windows: find, details, print and chart buttons
// before Exit, and a print dialog; maximisable.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;
    QToolButton *b_imprime = nullptr;
    QToolButton *b_grafico = nullptr;
    QPrintDialog *PrintDialog1 = nullptr;

    // Re-sorts grid's query by field through the SQL markers.
    void CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field);

protected:
    // Commits the edit being typed; descendants add their search.
    virtual void B_LocalizaClick();
};

} // namespace framework
