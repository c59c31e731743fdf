/*
 * Gives the search dialogs one shared set of rules for going from a result column and a typed text
 * to SQL. columnsOf lists the columns, matchColumn resolves a name against that list, and
 * classifyColumn's answer decides how likeExpression words the column. The parsers turn typed text
 * into values or return nothing, while bindValues hands finished values to the query by parameter
 * name.
 */
#include "framework/search/searchcolumns.h"

#include "framework/sqlmarkers.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace framework {

namespace Oid = platform::db::Oid;

// An untyped result (Unknown) counts as text. The bare numbers are type OIDs that this switch
// takes without an Oid constant. A type not listed, such as boolean, falls to Other and is then
// searched through its text form.
ColumnClass classifyColumn(unsigned typeOid)
{
    switch (typeOid) {
    case Oid::Text:
    case Oid::Varchar:
    case Oid::Unknown:
    case 18:   // "char"
    case 19:   // name
    case 1042: // char(n)
        return ColumnClass::Text;
    case Oid::Int2:
    case Oid::Int4:
    case Oid::Int8:
    case Oid::Float4:
    case Oid::Float8:
    case Oid::Numeric:
    case Oid::OidType:
        return ColumnClass::Number;
    case Oid::Date:
        return ColumnClass::Date;
    case Oid::Timestamp:
    case Oid::TimestampTz:
        return ColumnClass::DateTime;
    default:
        return ColumnClass::Other;
    }
}

QList<SearchColumn> columnsOf(const platform::db::Query &query)
{
    QList<SearchColumn> columns;
    auto &q = const_cast<platform::db::Query &>(query);
    for (int i = 0; i < q.fieldCount(); ++i) {
        const platform::db::Field field = q.field(i);
        if (field.kind() == platform::db::FieldKind::Data)
            columns.append({field.fieldName(), field.typeOid()});
    }
    return columns;
}

// Two passes, so an exact match later in the list beats a case-blind one earlier. With columns
// "Nome" and "nome", typing "nome" finds the second, while "NOME" finds the first.
std::optional<SearchColumn> matchColumn(const QList<SearchColumn> &columns, const QString &name)
{
    for (const SearchColumn &c : columns)
        if (c.name == name)
            return c;
    for (const SearchColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

void bindValues(platform::db::Query &query, const QList<BoundValue> &values)
{
    for (const BoundValue &v : values) {
        platform::db::Param &param = query.paramByName(v.name);
        param.setType(v.type);
        param.setValue(v.value);
    }
}

SearchInputError::SearchInputError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void rejectNulCharacter(const QString &typed)
{
    if (typed.contains(QChar(u'\0')))
        throw SearchInputError(QCoreApplication::translate(
            "framework::SearchColumns", "O valor informado contém um caractere nulo, que não pode ser pesquisado."));
}

// The grouped form is tried first, so "1.234" reads as 1234 with its dot as a thousands mark.
// "1.234,56" loses the dot and becomes "1234.56", and "12,5" becomes "12.5". "12.5" fails both
// comma forms and passes unchanged through the last one.
std::optional<double> parseUserNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+(,\\d+)?$"));
    static const QRegularExpression comma(QStringLiteral("^[-+]?\\d+(,\\d+)?$"));
    static const QRegularExpression point(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (grouped.match(t).hasMatch()) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (comma.match(t).hasMatch()) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (!point.match(t).hasMatch()) {
        return std::nullopt;
    }
    double value = 0;
    const QByteArray bytes = t.toLatin1();
    if (!platform::db::parseCDouble(std::string_view(bytes.constData(), bytes.size()), value))
        return std::nullopt;
    return value;
}

std::optional<QDate> parseUserDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, the reverse of the typed order. The pattern checks digits
    // only, so "31/02/2024" gets this far and isValid refuses it.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// One pass over the input, so the backslashes it adds are not escaped again: "50%_a" becomes
// "50\%\_a".
QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeExpression(const SearchColumn &column)
{
    const QString quoted = quoteIdentifier(column.name);
    switch (classifyColumn(column.typeOid)) {
    case ColumnClass::Text:
        return quoted;
    case ColumnClass::Date:
        return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(quoted);
    case ColumnClass::DateTime:
        return QStringLiteral("to_char(%1, 'DD/MM/YYYY HH24:MI:SS')").arg(quoted);
    case ColumnClass::Number:
    case ColumnClass::Other:
        break;
    }
    return QStringLiteral("CAST(%1 AS text)").arg(quoted);
}

} // namespace framework
