#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <map>
#include <vector>

namespace platform::textprint {

/// Print attributes of the characters of a fixed-width page. They change how
/// a printer draws the characters, never where they sit in the character
/// grid: a column is always one cell of the page, whatever the attribute.
enum class TextStyle {
    Plain = 0,
    Bold = 0x1,
    Expanded = 0x2,   ///< double width
    Condensed = 0x4,  ///< 17 characters per inch
};
Q_DECLARE_FLAGS(TextStyles, TextStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TextStyles)

/// A run of neighbouring cells of one row that share the same attributes.
struct TextSegment {
    int column = 1;  ///< first column, counted from 1
    QString text;
    TextStyles styles;
};

/// One character page: rows of characters, each cell with its attributes.
///
/// Rows and columns count from 1. Writing places each character of the text
/// in the next cell, overwriting what was there; cells never written read as
/// spaces. Control characters (line breaks, tabs, form feeds) would break the
/// row structure of the page, so each is stored as one space in its cell.
/// Text reaching past the last column of the page is kept: the row simply
/// grows, so nothing written is lost (a printer may clip it at the paper's edge).
class TextPage {
public:
    TextPage();

    /// Places \a text at \a row, \a column. Throws std::invalid_argument for
    /// a row or column below 1.
    void write(int row, int column, const QString& text, TextStyles styles = {})
    {
        write(row, column, QStringView(text), styles);
    }
    void write(int row, int column, QStringView text, TextStyles styles = {})
    {
        if (!writeInBlock<true>(row, column, text, styles))
            writeSlow(row, column, text, styles);
    }
    /// write() for a text its caller knows to hold no control characters
    /// (the digits and signs of a number), which it copies as it stands.
    void writePrintable(int row, int column, QStringView text, TextStyles styles = {})
    {
        if (!writeInBlock<false>(row, column, text, styles))
            writeSlow(row, column, text, styles);
    }

    /// The highest row written so far (an empty text counts), 0 for a blank page.
    int lineCount() const { return m_lineCount; }
    /// The characters of \a row up to its last written cell; empty when the
    /// row was never written.
    QString line(int row) const;
    /// The same characters without a copy; valid until the page is written again.
    QStringView lineView(int row) const;
    /// The attributes of a cell (Plain for a cell never written).
    TextStyles styleAt(int row, int column) const;
    /// The row split into runs of equal attributes, left to right.
    QList<TextSegment> segments(int row) const;

private:
    // Rows live in one block of Stride cells each, blank where never
    // written, with the length of each row; a row written past Stride moves
    // to a string of its own. The attributes of the block's cells sit in a
    // block alike, made at the first attribute written; those of a row of
    // its own beside its string.
    static constexpr int Stride = 96;

    struct WideRow {
        QString text;
        std::vector<TextStyles> styles;
    };

    // The usual case inline: text within a row of the block.
    template <bool CheckControls>
    bool writeInBlock(int row, int column, QStringView text, TextStyles styles)
    {
        const qsizetype end = column - 1 + text.size();
        if (row < 1 || column < 1 || size_t(row) > m_lengths.size() || end > Stride || !m_wideRows.empty())
            return false;
        const size_t first = size_t(row - 1) * Stride + size_t(column - 1);
        char16_t* cells = m_cells.data() + first;
        const char16_t* from = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = from[i];
            if constexpr (CheckControls)
                cells[i] = u < 0x20 || (u >= 0x7f && u < 0xa0) ? u' ' : u;
            else
                cells[i] = u;
        }
        int& length = m_lengths[size_t(row - 1)];
        length = std::max(length, int(end));
        m_lineCount = std::max(m_lineCount, row);
        if (styles != TextStyles() || !m_styles.empty())
            setStyles(first, text.size(), styles);
        return true;
    }
    void writeSlow(int row, int column, QStringView text, TextStyles styles);
    void setStyles(size_t first, qsizetype count, TextStyles styles)
    {
        if (m_styles.empty())
            makeStyles();
        quint8* cells = m_styles.data() + first;
        const auto value = quint8(styles.toInt());
        for (qsizetype i = 0; i < count; ++i)
            cells[i] = value;
    }
    void makeStyles();

    std::vector<char16_t> m_cells;
    std::vector<int> m_lengths;
    std::vector<quint8> m_styles;  // TextStyles::toInt() of each cell
    std::map<int, WideRow> m_wideRows;
    int m_lineCount = 0;
};

}  // namespace platform::textprint
