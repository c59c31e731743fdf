/*
 * Runs a Python SMTP server as a child process and reads back the mail it stored. The constructor
 * gathers the arguments, makes a certificate when STARTTLS is wanted, starts the child and waits
 * for its port; messages() later parses the JSON files in the same temporary directory. The
 * destructor ends the child before that directory goes, since m_dir is declared ahead of
 * m_process.
 */
#include "smtppeer.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace mailtest {

// Returns once the port is known, so port() can be used at once. If a step throws, ~SmtpPeer does
// not run, but the destructor of QProcess still kills a started child.
SmtpPeer::SmtpPeer(const Options &options)
{
    QStringList arguments = {QStringLiteral(XARVO_SOURCE_DIR "/tests/platform/mail/support/smtppeer.py"), m_dir.path()};
    if (options.startTls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", m_dir.filePath("key.pem"), "-out",
                       m_dir.filePath("cert.pem")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make the test certificate");
        arguments += {QStringLiteral("--tls"), m_dir.filePath("cert.pem"), m_dir.filePath("key.pem")};
    }
    if (!options.user.isEmpty())
        arguments += {QStringLiteral("--auth"), options.user, options.password};
    m_process = std::make_unique<QProcess>();
    // Debian's interpreter, which has python3-aiosmtpd.
    m_process->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process->waitForStarted(30000))
        throw std::runtime_error("the SMTP peer did not start");
    QByteArray line;
    // Output may come in pieces, so they are joined until a newline appears; the 30 seconds apply
    // to each wait.
    while (!line.contains('\n')) {
        if (!m_process->waitForReadyRead(30000))
            throw std::runtime_error("the SMTP peer did not tell its port: "
                                     + m_process->readAllStandardError().toStdString());
        line += m_process->readAllStandardOutput();
    }
    // Drops the six characters before the number. Text that is no number gives 0, which the next
    // check rejects.
    m_port = line.trimmed().mid(6).toInt();
    if (m_port <= 0)
        throw std::runtime_error("the SMTP peer gave no port: " + line.toStdString());
}

SmtpPeer::~SmtpPeer()
{
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

std::vector<nlohmann::json> SmtpPeer::messages() const
{
    std::vector<std::pair<int, nlohmann::json>> found;
    const QDir dir(m_dir.path());
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.emplace_back(name.section('.', 0, 0).toInt(), nlohmann::json::parse(file.readAll().toStdString()));
    }
    // Sorted by number because entryList() orders names as text, which puts 10.json ahead of
    // 2.json.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<nlohmann::json> result;
    for (auto &f : found)
        result.push_back(std::move(f.second));
    return result;
}

} // namespace mailtest
