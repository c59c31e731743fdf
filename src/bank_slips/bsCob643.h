/*
 * Ties one bank's class name and display name to the shared rule RegraAgenciaCarteiraConvenio.
 */
#pragma once

#include "sharedrules.h"

namespace bank_slips {

class TbsBanco643 : public RegraAgenciaCarteiraConvenio
{
public:
    QString ClassName() const override { return QStringLiteral("TbsBanco643"); }
    QString GetNomeBanco() const override;
};

} // namespace bank_slips
