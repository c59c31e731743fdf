/*
 * Runs a query again after its SQL lines have passed through a caller's rewrite function.
 */
#include "framework/gridsort.h"

#include "platform/db/query.h"

#include <QCursor>
#include <QGuiApplication>

namespace framework {

void reSortQuery(platform::db::Query &query,
                 const std::function<QStringList(const QStringList &)> &rewrite)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // rewrite receives the current lines, so each sort starts from the previous one's result.
    query.setSql(rewrite(query.sql()));
    query.open();
}

} // namespace framework
