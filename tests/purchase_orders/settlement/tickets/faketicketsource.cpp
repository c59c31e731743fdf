/*
 * Answers the ticket layouts' queries from the containers the test filled, without computing,
 * filtering or sorting anything. Some answers are looked up by company, lot, typification or
 * species; the rest return the stored rows whatever lot is asked for. Queries that take a carcass
 * range record both lot and range before answering, and a few others record the lot alone, so a
 * test can check afterwards what was requested.
 */
#include "faketicketsource.h"

namespace purchase_orders::tickets::testing {

namespace {

// Looks up with find on a const map, so a missing key gives an empty value and leaves the test's
// data unchanged; operator[] would insert an entry. The key must equal the stored double exactly,
// which small whole-number ids do.
template <typename Map>
typename Map::mapped_type valueOr(const Map& map, double key)
{
    const auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

// Adds one entry to each list per call. The two lists do not line up by index once carcasses(),
// slaughterOrderHeader() or weighingReportHeader() has run, since those add a lot without a range.
void FakeTicketSource::asked(double lotId, CarcassRange range)
{
    lotsAsked.push_back(lotId);
    rangesAsked.push_back(range);
}

QString FakeTicketSource::companyName(double companyCode)
{
    return valueOr(companies, companyCode);
}

std::optional<LotHeader> FakeTicketSource::lotHeader(double lotId)
{
    // An unknown lot answers nullopt, not a blank header, so the two cases stay distinct. This
    // query is not recorded in lotsAsked.
    const auto it = headers.find(lotId);
    return it == headers.end() ? std::nullopt : std::optional<LotHeader>(it->second);
}

std::vector<CarcassWeighing> FakeTicketSource::carcasses(double lotId)
{
    lotsAsked.push_back(lotId);
    return carcassList;
}

std::optional<QString> FakeTicketSource::typificationAbbreviation(double idTipificacao)
{
    const auto it = abbreviations.find(idTipificacao);
    return it == abbreviations.end() ? std::nullopt : std::optional<QString>(it->second);
}

LotTotals FakeTicketSource::lotTotals(double lotId, double speciesId, CarcassRange range)
{
    asked(lotId, range);
    return valueOr(totals, speciesId);
}

std::vector<SpeciesRow> FakeTicketSource::species(double lotId, CarcassRange range)
{
    asked(lotId, range);
    return speciesRows;
}

std::vector<GroupTotal> FakeTicketSource::classificationTotals(double lotId, double speciesId, CarcassRange range)
{
    asked(lotId, range);
    return valueOr(classification, speciesId);
}

std::vector<GroupTotal> FakeTicketSource::typificationTotals(double lotId, double speciesId, CarcassRange range,
                                                             BandCounting counting)
{
    asked(lotId, range);
    // Only HalfBands selects the half-band rows; any other counting value falls to the
    // whole-carcass rows.
    return valueOr(counting == BandCounting::HalfBands ? typificationHalf : typificationWhole, speciesId);
}

std::vector<GroupTotal> FakeTicketSource::qualityTotals(double lotId, double speciesId, CarcassRange range,
                                                        BandCounting counting)
{
    asked(lotId, range);
    return valueOr(counting == BandCounting::HalfBands ? qualityHalf : qualityWhole, speciesId);
}

std::vector<CombinedTotal> FakeTicketSource::combinedTotals(double lotId, CarcassRange range, BandCounting counting)
{
    asked(lotId, range);
    return counting == BandCounting::HalfBands ? combinedHalf : combinedWhole;
}

std::vector<PricedClassification> FakeTicketSource::pricedClassificationTotals(double lotId, double speciesId,
                                                                               CarcassRange range)
{
    asked(lotId, range);
    return valueOr(priced, speciesId);
}

int FakeTicketSource::speciesCount(double lotId, CarcassRange range)
{
    asked(lotId, range);
    return distinctSpecies;
}

SlaughterOrderHeader FakeTicketSource::slaughterOrderHeader(double lotId)
{
    lotsAsked.push_back(lotId);
    return orderHeader;
}

// The lot id is ignored and not recorded, as in the summary and totals below. For these four
// queries only slaughterOrderHeader() leaves a trace in lotsAsked.
std::vector<SlaughterOrderCarcass> FakeTicketSource::slaughterOrderCarcasses(double)
{
    return orderCarcasses;
}

std::vector<SlaughterOrderSummaryRow> FakeTicketSource::slaughterOrderSummary(double)
{
    return orderSummary;
}

SlaughterOrderSummaryTotals FakeTicketSource::slaughterOrderTotals(double)
{
    return orderTotals;
}

WeighingReportHeader FakeTicketSource::weighingReportHeader(double lotId)
{
    lotsAsked.push_back(lotId);
    return reportHeader;
}

std::vector<WeighingReportCarcass> FakeTicketSource::weighingReportCarcasses(double)
{
    return reportCarcasses;
}

std::vector<WeighingReportSummaryRow> FakeTicketSource::weighingReportSummary(double)
{
    return reportSummary;
}

}  // namespace purchase_orders::tickets::testing
