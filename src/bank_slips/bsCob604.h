/*
 * Declares a rule that sets its own names, slip texts and file support and inherits the rest from
 * RegraAgenciaCarteiraConvenio, so a change in that base reaches this bank too.
 */
#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco604 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco604"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;

protected:
    Arquivos arquivos() const override { return Arquivos::RetornoRecusadoComoRemessa; }
};

} // namespace bank_slips
