#pragma once

#include "faketicketsource.h"

namespace purchase_orders::tickets::testing {

constexpr double kLot = 77;
constexpr double kCompany = 1;

/// Five carcasses of two species (BOI, VACA), one typification whose
/// abbreviation is "N", a band B of another typification.
FakeTicketSource baseLot();
/// The base lot with two carcasses of a species weighed as one piece.
FakeTicketSource singleWeighingLot();
/// The base lot with a species that has only condemned animals.
FakeTicketSource condemnedSpeciesLot();
/// No carcass weighings, condemned animals only.
FakeTicketSource emptyLot();
/// \a count carcasses of one species.
FakeTicketSource manyCarcassesLot(int count);
/// The single-weighing lot with a carcass of 301.5 kg.
FakeTicketSource layoutLLot();

extern const char* const kNotes75;
extern const char* const kNotes76;

/// Layouts I and J: \a count carcasses in slaughter order, the last without
/// a slaughter record, and a summary of three rows.
FakeTicketSource slaughterOrderLot(int count);

/// Layout G: \a count carcasses and a summary with weighings and condemned
/// carcasses (\a condemnedOnly: only condemned ones).
FakeTicketSource weighingReportLot(int count, bool condemnedOnly = false);

}  // namespace purchase_orders::tickets::testing
