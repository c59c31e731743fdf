/*
 * Supplies the defaults of the plain HTTP calls, which throw SoapError, so a subclass has to
 * implement only post to carry SOAP messages.
 */
#include "transport.h"

#include "soaperror.h"

namespace platform::soap {

Transport::~Transport() = default;

HttpReply Transport::get(const TransportOptions &, const QByteArray &)
{
    throw SoapError(QStringLiteral("This transport sends SOAP messages only, not plain HTTP requests"));
}

HttpReply Transport::postForm(const TransportOptions &, const QByteArray &, const QByteArray &)
{
    throw SoapError(QStringLiteral("This transport sends SOAP messages only, not plain HTTP requests"));
}

} // namespace platform::soap
