#pragma once

#include "bsCob356.h"

namespace bank_slips {

// The bank's former code: the check digit of bank 356, a free field of its
// own, and file refusals that name 356.
class TbsBanco275 : public TbsBanco356
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco275"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;

protected:
    QString codigoMensagemArquivo() const override { return QStringLiteral("356"); }
};

} // namespace bank_slips
