#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace platform::report {

/// Display masks of report fields, in the picture style the layouts use.
///
/// Number masks: "0" a digit always shown, "#" a digit shown when
/// significant, "," (anywhere in the integer part) thousands grouping, "."
/// the decimal point; any other character before or after the digits is
/// copied as it stands ("R$ #,##0.00", "##,###,##0.00%": the percent sign is
/// only text, the value is not multiplied). Up to three sections separated by
/// ";" give the positive, negative and zero forms; a negative section prints
/// the absolute value. The value is rounded to the decimals the mask shows,
/// half to even on its shortest decimal text (2.675 → 2,68; 2.665 → 2,66),
/// the same rule as every other rounding of money and weights. The group and
/// decimal characters come from the locale, Brazilian Portuguese by default
/// ("1.234.567,89"); numbers are only ever turned into text here for display.
///
/// Date and time masks: "DD" day, "MM" month (minutes when it follows an
/// hour or precedes seconds), "YYYY"/"YY" year, "HH" hour, "NN" minutes, "SS"
/// seconds, in either case; other characters are copied ("DD/MM/YYYY",
/// "HH:MM").
class DisplayFormat {
public:
    static QLocale defaultLocale();

    static QString formatNumber(double value, const QString& mask, const QLocale& locale = defaultLocale());
    static QString formatDateTime(const QDateTime& value, const QString& mask);
    /// Formats whatever a data source holds: numbers and dates through the
    /// mask (a number without mask in its shortest form with the locale's
    /// decimal character, a date as "DD/MM/YYYY", a date and time as
    /// "DD/MM/YYYY HH:NN:SS"), text as it stands, null as empty text.
    static QString format(const QVariant& value, const QString& mask = QString(),
                          const QLocale& locale = defaultLocale());

    /// \a value rounded half to even at \a decimals on its shortest decimal
    /// text, as a plain decimal string ("-1234.50"): the digits the masks print.
    static QString roundedDecimal(double value, int decimals);
};

}  // namespace platform::report
