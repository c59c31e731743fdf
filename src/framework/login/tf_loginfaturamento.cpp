#include "framework/login/tf_loginfaturamento.h"

#include "framework/globalroutines.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegion>
#include <QTimer>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

TF_LoginFaturamento::TF_LoginFaturamento(QWidget *parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginFaturamento"));
    setCaption("TF_LoginFaturamento", "Login");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    // The menu's keys are shown in the menu; the form's own key handling
    // (keyPressEvent) acts on them, so they are not registered twice.
    PopupMenu1 = addPopupMenu("PopupMenu1");
    Ok1 = PopupMenu1->addAction(QString());
    Ok1->setObjectName(QStringLiteral("Ok1"));
    Ok1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancel1 = PopupMenu1->addAction(QString());
    Cancel1->setObjectName(QStringLiteral("Cancel1"));
    Cancel1->setShortcut(QKeySequence(Qt::Key_Escape));
    translateText(Ok1, "TF_LoginFaturamento", "&Ok");
    translateText(Cancel1, "TF_LoginFaturamento", "&Cancel");

    connectGuarded(B_Ok, &QToolButton::clicked, this, [this] { B_OkClick(); });
    connectGuarded(B_Cancel, &QToolButton::clicked, this, [this] { B_CancelClick(); });
    connectGuarded(Ok1, &QAction::triggered, this, [this] { B_OkClick(); });
    connectGuarded(Cancel1, &QAction::triggered, this, [this] { B_CancelClick(); });
}

void TF_LoginFaturamento::showEvent(QShowEvent *event)
{
    TCF_Login::showEvent(event);
    platform::ui::guarded([this] {
        FormShow();
        FormActivate();
    });
}

void TF_LoginFaturamento::FormShow()
{
    // Only a strip of the window is drawn: the dialog works as a discreet
    // authorisation over the form that asked for it.
    setMask(QRegion(QRect(QPoint(200, 182), QPoint(398, 199))));
}

void TF_LoginFaturamento::FormActivate()
{
    Edit1->setText(RetornaUsuario());
    Edit2->setFocus();
}

void TF_LoginFaturamento::keyPressEvent(QKeyEvent *event)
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

void TF_LoginFaturamento::B_OkClick()
{
    conectou = false;
    current_user.clear();
    codigo_user = 0;
    const QString user = Edit1->text().trimmed();
    resultado = provaSenha();
    if (resultado == LoginOutcome::Accepted) {
        conectou = true;
        current_user = user;
        codigo_user = codigoUsuario(user);
        done(platform::ui::mrOk);
        return;
    }
    // A refused login is the caller's to tell; a server out of reach is not
    // a refusal, and the user is told so.
    if (resultado == LoginOutcome::Unreachable)
        platform::ui::Messages::warning(loginMessage(resultado), this);
    done(platform::ui::mrCancel);
}

void TF_LoginFaturamento::B_CancelClick()
{
    conectou = false;
    Edit2->clear();
    done(platform::ui::mrCancel);
}

} // namespace framework
