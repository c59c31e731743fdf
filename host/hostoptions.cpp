/*
 * Turns the host's argument list into HostOptions in one pass from left to right. Options with a
 * value consume the following argument, while switches stand alone. The first mistake ends the
 * pass with a message in error; fields set before it keep their new values, so options is complete
 * only after a true result.
 */
#include "hostoptions.h"

#include <QStringList>

namespace host {

bool parseHostOptions(const QStringList &arguments, HostOptions &options, QString &error)
{
    // Argument 0 is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Advancing i here keeps the loop from reading the value as an option of its own. The
        // value is not inspected, so one that begins with dashes is taken too.
        auto value = [&](QString &target) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            target = arguments.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--dsn")) {
            if (!value(options.dsn))
                return false;
        } else if (arg == QLatin1String("--library")) {
            if (!value(options.library))
                return false;
        } else if (arg == QLatin1String("--screenshot")) {
            if (!value(options.screenshot))
                return false;
            // The host must get control back while the planner is still open, in order to render
            // it.
            options.modal = false;
        } else if (arg == QLatin1String("--language")) {
            if (!value(text))
                return false;
            bool ok = false;
            options.language = text.toInt(&ok);
            if (!ok) {
                error = QStringLiteral("--language takes 1, 2 or 3");
                return false;
            }
        } else if (arg == QLatin1String("--company")) {
            if (!value(text))
                return false;
            bool ok = false;
            options.company = text.toInt(&ok);
            if (!ok) {
                error = QStringLiteral("--company takes a company code");
                return false;
            }
        } else if (arg == QLatin1String("--verbose")) {
            options.verbose = true;
        } else if (arg == QLatin1String("--modeless")) {
            options.modal = false;
        } else {
            error = QStringLiteral("unknown argument %1").arg(arg);
            return false;
        }
    }
    // Checked after the loop so that the two required options may come in any order; an empty
    // value counts as missing.
    if (options.dsn.isEmpty() || options.library.isEmpty()) {
        error = QStringLiteral("usage: compragado-host --dsn CONNINFO --library PATH "
                               "[--language N] [--company N] [--modeless] [--verbose] [--screenshot FILE.png]");
        return false;
    }
    return true;
}

} // namespace host
