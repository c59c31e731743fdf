#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace mailtest {

// Debian's aiosmtpd on 127.0.0.1 for one test (support/smtppeer.py),
// optionally requiring STARTTLS with a self-signed certificate for
// 127.0.0.1 (made here with openssl) and AUTH with a user and password.
class SmtpPeer {
public:
    struct Options {
        bool startTls = false;
        QString user;       // AUTH required when given
        QString password;
    };
    explicit SmtpPeer(const Options &options);
    ~SmtpPeer();

    int port() const { return m_port; }
    // The certificate to trust (with startTls).
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // The messages received so far, in order (see smtppeer.py).
    std::vector<nlohmann::json> messages() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace mailtest
