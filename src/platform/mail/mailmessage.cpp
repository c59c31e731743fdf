/*
 * Builds a complete MIME message in memory, headers first and then the body. composeMessage()
 * sends addresses through address() and header texts through headerText(); both throw on a line
 * break, so a value cannot start a header line of its own. Contents go through base64Lines().
 * Without attachments the text is the whole body; with them it becomes the first part of a
 * multipart/mixed message.
 */
#include "platform/mail/mailmessage.h"

#include "platform/mail/mailerror.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

namespace platform::mail {

bool isValidAddress(const QString &address)
{
    if (address.isEmpty() || address.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at == 0 || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        // The bound 0x21 refuses the space along with the control characters; commas, semicolons
        // and quotes would be read as syntax in an address list.
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

namespace {

// An RFC 2047 encoded word when the text is not plain ASCII.
QByteArray headerText(const QString &text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw MailError(QStringLiteral("O texto do cabeçalho do e-mail não pode ter quebras de linha."));
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return text.toLatin1();
    // The whole text becomes one encoded word: "Olá" gives "=?UTF-8?B?T2zDoQ==?=".
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // MIME limits an encoded line to 76 characters: 60 bytes make 80 characters, written as lines
    // of 76 and 4.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray address(const QString &a)
{
    // Line breaks are taken out of the refused address so that the error text stays on one line.
    if (!isValidAddress(a))
        throw MailError(QStringLiteral("Endereço de e-mail inválido: %1").arg(QString(a).remove(QLatin1Char('\r'))
                                                                                   .remove(QLatin1Char('\n'))));
    return a.toUtf8();
}

} // namespace

QByteArray composeMessage(const MailMessage &message)
{
    QByteArray out;
    out += "From: " + address(message.from) + "\r\n";
    if (message.to.isEmpty())
        throw MailError(QStringLiteral("O e-mail não tem destinatário."));
    QByteArrayList to;
    for (const QString &a : message.to)
        to << address(a);
    out += "To: " + to.join(", ") + "\r\n";
    out += "Subject: " + headerText(message.subject) + "\r\n";
    // The C locale keeps day and month names in English, as mail headers require, whatever the
    // user's language.
    out += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toLatin1()
           + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@xarvo>\r\n";
    out += "MIME-Version: 1.0\r\n";
    const QByteArray bodyType = headerText(message.bodyType);
    const QByteArray body = base64Lines(message.body.toUtf8());
    if (message.attachments.empty()) {
        out += "Content-Type: " + bodyType + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
        return out;
    }
    // Every part is base64, whose alphabet has no underscore, so the boundary cannot turn up
    // inside a body.
    const QByteArray boundary = "=_xarvo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\nContent-Type: " + bodyType
           + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
    for (const MailAttachment &a : message.attachments) {
        // The name is placed between quotes below, so a quote inside it would end it early.
        const QByteArray nome = headerText(a.fileName).replace('"', "");
        out += "--" + boundary + "\r\nContent-Type: " + headerText(a.mimeType) + "; name=\"" + nome + "\"\r\n"
               + "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nome
               + "\"\r\n\r\n" + base64Lines(a.content);
    }
    // The two trailing hyphens mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace platform::mail
