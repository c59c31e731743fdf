#pragma once

// The texts of a slip page fitted to their boxes: a text that is wider (or,
// wrapped, taller) than its box is set in a smaller type, down to a legible
// minimum, so nothing is clipped or runs into the next box. Sizes are in
// report units (1/96 inch), whatever unit the font was given in.

#include "platform/report/reportelement.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace bank_slips {

class SlipPage;

// The smallest type the slips print: below it small print is no longer
// legible on paper.
inline constexpr double kTamanhoMinimo = 7.0;

// The font's size in report units.
double tamanhoEmUnidades(const QFont &fonte);
// The font at that size in report units.
QFont comTamanho(QFont fonte, double unidades);

// Whether \a texto fits \a caixa in \a fonte: on one line within its width,
// or with \a quebrar, its words wrapped within its width and height.
bool textoCabe(const QString &texto, const QFont &fonte, const QRectF &caixa, bool quebrar);

// The largest font from \a fonte down to \a minimo (in steps of a quarter
// unit) in which \a texto fits \a caixa; \a minimo when none does.
QFont fonteQueCabe(const QString &texto, const QFont &fonte, const QRectF &caixa, bool quebrar, double minimo);

// Sets the element's font to the largest in which its text fits, down to
// \a minimo; returns whether the text fits then.
bool ajustarElemento(platform::report::ReportElement &elemento, double minimo);

// The instruction memo: its lines set in the largest type that fits, down to
// \a minimo; the lines that still do not fit are taken off the memo (from
// the last) and returned.
QStringList ajustarInstrucoes(platform::report::ReportElement &memo, double minimo = kTamanhoMinimo);

// Every text of the page's printing bands fitted to its box; a single-line
// field that does not fit even at the minimum is cut with an ellipsis (the
// instruction memos are fitted by ajustarInstrucoes, which reports the lines
// it leaves out instead).
void ajustarTextos(SlipPage &page);

} // namespace bank_slips
