/*
 * Checks password login from the bare decision up to the dialogs that use it. A password counts as
 * proved only if the server asked for it, so the tests face an ordinary server, one that trusts
 * everybody and addresses where nothing answers. The Login fixture opens a library session as
 * comprador, and the server checks start from such a session. Dialogs run modally with scripted
 * callbacks in the role of the user, while ScriptedMessages records the message boxes.
 */
#include "framework/database.h"
#include "framework/login/logincheck.h"
#include "framework/login/tf_autenticasenha.h"
#include "framework/login/tf_loginfaturamento.h"

#include "platform/db/session.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "librarytest.h"
#include "testdatabase.h"
#include "privatecluster.h"
#include "trustcluster.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace framework;
using namespace platform::ui;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

namespace {

// A demo role's password, from the password file of the private cluster.
QString passwordOf(const QString &role)
{
    const char *path = std::getenv("PGPASSFILE");
    if (path == nullptr) {
        // ADD_FAILURE instead of ASSERT, because a function that returns a value cannot use fatal
        // assertions.
        ADD_FAILURE() << "PGPASSFILE is not set";
        return {};
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    while (!file.atEnd()) {
        // The fields are host, port, database, user and password, so the user is at index 3. A
        // password with colons is split too and is joined again from index 4: "a:b" comes back as
        // "a:b".
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(':');
        if (fields.size() >= 5 && fields.at(3) == role)
            return fields.mid(4).join(':');
    }
    ADD_FAILURE() << "no password for " << role.toStdString();
    return {};
}

class Login : public frameworktest::LibraryTest<Login> {
public:
    static constexpr const char *DatabaseName = "login";

protected:
    void SetUp() override
    {
        uitest::ensureApplication();
        openLibrarySession("comprador");
    }

    int backendsOf(const char *role)
    {
        // A backend ends a moment after its client hung up.
        auto admin = Session::open(s_db->dsn());
        int count = 0;
        // Tries up to 40 times with 50 ms between, about two seconds, and stops at the first 0. If
        // backends remain, the last count is returned and shows in the failure text.
        for (int attempt = 0; attempt < 40; ++attempt) {
            count = admin->scalar("SELECT count(*) FROM pg_stat_activity WHERE usename = $1 AND datname = current_database()",
                                  {QString::fromLatin1(role)})
                        .toInt();
            if (count == 0)
                break;
            QTest::qWait(50);
        }
        return count;
    }

};

} // namespace

TEST(LoginDecision, only_a_connection_that_asked_for_the_password_proves_it)
{
    // The first argument says whether the connection succeeded, the second whether a password was
    // asked for. A failure after the question means a wrong password; a failure without it means
    // the server was never reached.
    EXPECT_EQ(loginDecision(true, true), LoginOutcome::Accepted);
    EXPECT_EQ(loginDecision(true, false), LoginOutcome::NoPasswordUsed);
    EXPECT_EQ(loginDecision(false, true), LoginOutcome::WrongPassword);
    EXPECT_EQ(loginDecision(false, false), LoginOutcome::Unreachable);
    EXPECT_NE(loginMessage(LoginOutcome::WrongPassword), loginMessage(LoginOutcome::Unreachable));
}

TEST(LoginDecision, connection_values_are_quoted_for_libpq)
{
    // Quote and backslash each get a backslash in front, and the whole value stands in single
    // quotes.
    EXPECT_EQ(quoteConnValue("a b'c\\d"), "'a b\\'c\\\\d'");
    // Host, port and dbname are taken over, while the old user, password and passfile give way to
    // the new login. The user value "host" must not be taken for a key, and " host=evil" must stay
    // inside the quoted password instead of naming a second host.
    const std::string info = loginConnInfo({{"host", "/tmp/s k"}, {"port", "5"}, {"dbname", "d"}, {"password", "old"},
                                            {"user", "host"}, {"passfile", "/x"}},
                                           "u'x", "p w' host=evil");
    EXPECT_EQ(info, "host='/tmp/s k' port='5' dbname='d' connect_timeout='10' user='u\\'x' "
                    "password='p w\\' host=evil'");
}

TEST_F(Login, right_password_is_accepted_wrong_one_refused_and_the_side_connection_closed)
{
    const QString aprovador = passwordOf("aprovador");
    // The role is called aprovador, so the upper-case spelling has to be accepted as well.
    EXPECT_EQ(verifyPassword(*m_session, "APROVADOR", aprovador), LoginOutcome::Accepted);
    EXPECT_EQ(verifyPassword(*m_session, "comprador", passwordOf("comprador")), LoginOutcome::Accepted);
    EXPECT_EQ(verifyPassword(*m_session, "APROVADOR", aprovador + "x"), LoginOutcome::WrongPassword);
    // A password that is valid for another role is still wrong, and an unknown role gives the same
    // outcome as a wrong password.
    EXPECT_EQ(verifyPassword(*m_session, "APROVADOR", passwordOf("comprador")), LoginOutcome::WrongPassword);
    EXPECT_EQ(verifyPassword(*m_session, "ninguem", aprovador), LoginOutcome::WrongPassword);
    // An empty password never reaches libpq, which would read the password file.
    EXPECT_EQ(verifyPassword(*m_session, "APROVADOR", ""), LoginOutcome::EmptyPassword);
    // The library session belongs to comprador, so a backend of aprovador could only be left over
    // from verifyPassword().
    EXPECT_EQ(backendsOf("aprovador"), 0);
}

TEST_F(Login, a_server_that_cannot_be_reached_is_told_apart_from_a_wrong_password)
{
    // freePort() has already closed its socket, so normally nothing listens on this port and the
    // connection is refused at once.
    const std::string info = "host=127.0.0.1 port=" + std::to_string(logintest::freePort())
        + " dbname=x user=aprovador password='p' connect_timeout=5";
    EXPECT_EQ(attemptLogin(info), LoginOutcome::Unreachable);
}

TEST_F(Login, a_server_that_asks_no_password_proves_nothing)
{
    logintest::TrustCluster trust;
    ASSERT_TRUE(trust.started()) << "initdb/pg_ctl of the throw-away cluster failed";
    auto library = Session::open(trust.dsn());
    EXPECT_FALSE(library->usedPassword());
    // This server lets postgres in with whatever password is sent, so a successful connection
    // alone must not be accepted as proof.
    EXPECT_EQ(verifyPassword(*library, "postgres", "any password at all"), LoginOutcome::NoPasswordUsed);
}

TEST_F(Login, the_login_dialog_fills_the_current_user_and_reports_who_logged_in)
{
    TF_LoginFaturamento dialog;
    ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        // The user of the session is filled in upper case and the focus waits in the password
        // field, ready for typing.
        EXPECT_EQ(dialog.Edit1->text(), "COMPRADOR");
        EXPECT_TRUE(dialog.Edit2->hasFocus());
        dialog.Edit1->setText("APROVADOR");
        QTest::keyClicks(dialog.Edit2, passwordOf("aprovador"));
        dialog.B_Ok->click();
    });
    EXPECT_EQ(ModalRunner::run(dialog), mrOk);
    EXPECT_TRUE(dialog.conectou);
    EXPECT_EQ(dialog.current_user, "APROVADOR");
    // The code reported for the user is the oid of the role on the server.
    EXPECT_EQ(dialog.codigo_user, m_session->scalar("SELECT oid::int FROM pg_roles WHERE rolname = 'aprovador'").toInt());
    EXPECT_TRUE(dialog.Edit2->text().isEmpty()); // the password is not kept
}

TEST_F(Login, a_wrong_password_then_enter_closes_the_login_refused)
{
    TF_LoginFaturamento dialog;
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    runner.then([&](QDialog &) {
        QTest::keyClicks(dialog.Edit2, "errada");
        // Return in the password field acts as the OK button, and a single wrong password already
        // closes the dialog.
        QTest::keyClick(dialog.Edit2, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(ModalRunner::run(dialog), mrCancel);
    EXPECT_FALSE(dialog.conectou);
    EXPECT_EQ(dialog.resultado, LoginOutcome::WrongPassword);
    // The refusal is the caller's to tell.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(dialog.Edit2->text().isEmpty());
}

TEST_F(Login, a_server_gone_away_is_told_in_portuguese_and_the_password_cleared)
{
    // Needs a cluster of its own because the test stops the server, and the shared one must keep
    // running.
    xarvo::test::PrivateCluster cluster;
    ASSERT_TRUE(cluster.ready()) << cluster.error();
    ASSERT_TRUE(cluster.loadSchema("xarvo")) << cluster.error();
    auto library = Session::open(cluster.dsn("xarvo"));
    // Registered before the dialog is built, so that the dialog works against the cluster about to
    // be stopped.
    setDataBase(library.get());
    TF_LoginFaturamento dialog;
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    messages.answer(mrOk);
    runner.then([&](QDialog &) {
        QTest::keyClicks(dialog.Edit2, "segredo");
        // Stopped after the typing and just before OK, so the dialog opens with a live server and
        // only the login attempt finds none.
        ASSERT_TRUE(cluster.stop()) << cluster.error();
        dialog.B_Ok->click();
    });
    EXPECT_EQ(ModalRunner::run(dialog), mrCancel);
    EXPECT_FALSE(dialog.conectou);
    EXPECT_EQ(dialog.resultado, LoginOutcome::Unreachable);
    EXPECT_TRUE(dialog.Edit2->text().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Não foi possível conectar ao servidor do banco de dados!"));
    // Gives the global the fixture's session again before the local one is destroyed.
    setDataBase(m_session.get());
}

TEST_F(Login, the_mail_password_dialog_needs_a_typed_password)
{
    TF_AutenticaSenha dialog;
    dialog.edtEmail->setText("compras@example.com");
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    messages.answer(mrOk);
    // One callback for each of the two runs of the same dialog: the first leaves with Escape, the
    // second confirms.
    runner
        .then([&](QDialog &) {
            // Blanks alone count as no password: a message appears, the dialog stays open and
            // nothing is confirmed.
            QTest::keyClicks(dialog.edtSenha, "   ");
            dialog.B_Confirma->click();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.Autenticou);
            QTest::keyClick(dialog.edtSenha, Qt::Key_Escape);
        })
        .then([&](QDialog &) {
            dialog.edtSenha->setText("segredo");
            dialog.cbGravaSenha->setChecked(true);
            dialog.B_Confirma->click();
        });
    ModalRunner::run(dialog);
    EXPECT_FALSE(dialog.Autenticou);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Informe a senha e confirme!");
    EXPECT_EQ(ModalRunner::run(dialog), mrOk);
    EXPECT_TRUE(dialog.Autenticou);
    EXPECT_FALSE(dialog.edtEmail->isEnabled());
}

namespace {

TEST_F(Login, the_mail_password_dialog_is_wide_enough_for_its_texts)
{
    TF_AutenticaSenha dialog;
    const QString address = QStringLiteral("financeiro.compras@frigorifico-modelo.com.br");
    dialog.edtEmail->setText(address);
    dialog.show();
    // Lets the window system apply the final sizes before they are measured.
    QTest::qWait(20);
    // Its caption beside the title bar's buttons, the whole address, the buttons' texts.
    EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 120);
    EXPECT_GE(dialog.edtEmail->width(), dialog.edtEmail->fontMetrics().horizontalAdvance(address));
    for (QToolButton *button : {dialog.B_Confirma, dialog.B_Sair})
        EXPECT_GE(button->width(), button->sizeHint().width());
    // Saves a picture of the dialog only when this environment variable is set to a non-empty
    // value.
    if (!qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"))
        dialog.grab().save(QStringLiteral("/tmp/tf_autenticasenha.png"));
}

} // namespace
