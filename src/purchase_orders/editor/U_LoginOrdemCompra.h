#pragma once

#include "framework/login/tcf_login.h"

class QMenu;

namespace purchase_orders {

// The re-login before an approval or a change of the negotiated values:
// the session user is filled in, OK proves the typed user's password with a
// second connection (closed at once). A refused password keeps the dialog
// open with the focus on the password; Cancel closes it.
class TF_LoginOrdemCompra : public framework::TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginOrdemCompra(QWidget *parent = nullptr);

    bool conectou = false;
    QString current_user;
    int codigo_user = 0;

    QMenu *PopupMenu1 = nullptr;
    QAction *Ok1 = nullptr;
    QAction *Cancel1 = nullptr;

    void B_OkClick();
    void B_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
};

} // namespace purchase_orders
