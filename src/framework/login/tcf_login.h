#pragma once

#include "framework/formbase.h"
#include "framework/login/logincheck.h"

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;

namespace framework {

// Layout of the credential dialogs: user name, password (shown as "*") and
// the OK and Cancel buttons, and the password proof. Descendants add their
// handlers and results.
class TCF_Login : public FormBase {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *B_Ok = nullptr;
    QToolButton *B_Cancel = nullptr;

    // What the second connection is for: proves the password typed in
    // Edit2 for the user in Edit1 against the library connection's server
    // (a connection opened and closed at once, verifyPassword) and clears
    // Edit2, so the password is not kept.
    LoginOutcome provaSenha();
    // The database id of a user name (all_users; any case), 0 when unknown.
    static int codigoUsuario(const QString &usuario);

protected:
    void retranslateUi() override;

    // The popup menu "PopupMenu1" with "Ok1" (Return) and "Cancel1"
    // (Escape), its texts translated in context; OK and Cancel, button and
    // menu entry alike, call onOk and onCancel. The keys are only shown in
    // the menu: clickOkCancelKey acts on them.
    struct OkCancelMenu {
        QMenu *menu = nullptr;
        QAction *ok = nullptr;
        QAction *cancel = nullptr;
    };
    OkCancelMenu addOkCancelMenu(const char *context, std::function<void()> onOk, std::function<void()> onCancel);
    // Return or Enter clicks OK, Escape clicks Cancel; false for any other key.
    bool clickOkCancelKey(const QKeyEvent *event);

private:
    void translateLabel(QLabel *target, const char *text);
    std::vector<std::pair<QLabel *, const char *>> m_labels;
};

} // namespace framework
