#pragma once

#include "platform/textprint/textreport.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace platform::textprint {

/// A paged view of a text report: one page at a time in a monospace font,
/// with first / previous / next / last buttons and a page number to go to.
class TextPreview : public QWidget {
    Q_OBJECT
public:
    explicit TextPreview(QWidget* parent = nullptr);

    /// Shows \a report (not owned; it must outlive the view) from page 1.
    void setReport(const TextReport* report);
    int currentPage() const { return m_page; }
    int pageCount() const;
    /// Goes to page \a number, clamped to the report's pages.
    void setCurrentPage(int number);
    /// The text shown now (the current page, one line per row).
    QString pageText() const;

    /// A modal window with the preview and a print button that prints as
    /// \a choice says (printer, copies, range).
    static void showModal(const TextReport& report, const TextPrintChoice& choice, QWidget* parent = nullptr);

signals:
    void currentPageChanged(int page);

private:
    void refresh();

    const TextReport* m_report = nullptr;
    int m_page = 0;
    QPlainTextEdit* m_text = nullptr;
    QSpinBox* m_pageEdit = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace platform::textprint
