/*
 * Turns typed values into wire text and back. A Kind tells write and read which C++ type lies
 * behind the untyped storage pointer, so the two must match or memory is misread. Values without a
 * fixed kind travel as a QVariant: writeVariant picks a schema type name along with the text, and
 * readVariant uses such a name to choose the parser. The local helpers hold the number rules
 * shared by both routes or by several kinds.
 */
#include "valuetext.h"

#include "xsdatetime.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace platform::soap {

namespace {

// The special values are handled first because QString::number spells them "nan" and "inf", not in
// the schema's capitals.
QString doubleText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The special names are matched with exact case; the rest goes through the C locale, so "1.5"
// parses alike on every machine. *v is assigned even when parsing fails, so only a true return
// makes it meaningful.
bool readDouble(const QString &text, double *v)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF") || t == QLatin1String("+INF")) {
        *v = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-INF")) {
        *v = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("NaN")) {
        *v = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    *v = QLocale::c().toDouble(t, &ok);
    return ok;
}

// Parses at 64 bits, then checks against the limits of T so that narrowing cannot wrap: "300" for
// quint8 is above 255 and returns false with storage untouched. The limits of T must themselves
// fit in qlonglong.
template <class T> bool readInteger(const QString &text, void *storage)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
        return false;
    *static_cast<T *>(storage) = T(v);
    return true;
}

} // namespace

QString ValueText::write(Kind kind, const void *storage)
{
    switch (kind) {
    case Kind::Text: return *static_cast<const QString *>(storage);
    case Kind::Int16: return QString::number(*static_cast<const qint16 *>(storage));
    case Kind::Int32: return QString::number(*static_cast<const qint32 *>(storage));
    case Kind::Int64: return QString::number(*static_cast<const qint64 *>(storage));
    case Kind::Byte: return QString::number(*static_cast<const quint8 *>(storage));
    case Kind::Double: return doubleText(*static_cast<const double *>(storage));
    case Kind::Boolean: return *static_cast<const bool *>(storage) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Bytes: return QString::fromLatin1(static_cast<const QByteArray *>(storage)->toBase64());
    // Kinds without a case, DateTime and Decimal among them, give empty text here and false in
    // read.
    default: return QString();
    }
}

bool ValueText::read(Kind kind, const QString &text, void *storage)
{
    switch (kind) {
    // Text is stored untrimmed because its whitespace is content; the other kinds drop surrounding
    // whitespace.
    case Kind::Text: *static_cast<QString *>(storage) = text; return true;
    case Kind::Int16: return readInteger<qint16>(text, storage);
    case Kind::Int32: return readInteger<qint32>(text, storage);
    case Kind::Int64: return readInteger<qint64>(text, storage);
    case Kind::Byte: return readInteger<quint8>(text, storage);
    case Kind::Double: return readDouble(text, static_cast<double *>(storage));
    case Kind::Boolean: {
        const QString t = text.trimmed();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            *static_cast<bool *>(storage) = true;
        else if (t == QLatin1String("false") || t == QLatin1String("0"))
            *static_cast<bool *>(storage) = false;
        else
            return false;
        return true;
    }
    case Kind::Bytes: {
        // The abort option makes a stray character a failure instead of skipping it, and storage
        // is assigned only once the whole text has decoded.
        auto r = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return false;
        *static_cast<QByteArray *>(storage) = *r;
        return true;
    }
    default: return false;
    }
}

const char *ValueText::schemaType(Kind kind)
{
    switch (kind) {
    case Kind::Text: return "string";
    case Kind::Int16: return "short";
    case Kind::Int32: return "int";
    case Kind::Int64: return "long";
    case Kind::Byte: return "unsignedByte";
    case Kind::Double: return "double";
    case Kind::Boolean: return "boolean";
    case Kind::DateTime: return "dateTime";
    case Kind::Decimal: return "decimal";
    case Kind::Bytes: return "base64Binary";
    default: return "anyType";
    }
}

// Several C++ types share one wire name, so the exact type does not survive a round trip: a Short
// goes out as "int" and readVariant gives back an int.
QString ValueText::writeVariant(const QVariant &value, QString *type)
{
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort:
        *type = QStringLiteral("int");
        return QString::number(value.toInt());
    // UInt needs the wider name because 4000000000 is above the int maximum of 2147483647.
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Long:
        *type = QStringLiteral("long");
        return QString::number(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        *type = QStringLiteral("double");
        return doubleText(value.toDouble());
    case QMetaType::Bool:
        *type = QStringLiteral("boolean");
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        *type = QStringLiteral("dateTime");
        return XSDateTime(value.toDateTime()).toXml();
    case QMetaType::QByteArray:
        *type = QStringLiteral("base64Binary");
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        *type = QStringLiteral("string");
        return value.toString();
    }
}

// An unknown type, or a known one whose text does not parse, ends at the last line and comes back
// as a string: "int" with "abc" gives "abc". No failure is reported, so a caller that cares must
// look at the variant's type.
QVariant ValueText::readVariant(const QString &type, const QString &text)
{
    if (type == QLatin1String("int") || type == QLatin1String("short") || type == QLatin1String("unsignedByte")) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            return v;
    } else if (type == QLatin1String("long")) {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (ok)
            return v;
    } else if (type == QLatin1String("double") || type == QLatin1String("float")) {
        double v = 0;
        if (readDouble(text, &v))
            return v;
    } else if (type == QLatin1String("boolean")) {
        bool v = false;
        if (read(Kind::Boolean, text, &v))
            return v;
    } else if (type == QLatin1String("dateTime")) {
        XSDateTime d;
        if (d.fromXml(text))
            return d.value();
    } else if (type == QLatin1String("base64Binary")) {
        QByteArray v;
        if (read(Kind::Bytes, text, &v))
            return v;
    }
    return text;
}

} // namespace platform::soap
