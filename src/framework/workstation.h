#pragma once

#include <QString>

namespace framework {

// The name of the user's workstation in upper case: the remote-desktop
// client's name ("ClientName") when it is a real name, else this computer's.
QString RetornaNomeComputador();

// The rule itself, for a given client name and computer name.
QString escolheNomeComputador(const QString &clientName, const QString &computerName);

} // namespace framework
