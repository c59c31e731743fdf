#pragma once

#include <QString>

#include <stdexcept>

namespace integrations {

// A failed call to an outside service, with the text the user sees.
class IntegrationError : public std::runtime_error
{
public:
    explicit IntegrationError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace integrations
