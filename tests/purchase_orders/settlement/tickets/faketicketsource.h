/*
 * Holds canned answers in public fields and hands them out through the overridden queries. A test
 * fills or alters the fields first, passes the object to the ticket code, then may read the
 * recording lists at the end. No field is derived from another: adding a carcass changes neither
 * the totals nor the species rows, so a lot has to set each field its layout reads to matching
 * values.
 */
#pragma once

#include "purchase_orders/settlement/tickets/ticketsources.h"

#include <map>
#include <vector>

namespace purchase_orders::tickets::testing {

/// A data source that answers every query of the ticket layouts with rows
/// the test put in, and records the carcass ranges the totals asked for.
class FakeTicketSource : public TicketDataSource {
public:
    // default family
    QString variant;
    std::map<double, QString> companies;
    // By lot id. A lot without an entry makes lotHeader() answer nullopt.
    std::map<double, LotHeader> headers;
    std::vector<CarcassWeighing> carcassList;
    // By typification id. A missing id answers nullopt, while an entry holding an empty string
    // answers that empty string.
    std::map<double, QString> abbreviations;
    std::map<double, LotTotals> totals;  ///< by species, 0 = every species
    std::vector<SpeciesRow> speciesRows;
    // By species id, like the four maps below and priced. A species without an entry gets an empty
    // list, and 0 has no special meaning unless the test stores rows under it.
    std::map<double, std::vector<GroupTotal>> classification;
    // Half and whole variants are filled separately, because a carcass whose two bands differ in
    // typification counts as 0.5 in two rows of one and as 1 in a single row of the other.
    std::map<double, std::vector<GroupTotal>> typificationHalf;
    std::map<double, std::vector<GroupTotal>> typificationWhole;
    std::map<double, std::vector<GroupTotal>> qualityHalf;
    std::map<double, std::vector<GroupTotal>> qualityWhole;
    std::vector<CombinedTotal> combinedHalf;
    std::vector<CombinedTotal> combinedWhole;
    std::map<double, std::vector<PricedClassification>> priced;
    // Returned as is by speciesCount(), not counted from speciesRows; a lot may hold three species
    // rows and still answer 2 here.
    int distinctSpecies = 0;
    // layouts I and J
    SlaughterOrderHeader orderHeader;
    std::vector<SlaughterOrderCarcass> orderCarcasses;
    std::vector<SlaughterOrderSummaryRow> orderSummary;
    SlaughterOrderSummaryTotals orderTotals;
    // layout G
    WeighingReportHeader reportHeader;
    std::vector<WeighingReportCarcass> reportCarcasses;
    std::vector<WeighingReportSummaryRow> reportSummary;

    // Both lists grow in call order and are not cleared here, so an object used for two tickets
    // holds the questions of both.
    std::vector<CarcassRange> rangesAsked;
    std::vector<double> lotsAsked;

    QString weighingVariant() override { return variant; }
    QString companyName(double companyCode) override;
    std::optional<LotHeader> lotHeader(double lotId) override;
    std::vector<CarcassWeighing> carcasses(double lotId) override;
    std::optional<QString> typificationAbbreviation(double idTipificacao) override;
    LotTotals lotTotals(double lotId, double speciesId, CarcassRange range) override;
    std::vector<SpeciesRow> species(double lotId, CarcassRange range) override;
    std::vector<GroupTotal> classificationTotals(double lotId, double speciesId, CarcassRange range) override;
    std::vector<GroupTotal> typificationTotals(double lotId, double speciesId, CarcassRange range,
                                               BandCounting counting) override;
    std::vector<GroupTotal> qualityTotals(double lotId, double speciesId, CarcassRange range,
                                          BandCounting counting) override;
    std::vector<CombinedTotal> combinedTotals(double lotId, CarcassRange range, BandCounting counting) override;
    std::vector<PricedClassification> pricedClassificationTotals(double lotId, double speciesId,
                                                                 CarcassRange range) override;
    int speciesCount(double lotId, CarcassRange range) override;

    SlaughterOrderHeader slaughterOrderHeader(double lotId) override;
    std::vector<SlaughterOrderCarcass> slaughterOrderCarcasses(double lotId) override;
    std::vector<SlaughterOrderSummaryRow> slaughterOrderSummary(double lotId) override;
    SlaughterOrderSummaryTotals slaughterOrderTotals(double lotId) override;

    WeighingReportHeader weighingReportHeader(double lotId) override;
    std::vector<WeighingReportCarcass> weighingReportCarcasses(double lotId) override;
    std::vector<WeighingReportSummaryRow> weighingReportSummary(double lotId) override;

private:
    void asked(double lotId, CarcassRange range);
};

}  // namespace purchase_orders::tickets::testing
