/*
 * Seals and opens a password with libsodium's secret box and keeps the sealed form as base64 text.
 * Encrypt() writes a random nonce, then the authentication tag and the ciphertext; Decrypt() takes
 * the same layout apart, so the two have to change together. mailKey() reads the key from the
 * environment, and both directions check its length before libsodium uses it.
 */
#include "platform/mail/mailsecret.h"

#include "platform/mail/mailerror.h"

#include <sodium.h>

namespace platform::mail {

namespace {

void iniciaSodium()
{
    // A repeated call returns 1, not an error, so each operation can call this first.
    if (sodium_init() < 0)
        throw MailError(QStringLiteral("Não foi possível iniciar a criptografia da senha de e-mail."));
}

// libsodium gets a bare pointer and reads 32 bytes from it, so a shorter key would be read past
// its end.
void confereChave(const QByteArray &key)
{
    if (key.size() != crypto_secretbox_xchacha20poly1305_KEYBYTES)
        throw MailError(QStringLiteral("A chave da senha de e-mail (XARVO_MAIL_KEY) deve ter 64 dígitos hexadecimais."));
}

} // namespace

QByteArray mailKey()
{
    const QByteArray hex = qgetenv("XARVO_MAIL_KEY").trimmed();
    if (hex.isEmpty())
        throw MailError(QStringLiteral("A chave da senha de e-mail (XARVO_MAIL_KEY) não está configurada."));
    const QByteArray key = QByteArray::fromHex(hex);
    // fromHex() skips characters that are not hex digits; encoding the result again and comparing
    // exposes them, as well as an odd number of digits.
    if (key.toHex() != hex.toLower())
        throw MailError(QStringLiteral("A chave da senha de e-mail (XARVO_MAIL_KEY) deve ter 64 dígitos hexadecimais."));
    confereChave(key);
    return key;
}

QString Encrypt(const QString &clear, const QByteArray &key)
{
    if (clear.isEmpty())
        return {};
    iniciaSodium();
    confereChave(key);
    const QByteArray texto = clear.toUtf8();
    // Nonce 24, tag 16 and text: an 8-byte password makes 48 bytes, or 64 base64 characters.
    QByteArray selado(crypto_secretbox_xchacha20poly1305_NONCEBYTES + crypto_secretbox_xchacha20poly1305_MACBYTES
                          + texto.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(selado.data());
    // A new nonce each time makes equal passwords seal differently; a nonce must not repeat under
    // one key.
    randombytes_buf(nonce, crypto_secretbox_xchacha20poly1305_NONCEBYTES);
    crypto_secretbox_xchacha20poly1305_easy(nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES,
                                            reinterpret_cast<const unsigned char *>(texto.constData()),
                                            quint64(texto.size()), nonce,
                                            reinterpret_cast<const unsigned char *>(key.constData()));
    return QString::fromLatin1(selado.toBase64());
}

QString Decrypt(const QString &stored, const QByteArray &key)
{
    if (stored.isEmpty())
        return {};
    iniciaSodium();
    confereChave(key);
    const QByteArray selado = QByteArray::fromBase64(stored.toLatin1());
    const qsizetype cabeca = crypto_secretbox_xchacha20poly1305_NONCEBYTES + crypto_secretbox_xchacha20poly1305_MACBYTES;
    // Without this check the size computed below could be negative.
    if (selado.size() < cabeca)
        throw MailError(QStringLiteral("A senha de e-mail gravada não pode ser lida com a chave desta instalação."));
    QByteArray texto(selado.size() - cabeca, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(selado.constData());
    // The length passed covers tag and ciphertext. The call fails when the key is wrong or a byte
    // was altered.
    if (crypto_secretbox_xchacha20poly1305_open_easy(
            reinterpret_cast<unsigned char *>(texto.data()), nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES,
            quint64(selado.size() - crypto_secretbox_xchacha20poly1305_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        throw MailError(QStringLiteral("A senha de e-mail gravada não pode ser lida com a chave desta instalação."));
    return QString::fromUtf8(texto);
}

} // namespace platform::mail
