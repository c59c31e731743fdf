#pragma once

#include "bankrule.h"

namespace bank_slips {

class TbsBanco653 : public BankRule
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco653"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    // The remittance and return files of this bank are written and read by
    // the CNAB library, which registers a class derived from this one.
    Operations_t Operations() const override;
};

} // namespace bank_slips
