/*
 * Puts a grid listing on a report page: a header band with the titles and a detail band with the
 * fields. The constructor adds both bands, and fill later hands the rows to the report and has
 * montaListagem place the columns. planListing decides on the positions, the page direction and
 * the columns to drop; the code here carries that plan out.
 */
#include "framework/print/listingbody.h"

#include "framework/print/listingplan.h"
#include "framework/print/tf_relatorio_default5.h"

#include "platform/report/reportband.h"

namespace framework {

using namespace platform::report;

namespace {

constexpr double kColumnHeaderHeight = 18;
constexpr double kDetailHeight = 15;

} // namespace

ListingBody::ListingBody(TF_Relatorio_Default5 &report)
    : m_report(report)
{
    m_header = &report.report().addBand(BandKind::ColumnHeader, kColumnHeaderHeight,
                                        QStringLiteral("ColumnHeaderBand1"));
    m_detail = &report.report().addBand(BandKind::Detail, kDetailHeight, QStringLiteral("DetailBand1"));
}

void ListingBody::fill(GridListing listing)
{
    if (!listing.source)
        return;
    m_source = std::move(listing.source);
    // The report gets a plain pointer, so this object must live for as long as the report reads
    // its rows.
    m_report.report().setDataSource(m_source.get());
    m_omitted = montaListagem(m_report, *m_header, *m_detail, listing.columns);
}

QStringList montaListagem(TF_Relatorio_Default5 &report, ReportBand &header, ReportBand &detail,
                          const QVector<ListingColumn> &columns)
{
    QVector<double> widths;
    for (const ListingColumn &column : columns)
        widths.append(column.width);
    // On a page already turned, both widths passed to the plan are the landscape one.
    const double portrait = report.isLandscape() ? report.landscapeBandWidth() : report.bandWidth();
    const ListingPlan plan = planListing(widths, portrait, report.landscapeBandWidth());
    if (plan.landscape)
        report.setLandscape();

    QFont bold = report.report().defaultFont();
    bold.setBold(true);
    // Labels start 2 below the band's top and fields 1, so the same margin is left underneath: 18
    // - 4 gives 14 for a label, 15 - 2 gives 13 for a field.
    const double labelHeight = header.height() - 4;
    const double fieldHeight = detail.height() - 2;
    for (const ListingPlan::Placement &place : plan.placed) {
        const ListingColumn &column = columns.at(place.column);
        // Numbered by the column's place in the listing, not among those placed: if the second of
        // three is dropped, the names end in 1 and 3. A label and its field share the number.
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

} // namespace framework
