/*
 * Gives reports the same number and date formatting as the database layer by forwarding to it,
 * adding only the handling of nulls and of the report's locale.
 */
#include "platform/report/displayformat.h"

#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"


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
    return platform::db::formatDisplay(value, mask);
}

QString DisplayFormat::format(const QVariant& value, const QString& mask, const QLocale& locale)
{
    // Must come first: a null number would otherwise convert to 0 and print as a value.
    if (!value.isValid() || value.isNull())
        return QString();
    // Numbers take the report's locale; everything else shows as in the grids.
    if (platform::db::isNumberType(value.typeId())) {
        if (!mask.isEmpty())
            return formatNumber(value.toDouble(), mask, locale);
        // Without a mask the locale is not passed on, so the decimal comma is swapped afterwards:
        // "2,5" becomes "2.5" where the locale uses a point.
        QString text = platform::db::formatDisplay(value, mask);
        return text.replace(QLatin1Char(','), locale.decimalPoint());
    }
    return platform::db::formatDisplay(value, mask);
}

}  // namespace platform::report
