#pragma once

#include <QString>
#include <QStringList>

namespace entry {

// The host's session parameters as "KEY=value" lines ("SERVER NAME",
// "USER NAME", "DEFAULT COMPANY", "LANGUAGE").
class SessionParameters {
public:
    SessionParameters() = default;
    explicit SessionParameters(const QString &text);

    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // The value of the first line with that key; empty when there is none.
    QString value(const QString &key) const;
    bool contains(const QString &key) const;

    // "LANGUAGE" as an integer; 1 when missing or not an integer.
    int language() const;
    // "DEFAULT COMPANY" as a number; 1 when missing or not a number.
    double defaultCompany() const;

private:
    QStringList m_lines;
};

} // namespace entry
