#include "purchase_orders/settlement/tickets/ticketnumbers.h"

#include "platform/db/numeric.h"

#include <QTime>

#include <charconv>
#include <stdexcept>

namespace purchase_orders::tickets {

NumberMask::NumberMask(const char* mask)
{
    bool decimals = false;
    for (const char* c = mask; *c; ++c) {
        switch (*c) {
        case '.':
            decimals = true;
            break;
        case ',':
            m_grouping = !decimals;
            break;
        case '0':
            if (decimals)
                ++m_decimals;
            else
                ++m_minInteger;
            break;
        case '#':
            if (decimals)
                ++m_decimals;
            break;
        default:
            break;
        }
    }
}

QString NumberMask::format(double value, const NumberFormat& numbers) const
{
    const double rounded = platform::db::roundHalfEven(value, m_decimals);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, m_decimals);
    const char* begin = buf;
    const char* end = r.ptr;
    bool negative = false;
    if (begin < end && *begin == '-') {
        negative = true;
        ++begin;
    }
    const char* point = begin;
    while (point < end && *point != '.')
        ++point;
    const char* digits = begin;
    while (digits < point && *digits == '0')
        ++digits;
    const int intDigits = int(point - digits);
    bool nonZero = intDigits > 0;
    for (const char* c = point; c < end && !nonZero; ++c)
        nonZero = *c >= '1' && *c <= '9';

    const int width = std::max(intDigits, m_minInteger);
    const int groups = m_grouping ? (width - 1) / 3 : 0;
    const int fraction = m_decimals > 0 ? int(end - point) : 0;  // the point and the decimals
    const bool sign = negative && nonZero;
    QString out(qsizetype(sign) + width + groups + fraction, Qt::Uninitialized);
    QChar* d = out.data();
    if (sign)
        *d++ = QLatin1Char('-');
    for (int i = 0; i < width; ++i) {
        if (m_grouping && i > 0 && (width - i) % 3 == 0)
            *d++ = numbers.group;
        const int fromDigits = i - (width - intDigits);
        *d++ = QLatin1Char(fromDigits >= 0 ? digits[fromDigits] : '0');
    }
    if (m_decimals > 0) {
        *d++ = numbers.decimal;
        for (const char* c = point + 1; c < end; ++c)
            *d++ = QLatin1Char(*c);
    }
    return out;
}

namespace masks {
const NumberMask Integer("0");
const NumberMask Three("000");
const NumberMask Four("0000");
const NumberMask Five("00000");
const NumberMask FourOne("0000.0");
const NumberMask FiveOne("00000.0");
const NumberMask ThreeOne("000.0");
const NumberMask TwoTwo("00.00");
const NumberMask ThreeTwo("000.00");
const NumberMask FourTwo("0000.00");
const NumberMask Grouped("#,##0.00");
const NumberMask Plain("########0.00");
}  // namespace masks

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* pattern : {"H:m", "H:m:s"}) {
        const QTime time = QTime::fromString(t, QLatin1String(pattern));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
    }
    throw std::invalid_argument(QStringLiteral("'%1' não é um horário válido").arg(text).toStdString());
}

}  // namespace purchase_orders::tickets
