/*
 * Gives the inherited standard page its own object name and adds nothing else.
 */
#include "framework/print/tf_relatorio_default.h"

namespace framework {

TF_Relatorio_Default::TF_Relatorio_Default(QObject *parent)
    : TF_Relatorio_Default5(parent)
{
    setObjectName(QStringLiteral("F_Relatorio_Default"));
}

} // namespace framework
