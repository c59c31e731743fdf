#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco224 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco224"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;

protected:
    // This bank exchanges no files: nothing is written and nothing is read.
    Arquivos arquivos() const override { return Arquivos::Nenhum; }
};

} // namespace bank_slips
