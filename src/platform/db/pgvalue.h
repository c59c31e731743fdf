#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <optional>
#include <string_view>

namespace platform::db {

class LocalZone;

/// Type OIDs of the built-in PostgreSQL types this layer converts.
namespace Oid {
inline constexpr unsigned Unknown = 0;
inline constexpr unsigned Bool = 16;
inline constexpr unsigned Bytea = 17;
inline constexpr unsigned Int8 = 20;
inline constexpr unsigned Int2 = 21;
inline constexpr unsigned Int4 = 23;
inline constexpr unsigned Text = 25;
inline constexpr unsigned OidType = 26;
inline constexpr unsigned Float4 = 700;
inline constexpr unsigned Float8 = 701;
inline constexpr unsigned Varchar = 1043;
inline constexpr unsigned Date = 1082;
inline constexpr unsigned Time = 1083;
inline constexpr unsigned Timestamp = 1114;
inline constexpr unsigned TimestampTz = 1184;
inline constexpr unsigned Numeric = 1700;
}

/// The type a bound parameter is sent as. `Auto` follows the QVariant.
enum class ParamType { Auto, Text, Integer, Numeric, Date, DateTime, Bool, Bytes };

/// One parameter ready for PQexecParams.
struct PgParam {
    unsigned oid = Oid::Unknown;
    bool isNull = true;
    bool binary = false;  ///< bytea goes in binary format, everything else as text
    QByteArray data;
};

/// Converts a value for binding. Text in the C locale, whatever the process
/// locale: integers as digits, doubles in their shortest exact form with ".",
/// dates "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:ss.zzz", booleans "t"/"f".
/// OIDs: text goes as unknown (0) so the server reads it as the type its place
/// needs, the way literals work; int4 or int8 by magnitude; doubles numeric;
/// date, timestamp, bool, bytea. An invalid QVariant is a typed or untyped null.
/// Empty text forced into a number, date or boolean type is a null.
/// Throws DbError(Conversion) when `type` forces a conversion that fails.
PgParam toPgParam(const QVariant &value, ParamType type = ParamType::Auto);

/// Converts one text-format cell by its column type OID: integers to int or
/// qlonglong, numeric and floats to double, date to QDate, timestamp and
/// timestamptz to QDateTime in the machine's zone (see localzone.h), bool,
/// bytea to QByteArray, everything else to QString.
QVariant fromPgText(std::string_view text, unsigned oid);
/// The same, with the zone offsets kept in `zone` (cheaper for many values).
QVariant fromPgText(std::string_view text, unsigned oid, LocalZone &zone);
/// A timestamp (`withZone` false) or timestamptz cell as `fromPgText` gives
/// it; nothing when the text is no date-time (`fromPgText` then gives the text).
std::optional<QDateTime> parseTimestamp(std::string_view text, bool withZone, LocalZone &zone);
/// A "YYYY-MM-DD" date (the server's ISO date style); invalid otherwise.
QDate parseDate(std::string_view text);

/// Parses a number written in the C locale ("1234.5", "-3", "1e3").
/// Returns false when the whole text is not a number.
bool parseCDouble(std::string_view text, double &out);
bool parseCInt(std::string_view text, qint64 &out);

/// A double in its shortest text that reads back exactly, C locale ("0.1", "2.675").
QByteArray shortestText(double value);

/// Whether a QVariant type id is one of the number types cells and fields
/// hold (int, uint, qlonglong, qulonglong, long, ulong, double, float,
/// short, ushort): the values compared, summed and masked as numbers. The
/// one test of "is this a number" for grids, fields, masks and reports.
bool isNumberType(int typeId);

} // namespace platform::db
