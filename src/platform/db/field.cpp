/*
 * Reads a query field as the type the caller asks for. The text, number and date readers first ask
 * the query for the raw cell, passing a test on the column's type; without such text, or when it
 * does not parse, they convert the QVariant from value() according to the type it holds. For
 * numbers, dates and booleans, null and blank text give the empty value, and other text that
 * cannot be converted ends in badValue(), which throws. asBoolean() and asBytes() work from the
 * QVariant alone.
 */
#include "platform/db/field.h"

#include "platform/db/dberror.h"
#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"
#include "platform/db/query.h"

#include <cmath>

namespace platform::db {

namespace {

// Being [[noreturn]], it lets asLargeInt() and asBoolean() end with this call and no return after
// it.
[[noreturn]] void badValue(const Field &field, const QVariant &value, const char *type)
{
    // The texts go into one arg() call, which fills the places in a single pass: a value that
    // itself holds "%2" is shown as it stands.
    throw DbError(ErrorCode::Conversion,
                  QStringLiteral("Valor \"%1\" do campo %2 não é %3.")
                      .arg(value.toString(), field.fieldName(), QString::fromLatin1(type)));
}

// Numeric is left out on purpose of the test: such a column reaches asLargeInt() through the
// QVariant, where fractions are rounded.
bool isIntegerOid(unsigned oid)
{
    return oid == Oid::Int2 || oid == Oid::Int4 || oid == Oid::Int8 || oid == Oid::OidType;
}

bool isNumberOid(unsigned oid)
{
    return isIntegerOid(oid) || oid == Oid::Numeric || oid == Oid::Float4 || oid == Oid::Float8;
}

bool isTimestampOid(unsigned oid)
{
    return oid == Oid::Timestamp || oid == Oid::TimestampTz;
}

// Types read as plain text (bpchar included).
bool isTextOid(unsigned oid)
{
    return oid == Oid::Text || oid == Oid::Varchar || oid == 1042;
}

} // namespace

// The typed readers below first try the cell's text as the database sent
// it, which gives the same value as converting it to a QVariant first, and
// fall back to the QVariant for everything else (edited values, computed
// fields, text that does not parse).

bool Field::isNull() const
{
    std::string_view raw;
    bool null = false;
    // No type test here, unlike the other readers: whether a cell is null does not depend on its
    // column type.
    if (m_query->sourceText(m_index, raw, null))
        return null;
    return !value().isValid();
}

QString Field::asString() const
{
    std::string_view raw;
    bool null = false;
    // The view carries its own length, so the size is passed on and no terminating zero is
    // assumed.
    if (m_query->sourceTextOf(m_index, isTextOid, raw, null))
        return null ? QString() : QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    const QVariant v = value();
    // Each stored type has a fixed text form that ignores the display mask; 5 March 2024 gives
    // "05/03/2024". asDate() does not read that form back, as it expects ISO text.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::fromLatin1(shortestText(v.toDouble()));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Fractions round half away from zero: 2.5 gives 3 and -2.5 gives -3. This holds for stored
// doubles and for text that only parses as a double.
qint64 Field::asLargeInt() const
{
    std::string_view raw;
    bool null = false;
    if (m_query->sourceTextOf(m_index, isIntegerOid, raw, null)) {
        qint64 out = 0;
        if (null)
            return 0;
        // A failed parse is no error yet: control falls through to the QVariant, and only the last
        // step of the method throws.
        if (parseCInt(raw, out))
            return out;
    }
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return std::llround(v.toDouble());
    if (isNumberType(v.typeId()) || v.typeId() == QMetaType::Bool)
        return v.toLongLong();
    const QByteArray text = v.toString().trimmed().toUtf8();
    if (text.isEmpty())
        return 0;
    qint64 out = 0;
    if (parseCInt(std::string_view(text.constData(), text.size()), out))
        return out;
    // Second try for text that is a number but not a plain integer; llround() brings it to a whole
    // number.
    double d = 0;
    if (parseCDouble(std::string_view(text.constData(), text.size()), d))
        return std::llround(d);
    badValue(*this, v, "um número inteiro");
}

int Field::asInteger() const
{
    return static_cast<int>(asLargeInt());
}

// Accepts raw text from integer columns too, since isNumberOid() includes them.
double Field::asDouble() const
{
    std::string_view raw;
    bool null = false;
    if (m_query->sourceTextOf(m_index, isNumberOid, raw, null)) {
        double out = 0;
        if (null)
            return 0;
        if (parseCDouble(raw, out))
            return out;
    }
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (isNumberType(v.typeId()) || v.typeId() == QMetaType::Bool)
        return v.toDouble();
    // Text is trimmed before parsing, so a value of spaces only counts as empty and gives 0
    // instead of an error.
    const QByteArray text = v.toString().trimmed().toUtf8();
    if (text.isEmpty())
        return 0;
    double out = 0;
    if (!parseCDouble(std::string_view(text.constData(), text.size()), out))
        badValue(*this, v, "um número");
    return out;
}

QDate Field::asDate() const
{
    std::string_view raw;
    bool null = false;
    if (m_query->sourceTextOf(m_index, [](unsigned oid) { return oid == Oid::Date; }, raw, null)) {
        if (null)
            return {};
        const QDate d = parseDate(raw);
        if (d.isValid())
            return d;
    }
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (!v.isValid() || v.toString().trimmed().isEmpty())
        return {};
    // Ten characters are exactly an ISO date, so a time after it is dropped: "2024-03-05 10:20:30"
    // is read as "2024-03-05".
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    if (!d.isValid())
        badValue(*this, v, "uma data");
    return d;
}

// Null and blank text give an invalid QDateTime, and a plain date gives midnight of that day.
QDateTime Field::asDateTime() const
{
    std::string_view raw;
    bool null = false;
    if (m_query->sourceTextOf(m_index, isTimestampOid, raw, null)) {
        if (null)
            return {};
        // Both timestamp types pass the test above, but they parse differently, so the column's
        // own OID decides. The zone object belongs to the result, so the offsets it has looked up
        // serve all cells read through it.
        const bool withZone = m_query->m_fields[m_index].oid == Oid::TimestampTz;
        if (const std::optional<QDateTime> dt = parseTimestamp(raw, withZone, m_query->m_result.localZone()))
            return *dt;
    }
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (!v.isValid() || v.toString().trimmed().isEmpty())
        return {};
    QString text = v.toString().trimmed();
    // Brings "2024-03-05 10:20:30" into the ISO form "2024-03-05T10:20:30" before parsing.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        badValue(*this, v, "uma data e hora");
    return dt;
}

// Any number other than 0 is true. Text must be one of the listed words, in upper or lower case;
// others, such as "yes", throw.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::Bool || isNumberType(v.typeId()))
        return v.toDouble() != 0;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("t") || text == QLatin1String("true") || text == QLatin1String("1")
        || text == QLatin1String("s"))
        return true;
    if (text.isEmpty() || text == QLatin1String("f") || text == QLatin1String("false")
        || text == QLatin1String("0") || text == QLatin1String("n"))
        return false;
    badValue(*this, v, "lógico");
}

// Text comes back as its UTF-8 bytes and null as an empty array, so callers need isNull() to tell
// null from no bytes.
QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QString Field::displayText() const
{
    return formatDisplay(value(), displayFormat());
}

} // namespace platform::db
