/*
 * Stores a parameter's value and marks it bound, null included.
 */
#include "platform/db/param.h"

namespace platform::db {

void Param::setValue(const QVariant &value)
{
    m_value = value;
    m_bound = true;
}

} // namespace platform::db
