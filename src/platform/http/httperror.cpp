/*
 * Stores the message twice: UTF-8 for what(), QString for message().
 */
#include "httperror.h"

namespace platform::http {

HttpError::HttpError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

} // namespace platform::http
