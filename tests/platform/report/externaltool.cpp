/*
 * Runs an external program, waits at most two minutes for it to end and returns its standard
 * output decoded as UTF-8.
 */
#include "externaltool.h"

#include <QProcess>

namespace xarvo::test {

QString runTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    // A program that did not start or outlasted the wait reports -1.
    if (exitCode)
        *exitCode = finished ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace xarvo::test
