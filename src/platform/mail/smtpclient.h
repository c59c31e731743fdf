#pragma once

#include "platform/mail/mailmessage.h"

#include <QString>

namespace platform::mail {

struct SmtpSettings {
    enum class Security {
        None,       // plain SMTP
        StartTls,   // SMTP upgraded with STARTTLS, required
        Tls,        // SMTP inside TLS from the start (smtps)
    };
    QString host;
    int port = 25;
    Security security = Security::None;
    // Authentication (AUTH) only when a user is given.
    QString user;
    QString password;
    int connectTimeoutSeconds = 15;
    int timeoutSeconds = 60;
    // A CA bundle to verify the server with instead of the system's. The
    // server's certificate and name are always verified.
    QString caFile;
};

// Sends the message; throws MailError with the reason when the server could
// not be reached, refused the login, a recipient or the message, or when it
// took longer than the time-outs.
void sendMail(const SmtpSettings &settings, const MailMessage &message);

} // namespace platform::mail
