/*
 * Creates slip files under cleaned names without replacing what already stands there. A file is
 * either opened directly under its final name, or written under a random temporary name and moved
 * into place by publicar(). Both ways try the plain name first and then numbered ones, and leave
 * the test for a taken name to the system call itself, so no other program can slip in between a
 * check and the creation.
 */
#include "slipfiles.h"

#include "bankslipserror.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bank_slips {

QString nomeSeguro(const QString &nome)
{
    QString seguro;
    seguro.reserve(nome.size());
    for (QChar c : nome) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-'
            || c == u'_';
        seguro += ok ? c : QChar(u'_');
    }
    return seguro;
}

QString nomeArquivoBoleto(const TbsTitulo &titulo, const QDateTime &quando)
{
    return nomeSeguro(QStringLiteral("Tit") + titulo.NossoNumero + titulo.NumeroDocumento
                      + quando.toString(QStringLiteral("ddMMyyyyHHmmss")));
}

std::unique_ptr<QFile> criarArquivoNovo(const QString &pasta, const QString &base, const QString &extensao)
{
    const QDir dir(pasta);
    // Cut after cleaning, when each character is one ASCII byte, so the limit holds in bytes too.
    // The number and the extension come on top of it.
    const QString nome = nomeSeguro(base).left(180);
    QString ultimoErro;
    for (int n = 1; n <= 1000; ++n) {
        const QString arquivo = nome + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + extensao;
        auto file = std::make_unique<QFile>(dir.filePath(arquivo));
        // NewOnly refuses an existing name, a link included, in one step.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return file;
        ultimoErro = file->errorString();
        // exists() follows links and is false for one whose target is gone, so the link is tested
        // by itself: it too is a taken name, and the next number is tried.
        if (!file->exists() && !QFileInfo(file->fileName()).isSymLink())
            break; // not a clash of names: the folder itself refuses
    }
    throw BankSlipError(QStringLiteral("Não foi possível criar o arquivo %1 em %2: %3")
                            .arg(nome + u'.' + extensao, QDir::toNativeSeparators(pasta), ultimoErro));
}

ArquivoEmPreparo::ArquivoEmPreparo(const QString &pasta)
    : m_pasta(pasta)
{
    // A named file (the move into place needs a name), created new and
    // owner-only under a random hidden name.
    QString erro;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        // The random 64-bit value is written as 16 hexadecimal digits with leading zeros: 255
        // gives 00000000000000ff.
        auto file = std::make_unique<QFile>(QDir(pasta).filePath(
            QStringLiteral(".boleto-%1.parcial").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_file = std::move(file);
            return;
        }
        erro = file->errorString();
        if (!file->exists())
            break;
    }
    throw BankSlipError(QStringLiteral("Não foi possível criar um arquivo em %1: %2")
                            .arg(QDir::toNativeSeparators(pasta), erro));
}

ArquivoEmPreparo::~ArquivoEmPreparo()
{
    // After publicar() the bytes belong to the final name, so only an unpublished file is deleted.
    if (!m_publicado && m_file)
        m_file->remove();
}

QString ArquivoEmPreparo::publicar(const QString &base, const QString &extensao)
{
    // Closing writes out what is still buffered. A failure there, such as a full disk, must be
    // seen before the final name appears.
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        throw BankSlipError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(m_file->fileName(), m_file->errorString()));
    const QDir dir(m_pasta);
    const QString nome = nomeSeguro(base).left(180);
    const QByteArray origem = QFile::encodeName(m_file->fileName());
    for (int n = 1; n <= 1000; ++n) {
        const QString destino =
            dir.filePath(nome + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + extensao);
        const QByteArray alvo = QFile::encodeName(destino);
        // Moved only where no name (no link either) stands yet, in one step.
        int r = ::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, alvo.constData(), RENAME_NOREPLACE);
        // link() also refuses an existing name and sets errno, so the tests below serve both ways
        // of moving.
        if (r != 0 && errno == EINVAL) {
            // A file system without that move: a new link, then the
            // temporary name goes.
            r = ::link(origem.constData(), alvo.constData());
            if (r == 0)
                ::unlink(origem.constData());
        }
        if (r == 0) {
            m_publicado = true;
            return QFileInfo(destino).absoluteFilePath();
        }
        // Only a taken name leads to the next number: with Tit1.pdf present, Tit1-2.pdf is tried.
        // Another error would come back for every number, so it ends the search at once.
        if (errno != EEXIST)
            throw BankSlipError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw BankSlipError(QStringLiteral("Não foi possível criar o arquivo %1 em %2: nomes esgotados")
                            .arg(nome + u'.' + extensao, QDir::toNativeSeparators(m_pasta)));
}

} // namespace bank_slips
