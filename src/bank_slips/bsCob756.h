/*
 * Declares a rule built directly on BankRule, with its own check digit, free field and slip texts,
 * for a bank without file exchange.
 */
#pragma once

#include "bankrule.h"

namespace bank_slips {

class TbsBanco756 : public BankRule
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco756"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    // campoLivre writes this digit into the bar code, so changing it alters the code as well.
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;

protected:
    // This bank exchanges no files: nothing is written and nothing is read.
    Arquivos arquivos() const override { return Arquivos::Nenhum; }
};

} // namespace bank_slips
