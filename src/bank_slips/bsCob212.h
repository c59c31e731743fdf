/*
 * Declares a rule that sets its own class name, bank name and slip format, and takes the rest of
 * its behaviour from RegraAgenciaCarteiraConvenio.
 */
#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco212 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco212"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
};

} // namespace bank_slips
