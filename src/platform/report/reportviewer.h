#pragma once

#include <QScrollArea>

namespace platform::report {

class ReportDocument;

/// A paged view of a laid-out report: one page at a time on a grey ground,
/// zoomed to the page width, the whole page or a percentage, scrolled inside
/// the page. Its default object name is "ppViewer1", the viewer's name on
/// the preview window.
class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    /// Shows \a document (not owned; it must outlive the view) from page 1.
    void setDocument(const ReportDocument* document);
    const ReportDocument* document() const { return m_document; }

    int pageCount() const;
    /// The page shown, counted from 1 (0 without pages).
    int currentPage() const { return m_page; }
    /// Goes to page \a number, clamped to the document's pages.
    void setCurrentPage(int number);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    void setZoomMode(ZoomMode mode);
    /// Zooms to \a percent of print size (and switches to ZoomMode::Percent).
    void setZoomPercent(int percent);
    ZoomMode zoomMode() const { return m_zoomMode; }
    /// The zoom in effect, 1.0 being print size.
    double zoomFactor() const;

    /// Moves the page \a steps scroll steps down (negative: up).
    void scrollSteps(int steps);
    bool atTop() const;
    bool atBottom() const;
    void scrollToTop();
    void scrollToBottom();

    /// "Página 2 de 5", or empty without pages.
    QString statusText() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageWidget;
    void updatePageSize();

    const ReportDocument* m_document = nullptr;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_percent = 100;
    PageWidget* m_pageWidget = nullptr;
};

}  // namespace platform::report
