#pragma once

#include "purchase_orders/settlement/tickets/ticketsources.h"

namespace platform::db {
class Session;
}

namespace purchase_orders::tickets {

/// The ticket layouts' data read from the database: the lot header, the
/// carcass list and the totals of the default family (`Q_PesagemCarcaca`,
/// `Q_Principal`, `Q_Totalizacao`, `Q_TotalEspecie`, `Q_CalcTotalClassif`,
/// `Q_TotalTipificacao`, `Q_TotalQualidade`, `Q_TotalLayout_D`), the queries
/// of layouts I, J and G. Animals slaughtered under sanitary rules
/// (XARVO_PEC.ABATE_SANITARIO) count in the totals with their average
/// weight, whatever the carcass range. Every call runs its statement on the
/// session at once, in whatever transaction is open there.
class DbTicketSource : public TicketDataSource {
public:
    explicit DbTicketSource(platform::db::Session& session);

    QString weighingVariant() override;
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
    platform::db::Session& m_session;
};

}  // namespace purchase_orders::tickets
