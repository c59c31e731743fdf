/*
 * Sends an order's PDF to the producer from the buyer's address. b_enviarClick drives the steps:
 * it confirms, reads the order's data, settles the password, builds the PDF and sends it, and
 * records the password choice last. mensagemOrdem and servidorOrdem only turn the loaded data into
 * the message and the server settings, so they touch neither the database nor the screen.
 */
#include "emailordem.h"

#include "dadosordem.h"
#include "pdfordem.h"

#include "framework/login/tf_autenticasenha.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/mail/mailerror.h"
#include "platform/mail/mailsecret.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include <QCheckBox>
#include <QLineEdit>

namespace purchase_orders {

using platform::mail::MailMessage;
using platform::mail::SmtpSettings;
using platform::ui::Messages;

namespace {

// A null column, or an order without items, comes back as empty text. The address checks below
// therefore need a single isEmpty test, which also catches an address made of blanks.
QString texto(const DadosOrdem &dados, const char *coluna)
{
    return dados.campo(QString::fromUtf8(coluna)).toString().trimmed();
}

} // namespace

MailMessage mensagemOrdem(const DadosOrdem &dados, const QByteArray &pdf)
{
    const QString numero = texto(dados, "id_ordem_compra_gado");
    MailMessage m;
    m.from = texto(dados, "e_mail_comprador");
    m.to = {texto(dados, "e_mail_pecuarista")};
    m.subject = QStringLiteral("Referente à Ordem de Compra ") + numero;
    m.body = QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado referente a "
                            "Ordem de Compra ")
             + numero;
    m.attachments.push_back({QString::fromUtf8(kAnexoOrdem), pdf, QStringLiteral("application/pdf")});
    return m;
}

// Starts from the defaults of SmtpSettings and overrides what the company's row states; without
// the SSL flag the default security stays.
SmtpSettings servidorOrdem(const DadosOrdem &dados, const QString &senha)
{
    SmtpSettings s;
    s.host = texto(dados, "host_smtp");
    const int porta = dados.campo(QStringLiteral("porta_smtp")).toInt();
    // A null, zero or unreadable port converts to 0 and becomes 25. The choice of security below
    // uses this final value: 465 gives TLS from the start, 587 gives STARTTLS.
    s.port = porta > 0 ? porta : 25;
    if (dados.campo(QStringLiteral("possui_conexao_segura_ssl")).toInt() == 1)
        s.security = s.port == 465 ? SmtpSettings::Security::Tls : SmtpSettings::Security::StartTls;
    // A server whose certificate a private authority signed: the
    // installation names that authority's certificate.
    s.caFile = QString::fromLocal8Bit(qgetenv("XARVO_MAIL_CA_FILE").trimmed());
    // Without this flag user and password stay unset, even if the caller passes a password.
    if (dados.campo(QStringLiteral("utiliza_autenticacao_servidor")).toInt() == 1) {
        s.user = texto(dados, "e_mail_comprador");
        s.password = senha;
    }
    return s;
}

bool b_enviarClick(QWidget *parent, platform::db::Session &session, double ordem)
{
    // The cast to a whole number keeps all digits: formatted directly as a double, 1234567 would
    // read 1.23457e+06.
    const QString numero = QString::number(qint64(ordem));
    if (Messages::show(platform::ui::MessageType::Warning,
                       QStringLiteral("Deseja enviar a Ordem de Compra ") + numero + QStringLiteral(" por e-mail ao Fornecedor?"),
                       platform::ui::MessageButtons::YesNo, parent, QStringLiteral("Atenção"))
        != platform::ui::mrYes)
        return false;

    const DadosOrdem dados = carregaDadosOrdem(session, ordem);
    // An order without items also stops here, because its buyer address reads as empty.
    if (texto(dados, "e_mail_comprador").isEmpty()) {
        Messages::error(QStringLiteral("É necessário configurar o mail do comprador."), parent);
        return false;
    }
    // Starts as the stored choice, is replaced by the user's answer in the prompt, and finally
    // decides what is saved after the send.
    bool guarda = dados.campo(QStringLiteral("gravar_senha_autenticacao")).toInt() == 1;
    QString senha;
    try {
        senha = platform::mail::Decrypt(texto(dados, "senha_autenticacao"));
    } catch (const platform::mail::MailError &) {
        // A password kept under another key is asked for again.
        senha.clear();
    }
    if (dados.campo(QStringLiteral("utiliza_autenticacao_servidor")).toInt() == 1) {
        framework::TF_AutenticaSenha prompt(parent);
        prompt.edtEmail->setText(texto(dados, "e_mail_comprador"));
        prompt.cbGravaSenha->setChecked(guarda);
        // The stored password is filled in only when the user had chosen to keep it; otherwise the
        // field is left for typing.
        if (guarda)
            prompt.edtSenha->setText(senha);
        // Cleared before the dialog runs, so a dialog that leaves it untouched counts as a refusal
        // and ends the send.
        prompt.Autenticou = false;
        platform::ui::ModalRunner::run(prompt);
        if (!prompt.Autenticou)
            return false;
        guarda = prompt.cbGravaSenha->isChecked();
        senha = prompt.edtSenha->text();
    } else {
        // A server without a login needs no password, so the save below records 0 and no password.
        guarda = false;
    }
    if (texto(dados, "e_mail_pecuarista").isEmpty()) {
        // Names the producer whose address is missing.
        Messages::error(QStringLiteral("É necessário configurar o mail do fornecedor ") + texto(dados, "nome_pecuarista")
                            + QStringLiteral("."),
                        parent);
        return false;
    }

    // Building the PDF and sending it share one handler: a failure in either shows its cause, then
    // the general message, and leaves the stored password choice as it was.
    try {
        const QByteArray pdf = pdfOrdem(ModeloOrdem::Ordem, dados, logoEmpresa(), QStringLiteral("ORDEM_COMPRA"));
        platform::mail::sendMail(servidorOrdem(dados, senha), mensagemOrdem(dados, pdf));
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Problemas no envio do e-mail...\n") + QString::fromUtf8(e.what()), parent);
        Messages::error(QStringLiteral("Problemas no envio do e-mail do fornecedor ..."), parent);
        return false;
    }

    // The choice holds for the next send.
    try {
        // Encryption comes before the transaction, so a failure there leaves the stored choice
        // unchanged. It ends in a warning only, and the function still returns true because the
        // message has already gone out.
        const QString guardada = guarda ? platform::mail::Encrypt(senha) : QString();
        platform::db::Transaction tx(session);
        session.exec(QStringLiteral("SELECT xarvo.grava_senha_email($1, $2)"), {guarda ? 1 : 0, guardada});
        tx.commit();
    } catch (const platform::mail::MailError &e) {
        Messages::warning(QStringLiteral("A senha não foi gravada: ") + e.message(), parent);
    }
    return true;
}

} // namespace purchase_orders
