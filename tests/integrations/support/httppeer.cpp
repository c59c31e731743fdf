/*
 * Runs the Python HTTP peer as a child process and exchanges data with it through two files in a
 * temporary directory: routes.json carries the scripted replies in, requests.jsonl brings the
 * received requests out. The constructors write the routes before they start the process, then
 * wait for it to print its port, so the URLs are usable once construction ends. closedPort stands
 * apart and gives tests an address that refuses connections.
 */
#include "httppeer.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


#include <stdexcept>

namespace itest {

HttpPeer::HttpPeer(const nlohmann::json &routes)
{
    setRoutes(routes);
    start({});
}

HttpPeer::HttpPeer(const nlohmann::json &routes, const QString &certFile, const QString &keyFile)
{
    setRoutes(routes);
    start({QStringLiteral("--cert"), certFile, QStringLiteral("--key"), keyFile});
}

void HttpPeer::start(const QStringList &extra)
{
    m_process = std::make_unique<QProcess>();
    // Keeps error output apart from the port line read below and available for the exception text.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments = {QStringLiteral(XARVO_SOURCE_DIR "/tests/integrations/peer/httppeer.py"),
                             QStringLiteral("--routes"), m_dir.filePath(QStringLiteral("routes.json")),
                             QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.jsonl"))};
    arguments += extra;
    m_process->start(QStringLiteral("python3"), arguments);
    if (!m_process->waitForStarted(30000))
        throw std::runtime_error("the HTTP peer did not start");
    QByteArray line;
    // Output may arrive in pieces, so it is gathered until a full line is there.
    while (!line.contains('\n')) {
        if (!m_process->waitForReadyRead(30000))
            throw std::runtime_error("the HTTP peer did not tell its port: "
                                     + m_process->readAllStandardError().toStdString());
        line += m_process->readAllStandardOutput();
    }
    // Five characters precede the number. toInt yields 0 for text that is no number, which the
    // check below rejects.
    m_port = line.trimmed().mid(5).toInt();
    if (m_port <= 0)
        throw std::runtime_error("the HTTP peer gave no port: " + line.toStdString());
}

HttpPeer::~HttpPeer()
{
    // Ends the process before the members go, so the temporary directory is removed after its user
    // has stopped.
    m_process->kill();
    m_process->waitForFinished(10000);
}

void HttpPeer::setRoutes(const nlohmann::json &routes)
{
    const QString path = m_dir.filePath(QStringLiteral("routes.json"));
    const QString temp = path + QStringLiteral(".new");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the peer's routes");
    file.write(QByteArray::fromStdString(routes.dump()));
    file.close();
    // QFile::rename does not overwrite an existing file, so the old routes have to go first.
    QFile::remove(path);
    QFile::rename(temp, path);
}

std::vector<nlohmann::json> HttpPeer::requests() const
{
    std::vector<nlohmann::json> result;
    QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
    // No file means no request since the start or the last clearing.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            result.push_back(nlohmann::json::parse(line.toStdString()));
    return result;
}

void HttpPeer::clearRequests()
{
    QFile::remove(m_dir.filePath(QStringLiteral("requests.jsonl")));
}

QString HttpPeer::httpsUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QString HttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then tells which one.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace itest
