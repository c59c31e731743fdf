/*
 * Reads and stores attachment bytes in database rows, and opens an attachment by way of a
 * temporary copy on disk. Opening runs in steps: the row is read into an Anexo, its bytes go to a
 * new file, and that file's URL goes to the opener the caller passed in. A missing row travels
 * through as nullopt and ends as an empty path, with no file created.
 */
#include "anexos.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

namespace payables {

QString nomeBaseArquivo(const QString &nome)
{
    QString base = nome;
    // Backslashes become slashes first, so one split serves both path styles; a name ending in a
    // separator comes out empty.
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.section(QLatin1Char('/'), -1).trimmed();
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return {};
    return base;
}

void gravaConteudoAnexo(platform::db::Session &db, const QVariant &id, const QByteArray &conteudo)
{
    // Changes only the bytes of an existing row; an id with no row updates nothing.
    db.exec(QStringLiteral("UPDATE XARVO_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = $2"
                           " WHERE ID_TITULO_PAGAR_ANEXOS = CAST($1 AS integer)"),
            {id, QVariant(conteudo)});
}

std::optional<Anexo> leAnexo(platform::db::Session &db, const QVariant &id)
{
    const auto r = db.exec(QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM XARVO_FIN.TITULO_PAGAR_ANEXOS"
                                          " WHERE ID_TITULO_PAGAR_ANEXOS = CAST($1 AS integer)"),
                           {id});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Anexo{r.value(0, 0).toString(), r.value(0, 1).toByteArray()};
}

std::optional<Anexo> leAnexoNotaEntrada(platform::db::Session &db, const QVariant &id)
{
    const auto r = db.exec(QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM XARVO_MAT.NOTA_ENTRADA_ANEXOS"
                                          " WHERE ID_NOTA_ENTRADA_ANEXOS = CAST($1 AS integer)"),
                           {id});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Anexo{r.value(0, 0).toString(), r.value(0, 1).toByteArray()};
}

QString copiaTemporariaAnexo(const Anexo &anexo)
{
    const QString base = nomeBaseArquivo(anexo.nome);
    // Takes everything after the first dot of the base name: "nf.tar.gz" gives "tar.gz", so the
    // template ends in "anexo-XXXXXX.tar.gz" and Qt replaces the X's to make it unique.
    const QString sufixo = QFileInfo(base).completeSuffix();
    QString modelo = QDir::tempPath() + QStringLiteral("/anexo-XXXXXX");
    if (!sufixo.isEmpty())
        modelo += QLatin1Char('.') + sufixo;
    QTemporaryFile arquivo(modelo);
    // The file must outlive this object, because the viewer opens it by path after the function
    // returns.
    arquivo.setAutoRemove(false);
    if (!arquivo.open())
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo temporário do anexo: %1")
                                     .arg(arquivo.errorString())
                                     .toStdString());
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Flushing here turns a late error in buffered data into an exception before the path is
    // handed on.
    if (arquivo.write(anexo.conteudo) != anexo.conteudo.size() || !arquivo.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo temporário do anexo: %1")
                                     .arg(arquivo.errorString())
                                     .toStdString());
    return arquivo.fileName();
}

AbridorArquivo abridorDaAreaDeTrabalho()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QString abreAnexo(platform::db::Session &db, const QVariant &id, const AbridorArquivo &abre)
{
    return abreAnexo(leAnexo(db, id), abre);
}

QString abreAnexo(const std::optional<Anexo> &anexo, const AbridorArquivo &abre)
{
    if (!anexo)
        return {};
    const QString caminho = copiaTemporariaAnexo(*anexo);
    abre(QUrl::fromLocalFile(caminho));
    return caminho;
}

} // namespace payables
