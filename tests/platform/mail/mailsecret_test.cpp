// The stored form of the mail password.
#include "platform/mail/mailerror.h"
#include "platform/mail/mailsecret.h"

#include <gtest/gtest.h>

using namespace platform::mail;

namespace {

// 32 bytes written as 64 hex digits, the same form the environment variable holds in the second
// test.
const QByteArray kChave = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

TEST(MailSecret, the_stored_form_opens_with_the_same_key_only_and_never_shows_the_password)
{
    for (const QString &senha : {QStringLiteral("segredo"), QStringLiteral("çãé ü 🐂"), QStringLiteral("x")}) {
        const QString guardada = Encrypt(senha, kChave);
        if (senha.size() > 3) {   // a letter or two may well appear in base64
            EXPECT_FALSE(guardada.contains(senha));
        }
        EXPECT_NE(guardada, Encrypt(senha, kChave));   // a fresh nonce each time
        EXPECT_EQ(Decrypt(guardada, kChave), senha);
        QByteArray outra = kChave;
        outra[0] = 'x';
        EXPECT_THROW(Decrypt(guardada, outra), MailError);
        QString adulterada = guardada;
        // Swaps one character for a different one that is also valid base64. The text still
        // decodes, so the change has to be caught by the check on the encrypted data.
        adulterada[10] = adulterada[10] == 'A' ? 'B' : 'A';
        EXPECT_THROW(Decrypt(adulterada, kChave), MailError);
    }
    EXPECT_EQ(Encrypt({}, kChave), "");
    EXPECT_EQ(Decrypt({}, kChave), "");
    EXPECT_THROW(Decrypt("curta", kChave), MailError);
}

TEST(MailSecret, the_key_comes_from_the_installation_setting)
{
    qputenv("XARVO_MAIL_KEY", kChave.toHex());
    EXPECT_EQ(mailKey(), kChave);
    EXPECT_EQ(Decrypt(Encrypt("abc")), "abc");
    // QByteArray::fromHex skips characters that are not hex digits, so the "zz" entry would
    // quietly become 31 bytes. A key that is too short or malformed must be refused, not padded.
    for (const char *ruim : {"", "abc", "zz0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "0011"}) {
        qputenv("XARVO_MAIL_KEY", ruim);
        EXPECT_THROW(mailKey(), MailError) << ruim;
    }
    qunsetenv("XARVO_MAIL_KEY");
    // With no key set, encrypting fails instead of handing back the password in a readable form.
    EXPECT_THROW(Encrypt("abc"), MailError);
}

} // namespace
