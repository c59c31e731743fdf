/*
 * Keeps the parameters as raw lines and searches them at each request.
 */
#include "sessionparameters.h"

namespace entry {

// Splitting an empty text would give one empty line, so it is handled apart.
SessionParameters::SessionParameters(const QString &text)
    : m_lines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')))
{
}

QString SessionParameters::value(const QString &key) const
{
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The key must match exactly, including case and blanks; "K=a=b" yields "a=b".
        if (eq >= 0 && line.left(eq) == key)
            return line.mid(eq + 1);
    }
    return {};
}

bool SessionParameters::contains(const QString &key) const
{
    for (const QString &line : m_lines)
        if (line.startsWith(key + QLatin1Char('=')))
            return true;
    return false;
}

int SessionParameters::language() const
{
    bool ok = false;
    const int language = value(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    // "LANGUAGE=2" gives 2, while "LANGUAGE=" or "LANGUAGE=x" gives 1.
    return ok ? language : 1;
}

double SessionParameters::defaultCompany() const
{
    bool ok = false;
    const double company = value(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? company : 1.0;
}

} // namespace entry
