/*
 * Declares a rule built directly on BankRule. Check digit and free field are written into a buffer
 * the caller supplies, while the slip texts return through five reference parameters.
 */
#pragma once

#include "bankrule.h"

namespace bank_slips {

class TbsBanco453 : public BankRule
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco453"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
};

} // namespace bank_slips
