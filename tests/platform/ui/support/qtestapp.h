#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace uitest {

// Makes sure the process has a QApplication (tests run under the offscreen
// platform): suites built WIDGETS have one from their main() and this does
// nothing; others get one created on first use. Call it from every fixture
// that touches widgets.
void ensureApplication();

} // namespace uitest

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    *os << '[' << lines.join(QStringLiteral(" | ")).toStdString() << ']';
}
