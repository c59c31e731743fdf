#pragma once

#include "scriptedmessages.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Small helpers the order suites share.
namespace ordertest {

// The texts of the messages shown, in order.
inline QStringList textos(const uitest::ScriptedMessages &messages)
{
    QStringList t;
    for (const auto &r : messages.shown())
        t << r.text;
    return t;
}

// A demo role's password, from the password file of the private cluster.
inline QString senhaDe(const QString &role)
{
    QFile file(QString::fromLocal8Bit(qgetenv("PGPASSFILE")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(':');
        if (fields.size() >= 5 && fields.at(3) == role)
            return fields.mid(4).join(':');
    }
    return {};
}

} // namespace ordertest
