#pragma once

// Files the slips are written to. A slip carries the payer's taxpayer
// number, so its file is created new (never over an existing file or
// through a link planted under its name), readable by its owner only, and
// under a name made of safe characters alone.

#include "bsCobranca.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>

namespace bank_slips {

// The name of a title's file without folder and extension: "Tit" + our
// number + document number + the digits of \a quando (day, month, year,
// hours, minutes, seconds). Every character other than an ASCII letter, a
// digit, "-" or "_" becomes "_", so no value can reach another folder.
QString nomeArquivoBoleto(const TbsTitulo &titulo, const QDateTime &quando);

// Keeps ASCII letters, digits, "-" and "_"; anything else becomes "_".
QString nomeSeguro(const QString &nome);

// Creates and opens for writing a new file \a base + \a extensao in \a pasta
// with owner-only permissions; when the name is taken, "-2", "-3"... is
// added before the extension. Raises BankSlipError when no file can be
// created there.
std::unique_ptr<QFile> criarArquivoNovo(const QString &pasta, const QString &base, const QString &extensao);

// A file written under a temporary name in its folder (hidden, owner-only)
// and moved into place under its own name only once it is complete: until
// publicar() the final name does not exist, and a file never published is
// removed with the object, so a failure leaves nothing behind.
class ArquivoEmPreparo
{
public:
    // Raises BankSlipError when the folder refuses the file.
    explicit ArquivoEmPreparo(const QString &pasta);
    ~ArquivoEmPreparo();
    ArquivoEmPreparo(const ArquivoEmPreparo &) = delete;
    ArquivoEmPreparo &operator=(const ArquivoEmPreparo &) = delete;

    QFile &file() { return *m_file; }

    // Closes the file and moves it to \a base + \a extensao, never over an
    // existing name or link ("-2", "-3"... added as criarArquivoNovo does);
    // returns the full name. Raises BankSlipError when it cannot.
    QString publicar(const QString &base, const QString &extensao);

private:
    QString m_pasta;
    std::unique_ptr<QFile> m_file;
    bool m_publicado = false;
};

} // namespace bank_slips
