#pragma once

#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace platform::db {
class Session;
}

namespace purchase_orders {

struct DadosOrdem;

// The attachment's name as the supplier receives it.
inline constexpr const char *kAnexoOrdem = "ORDEM_COMPRA.PDF";

// The order e-mail to the producer: from the buyer's address to the
// producer's, "Referente à Ordem de Compra <n>", the standard text and the
// order's PDF as "ORDEM_COMPRA.PDF".
platform::mail::MailMessage mensagemOrdem(const DadosOrdem &dados, const QByteArray &pdf);

// The company's mail server for the send: TLS when the company says so
// (from the start on port 465, by STARTTLS elsewhere; the certificate
// always verified, against the installation's XARVO_MAIL_CA_FILE when set),
// the buyer's address and password when the server wants a login.
platform::mail::SmtpSettings servidorOrdem(const DadosOrdem &dados, const QString &senha);

// "&Enviar" of the planner: asks, checks both addresses, asks for the mail
// password when the server wants one, sends the order's PDF and keeps (or
// forgets) the password as the user chose. Every stop shows its message
// and sends nothing. True when the message went out.
bool b_enviarClick(QWidget *parent, platform::db::Session &session, double ordem);

} // namespace purchase_orders
