#include "framework/print/tf_listagem.h"

#include "platform/report/reportband.h"

namespace framework {

using namespace platform::report;

TF_Listagem::TF_Listagem(QObject *parent)
    : TF_Relatorio_Default(parent)
{
    setObjectName(QStringLiteral("F_Listagem"));
    ColumnHeaderBand1 = &report().addBand(BandKind::ColumnHeader, 18, QStringLiteral("ColumnHeaderBand1"));
    DetailBand1 = &report().addBand(BandKind::Detail, 15, QStringLiteral("DetailBand1"));
}

void TF_Listagem::CriaRelatorio(const QTableView *Grid)
{
    if (!Grid)
        return;
    GridListing listing = gridListing(*Grid, ListingStyle::GridAlignment);
    if (!listing.source)
        return;
    m_source = std::move(listing.source);
    report().setDataSource(m_source.get());
    m_omitted = montaListagem(*this, *ColumnHeaderBand1, *DetailBand1, listing.columns);
}

} // namespace framework
