#pragma once

// Getting a title's slip out: on screen, on a printer, as a PDF file or as
// pictures (the whole first page, or its compensation slip alone).

#include "bsCobranca.h"
#include "slippage.h"

#include "platform/report/reportdocument.h"

#include <QDate>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace bank_slips {

// The layout the title's slip prints in: unregistered collection for bank
// 399 with CobrancaRegistrada 0, the own layouts of banks 104 and 021, the
// general one for every other title.
SlipLayout layoutDoTitulo(const TbsTitulo &titulo);

// A page of the layout, filled from the title. Errors of the filling propagate.
std::unique_ptr<SlipPage> montarBoleto(TbsTitulo &titulo, SlipLayout layout,
                                       const QDate &hoje = QDate::currentDate());
// The laid-out pages of the title's slip in its layout.
platform::report::ReportDocument paginasDoBoleto(TbsTitulo &titulo, SlipLayout layout,
                                                        const QDate &hoje = QDate::currentDate());

// Shows the slip in the preview window (modal); its print button prints it.
void Visualizar(TbsTitulo &titulo, QWidget *parent = nullptr);
// Prints the slip on \a printer; without one, on the system's default printer.
void Imprimir(TbsTitulo &titulo, QPrinter *printer = nullptr);

// Writes the slip to a new PDF file in \a pasta (the system's temporary
// folder when empty) and returns the file's full name. \a MensagemInstrucao
// receives every instruction line of the slip. Then, by the first
// character of \a Operacao, "I" also prints the slip and "V" also previews
// it. \a OrigemGeracao is kept for the callers: the PDF is written directly,
// never through an installed "PDF" printer, so it no longer picks one.
// The file is written under a temporary name and put in place once it is
// complete and the print or preview has run: errors propagate and leave no
// file.
QString GerarPDF(TbsTitulo &titulo, const QString &Operacao, const QString &OrigemGeracao,
                 QStringList &MensagemInstrucao, const QString &pasta = QString());

// GerarPDF that also tells, in \a InstrucoesNaoImpressas, the instruction
// lines that did not fit the slip's instruction box even in its smallest
// type and were left off the page (MensagemInstrucao still receives every
// line).
QString GerarPDF(TbsTitulo &titulo, const QString &Operacao, const QString &OrigemGeracao,
                 QStringList &MensagemInstrucao, QStringList &InstrucoesNaoImpressas, const QString &pasta);

namespace Internal {
// GerarPDF with the print or preview step given by the caller (tests).
QString gerarPdf(TbsTitulo &titulo, const QString &Operacao, QStringList &MensagemInstrucao, const QString &pasta,
                 const std::function<void(TbsTitulo &, QChar)> &operar, QStringList *naoImpressas = nullptr);
} // namespace Internal

// Page 1 of the general layout as a monochrome picture at \a dpi.
QImage ImagemBoleto(TbsTitulo &titulo, double dpi = 96);
// The compensation slip of the general layout alone, as a monochrome
// picture as wide as the page's picture (W) and H - 719 pixels high at 96
// dpi (H the page picture's height; scaled with \a dpi): the slip's band
// drawn to fill it, not a stretched copy of the page's pixels, so its bars
// stay on whole pixels.
QImage ImagemFichaCompensacao(TbsTitulo &titulo, double dpi = 96);

// The two pictures written as new PNG files (named as the PDF, owner-only)
// in \a pasta or the temporary folder; returns the full name.
QString GerarImagemBoleto(TbsTitulo &titulo, const QString &pasta = QString(), double dpi = 96);
QString GerarImagemFichaCompensacao(TbsTitulo &titulo, const QString &pasta = QString(), double dpi = 96);

} // namespace bank_slips
