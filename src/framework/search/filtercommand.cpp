/*
 * Builds the filtered and ordered statement around a list's SELECT, together with a variant that
 * returns no rows. The memo and the extra condition go separately through parseCondition, and
 * their SQL and values are collected in the same order. The SELECT becomes a sub-select, so the
 * conditions and the order apply to its result columns. Input refused by the parser or by
 * orderClause throws out of here before a command is built.
 */
#include "framework/search/filtercommand.h"

#include "framework/search/conditiongrammar.h"
#include "framework/sqlmarkers.h"

namespace framework {

FilterCommand buildFilterCommand(const QString &sqlMainTable, const QList<SearchColumn> &columns,
                                 const QString &memo, const QString &extraCondition,
                                 const QStringList &orderEntries)
{
    FilterCommand out;
    QStringList parts;
    if (!memo.trimmed().isEmpty()) {
        // The two calls need different prefixes because their values end up in one list, where
        // equal names would clash.
        const ParsedCondition user = parseCondition(memo, columns, QStringLiteral("Criterio_"));
        // The parentheses keep an OR inside its own condition: "A = 1 OR B = 2" with the extra "C
        // = 3" must become (A or B) AND (C), not A or (B and C).
        parts << QLatin1Char('(') + user.sql + QLatin1Char(')');
        out.values << user.values;
    }
    if (!extraCondition.trimmed().isEmpty()) {
        const ParsedCondition extra = parseCondition(extraCondition, columns, QStringLiteral("Extra_"));
        parts << QLatin1Char('(') + extra.sql + QLatin1Char(')');
        out.values << extra.values;
    }
    const QString condition = parts.join(QStringLiteral(" AND "));
    const QString order = orderClause(orderEntries, columns);

    QString select = sqlMainTable.trimmed();
    // A semicolon inside the sub-select would be a syntax error. Trimming after each cut also
    // handles "select * from T ; ;", which ends as "select * from T".
    while (select.endsWith(QLatin1Char(';')))
        select = select.chopped(1).trimmed();
    // The line break before the parenthesis matters when the list's SQL ends in a "--" comment,
    // which would otherwise swallow it.
    const QString head = QStringLiteral("SELECT * FROM ( ") + select + QStringLiteral("\n) X");
    QString tail;
    if (!order.isEmpty())
        tail = QLatin1Char('\n') + OrderByMarker + QStringLiteral("\n order by ") + order;
    if (condition.isEmpty()) {
        out.command = head + tail;
        out.testCommand = head + QStringLiteral("\n where 1 = 0") + tail;
    } else {
        out.command = head + QStringLiteral("\n where ") + condition + tail;
        // Since the condition is made of parenthesised parts, this "and" applies to the whole of
        // it and no row can pass.
        out.testCommand = head + QStringLiteral("\n where ") + condition + QStringLiteral(" and 1 = 0") + tail;
    }
    return out;
}

} // namespace framework
