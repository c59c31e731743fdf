/*
 * Holds a report's page setup, bands and groups, and derives page geometry from them. Sizes and
 * margins are kept in report units and converted only at the edges, from millimetres for paper and
 * to points for Qt's page layout. Lookups by name go through the plain bands first, then each
 * group's header and footer, and the first match wins.
 */
#include "platform/report/report.h"

#include "platform/report/reportunits.h"

namespace platform::report {

Report::Report(const QString& name)
    : m_name(name)
    , m_title(name)
    , m_margins(fromMillimetres(10), fromMillimetres(10), fromMillimetres(10), fromMillimetres(10))
    , m_defaultFont(QStringLiteral("Liberation Sans"), 8)
{
}

QSizeF Report::paperSize() const
{
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    QSizeF size(fromMillimetres(mm.width()), fromMillimetres(mm.height()));
    // The page size itself ignores orientation, so A4, about 794 by 1123 units, is swapped here
    // for landscape.
    if (m_orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

QRectF Report::bodyRect() const
{
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(m_margins);
}

QPageLayout Report::pageLayout() const
{
    // Margins must be in points to match the unit passed last; 10 mm becomes about 28.3.
    return QPageLayout(m_pageSize, m_orientation,
                       QMarginsF(toPoints(m_margins.left()), toPoints(m_margins.top()),
                                 toPoints(m_margins.right()), toPoints(m_margins.bottom())),
                       QPageLayout::Point);
}

ReportBand& Report::addBand(BandKind kind, double height, const QString& name)
{
    m_bands.emplace_back(kind, height, name);
    // A std::list never relocates its elements, so this reference stays valid as more bands are
    // added.
    return m_bands.back();
}

ReportGroup& Report::addGroup(const QString& name, ComputeFunction key)
{
    m_groups.emplace_back(name, std::move(key));
    return m_groups.back();
}

ReportGroup& Report::addGroup(const QString& name, const QString& column)
{
    // The column name is captured by copy because the key function outlives this call.
    return addGroup(name, [column](const ReportContext& context) { return context.value(column); });
}

ReportBand* Report::band(const QString& name)
{
    for (ReportBand& b : m_bands)
        if (b.name() == name)
            return &b;
    for (ReportGroup& g : m_groups) {
        if (g.header().name() == name)
            return &g.header();
        if (g.footer().name() == name)
            return &g.footer();
    }
    return nullptr;
}

ReportElement* Report::element(const QString& name)
{
    for (ReportBand& b : m_bands)
        if (ReportElement* e = b.element(name))
            return e;
    for (ReportGroup& g : m_groups) {
        if (ReportElement* e = g.header().element(name))
            return e;
        if (ReportElement* e = g.footer().element(name))
            return e;
    }
    return nullptr;
}

}  // namespace platform::report
