#pragma once

#include "framework/tf_single_form5.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace framework {

// Asks for the password of the sender's e-mail account before mail goes
// out. It checks only that something was typed; the caller reads
// Autenticou, edtSenha and cbGravaSenha.
class TF_AutenticaSenha : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_AutenticaSenha(QWidget *parent = nullptr);

    QLabel *lblEmail = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLabel *lblSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QCheckBox *cbGravaSenha = nullptr;
    QToolButton *B_Confirma = nullptr;

    bool Autenticou = false;

    void B_ConfirmaClick();

protected:
    void B_SairClick() override;
    void retranslateUi() override;
};

} // namespace framework
