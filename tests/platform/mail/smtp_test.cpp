// Messages sent to a real SMTP server on 127.0.0.1 and read back as it
// received them: plain, under STARTTLS with AUTH, and the refusals.
#include "smtppeer.h"

#include "platform/mail/mailerror.h"
#include "platform/mail/smtpclient.h"

#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform::mail;
using mailtest::SmtpPeer;

namespace {

// The message the tests send. The subject has a letter outside ASCII, and the body has a space
// before its first CRLF, so a lost accent or trailing blank would show. The delivery test repeats
// the addresses and the attachment's name and type as literals, so a change here has to be made
// there too.
MailMessage mensagem()
{
    MailMessage m;
    m.from = QStringLiteral("compras@frigorifico.test");
    m.to = {QStringLiteral("pecuarista@fazenda.test")};
    m.subject = QStringLiteral("Referente à Ordem de Compra 1234");
    m.body = QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo anexado.");
    m.attachments.push_back({QStringLiteral("ORDEM_COMPRA.PDF"), QByteArray("%PDF-1.4\n\x01\x02\xff binário\n", 24),
                             QStringLiteral("application/pdf")});
    return m;
}

// toStdString() gives UTF-8, the encoding of the JSON strings it is compared with, so the accented
// subject can be matched as it is.
std::string texto(const QString &s) { return s.toStdString(); }

// A file that cannot be opened gives an empty array, and the comparison with the non-empty
// attachment then fails.
QByteArray conteudo(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// nome becomes part of the GoogleTest name, so it must be unique and hold just letters, digits and
// underscores.
struct Caso {
    const char *nome;
    bool startTls;
    bool auth;
};

class Smtp : public testing::TestWithParam<Caso> {};

TEST_P(Smtp, the_server_receives_sender_recipient_subject_body_and_attachment)
{
    const Caso c = GetParam();
    // An empty user leaves AUTH off in the peer. The client settings below follow the same two
    // flags, so both ends agree in each case.
    SmtpPeer peer({c.startTls, c.auth ? QStringLiteral("comprador") : QString(), QStringLiteral("s3nh@ forte")});
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = peer.port();
    s.security = c.startTls ? SmtpSettings::Security::StartTls : SmtpSettings::Security::None;
    s.caFile = c.startTls ? peer.caFile() : QString();
    if (c.auth) {
        s.user = QStringLiteral("comprador");
        s.password = QStringLiteral("s3nh@ forte");
    }
    const MailMessage m = mensagem();
    ASSERT_NO_THROW(sendMail(s, m));
    const auto got = peer.messages();
    ASSERT_EQ(got.size(), 1u);
    const auto &r = got[0];
    EXPECT_EQ(r["mail_from"], "compras@frigorifico.test");
    EXPECT_EQ(r["rcpt_tos"], nlohmann::json::array({"pecuarista@fazenda.test"}));
    EXPECT_EQ(r["from"], "compras@frigorifico.test");
    EXPECT_EQ(r["to"], "pecuarista@fazenda.test");
    EXPECT_EQ(r["subject"], texto(m.subject));
    // Line endings are brought to LF on both sides, so CRLF against LF does not count as a
    // difference. The body is copied first because replace() edits in place and m is const.
    EXPECT_EQ(QString::fromStdString(r["body"].get<std::string>()).replace("\r\n", "\n"),
              QString(m.body).replace("\r\n", "\n"));
    EXPECT_EQ(r["tls"], c.startTls);
    EXPECT_EQ(r["authenticated"], c.auth);
    ASSERT_EQ(r["attachments"].size(), 1u);
    EXPECT_EQ(r["attachments"][0]["name"], "ORDEM_COMPRA.PDF");
    EXPECT_EQ(r["attachments"][0]["type"], "application/pdf");
    EXPECT_EQ(conteudo(r["attachments"][0]["path"]), m.attachments[0].content);
}

INSTANTIATE_TEST_SUITE_P(Servers, Smtp,
                         testing::Values(Caso{"plain", false, false}, Caso{"starttls", true, false},
                                         Caso{"auth", false, true}, Caso{"starttls_auth", true, true}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(SmtpRefusals, each_fault_is_a_mail_error_and_nothing_arrives)
{
    SmtpPeer peer({true, QStringLiteral("comprador"), QStringLiteral("certa")});
    // Settings that match the peer on all points: each case spoils one thing in a copy, so a
    // refusal can be put down to that change.
    SmtpSettings base;
    base.host = QStringLiteral("127.0.0.1");
    base.port = peer.port();
    base.security = SmtpSettings::Security::StartTls;
    base.caFile = peer.caFile();
    base.user = QStringLiteral("comprador");
    base.password = QStringLiteral("certa");

    struct {
        const char *nome;
        std::function<void(SmtpSettings &, MailMessage &)> muda;
    } casos[] = {
        {"wrong password", [](SmtpSettings &s, MailMessage &) { s.password = "errada"; }},
        {"no STARTTLS where the server requires it", [](SmtpSettings &s, MailMessage &) {
             s.security = SmtpSettings::Security::None;
         }},
        {"certificate not trusted", [](SmtpSettings &s, MailMessage &) { s.caFile.clear(); }},
        {"recipient with a line break", [](SmtpSettings &, MailMessage &m) {
             m.to = {"pecuarista@fazenda.test\r\nBcc: outro@x.test"};
         }},
        {"sender with a line break", [](SmtpSettings &, MailMessage &m) { m.from = "a@b.test\nX: y"; }},
        {"subject with a line break", [](SmtpSettings &, MailMessage &m) { m.subject = "Ordem\r\nBcc: x@y.test"; }},
        {"no recipient", [](SmtpSettings &, MailMessage &m) { m.to.clear(); }},
        {"no server", [](SmtpSettings &s, MailMessage &) { s.host.clear(); }},
    };
    for (auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh copies in each round keep one case's change out of the next.
        SmtpSettings s = base;
        MailMessage m = mensagem();
        c.muda(s, m);
        EXPECT_THROW(sendMail(s, m), MailError);
    }
    // One peer serves the whole table, so this single check covers all the cases: a message that
    // any of them let through would be found here.
    EXPECT_TRUE(peer.messages().empty());
}

TEST(SmtpRefusals, a_silent_server_times_out)
{
    // A listening socket nobody serves: the connection is made, no greeting comes.
    const int mudo = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(mudo, 0);
    // Zero-initialised, so the port is 0 and bind() picks a free one; getsockname() then reads it
    // back into the same struct for s.port.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(bind(mudo, reinterpret_cast<sockaddr *>(&endereco), tamanho), 0);
    // The kernel completes connections into the listen queue without accept(), so the client gets
    // through and then waits for a greeting.
    ASSERT_EQ(listen(mudo, 4), 0);
    ASSERT_EQ(getsockname(mudo, reinterpret_cast<sockaddr *>(&endereco), &tamanho), 0);
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = ntohs(endereco.sin_port);
    s.timeoutSeconds = 2;
    QElapsedTimer relogio;
    relogio.start();
    try {
        sendMail(s, mensagem());
        ADD_FAILURE() << "no time-out";
    } catch (const MailError &e) {
        EXPECT_TRUE(e.message().startsWith("Problemas no envio do e-mail")) << texto(e.message());
    }
    // A loose bound: 30 s against a setting of 2 s leaves room for a slow machine, but fails a
    // send that waits far past its setting.
    EXPECT_LT(relogio.elapsed(), 30000);
    close(mudo);
}

} // namespace
