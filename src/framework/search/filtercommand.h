#pragma once

#include "framework/search/searchcolumns.h"

#include <QStringList>

namespace framework {

// The statement the free filter dialog hands back to its list: the list's
// first SQL as a sub-select, the user's condition and the caller's extra
// condition (each parsed by the condition grammar, joined with AND, each in
// parentheses) and the chosen order. The user's values are parameters
// Criterio_<n>, the extra condition's Extra_<n>; the list's own parameters
// keep their names. testCommand is the same statement with "1 = 0" added,
// for checking it with the server. Throws SearchInputError.
struct FilterCommand {
    QString command;
    QString testCommand;
    QList<BoundValue> values;
};
FilterCommand buildFilterCommand(const QString &sqlMainTable, const QList<SearchColumn> &columns,
                                 const QString &memo, const QString &extraCondition,
                                 const QStringList &orderEntries);

} // namespace framework
