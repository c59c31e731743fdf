#include "U_LoginOrdemCompra.h"

#include "framework/globalroutines.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace purchase_orders {

using platform::ui::connectGuarded;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget *parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginOrdemCompra"));
    setCaption("TF_LoginOrdemCompra", "Login");

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Ok1 = PopupMenu1->addAction(QString());
    Ok1->setObjectName(QStringLiteral("Ok1"));
    Ok1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancel1 = PopupMenu1->addAction(QString());
    Cancel1->setObjectName(QStringLiteral("Cancel1"));
    Cancel1->setShortcut(QKeySequence(Qt::Key_Escape));
    translateText(Ok1, "TF_LoginOrdemCompra", "&Ok");
    translateText(Cancel1, "TF_LoginOrdemCompra", "&Cancel");

    connectGuarded(B_Ok, &QToolButton::clicked, this, [this] { B_OkClick(); });
    connectGuarded(B_Cancel, &QToolButton::clicked, this, [this] { B_CancelClick(); });
    connectGuarded(Ok1, &QAction::triggered, this, [this] { B_OkClick(); });
    connectGuarded(Cancel1, &QAction::triggered, this, [this] { B_CancelClick(); });
}

void TF_LoginOrdemCompra::showEvent(QShowEvent *event)
{
    TCF_Login::showEvent(event);
    platform::ui::guarded([this] { FormActivate(); });
}

void TF_LoginOrdemCompra::FormActivate()
{
    Edit1->setText(framework::RetornaUsuario());
    Edit2->setFocus();
}

void TF_LoginOrdemCompra::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        B_Ok->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        B_Cancel->click();
        return;
    }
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
    conectou = false;
    Edit2->clear();
    done(platform::ui::mrCancel);
}

} // namespace purchase_orders
