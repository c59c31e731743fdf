/*
 * Defines the virtual destructors of the three ticket source interfaces once, outside their
 * header.
 */
#include "purchase_orders/settlement/tickets/ticketsources.h"

namespace purchase_orders::tickets {

DefaultTicketSource::~DefaultTicketSource() = default;
SlaughterOrderTicketSource::~SlaughterOrderTicketSource() = default;
WeighingReportTicketSource::~WeighingReportTicketSource() = default;

}  // namespace purchase_orders::tickets
