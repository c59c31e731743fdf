#pragma once

#include "framework/login/tcf_login.h"

class QMenu;

namespace framework {

// Confirms a database user's password before an authorised operation: the
// current user is filled in, OK proves the typed user's password with a
// second connection (closed at once) and the dialog closes either way.
// The caller reads conectou, current_user and codigo_user; resultado says
// why a login was refused (the dialog itself tells the user only of a
// server it could not reach).
class TF_LoginFaturamento : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginFaturamento(QWidget *parent = nullptr);

    bool conectou = false;
    QString current_user;
    int codigo_user = 0;
    LoginOutcome resultado = LoginOutcome::EmptyPassword;

    QMenu *PopupMenu1 = nullptr;
    QAction *Ok1 = nullptr;
    QAction *Cancel1 = nullptr;

    void B_OkClick();
    void B_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void FormActivate();
};

} // namespace framework
