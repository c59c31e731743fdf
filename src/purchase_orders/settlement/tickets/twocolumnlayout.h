#pragma once

#include "purchase_orders/settlement/tickets/ticketsheet.h"
#include "purchase_orders/settlement/tickets/ticketsources.h"

namespace purchase_orders::tickets {

/// Layout G: a short header repeated on every page, the lot's carcasses in
/// two columns (the left one filled first, the last page balanced between
/// both) and a summary of weighings by species and class, with the
/// condemned carcasses apart. The print and the file variant differ only in
/// the mask of the summary's head counts.
///
/// A carcass line is 46 characters while the page has 80 columns, so the
/// right column starts at column 48, one blank after the left line, and
/// lines reach column 93: the page is printed 93 columns wide (the 80-column
/// rules and the header keep their places). The closing "=" line goes under
/// the left column of the last page that holds carcasses, and the last
/// carcass never starts a page of its own.
class TwoColumnLayout {
public:
    enum class Variant { Print, File };

    static constexpr int PageColumns = 93;
    static constexpr int RightColumnOffset = 47;
    static constexpr int CarcassesPerPage = 112;

    TwoColumnLayout(Variant variant, TicketSheet& sheet, WeighingReportTicketSource& source);

    /// Writes the ticket of \a lotId on an open report.
    void write(double lotId);

    /// The index (from 0) of the carcass after which the left column of the
    /// last page closes, for \a total carcasses (`IndiceTrocaColuna`).
    static int IndiceTrocaColuna(int total);

private:
    void header();
    void carcasses(const std::vector<WeighingReportCarcass>& list);
    void summary(const std::vector<WeighingReportSummaryRow>& rows);
    void summaryTitle(int column, const QString& title);
    QString quantity(double value) const;

    Variant m_variant;
    TicketSheet& m_sheet;
    WeighingReportTicketSource& m_source;
    WeighingReportHeader m_header;
    QString m_date;   ///< the header's texts, made once a ticket
    QString m_start;
    QString m_end;
    int m_columnCount = 1;
    int m_offset = 0;
    bool m_rightColumn = false;
};

}  // namespace purchase_orders::tickets
