/*
 * Shows an e-mail address that cannot be edited, takes a password and a tick to remember it, and
 * answers through Autenticou and the dialog result. The constructor builds the controls and then
 * calls retranslateUi, which sets the label texts and the widths that depend on them.
 * B_ConfirmaClick and B_SairClick both set Autenticou before they call done, so the flag is
 * settled when the dialog ends.
 */
#include "framework/login/tf_autenticasenha.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace framework {

using platform::ui::connectGuarded;

TF_AutenticaSenha::TF_AutenticaSenha(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_AutenticaSenha"));
    setCaption("TF_AutenticaSenha", "Autenticação da Senha de Email");
    QAction *first = ToolBar1->actions().isEmpty() ? nullptr : ToolBar1->actions().first();
    B_Confirma = addToolButton("B_Confirma", "TF_AutenticaSenha", "&Confirmar", "Confirmar a Senha", first);
    translateText(B_Sair, "TF_AutenticaSenha", "C&ancelar", "Fechar a tela cancelando o processo");

    QWidget *client = clientArea();
    lblEmail = new QLabel(client);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    edtEmail = new QLineEdit(client);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtEmail->setEnabled(false);
    edtEmail->setFocusPolicy(Qt::NoFocus);
    lblSenha = new QLabel(client);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new QLineEdit(client);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    cbGravaSenha = new QCheckBox(client);
    cbGravaSenha->setObjectName(QStringLiteral("cbGravaSenha"));
    translateText(cbGravaSenha, "TF_AutenticaSenha", "Lembrar Senha");

    auto *form = new QFormLayout(client);
    form->addRow(lblEmail, edtEmail);
    form->addRow(lblSenha, edtSenha);
    form->addRow(QString(), cbGravaSenha);
    retranslateUi();

    connectGuarded(B_Confirma, &QToolButton::clicked, this, [this] { B_ConfirmaClick(); });
}

void TF_AutenticaSenha::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    // lblEmail is null until the constructor has made the controls, so a call before that does
    // only the inherited part.
    if (lblEmail) {
        lblEmail->setText(QCoreApplication::translate("TF_AutenticaSenha", "Email"));
        lblSenha->setText(QCoreApplication::translate("TF_AutenticaSenha", "Senha"));
        // Wide enough for its caption in the title bar (with the window's
        // buttons) and for a whole e-mail address.
        edtEmail->setMinimumWidth(edtEmail->fontMetrics().averageCharWidth() * 40);
        // The larger of two needs wins: a caption 220 pixels wide asks for 380, unless the size
        // hint, which already counts the e-mail field's new minimum, is wider.
        setMinimumWidth(std::max(minimumSizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + 160));
    }
}

void TF_AutenticaSenha::B_ConfirmaClick()
{
    // Trimmed only for this test: three spaces count as nothing typed, but a password with spaces
    // around it is accepted and stays in edtSenha as typed.
    if (!edtSenha->text().trimmed().isEmpty()) {
        Autenticou = true;
        done(platform::ui::mrOk);
        return;
    }
    platform::ui::Messages::information(
        QCoreApplication::translate("TF_AutenticaSenha", "Informe a senha e confirme!"), this);
    edtSenha->setFocus();
}

void TF_AutenticaSenha::B_SairClick()
{
    Autenticou = false;
    done(platform::ui::mrCancel);
}

} // namespace framework
