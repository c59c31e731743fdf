#include "purchase_orders/settlement/tickets/ticketsheet.h"

#include "framework/textroutines.h"

namespace purchase_orders::tickets {

TicketSheet::TicketSheet(platform::textprint::TextReport& report, const NumberFormat& numbers)
    : m_report(report)
    , m_counter(report, BreakRow)
    , m_numbers(numbers)
{
}

void TicketSheet::put(int column, const QString& text, platform::textprint::TextStyles styles)
{
    m_report.write(m_counter.row(), column, text, styles);
}

void TicketSheet::put(int column, QStringView text, platform::textprint::TextStyles styles)
{
    m_report.write(m_counter.row(), column, text, styles);
}

void TicketSheet::appendNumber(QVarLengthArray<QChar, 64>& line, double value, const NumberMask& mask)
{
    mask.formatInto(value, m_numbers, m_buffer);
    line.append(m_buffer.constData(), m_buffer.size());
}

void TicketSheet::putAt(int row, int column, const QString& text, platform::textprint::TextStyles styles)
{
    m_report.write(row, column, text, styles);
}

void TicketSheet::putNumber(int column, double value, const NumberMask& mask,
                            platform::textprint::TextStyles styles)
{
    mask.formatInto(value, m_numbers, m_buffer);
    m_report.write(m_counter.row(), column, QStringView(m_buffer.constData(), m_buffer.size()), styles);
}

QString TicketSheet::right(double value, const NumberMask& mask, int width) const
{
    return framework::AlinhaDireita(number(value, mask), width);
}

QString TicketSheet::line(std::initializer_list<TableCell> cells)
{
    QString out;
    for (const TableCell& cell : cells)
        out += cell.right ? framework::AlinhaDireita(cell.text, cell.width)
                          : framework::AlinhaEsquerda(cell.text, cell.width);
    return out;
}

}  // namespace purchase_orders::tickets
