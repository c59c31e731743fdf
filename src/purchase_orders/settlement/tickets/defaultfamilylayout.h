#pragma once

#include "purchase_orders/settlement/tickets/ticketsheet.h"
#include "purchase_orders/settlement/tickets/ticketsources.h"

#include <map>

namespace purchase_orders::tickets {

/// The members of the default layout's family. They print the same ticket
/// (company line, lot header, carcass list, totals by species, summary) and
/// differ in the data of one profile table: header positions, the columns
/// of a carcass row, the masks of weights and counts and how the tables
/// count a carcass's bands. Layout L adds column titles, item numbers,
/// arrobas and the priced classification table.
enum class FamilyMember { Default, ToFile, K, L };

/// One ticket of the default family on an open report of 66 × 90.
class DefaultFamilyLayout {
public:
    DefaultFamilyLayout(FamilyMember member, TicketSheet& sheet, DefaultTicketSource& source);

    /// Writes the ticket of \a lotId. \a lastCarcass is kept when non-zero,
    /// otherwise the last weighing of the list ends the range; the first
    /// weighing always starts it. Returns the range the ticket covered.
    CarcassRange write(double lotId, double companyCode, double lastCarcass);

    struct Profile;

private:

    bool variantIs(const char* value) const;
    QString separator();
    void header(const std::optional<LotHeader>& lot, int firstRow);
    void carcassTitles();
    void carcassRow(const CarcassWeighing& carcass);
    void carcassRowTwoUp(const CarcassWeighing& carcass);
    void carcassRowL(const CarcassWeighing& carcass);
    QStringView abbreviation(const CarcassWeighing& carcass);
    void pieceCount();
    void totalsRow(const LotTotals& totals, const NumberMask& weightMask);
    void speciesBlocks(bool wide);
    void combinedTable();
    void summary();

    const Profile& m_profile;
    TicketSheet& m_sheet;
    DefaultTicketSource& m_source;
    QString m_variant;
    std::map<double, QString> m_abbreviations;
    double m_lot = 0;
    CarcassRange m_range;
    int m_singleWeighing = 0;
    int m_twoUpOffset = 0;
    bool m_twoUpLeftFilled = false;
};

}  // namespace purchase_orders::tickets
