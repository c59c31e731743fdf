#pragma once

#include <QLabel>
#include <QString>

namespace payables {

// A caption of the title editor, named when a test or a rule must find it.
inline QLabel *rotulo(const QString &texto, QWidget *parent, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace payables
