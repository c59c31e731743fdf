#pragma once

#include "bankslipserror.h"

#include <QString>

namespace bank_slips::cnab {

// A remittance or return file that cannot be written or read. When the fault
// sits in a record, line() and column() give its place (both from 1) and
// field() names the layout field, so the user can find it in the file. The
// message says the same in words.
class CnabError : public BankSlipError
{
public:
    explicit CnabError(const QString &message, int line = 0, int column = 0,
                       const QString &field = {});

    int line() const { return m_line; }
    int column() const { return m_column; }
    QString field() const { return m_field; }

private:
    int m_line;
    int m_column;
    QString m_field;
};

} // namespace bank_slips::cnab
