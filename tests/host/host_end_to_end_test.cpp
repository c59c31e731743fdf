// Drives the plug-in exactly as the ERP does, through the stand-in host.
#include "testdatabase.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun {
    int exitCode = -1;
    QString output;
};

// Runs the host program to its end and returns its exit code with what it printed. A run over one
// minute is reported as a failure, but what was read is still returned.
HostRun runHost(const QStringList &arguments)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the windows be drawn without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    // Error messages and normal output arrive in one text, so the tests can search both at once.
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(HOST_PROGRAM, arguments);
    EXPECT_TRUE(host.waitForFinished(60000));
    return {host.exitCode(), QString::fromUtf8(host.readAll())};
}

} // namespace

TEST(HostEndToEnd, hands_over_the_session_opens_the_planner_and_unloads_cleanly)
{
    xarvo::test::TestDatabase db("host_e2e");
    QTemporaryDir dir;
    const QString png = dir.filePath("planner.png");
    const HostRun run = runHost({"--dsn", QString::fromStdString(db.dsn("comprador")), "--library", PLUGIN_LIBRARY,
                                 "--language", "3", "--verbose", "--screenshot", png});
    // Stops here on failure, with the host's output as the reason, since the later checks read
    // that output and the picture.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("hand-over rows left: 0")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("language changes: 1")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("planner rendered to " + png)) << run.output.toStdString();
    // Loading the file shows that a real picture was written, beyond the host's word for it.
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
}

TEST(HostEndToEnd, portuguese_session_makes_no_language_change)
{
    xarvo::test::TestDatabase db("host_e2e_pt");
    QTemporaryDir dir;
    // No --language argument is given, and the expected count of changes is zero, against one for
    // language 3 above.
    const HostRun run = runHost({"--dsn", QString::fromStdString(db.dsn("comprador")), "--library", PLUGIN_LIBRARY,
                                 "--verbose", "--screenshot", dir.filePath("p.png")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("language changes: 0")) << run.output.toStdString();
}

TEST(HostEndToEnd, refuses_a_wrong_password_and_a_missing_library)
{
    xarvo::test::TestDatabase db("host_e2e_bad");
    const QString dsn = QString::fromStdString(db.dsn("comprador"));
    // The empty password file keeps libpq from finding the right password there, so the wrong one
    // is what the server gets.
    HostRun run = runHost({"--dsn", dsn + " password=wrong passfile=/dev/null", "--library", PLUGIN_LIBRARY,
                           "--screenshot", "/tmp/none.png"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("cannot connect")) << run.output.toStdString();
    // The connection is valid this time, which leaves the library path as the reason for refusal.
    run = runHost({"--dsn", dsn, "--library", "/nonexistent/libcompragado.so", "--screenshot", "/tmp/none.png"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("cannot load the library")) << run.output.toStdString();
}
