#pragma once

#include "framework/tf_single_form5.h"

class QPlainTextEdit;

namespace payables {

// Shows the whole observation of an occurrence ("Observação"), read-only.
class TF_Titulo_Pagar_Ocorrencia : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Ocorrencia(QWidget *parent = nullptr);

    QPlainTextEdit *mObservacao = nullptr;
};

} // namespace payables
