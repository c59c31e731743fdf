#include "platform/report/displayformat.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace platform::report {

namespace {

struct NumberMask {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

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

NumberMask parseNumberMask(const QString& section)
{
    NumberMask m;
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (isDigitPlaceholder(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m.prefix = section;
        return m;
    }
    // A leading grouping comma or decimal point belongs to the digits.
    while (first > 0 && (section.at(first - 1) == QLatin1Char(',') || section.at(first - 1) == QLatin1Char('.')))
        --first;
    m.prefix = section.left(first);
    m.suffix = section.mid(last + 1);
    const QString digits = section.mid(first, last - first + 1);
    const int point = digits.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString fractionPart = point < 0 ? QString() : digits.mid(point + 1);
    m.minInteger = integerPart.count(QLatin1Char('0'));
    m.grouping = integerPart.contains(QLatin1Char(','));
    m.minDecimals = fractionPart.count(QLatin1Char('0'));
    m.maxDecimals = m.minDecimals + fractionPart.count(QLatin1Char('#'));
    return m;
}

QString groupDigits(const QString& digits, const QString& separator)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

}  // namespace

QLocale DisplayFormat::defaultLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString DisplayFormat::roundedDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    const int point = text.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (fraction.size() > decimals) {
        const int next = fraction.at(decimals).digitValue();
        const bool restNonZero = hasNonZeroDigit(QStringView(fraction).mid(decimals + 1));
        QString kept = integer + fraction.left(decimals);
        const bool lastOdd = kept.at(kept.size() - 1).digitValue() % 2 == 1;
        const bool up = next > 5 || (next == 5 && (restNonZero || lastOdd));
        if (up) {
            int i = kept.size() - 1;
            while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            }
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
            else
                kept[i] = QChar(kept.at(i).unicode() + 1);
        }
        integer = kept.left(kept.size() - decimals);
        fraction = kept.right(decimals);
    } else {
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    }
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    const bool zero = !hasNonZeroDigit(integer) && !hasNonZeroDigit(fraction);
    QString out = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    out += integer;
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

QString DisplayFormat::formatNumber(double value, const QString& mask, const QLocale& locale)
{
    const QStringList sections = mask.split(QLatin1Char(';'));
    QString section = sections.at(0);
    bool printSign = true;
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        printSign = false;
    }
    NumberMask m = parseNumberMask(section);
    QString rounded = roundedDecimal(value, m.maxDecimals);
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    if (negative)
        rounded.remove(0, 1);
    const bool zero = !hasNonZeroDigit(rounded);
    if (zero && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        m = parseNumberMask(sections.at(2));
        rounded = roundedDecimal(0.0, m.maxDecimals);
        printSign = false;
    }
    const int point = rounded.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? rounded : rounded.left(point);
    QString fraction = point < 0 ? QString() : rounded.mid(point + 1);
    while (fraction.size() > m.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() < m.minInteger)
        integer.prepend(QString(m.minInteger - integer.size(), QLatin1Char('0')));
    if (m.grouping)
        integer = groupDigits(integer, locale.groupSeparator());

    QString out;
    if (negative && printSign)
        out += QLatin1Char('-');
    out += m.prefix + integer;
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    out += m.suffix;
    return out;
}

QString DisplayFormat::formatDateTime(const QDateTime& value, const QString& mask)
{
    if (!value.isValid())
        return QString();
    struct Token {
        QString code;  // upper-case token, empty for literal text
        QString text;
    };
    std::vector<Token> tokens;
    const QString upper = mask.toUpper();
    static const QStringList codes = {QStringLiteral("YYYY"), QStringLiteral("YY"), QStringLiteral("MM"),
                                      QStringLiteral("DD"), QStringLiteral("HH"), QStringLiteral("NN"),
                                      QStringLiteral("SS")};
    for (int i = 0; i < upper.size();) {
        bool matched = false;
        for (const QString& code : codes) {
            if (upper.mid(i, code.size()) == code) {
                tokens.push_back({code, QString()});
                i += code.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (tokens.empty() || !tokens.back().code.isEmpty())
                tokens.push_back({QString(), QString()});
            tokens.back().text += mask.at(i);
            ++i;
        }
    }
    auto neighbourCode = [&](size_t index, int step) {
        for (long j = long(index) + step; j >= 0 && j < long(tokens.size()); j += step)
            if (!tokens[size_t(j)].code.isEmpty())
                return tokens[size_t(j)].code;
        return QString();
    };
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const QString& code = tokens[i].code;
        auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        if (code.isEmpty())
            out += tokens[i].text;
        else if (code == QLatin1String("YYYY"))
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        else if (code == QLatin1String("YY"))
            out += two(date.year() % 100);
        else if (code == QLatin1String("DD"))
            out += two(date.day());
        else if (code == QLatin1String("HH"))
            out += two(time.hour());
        else if (code == QLatin1String("NN"))
            out += two(time.minute());
        else if (code == QLatin1String("SS"))
            out += two(time.second());
        else if (code == QLatin1String("MM"))
            out += (neighbourCode(i, -1) == QLatin1String("HH") || neighbourCode(i, 1) == QLatin1String("SS"))
                ? two(time.minute())
                : two(date.month());
    }
    return out;
}

QString DisplayFormat::format(const QVariant& value, const QString& mask, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        if (!mask.isEmpty())
            return formatNumber(value.toDouble(), mask, locale);
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            if (!text.contains(QLatin1Char('e')))
                text.replace(QLatin1Char('.'), locale.decimalPoint());
            return text;
        }
        return value.toString();
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              mask.isEmpty() ? QStringLiteral("DD/MM/YYYY") : mask);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), mask.isEmpty() ? QStringLiteral("DD/MM/YYYY HH:NN:SS") : mask);
    case QMetaType::QTime:
        return formatDateTime(QDateTime(QDate(2000, 1, 1), value.toTime()),
                              mask.isEmpty() ? QStringLiteral("HH:NN:SS") : mask);
    default:
        return value.toString();
    }
}

}  // namespace platform::report
