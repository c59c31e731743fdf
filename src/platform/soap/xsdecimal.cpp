/*
 * Holds a decimal number as normalized text, so that values pass through without binary rounding.
 * Both the text constructor and fromDouble go through fromXml, which sets the one form that is
 * stored.
 */
#include "xsdecimal.h"

#include "soaperror.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace platform::soap {

XSDecimal::XSDecimal()
    : m_text(QStringLiteral("0"))
{
}

XSDecimal::XSDecimal(const QString &text)
{
    if (!fromXml(text))
        throw SoapError(QStringLiteral("\"%1\" is not a decimal number").arg(text));
}

XSDecimal XSDecimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw SoapError(QStringLiteral("a decimal cannot hold %1").arg(value));
    // 'f' with the shortest representation never uses an exponent.
    XSDecimal d;
    d.fromXml(QString::number(value, 'f', QLocale::FloatingPointShortest));
    return d;
}

double XSDecimal::toDouble() const
{
    return m_text.toDouble();
}

bool XSDecimal::fromXml(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const auto m = form.match(text);
    // The pattern makes both digit groups optional, so "", "." and "-" match it and are turned
    // away here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    QString whole = m.captured(2);
    // Stops at one digit, so "007" becomes "7" and "000" becomes "0". Zeros after the point are
    // kept.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString result = whole;
    if (!m.captured(3).isEmpty())
        result += QLatin1Char('.') + m.captured(3);
    // Zero never carries a sign: "-0.00" is stored as "0.00".
    const bool zero = !result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (m.captured(1) == QLatin1String("-") && !zero)
        result.prepend(QLatin1Char('-'));
    m_text = result;
    return true;
}

} // namespace platform::soap
