#pragma once

#include "platform/report/reportband.h"

namespace platform::report {

/// A group of consecutive rows sharing a key (the break expression).
///
/// When the key of a row differs from the previous row's, the footers of
/// this group and of every group nested in it print (innermost first, still
/// seeing the previous row and the rows of the instance that ends), then the
/// headers (outermost first, seeing the new row). Groups nest in the order
/// they are added to the report. The data source must already be sorted so
/// that a group's rows follow each other.
class ReportGroup {
public:
    ReportGroup(const QString& name, ComputeFunction key);

    QString name() const { return m_name; }
    QVariant key(const ReportContext& context) const { return m_key ? m_key(context) : QVariant(); }

    ReportBand& header() { return m_header; }
    const ReportBand& header() const { return m_header; }
    ReportBand& footer() { return m_footer; }
    const ReportBand& footer() const { return m_footer; }

    /// Starts every instance but the first on a new page.
    void setNewPageBefore(bool newPage) { m_newPageBefore = newPage; }
    bool newPageBefore() const { return m_newPageBefore; }
    /// Keeps an instance (header, rows, footer) on one page: when it does not
    /// fit in what is left of the page but fits on an empty one, it starts a
    /// new page. A taller instance simply runs on.
    void setKeepTogether(bool keep) { m_keepTogether = keep; }
    bool keepTogether() const { return m_keepTogether; }
    /// Prints the header again at the top of each page an instance runs on to.
    void setReprintHeaderOnNewPage(bool reprint) { m_reprintHeader = reprint; }
    bool reprintHeaderOnNewPage() const { return m_reprintHeader; }

private:
    QString m_name;
    ComputeFunction m_key;
    ReportBand m_header;
    ReportBand m_footer;
    bool m_newPageBefore = false;
    bool m_keepTogether = false;
    bool m_reprintHeader = false;
};

}  // namespace platform::report
