#pragma once

#include "platform/report/reportdocument.h"

namespace platform::report {

class Report;

/// Turns a report and its data into positioned pages.
///
/// The run fills pages from the top of the body: page header, the title on
/// page 1, column headers, then group headers, detail rows and group footers
/// as the data goes, and the summary after the last row; page footers sit at
/// the bottom of each page's body. A band that does not fit in what is left
/// above the page footers starts a new page (unless the page has nothing but
/// its headers yet, in which case it runs past the foot rather than loop).
///
/// A band whose stretching memos need more than is left of the page prints
/// its other elements once and lets the memo lines run on over the next
/// pages, so no text is lost. A band with sub-reports prints its elements
/// above the first sub-report, then the sub-report's bands (title, column
/// headers, groups, rows, summary) one after another down the pages, then the
/// elements below it at their design distance from its end.
///
/// Page counts ("1/3") are only known at the end: such fields are filled in
/// a second pass over the laid-out pages, so their text is final in the
/// returned document. Errors of the data (an unknown column) throw
/// std::invalid_argument; the report is left unchanged.
class ReportLayouter {
public:
    static ReportDocument layout(const Report& report);
};

}  // namespace platform::report
