#pragma once

#include <QHash>
#include <QString>

namespace entry {

// The grid texts of the installation: an optional INI file beside the host
// program ("traducaodevexpress.ini") whose first language section replaces
// built-in grid texts (its keys are the texts' names). Without the file the
// built-in texts stay.
class GridLocalizer {
public:
    // Loads the file when it exists; returns whether it was loaded.
    bool load(const QString &path);
    bool isActive() const { return m_active; }
    // The text for a name, or fallback when the file does not give it.
    QString text(const QString &name, const QString &fallback) const;
    // Every text the file gives, by name.
    const QHash<QString, QString> &texts() const { return m_texts; }

private:
    bool m_active = false;
    QHash<QString, QString> m_texts;
};

} // namespace entry
