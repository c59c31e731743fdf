#pragma once

#include <QString>

namespace host {

// What the stand-in host was asked to do on its command line.
struct HostOptions {
    QString dsn;            // libpq connection string of the operator's session
    QString library;        // path of the plug-in library to load
    QString screenshot;     // when set: open modeless, render the planner into this PNG and quit
    int language = 1;       // 1 Portuguese, 2 Spanish, 3 English
    int company = 0;        // default company handed over (0 = the user's own)
    bool modal = true;
    bool verbose = false;   // say what the hand-over left behind
};

// Parses the arguments; on a usage error returns false with a message.
bool parseHostOptions(const QStringList &arguments, HostOptions &options, QString &error);

} // namespace host
