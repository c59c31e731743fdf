#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform::db {
class Session;
}

namespace payables {

// The file name without any folder ("C:\\notas\\nf.pdf" and "../nf.pdf"
// give "nf.pdf"); names from the database are never used as paths.
QString nomeBaseArquivo(const QString &nome);

// One stored attachment: its file name and content.
struct Anexo {
    QString nome;
    QByteArray conteudo;
};

// Stores `conteudo` as the file of attachment `id` (in the caller's
// transaction).
void gravaConteudoAnexo(platform::db::Session &db, const QVariant &id, const QByteArray &conteudo);
// The attachment's name and bytes (nullopt when there is no such row).
std::optional<Anexo> leAnexo(platform::db::Session &db, const QVariant &id);

// An attachment of an entry note (XARVO_MAT.NOTA_ENTRADA_ANEXOS).
std::optional<Anexo> leAnexoNotaEntrada(platform::db::Session &db, const QVariant &id);

// Writes the attachment to a new private file of the temporary folder,
// uniquely named and keeping the extension of its base name; returns its
// path. Throws std::runtime_error when it cannot be written.
QString copiaTemporariaAnexo(const Anexo &anexo);

// Opens a file through the desktop's association for its type.
using AbridorArquivo = std::function<bool(const QUrl &)>;
AbridorArquivo abridorDaAreaDeTrabalho();

// Reads attachment `id`, writes its private temporary copy and hands the
// copy's file URL to `abre`. Returns the copy's path (empty without a row).
QString abreAnexo(platform::db::Session &db, const QVariant &id, const AbridorArquivo &abre);
// The same for an attachment already read.
QString abreAnexo(const std::optional<Anexo> &anexo, const AbridorArquivo &abre);

} // namespace payables
