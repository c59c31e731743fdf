#pragma once

#include <QString>
#include <QStringList>

// Rewrites of a list query's SQL (kept as lines) by the comment markers
// "/* Clausula WHERE */" and "/* Clausula ORDER BY */": re-sorting by a
// clicked column and putting filter conditions in. Everything after the
// ORDER BY marker belongs to the sort; the lines from the WHERE marker up to
// the ORDER BY marker belong to the filter.
namespace framework {

inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// name in double quotes, embedded double quotes doubled.
QString quoteIdentifier(const QString &name);

// True when the statement has an ORDER BY, LIMIT, OFFSET or FETCH of its
// own at the outermost level (outside parentheses, strings and comments), so
// that nothing may be appended after it.
bool hasOwnOrdering(const QStringList &sql);

// When a title click appends the WHERE marker.
enum class WhereMarkerRule {
    // Editors and consult forms: whenever no ORDER BY marker was replaced.
    WhenNoOrderByMarker,
    // List forms: only when the text holds no WHERE marker at all.
    WhenTextHasNone,
};

// Re-sort by field, ascending: the last ORDER BY marker line (unless it is
// the first line) and all lines after it give way to the marker and
// "ORDER BY "field"". A statement without a usable marker that ends in an
// ordering of its own is first wrapped as a sub-select, so that it never gets
// a second ORDER BY.
QStringList sortByColumn(const QStringList &sql, const QString &field, WhereMarkerRule rule);

// Re-sort by field, toggling: ascending unless the statement is already
// ascending by that field. The text is cut before its first ORDER BY marker,
// or wrapped as "SELECT * FROM (" ... ") X" when it has none.
QStringList toggleSortByColumn(const QStringList &sql, const QString &field);

// A search dialog's condition: the lines from the WHERE marker up to the
// ORDER BY marker (an earlier condition) give way to the WHERE marker and
// conditionLine.
QStringList replaceSearchCondition(const QStringList &sql, const QString &conditionLine);

// A filter dialog's criteria. The ORDER BY tail (from its marker to the end)
// is set aside and everything from the WHERE marker on is dropped (a marker
// on the first line counts as absent); then, when there are criteria, the
// lines "/* Clausula WHERE */", "WHERE " and the criteria follow the body.
struct CriteriaRewrite {
    QStringList body;
    QStringList orderTail;
    QStringList statement() const { return body + orderTail; }
};
CriteriaRewrite replaceCriteria(const QStringList &sql, const QStringList &criteriaLines);

} // namespace framework
