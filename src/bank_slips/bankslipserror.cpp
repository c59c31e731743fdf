/*
 * Builds the bank-slip exceptions, encoding the text once as UTF-8 so that what() can return a
 * pointer that lasts as long as the exception.
 */
#include "bankslipserror.h"

namespace bank_slips {

// message is already moved from when m_utf8 is made, hence the use of m_message, which must stay
// declared first.
BankSlipError::BankSlipError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

void throwNotAnInteger(QStringView text)
{
    throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}

} // namespace bank_slips
