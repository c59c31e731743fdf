/*
 * Pushes an override cursor when the database session turns busy and pops it when it turns idle,
 * so both calls must pair up.
 */
#include "platform/ui/busycursor.h"

#include "platform/db/session.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

void installBusyCursor()
{
    platform::db::Session::setBusyHook([](bool busy) {
        // Override cursors need a GUI application.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void removeBusyCursor()
{
    platform::db::Session::setBusyHook({});
}

} // namespace platform::ui
