/*
 * Turns a column, an operator and a word from a look-up dialog into SQL, and builds the statement
 * that receives it. searchStatement or reportStatement first wraps the caller's SELECT and ends it
 * with the WHERE and ORDER BY markers. wordCondition yields a predicate with its bound value;
 * withSearchCondition puts a predicate between the markers, and withTitleOrder rewrites what
 * follows the second. Predicate and value belong together, because the text names a parameter that
 * must be bound when the statement runs. wordSearchValue and toggledTitleOrder stand apart from
 * this path and work on plain strings.
 */
#include "framework/search/wordsearch.h"

#include "framework/sqlmarkers.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace framework {

namespace {

struct OperatorEntry {
    const char *text;
    SearchOperator op;
    const char *sql; // comparison operators only
};

// Positions matter: operatorTexts moves the entry at index 2 to the front, and entryOf falls back
// to index 0. The three LIKE operators carry a null sql, so isLike has to branch them off before
// sql is read.
constexpr std::array<OperatorEntry, 9> Operators{{
    {"Iniciado", SearchOperator::StartsWith, nullptr},
    {"Finalizado", SearchOperator::EndsWith, nullptr},
    {"Contendo", SearchOperator::Contains, nullptr},
    {"=", SearchOperator::Equal, "="},
    {"<", SearchOperator::Less, "<"},
    {"<=", SearchOperator::LessEqual, "<="},
    {">", SearchOperator::Greater, ">"},
    {">=", SearchOperator::GreaterEqual, ">="},
    {"<>", SearchOperator::NotEqual, "<>"},
}};

const OperatorEntry &entryOf(SearchOperator op)
{
    for (const OperatorEntry &e : Operators)
        if (e.op == op)
            return e;
    return Operators[0];
}

bool isLike(SearchOperator op)
{
    return op == SearchOperator::StartsWith || op == SearchOperator::EndsWith
        || op == SearchOperator::Contains;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("TF_PesquisaGlobal", text);
}

// Expects text that is already escaped, since a % added here must stay a wildcard. For ana the
// results are ana% (StartsWith), %ana (EndsWith) and %ana% (Contains).
QString withWildcards(const QString &escaped, SearchOperator op)
{
    switch (op) {
    case SearchOperator::StartsWith:
        return escaped + QLatin1Char('%');
    case SearchOperator::EndsWith:
        return QLatin1Char('%') + escaped;
    default:
        return QLatin1Char('%') + escaped + QLatin1Char('%');
    }
}

// Folds the value in memory, while caseWrapped folds the column inside the statement. Both must
// get the same mode; otherwise ANA would be compared with ana and miss it.
QString foldCase(const QString &text, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper:
        return text.toUpper();
    case CaseMode::Lower:
        return text.toLower();
    case CaseMode::Identical:
        break;
    }
    return text;
}

QString caseWrapped(const QString &expression, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("upper(%1)").arg(expression);
    case CaseMode::Lower:
        return QStringLiteral("lower(%1)").arg(expression);
    case CaseMode::Identical:
        break;
    }
    return expression;
}

// The colon belongs to the placeholder in the SQL; the value is stored under the bare name.
QString param()
{
    return QLatin1Char(':') + WordSearchParam;
}

} // namespace

QStringList operatorTexts(OperatorOrder order)
{
    QStringList texts;
    for (const OperatorEntry &e : Operators)
        texts << QString::fromLatin1(e.text);
    // Gives Contendo, Iniciado, Finalizado and then the comparisons.
    if (order == OperatorOrder::ContainsFirst)
        texts.move(2, 0);
    return texts;
}

// Compares the whole trimmed text, so "<=" cannot stop at the "<" entry that stands before it.
std::optional<SearchOperator> matchOperator(const QString &text)
{
    const QString t = text.trimmed();
    for (const OperatorEntry &e : Operators)
        if (t.compare(QLatin1String(e.text), Qt::CaseInsensitive) == 0)
            return e.op;
    return std::nullopt;
}

SqlCondition wordCondition(const QList<SearchColumn> &columns, const QString &columnText,
                           const QString &operatorText, const QString &word, CaseMode caseMode)
{
    const std::optional<SearchColumn> column = matchColumn(columns, columnText);
    if (!column)
        throw SearchInputError(tr("Campo de pesquisa inválido: %1").arg(columnText));
    const std::optional<SearchOperator> op = matchOperator(operatorText);
    if (!op)
        throw SearchInputError(tr("Operador de pesquisa inválido: %1").arg(operatorText));

    rejectNulCharacter(word);
    using platform::db::ParamType;
    const QString value = word.trimmed();
    const QString quoted = quoteIdentifier(column->name);
    const ColumnClass kind = classifyColumn(column->typeOid);
    SqlCondition condition;

    if (isLike(*op)) {
        // Texts by the case mode; numbers and dates through the text users
        // read, where case means nothing.
        const bool text = kind == ColumnClass::Text || kind == ColumnClass::Other;
        const CaseMode mode = text ? caseMode : CaseMode::Identical;
        condition.text = caseWrapped(likeExpression(*column), mode) + QStringLiteral(" LIKE ")
            + param() + LikeEscape;
        // The nesting order counts: fold, then escape, then add wildcards. Escaping last would
        // turn the added % signs into literal characters.
        condition.values.append({WordSearchParam,
                                 withWildcards(escapeLike(foldCase(value, mode)), *op),
                                 ParamType::Text});
        return condition;
    }

    // The LIKE operators have returned by now, so sql is not null here.
    const QString sqlOp = QString::fromLatin1(entryOf(*op).sql);
    switch (kind) {
    case ColumnClass::Number: {
        const std::optional<double> number = parseUserNumber(value);
        if (!number)
            throw SearchInputError(
                tr("\"%1\" não é um número válido para o campo %2.").arg(value, column->name));
        condition.text = quoted + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + param();
        condition.values.append({WordSearchParam, *number, ParamType::Numeric});
        return condition;
    }
    case ColumnClass::Date:
    case ColumnClass::DateTime: {
        const std::optional<QDate> date = parseUserDate(value);
        if (!date)
            throw SearchInputError(tr("\"%1\" não é uma data válida para o campo %2.\n"
                                      "Formato válido : DD/MM/AAAA")
                                       .arg(value, column->name));
        // A DateTime column is cut to its day because the parameter is a date. Without the cast a
        // value at 14:30 would not equal its own day, and "<=" would lose everything after
        // midnight on the last day.
        const QString expression =
            kind == ColumnClass::Date ? quoted : QStringLiteral("CAST(%1 AS date)").arg(quoted);
        condition.text = expression + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + param();
        condition.values.append({WordSearchParam, *date, ParamType::Date});
        return condition;
    }
    case ColumnClass::Text:
    case ColumnClass::Other:
        break;
    }
    // Other types are cast so that upper() or lower() and the text parameter meet a text operand.
    // "<" and ">" then follow text order, where 10 comes before 9.
    const QString expression = kind == ColumnClass::Text
        ? quoted
        : QStringLiteral("CAST(%1 AS text)").arg(quoted);
    condition.text = caseWrapped(expression, caseMode) + QLatin1Char(' ') + sqlOp
        + QLatin1Char(' ') + param();
    condition.values.append({WordSearchParam, foldCase(value, caseMode), ParamType::Text});
    return condition;
}

namespace {

// Trims again after each cut, so semicolons separated by blanks go too: "SELECT 1 ; ;" becomes
// "SELECT 1 ;" and then "SELECT 1".
QString withoutTrailingSemicolon(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}

// Searches from the end because the caller's own SELECT may already contain the marker; the one
// added by the wrapper stands after it.
qsizetype lastLineWith(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return i;
    return -1;
}

} // namespace

// The sql is split at line breaks because the marker functions work by line index. The closing
// parenthesis gets its own line, so that a -- comment ending the caller's text cannot swallow it
// once the lines are joined by line breaks. The order goes after its marker, where withTitleOrder
// can replace it; a blank orderField adds no line.
QStringList searchStatement(const QString &sql, const QString &orderField)
{
    QStringList lines;
    lines << QStringLiteral("SELECT * FROM (") << withoutTrailingSemicolon(sql).split(QLatin1Char('\n'))
          << QStringLiteral(") X") << WhereMarker << OrderByMarker;
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

QStringList reportStatement(const QString &sql)
{
    QStringList lines;
    lines << QStringLiteral("SELECT T.*  FROM (") << withoutTrailingSemicolon(sql).split(QLatin1Char('\n'))
          << QStringLiteral(") T ") << WhereMarker << OrderByMarker;
    return lines;
}

QStringList withSearchCondition(const QStringList &lines, const QString &condition)
{
    return replaceSearchCondition(lines, QStringLiteral("WHERE ") + condition);
}

// The marker is dropped with its tail and written anew, so repeated clicks do not pile up ORDER BY
// lines. Without a marker the two lines are just appended, so the lines should come from
// searchStatement or reportStatement, which keep the SELECT's own ordering inside parentheses.
QStringList withTitleOrder(const QStringList &lines, const QString &field)
{
    QStringList result = lines;
    const qsizetype order = lastLineWith(result, OrderByMarker);
    if (order >= 0)
        result.erase(result.begin() + order, result.end());
    result << OrderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(field);
    return result;
}

// The word " ana " gives %ANA%, ANA% or %ANA, depending on the mode. The column side of the
// comparison has to be in upper case as well.
QString wordSearchValue(const QString &word, PesquisaMode mode)
{
    const QString escaped = escapeLike(word.trimmed().toUpper());
    switch (mode) {
    case PesquisaMode::Conteudo:
        return QLatin1Char('%') + escaped + QLatin1Char('%');
    case PesquisaMode::IniciadoPor:
        return escaped + QLatin1Char('%');
    case PesquisaMode::FinalizadoPor:
        break;
    }
    return QLatin1Char('%') + escaped;
}

// Rebuilds the statement from the text before the condition, the condition and a new order. An
// ascending order on the field that was written here earlier, recognised by its trailing ORDER ASC
// comment, comes back as DESC; an order on another field is dropped and the new one starts
// ascending.
QString toggledTitleOrder(const QString &sql, const QString &field)
{
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QString Ascending = QStringLiteral(" ASC /* ORDER ASC */");
    static const QString Descending = QStringLiteral(" DESC /* ORDER DESC */");

    auto chopBreak = [](QString s) {
        if (s.endsWith(QLatin1Char('\n')))
            s.chop(1);
        return s;
    };
    const QRegularExpressionMatch w = where.match(sql);
    // Starting after the where skips an order by that stands before it.
    const QRegularExpressionMatch o = orderBy.match(sql, w.hasMatch() ? w.capturedEnd() : 0);
    // Without an order by, the part in front of it runs to the end of the text.
    const qsizetype orderAt = o.hasMatch() ? o.capturedStart() : sql.size();
    const QString before = sql.left(w.hasMatch() ? w.capturedStart() : orderAt);
    const QString condition =
        w.hasMatch() ? chopBreak(sql.mid(w.capturedEnd(), orderAt - w.capturedEnd())).trimmed()
                     : QString();
    const QString oldOrder = o.hasMatch() ? chopBreak(sql.mid(o.capturedEnd())) : QString();

    const QString quoted = quoteIdentifier(field);
    QString text = before;
    // An empty condition also drops the word where, which cannot stand alone.
    if (!condition.isEmpty())
        text += QStringLiteral(" where ") + condition;
    if (oldOrder.trimmed() != quoted) {
        // Tested on sql, since text no longer holds the old order.
        const bool ascending = sql.contains(QStringLiteral(" order by ") + quoted + Ascending,
                                            Qt::CaseInsensitive);
        text += QStringLiteral(" order by ") + quoted + (ascending ? Descending : Ascending);
    }
    return text;
}

} // namespace framework
