#pragma once

#include <QString>

#include <stdexcept>

namespace platform::mail {

// A message that could not be composed or sent; what() is the reason as a
// user would read it (UTF-8).
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace platform::mail
