/*
 * Turns a search condition typed by the user into SQL with named parameters, and builds the
 * literals and sort lists that go with it. The text is split into tokens first; a recursive parser
 * then goes from condition to term to predicate to value. Column names are looked up in the given
 * list and written back quoted, while values are collected as parameters and never enter the SQL
 * text. textLiteral and conditionLiteral produce text in the form the parser reads. Input errors
 * are thrown as SearchInputError with a translated message.
 */
#include "framework/search/conditiongrammar.h"

#include "framework/sqlmarkers.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace framework {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TF_FiltroGlobal", text);
}

// Quoted is a column name in double quotes and Text a value in single quotes; the parser does not
// accept one for the other.
enum class Tok { End, Name, Quoted, Text, Number, Op, LParen, RParen, Comma };

struct Token {
    Tok type = Tok::End;
    QString text;
    // Counted from 0; the error messages add 1.
    qsizetype at = 0;
};

// Splits the whole text before any parsing, so a bad character is reported even when an earlier
// part of the condition is also wrong.
QList<Token> tokenize(const QString &s)
{
    rejectNulCharacter(s);
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto fail = [&](qsizetype at) {
        throw SearchInputError(tr("Caractere inesperado na posição %1 do critério.").arg(at + 1));
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.at = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            t.type = c == QLatin1Char('\'') ? Tok::Text : Tok::Quoted;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s.at(i) == c) {
                    // A doubled quote inside quotes stands for one quote character: 'D''Oeste'
                    // gives D'Oeste. A single one ends the text.
                    if (i + 1 < n && s.at(i + 1) == c) {
                        t.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s.at(i++);
            }
            if (!closed)
                throw SearchInputError(tr("Texto sem aspas de fechamento no critério."));
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n
                                   && s.at(i + 1).isDigit())) {
            // A minus sign or point starts a number only when a digit follows, as in -5 or .5.
            // Repeated points, as in 1.2.3, pass here and are left for value() to judge.
            t.type = Tok::Number;
            t.text += s.at(i++);
            while (i < n && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                t.text += s.at(i++);
            // Stops 12abc at position 3 instead of reading it as a number followed by a name.
            if (i < n && (s.at(i).isLetter() || s.at(i) == QLatin1Char('_')))
                fail(i);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            t.type = Tok::Name;
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')
                             || s.at(i) == QLatin1Char('$')))
                t.text += s.at(i++);
        } else if (c == QLatin1Char('(')) {
            t.type = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.type = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.type = Tok::Comma;
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')
                   || c == QLatin1Char('!')) {
            t.type = Tok::Op;
            t.text += c;
            ++i;
            // Any operator character may take a following =, so == becomes one token here and is
            // refused later by predicate(). Only < may take a >.
            if (i < n && (s.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && s.at(i) == QLatin1Char('>'))))
                t.text += s.at(i++);
            if (t.text == QLatin1String("!"))
                fail(t.at);
        } else {
            fail(i);
        }
        tokens.append(t);
    }
    // The closing End token lets peek() work without a bounds check: the parser moves on only
    // after seeing some other type, so m_pos never passes it. Its position is the text length, so
    // errors there point just past the last character.
    Token end;
    end.at = n;
    tokens.append(end);
    return tokens;
}

// Recursive descent over the token list, one method for each level of the grammar. An object
// serves a single run(), because the position and the collected values are not reset.
class Parser {
public:
    Parser(const QString &text, const QList<SearchColumn> &columns, const QString &prefix)
        : m_tokens(tokenize(text)), m_columns(columns), m_prefix(prefix) {}

    ParsedCondition run()
    {
        ParsedCondition out;
        out.sql = condition();
        // condition() stops at the first token it cannot join. Without this check the rest of A =
        // 1 B = 2 would be dropped silently; now it is an error at position 7.
        if (peek().type != Tok::End)
            expected(tr("AND, OR ou o fim do critério"));
        out.values = m_values;
        return out;
    }

private:
    const Token &peek() const { return m_tokens.at(m_pos); }
    Token take() { return m_tokens.at(m_pos++); }
    bool isKeyword(const char *word) const
    {
        // Only an unquoted name can be a keyword, so "and" in double quotes remains a column and
        // 'and' a text.
        return peek().type == Tok::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool acceptKeyword(const char *word)
    {
        if (!isKeyword(word))
            return false;
        ++m_pos;
        return true;
    }
    // Always throws; noreturn lets predicate() end with a call to it and no return value.
    [[noreturn]] void expected(const QString &what) const
    {
        throw SearchInputError(tr("Erro no critério na posição %1: esperado %2.")
                                   .arg(peek().at + 1)
                                   .arg(what));
    }
    void expectKeyword(const char *word)
    {
        if (!acceptKeyword(word))
            expected(QString::fromLatin1(word));
    }

    QString condition()
    {
        // AND and OR are copied in the order typed without grouping, so the database applies its
        // own precedence: A OR B AND C means A OR (B AND C).
        QString sql = term();
        for (;;) {
            if (acceptKeyword("AND"))
                sql += QStringLiteral(" AND ") + term();
            else if (acceptKeyword("OR"))
                sql += QStringLiteral(" OR ") + term();
            else
                return sql;
        }
    }

    QString term()
    {
        // Calls itself, so NOT may be repeated or stand before a parenthesis. It covers just the
        // next term, not the rest of the condition.
        if (acceptKeyword("NOT"))
            return QStringLiteral("NOT ") + term();
        if (peek().type == Tok::LParen) {
            ++m_pos;
            const QString inner = condition();
            if (peek().type != Tok::RParen)
                expected(QStringLiteral(")"));
            ++m_pos;
            // The typed parentheses are written back, since they alone carry the user's grouping
            // into the SQL.
            return QLatin1Char('(') + inner + QLatin1Char(')');
        }
        return predicate();
    }

    SearchColumn column()
    {
        const Token t = peek();
        if (t.type != Tok::Name && t.type != Tok::Quoted)
            expected(tr("um campo"));
        static const char *const reserved[] = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IN", "IS", "NULL"};
        // Reserved words are refused only when unquoted; a column called In can still be reached
        // as "In".
        if (t.type == Tok::Name)
            for (const char *word : reserved)
                if (t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                    expected(tr("um campo"));
        const std::optional<SearchColumn> c = matchColumn(m_columns, t.text);
        if (!c)
            throw SearchInputError(tr("Campo desconhecido no critério: %1").arg(t.text));
        ++m_pos;
        return *c;
    }

    QString predicate()
    {
        const SearchColumn col = column();
        // Uses the name from the column list, not the typed spelling, so user text does not reach
        // the SQL as an identifier.
        const QString quoted = quoteIdentifier(col.name);
        // Tested first because IS takes its NOT after the keyword, while LIKE, BETWEEN and IN take
        // it before.
        if (acceptKeyword("IS")) {
            const bool negated = acceptKeyword("NOT");
            expectKeyword("NULL");
            return quoted + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        if (peek().type == Tok::Op) {
            static const QStringList comparisons{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                                 QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                                 QStringLiteral(">=")};
            // Of the operators the tokenizer can form, this stops ==.
            if (!comparisons.contains(peek().text))
                expected(tr("um operador de comparação"));
            QString op = take().text;
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            return quoted + QLatin1Char(' ') + op + QLatin1Char(' ') + value(col);
        }
        // Read after the comparison operators, so A NOT = 1 ends in the error that an operator was
        // expected.
        const bool negated = acceptKeyword("NOT");
        const QString no = negated ? QStringLiteral(" NOT") : QString();
        if (acceptKeyword("LIKE")) {
            if (peek().type != Tok::Text)
                expected(tr("um texto entre aspas simples"));
            // The pattern is bound as text whatever the column's type, and likeExpression supplies
            // the matching left side.
            return likeExpression(col) + no + QStringLiteral(" LIKE ")
                + bind(take().text, platform::db::ParamType::Text);
        }
        if (acceptKeyword("BETWEEN")) {
            // The lower bound is read first and the AND after it is consumed here; otherwise
            // condition() would take it as joining two predicates. With prefix p, the bounds of a
            // first BETWEEN 1 AND 5 become :p1 and :p2.
            const QString low = value(col);
            expectKeyword("AND");
            return quoted + no + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") + value(col);
        }
        if (acceptKeyword("IN")) {
            if (peek().type != Tok::LParen)
                expected(QStringLiteral("("));
            ++m_pos;
            // The first value is read before the loop, so IN () is refused and a trailing comma
            // also fails for want of a value.
            QStringList list{value(col)};
            while (peek().type == Tok::Comma) {
                ++m_pos;
                list << value(col);
            }
            if (peek().type != Tok::RParen)
                expected(QStringLiteral(")"));
            ++m_pos;
            return quoted + no + QStringLiteral(" IN (") + list.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        expected(tr("um operador"));
    }

    QString bind(const QVariant &v, platform::db::ParamType type)
    {
        // Numbering starts at 1 for each parse, so with prefix p the third value is :p3.
        // Conditions joined in one statement therefore need different prefixes.
        const QString name = m_prefix + QString::number(m_values.size() + 1);
        m_values.append({name, v, type});
        return QLatin1Char(':') + name;
    }

    // A value for col, typed by the column's kind.
    QString value(const SearchColumn &col)
    {
        using platform::db::ParamType;
        // The token decides only how the value was written; date, text and isNumber carry that to
        // the switch, where the column's class decides whether it is accepted.
        const Token t = peek();
        std::optional<QDate> date;
        QString text;
        bool isNumber = false;
        if (t.type == Tok::Text) {
            ++m_pos;
            text = t.text;
        } else if (t.type == Tok::Number) {
            ++m_pos;
            text = t.text;
            isNumber = true;
        } else if (t.type == Tok::Name && t.text.compare(QLatin1String("to_date"), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            date = toDate();
        } else {
            expected(tr("um valor"));
        }
        switch (classifyColumn(col.typeOid)) {
        case ColumnClass::Number: {
            std::optional<double> number;
            if (!date) {
                // parseCDouble is tried first for both bare and quoted numbers. Only quoted text
                // that it rejects goes on to parseUserNumber. A to_date value leaves number empty
                // and ends in the error below.
                const QByteArray bytes = text.trimmed().toLatin1();
                double d = 0;
                if (platform::db::parseCDouble(std::string_view(bytes.constData(), bytes.size()), d))
                    number = d;
                else if (!isNumber)
                    number = parseUserNumber(text);
            }
            if (!number)
                throw SearchInputError(tr("Valor inválido para o campo %1: esperado um número.").arg(col.name));
            return bind(*number, ParamType::Numeric);
        }
        case ColumnClass::Date:
        case ColumnClass::DateTime:
            // A bare number is not taken as a date, so comparing a date column with 2024 is an
            // error. Quoted text goes through parseUserDate, and to_date has already given a date.
            if (!date && !isNumber)
                date = parseUserDate(text);
            if (!date)
                throw SearchInputError(tr("Valor inválido para o campo %1: esperada uma data.").arg(col.name));
            return bind(*date, ParamType::Date);
        case ColumnClass::Text:
        case ColumnClass::Other:
            break;
        }
        // For the remaining columns a to_date value stays a date; a bare number is bound as the
        // text typed, so 007 keeps its zeros.
        if (date)
            return bind(*date, ParamType::Date);
        return bind(text, ParamType::Text);
    }

    // to_date('dd-mm-yyyy', 'DD-MM-YYYY'), the form the date button writes.
    QDate toDate()
    {
        if (peek().type != Tok::LParen)
            expected(QStringLiteral("("));
        ++m_pos;
        if (peek().type != Tok::Text)
            expected(tr("uma data entre aspas simples"));
        // Kept until the call has been read to its closing parenthesis, so a syntax error is
        // reported before an invalid date.
        const QString value = take().text;
        if (peek().type != Tok::Comma)
            expected(QStringLiteral(","));
        ++m_pos;
        // The mask is checked, in any letter case, because the date below is parsed with this one
        // fixed format.
        if (peek().type != Tok::Text || peek().text.compare(QLatin1String("DD-MM-YYYY"), Qt::CaseInsensitive) != 0)
            expected(QStringLiteral("'DD-MM-YYYY'"));
        ++m_pos;
        if (peek().type != Tok::RParen)
            expected(QStringLiteral(")"));
        ++m_pos;
        const QDate date = QDate::fromString(value, QStringLiteral("dd-MM-yyyy"));
        // Well-formed text can still be no real day: 31-02-2024 gives an invalid QDate and is
        // refused.
        if (!date.isValid())
            throw SearchInputError(tr("Data Inválida!") + QLatin1Char('\n') + tr("Estilo válido : DD/MM/AAAA"));
        return date;
    }

    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    // A reference, so the caller's list must outlive the parser; parseCondition uses the parser
    // within a single expression.
    const QList<SearchColumn> &m_columns;
    QString m_prefix;
    QList<BoundValue> m_values;
};

} // namespace

// Empty or blank text is an error, because a column is expected at once; a caller for whom no
// condition is valid must test for that first.
ParsedCondition parseCondition(const QString &text, const QList<SearchColumn> &columns,
                               const QString &paramPrefix)
{
    return Parser(text, columns, paramPrefix).run();
}

// Doubles the quotes that tokenize() later reduces to one: O'Brien becomes 'O''Brien' and is read
// back unchanged.
QString textLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString conditionLiteral(const SearchColumn &column, const QString &typed)
{
    switch (classifyColumn(column.typeOid)) {
    case ColumnClass::Date:
    case ColumnClass::DateTime: {
        const std::optional<QDate> date = parseUserDate(typed);
        if (!date)
            throw SearchInputError(tr("Data Inválida!") + QLatin1Char('\n') + tr("Estilo válido : DD/MM/AAAA"));
        // Must keep the form that toDate() accepts. The day and month always have two digits: 5
        // March 2024 gives to_date('05-03-2024','DD-MM-YYYY').
        return QStringLiteral("to_date('%1','DD-MM-YYYY')").arg(date->toString(QStringLiteral("dd-MM-yyyy")));
    }
    case ColumnClass::Number: {
        const std::optional<double> number = parseUserNumber(typed);
        if (!number)
            throw SearchInputError(tr("Valor inválido para o campo %1: esperado um número.").arg(column.name));
        return QString::fromLatin1(platform::db::shortestText(*number));
    }
    case ColumnClass::Text:
    case ColumnClass::Other:
        break;
    }
    // Text columns are quoted even when the input is all digits, and an empty input gives ''.
    return textLiteral(typed);
}

QString orderClause(const QStringList &entries, const QList<SearchColumn> &columns)
{
    // Needs white space before the word, so a column named desc, or one whose name merely ends in
    // it, is not read as a descending sort.
    static const QRegularExpression desc(QStringLiteral("\\s+desc$"), QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const QString &entry : entries) {
        QString name = entry.trimmed();
        if (name.isEmpty())
            continue;
        const bool descending = desc.match(name).hasMatch();
        if (descending)
            name = name.remove(desc).trimmed();
        // Removes the outer quotes and turns doubled inner ones into one, to get the plain name
        // that matchColumn compares. The size test keeps a lone quote from counting as both ends.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        const std::optional<SearchColumn> column = matchColumn(columns, name);
        if (!column)
            throw SearchInputError(tr("Campo de classificação desconhecido: %1").arg(entry.trimmed()));
        // The name comes from the column list and is quoted again; of the entry itself only the
        // direction survives.
        parts << quoteIdentifier(column->name) + (descending ? QStringLiteral(" desc") : QString());
    }
    // Returned without ORDER BY in front, and empty when there are no entries or all are blank, so
    // the caller must check before adding the keyword.
    return parts.join(QStringLiteral(", "));
}

} // namespace framework
