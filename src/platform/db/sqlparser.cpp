/*
 * Turns the named parameters of a SQL text into numbered placeholders in one left-to-right pass.
 * The scan looks at each position for something whose inside must not be read (a literal, a quoted
 * identifier, a comment, a dollar-quoted body) and jumps to the end that a helper returns; only
 * then can a colon count as a parameter. Text is copied in stretches, so whatever is not a
 * parameter passes through untouched. The comment scanner is shared with code that tests for blank
 * statements.
 */
#include "platform/db/sqlparser.h"

namespace platform::db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
        || c == QLatin1Char('#');
}

// Index just past a dollar-quote opening tag at `pos` ("$$" or "$tag$"), or -1.
qsizetype dollarTagEnd(QStringView sql, qsizetype pos)
{
    qsizetype i = pos + 1;
    if (i < sql.size() && sql[i] == QLatin1Char('$'))
        return i + 1;
    // A digit cannot start a tag, so a `$1` already in the text gives -1 and stays ordinary text.
    if (i >= sql.size() || !isNameStart(sql[i]))
        return -1;
    while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
        ++i;
    return i < sql.size() && sql[i] == QLatin1Char('$') ? i + 1 : -1;
}

// Index just past a quoted run starting at `pos` with `quote`, doubled quotes
// inside; with `backslash` a backslash escapes the next character (E'...').
qsizetype quotedEnd(QStringView sql, qsizetype pos, QChar quote, bool backslash)
{
    qsizetype i = pos + 1;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (backslash && c == QLatin1Char('\\')) {
            // May step past the end when the backslash is the last character; the final return
            // therefore gives the size, not `i`.
            i += 2;
            continue;
        }
        if (c == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

} // namespace

qsizetype sqlCommentEnd(QStringView sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    if (pos + 1 >= n)
        return pos;
    qsizetype i = pos;
    if (sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
        // Stops on the line break without consuming it.
        while (i < n && sql[i] != QLatin1Char('\n'))
            ++i;
    } else if (sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
        int depth = 1;
        i += 2;
        while (i < n && depth > 0) {
            if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                ++depth;
                i += 2;
            } else if (sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')) {
                --depth;
                i += 2;
            } else {
                ++i;
            }
        }
    }
    return i;
}

ParsedSql parseSql(QStringView sql)
{
    ParsedSql out;
    out.text.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype copied = 0;  // sql[copied..i) not yet copied to out.text
    qsizetype i = 0;

    auto flushTo = [&](qsizetype end) {
        out.text.append(sql.mid(copied, end - copied));
        copied = end;
    };

    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            // The E must stand alone: in `LIKE'\'` a name character comes before it, so the
            // backslash is plain text and the second quote closes the literal.
            const bool escaped = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !isNameChar(sql[i - 2]));
            i = quotedEnd(sql, i, c, escaped);
        } else if (c == QLatin1Char('"')) {
            i = quotedEnd(sql, i, c, false);
        } else if (const qsizetype commentEnd = sqlCommentEnd(sql, i); commentEnd != i) {
            i = commentEnd;
        } else if (c == QLatin1Char('$') && (i == 0 || !isNameChar(sql[i - 1]))) {
            const qsizetype tagEnd = dollarTagEnd(sql, i);
            if (tagEnd < 0) {
                ++i;
                continue;
            }
            const QStringView tag = sql.mid(i, tagEnd - i);
            // The closing tag must match exactly, so `$$` inside a `$a$` body does not end it.
            const qsizetype close = sql.indexOf(tag, tagEnd);
            i = close < 0 ? n : close + tag.size();
        } else if (c == QLatin1Char(':')) {
            if (next == QLatin1Char(':')) {  // cast; also skips ":::" runs whole
                while (i < n && sql[i] == QLatin1Char(':'))
                    ++i;
                continue;
            }
            const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == QLatin1Char(']'));
            QString name;
            qsizetype end = i + 1;
            if (!afterName && next == QLatin1Char('"')) {
                end = quotedEnd(sql, i + 1, QLatin1Char('"'), false);
                // For `:"ab"` at i = 0, `end` is 5 and the name is the 2 characters from index 2.
                // An empty `:""` ends at 3 with a quote at index 2 and names nothing.
                if (end > i + 3 || (end == i + 3 && sql[i + 2] != QLatin1Char('"')))
                    name = sql.mid(i + 2, end - i - 3).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
            } else if (!afterName && (isNameStart(next) || next.isDigit())) {
                while (end < n && isNameChar(sql[end]))
                    ++end;
                name = sql.mid(i + 1, end - i - 1).toString();
            }
            if (name.isEmpty()) {
                ++i;
                continue;
            }
            // The first spelling is the one kept: `:id, :ID, :x` gives the names id and x and the
            // text `$1, $1, $2`.
            qsizetype number = -1;
            for (qsizetype k = 0; k < out.names.size(); ++k) {
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    number = k;
                    break;
                }
            }
            if (number < 0) {
                out.names.append(name);
                number = out.names.size() - 1;
            }
            // In `x=:ab` the colon is at 2 and `end` is 5: `x=` is copied, `$1` is added, and
            // copying resumes at 5, leaving the parameter out.
            flushTo(i);
            out.text += QLatin1Char('$') + QString::number(number + 1);
            copied = end;
            i = end;
        } else {
            ++i;
        }
    }
    flushTo(n);
    return out;
}

} // namespace platform::db
