#pragma once

// Checks of a laid-out report page, read from the page model without
// painting: every text inside its box and the box inside the page's
// printable area, and no two texts of one line running into each other.

#include "platform/report/reportdocument.h"
#include "platform/report/reportunits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace xarvo::test {

// Texts are measured as the layouts are drawn: at 96 dots per inch.
inline const QImage &a96dpi()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(96 / 0.0254));
        i.setDotsPerMeterY(qRound(96 / 0.0254));
        return i;
    }();
    return imagem;
}

// The printable area of the document's pages (inside the margins), in report units.
inline QRectF areaImpressa(const platform::report::ReportDocument &doc)
{
    const QMarginsF m = doc.pageLayout.margins(QPageLayout::Point);
    using platform::report::fromPoints;
    return QRectF(QPointF(fromPoints(m.left()), fromPoints(m.top())),
                  QPointF(doc.paperSize.width() - fromPoints(m.right()), doc.paperSize.height() - fromPoints(m.bottom())));
}

// Texts wider (or, wrapped, taller) than their box, or whose box leaves the
// printable area; one line each, empty when every text keeps inside.
inline QStringList foraDaCaixa(const platform::report::ReportDocument &doc)
{
    using platform::report::LayoutItem;
    QStringList erros;
    const QRectF corpo = areaImpressa(doc).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const auto &pagina : doc.pages)
        for (const LayoutItem &item : pagina.items) {
            if (item.kind != LayoutItem::Kind::Text || item.text.isEmpty())
                continue;
            const QFontMetricsF m(item.font, &a96dpi());
            const QString nome = item.element + QStringLiteral(" \"") + item.text + QLatin1Char('"');
            if (!corpo.contains(item.rect))
                erros << nome + QStringLiteral(" leaves the printable area");
            if (item.flags & Qt::TextWordWrap) {
                const QRectF b = m.boundingRect(QRectF(0, 0, item.rect.width(), 1e6), Qt::TextWordWrap, item.text);
                if (b.height() > item.rect.height() + 0.5)
                    erros << nome + QStringLiteral(" needs %1 of %2 high").arg(b.height()).arg(item.rect.height());
            } else {
                if (m.horizontalAdvance(item.text) > item.rect.width() + 0.5)
                    erros << nome + QStringLiteral(" is %1 wide in %2").arg(m.horizontalAdvance(item.text)).arg(item.rect.width());
                if (m.height() > item.rect.height() + 0.5)
                    erros << nome + QStringLiteral(" is %1 high in %2").arg(m.height()).arg(item.rect.height());
            }
        }
    return erros;
}

// Texts of one line (boxes that share height) whose boxes are closer than
// `folga` units to the next box on their right, or overlap it; one line each.
inline QStringList encostados(const platform::report::ReportDocument &doc, double folga)
{
    using platform::report::LayoutItem;
    QStringList erros;
    for (const auto &pagina : doc.pages) {
        std::vector<const LayoutItem *> textos;
        for (const LayoutItem &item : pagina.items)
            if (item.kind == LayoutItem::Kind::Text && !item.text.isEmpty())
                textos.push_back(&item);
        std::sort(textos.begin(), textos.end(),
                  [](const LayoutItem *a, const LayoutItem *b) { return a->rect.left() < b->rect.left(); });
        for (size_t i = 0; i < textos.size(); ++i)
            for (size_t j = i + 1; j < textos.size(); ++j) {
                const QRectF &a = textos[i]->rect;
                const QRectF &b = textos[j]->rect;
                const bool mesmaLinha = a.top() < b.bottom() - 0.5 && b.top() < a.bottom() - 0.5;
                if (mesmaLinha && b.left() < a.right() + folga - 0.01)
                    erros << QStringLiteral("%1 \"%2\" and %3 \"%4\" are %5 apart")
                                 .arg(textos[i]->element, textos[i]->text, textos[j]->element, textos[j]->text)
                                 .arg(b.left() - a.right());
            }
    }
    return erros;
}

} // namespace xarvo::test
