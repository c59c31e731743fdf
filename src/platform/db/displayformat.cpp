/*
 * Formats values as display text, guided by an optional mask. formatDisplay chooses by the type of
 * the value: dates and times go through qtDateFormat, which translates the mask for Qt, and
 * numbers with a mask go to formatNumber. That function picks a mask section, has the value
 * rounded to a digit string and then trims, pads and groups the digits as text. The sign and the
 * zero section follow the rounded digits, so a value that rounds to zero shows no minus sign.
 */
#include "platform/db/displayformat.h"

#include "platform/db/numeric.h"
#include "platform/db/pgvalue.h"

#include <QDate>
#include <QStringList>
#include <QDateTime>

#include <charconv>
#include <vector>
#include <cmath>

namespace platform::db {

namespace {

// Signs and decimal points are skipped, so "0.00" counts as zero.
bool hasNonZeroDigit(QStringView text)
{
    for (QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

// One section of a number mask, taken apart. "R$ #,##0.0#" gives the prefix "R$ ", minInteger 1,
// minDecimals 1, maxDecimals 2 and grouping on.
struct NumberMask {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

NumberMask parseNumberMask(const QString &section)
{
    NumberMask m;
    // Text before the first placeholder and after the last one is literal; what lies between
    // belongs to the number.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (isDigitPlaceholder(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        // With no placeholder the section is plain text. As a zero section, "-" prints just "-",
        // because formatNumber strips the lone 0 when minInteger is 0.
        m.prefix = section;
        return m;
    }
    // A leading grouping comma or decimal point belongs to the digits.
    while (first > 0 && (section.at(first - 1) == QLatin1Char(',') || section.at(first - 1) == QLatin1Char('.')))
        --first;
    m.prefix = section.left(first);
    m.suffix = section.mid(last + 1);
    const QString digits = section.mid(first, last - first + 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString fractionPart = point < 0 ? QString() : digits.mid(point + 1);
    // Only zeros count here. The number of "#" before the point sets no limit, as integer digits
    // are never cut off.
    m.minInteger = static_cast<int>(integerPart.count(QLatin1Char('0')));
    m.grouping = integerPart.contains(QLatin1Char(','));
    m.minDecimals = static_cast<int>(fractionPart.count(QLatin1Char('0')));
    m.maxDecimals = m.minDecimals + static_cast<int>(fractionPart.count(QLatin1Char('#')));
    return m;
}

QString groupDigits(const QString &digits, const QString &separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: for "1234567" a separator goes in where 6 and 3 digits remain,
        // giving "1.234.567" with a dot. The test on i keeps one from leading the text.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString qtDateFormat(const QString &mask)
{
    // Runs of one letter are tokens; "mm" right after an hour or right before
    // seconds means minutes ("hh:mm", "mm:ss"), elsewhere months.
    struct Run {
        qsizetype start;
        qsizetype length;
        QChar upper;
    };
    std::vector<Run> runs;
    for (qsizetype i = 0; i < mask.size();) {
        qsizetype j = i;
        // Case is ignored, so "DD" and "dd" form the same token.
        while (j < mask.size() && mask[j].toUpper() == mask[i].toUpper())
            ++j;
        runs.push_back({i, j - i, mask[i].toUpper()});
        i = j;
    }
    auto isToken = [](QChar u) { return QStringLiteral("DYMHNSZ").contains(u); };
    // Finds the nearest token in one direction, passing over separators such as ":" or "/", and
    // returns a null QChar if there is none. The index is signed so that stepping down past 0 ends
    // the loop.
    auto neighbour = [&](size_t at, int step) {
        for (long k = long(at) + step; k >= 0 && k < long(runs.size()); k += step)
            if (isToken(runs[size_t(k)].upper))
                return runs[size_t(k)].upper;
        return QChar();
    };
    QString out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run &run = runs[r];
        const QChar u = run.upper;
        QChar q;
        // In "dd/mm/yyyy hh:mm" the first "mm" stands between D and Y and becomes "MM"; the second
        // follows H and stays "mm". N means minutes wherever it stands.
        if (u == QLatin1Char('D')) q = QLatin1Char('d');
        else if (u == QLatin1Char('Y')) q = QLatin1Char('y');
        else if (u == QLatin1Char('M'))
            q = neighbour(r, -1) == QLatin1Char('H') || neighbour(r, 1) == QLatin1Char('S') ? QLatin1Char('m')
                                                                                             : QLatin1Char('M');
        else if (u == QLatin1Char('H')) q = QLatin1Char('H');
        else if (u == QLatin1Char('N')) q = QLatin1Char('m');
        else if (u == QLatin1Char('S')) q = QLatin1Char('s');
        else if (u == QLatin1Char('Z')) q = QLatin1Char('z');
        // Letters that are no token are put in quotes, or Qt could read them as format codes: "T"
        // becomes "'T'". Other separators are copied as they are.
        if (!q.isNull())
            out += QString(run.length, q);
        else if (mask[run.start].isLetter() || mask[run.start] == QLatin1Char('\''))
            out += QLatin1Char('\'') + QString(mask.mid(run.start, run.length)).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else
            out += mask.mid(run.start, run.length);
    }
    return out;
}

} // namespace

QLocale displayLocale()
{
    // Fixed, so the output does not change with the machine's regional settings.
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Rounds half to even on the shortest decimal text of the value, not on its binary expansion. With
// two decimals 2.675 becomes "2.68" (7 is odd) and 2.665 becomes "2.66" (6 is even). The result
// uses a point and has exactly the given number of decimals, which must be zero or more.
QString roundedDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Fixed notation of a double can need over 300 characters, at either end of its range.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (fraction.size() > decimals) {
        const int next = fraction.at(decimals).digitValue();
        const bool restNonZero = hasNonZeroDigit(QStringView(fraction).mid(decimals + 1));
        QString kept = integer + fraction.left(decimals);
        const bool lastOdd = kept.at(kept.size() - 1).digitValue() % 2 == 1;
        // A 5 followed by any non-zero digit is more than half and goes up whatever the digit
        // before it.
        const bool up = next > 5 || (next == 5 && (restNonZero || lastOdd));
        if (up) {
            qsizetype i = kept.size() - 1;
            // Carries through the nines: 9.995 with two decimals is kept as "999", turns into
            // "000" and gains a leading 1.
            while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            }
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
            else
                kept[i] = QChar(kept.at(i).unicode() + 1);
        }
        // Split from the right, because a carry may have added a digit: "1000" gives "10" and
        // "00".
        integer = kept.left(kept.size() - decimals);
        fraction = kept.right(decimals);
    } else {
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    }
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // Tested after rounding, so -0.004 with two decimals gives "0.00" without a sign.
    const bool zero = !hasNonZeroDigit(integer) && !hasNonZeroDigit(fraction);
    QString out = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    out += integer;
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

QString formatNumber(double value, const QString &mask, const QLocale &locale)
{
    const QStringList sections = mask.split(QLatin1Char(';'));
    QString section = sections.at(0);
    bool printSign = true;
    // An empty second section falls back to the first, with a minus sign. A filled one brings its
    // own marking, so "(0.00)" shows -12.5 as "(12,50)" in the Brazilian locale.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        printSign = false;
    }
    NumberMask m = parseNumberMask(section);
    QString rounded = roundedDecimal(value, m.maxDecimals);
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    if (negative)
        rounded.remove(0, 1);
    // Zero is judged on the rounded digits: 0.004 under "0.00;;-" takes the third section and
    // prints "-".
    const bool zero = !hasNonZeroDigit(rounded);
    if (zero && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        m = parseNumberMask(sections.at(2));
        // The zero section may ask for a different number of decimals, so the digits are made
        // again.
        rounded = roundedDecimal(0.0, m.maxDecimals);
        printSign = false;
    }
    const qsizetype point = rounded.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? rounded : rounded.left(point);
    QString fraction = point < 0 ? QString() : rounded.mid(point + 1);
    // Drops only the decimals the mask marks as optional: under "0.##", 1.50 becomes "1,5" and
    // 2.00 becomes "2", with no decimal sign left over.
    while (fraction.size() > m.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Leading zeros are removed and then put back as the mask asks: 0.5 gives ",50" under "#.00"
    // and "0,50" under "0.00".
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() < m.minInteger)
        integer.prepend(QString(m.minInteger - integer.size(), QLatin1Char('0')));
    // Comes after the padding, so filled-in zeros are grouped too.
    if (m.grouping)
        integer = groupDigits(integer, locale.groupSeparator());

    QString out;
    // The sign goes before the prefix: -5 under "R$ 0.00" is "-R$ 5,00".
    if (negative && printSign)
        out += QLatin1Char('-');
    out += m.prefix + integer;
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    out += m.suffix;
    return out;
}

QString formatDisplay(const QVariant &value, const QString &mask)
{
    if (!value.isValid())
        return {};
    const int id = value.typeId();
    if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime) {
        // All three types become a QDateTime so that one mask routine serves them. A date gets
        // midnight and a time gets a filler day, which shows only if the mask asks for date parts.
        const QDateTime dt = id == QMetaType::QDate   ? QDateTime(value.toDate(), QTime(0, 0))
                             : id == QMetaType::QTime ? QDateTime(QDate(2000, 1, 1), value.toTime())
                                                      : value.toDateTime();
        if (!dt.isValid())
            return {};
        if (mask.isEmpty()) {
            return id == QMetaType::QDate   ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                   : id == QMetaType::QTime ? dt.toString(QStringLiteral("HH:mm:ss"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        return dt.toString(qtDateFormat(mask));
    }
    if (isNumberType(value.typeId())) {
        if (mask.isEmpty()) {
            // Without a mask a floating-point value gets a decimal comma but no grouping; other
            // number types use their plain text.
            if (id == QMetaType::Double || id == QMetaType::Float)
                return QString::fromLatin1(shortestText(value.toDouble())).replace(QLatin1Char('.'), QLatin1Char(','));
            return value.toString();
        }
        return formatNumber(value.toDouble(), mask, displayLocale());
    }
    // These words are fixed, and any mask is ignored for Booleans and for the types below.
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace platform::db
