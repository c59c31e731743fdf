#include "slipfiles.h"

#include "bankslipserror.h"

#include <QDir>
#include <QFileInfo>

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
    const QString nome = nomeSeguro(base).left(180);
    QString ultimoErro;
    for (int n = 1; n <= 1000; ++n) {
        const QString arquivo = nome + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + extensao;
        auto file = std::make_unique<QFile>(dir.filePath(arquivo));
        // NewOnly refuses an existing name, a link included, in one step.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return file;
        ultimoErro = file->errorString();
        if (!file->exists() && !QFileInfo(file->fileName()).isSymLink())
            break; // not a clash of names: the folder itself refuses
    }
    throw BankSlipError(QStringLiteral("Não foi possível criar o arquivo %1 em %2: %3")
                            .arg(nome + u'.' + extensao, QDir::toNativeSeparators(pasta), ultimoErro));
}

} // namespace bank_slips
