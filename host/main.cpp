// The stand-in host of the ERP: it logs in, hands its session to the
// plug-in exactly as the ERP does and opens the purchase-order planner.

#include "handover.h"
#include "hostoptions.h"
#include "pluginlibrary.h"

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <libpq-fe.h>

#include <cstdlib>

namespace {

// The result doubles as the exit code, so a caller can return it directly or keep it in status
// until the clean-up is done.
int fail(const QString &message)
{
    QTextStream(stderr) << message << Qt::endl;
    return 1;
}

// Counts the language changes the library makes, for --verbose.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;
    // A filter on the application sees the events of every object in its thread. Testing for qApp
    // counts a change once instead of once more for each widget told of it. Returning false lets
    // every event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

// A failed query gives -1, which keeps it apart from a count of 0.
int handOverRowsLeft(PGconn *conn)
{
    PGresult *res = PQexec(conn, "SELECT count(*) FROM xarvo.xarvo_session WHERE name LIKE '*BDE*%'");
    const int rows = PQresultStatus(res) == PGRES_TUPLES_OK ? atoi(PQgetvalue(res, 0, 0)) : -1;
    PQclear(res);
    return rows;
}

// openPlanner returns nothing, so the window is found by its object name. Null means that no
// visible top-level window bears it.
QWidget *plannerWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_OrdemCompra") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Created before parsing because app.arguments() supplies the list, and before the library
    // opens any widget.
    QApplication app(argc, argv);
    host::HostOptions options;
    QString error;
    if (!host::parseHostOptions(app.arguments(), options, error))
        return fail(error);

    PGconn *conn = PQconnectdb(options.dsn.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The text belongs to conn, so it is copied before PQfinish; a failed connection must be
        // finished as well.
        const QString message = QString::fromUtf8(PQerrorMessage(conn));
        PQfinish(conn);
        return fail(QStringLiteral("cannot connect: %1").arg(message));
    }
    int status = 0;
    {
        // The inner scope destroys plugin before PQfinish below, so LibExit runs while the
        // connection handed to the library is still open.
        host::PluginLibrary plugin;
        // The rows go in before the library is loaded, so they are in place when dbSync passes it
        // the same connection.
        if (!host::writeHandOverRows(conn, host::sessionParameters(conn, options.language, options.company), error)) {
            status = fail(QStringLiteral("cannot hand over the session: %1").arg(error));
        } else if (!plugin.load(options.library, error)) {
            status = fail(QStringLiteral("cannot load the library: %1").arg(error));
        } else {
            LanguageChangeCounter languageChanges;
            // Installed ahead of dbSync so that language changes made during that call are
            // counted.
            app.installEventFilter(&languageChanges);
            plugin.dbSync(conn);
            if (options.verbose) {
                QTextStream(stdout) << "hand-over rows left: " << handOverRowsLeft(conn) << Qt::endl;
                QTextStream(stdout) << "language changes: " << languageChanges.count << Qt::endl;
            }
            if (options.screenshot.isEmpty()) {
                plugin.openPlanner(options.modal);
                // Without a visible planner there would be no window whose closing could end
                // exec().
                if (!options.modal && plannerWindow()) {
                    // Modeless: the planner lives on the host's message loop until closed.
                    app.setQuitOnLastWindowClosed(true);
                    app.exec();
                }
            } else {
                plugin.openPlanner(false);
                QWidget *planner = plannerWindow();
                if (!planner) {
                    status = fail(QStringLiteral("the planner did not open"));
                } else {
                    planner->resize(1400, 800);
                    // Handling one event can post others, such as layout and paint requests, so
                    // several rounds run before the window is grabbed.
                    for (int i = 0; i < 5; ++i)
                        app.processEvents();
                    if (!planner->grab().save(options.screenshot))
                        status = fail(QStringLiteral("cannot write %1").arg(options.screenshot));
                    else
                        QTextStream(stdout) << "planner rendered to " << options.screenshot << Qt::endl;
                    planner->close();
                    // Handles what close() has posted while the library's code is still mapped.
                    app.processEvents();
                }
            }
            // Leaves the handle null, so the destructor's own unload() does nothing.
            plugin.unload();
        }
    }
    PQfinish(conn);
    return status;
}
