/*
 * Turns a report into pages of positioned items. One run object keeps a vertical position on the
 * current page; bands are tested against the room left, start a new page when needed, and are then
 * broken down into items. Sub-reports go through the same flow code recursively, on the same pages
 * and the same position. Starting a page first prints the footers of the previous one, then the
 * headers of the new one. Page numbers and counts are filled in at the very end, when the number
 * of pages is known.
 */
#include "platform/report/reportlayouter.h"

#include "platform/report/datasource.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"
#include "platform/report/reportunits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace platform::report {

namespace {

// Text is measured on a device of the report's own resolution, so that a
// point is 96/72 units here exactly as on any device the pages are painted on.
const QImage& measuringDevice()
{
    // Built once and shared by all measurements. At 96 units per inch, 96 / 0.0254 = 3779.5 rounds
    // to 3780 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// The current row and the range that sums and counts cover, both ends included. The defaults mean
// no current row and an empty range.
struct Scope {
    int row = -1;
    int first = 0;
    int last = -1;
};

// The report whose bands are flowing down the pages: the main report, or a
// sub-report printed inside one of its bands.
struct Flow {
    // Neither the report nor the source is owned; both must outlive the layout run.
    const Report* report;
    const DataSource* source;
    double left;  ///< offset of the flow's bands from the body's left edge
};

// Group state of one flow.
struct GroupRun {
    std::vector<const ReportGroup*> groups;
    // Filled for all rows before the first one prints, because finding the end of an instance
    // means looking ahead.
    std::vector<std::vector<QVariant>> keys;           // per row, per level
    // Set once the header has printed and cleared once the footer has, so that a page started in
    // between can repeat the header.
    std::vector<std::optional<Scope>> active;          // open instance of each level
};

// Remembers a text item to complete later. Page and item are indexes rather than pointers, because
// both lists still grow after the entry is made.
struct DeferredField {
    int page;
    int item;
    SystemData data;
    QString prefix;
};

// Holds the state of a single layout. Body bands go through place(), which decides on page breaks,
// while page headers and footers go straight to emitBand(), which does not.
class LayoutRun {
public:
    // The print time is fixed here, so that every date and time field of the report shows the same
    // moment even if the layout takes a while.
    explicit LayoutRun(const Report& report)
        : m_root{&report, report.dataSource(), 0.0}
        , m_when(report.printDateTime().isValid() ? report.printDateTime() : QDateTime::currentDateTime())
        , m_body(report.bodyRect())
    {
        m_document.title = report.title();
        m_document.pageLayout = report.pageLayout();
        m_document.paperSize = report.paperSize();
    }

    ReportDocument run()
    {
        // The room for the footers must be known before the first band is placed, since limit()
        // depends on it. Each enabled footer counts at its design height.
        for (const ReportBand& b : m_root.report->bands())
            if (b.kind() == BandKind::PageFooter && b.isEnabled())
                m_footerHeight += b.height();
        // Gives page headers and footers a valid scope before any band has printed: the first row,
        // if there is one, with all rows as range.
        m_lastScope = allRows(m_root);
        m_headerScope = m_lastScope;
        startPage();
        // The group state is a member rather than a local because startPage() reads it to repeat
        // the headers of open groups.
        runFlow(m_root, m_rootGroups, true);
        finishPage();
        // Must follow the last page, as the page count is final only now.
        resolveDeferred();
        // The document is moved out, so a run object serves for one layout only.
        return std::move(m_document);
    }

private:
    static Scope allRows(const Flow& flow)
    {
        const int rows = flow.source ? flow.source->rowCount() : 0;
        // Five rows give row 0 and range 0 to 4; no rows give row -1 and the empty range 0 to -1.
        return Scope{rows > 0 ? 0 : -1, 0, rows - 1};
    }

    // Compares addresses, not contents, so the main flow has to be passed on by reference and
    // never as a copy.
    bool isRoot(const Flow& flow) const { return &flow == &m_root; }

    // Title (for a sub-report), column headers, rows with their groups, summary.
    void runFlow(const Flow& flow, GroupRun& run, bool root)
    {
        const Scope all = allRows(flow);
        // The main report's title and column headers are printed by startPage(), so printing them
        // here as well would double them.
        if (!root) {
            placeAll(flow, BandKind::Title, all);
            placeAll(flow, BandKind::ColumnHeader, all);
        }
        if (!flow.source) {
            placeAll(flow, BandKind::Detail, Scope{-1, 0, -1});
        } else {
            const int rows = flow.source->rowCount();
            run.groups.clear();
            for (const ReportGroup& g : flow.report->groups())
                run.groups.push_back(&g);
            run.active.assign(run.groups.size(), std::nullopt);
            // Keys are worked out before any row of this flow prints, so a key function sees the
            // page number at which the flow starts.
            computeKeys(flow, run, rows);
            const int levels = int(run.groups.size());
            std::vector<int> starts(size_t(levels), 0);
            for (int row = 0; row < rows; ++row) {
                // With keys (A,1), (A,1), (A,2), (B,2), row 2 changes at level 1 and reopens only
                // that level. Row 3 changes at level 0, so both levels close and reopen although
                // the inner key is still 2.
                const int changed = row == 0 ? 0 : firstChangedLevel(run, row);
                // Inner groups close before outer ones. The footers get the previous row as
                // current row and the rows of the ending instance as range.
                if (row > 0)
                    for (int level = levels - 1; level >= changed; --level)
                        closeGroup(flow, run, level, Scope{row - 1, starts[size_t(level)], row - 1});
                for (int level = changed; level < levels; ++level) {
                    starts[size_t(level)] = row;
                    const int end = instanceEnd(run, level, row, rows - 1);
                    const ReportGroup& group = *run.groups[size_t(level)];
                    // Tested before the level is marked open, so the new page repeats the headers
                    // of the outer open groups but not the one about to print.
                    if (group.newPageBefore() && row > 0 && m_pageHasBody)
                        newPage(flow, Scope{row, row, row});
                    if (group.keepTogether()) {
                        const double need = instanceHeight(flow, run, level, row, end);
                        // With the position at 700, the limit at 1000 and the body starting at
                        // 100, a need of 400 moves to a new page (1100 > 1000, 400 <= 900). A need
                        // of 950 would not fit on an empty page either, so it stays and runs on.
                        if (m_y + need > limit() && m_pageHasBody && need <= limit() - m_bodyStart)
                            newPage(flow, Scope{row, row, row});
                    }
                    place(flow, group.header(), Scope{row, row, end});
                    // Marked open only after its header has printed. Otherwise a page started
                    // while placing the header would repeat it and then print it a second time.
                    run.active[size_t(level)] = Scope{row, row, end};
                }
                placeAll(flow, BandKind::Detail, Scope{row, row, row});
            }
            // No later row triggers these footers, so the groups still open after the last row are
            // closed here.
            if (rows > 0)
                for (int level = levels - 1; level >= 0; --level)
                    closeGroup(flow, run, level, Scope{rows - 1, starts[size_t(level)], rows - 1});
        }
        // Also reached without rows or without a data source, with row -1 and an empty range.
        placeAll(flow, BandKind::Summary, all);
    }

    void closeGroup(const Flow& flow, GroupRun& run, int level, const Scope& scope)
    {
        // The group stays open while its footer is placed, so a page started for the footer can
        // still repeat the group's header.
        place(flow, run.groups[size_t(level)]->footer(), scope);
        run.active[size_t(level)].reset();
    }

    ReportContext context(const Flow& flow, const Scope& scope) const
    {
        // The number of pages so far is also the 1-based number of the page being filled, so a
        // context made before a page break carries the earlier number.
        return ReportContext(flow.source, scope.row, scope.first, scope.last, int(m_document.pages.size()), m_when);
    }

    // The lowest position body bands may reach; the room below it belongs to the page footers.
    double limit() const { return m_body.bottom() - m_footerHeight; }

    static bool shouldPrint(const ReportBand& band, const ReportContext& context)
    {
        return band.isEnabled() && (!band.printWhen() || band.printWhen()(context));
    }

    static bool elementPrints(const ReportElement& e, const ReportContext& context)
    {
        return e.isVisible() && (!e.printWhen() || e.printWhen()(context));
    }

    QFont fontOf(const Flow& flow, const ReportElement& e) const
    {
        return e.hasFont() ? e.font() : flow.report->defaultFont();
    }

    static QVariant fieldValue(const Flow& flow, const ReportContext& c, const QString& column)
    {
        // Without a data source or a current row the field is null, so the source is never asked
        // for row -1.
        return flow.source && c.row() >= 0 ? flow.source->value(c.row(), column) : QVariant();
    }

    static QString memoText(const Flow& flow, const ReportElement& e, const ReportContext& c)
    {
        // A memo with a column ignores its fixed text, and the mask applies to the column's value
        // only.
        return e.column().isEmpty() ? e.text() : DisplayFormat::format(fieldValue(flow, c, e.column()), e.mask());
    }

    static bool isStretchingMemo(const ReportElement& e, const ReportContext& c)
    {
        return e.kind() == ElementKind::Memo && e.autoStretch() && elementPrints(e, c);
    }

    // Height the element needs: its own, or more for a stretching memo.
    double elementHeight(const Flow& flow, const ReportElement& e, const ReportContext& c) const
    {
        // Other kinds of element, and memos that are hidden or do not stretch, keep their design
        // height.
        if (!isStretchingMemo(e, c))
            return e.rect().height();
        const QFontMetricsF metrics(fontOf(flow, e), &measuringDevice());
        // The rectangle is given a practically unlimited height, so that only the element's width
        // decides where the text wraps.
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, e.rect().width(), std::numeric_limits<int>::max() / 4.0),
                                 int(e.alignment()) | Qt::TextWordWrap, memoText(flow, e, c));
        return std::max(e.rect().height(), needed.height());
    }

    double bandHeight(const Flow& flow, const ReportBand& band, const ReportContext& c) const
    {
        // In a band of height 50, a memo at top 10 with height 20 leaves 20 below it. If its text
        // needs 60, the band becomes 10 + 60 + 20 = 90. Where several memos stretch, the largest
        // result wins.
        double height = band.height();
        for (const ReportElement& e : band.elements())
            if (isStretchingMemo(e, c))
                // keep the room the design left under the memo
                height = std::max(height, e.rect().top() + elementHeight(flow, e, c)
                                              + std::max(0.0, band.height() - e.rect().bottom()));
        return height;
    }

    double printedHeight(const Flow& flow, const ReportBand& band, const Scope& scope) const
    {
        const ReportContext c = context(flow, scope);
        // A band that does not print counts as 0, just as it takes no room when placed.
        return shouldPrint(band, c) ? bandHeight(flow, band, c) : 0.0;
    }

    void newPage(const Flow& flow, const Scope& scope)
    {
        // Page headers belong to the main report. A sub-report's rows index its own data source,
        // so its scope must not reach them.
        if (isRoot(flow))
            m_headerScope = scope;
        startPage();
    }

    void startPage()
    {
        // The old page is finished before the new one is appended, because items go to the last
        // page and the page number is the page count.
        if (!m_document.pages.isEmpty())
            finishPage();
        m_document.pages.append(LayoutPage());
        m_y = m_body.top();
        // Headers do not count as body. A band that is too tall therefore finds the page still
        // empty and prints or splits there, instead of starting page after page.
        m_pageHasBody = false;
        for (const ReportBand& b : m_root.report->bands())
            if (b.kind() == BandKind::PageHeader)
                emitBand(m_root, b, m_headerScope);
        const double headersEnd = m_y;
        if (m_document.pages.size() == 1)
            for (const ReportBand& b : m_root.report->bands())
                if (b.kind() == BandKind::Title && b.isEnabled()) {
                    placeStatic(b);
                }
        // Lets the title be left out of the body start. With page headers ending at 120, the title
        // at 200 and column headers at 230, the body of an ordinary page starts at 120 + 30 = 150.
        const double columnHeadersStart = m_y;
        for (const ReportBand& b : m_root.report->bands())
            if (b.kind() == BandKind::ColumnHeader)
                emitBand(m_root, b, m_headerScope);
        // Where the body of a page without title starts.
        m_bodyStart = headersEnd + (m_y - columnHeadersStart);
        // Covers the main report's groups only. A repeated header gets the scope its instance was
        // opened with, so it shows the first row of the instance and not the current one.
        if (m_document.pages.size() > 1)
            for (size_t level = 0; level < m_rootGroups.groups.size(); ++level)
                if (m_rootGroups.groups[level]->reprintHeaderOnNewPage() && m_rootGroups.active[level])
                    emitBand(m_root, m_rootGroups.groups[level]->header(), *m_rootGroups.active[level]);
    }

    // The main report's title: printed on page 1 under the page header.
    void placeStatic(const ReportBand& title)
    {
        // Printed without the fit test of place(), which could start another page from within
        // startPage(). A printed title counts as body, so a following band that asks for a new
        // page gets one.
        if (emitBand(m_root, title, m_headerScope))
            m_pageHasBody = true;
    }

    // Page footers see the last row printed on their page.
    void finishPage()
    {
        // Jumps to the reserved strip, so the footers stand at the bottom however little the page
        // holds.
        m_y = limit();
        for (const ReportBand& b : m_root.report->bands())
            if (b.kind() == BandKind::PageFooter)
                emitBand(m_root, b, m_lastScope);
    }

    void placeAll(const Flow& flow, BandKind kind, const Scope& scope)
    {
        for (const ReportBand& b : flow.report->bands())
            if (b.kind() == kind)
                place(flow, b, scope);
    }

    void place(const Flow& flow, const ReportBand& band, const Scope& scope)
    {
        // The condition is tested here, before any page break, and again when the band is emitted,
        // so a print-when function can run more than once for one band.
        const ReportContext c = context(flow, scope);
        if (!shouldPrint(band, c))
            return;
        std::vector<const ReportElement*> subs;
        // A sub-report element without a child, or one that does not print, leaves the band on the
        // ordinary path below.
        for (const ReportElement& e : band.elements())
            if (e.kind() == ElementKind::SubReport && e.child() && elementPrints(e, c))
                subs.push_back(&e);
        if (!subs.empty()) {
            placeWithSubReports(flow, band, scope, std::move(subs));
        } else {
            const double height = bandHeight(flow, band, c);
            // Breaking only when the page already has body content avoids blank pages and
            // guarantees progress for bands taller than a page.
            if (m_pageHasBody && (band.newPageBefore() || m_y + height > limit()))
                newPage(flow, scope);
            // Still too tall here means the page has no body content yet, so another break would
            // gain nothing. Memos can be continued line by line; a band without a stretching memo
            // prints whole, past the limit.
            if (m_y + height > limit() && hasStretchingMemo(band, c))
                emitSplit(flow, band, scope);
            else
                emitBand(flow, band, scope);
        }
        // The last scope is updated after any page break above, so the footers of the page just
        // finished saw the row before this band. Sub-report rows are left out, as footers read the
        // main report's data.
        m_pageHasBody = true;
        if (isRoot(flow))
            m_lastScope = scope;
    }

    // A band holding sub-reports: the elements above the first sub-report
    // print with the band, each sub-report's rows flow from its place, and
    // the elements below a sub-report follow its end at their design distance.
    void placeWithSubReports(const Flow& flow, const ReportBand& band, const Scope& scope,
                             std::vector<const ReportElement*> subs)
    {
        std::sort(subs.begin(), subs.end(),
                  [](const ReportElement* a, const ReportElement* b) { return a->rect().top() < b->rect().top(); });
        const ReportContext c = context(flow, scope);
        const size_t n = subs.size();
        // Entry k is where segment k starts in the design: 0 for the first, then the bottom of
        // each sub-report. In a band of height 100 with a sub-report from 20 to 40, segment 0
        // spans 0 to 20 and segment 1 spans 40 to 100.
        std::vector<double> boundary{0.0};
        for (const ReportElement* sub : subs)
            boundary.push_back(sub->rect().bottom());
        // Counts the leading sub-reports that end at or above the element's top. An element beside
        // a sub-report thus belongs to the segment before it and prints first.
        auto segmentOf = [&](const ReportElement& e) {
            size_t k = 0;
            while (k < n && subs[k]->rect().bottom() <= e.rect().top())
                ++k;
            return k;
        };
        auto segmentHeight = [&](size_t k) {
            return std::max(0.0, (k < n ? subs[k]->rect().top() : band.height()) - boundary[k]);
        };

        // Only the part above the first sub-report has to fit; the rest finds its own page breaks
        // as it flows.
        if (m_pageHasBody && (band.newPageBefore() || m_y + segmentHeight(0) > limit()))
            newPage(flow, scope);
        double origin = m_y;
        for (size_t k = 0; k <= n; ++k) {
            if (k > 0) {
                // The origin is where the band's top would lie for the design distances to hold.
                // If the sub-report from 20 to 40 ends at 500, the origin is 460, and an element
                // designed at 50 prints at 510, 10 below the end.
                origin = m_y - boundary[k];
                if (m_y + segmentHeight(k) > limit() && m_pageHasBody) {
                    newPage(flow, scope);
                    origin = m_y - boundary[k];
                }
            }
            const QPointF at(m_body.left() + flow.left, origin);
            for (const ReportElement& e : band.elements())
                if (e.kind() != ElementKind::SubReport && elementPrints(e, c) && segmentOf(e) == k)
                    emitElement(flow, e, band, c, at);
            if (k == n)
                break;
            const ReportElement& sub = *subs[k];
            // Runs before the child's data source and row count are read, so it can point the
            // child at the data for this row.
            if (sub.prepare())
                sub.prepare()(c);
            m_y = origin + sub.rect().top();
            m_pageHasBody = true;
            // Offsets add up, so a sub-report within a sub-report is indented by both.
            const Flow child{sub.child(), sub.child()->dataSource(), flow.left + sub.rect().left()};
            // Each run of a child gets its own group state, which leaves the parent's open groups
            // untouched during the recursion.
            GroupRun childGroups;
            runFlow(child, childGroups, false);
        }
        // Moves past the band's design bottom below the last sub-report: with the origin at 460
        // and a height of 100, the next band starts at 560.
        m_y = origin + band.height();
    }

    static bool hasStretchingMemo(const ReportBand& band, const ReportContext& c)
    {
        for (const ReportElement& e : band.elements())
            if (isStretchingMemo(e, c))
                return true;
        return false;
    }

    // A band whose memos are taller than what is left of the page (and of a
    // whole page): the other elements print on the first page, the memos'
    // lines run on over as many pages as they need, so that no line is lost.
    void emitSplit(const Flow& flow, const ReportBand& band, const Scope& scope)
    {
        // Top and bottom are measured from the start of the whole text, not from the page on which
        // the line ends up.
        struct Line {
            int start;
            int length;
            double top;
            double bottom;
        };
        struct Memo {
            const ReportElement* element;
            QString text;
            std::vector<Line> lines;
            // Index of the first line not printed yet; it carries the memo's progress from page to
            // page.
            size_t next = 0;
        };
        std::vector<Memo> memos;
        const ReportContext c = context(flow, scope);
        for (const ReportElement& e : band.elements()) {
            if (!isStretchingMemo(e, c))
                continue;
            Memo memo{&e, memoText(flow, e, c), {}, 0};
            // Uses the same font and measuring device as elementHeight(), so line heights come out
            // in report units.
            QTextLayout layout(memo.text, fontOf(flow, e), const_cast<QImage*>(&measuringDevice()));
            QTextOption option(e.alignment());
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            double y = 0.0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Setting the width is what breaks the line, so it has to come before the line's
                // length and height are read.
                line.setLineWidth(e.rect().width());
                line.setPosition(QPointF(0, y));
                memo.lines.push_back({line.textStart(), line.textLength(), y, y + line.height()});
                y += line.height();
            }
            layout.endLayout();
            memos.push_back(std::move(memo));
        }

        // The largest design distance between a memo and the band's bottom, kept free below the
        // last lines.
        double gap = 0.0;
        for (const Memo& m : memos)
            gap = std::max(gap, band.height() - m.element->rect().bottom());
        bool first = true;
        for (;;) {
            const QPointF origin(m_body.left() + flow.left, m_y);
            // Labels, lines and the other elements belong to the first page only; later pages
            // carry just the remaining memo lines.
            if (first)
                for (const ReportElement& e : band.elements())
                    if (!isStretchingMemo(e, c) && elementPrints(e, c))
                        emitElement(flow, e, band, c, origin);
            // Stays true only if every memo handled in this pass reaches its last line; memos
            // finished earlier are skipped and do not affect it.
            bool done = true;
            double used = first ? band.height() : 0.0;
            for (Memo& memo : memos) {
                if (memo.next >= memo.lines.size())
                    continue;
                // On later pages the text starts right at the current position, without the memo's
                // design offset.
                const double top = first ? memo.element->rect().top() : 0.0;
                const double startY = memo.lines[memo.next].top;
                size_t end = memo.next;
                while (end < memo.lines.size() && m_y + top + memo.lines[end].bottom - startY <= limit())
                    ++end;
                // Without this a line taller than the page would never be consumed, and the loop
                // would add pages forever.
                if (end == memo.next)
                    end = memo.next + 1;  // an empty page takes at least one line
                const Line& last = memo.lines[end - 1];
                const int from = memo.lines[memo.next].start;
                // Cuts the part out of the original text. For lines starting at 40 and 80, each 40
                // long, that is 80 + 40 - 40 = 80 characters from 40 on.
                const QString part = memo.text.mid(from, last.start + last.length - from);
                const ReportElement& e = *memo.element;
                LayoutItem item;
                item.kind = LayoutItem::Kind::Text;
                item.element = e.name();
                item.band = band.name();
                item.rect = QRectF(origin.x() + e.rect().left(), m_y + top, e.rect().width(), last.bottom - startY);
                item.font = fontOf(flow, e);
                item.color = e.color();
                item.flags = int(e.alignment()) | int(Qt::TextWordWrap);
                item.text = part;
                m_document.pages.last().items.append(item);
                // Each part gets borders around its own rectangle, so a split memo is framed
                // separately on every page.
                emitBorders(e, item.rect, m_document.pages.last());
                used = std::max(used, top + item.rect.height() + gap);
                memo.next = end;
                done = done && end >= memo.lines.size();
            }
            if (done) {
                // Needed only on the last page, since starting a new page resets the position
                // anyway.
                m_y += used;
                return;
            }
            newPage(flow, scope);
            first = false;
        }
    }

    // Emits the band at the current position and moves below it; false when
    // the band does not print.
    bool emitBand(const Flow& flow, const ReportBand& band, const Scope& scope)
    {
        // Made after any page break, so fields and conditions see the number of the page the band
        // really prints on.
        const ReportContext c = context(flow, scope);
        if (!shouldPrint(band, c))
            return false;
        const double height = bandHeight(flow, band, c);
        const QPointF origin(m_body.left() + flow.left, m_y);
        for (const ReportElement& e : band.elements())
            if (elementPrints(e, c))
                emitElement(flow, e, band, c, origin);
        m_y += height;
        return true;
    }

    void emitElement(const Flow& flow, const ReportElement& e, const ReportBand& band, const ReportContext& c,
                     const QPointF& origin)
    {
        // The rows of a sub-report are printed by placeWithSubReports(); in page headers and
        // footers, which never go there, it prints nothing.
        if (e.kind() == ElementKind::SubReport)
            return;
        LayoutPage& page = m_document.pages.last();
        LayoutItem item;
        item.element = e.name();
        item.band = band.name();
        item.rect = e.rect().translated(origin);
        // The item grows with the text, so the background and borders derived from it cover the
        // stretched memo as well.
        if (e.kind() == ElementKind::Memo)
            item.rect.setHeight(elementHeight(flow, e, c));

        if (e.background().style() != Qt::NoBrush && e.kind() != ElementKind::Line) {
            // Appended before the content so that it is painted underneath. It carries the same
            // element name, so LayoutPage::find() returns the fill first for an element with a
            // background.
            LayoutItem fill = item;
            fill.kind = LayoutItem::Kind::Rect;
            fill.pen = Qt::NoPen;
            fill.brush = e.background();
            page.items.append(fill);
        }

        switch (e.kind()) {
        case ElementKind::Line:
            item.kind = LayoutItem::Kind::Line;
            item.line = e.lineSegment().translated(origin);
            item.pen = e.pen();
            break;
        case ElementKind::Shape:
            item.kind = LayoutItem::Kind::Rect;
            item.pen = e.pen();
            item.brush = e.brush();
            break;
        case ElementKind::Image:
            item.kind = LayoutItem::Kind::Image;
            item.image = e.picture();
            item.imageFit = e.imageFit();
            break;
        case ElementKind::Custom:
            item.kind = LayoutItem::Kind::Custom;
            item.paint = e.paint();
            break;
        // Labels, data, computed and system fields and memos all become text items; they differ
        // only in how elementText() obtains the string.
        default:
            item.kind = LayoutItem::Kind::Text;
            item.font = fontOf(flow, e);
            item.color = e.color();
            item.flags = int(e.alignment()) | (e.wordWrap() ? int(Qt::TextWordWrap) : 0);
            item.text = elementText(flow, e, c);
            break;
        }
        page.items.append(item);
        // Recorded straight after the item is appended and before its borders are, so that the
        // last index is the text item itself. The text so far holds only the prefix.
        if (e.kind() == ElementKind::SystemField && isPageField(e.systemData()))
            m_deferred.push_back({int(m_document.pages.size()) - 1, int(page.items.size()) - 1, e.systemData(),
                                  e.text()});
        emitBorders(e, item.rect, page);
    }

    static bool isPageField(SystemData data)
    {
        return data == SystemData::PageNumber || data == SystemData::PageCount
            || data == SystemData::PageNumberOfCount;
    }

    QString dateText(const ReportElement& e, const char* defaultMask) const
    {
        // The element's text serves as prefix, and the default mask applies only when the element
        // has none.
        return e.text() + DisplayFormat::formatDateTime(m_when, e.mask().isEmpty() ? QLatin1String(defaultMask) : e.mask());
    }

    QString elementText(const Flow& flow, const ReportElement& e, const ReportContext& c) const
    {
        switch (e.kind()) {
        case ElementKind::Label:
            return e.text();
        case ElementKind::Memo:
            return memoText(flow, e, c);
        case ElementKind::DataField:
            return DisplayFormat::format(fieldValue(flow, c, e.column()), e.mask());
        case ElementKind::Computed:
            // A computed field without a function is formatted as a null value.
            return DisplayFormat::format(e.compute() ? e.compute()(c) : QVariant(), e.mask());
        case ElementKind::SystemField:
            switch (e.systemData()) {
            case SystemData::PrintDate:
                return dateText(e, "DD/MM/YYYY");
            case SystemData::PrintTime:
                return dateText(e, "HH:NN:SS");
            case SystemData::PrintDateTime:
                return dateText(e, "DD/MM/YYYY HH:NN:SS");
            case SystemData::RowNumber:
                // Row 0 prints as 1; without a current row only the prefix appears.
                return e.text() + (c.row() >= 0 ? QString::number(c.row() + 1) : QString());
            default:
                return e.text();  // completed once the page count is known
            }
        default:
            return QString();
        }
    }

    static void emitBorders(const ReportElement& e, const QRectF& r, LayoutPage& page)
    {
        const Borders borders = e.borders();
        // A line element has no frame, as its rectangle only encloses the segment.
        if (borders == Border::None || e.kind() == ElementKind::Line)
            return;
        // Each border becomes a line item of its own along one edge, carrying the element's name
        // and pen. findAll() on that name therefore returns the borders too.
        const std::pair<Border, QLineF> sides[] = {
            {Border::Left, QLineF(r.topLeft(), r.bottomLeft())},
            {Border::Top, QLineF(r.topLeft(), r.topRight())},
            {Border::Right, QLineF(r.topRight(), r.bottomRight())},
            {Border::Bottom, QLineF(r.bottomLeft(), r.bottomRight())},
        };
        for (const auto& [side, segment] : sides) {
            if (!borders.testFlag(side))
                continue;
            LayoutItem line;
            line.kind = LayoutItem::Kind::Line;
            line.element = e.name();
            line.rect = QRectF(segment.p1(), segment.p2()).normalized();
            line.line = segment;
            line.pen = e.pen();
            page.items.append(line);
        }
    }

    void resolveDeferred()
    {
        const int count = int(m_document.pages.size());
        for (const DeferredField& d : m_deferred) {
            QString value;
            switch (d.data) {
            case SystemData::PageNumber:
                value = QString::number(d.page + 1);
                break;
            case SystemData::PageCount:
                value = QString::number(count);
                break;
            default:
                // Page index 0 of 3 pages gives "1/3".
                value = QStringLiteral("%1/%2").arg(d.page + 1).arg(count);
                break;
            }
            // The stored indexes still fit, because pages and items are only ever appended during
            // the run.
            m_document.pages[d.page].items[d.item].text = d.prefix + value;
        }
    }

    void computeKeys(const Flow& flow, GroupRun& run, int rows) const
    {
        run.keys.assign(size_t(rows), std::vector<QVariant>(run.groups.size()));
        for (int row = 0; row < rows; ++row) {
            // The scope is the single row, so a sum inside a key function covers that row alone.
            const ReportContext c = context(flow, Scope{row, row, row});
            for (size_t level = 0; level < run.groups.size(); ++level)
                run.keys[size_t(row)][level] = run.groups[level]->key(c);
        }
    }

    // The outermost level whose key differs from the previous row's (the
    // number of groups when none does).
    static int firstChangedLevel(const GroupRun& run, int row)
    {
        // Requires row to be at least 1, since it reads the row before; the caller treats row 0 as
        // a change at every level.
        for (size_t level = 0; level < run.groups.size(); ++level)
            if (run.keys[size_t(row)][level] != run.keys[size_t(row - 1)][level])
                return int(level);
        return int(run.groups.size());
    }

    // Last row of the instance of group \a level that starts at \a start.
    static int instanceEnd(const GroupRun& run, int level, int start, int lastRow)
    {
        int end = start;
        while (end < lastRow) {
            bool same = true;
            // All outer levels are compared as well, so an inner instance ends when an outer key
            // changes. With (A,2) followed by (B,2), the level 1 instance ends at the first of the
            // two although its own key stays 2.
            for (int l = 0; l <= level && same; ++l)
                same = run.keys[size_t(end + 1)][size_t(l)] == run.keys[size_t(start)][size_t(l)];
            if (!same)
                break;
            ++end;
        }
        return end;
    }

    // Height of a group instance as its bands are designed (sub-reports
    // counted at their design height).
    double instanceHeight(const Flow& flow, const GroupRun& run, int level, int start, int end) const
    {
        // Adds up header, contents and footer with the same scopes they are printed with later, so
        // conditions and stretching memos that depend on the row are taken into account.
        const ReportGroup& group = *run.groups[size_t(level)];
        double height = printedHeight(flow, group.header(), Scope{start, start, end});
        if (level + 1 < int(run.groups.size())) {
            // Walks through the nested instances one after another, each bounded by the end of
            // this one. Detail bands are added at the innermost level only, so no row counts
            // twice.
            for (int sub = start; sub <= end;) {
                const int subEnd = instanceEnd(run, level + 1, sub, end);
                height += instanceHeight(flow, run, level + 1, sub, subEnd);
                sub = subEnd + 1;
            }
        } else {
            for (int row = start; row <= end; ++row)
                for (const ReportBand& b : flow.report->bands())
                    if (b.kind() == BandKind::Detail)
                        height += printedHeight(flow, b, Scope{row, row, row});
        }
        return height + printedHeight(flow, group.footer(), Scope{end, start, end});
    }

    const Flow m_root;
    GroupRun m_rootGroups;
    QDateTime m_when;
    QRectF m_body;
    ReportDocument m_document;
    // Page number fields waiting for resolveDeferred().
    std::vector<DeferredField> m_deferred;
    Scope m_lastScope;    // last row of the main report printed
    Scope m_headerScope;  // what the page headers of the next page see
    double m_footerHeight = 0.0;
    // Where the next band starts on the current page; it grows downwards.
    double m_y = 0.0;
    // Body start on a page without a title, used to tell whether a kept-together group would fit
    // on an empty page.
    double m_bodyStart = 0.0;
    // True once something other than headers stands on the page; most page breaks depend on it, to
    // avoid empty pages.
    bool m_pageHasBody = false;
};

}  // namespace

ReportDocument ReportLayouter::layout(const Report& report)
{
    // A fresh run object for each call keeps one layout's position, groups and pending fields out
    // of the next.
    return LayoutRun(report).run();
}

}  // namespace platform::report
