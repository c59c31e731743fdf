#pragma once

#include "platform/textprint/textreport.h"
#include "platform/textprint/textrowcounter.h"
#include "purchase_orders/settlement/tickets/ticketnumbers.h"

#include <functional>
#include <initializer_list>

namespace purchase_orders::tickets {

/// One cell of a fixed-width table line: a text left- or right-aligned in
/// `width` columns (cut when longer), or a number in a mask.
struct TableCell {
    QStringView text;
    int width = 0;
    bool right = false;
    const NumberMask* mask = nullptr;  ///< set: the number \a value in this mask instead of the text
    double value = 0;
};

/// The page a ticket layout writes on: the text report, the row counter with
/// its page break at row 64 (`VerificaQuebraPagina`) and the regional number
/// characters. Texts go to the counter's row unless a row is given.
class TicketSheet {
public:
    static constexpr int BreakRow = 64;

    TicketSheet(platform::textprint::TextReport& report, const NumberFormat& numbers);

    platform::textprint::TextReport& report() { return m_report; }
    const NumberFormat& numbers() const { return m_numbers; }

    int row() const { return m_counter.row(); }
    void setRow(int row) { m_counter.setRow(row); }
    void next(int rows = 1) { m_counter.advance(rows); }
    /// The page-break check: at row 64 or more a new page, row 1 holding an
    /// empty text, the counter on row 2, then the layout's new-page handler.
    bool check() { return m_counter.checkPageBreak(); }
    void setNewPageHandler(std::function<void()> handler) { m_counter.setNewPageHandler(std::move(handler)); }

    /// `Imp` / `ImpF` at the counter's row.
    void put(int column, const QString& text, platform::textprint::TextStyles styles = {})
    {
        m_report.write(m_counter.row(), column, QStringView(text), styles);
    }
    void put(int column, QStringView text, platform::textprint::TextStyles styles = {})
    {
        m_report.write(m_counter.row(), column, text, styles);
    }
    void put(int column, QLatin1String text, platform::textprint::TextStyles styles = {})
    {
        put(column, QString(text), styles);
    }
    void putAt(int row, int column, const QString& text, platform::textprint::TextStyles styles = {})
    {
        m_report.write(row, column, QStringView(text), styles);
    }
    void putAt(int row, int column, QStringView text, platform::textprint::TextStyles styles = {})
    {
        m_report.write(row, column, text, styles);
    }

    QString number(double value, const NumberMask& mask) const { return mask.format(value, m_numbers); }
    /// Appends the number to \a line without a string of its own.
    void appendNumber(QVarLengthArray<QChar, 64>& line, double value, const NumberMask& mask);
    /// A number at the counter's row, as put(column, number(value, mask)).
    void putNumber(int column, double value, const NumberMask& mask, platform::textprint::TextStyles styles = {})
    {
        m_report.writePrintable(m_counter.row(), column, mask.format(value, m_numbers, m_room), styles);
    }
    /// `AlinhaDireita(number, width)`.
    QString right(double value, const NumberMask& mask, int width) const;

    /// The cells joined into one line (`AlinhaEsquerda` / `AlinhaDireita`);
    /// valid until the next line().
    QStringView line(std::initializer_list<TableCell> cells);

private:
    platform::textprint::TextReport& m_report;
    platform::textprint::TextRowCounter m_counter;
    NumberFormat m_numbers;
    NumberText m_room;
    QVarLengthArray<QChar, 128> m_line;
};

}  // namespace purchase_orders::tickets
