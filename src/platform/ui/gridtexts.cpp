#include "platform/ui/gridtexts.h"

namespace platform::ui {

namespace {
// Read and written on the user-interface thread only.
QHash<QString, QString> &installationTexts()
{
    static QHash<QString, QString> texts;
    return texts;
}
} // namespace

QString gridText(const char *name, const QString &builtIn)
{
    return installationTexts().value(QString::fromLatin1(name), builtIn);
}

void setGridTexts(const QHash<QString, QString> &texts)
{
    installationTexts() = texts;
}

} // namespace platform::ui
