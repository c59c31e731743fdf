#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco212 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco212"); }
    QString GetNomeBanco() const override;
};

} // namespace bank_slips
