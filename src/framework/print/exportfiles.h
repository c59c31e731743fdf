#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace framework {

// Files the exports write and open for the user.

// True when path may be written: it does not exist yet, or the user agreed
// to overwrite it ("O Arquivo informado já existe. ... Deseja sobrescrever o
// arquivo existente?", Yes/No).
bool confirmaSobrescrita(const QString &path, QWidget *parent = nullptr);

// A new file name in the temporary folder, "<base>-<unique>.<suffix>",
// that no other file has.
QString caminhoTemporario(const QString &base, const QString &suffix);

// path with ".suffix" appended unless it already ends so (any case).
QString comExtensao(const QString &path, const QString &suffix);

// A name next to path for writing before the file is complete.
QString temporarySibling(const QString &path);
// Moves the finished temporary file over target (replacing it). Throws
// std::runtime_error when it cannot; the temporary file is removed.
void replaceFile(const QString &temporary, const QString &target);

// Opens a file in the program the desktop associates with it. Tests
// install their own opener so that nothing is started; nullptr restores
// the desktop's. Returns the opener's answer.
using FileOpener = std::function<bool(const QUrl &)>;
FileOpener setFileOpener(FileOpener opener);
bool abreArquivo(const QString &path);

} // namespace framework
