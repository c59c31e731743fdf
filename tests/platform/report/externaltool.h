#pragma once

#include <QString>
#include <QStringList>

namespace xarvo::test {

/// Runs \a program with \a arguments and returns its standard output
/// (empty when it cannot run); the exit code goes to \a exitCode.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

}  // namespace xarvo::test
