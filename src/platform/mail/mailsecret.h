#pragma once

#include <QByteArray>
#include <QString>

namespace platform::mail {

// The stored form of a mail password: sealed with a secret key of the
// installation (XChaCha20-Poly1305 secret box, a fresh nonce each time),
// kept as base64 text. The key is 32 bytes written as 64 hex digits in the
// installation setting XARVO_MAIL_KEY.

// The installation's key; throws MailError when it is not set or malformed.
QByteArray mailKey();

// The stored form of a clear password (empty stays empty).
QString Encrypt(const QString &clear, const QByteArray &key = mailKey());
// The clear password of a stored form (empty stays empty); throws MailError
// for a stored form that was not sealed with this key.
QString Decrypt(const QString &stored, const QByteArray &key = mailKey());

} // namespace platform::mail
