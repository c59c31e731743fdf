/*
 * Reads the three restriction flags in one query, so a refresh costs a single round trip.
 */
#include "framework/restricoes.h"

#include "framework/database.h"

#include "platform/db/session.h"

namespace framework {

Restricoes LeRestricoes()
{
    const auto result = DataBase().exec(QStringLiteral(
        "SELECT COALESCE(xarvo.pkg_xarvo_get_no_insert(), 0) AS no_insert,"
        " COALESCE(xarvo.pkg_xarvo_get_no_update(), 0) AS no_update,"
        " COALESCE(xarvo.pkg_xarvo_get_no_delete(), 0) AS no_delete"));
    Restricoes r;
    // Without a row all three stay false. COALESCE turns a null into 0, so that too means not
    // restricted, as does any value other than 1.
    if (result.rowCount() > 0) {
        r.NO_Insert = result.value(0, 0).toDouble() == 1;
        r.NO_Update = result.value(0, 1).toDouble() == 1;
        r.NO_Delete = result.value(0, 2).toDouble() == 1;
    }
    return r;
}

void Restricoes::readRestrictions()
{
    *this = LeRestricoes();
}

} // namespace framework
