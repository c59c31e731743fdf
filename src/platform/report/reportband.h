#pragma once

#include "platform/report/reportelement.h"

#include <list>

namespace platform::report {

/// Kinds of band and where they print:
/// - PageHeader: at the top of every page;
/// - Title: once, on the first page, under the page header;
/// - ColumnHeader: on every page, under the page header (and the title);
/// - GroupHeader / GroupFooter: when their group's key changes (see ReportGroup);
/// - Detail: once per data row, or once when the report has no data source;
/// - Summary: once, after the last row;
/// - PageFooter: at the bottom of every page.
/// Several bands of one kind print in the order they were added.
enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

/// A horizontal strip of a report with its elements.
///
/// A band prints whole: when it does not fit in what is left of the page it
/// goes to the next page (bands are kept together); only memo lines and
/// sub-report rows that need more than a page run on over pages. Its height
/// grows when a memo with auto-stretch needs more room; elements keep their
/// places. A
/// disabled band, or one whose print-when condition fails for the current
/// row, takes no room at all.
///
/// Elements are kept in painting order (later ones on top). References to
/// elements stay valid until the element is removed.
class ReportBand {
public:
    ReportBand(BandKind kind, double height, const QString& name = QString());

    BandKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setPrintWhen(PrintWhenFunction condition) { m_printWhen = std::move(condition); }
    const PrintWhenFunction& printWhen() const { return m_printWhen; }
    /// Starts a new page before the band prints (unless the page is still empty).
    void setNewPageBefore(bool newPage) { m_newPageBefore = newPage; }
    bool newPageBefore() const { return m_newPageBefore; }

    /// Adds \a element on top of the others; returns it as stored.
    ReportElement& add(ReportElement element);
    /// The element called \a name, or nullptr.
    ReportElement* element(const QString& name);
    const ReportElement* element(const QString& name) const;
    /// Removes the element called \a name; false when there is none.
    bool remove(const QString& name);
    /// Paints the element over (or under) every other element of the band.
    void bringToFront(const QString& name);
    void sendToBack(const QString& name);

    std::list<ReportElement>& elements() { return m_elements; }
    const std::list<ReportElement>& elements() const { return m_elements; }
    /// The right edge of the rightmost visible element (0 for none).
    double contentRight() const;

private:
    std::list<ReportElement>::iterator find(const QString& name);

    BandKind m_kind;
    double m_height;
    QString m_name;
    bool m_enabled = true;
    bool m_newPageBefore = false;
    PrintWhenFunction m_printWhen;
    std::list<ReportElement> m_elements;
};

}  // namespace platform::report
