#pragma once

#include "bankrule.h"

#include <QDate>

namespace bank_slips {

class TbsBanco399 : public BankRule
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco399"); }
    QString GetNomeBanco() const override;
    void FormatarBoleto(const TbsTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override;
    void digitoNossoNumero(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    void campoLivre(const TbsTitulo &ATitulo, FieldBuffer &out) const override;
    // The date as day of the year (three digits) followed by the last digit
    // of the year, the form the unregistered free field carries; 0 when unset.
    int DataJuliano(const QDate &DT) const;
};

} // namespace bank_slips
