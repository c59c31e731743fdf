#pragma once

#include <QDateTime>
#include <QString>

namespace platform::soap {

/// An xsd:dateTime member object.
///
/// Text form written: "yyyy-MM-ddTHH:mm:ss", then ".zzz" only when the
/// milliseconds are not zero, then the zone: "Z" for UTC, else "+hh:mm" /
/// "-hh:mm" (a local time is written with its offset at that instant), so the
/// peer always gets an unambiguous instant. Read: any xsd:dateTime form;
/// fractions beyond milliseconds are cut; a value without zone is taken as
/// local time, as the services that omit the zone mean their own (local) clock.
class XSDateTime
{
public:
    XSDateTime() = default;
    explicit XSDateTime(const QDateTime &value) : m_value(value) {}

    QDateTime value() const { return m_value; }
    void setValue(const QDateTime &value) { m_value = value; }

    QString toXml() const;
    /// Parses the text; returns false (and leaves the value) when it is no xsd:dateTime.
    bool fromXml(const QString &text);

private:
    QDateTime m_value;
};

} // namespace platform::soap
