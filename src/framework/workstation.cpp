/*
 * Chooses between the remote client's name, read from the environment, and the local host name.
 */
#include "workstation.h"

#include <QSysInfo>

namespace framework {

QString escolheNomeComputador(const QString &clientName, const QString &computerName)
{
    const QString trimmed = clientName.trimmed();
    // Length is tested after trimming: "PC1" has three characters and gives the computer's name,
    // while "pc01" passes and becomes "PC01".
    const bool useComputer = trimmed.isEmpty() || trimmed == QLatin1String("Console")
                             || trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4
                             || clientName.contains(QLatin1Char('?')) || clientName.contains(QChar(0x00FF));
    return (useComputer ? computerName : clientName).toUpper();
}

QString RetornaNomeComputador()
{
    return escolheNomeComputador(qEnvironmentVariable("ClientName"), QSysInfo::machineHostName());
}

} // namespace framework
