#pragma once

#include "purchase_orders/settlement/tickets/ticketsheet.h"
#include "purchase_orders/settlement/tickets/ticketsources.h"

#include <vector>

namespace purchase_orders::tickets {

/// Layouts I and J: a header repeated on every page, the lot's carcasses in
/// slaughter order and a summary by species, weight class, typification and
/// discount, at 12 characters per inch. J adds the discounted weights and
/// the summary's shrink and net weight; I shows gross figures. The two
/// differ in the data of their column tables only.
enum class SlaughterOrderVariant { I, J };

class SlaughterOrderLayout {
public:
    SlaughterOrderLayout(SlaughterOrderVariant variant, TicketSheet& sheet, SlaughterOrderTicketSource& source);

    /// Writes the ticket of \a lotId on an open report of 66 × 90.
    void write(double lotId);

private:
    void header();
    void carcasses(const std::vector<SlaughterOrderCarcass>& list);
    void summary(double lotId);

    SlaughterOrderVariant m_variant;
    TicketSheet& m_sheet;
    SlaughterOrderTicketSource& m_source;
    SlaughterOrderHeader m_header;
    QString m_lotText;  ///< the header's texts, made once a ticket
    QString m_slaughterDate;
    QString m_printDate;
    QString m_producer;
    QString m_property;
    QString m_city;
};

}  // namespace purchase_orders::tickets
