#pragma once

#include "typeinfo.h"

#include <QString>
#include <QVariant>

namespace platform::soap {

/// The text forms of simple values on the wire.
///
/// - integers: decimal digits with an optional "-"; reading checks the range
///   of the kind (int16, int32, int64, byte 0 to 255).
/// - double: the shortest text that reads back as the same double, with "."
///   and, for large or small values, an exponent ("1e+20"); "INF", "-INF" and
///   "NaN" for the special values.
/// - boolean: "true"/"false"; "1"/"0" are accepted when reading.
/// - byte arrays (array of byte): base64 without line breaks.
/// - dateTime and decimal: see XSDateTime and XSDecimal.
/// - anyType: the value's own form, with xsi:type naming its XML Schema type
///   (string, int, long, double, boolean, dateTime, base64Binary).
/// Nothing here depends on the locale.
class ValueText
{
public:
    /// Text of the value of kind `kind` stored at `storage` (a simple kind).
    static QString write(Kind kind, const void *storage);
    /// Parses `text` into the storage; false when it is not a valid value.
    static bool read(Kind kind, const QString &text, void *storage);

    /// The XML Schema type name of a simple kind ("string", "int", ...).
    static const char *schemaType(Kind kind);

    static QString writeVariant(const QVariant &value, QString *schemaTypeName);
    static QVariant readVariant(const QString &schemaTypeName, const QString &text);
};

} // namespace platform::soap
