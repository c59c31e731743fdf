#pragma once

#include <functional>

namespace platform::textprint {

class TextReport;

/// The row counter of a text layout with its page-break check.
///
/// A layout keeps the row its next text goes to and moves it on as it
/// writes; at fixed points it asks checkPageBreak(). When the counter has
/// reached the break row (64 of a 66-row page by default) the report goes on
/// to a new page, an empty text marks row 1 of it, the counter becomes 2 and
/// the optional new-page handler runs (layouts that repeat their header do
/// it there; the handler may move the counter). Between two checks the
/// counter may pass the break row, which is why the break comes before the
/// page's last rows.
class TextRowCounter {
public:
    explicit TextRowCounter(TextReport& report, int breakRow = 64);

    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    /// Moves the counter down \a rows rows.
    void advance(int rows = 1) { m_row += rows; }
    /// Back to row 1, as at the start of a ticket.
    void reset() { m_row = 1; }
    int breakRow() const { return m_breakRow; }

    void setNewPageHandler(std::function<void()> handler) { m_onNewPage = std::move(handler); }

    /// Starts a new page when the counter has reached the break row; true when it did.
    bool checkPageBreak();

private:
    TextReport& m_report;
    int m_breakRow;
    int m_row = 1;
    std::function<void()> m_onNewPage;
};

}  // namespace platform::textprint
