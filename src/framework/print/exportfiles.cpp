/*
 * Helps exports to choose file names, put a finished file in place and open it. An export can
 * write to the name from temporarySibling and then hand both names to replaceFile, so the target
 * is not touched while the data is still being written. abreArquivo goes through one replaceable
 * opener shared by the whole process.
 */
#include "framework/print/exportfiles.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <stdexcept>

namespace framework {

using platform::ui::MessageButtons;
using platform::ui::Messages;
using platform::ui::MessageType;

namespace {

FileOpener &opener()
{
    static FileOpener current;
    return current;
}

QString uniqueSuffix()
{
    // The Id128 form is 32 hexadecimal digits without braces or dashes, so the part kept is fit
    // for a file name.
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

bool confirmaSobrescrita(const QString &path, QWidget *parent)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString text = QCoreApplication::translate("TF_Print_Form5", "O Arquivo informado já existe. ")
        + QLatin1Char('\n')
        + QCoreApplication::translate("TF_Print_Form5", "Deseja sobrescrever o arquivo existente?");
    // Any answer other than Yes, such as closing the message, counts as a refusal.
    return Messages::show(MessageType::Warning, text, MessageButtons::YesNo, parent) == platform::ui::mrYes;
}

QString caminhoTemporario(const QString &base, const QString &suffix)
{
    const QDir dir(QDir::tempPath());
    QString path;
    do {
        path = dir.filePath(QStringLiteral("%1-%2.%3").arg(base, uniqueSuffix(), suffix));
    } while (QFileInfo::exists(path));
    return path;
}

QString comExtensao(const QString &path, const QString &suffix)
{
    // suffix comes without its dot. With "pdf", "a.PDF" stays as it is and "a.txt" becomes
    // "a.txt.pdf".
    const QString ending = QLatin1Char('.') + suffix;
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

QString temporarySibling(const QString &path)
{
    const QFileInfo info(path);
    QString sibling;
    do {
        // Staying in the target's folder lets replaceFile finish with a rename inside one
        // directory.
        sibling = info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName(), uniqueSuffix()));
    } while (QFileInfo::exists(sibling));
    return sibling;
}

void replaceFile(const QString &temporary, const QString &target)
{
    // QFile::rename does not overwrite, so an existing target has to go first. If it cannot be
    // removed it stays as it was, and only the temporary file is deleted.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temporary);
        throw std::runtime_error("não foi possível substituir o arquivo " + target.toStdString()
                                 + " (está aberto em outro programa?)");
    }
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw std::runtime_error("não foi possível gravar o arquivo " + target.toStdString());
    }
}

FileOpener setFileOpener(FileOpener newOpener)
{
    // The previous opener is handed back so that the caller can install it again afterwards.
    FileOpener previous = std::move(opener());
    opener() = std::move(newOpener);
    return previous;
}

bool abreArquivo(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace framework
