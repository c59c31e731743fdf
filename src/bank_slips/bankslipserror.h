#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace bank_slips {

// Every failure of the bank-slip component is raised as one of these,
// carrying the Portuguese text that the caller shows as it stands.
class BankSlipError : public std::exception
{
public:
    explicit BankSlipError(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A character that is not a decimal digit where a routine reads a digit.
class ConversionError : public BankSlipError
{
public:
    using BankSlipError::BankSlipError;
};

// Raises ConversionError for text that cannot be read as a whole number.
[[noreturn]] void throwNotAnInteger(QStringView text);

} // namespace bank_slips
