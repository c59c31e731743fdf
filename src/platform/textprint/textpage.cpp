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

// Most rows end within the widest page the layouts use; reserving that much
// at a row's first write saves growing it text by text.
constexpr int kRowReserve = 96;

}  // namespace

void TextPage::write(int row, int column, const QString& text, TextStyles styles)
{
    if (row < 1 || column < 1)
        throw std::invalid_argument(
            QStringLiteral("Posição inválida na página de texto: linha %1, coluna %2")
                .arg(row)
                .arg(column)
                .toStdString());
    if (m_lines.size() < row) {
        m_lines.resize(row);
        m_styles.resize(row);
    }
    QString& line = m_lines[row - 1];
    const int end = column - 1 + int(text.size());
    if (line.size() < end) {
        if (line.capacity() < end)
            line.reserve(std::max(end, kRowReserve));
        line.resize(end, QLatin1Char(' '));
    }
    QChar* cells = line.data() + (column - 1);
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        cells[i] = isControl(from[i]) ? QChar(QLatin1Char(' ')) : from[i];

    // Attributes are kept only for rows that have some; a row without them
    // reads as plain throughout.
    QVector<TextStyles>& attributes = m_styles[row - 1];
    if (styles == TextStyles() && attributes.size() < column)
        return;
    if (attributes.size() < end)
        attributes.resize(end);
    std::fill(attributes.begin() + (column - 1), attributes.begin() + end, styles);
}

QString TextPage::line(int row) const
{
    return row >= 1 && row <= m_lines.size() ? m_lines.at(row - 1) : QString();
}

TextStyles TextPage::styleAt(int row, int column) const
{
    if (row < 1 || row > m_styles.size())
        return {};
    const QVector<TextStyles>& cells = m_styles.at(row - 1);
    return column >= 1 && column <= cells.size() ? cells.at(column - 1) : TextStyles{};
}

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
