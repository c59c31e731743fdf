#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::mail {

struct MailAttachment {
    QString fileName;   // the name the recipient sees
    QByteArray content;
    QString mimeType = QStringLiteral("application/octet-stream");
};

struct MailMessage {
    QString from;
    QStringList to;
    QString subject;
    QString body;
    QString bodyType = QStringLiteral("text/plain");
    std::vector<MailAttachment> attachments;
};

// True for an address a message may carry: non-empty, one '@' with text on
// both sides, no space, control character (CR, LF...) or angle bracket.
bool isValidAddress(const QString &address);

// The message in Internet form (MIME, UTF-8, CRLF line ends): a text body,
// followed by the attachments in base64 when there are any. Throws
// MailError for an address isValidAddress refuses or a name with CR/LF.
QByteArray composeMessage(const MailMessage &message);

} // namespace platform::mail
