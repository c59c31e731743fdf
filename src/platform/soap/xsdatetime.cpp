/*
 * Converts between a QDateTime and its XML schema text. Writing derives the zone suffix from the
 * value's own offset. Reading splits the text with one pattern, checks date and time, and stores
 * the result only when all of that has passed.
 */
#include "xsdatetime.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace platform::soap {

QString XSDateTime::toXml() const
{
    if (!m_value.isValid())
        return QString();
    const QDateTime v = m_value;
    QString text = v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Padded to three digits, since 7 ms must become ".007" and not ".7".
    if (v.time().msec() != 0)
        text += QStringLiteral(".%1").arg(v.time().msec(), 3, 10, QLatin1Char('0'));
    if (v.timeSpec() == Qt::UTC)
        return text + QLatin1Char('Z');
    const int offset = v.offsetFromUtc();
    // Sign and size are split so that the minus appears once: an offset of -12600 seconds gives
    // 210 minutes and the text "-03:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    text += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

bool XSDateTime::fromXml(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(-?\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|[+-]\d{2}:\d{2})?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int hour = m.captured(4).toInt();
    // Brings the fraction to whole milliseconds: "5" becomes "500" and "1239" becomes "123".
    QString fraction = m.captured(7).left(3);
    while (!fraction.isEmpty() && fraction.size() < 3)
        fraction += QLatin1Char('0');
    bool endOfDay = false;
    // The schema allows 24:00:00 for the end of a day, but QTime rejects hour 24. It is read as
    // 00:00:00 and moved one day on below.
    if (hour == 24 && m.captured(5).toInt() == 0 && m.captured(6).toInt() == 0) {
        hour = 0;
        endOfDay = true;
    }
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    const QString zone = m.captured(8);
    QDateTime value;
    if (zone.isEmpty())
        value = QDateTime(date, time, Qt::LocalTime);
    else if (zone == QLatin1String("Z"))
        value = QDateTime(date, time, Qt::UTC);
    else {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        const int offset = sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60);
        value = QDateTime(date, time, QTimeZone(offset));
    }
    if (endOfDay)
        value = value.addDays(1);
    m_value = value;
    return true;
}

} // namespace platform::soap
