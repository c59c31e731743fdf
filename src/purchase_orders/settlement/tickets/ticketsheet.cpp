#include "purchase_orders/settlement/tickets/ticketsheet.h"

#include "framework/textroutines.h"

namespace purchase_orders::tickets {

TicketSheet::TicketSheet(platform::textprint::TextReport& report, const NumberFormat& numbers)
    : m_report(report)
    , m_counter(report, BreakRow)
    , m_numbers(numbers)
{
}

void TicketSheet::appendNumber(QVarLengthArray<QChar, 64>& line, double value, const NumberMask& mask)
{
    mask.formatInto(value, m_numbers, m_buffer);
    line.append(m_buffer.constData(), m_buffer.size());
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
