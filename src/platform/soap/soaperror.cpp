/*
 * Builds the runtime's exceptions: what() gets UTF-8 bytes while message() keeps the QString, and
 * a fault with empty text uses its code as the message.
 */
#include "soaperror.h"

namespace platform::soap {

SoapError::SoapError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

SoapFault::SoapFault(const QString &code, const QString &text, const QString &actor, const QString &detail)
    : SoapError(text.isEmpty() ? code : text)
    , m_code(code)
    , m_text(text)
    , m_actor(actor)
    , m_detail(detail)
{
}

} // namespace platform::soap
