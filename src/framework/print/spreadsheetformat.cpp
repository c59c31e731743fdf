/*
 * Turns database column types into cell kinds and display masks into spreadsheet number formats.
 * The kind decides how a mask is read: number masks are split at semicolons and rebuilt section by
 * section, date masks are translated letter by letter, and text and booleans get no format.
 * Literal text is quoted or escaped so that a spreadsheet does not take it for format codes.
 */
#include "framework/print/spreadsheetformat.h"

#include "platform/db/pgvalue.h"

#include <QStringList>

#include <algorithm>

namespace framework {

namespace Oid = platform::db::Oid;

CellKind cellKindForOid(unsigned oid)
{
    switch (oid) {
    case Oid::Int2:
    case Oid::Int4:
    case Oid::Int8:
        return CellKind::Integer;
    case Oid::Float4:
    case Oid::Float8:
    case Oid::Numeric:
        return CellKind::Number;
    case Oid::Date:
        return CellKind::Date;
    case Oid::Timestamp:
    case Oid::TimestampTz:
        return CellKind::DateTime;
    case Oid::Bool:
        return CellKind::Boolean;
    default:
        return CellKind::Text;
    }
}

namespace {

// Inner double quotes are dropped because one would end the literal early; empty text stays empty
// instead of becoming a pair of quotes.
QString quoted(const QString &text)
{
    return text.isEmpty() ? QString() : QLatin1Char('"') + QString(text).remove(QLatin1Char('"')) + QLatin1Char('"');
}

// One section of a number mask: literal prefix, digits, literal suffix.
QString numberSection(const QString &section)
{
    const auto isDigitChar = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    int first = 0;
    while (first < section.size() && !isDigitChar(section.at(first)))
        ++first;
    int last = section.size() - 1;
    while (last >= first && !isDigitChar(section.at(last)))
        --last;
    // No digit characters: the section is pure text, or empty like the middle one of "0;;-".
    if (first > last)
        return quoted(section);
    const QString digits = section.mid(first, last - first + 1);
    const int point = digits.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? digits : digits.left(point);
    const QString decimals = point < 0 ? QString() : digits.mid(point + 1).remove(QLatin1Char(','));
    const bool grouping = integer.contains(QLatin1Char(','));
    const int zeros = integer.count(QLatin1Char('0'));
    QString body;
    // One comma is enough for a spreadsheet to group all thousands, so the digits are rebuilt with
    // a single comma before the last three. "0,000,000" has seven zeros and gives "0000,000";
    // "##,##0" has one, is padded to four places as "###0" and gives "#,##0".
    if (grouping) {
        const int places = std::max(4, zeros);
        QString run = QString(places - std::min(zeros, places), QLatin1Char('#')) + QString(std::min(zeros, places), QLatin1Char('0'));
        run.insert(run.size() - 3, QLatin1Char(','));
        body = run;
    } else {
        // Required zeros are kept, optional digits shrink to one: "#000" gives "000", "###" gives
        // "#".
        body = zeros > 0 ? QString(zeros, QLatin1Char('0')) : QStringLiteral("#");
    }
    if (!decimals.isEmpty())
        body += QLatin1Char('.') + decimals;
    return quoted(section.left(first)) + body + quoted(section.mid(last + 1));
}

QString dateFormat(const QString &mask)
{
    QString out;
    for (QChar c : mask) {
        switch (c.toUpper().unicode()) {
        case 'D': out += QLatin1Char('d'); break;
        case 'M': out += QLatin1Char('m'); break;
        case 'Y': out += QLatin1Char('y'); break;
        case 'H': out += QLatin1Char('h'); break;
        // Minutes share the letter m with months; a spreadsheet tells them apart by a neighbouring
        // h or s, so "HH:NN" becomes "hh:mm".
        case 'N': out += QLatin1Char('m'); break;
        case 'S': out += QLatin1Char('s'); break;
        default:
            if (c.isLetter())
                out += QLatin1Char('\\') + c;
            else
                out += c;
        }
    }
    return out;
}

} // namespace

QString spreadsheetNumberFormat(const QString &mask, CellKind kind)
{
    switch (kind) {
    case CellKind::Integer:
    case CellKind::Number: {
        if (mask.trimmed().isEmpty())
            return kind == CellKind::Integer ? QStringLiteral("0") : QStringLiteral("General");
        QStringList sections;
        for (const QString &section : mask.split(QLatin1Char(';')))
            sections << numberSection(section);
        return sections.join(QLatin1Char(';'));
    }
    case CellKind::Date:
        return mask.trimmed().isEmpty() ? QStringLiteral("dd/mm/yyyy") : dateFormat(mask);
    case CellKind::DateTime:
        return mask.trimmed().isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : dateFormat(mask);
    case CellKind::Text:
    case CellKind::Boolean:
        break;
    }
    return {};
}

} // namespace framework
