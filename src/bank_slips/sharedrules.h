#pragma once

// Check-digit and free-field rules that several banks share word for word.

#include "bankrule.h"

namespace bank_slips {

// Banks 212, 224, 246, 604, 643 and 707: check digit Modulo10 of agency,
// wallet and our-number; free field agency + wallet + agreement +
// our-number + that digit.
class RegraAgenciaCarteiraConvenio : public BankRule
{
public:
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
};

// Banks 329 and 457: check digit by the remainder rule P over wallet and
// our-number; free field agency + wallet + our-number + account + "0".
class RegraCarteiraAgenciaConta : public BankRule
{
public:
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
};

// Banks 212 and 246: the slip's texts, agency (5) / assignor code (8) and its
// digit; agency and its digit / wallet / our-number and its check digit.
void formatarBoletoAgencia5Cedente8(const TbsTitulo &t, QString &ag, QString &nn, QString &cart,
                                    QString &esp, QString &uso);

// The remainder rule P: r = Modulo11(digits, 7, remainder); "P" when r is 1,
// "0" when r is 0, else 11 - r.
char digitoRestoP(std::string_view digits);

} // namespace bank_slips
