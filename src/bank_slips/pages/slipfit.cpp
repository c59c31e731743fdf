/*
 * Fits the texts of a filled slip page to their boxes by measuring them and setting a smaller font
 * where they overflow. textoCabe is the one test of fit: fonteQueCabe tries sizes against it,
 * ajustarElemento applies the result to an element, and ajustarTextos runs that over the enabled
 * bands. Instruction memos go through ajustarInstrucoes instead, which drops lines when no size is
 * enough. The texts must be in place first, as an empty one counts as fitting.
 */
#include "slipfit.h"

#include "slippage.h"

#include "platform/report/reportunits.h"

#include <QFontMetricsF>
#include <QImage>

#include <limits>

namespace bank_slips {

using namespace platform::report;

namespace {

// A paint device of the report's resolution, so that fonts measure in
// report units whatever the screen.
const QPaintDevice *dispositivo()
{
    // Built once, on the first call. At 96 units per inch the density is 96 / 0.0254, rounded to
    // 3780 dots per metre, so a measured width compares directly with a box's width.
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = qRound(kUnitsPerInch / 0.0254);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return &imagem;
}

bool ehTexto(const ReportElement &e)
{
    return e.kind() == ElementKind::Label || e.kind() == ElementKind::Memo;
}

bool quebra(const ReportElement &e)
{
    return e.kind() == ElementKind::Memo || e.wordWrap();
}

} // namespace

double tamanhoEmUnidades(const QFont &fonte)
{
    // pixelSize() is -1 for a font set in points; such a font is converted, so 9 points give 12
    // units.
    if (fonte.pixelSize() > 0)
        return fonte.pixelSize();
    return fonte.pointSizeF() * kUnitsPerInch / 72.0;
}

QFont comTamanho(QFont fonte, double unidades)
{
    fonte.setPointSizeF(unidades * 72.0 / kUnitsPerInch);
    return fonte;
}

bool textoCabe(const QString &texto, const QFont &fonte, const QRectF &caixa, bool quebrar)
{
    const QFontMetricsF m(fonte, dispositivo());
    if (!quebrar) {
        // Every line of a label on its own (a label seldom has more than one).
        const QStringList linhas = texto.split(u'\n');
        double largura = 0;
        for (const QString &l : linhas)
            largura = std::max(largura, m.horizontalAdvance(l));
        // A line is drawn centred on its box's height: only its width can
        // run out of the box.
        return largura <= caixa.width();
    }
    const QRectF r = m.boundingRect(QRectF(0, 0, caixa.width(), std::numeric_limits<int>::max() / 4.0),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
    return r.width() <= caixa.width() + 0.01 && r.height() <= caixa.height() + 0.01;
}

QFont fonteQueCabe(const QString &texto, const QFont &fonte, const QRectF &caixa, bool quebrar, double minimo)
{
    if (textoCabe(texto, fonte, caixa, quebrar))
        return fonte;
    // From 8 units with a minimum of 7 this tries 7.75, 7.5 and 7.25. The minimum itself is
    // returned below untested, which is why ajustarElemento measures once more.
    for (double t = tamanhoEmUnidades(fonte) - 0.25; t > minimo; t -= 0.25) {
        const QFont menor = comTamanho(fonte, t);
        if (textoCabe(texto, menor, caixa, quebrar))
            return menor;
    }
    return comTamanho(fonte, minimo);
}

bool ajustarElemento(ReportElement &e, double minimo)
{
    if (e.text().isEmpty())
        return true;
    const QFont atual = e.hasFont() ? e.font() : QFont(QStringLiteral("Arial"));
    const QFont fonte = fonteQueCabe(e.text(), atual, e.rect(), quebra(e), minimo);
    if (fonte != atual)
        e.setFont(fonte);
    return textoCabe(e.text(), fonte, e.rect(), quebra(e));
}

QStringList ajustarInstrucoes(ReportElement &memo, double minimo)
{
    QStringList linhas = memo.text().isEmpty() ? QStringList() : memo.text().split(u'\n');
    QStringList deFora;
    if (ajustarElemento(memo, minimo))
        return deFora;
    // Lines leave from the end and are prepended, so the result keeps print order: if only A of A,
    // B, C fits, it is B, C.
    while (!linhas.isEmpty() && !textoCabe(linhas.join(u'\n'), memo.font(), memo.rect(), true))
        deFora.prepend(linhas.takeLast());
    memo.setLines(linhas);
    return deFora;
}

void ajustarTextos(SlipPage &page)
{
    for (ReportBand &band : page.report().bands()) {
        if (!band.isEnabled())
            continue;
        for (ReportElement &e : band.elements()) {
            if (!ehTexto(e) || !e.isVisible() || e.text().isEmpty()
                || e.name().startsWith(QLatin1String("txtInstrucoes")))
                continue;
            // A wrapping text that still overflows stays whole, at the minimum size.
            if (ajustarElemento(e, kTamanhoMinimo) || quebra(e))
                continue;
            const QFontMetricsF m(e.font(), dispositivo());
            e.setText(m.elidedText(e.text(), Qt::ElideRight, e.rect().width()));
        }
    }
}

} // namespace bank_slips
