#include "framework/print/tf_listagem5.h"

#include "framework/print/listingplan.h"
#include "framework/print/tf_preview.h"

#include "platform/report/reportband.h"

#include <QCoreApplication>
#include <QTableView>

namespace framework {

using namespace platform::report;

namespace {

constexpr double kColumnHeaderHeight = 18;
constexpr double kDetailHeight = 15;

} // namespace

TF_Listagem5::TF_Listagem5(QObject *parent)
    : TF_Relatorio_Default5(parent)
{
    setObjectName(QStringLiteral("F_Listagem5"));
    ColumnHeaderBand1 = &report().addBand(BandKind::ColumnHeader, kColumnHeaderHeight,
                                          QStringLiteral("ColumnHeaderBand1"));
    DetailBand1 = &report().addBand(BandKind::Detail, kDetailHeight, QStringLiteral("DetailBand1"));
}

void TF_Listagem5::CriaRelatorio(const QTableView *Grid)
{
    if (Grid)
        montaColunas(gridListing(*Grid, ListingStyle::NumericRight));
}

void TF_Listagem5::CriaRelatorio(platform::db::Query *query)
{
    if (query)
        montaColunas(queryListing(query));
}

void TF_Listagem5::montaColunas(GridListing listing)
{
    if (!listing.source)
        return;
    m_source = std::move(listing.source);
    report().setDataSource(m_source.get());
    m_omitted = montaListagem(*this, *ColumnHeaderBand1, *DetailBand1, listing.columns);
}

QStringList montaListagem(TF_Relatorio_Default5 &report, ReportBand &header, ReportBand &detail,
                          const QVector<ListingColumn> &columns)
{
    QVector<double> widths;
    for (const ListingColumn &column : columns)
        widths.append(column.width);
    const double portrait = report.isLandscape() ? report.landscapeBandWidth() : report.bandWidth();
    const ListingPlan plan = planListing(widths, portrait, report.landscapeBandWidth());
    if (plan.landscape)
        report.setLandscape();

    QFont bold = report.report().defaultFont();
    bold.setBold(true);
    const double labelHeight = header.height() - 4;
    const double fieldHeight = detail.height() - 2;
    for (const ListingPlan::Placement &place : plan.placed) {
        const ListingColumn &column = columns.at(place.column);
        const QString suffix = QString::number(place.column + 1);
        ReportElement &label = header.add(ReportElement::label(QStringLiteral("QRLabelColuna") + suffix,
                                                               {place.left, 2, place.width, labelHeight},
                                                               column.title));
        label.setFont(bold);
        label.setAlignment(column.titleAlignment | Qt::AlignVCenter);
        ReportElement &field = detail.add(ReportElement::field(QStringLiteral("QRDBTextColuna") + suffix,
                                                               {place.left, 1, place.width, fieldHeight},
                                                               column.field, column.mask));
        field.setAlignment(column.dataAlignment | Qt::AlignVCenter);
    }
    QStringList omitted;
    for (int index : plan.dropped)
        omitted << columns.at(index).title;
    return omitted;
}

void ImprimeListagemGrid(const QTableView *grid, const QString &caption, QWidget *parent)
{
    if (!grid)
        return;
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(grid);
    // The Spanish and English prefixes come without the trailing blank.
    QString prefix = QCoreApplication::translate("TF_EntryGrid5", "Listagem ");
    if (!prefix.isEmpty() && !prefix.back().isSpace())
        prefix += QLatin1Char(' ');
    listagem.QRLabel1->setText(prefix + caption);
    const ReportDocument document = listagem.prepare();
    TF_Preview preview(parent);
    preview.Execute(document);
}

} // namespace framework
