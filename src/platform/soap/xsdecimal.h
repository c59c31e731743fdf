#pragma once

#include <QString>

namespace platform::soap {

/// An xsd:decimal member object. It keeps the decimal digits as text, so a
/// value read from a response goes back out digit for digit and no binary
/// rounding ever touches it.
///
/// Text form: optional "-", digits, optionally "." and digits; no exponent, no
/// thousands separator, never a comma. A leading "+" and leading zeros are
/// dropped on input. From a double the shortest text that reads back as the
/// same double is used ("0.1", not "0.1000000000000000055").
class XSDecimal
{
public:
    XSDecimal();
    /// Throws SoapError when the text is no xsd:decimal.
    explicit XSDecimal(const QString &text);
    static XSDecimal fromDouble(double value);

    QString toXml() const { return m_text; }
    double toDouble() const;
    bool fromXml(const QString &text);

private:
    QString m_text;
};

} // namespace platform::soap
