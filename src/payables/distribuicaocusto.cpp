/*
 * Counts the editor's cost lines, or 0 while their query is inactive.
 */
#include "distribuicaocusto.h"

#include "platform/db/query.h"

namespace payables {

int DistribuicaoCustoGuardada::linhas()
{
    return m_linhas.isActive() ? m_linhas.recordCount() : 0;
}

} // namespace payables
