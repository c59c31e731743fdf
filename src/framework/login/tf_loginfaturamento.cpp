#include "framework/login/tf_loginfaturamento.h"

#include "framework/globalroutines.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegion>
#include <QTimer>

namespace framework {

TF_LoginFaturamento::TF_LoginFaturamento(QWidget *parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginFaturamento"));
    setCaption("TF_LoginFaturamento", "Login");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    // The menu's keys are shown in the menu; the form's own key handling
    // (keyPressEvent) acts on them, so they are not registered twice.
    const OkCancelMenu menu = addOkCancelMenu("TF_LoginFaturamento", [this] { B_OkClick(); }, [this] { B_CancelClick(); });
    PopupMenu1 = menu.menu;
    Ok1 = menu.ok;
    Cancel1 = menu.cancel;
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
    if (!clickOkCancelKey(event))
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
