#pragma once

#include <QString>

#include <stdexcept>

namespace platform::soap {

/// Any failure of the SOAP runtime: an unregistered type, a bad value in a
/// response, a transport error or an HTTP status without a SOAP fault.
class SoapError : public std::runtime_error
{
public:
    explicit SoapError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

/// A SOAP fault returned by the service.
class SoapFault : public SoapError
{
public:
    SoapFault(const QString &code, const QString &text, const QString &actor, const QString &detail);
    QString faultCode() const { return m_code; }
    QString faultString() const { return m_text; }
    QString faultActor() const { return m_actor; }
    /// The fault's detail element as XML text (empty when absent).
    QString detail() const { return m_detail; }

private:
    QString m_code;
    QString m_text;
    QString m_actor;
    QString m_detail;
};

} // namespace platform::soap
