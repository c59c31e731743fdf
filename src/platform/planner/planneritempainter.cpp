/*
 * Paints one item as a filled, bordered box with rich text, keeping a laid-out document per item
 * index. paint() picks the colours and gets the document from document(), which builds it on first
 * use from text(). Font and text are fixed into a document when it is built, so changing the style
 * or text source drops them all, while colours are applied at each paint.
 */
#include "platform/planner/planneritempainter.h"

#include "platform/planner/plannermarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace platform::planner {

namespace {

constexpr int textMargin = 2;
// Item texts are short stacked lines; the default paragraph spacing of rich
// text would push a band paragraph (a status line, say) a line away from the
// lines around it.
const QString compactBlocks = QStringLiteral("p, div, ul, ol, li, table { margin: 0px; }");

} // namespace

PlannerItemPainter::PlannerItemPainter() = default;
// Defined here because destroying the unique_ptr elements needs the complete QTextDocument, which
// the header only forward-declares.
PlannerItemPainter::~PlannerItemPainter() = default;

void PlannerItemPainter::setStyle(const PlannerItemStyle &style)
{
    m_style = style;
    clear();
}

void PlannerItemPainter::setTextSource(TextSource source)
{
    m_textSource = std::move(source);
    clear();
}

QString PlannerItemPainter::text(int index, const PlannerItem &item) const
{
    return item.html.isEmpty() && m_textSource ? m_textSource(index) : item.html;
}

void PlannerItemPainter::invalidate(int index)
{
    // An index past the end has never been painted, so there is nothing to drop. Resetting the
    // slot rather than erasing it keeps the other documents at their own indices.
    if (index >= 0 && index < int(m_documents.size()))
        m_documents[index].reset();
}

void PlannerItemPainter::clear()
{
    m_documents.clear();
}

int PlannerItemPainter::cachedLayoutCount() const
{
    return int(std::count_if(m_documents.begin(), m_documents.end(),
                             [](const auto &document) { return document != nullptr; }));
}

QTextDocument &PlannerItemPainter::document(int index, const PlannerItem &item, int textWidth)
{
    // Grows with null slots up to the index, so painting item 7 first makes 8 slots and one
    // document. The reference below must be taken after this, as resizing can move the elements.
    if (index >= int(m_documents.size()))
        m_documents.resize(index + 1);
    auto &document = m_documents[index];
    if (!document) {
        document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        document->setDocumentMargin(textMargin);
        document->setDefaultFont(m_style.font);
        // Must come before setHtml(): a default style sheet has no effect on content already in
        // the document.
        document->setDefaultStyleSheet(compactBlocks);
        document->setHtml(plannerMarkupToHtml(text(index, item)));
        document->setTextWidth(textWidth);
    } else if (int(document->textWidth()) != textWidth) {
        document->setTextWidth(textWidth);
    }
    return *document;
}

void PlannerItemPainter::paint(QPainter &painter, const QRect &rect, int index,
                               const PlannerItem &item, bool selected)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QColor background = selected ? m_style.selectedColor
                              : item.backgroundColor.isValid() ? item.backgroundColor
                                                               : m_style.backgroundColor;
    const QColor text = selected ? m_style.selectedFontColor
                        : item.fontColor.isValid() ? item.fontColor
                                                   : m_style.fontColor;

    painter.save();
    // Intersecting keeps the clip the caller has already set, instead of replacing it.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, background);
    painter.setPen(m_style.borderColor);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 90 by 80
    // box is drawn as 89 by 79 to keep its right and bottom edges inside the clip.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));

    QTextDocument &doc = document(index, item, std::max(1, rect.width()));
    QAbstractTextDocumentLayout::PaintContext context;
    // Colours only text that the mark-up leaves uncoloured, so selecting an item needs no new
    // layout.
    context.palette.setColor(QPalette::Text, text);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    // The layout draws from its own origin, so the translation follows the fill and border, which
    // use the caller's coordinates.
    painter.translate(rect.topLeft());
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace platform::planner
