/*
 * Shows one page of a laid-out report at a time, sized by a zoom mode and scrolled when it is
 * larger than the viewport. Changes of document, page, zoom or viewport size lead to
 * updatePageSize(), which sizes the inner widget; that widget's paint event then asks the viewer
 * for the document, page and zoom. The document is only borrowed, so it has to live as long as the
 * viewer may repaint.
 */
#include "platform/report/reportviewer.h"

#include "platform/report/reportdocument.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportunits.h"

#include <QPainter>
#include <QScrollBar>

namespace platform::report {

namespace {
constexpr int kPageMargin = 12;
}

class ReportViewer::PageWidget : public QWidget {
public:
    explicit PageWidget(ReportViewer* viewer)
        : QWidget(viewer)
        , m_viewer(viewer)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        const ReportDocument* document = m_viewer->document();
        const int page = m_viewer->currentPage();
        if (!document || page < 1)
            return;
        const QRect paper = rect().adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
        painter.fillRect(paper, Qt::white);
        // Translated before clipping, so the clip rectangle and the page share paper coordinates
        // and drawing stays off the grey margin.
        painter.translate(paper.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
        // Page numbers count from 1, the list from 0.
        ReportPainter::paintPage(painter, document->pages.at(page - 1), m_viewer->zoomFactor());
    }

private:
    // Kept apart from parentWidget(), because setWidget() reparents this widget to the scroll
    // area's viewport.
    ReportViewer* m_viewer;
};

ReportViewer::ReportViewer(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ppViewer1"));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_pageWidget = new PageWidget(this);
    setWidget(m_pageWidget);
    updatePageSize();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(const ReportDocument* document)
{
    m_document = document;
    // Page 0 matches no real page, so setCurrentPage() cannot take its early exit and the new
    // document is sized and announced even when page 1 was showing.
    m_page = 0;
    setCurrentPage(1);
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::setCurrentPage(int number)
{
    const int count = pageCount();
    const int page = count == 0 ? 0 : std::clamp(number, 1, count);
    // The same page is only repainted, without signals. Page 0 goes on, so an empty or missing
    // document still updates the listeners.
    if (page == m_page && page != 0) {
        m_pageWidget->update();
        return;
    }
    m_page = page;
    updatePageSize();
    m_pageWidget->update();
    emit pageChanged(m_page);
    emit statusChanged(statusText());
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    updatePageSize();
}

void ReportViewer::setZoomPercent(int percent)
{
    m_percent = std::clamp(percent, 5, 1000);
    m_zoomMode = ZoomMode::Percent;
    updatePageSize();
}

double ReportViewer::zoomFactor() const
{
    if (!m_document || m_zoomMode == ZoomMode::Percent)
        return m_percent / 100.0;
    const double dpiX = logicalDpiX() / kUnitsPerInch;
    const double dpiY = logicalDpiY() / kUnitsPerInch;
    const QSize available = viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    const double width = m_document->paperSize.width() * dpiX;
    const double height = m_document->paperSize.height() * dpiY;
    if (width <= 0 || height <= 0)
        return 1.0;
    // On a 96 dpi screen, a paper 794 units wide in a 421 pixel viewport has 421 - 24 = 397 pixels
    // to fill, a zoom of 0.5. The lower bound of 1 keeps the zoom above zero when the viewport is
    // narrower than the margins.
    const double fitWidth = std::max(available.width(), 1) / width;
    if (m_zoomMode == ZoomMode::PageWidth)
        return fitWidth;
    return std::min(fitWidth, std::max(available.height(), 1) / height);
}

void ReportViewer::updatePageSize()
{
    if (!m_document) {
        m_pageWidget->resize(viewport()->size());
        return;
    }
    const double zoom = zoomFactor();
    const QSize paper(qRound(m_document->paperSize.width() * logicalDpiX() / kUnitsPerInch * zoom),
                      qRound(m_document->paperSize.height() * logicalDpiY() / kUnitsPerInch * zoom));
    m_pageWidget->resize(paper + QSize(2 * kPageMargin, 2 * kPageMargin));
    m_pageWidget->update();
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A percentage does not depend on the viewport, so only the fitted modes are sized again.
    if (m_zoomMode != ZoomMode::Percent)
        updatePageSize();
}

void ReportViewer::scrollSteps(int steps)
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + steps * bar->singleStep());
}

bool ReportViewer::atTop() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

bool ReportViewer::atBottom() const
{
    // A page that fits has equal minimum and maximum, so it is at the top and the bottom at once.
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void ReportViewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ReportViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString ReportViewer::statusText() const
{
    return m_page > 0 ? tr("Página %1 de %2").arg(m_page).arg(pageCount()) : QString();
}

}  // namespace platform::report
