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

} // namespace bank_slips
