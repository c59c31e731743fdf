#include "platform/report/displayformat.h"

#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace platform::report {

QLocale DisplayFormat::defaultLocale()
{
    return platform::db::displayLocale();
}

QString DisplayFormat::roundedDecimal(double value, int decimals)
{
    return platform::db::roundedDecimal(value, decimals);
}

QString DisplayFormat::formatNumber(double value, const QString& mask, const QLocale& locale)
{
    return platform::db::formatNumber(value, mask, locale);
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
    if (platform::db::isNumberType(value.typeId())) {
        if (!mask.isEmpty())
            return formatNumber(value.toDouble(), mask, locale);
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            if (!text.contains(QLatin1Char('e')))
                text.replace(QLatin1Char('.'), locale.decimalPoint());
            return text;
        }
        return value.toString();
    }
    switch (value.typeId()) {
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
