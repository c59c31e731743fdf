#pragma once

#include "purchase_orders/settlement/tickets/ticketrows.h"

#include <QString>

#include <optional>
#include <vector>

namespace purchase_orders::tickets {

/// How the typification, quality and combined tables count a carcass: the
/// print layouts count each band as half an animal under its own
/// typification and quality, the ticket files count whole carcasses.
enum class BandCounting { HalfBands, WholeCarcasses };

/// What the default layout and its family (to file, K, L) read. Every
/// totals query gets the lot and the ticket's carcass range; a species of 0
/// means every species.
class DefaultTicketSource {
public:
    virtual ~DefaultTicketSource();

    /// CONFIG_XARVO.layout_pesagem_carcaca as stored (asked once a ticket).
    virtual QString weighingVariant() = 0;
    /// The company's legal name, first 30 characters; empty without a row.
    virtual QString companyName(double companyCode) = 0;
    virtual std::optional<LotHeader> lotHeader(double lotId) = 0;
    virtual std::vector<CarcassWeighing> carcasses(double lotId) = 0;
    /// The typification's abbreviation; empty when it is not found.
    virtual std::optional<QString> typificationAbbreviation(double idTipificacao) = 0;
    virtual LotTotals lotTotals(double lotId, double speciesId, CarcassRange range) = 0;
    virtual std::vector<SpeciesRow> species(double lotId, CarcassRange range) = 0;
    virtual std::vector<GroupTotal> classificationTotals(double lotId, double speciesId, CarcassRange range) = 0;
    virtual std::vector<GroupTotal> typificationTotals(double lotId, double speciesId, CarcassRange range,
                                                       BandCounting counting) = 0;
    virtual std::vector<GroupTotal> qualityTotals(double lotId, double speciesId, CarcassRange range,
                                                  BandCounting counting) = 0;
    virtual std::vector<CombinedTotal> combinedTotals(double lotId, CarcassRange range, BandCounting counting) = 0;
    virtual std::vector<PricedClassification> pricedClassificationTotals(double lotId, double speciesId,
                                                                         CarcassRange range) = 0;
    /// Number of distinct species among the lot's weighings in the range.
    virtual int speciesCount(double lotId, CarcassRange range) = 0;
};

/// What layouts I and J read.
class SlaughterOrderTicketSource {
public:
    virtual ~SlaughterOrderTicketSource();

    virtual SlaughterOrderHeader slaughterOrderHeader(double lotId) = 0;
    /// The lot header of the default family, for the producer, property and
    /// city that layout I prints.
    virtual std::optional<LotHeader> lotHeader(double lotId) = 0;
    virtual std::vector<SlaughterOrderCarcass> slaughterOrderCarcasses(double lotId) = 0;
    virtual std::vector<SlaughterOrderSummaryRow> slaughterOrderSummary(double lotId) = 0;
    virtual SlaughterOrderSummaryTotals slaughterOrderTotals(double lotId) = 0;
};

/// What layout G reads.
class WeighingReportTicketSource {
public:
    virtual ~WeighingReportTicketSource();

    virtual WeighingReportHeader weighingReportHeader(double lotId) = 0;
    virtual std::vector<WeighingReportCarcass> weighingReportCarcasses(double lotId) = 0;
    virtual std::vector<WeighingReportSummaryRow> weighingReportSummary(double lotId) = 0;
};

/// Everything any ticket layout reads.
class TicketDataSource : public DefaultTicketSource,
                         public SlaughterOrderTicketSource,
                         public WeighingReportTicketSource {
public:
    /// Both the default family and layout I read the lot header.
    std::optional<LotHeader> lotHeader(double lotId) override = 0;
};

}  // namespace purchase_orders::tickets
