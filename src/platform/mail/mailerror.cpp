/*
 * Stores the text as UTF-8, which message() decodes from what().
 */
#include "platform/mail/mailerror.h"

namespace platform::mail {

MailError::MailError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

} // namespace platform::mail
