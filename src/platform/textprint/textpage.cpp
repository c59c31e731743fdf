/*
 * Stores a page of characters and hands it back by row, cell or run. Ordinary rows sit in one
 * block with a length per row; a row that outgrows the block's width moves to a map entry of its
 * own, which from then on takes precedence. Writes that the header's inline path declines arrive
 * in writeSlow, which grows the block, moves rows or throws.
 */
#include "platform/textprint/textpage.h"

#include <algorithm>
#include <stdexcept>

namespace platform::textprint {

namespace {

// The general category Cc: C0 controls, DEL and the C1 controls.
inline bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

// Cell is char16_t for the block and QChar for the string of a wide row.
template <typename Cell>
inline void copyCells(Cell* to, QStringView text)
{
    const QChar* from = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = Cell(isControl(from[i]) ? char16_t(u' ') : from[i].unicode());
}

constexpr int kUsualRows = 66;

}  // namespace

// Reserves room for the usual rows only; the line count stays 0 until something is written.
TextPage::TextPage()
    : m_cells(size_t(kUsualRows) * Stride, u' ')
    , m_lengths(kUsualRows, 0)
{
}

// Handles bad positions, rows beyond the block and text beyond Stride. Once the page has a single
// wide row, writes to its other rows come here too.
void TextPage::writeSlow(int row, int column, QStringView text, TextStyles styles)
{
    if (row < 1 || column < 1)
        throw std::invalid_argument(
            QStringLiteral("Posição inválida na página de texto: linha %1, coluna %2")
                .arg(row)
                .arg(column)
                .toStdString());
    if (size_t(row) > m_lengths.size()) {
        m_cells.resize(size_t(row) * Stride, u' ');
        m_lengths.resize(size_t(row), 0);
        // An empty m_styles means that no attribute was ever written, so it is left empty;
        // otherwise it must keep one entry per cell.
        if (!m_styles.empty())
            m_styles.resize(m_cells.size());
    }
    m_lineCount = std::max(m_lineCount, row);
    // The last column touched: four characters from column 95 end at 98, past the 96 of Stride, so
    // the row becomes wide.
    const int end = column - 1 + int(text.size());
    const size_t rowStart = size_t(row - 1) * Stride;
    auto wide = m_wideRows.find(row);
    if (wide == m_wideRows.end() && end <= Stride) {
        copyCells(m_cells.data() + rowStart + (column - 1), text);
        int& length = m_lengths[size_t(row - 1)];
        length = std::max(length, end);
        // Once attributes exist, plain text must be recorded too, or it would inherit those of the
        // text it overwrites.
        if (styles != TextStyles() || !m_styles.empty())
            setStyles(rowStart + size_t(column - 1), text.size(), styles);
        return;
    }
    if (wide == m_wideRows.end()) {
        // The row's text and attributes are copied before the map entry exists, while lineView
        // still reads the block. Its block cells are out of date afterwards.
        WideRow moved{lineView(row).toString(), {}};
        if (!m_styles.empty())
            for (int i = 0; i < m_lengths[size_t(row - 1)]; ++i)
                moved.styles.push_back(TextStyles::fromInt(m_styles[rowStart + size_t(i)]));
        wide = m_wideRows.emplace(row, std::move(moved)).first;
    }
    QString& line = wide->second.text;
    if (line.size() < end)
        line.resize(end, QLatin1Char(' '));
    copyCells(line.data() + (column - 1), text);
    std::vector<TextStyles>& attributes = wide->second.styles;
    // Plain text starting beyond the stored attributes needs no entries, since styleAt reports
    // missing ones as plain.
    if (styles == TextStyles() && attributes.size() < size_t(column))
        return;
    if (attributes.size() < size_t(end))
        attributes.resize(size_t(end));
    std::fill(attributes.begin() + (column - 1), attributes.begin() + end, styles);
}

void TextPage::makeStyles()
{
    m_styles.assign(m_cells.size(), 0);
}

QStringView TextPage::lineView(int row) const
{
    if (row < 1 || row > m_lineCount)
        return QStringView();
    if (!m_wideRows.empty())
        if (const auto wide = m_wideRows.find(row); wide != m_wideRows.end())
            return QStringView(wide->second.text);
    return QStringView(m_cells.data() + size_t(row - 1) * Stride, m_lengths[size_t(row - 1)]);
}

QString TextPage::line(int row) const
{
    return lineView(row).toString();
}

TextStyles TextPage::styleAt(int row, int column) const
{
    if (row < 1 || row > m_lineCount || column < 1)
        return {};
    if (const auto wide = m_wideRows.find(row); wide != m_wideRows.end()) {
        const std::vector<TextStyles>& cells = wide->second.styles;
        return size_t(column) <= cells.size() ? cells[size_t(column - 1)] : TextStyles{};
    }
    // Without the column check the index would run into the cells of the next row.
    if (m_styles.empty() || column > Stride)
        return {};
    return TextStyles::fromInt(m_styles[size_t(row - 1) * Stride + size_t(column - 1)]);
}

// A new run starts where the attributes change: plain "ab" followed by bold "cd" gives runs at
// columns 1 and 3. Unwritten gaps count as plain spaces.
QList<TextSegment> TextPage::segments(int row) const
{
    QList<TextSegment> result;
    const QString text = line(row);
    for (int i = 0; i < text.size(); ++i) {
        const TextStyles s = styleAt(row, i + 1);
        if (result.isEmpty() || result.last().styles != s)
            result.append(TextSegment{i + 1, QString(), s});
        result.last().text.append(text.at(i));
    }
    return result;
}

}  // namespace platform::textprint
