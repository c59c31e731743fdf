/*
 * Takes an UPDATE apart into its head, assignments and condition, then writes it again with chosen
 * assignments and added checks on old values. parse() finds the borders from the top-level tokens
 * and gives nothing for a statement whose shape it does not handle. The pieces are cut from the
 * original text, not rewritten, so their expressions and inner comments survive. text() then
 * refers to assignments by their position in the parsed list.
 */
#include "platform/db/modifystatement.h"

#include "platform/db/sqlparser.h"

namespace platform::db {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// A top-level piece of the statement: a word, a comma or a semicolon, with
// where it starts and ends. Quoted text, comments and anything between
// parentheses are skipped.
struct Token {
    // The range is half open: `end` is one past the last character, so `end - begin` is the
    // length.
    enum Kind { Word, Comma, Semicolon } kind;
    qsizetype begin, end;
};

// The index just past a quoted piece starting at `i` ('...', E'...', "...",
// $tag$...$tag$), or `i` when none starts there.
qsizetype quotedEnd(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // Backslash escapes count only after an E that is a word of its own. In E'it\'s' the
        // middle quote is then skipped instead of closing the text.
        const bool backslashes = c == QLatin1Char('\'') && i > 0
            && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
            && (i < 2 || !isWordChar(sql[i - 2]));
        for (qsizetype j = i + 1; j < n; ++j) {
            if (backslashes && sql[j] == QLatin1Char('\\')) {
                ++j;
            } else if (sql[j] == c) {
                // A doubled quote stands for one quote inside the text: 'it''s' is a single piece.
                if (j + 1 < n && sql[j + 1] == c)
                    ++j;
                else
                    return j + 1;
            }
        }
        // An unclosed quote takes the rest of the statement, so nothing after it can pass for a
        // keyword.
        return n;
    }
    if (c == QLatin1Char('$') && (i == 0 || !isWordChar(sql[i - 1]))) {
        qsizetype j = i + 1;
        // A digit cannot start the tag, so a parameter such as $1 is not taken for a dollar quote,
        // while $$ and $a1$ are.
        while (j < n && (sql[j].isLetter() || sql[j] == QLatin1Char('_') || (j > i + 1 && sql[j].isDigit())))
            ++j;
        if (j < n && sql[j] == QLatin1Char('$')) {
            const QString tag = sql.mid(i, j - i + 1);
            const qsizetype close = sql.indexOf(tag, j + 1);
            return close < 0 ? n : close + tag.size();
        }
    }
    return i;
}

// Gives nothing when the parentheses do not balance.
std::optional<std::vector<Token>> topLevelTokens(const QString &sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        // Comments and quotes are skipped as wholes before anything else is looked at: the
        // apostrophe in "-- don't" opens no text, and a ';' inside quotes ends no statement.
        if (const qsizetype end = sqlCommentEnd(sql, i); end != i) {
            i = end;
            continue;
        }
        if (const qsizetype end = quotedEnd(sql, i); end != i) {
            i = end;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return std::nullopt;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            tokens.push_back({Token::Comma, i, i + 1});
        } else if (depth == 0 && c == QLatin1Char(';')) {
            tokens.push_back({Token::Semicolon, i, i + 1});
        } else if (isWordChar(c) && c != QLatin1Char('$')) {
            qsizetype j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            // A parameter's name (":name") is not a keyword.
            if (depth == 0 && (i == 0 || sql[i - 1] != QLatin1Char(':')))
                tokens.push_back({Token::Word, i, j});
            // Moves past the whole word even when it was not stored. After the E of E'...' this
            // leaves `i` on the quote, where quotedEnd() can look back at the E.
            i = j;
            continue;
        }
        ++i;
    }
    if (depth != 0)
        return std::nullopt;
    return tokens;
}

// A quoted identifier such as "set" never matches, since quoted pieces yield no tokens.
bool isKeyword(const QString &sql, const Token &t, const char *keyword)
{
    return t.kind == Token::Word
        && QStringView(sql).mid(t.begin, t.end - t.begin).compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// The field a right side names when it is nothing but one `:param` (not an
// OLD_ value); empty otherwise.
QString loneParameter(const QString &rhs)
{
    // The whole parsed text must be the one placeholder: ":Total" qualifies, ":Total + 1" does
    // not.
    const ParsedSql parsed = parseSql(rhs);
    if (parsed.names.size() != 1 || parsed.text.trimmed() != QLatin1String("$1"))
        return {};
    const QString name = parsed.names.first();
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
        return {};
    return name;
}

// The column an assignment's left side names: a plain or quoted identifier,
// or nothing (a column list, a subscript, a field of a composite).
QString assignedColumn(const QString &lhs)
{
    const QString t = lhs.trimmed();
    if (t.isEmpty())
        return {};
    // The quotes stay on, so text() can put the name straight into SQL. In "a".b the quoted piece
    // ends early, and the result is empty.
    if (t.startsWith(QLatin1Char('"')))
        return quotedEnd(t, 0) == t.size() ? t : QString();
    for (QChar c : t) {
        if (!isWordChar(c))
            return {};
    }
    return t;
}

QString quotedParameter(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral(":\"%1\"").arg(escaped);
}

} // namespace

// Accepts a single UPDATE with SET and WHERE at top level. FROM or RETURNING there is refused, but
// a subquery's FROM is fine because parentheses hide it.
std::optional<ModifyStatement> ModifyStatement::parse(const QString &sql)
{
    const auto tokens = topLevelTokens(sql);
    if (!tokens || tokens->empty() || !isKeyword(sql, tokens->front(), "UPDATE"))
        return std::nullopt;
    const std::vector<Token> &t = *tokens;
    qsizetype setAt = -1, whereAt = -1;
    size_t afterWhere = 0;
    for (size_t k = 1; k < t.size(); ++k) {
        if (setAt < 0 && isKeyword(sql, t[k], "SET")) {
            setAt = static_cast<qsizetype>(k);
        } else if (setAt >= 0 && isKeyword(sql, t[k], "WHERE")) {
            whereAt = static_cast<qsizetype>(k);
            afterWhere = k + 1;
            // Stopping here leaves the words of the condition to the next loop, so a FROM in it,
            // as in IS DISTINCT FROM, does not refuse the statement. In the SET list it does.
            break;
        } else if (isKeyword(sql, t[k], "FROM") || isKeyword(sql, t[k], "RETURNING") || t[k].kind == Token::Semicolon) {
            return std::nullopt;
        }
    }
    if (setAt < 0 || whereAt < 0)
        return std::nullopt;
    // After WHERE: nothing but one condition (a trailing semicolon at most).
    qsizetype conditionEnd = sql.size();
    for (size_t k = afterWhere; k < t.size(); ++k) {
        if (isKeyword(sql, t[k], "RETURNING"))
            return std::nullopt;
        if (t[k].kind == Token::Semicolon) {
            // Only blanks and further semicolons may follow; even a comment there makes parse()
            // give nothing.
            if (!sql.mid(t[k].end).trimmed().remove(QLatin1Char(';')).trimmed().isEmpty())
                return std::nullopt;  // more than one statement
            conditionEnd = t[k].begin;
            break;
        }
    }

    ModifyStatement m;
    const Token &set = t[static_cast<size_t>(setAt)];
    const Token &where = t[static_cast<size_t>(whereAt)];
    // The head includes the word SET, so text() appends the assignments directly.
    m.m_head = sql.left(set.end);
    m.m_condition = sql.mid(where.end, conditionEnd - where.end);
    if (m.m_condition.trimmed().isEmpty())
        return std::nullopt;

    // Start of the current assignment. The lambda reads it by reference, so the loop must move it
    // past each comma after the call.
    qsizetype from = set.end;
    auto addAssignment = [&](qsizetype to) {
        Assignment a;
        a.text = sql.mid(from, to - from).trimmed();
        // The first '=' outside quotes and parentheses separates the sides.
        qsizetype eq = -1;
        int depth = 0;
        for (qsizetype i = from; i < to && eq < 0;) {
            // Skips the same pieces as topLevelTokens(), so the '=' in a column named "a=b" is not
            // taken for the separator.
            if (const qsizetype e = sqlCommentEnd(sql, i); e != i) {
                i = e;
                continue;
            }
            if (const qsizetype e = quotedEnd(sql, i); e != i) {
                i = e;
                continue;
            }
            if (sql[i] == QLatin1Char('('))
                ++depth;
            else if (sql[i] == QLatin1Char(')'))
                --depth;
            else if (depth == 0 && sql[i] == QLatin1Char('='))
                eq = i;
            ++i;
        }
        // An assignment whose column or parameter is not recognised is still kept with its text;
        // the empty `column` or `field` marks what is unknown.
        if (eq >= 0) {
            a.column = assignedColumn(sql.mid(from, eq - from));
            if (!a.column.isEmpty())
                a.field = loneParameter(sql.mid(eq + 1, to - eq - 1));
        }
        m.m_assignments.push_back(a);
        // False for an empty piece, as between two commas in a row, which makes parse() give up.
        return !a.text.isEmpty();
    };
    for (qsizetype k = setAt + 1; k < whereAt; ++k) {
        if (t[static_cast<size_t>(k)].kind == Token::Comma) {
            if (!addAssignment(t[static_cast<size_t>(k)].begin))
                return std::nullopt;
            from = t[static_cast<size_t>(k)].end;
        }
    }
    // No comma follows the last assignment, so WHERE closes it.
    if (!addAssignment(where.begin))
        return std::nullopt;
    return m;
}

// Indexes in both lists must be valid positions in m_assignments, as they are not range checked,
// and `assignments` needs at least one entry for the SET list to be valid SQL. A checked
// assignment needs a `field`, from which the OLD_ parameter takes its name.
QString ModifyStatement::text(const std::vector<int> &assignments, const std::vector<Check> &checks) const
{
    QStringList sets;
    for (int index : assignments)
        sets << m_assignments[static_cast<size_t>(index)].text;
    QString sql = m_head + QLatin1Char('\n') + QStringLiteral("  ") + sets.join(QStringLiteral(",\n  "));
    // The condition on lines of its own: a trailing "--" comment in it ends there.
    sql += QStringLiteral("\nWHERE (\n") + m_condition.trimmed() + QStringLiteral("\n)");
    // The parentheses around the condition make each check apply to all of it. Without them, in "a
    // = 1 OR a = 2 AND check" the check would bind to the second half only.
    for (const Check &check : checks) {
        const Assignment &a = m_assignments[static_cast<size_t>(check.assignment)];
        const QString column = check.expression.isEmpty() ? a.column : check.expression;
        const QString old = quotedParameter(QStringLiteral("OLD_") + a.field);
        // IS NOT DISTINCT FROM treats two nulls as equal; with "=" a row whose old value is null
        // would never match.
        switch (check.kind) {
        case Check::Kind::Exact:
            sql += QStringLiteral("\n  AND %1 IS NOT DISTINCT FROM %2").arg(column, old);
            break;
        // PostgreSQL keeps microseconds but QDateTime only milliseconds: a stored 10:00:00.123456
        // must be cut to .123 to equal the old value read from it.
        case Check::Kind::Timestamp:
            sql += QStringLiteral("\n  AND date_trunc('milliseconds', %1) IS NOT DISTINCT FROM %2").arg(column, old);
            break;
        // Both sides are compared as doubles, so a numeric with more digits than a double holds
        // still matches an old value that went through one.
        case Check::Kind::Number:
            sql += QStringLiteral("\n  AND CAST(%1 AS double precision) IS NOT DISTINCT FROM CAST(%2 AS double precision)")
                       .arg(column, old);
            break;
        }
    }
    return sql;
}

} // namespace platform::db
