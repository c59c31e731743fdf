/*
 * Prints a lot's weighing ticket on a text sheet: header, carcasses in two columns, then the
 * summary. write() prepares the header texts first, because header() prints them again on later
 * pages. The column state (m_columnCount, m_offset, m_rightColumn) is shared by carcasses() and
 * the new-page handler, which puts it back to the left column. The sheet's current row carries the
 * position from one part to the next, so the parts must be written in this order.
 */
#include "purchase_orders/settlement/tickets/twocolumnlayout.h"

#include "framework/textroutines.h"

namespace purchase_orders::tickets {

using framework::Replica;
using platform::textprint::TextStyle;

namespace {

// Rows 1 to 5 hold the header and rows 6 to 8 the column headings, so either column starts its
// carcasses on row 9.
constexpr int kFirstCarcassRow = 9;

QString optionalTime(const QString& text)
{
    // A lot whose weighing has not started has no start time to show.
    return text.trimmed().isEmpty() ? QString() : formatTime(text);
}

}  // namespace

TwoColumnLayout::TwoColumnLayout(Variant variant, TicketSheet& sheet, WeighingReportTicketSource& source)
    : m_variant(variant)
    , m_sheet(sheet)
    , m_source(source)
{
}

// Takes half of the last page's carcasses, rounded down, off the total. With 150 there are 2 pages
// and 38 carcasses on the last, giving 150 - 19 = 131: indexes 112 to 131 go left and 132 to 149
// right. With 113 the result is 113, past the last index, so the left column stays open.
int TwoColumnLayout::IndiceTrocaColuna(int total)
{
    if (total <= 0)
        return 0;
    const int pages = (total + CarcassesPerPage - 1) / CarcassesPerPage;
    const int onLastPage = total - CarcassesPerPage * (pages - 1);
    return total - onLastPage / 2;
}

void TwoColumnLayout::write(double lotId)
{
    m_header = m_source.weighingReportHeader(lotId);
    // Every page repeats the header: its texts are made once.
    m_date = formatDate(m_header.dataAbate);
    m_start = optionalTime(m_header.horaInicio);
    m_end = m_header.horaFim.trimmed().isEmpty() ? QString() : formatTime(m_header.horaFim);
    // The handler captures this, so the layout must be alive whenever the sheet runs it. Resetting
    // the count to 1 makes carcasses() print the column headings again.
    m_sheet.setNewPageHandler([this] {
        m_columnCount = 1;
        m_offset = 0;
        m_rightColumn = false;
        header();
    });
    header();
    carcasses(m_source.weighingReportCarcasses(lotId));
    summary(m_source.weighingReportSummary(lotId));
}

void TwoColumnLayout::header()
{
    m_sheet.putAt(1, 20, QStringLiteral("RELATORIO DE PESAGENS"), TextStyle::Expanded);
    m_sheet.putAt(3, 1, QStringLiteral("DATA......:"));
    m_sheet.putAt(3, 14, m_date);
    m_sheet.putAt(3, 60, QStringLiteral("LOTE...:"));
    m_sheet.putAt(3, 70, m_sheet.number(m_header.lote, masks::Four));
    m_sheet.putAt(4, 1, QStringLiteral("FORNECEDOR:"));
    m_sheet.putAt(4, 14, m_header.assessor);
    m_sheet.putAt(4, 60, QStringLiteral("INICIO.:"));
    m_sheet.putAt(4, 70, m_start);
    m_sheet.putAt(5, 1, QStringLiteral("PECUARISTA:"));
    m_sheet.putAt(5, 14, m_header.pecuarista);
    if (!m_end.isEmpty()) {
        m_sheet.putAt(5, 60, QStringLiteral("TERMINO:"));
        m_sheet.putAt(5, 70, m_end);
    }
    m_sheet.setRow(6);
}

// Fills the left column downwards, then goes back up the same page for the right one. closingRow
// keeps the row under the last left line, because by the end the sheet's row may belong to the
// right column, which can be shorter.
void TwoColumnLayout::carcasses(const std::vector<WeighingReportCarcass>& list)
{
    const int total = int(list.size());
    const int half = (total + 1) / 2;
    const int switchIndex = IndiceTrocaColuna(total);
    m_columnCount = 1;
    m_offset = 0;
    m_rightColumn = false;
    int closingRow = 0;
    for (int i = 0; i < total; ++i) {
        const WeighingReportCarcass& carcass = list.at(size_t(i));
        if (m_columnCount == 1) {
            m_sheet.putAt(6, m_offset + 1, Replica(QLatin1Char('='), 40));
            m_sheet.putAt(7, m_offset + 1, QStringLiteral("SEQ  PRODUTO             PESO KGS"), TextStyle::Condensed);
            m_sheet.putAt(8, m_offset + 1, Replica(QLatin1Char('='), 40));
            m_sheet.setRow(kFirstCarcassRow);
        }
        QVarLengthArray<QChar, 64> line;
        auto text = [&line](QStringView piece) { line.append(piece.data(), piece.size()); };
        m_sheet.appendNumber(line, carcass.numero, masks::Three);
        text(u"  ");
        text(QStringView(carcass.especie).left(20));
        m_sheet.appendNumber(line, carcass.peso, masks::ThreeOne);
        text(u" + ");
        m_sheet.appendNumber(line, carcass.peso2, masks::ThreeOne);
        text(u" = ");
        m_sheet.appendNumber(line, carcass.total, masks::ThreeOne);
        m_sheet.put(m_offset + 1, QStringView(line.constData(), line.size()), TextStyle::Condensed);
        ++m_columnCount;
        // Whichever comes first closes the left column: half of the whole list, a full page, or
        // the balance point of the last page. For 11 carcasses half is 6, so 6 go left and 5
        // right.
        if (!m_rightColumn
            && (m_columnCount > half || m_sheet.row() >= TicketSheet::BreakRow || i == switchIndex)) {
            closingRow = m_sheet.row() + 1;
            // One row above the first carcass, since next() at the end of the loop moves down one.
            m_sheet.setRow(kFirstCarcassRow - 1);
            m_columnCount = 1;
            m_offset = RightColumnOffset;
            m_rightColumn = true;
        }
        if (i < total - 1)
            m_sheet.check();
        m_sheet.next();
    }
    if (total == 0)
        return;
    if (!m_rightColumn)
        closingRow = m_sheet.row();  // the last page's left column is still open
    m_sheet.putAt(closingRow, 1, Replica(QLatin1Char('='), 80));
    m_sheet.setRow(closingRow);
}

QString TwoColumnLayout::quantity(double value) const
{
    return m_sheet.number(value, m_variant == Variant::Print ? masks::FourOne : masks::Four);
}

// Starts at the sheet's current row and leaves it four rows down, under the second rule, where
// summary() writes the group's first line.
void TwoColumnLayout::summaryTitle(int column, const QString& title)
{
    m_sheet.put(column, title, TextStyle::Expanded);
    m_sheet.next();
    m_sheet.put(1, Replica(QLatin1Char('='), 80));
    m_sheet.next();
    m_sheet.put(1, QStringLiteral("TIPO"), TextStyle::Condensed);
    m_sheet.put(21, QStringLiteral("QTD.ANIMAIS"), TextStyle::Condensed);
    m_sheet.put(41, QStringLiteral("PESO KGS"), TextStyle::Condensed);
    m_sheet.put(60, QStringLiteral(" MEDIA"), TextStyle::Condensed);
    m_sheet.next();
    m_sheet.put(1, Replica(QLatin1Char('='), 80));
    m_sheet.next();
}

// Finds the groups by counting: groupRow runs within a group, index over the whole list. Totals
// are not added up here but read from the row that closes the group, so rows must arrive in group
// order. With totalLinha 3 the third row prints TOTAIS, groupRow goes to 0 and then 1, and the
// fourth row opens a new group.
void TwoColumnLayout::summary(const std::vector<WeighingReportSummaryRow>& rows)
{
    const auto condensed = TextStyle::Condensed;
    m_sheet.check();
    m_sheet.next();
    m_offset = 0;
    int groupRow = 1;
    int index = 1;
    for (const WeighingReportSummaryRow& row : rows) {
        m_sheet.check();
        if (groupRow == 1) {
            // The first row of a group chooses the title for the whole group.
            if (row.condenado == 0)
                summaryTitle(20, QStringLiteral("RESUMO DE PESAGENS"));
            else
                summaryTitle(10, QStringLiteral("RESUMO DE ANIMAIS SEQUESTRADOS"));
        }
        m_sheet.put(1, row.especie, condensed);
        m_sheet.put(25, quantity(row.quantidade), condensed);
        m_sheet.putNumber(41, row.peso, masks::FiveOne, condensed);
        m_sheet.putNumber(60, row.media, masks::FourOne, condensed);
        if (groupRow == row.totalLinha) {
            m_sheet.next();
            m_sheet.put(1, Replica(QLatin1Char('-'), 80));
            m_sheet.next();
            m_sheet.put(1, QStringLiteral("TOTAIS:"), condensed);
            m_sheet.put(25, quantity(row.quantidadeGrupo), condensed);
            m_sheet.putNumber(41, row.pesoGrupo, masks::FiveOne, condensed);
            m_sheet.putNumber(60, row.mediaGrupo, masks::FourOne, condensed);
            m_sheet.next();
            m_sheet.put(1, Replica(QLatin1Char('='), 80));
            groupRow = 0;
        }
        // Looks one row ahead: from row 20 it goes to 21 and, if that is short of BreakRow, back
        // to 20, so the closing next() ends on 21.
        m_sheet.next();
        if (m_sheet.row() >= TicketSheet::BreakRow)
            m_sheet.check();
        else
            m_sheet.next(-1);
        if (index == row.ultimaLinha) {
            m_sheet.next();
            m_sheet.put(1, QStringLiteral("TOTAL GERAL:"), condensed);
            m_sheet.put(25, quantity(row.quantidadeTotal), condensed);
            m_sheet.putNumber(41, row.pesoTotal, masks::FiveOne, condensed);
            m_sheet.putNumber(60, row.mediaTotal, masks::FourOne, condensed);
            m_sheet.next();
            m_sheet.put(1, Replica(QLatin1Char('*'), 80));
        }
        ++groupRow;
        m_sheet.next();
        ++index;
    }
}

}  // namespace purchase_orders::tickets
