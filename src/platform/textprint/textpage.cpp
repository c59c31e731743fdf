#include "platform/textprint/textpage.h"

#include <stdexcept>

namespace platform::textprint {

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
    QVector<TextStyles>& cells = m_styles[row - 1];
    const int end = column - 1 + text.size();
    if (line.size() < end) {
        line.append(QString(end - line.size(), QLatin1Char(' ')));
        cells.resize(end);
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        line[column - 1 + i] = c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
        cells[column - 1 + i] = styles;
    }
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
