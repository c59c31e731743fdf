#pragma once

#include "platform/report/reportband.h"
#include "platform/report/reportgroup.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <list>

namespace platform::report {

class DataSource;

/// A banded report declared in code: the page, the bands with their
/// elements, the groups and the data source the detail runs over.
///
/// Build it once (next to the form that prints it), point it at its data,
/// change what the run needs (texts, pictures, visibility, enabled bands)
/// and hand it to ReportLayouter, which produces the pages; ReportPainter
/// and ReportViewer show, print or export those pages.
///
///     Report report("Relatorio");
///     report.setPageSize(QPageSize::A4);
///     report.setMargins(QMarginsF(fromMillimetres(10), ...));
///     ReportBand& header = report.addBand(BandKind::PageHeader, 40);
///     header.add(ReportElement::label("QRLabel1", {0, 0, 700, 20}, "Título"));
///     ReportBand& detail = report.addBand(BandKind::Detail, 18);
///     detail.add(ReportElement::field("VALOR", {500, 0, 100, 16}, "VALOR", "##,###,##0.00"));
///     report.setDataSource(&rows);
///
/// Geometry is in report units (1/96 inch, see reportunits.h); band
/// elements are placed relative to the band, the band across the page body
/// (inside the margins). The report does not own its data source.
class Report {
public:
    explicit Report(const QString& name = QString());

    QString name() const { return m_name; }
    /// The document title (print job name, PDF title).
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    void setPageSize(const QPageSize& size) { m_pageSize = size; }
    QPageSize pageSize() const { return m_pageSize; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    /// Margins in report units.
    void setMargins(const QMarginsF& margins) { m_margins = margins; }
    QMarginsF margins() const { return m_margins; }
    /// The paper in report units, turned for the orientation.
    QSizeF paperSize() const;
    /// The area inside the margins, in report units from the paper's top left.
    QRectF bodyRect() const;
    QPageLayout pageLayout() const;

    void setDefaultFont(const QFont& font) { m_defaultFont = font; }
    QFont defaultFont() const { return m_defaultFont; }

    void setDataSource(const DataSource* source) { m_dataSource = source; }
    const DataSource* dataSource() const { return m_dataSource; }

    /// The date and time the system fields print; the moment of layout when unset.
    void setPrintDateTime(const QDateTime& when) { m_printDateTime = when; }
    QDateTime printDateTime() const { return m_printDateTime; }

    ReportBand& addBand(BandKind kind, double height, const QString& name = QString());
    /// A group keyed by an expression of the row.
    ReportGroup& addGroup(const QString& name, ComputeFunction key);
    /// A group keyed by the value of \a column.
    ReportGroup& addGroup(const QString& name, const QString& column);

    /// The band (group bands included) called \a name, or nullptr.
    ReportBand* band(const QString& name);
    /// The element called \a name in any band, or nullptr.
    ReportElement* element(const QString& name);

    std::list<ReportBand>& bands() { return m_bands; }
    const std::list<ReportBand>& bands() const { return m_bands; }
    std::list<ReportGroup>& groups() { return m_groups; }
    const std::list<ReportGroup>& groups() const { return m_groups; }

private:
    QString m_name;
    QString m_title;
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    QFont m_defaultFont;
    const DataSource* m_dataSource = nullptr;
    QDateTime m_printDateTime;
    std::list<ReportBand> m_bands;
    std::list<ReportGroup> m_groups;
};

}  // namespace platform::report
