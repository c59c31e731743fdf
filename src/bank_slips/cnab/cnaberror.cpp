/*
 * Hands the message to BankSlipError and keeps the place of the fault.
 */
#include "cnaberror.h"

namespace bank_slips::cnab {

CnabError::CnabError(const QString &message, int line, int column, const QString &field)
    : BankSlipError(message)
    , m_line(line)
    , m_column(column)
    , m_field(field)
{
}

} // namespace bank_slips::cnab
