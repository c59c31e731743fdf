/*
 * Converts values between QVariant and PostgreSQL's text format in both directions. For sending,
 * toPgParam settles on one effective type, takes the OID from it, deals with nulls, and then
 * writes the text, throwing DbError when the value does not fit the type. For reading, fromPgText
 * picks a parser by the column's OID and falls back to the cell's text when the parser refuses it.
 * The number and date parsers work on ASCII digits and ignore the process locale. Timestamps go
 * through a LocalZone that the caller may share between cells.
 */
#include "platform/db/pgvalue.h"

#include "platform/db/dberror.h"
#include "platform/db/localzone.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::db {

namespace {

// Reads exactly `count` digits and leaves `out` untouched on failure, which parseTimestamp relies
// on to keep absent offset parts at zero.
bool parseDigits(std::string_view text, size_t pos, size_t count, int &out)
{
    if (pos + count > text.size())
        return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The proleptic Gregorian date as QDate(y, m, d) makes it, for years 1 to
// 9999, without the calendar's general machinery: invalid when there is no
// such day.
QDate gregorianDate(unsigned y, unsigned m, unsigned d)
{
    static constexpr unsigned char kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) [[unlikely]]
        return {};
    // 2000 is a leap year and 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] + unsigned(m == 2 && leap)) [[unlikely]]
        return {};
    // Julian day number of the date (Fliegel and Van Flandern), counting
    // years from March so that the leap day ends a year.
    const unsigned a = m <= 2 ? 1 : 0;
    // January and February count as months 10 and 11 of the year before. For 2000-01-01 yy is 6799
    // and mm is 10, and the sum below comes to Julian day 2451545.
    const unsigned yy = y + 4800 - a;
    const unsigned mm = m + 12 * a - 3;
    return QDate::fromJulianDay(qint64(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400) - 32045);
}

// "YYYY-MM-DD" at the start of text (ISO DateStyle, the server's default).
QDate parseIsoDate(std::string_view text)
{
    // Longer text is accepted because a timestamp starts with its date; callers that want a bare
    // date check the length themselves.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') [[unlikely]]
        return {};
    unsigned bad = 0;
    // Errors are gathered in `bad` and tested once at the end. A character below '0' wraps to a
    // huge unsigned number, so one comparison catches both sides of the digit range.
    auto digit = [&](size_t i) {
        const unsigned v = static_cast<unsigned char>(text[i]) - unsigned('0');
        bad |= unsigned(v > 9);
        return v;
    };
    const unsigned y = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const unsigned m = digit(5) * 10 + digit(6);
    const unsigned d = digit(8) * 10 + digit(9);
    if (bad) [[unlikely]]
        return {};
    return gregorianDate(y, m, d);
}

// "HH:MM:SS[.ffffff]" at text[pos]; sets `end` past it.
QTime parseIsoTime(std::string_view text, size_t pos, size_t &end)
{
    int h = 0, mi = 0, s = 0;
    // Set before the checks, so `end` is defined even when the text is no time.
    end = pos;
    if (!parseDigits(text, pos, 2, h) || text.size() < pos + 8 || text[pos + 2] != ':'
        || !parseDigits(text, pos + 3, 2, mi) || text[pos + 5] != ':'
        || !parseDigits(text, pos + 6, 2, s))
        return {};
    end = pos + 8;
    int ms = 0;
    if (end < text.size() && text[end] == '.') {
        ++end;
        int digits = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            // Decimals past the third are skipped, not rounded: ".123987" gives 123 ms.
            if (digits < 3)
                ms = ms * 10 + (text[end] - '0');
            ++digits;
            ++end;
        }
        // Pads short fractions: ".5" becomes 500 ms.
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    // QTime itself rejects out-of-range parts, so "24:00:00" comes back invalid.
    return QTime(h, mi, s, ms);
}

QByteArray cText(qint64 value)
{
    // The longest qint64 takes 20 characters with its sign.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, static_cast<int>(r.ptr - buf));
}

[[noreturn]] void conversionError(const QVariant &value, const char *target)
{
    throw DbError(ErrorCode::Conversion,
                  QStringLiteral("Valor \"%1\" não pode ser convertido para %2.")
                      .arg(value.toString(), QString::fromLatin1(target)));
}

// A number beyond what a double holds ("inf" to libpq): no column takes it.
[[noreturn]] void tooLarge()
{
    throw DbError(ErrorCode::InvalidValue,
                  QStringLiteral("O número informado é grande demais para ser gravado ou pesquisado."));
}

// Wider than isNumberType in one respect: the char types count as integers here.
bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Types without a case of their own, QString and QTime among them, go as text.
ParamType autoType(const QVariant &value)
{
    const int id = value.typeId();
    if (isIntegerType(id))
        return ParamType::Integer;
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ParamType::Numeric;
    case QMetaType::QDate:
        return ParamType::Date;
    case QMetaType::QDateTime:
        return ParamType::DateTime;
    case QMetaType::Bool:
        return ParamType::Bool;
    case QMetaType::QByteArray:
        return ParamType::Bytes;
    default:
        return ParamType::Text;
    }
}

// Integer starts as int8, and toPgParam narrows it once it knows the value, so a null integer
// stays int8. `forced` matters for text alone: unforced text goes untyped and the server infers
// its type.
unsigned oidFor(ParamType type, bool forced)
{
    switch (type) {
    case ParamType::Integer: return Oid::Int8;
    case ParamType::Numeric: return Oid::Numeric;
    case ParamType::Date: return Oid::Date;
    case ParamType::DateTime: return Oid::Timestamp;
    case ParamType::Bool: return Oid::Bool;
    case ParamType::Bytes: return Oid::Bytea;
    case ParamType::Text: return forced ? Oid::Text : Oid::Unknown;
    case ParamType::Auto: return Oid::Unknown;
    }
    return Oid::Unknown;
}

qint64 toInteger(const QVariant &value)
{
    if (isIntegerType(value.typeId()) || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    // A double passes when it has no fraction: 3.0 gives 3, while 3.5 throws.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (d != static_cast<double>(static_cast<qint64>(d)))
            conversionError(value, "inteiro");
        return static_cast<qint64>(d);
    }
    const QByteArray text = value.toString().trimmed().toUtf8();
    qint64 out = 0;
    if (!parseCInt(std::string_view(text.constData(), text.size()), out))
        conversionError(value, "inteiro");
    return out;
}

double toNumber(const QVariant &value)
{
    const int id = value.typeId();
    if (isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float)
        return value.toDouble();
    // Surrounding blanks are forgiven, but the rest must be a number in the C locale, so "1,5"
    // throws.
    const QByteArray text = value.toString().trimmed().toUtf8();
    double out = 0;
    if (!parseCDouble(std::string_view(text.constData(), text.size()), out))
        conversionError(value, "número");
    return out;
}

// The whole text as one number of type T, an optional leading "+" allowed.
template<typename T>
bool parseCNumber(std::string_view text, T &out)
{
    // Must come before the first character is read below.
    if (text.empty())
        return false;
    const char *begin = text.data();
    const char *end = begin + text.size();
    // std::from_chars does not take a leading plus sign.
    if (*begin == '+')
        ++begin;
    auto r = std::from_chars(begin, end, out);
    // The whole text must be consumed, so "12a" fails, and so does a number out of T's range.
    return r.ec == std::errc() && r.ptr == end;
}

// "[-]digits[.digits]" with at most 19 digits in all, whose digits as one
// integer reach no more than 2^53, with up to 22 decimals: the integer and
// the power of ten are both exact doubles, so one division gives the
// correctly rounded value, the very double from_chars gives. False for
// anything else (from_chars then reads it).
bool parsePlainDecimal(std::string_view text, double &out)
{
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = text.data();
    const char *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    if (p == end || static_cast<unsigned>(*p - '0') > 9)
        return false;
    std::uint64_t digits = 0;
    int count = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') <= 9; ++p) {
        // 19 digits reach at most 9999999999999999999, which still fits 64 unsigned bits, so
        // `digits` cannot overflow.
        if (++count > 19)
            return false;
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    int decimals = 0;
    if (p != end && *p == '.') {
        const char *const first = ++p;
        for (; p != end && static_cast<unsigned>(*p - '0') <= 9; ++p) {
            if (++count > 19)
                return false;
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        }
        decimals = static_cast<int>(p - first);
        // "5." is not handled here and goes to from_chars.
        if (decimals == 0)
            return false;
    }
    if (p != end || digits > (std::uint64_t(1) << 53) || decimals > 22)
        return false;
    // "2.675" arrives as digits 2675 with 3 decimals, and 2675 / 1000 is rounded once.
    const double value = static_cast<double>(digits) / kPow10[decimals];
    out = negative ? -value : value;
    return true;
}

} // namespace

bool parseCDouble(std::string_view text, double &out)
{
    // The quick path takes plain decimals; exponents, long digit runs and a leading "+" fall
    // through to from_chars.
    return parsePlainDecimal(text, out) || parseCNumber(text, out);
}

bool parseCInt(std::string_view text, qint64 &out)
{
    return parseCNumber(text, out);
}

// Bool and the char types are left out, so Query does not treat them as numbers when it compares
// or converts values.
bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The text may use an exponent when that is shorter (100000 gives "1e+05"); PostgreSQL's numeric
// input reads that form too.
QByteArray shortestText(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, static_cast<int>(r.ptr - buf));
}

// Works in a fixed order: the effective type and its OID, then the null cases, then the conversion
// by type, and last the check for NUL characters.
PgParam toPgParam(const QVariant &value, ParamType type)
{
    PgParam p;
    const bool forced = type != ParamType::Auto;
    const ParamType effective = forced ? type : (value.isValid() ? autoType(value) : ParamType::Auto);
    // Set before the null returns below, so a forced type also reaches the server with a null.
    p.oid = oidFor(effective, forced);
    // An invalid date or date-time is how the empty value of those types
    // reads back (Field::asDate of a null), so it goes as a null too.
    if (!value.isValid() || (value.typeId() == QMetaType::QDate && !value.toDate().isValid())
        || (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())) {
        p.isNull = true;
        return p;
    }
    // Empty text forced into a number, date or boolean is a null, not an error.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()
        && effective != ParamType::Text && effective != ParamType::Auto && effective != ParamType::Bytes) {
        p.isNull = true;
        return p;
    }
    p.isNull = false;
    // Tested ahead of the switch so that an infinite or NaN double is refused for text types too.
    if ((value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) && !std::isfinite(value.toDouble()))
        tooLarge();
    switch (effective) {
    case ParamType::Integer: {
        const qint64 v = toInteger(value);
        // Small values go as int4 because PostgreSQL has no implicit cast from bigint down to
        // integer, and a call to a function with integer arguments would not resolve. 5 goes as
        // int4, 3000000000 as int8.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            p.oid = Oid::Int4;
        p.data = cText(v);
        break;
    }
    case ParamType::Numeric: {
        const double number = toNumber(value);
        // Checked again because text such as "inf" or "nan" parses as a double and did not meet
        // the test above.
        if (!std::isfinite(number))
            tooLarge();
        p.data = shortestText(number);
        break;
    }
    case ParamType::Date: {
        // A date-time gives up its time here; text is tried through QVariant first and as an ISO
        // date after that.
        QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!d.isValid())
            d = QDate::fromString(value.toString(), Qt::ISODate);
        if (!d.isValid())
            conversionError(value, "data");
        p.data = d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        break;
    }
    case ParamType::DateTime: {
        QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            dt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!dt.isValid())
            conversionError(value, "data e hora");
        // Writes the wall-clock time with no offset, which is what the timestamp OID expects.
        p.data = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        break;
    }
    case ParamType::Bool: {
        bool b = value.toBool();
        // Text is matched word by word because QVariant::toBool takes nearly all non-empty text as
        // true.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            if (s == QLatin1String("t") || s == QLatin1String("true") || s == QLatin1String("1"))
                b = true;
            else if (s == QLatin1String("f") || s == QLatin1String("false") || s == QLatin1String("0"))
                b = false;
            else
                conversionError(value, "lógico");
        }
        p.data = b ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
        break;
    }
    case ParamType::Bytes:
        // Binary format carries NUL bytes intact, so the NUL check at the end skips it.
        p.binary = true;
        p.data = value.toByteArray();
        break;
    case ParamType::Text:
    case ParamType::Auto:
        // Numbers reach this branch when Text is forced on them, and they are written free of the
        // locale.
        if (isIntegerType(value.typeId()))
            p.data = cText(value.toLongLong());
        else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            p.data = shortestText(value.toDouble());
        else
            p.data = value.toString().toUtf8();
        break;
    }
    // libpq takes text parameters as C strings: a NUL would silently cut the
    // value, and "inf" or "nan" reach no numeric column as the user meant.
    if (!p.binary && p.data.contains('\0'))
        throw DbError(ErrorCode::InvalidValue,
                      QStringLiteral("O texto informado contém um caractere nulo, que o banco de dados não aceita."));
    return p;
}

// Returns nothing for text that does not start with a date, such as "infinity", so that the caller
// can keep the text. A date with an unreadable time is still handed on as a date-time.
std::optional<QDateTime> parseTimestamp(std::string_view text, bool withZone, LocalZone &zone)
{
    const QDate date = parseIsoDate(text);
    // 19 is the length of "YYYY-MM-DD HH:MM:SS".
    if (!date.isValid() || text.size() < 19)
        return std::nullopt;
    size_t end = 0;
    // Position 11 is just past the separator between date and time.
    const QTime time = parseIsoTime(text, 11, end);
    if (!withZone)
        return zone.fromWallClock(date, time);
    // Offset "+HH", "+HH:MM" or "+HH:MM:SS" after the time.
    int sign = 1, oh = 0, om = 0, os = 0;
    // With `end` on the sign, hours start at end + 1, minutes at end + 4 and seconds at end + 7,
    // each of the last two after a colon. "+05:30" gives 19800 seconds, and "-03" leaves minutes
    // and seconds at zero.
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        sign = text[end] == '-' ? -1 : 1;
        parseDigits(text, end + 1, 2, oh);
        if (end + 3 < text.size() && text[end + 3] == ':')
            parseDigits(text, end + 4, 2, om);
        if (end + 6 < text.size() && text[end + 6] == ':')
            parseDigits(text, end + 7, 2, os);
    }
    const int offset = sign * (oh * 3600 + om * 60 + os);
    const QDateTime utc(date, time, Qt::UTC);
    if (!utc.isValid())
        return QDateTime();
    // The offset is subtracted to reach UTC: 12:00:00-03 is 15:00:00 UTC.
    return zone.fromInstant(utc.toMSecsSinceEpoch() - qint64(offset) * 1000);
}

QVariant fromPgText(std::string_view text, unsigned oid)
{
    // A fresh zone per call keeps nothing for the next one; loops over many cells should pass
    // their own.
    LocalZone zone;
    return fromPgText(text, oid, zone);
}

QDate parseDate(std::string_view text)
{
    const QDate d = parseIsoDate(text);
    // The exact length refuses a date with something after it, such as a time or " BC".
    return text.size() == 10 ? d : QDate();
}

// A case that cannot read its text breaks out of the switch and ends at the QString line, so a
// caller must expect text from a typed column.
QVariant fromPgText(std::string_view text, unsigned oid, LocalZone &zone)
{
    switch (oid) {
    case Oid::Bool:
        return !text.empty() && text[0] == 't';
    case Oid::Int2:
    case Oid::Int4: {
        // Read as 64 bits and narrowed; int2 and int4 columns hold no value outside int.
        qint64 v = 0;
        if (parseCInt(text, v))
            return static_cast<int>(v);
        break;
    }
    case Oid::Int8:
    case Oid::OidType: {
        qint64 v = 0;
        if (parseCInt(text, v))
            return v;
        break;
    }
    case Oid::Float4:
    case Oid::Float8:
    case Oid::Numeric: {
        double v = 0;
        if (parseCDouble(text, v))
            return v;
        break;
    }
    case Oid::Date: {
        const QDate d = parseIsoDate(text);
        // "0044-03-15 BC" begins like a date but is longer, so it stays text instead of losing its
        // era.
        if (d.isValid() && text.size() == 10)
            return d;
        break;
    }
    case Oid::Timestamp:
    case Oid::TimestampTz:
        if (const std::optional<QDateTime> dt = parseTimestamp(text, oid == Oid::TimestampTz, zone))
            return *dt;
        break;
    case Oid::Time: {
        size_t end = 0;
        const QTime t = parseIsoTime(text, 0, end);
        if (t.isValid())
            return t;
        break;
    }
    case Oid::Bytea:
        // The server's hex form: "\x4142" gives the bytes "AB". fromRawData borrows the cell's
        // memory just for the call, and fromHex returns bytes of its own. Text without the prefix
        // is taken byte for byte.
        if (text.size() >= 2 && text[0] == '\\' && text[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(text.data() + 2, static_cast<int>(text.size() - 2)));
        return QByteArray(text.data(), static_cast<int>(text.size()));
    default:
        break;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform::db
