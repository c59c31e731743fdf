/*
 * Declares a rule that names itself and its bank on top of RegraAgenciaCarteiraConvenio.
 */
#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco246 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco246"); }
    QString GetNomeBanco() const override;
};

} // namespace bank_slips
