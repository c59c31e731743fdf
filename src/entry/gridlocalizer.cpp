/*
 * Reads the name=text lines of an INI file's first section into a hash that is searched by name.
 */
#include "gridlocalizer.h"

#include <QFile>
#include <QTextStream>

namespace entry {

bool GridLocalizer::load(const QString &path)
{
    // Cleared before opening, so a failed reload leaves no old texts.
    m_active = false;
    m_texts.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Language number 1 of the file is its first section, in file order.
    QTextStream in(&file);
    int sections = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            if (++sections > 1)
                break;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without a name are skipped, and only the first "=" separates: "a=b=c" stores "b=c"
        // under "a".
        if (sections == 1 && eq > 0)
            m_texts.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    m_active = sections > 0;
    return m_active;
}

QString GridLocalizer::text(const QString &name, const QString &fallback) const
{
    return m_texts.value(name, fallback);
}

} // namespace entry
