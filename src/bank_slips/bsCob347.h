/*
 * Declares a rule built directly on BankRule, with its own check digit, free field and slip
 * format. The first two write into a buffer the caller supplies, and the file mode is set to
 * RetornoRecusadoComoRemessa.
 */
#pragma once

#include "bankrule.h"

namespace bank_slips {

class TbsBanco347 : public BankRule
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco347"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;

protected:
    Arquivos arquivos() const override { return Arquivos::RetornoRecusadoComoRemessa; }
};

} // namespace bank_slips
