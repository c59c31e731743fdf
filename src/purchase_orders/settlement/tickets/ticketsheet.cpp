#include "purchase_orders/settlement/tickets/ticketsheet.h"

#include "framework/textroutines.h"

namespace purchase_orders::tickets {

namespace {

/// The number characters as a page stores them: a control character is a
/// blank there, so numbers can be written as they are formatted.
NumberFormat printable(NumberFormat numbers)
{
    for (QChar* c : {&numbers.group, &numbers.decimal}) {
        const char16_t u = c->unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            *c = QLatin1Char(' ');
    }
    return numbers;
}

}  // namespace

TicketSheet::TicketSheet(platform::textprint::TextReport& report, const NumberFormat& numbers)
    : m_report(report)
    , m_counter(report, BreakRow)
    , m_numbers(printable(numbers))
{
}

void TicketSheet::appendNumber(QVarLengthArray<QChar, 64>& line, double value, const NumberMask& mask)
{
    const QStringView text = mask.format(value, m_numbers, m_room);
    line.append(text.data(), text.size());
}

QString TicketSheet::right(double value, const NumberMask& mask, int width) const
{
    return framework::AlinhaDireita(number(value, mask), width);
}

namespace {

/// `AlinhaDireita` / `AlinhaEsquerda` appended to \a line: the text without
/// blanks around it, cut to \a width, filled with blanks counted from the
/// length it came with.
void appendAligned(QVarLengthArray<QChar, 128>& line, QStringView text, int width, bool right)
{
    QStringView trimmed = text;
    while (!trimmed.isEmpty() && trimmed.front() == QLatin1Char(' '))
        trimmed = trimmed.mid(1);
    while (!trimmed.isEmpty() && trimmed.back() == QLatin1Char(' '))
        trimmed.chop(1);
    if (width < trimmed.size()) {
        trimmed = trimmed.left(std::max(0, width));
        line.append(trimmed.data(), trimmed.size());
        return;
    }
    const qsizetype fill = std::max<qsizetype>(0, width - text.size());
    if (!right)
        line.append(trimmed.data(), trimmed.size());
    for (qsizetype i = 0; i < fill; ++i)
        line.append(QLatin1Char(' '));
    if (right)
        line.append(trimmed.data(), trimmed.size());
}

}  // namespace

QStringView TicketSheet::line(std::initializer_list<TableCell> cells)
{
    m_line.clear();
    for (const TableCell& cell : cells)
        appendAligned(m_line, cell.mask ? cell.mask->format(cell.value, m_numbers, m_room) : cell.text, cell.width,
                      cell.right);
    return QStringView(m_line.constData(), m_line.size());
}

}  // namespace purchase_orders::tickets
