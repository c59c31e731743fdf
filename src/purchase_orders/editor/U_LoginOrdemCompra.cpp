/*
 * Proves a user's password again and leaves the result in conectou, current_user and codigo_user
 * for whoever opened the dialog. Showing the dialog fills in the session user, and B_OkClick
 * closes with mrOk only when provaSenha accepts the password.
 */
#include "U_LoginOrdemCompra.h"

#include "framework/globalroutines.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace purchase_orders {

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget *parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginOrdemCompra"));
    setCaption("TF_LoginOrdemCompra", "Login");

    const OkCancelMenu menu = addOkCancelMenu("TF_LoginOrdemCompra", [this] { B_OkClick(); }, [this] { B_CancelClick(); });
    PopupMenu1 = menu.menu;
    Ok1 = menu.ok;
    Cancel1 = menu.cancel;
}

void TF_LoginOrdemCompra::showEvent(QShowEvent *event)
{
    TCF_Login::showEvent(event);
    platform::ui::guarded([this] { FormActivate(); });
}

void TF_LoginOrdemCompra::FormActivate()
{
    // Runs at each show, so a name typed over it earlier is replaced by the session user. The
    // focus goes to the password, the one field normally left to type.
    Edit1->setText(framework::RetornaUsuario());
    Edit2->setFocus();
}

void TF_LoginOrdemCompra::keyPressEvent(QKeyEvent *event)
{
    if (!clickOkCancelKey(event))
        TCF_Login::keyPressEvent(event);
}

void TF_LoginOrdemCompra::B_OkClick()
{
    const QString user = Edit1->text().trimmed();
    if (provaSenha() == framework::LoginOutcome::Accepted) {
        conectou = true;
        current_user = user;
        codigo_user = codigoUsuario(user);
        done(platform::ui::mrOk);
        return;
    }
    conectou = false;
    current_user.clear();
    platform::ui::Messages::error(QStringLiteral("Senha e usuário não combinam !"), this);
    Edit2->setFocus();
}

void TF_LoginOrdemCompra::B_CancelClick()
{
    // The password is cleared so that it doesn't stay in the field after the dialog closes.
    conectou = false;
    Edit2->clear();
    done(platform::ui::mrCancel);
}

} // namespace purchase_orders
