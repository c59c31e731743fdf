#include "platform/db/displayformat.h"

#include "platform/db/numeric.h"
#include "platform/db/pgvalue.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>

namespace platform::db {

namespace {

bool isNumberMaskChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString formatNumber(double value, const QString &mask)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isNumberMaskChar(mask[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString pattern = mask.mid(first, last - first + 1);
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int decimals = static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minDecimals = static_cast<int>(fracPart.count(QLatin1Char('0')));

    const double rounded = roundHalfEven(value, decimals);
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(rounded), std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    QString digits = text;
    QString frac;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        digits = text.left(point);
        frac = text.mid(point + 1);
    }
    while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (digits == QLatin1String("0") && minInt == 0)
        digits.clear();
    while (digits.size() < minInt)
        digits.prepend(QLatin1Char('0'));
    QString number = thousands ? groupThousands(digits) : digits;
    if (!frac.isEmpty())
        number += QLatin1Char(',') + frac;
    const bool negative = rounded < 0;
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString qtDateFormat(const QString &mask)
{
    // Runs of one letter are tokens; "mm" right after an hour token means minutes.
    QString out;
    QChar lastToken;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        qsizetype j = i;
        while (j < mask.size() && mask[j].toUpper() == c.toUpper())
            ++j;
        const qsizetype len = j - i;
        const QChar u = c.toUpper();
        QChar q;
        if (u == QLatin1Char('D')) q = QLatin1Char('d');
        else if (u == QLatin1Char('Y')) q = QLatin1Char('y');
        else if (u == QLatin1Char('M')) q = lastToken == QLatin1Char('H') ? QLatin1Char('m') : QLatin1Char('M');
        else if (u == QLatin1Char('H')) q = QLatin1Char('H');
        else if (u == QLatin1Char('N')) q = QLatin1Char('m');
        else if (u == QLatin1Char('S')) q = QLatin1Char('s');
        else if (u == QLatin1Char('Z')) q = QLatin1Char('z');
        if (!q.isNull()) {
            out += QString(len, q);
            lastToken = u;
        } else if (c.isLetter()) {
            out += QLatin1Char('\'') + mask.mid(i, len) + QLatin1Char('\'');
            lastToken = QChar();
        } else {
            out += mask.mid(i, len);
        }
        i = j;
    }
    return out;
}

} // namespace

QString formatDisplay(const QVariant &value, const QString &mask)
{
    if (!value.isValid())
        return {};
    const int id = value.typeId();
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        const QDateTime dt = id == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (!dt.isValid())
            return {};
        if (mask.isEmpty()) {
            return id == QMetaType::QDate ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                          : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        return dt.toString(qtDateFormat(mask));
    }
    if (isNumberType(value.typeId())) {
        if (mask.isEmpty()) {
            if (id == QMetaType::Double || id == QMetaType::Float)
                return QString::fromLatin1(shortestText(value.toDouble())).replace(QLatin1Char('.'), QLatin1Char(','));
            return value.toString();
        }
        return formatNumber(value.toDouble(), mask);
    }
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace platform::db
