#pragma once

#include "framework/print/gridlisting.h"

#include <QStringList>

#include <memory>

namespace platform::report {
class DataSource;
class ReportBand;
}

namespace framework {

class TF_Relatorio_Default5;

// What both grid listings add to their standard page: the column-header and
// detail bands, the rows they print (kept alive with the listing) and the
// titles of the columns left out for lack of room.
class ListingBody {
public:
    // Adds ColumnHeaderBand1 and DetailBand1 to report's report.
    explicit ListingBody(TF_Relatorio_Default5 &report);

    platform::report::ReportBand &header() const { return *m_header; }
    platform::report::ReportBand &detail() const { return *m_detail; }

    // Takes over the listing's rows as the report's data and lays out its
    // columns (montaListagem); nothing when the listing has no rows source.
    void fill(GridListing listing);

    QStringList omitted() const { return m_omitted; }

private:
    TF_Relatorio_Default5 &m_report;
    platform::report::ReportBand *m_header = nullptr;
    platform::report::ReportBand *m_detail = nullptr;
    std::unique_ptr<platform::report::DataSource> m_source;
    QStringList m_omitted;
};

// Adds the listing columns to header and detail of report (shared by both
// listings): places them, turns the page and leaves out what does not fit.
// Returns the titles left out.
QStringList montaListagem(TF_Relatorio_Default5 &report, platform::report::ReportBand &header,
                          platform::report::ReportBand &detail, const QVector<ListingColumn> &columns);

} // namespace framework
