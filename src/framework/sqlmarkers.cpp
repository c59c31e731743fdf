/*
 * Edits a list query by finding marker comments among its lines and cutting or inserting around
 * them; nothing is kept between calls, and the rewrites work on copies. Sorting replaces the tail
 * from the ORDER BY marker, and filtering replaces the lines from the WHERE marker, so one can
 * change without losing the other. When sortByColumn has no usable sort marker, it asks
 * hasOwnOrdering whether an ORDER BY may be appended and wraps the query as a sub-select if not;
 * toggleSortByColumn wraps without asking.
 */
#include "framework/sqlmarkers.h"

namespace framework {

namespace {

// Index of the last line containing marker, or -1.
qsizetype lastLineWith(const QStringList &sql, const QString &marker)
{
    for (qsizetype i = sql.size() - 1; i >= 0; --i)
        if (sql.at(i).contains(marker))
            return i;
    return -1;
}

// The query's own ORDER BY or LIMIT ends up inside the parentheses, which leaves the outer level
// free for new clauses.
QStringList wrapAsSubselect(const QStringList &sql)
{
    QStringList wrapped;
    wrapped << QStringLiteral("SELECT * FROM (");
    wrapped << sql;
    wrapped << QStringLiteral(") X");
    return wrapped;
}

// The $ counts as part of a word so that a name such as a$b$ is not taken for the start of a
// dollar quote.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

// Embedded quotes are doubled before the outer pair is added: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Scans the joined text once, stepping over quoted parts and comments and counting parentheses.
// previousWord lets ORDER and BY be recognised as neighbours: blanks and comments between them
// leave it alone, other characters clear it.
bool hasOwnOrdering(const QStringList &sql)
{
    const QString text = sql.join(QLatin1Char('\n'));
    const qsizetype n = text.size();
    int depth = 0;
    QString previousWord;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // At the last character this is a null QChar, so the two-character tests fail without
        // reading past the end.
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // String or quoted name; a doubled quote stays inside.
            ++i;
            while (i < n) {
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. With an unclosed quote i passes n, which ends the
            // scan.
            ++i;
            previousWord.clear();
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // The search starts behind the opening pair, so its own asterisk cannot close the
            // comment.
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('$') && (i == 0 || !isWordChar(text.at(i - 1)))) {
            // Dollar quote: $tag$ ... $tag$
            qsizetype j = i + 1;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            if (j < n && text.at(j) == QLatin1Char('$')) {
                // The tag includes both dollar signs, so the same text ends the quote. A parameter
                // such as $1 has no second dollar sign and is skipped by the other branch.
                const QString tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                i = j;
            }
            previousWord.clear();
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            previousWord.clear();
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
            previousWord.clear();
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            const QString word = text.mid(i, j - i).toUpper();
            // An ORDER BY inside parentheses, as in a sub-select or an OVER clause, does not order
            // the statement itself.
            if (depth == 0) {
                if (word == QLatin1String("BY") && previousWord == QLatin1String("ORDER"))
                    return true;
                if (word == QLatin1String("LIMIT") || word == QLatin1String("OFFSET")
                    || word == QLatin1String("FETCH"))
                    return true;
            }
            previousWord = word;
            i = j;
        } else {
            if (!c.isSpace())
                previousWord.clear();
            ++i;
        }
    }
    return false;
}

QStringList sortByColumn(const QStringList &sql, const QString &field, WhereMarkerRule rule)
{
    QStringList result = sql;
    const qsizetype order = lastLineWith(result, OrderByMarker);
    bool appendWhere;
    // Index 0 counts as no marker, because cutting there would leave no statement to sort.
    if (order > 0) {
        result.erase(result.begin() + order, result.end());
        appendWhere = rule == WhereMarkerRule::WhenTextHasNone
            && !sql.join(QLatin1Char('\n')).contains(WhereMarker);
    } else if (hasOwnOrdering(result)) {
        // Appending would give the statement a second ORDER BY.
        result = wrapAsSubselect(result);
        // The wrapped level needs a WHERE marker of its own whatever the rule says, since one
        // inside the parentheses belongs to the inner query.
        appendWhere = true;
    } else {
        appendWhere = rule == WhereMarkerRule::WhenNoOrderByMarker
            || !sql.join(QLatin1Char('\n')).contains(WhereMarker);
    }
    if (appendWhere)
        result << WhereMarker;
    result << OrderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(field);
    return result;
}

QStringList toggleSortByColumn(const QStringList &sql, const QString &field)
{
    static const QString Ascending = QStringLiteral(" ASC /* ORDER ASC */");
    static const QString Descending = QStringLiteral(" DESC /* ORDER DESC */");
    const QString quoted = quoteIdentifier(field);
    QString text = sql.join(QLatin1Char('\n'));
    // Must be read before the text is truncated, as the old order stands behind the marker. The
    // match includes the comment suffix, so a plain ORDER BY on the field first becomes ASC, the
    // next click gives DESC, and the one after that ASC again.
    const QString direction =
        text.contains(QStringLiteral("ORDER BY ") + quoted + Ascending) ? Descending : Ascending;

    QStringList result;
    const qsizetype cut = text.indexOf(OrderByMarker);
    if (cut >= 0) {
        text.truncate(cut);
        result = text.split(QLatin1Char('\n'));
        // A marker at the start of its line leaves an empty last entry after the split; keeping it
        // would add a blank line with each click.
        if (result.last().trimmed().isEmpty())
            result.removeLast();
    } else {
        result = wrapAsSubselect(sql);
    }
    result << OrderByMarker << QStringLiteral("ORDER BY ") + quoted + direction;
    return result;
}

QStringList replaceSearchCondition(const QStringList &sql, const QString &conditionLine)
{
    QStringList result = sql;
    const qsizetype where = lastLineWith(result, WhereMarker);
    const qsizetype order = lastLineWith(result, OrderByMarker);
    qsizetype at;
    if (where >= 0 && order > where) {
        // The ORDER BY marker itself is not erased, so the sort survives a new search.
        result.erase(result.begin() + where, result.begin() + order);
        at = where;
    } else if (where >= 0) {
        result.erase(result.begin() + where, result.end());
        at = result.size();
    } else {
        // With no earlier condition the new one goes in front of the sort, or at the end when
        // there is none.
        at = order >= 0 ? order : result.size();
    }
    // Both inserts use the same index, so the marker, inserted second, lands above the condition.
    result.insert(at, conditionLine);
    result.insert(at, WhereMarker);
    return result;
}

CriteriaRewrite replaceCriteria(const QStringList &sql, const QStringList &criteriaLines)
{
    CriteriaRewrite rewrite;
    rewrite.body = sql;
    const qsizetype where = lastLineWith(sql, WhereMarker);
    const qsizetype order = lastLineWith(sql, OrderByMarker);
    if (order > 0) {
        rewrite.orderTail = sql.mid(order);
        rewrite.body.erase(rewrite.body.begin() + order, rewrite.body.end());
    }
    // After the cut the body ends where the sort began, so a WHERE marker at or beyond its size
    // went into orderTail and must not be used as an index here.
    if (where > 0 && where < rewrite.body.size())
        rewrite.body.erase(rewrite.body.begin() + where, rewrite.body.end());
    // Empty criteria thus remove the filter and its marker; a later call then appends both at the
    // end of the body.
    if (!criteriaLines.isEmpty())
        rewrite.body << WhereMarker << QStringLiteral("WHERE ") << criteriaLines;
    return rewrite;
}

} // namespace framework
