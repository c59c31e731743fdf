/*
 * Builds a preview window around a viewer and routes buttons, menu shortcuts and keys to it. The
 * viewer holds the current document and page; its signals flow back to refresh the page box and
 * the status label. Keys pressed in the page box are intercepted to scroll and turn pages, which
 * is why focus is returned there after a zoom choice. Printing goes either to an installed handler
 * or through a print dialog to ReportPainter.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/reportdocument.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportviewer.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// The parent owns the button, so callers need not delete it.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Adding the action to the parent does two jobs: it activates the shortcut and puts the entry into
// the context menu, in the order of the calls. The shortcut works while the parent or one of its
// children has focus, not elsewhere in the window.
QAction* menuAction(QWidget* parent, const char* name, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    parent->addAction(action);
    return action;
}

// These follow the three fixed entries of the zoom list, so index 3 is 10% and index 7 is 100%.
constexpr int kPercentages[] = {10, 25, 50, 75, 100, 150};

}  // namespace

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    m_viewer = new ReportViewer(this);

    QToolButton* close = toolButton(this, "B_Sair", tr("&Sair"), tr("Fechar a janela"));
    QToolButton* print = toolButton(this, "B_Imprime", tr("&Imprime"), tr("Imprimir o relatório"));
    QToolButton* first = toolButton(this, "SpeedButton3", QStringLiteral("|<"), tr("Primeira página"));
    QToolButton* previous = toolButton(this, "SpeedButton4", QStringLiteral("<"), tr("Página anterior"));
    QToolButton* next = toolButton(this, "SpeedButton5", QStringLiteral(">"), tr("Próxima página"));
    QToolButton* last = toolButton(this, "SpeedButton6", QStringLiteral(">|"), tr("Última página"));

    m_pageEdit = new QSpinBox(this);
    m_pageEdit->setObjectName(QStringLiteral("NumEdit1"));
    m_pageEdit->setToolTip(tr("Ir para a página ..."));
    m_pageEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageEdit->setKeyboardTracking(false);
    // Routes the box's key presses through eventFilter before the box handles them.
    m_pageEdit->installEventFilter(this);

    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("AdrockComboBox1"));
    m_zoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal")});
    // The number is stored as item data so that onZoomChosen need not parse the label.
    for (int percent : kPercentages)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);

    m_status = new QLabel(QStringLiteral("..."), this);
    m_status->setObjectName(QStringLiteral("L_Status"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(print);
    bar->addSpacing(12);
    bar->addWidget(first);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addWidget(new QLabel(tr("Paginação"), this));
    bar->addWidget(m_pageEdit);
    bar->addWidget(new QLabel(tr("Zoom"), this));
    bar->addWidget(m_zoom);
    // The stretch gives the status label the spare width and keeps the controls together at the
    // left.
    bar->addWidget(m_status, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_viewer, 1);

    // With this policy Qt builds the context menu from the actions added to the widget.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* printAction = menuAction(this, "Imprime1", tr("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* goToAction = menuAction(this, "Irparapgina1", tr("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction* zoomAction = menuAction(this, "Zoom1", tr("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* closeAction = menuAction(this, "Sair1", tr("Sair"), QKeySequence(Qt::Key_Escape));

    // The preview does not close itself; it only emits the request, and whoever embeds it decides.
    connect(close, &QToolButton::clicked, this, &ReportPreview::closeRequested);
    connect(closeAction, &QAction::triggered, this, &ReportPreview::closeRequested);
    connect(print, &QToolButton::clicked, this, &ReportPreview::print);
    connect(printAction, &QAction::triggered, this, &ReportPreview::print);
    connect(goToAction, &QAction::triggered, this, [this] { m_pageEdit->setFocus(); });
    connect(zoomAction, &QAction::triggered, this, [this] { m_zoom->setFocus(); });
    connect(first, &QToolButton::clicked, m_viewer, &ReportViewer::firstPage);
    connect(previous, &QToolButton::clicked, m_viewer, &ReportViewer::priorPage);
    connect(next, &QToolButton::clicked, m_viewer, &ReportViewer::nextPage);
    connect(last, &QToolButton::clicked, m_viewer, &ReportViewer::lastPage);
    // Also fires when the box loses focus, not just on a confirmed entry.
    connect(m_pageEdit, &QSpinBox::editingFinished, this, &ReportPreview::goToEditedPage);
    connect(m_zoom, &QComboBox::activated, this, &ReportPreview::onZoomChosen);
    // Setting the value does not emit editingFinished, so the viewer's page change does not loop
    // back into goToEditedPage.
    connect(m_viewer, &ReportViewer::pageChanged, this, [this](int page) { m_pageEdit->setValue(page); });
    connect(m_viewer, &ReportViewer::statusChanged, m_status, &QLabel::setText);
}

// A null or empty document gives the page box the range 0 to 0, one of five pages 1 to 5. The
// range is set before the viewer gets the document, so that a page number it reports is not
// clamped to the previous document's limits.
void ReportPreview::setDocument(const ReportDocument* document)
{
    m_pageEdit->setRange(document && document->pageCount() > 0 ? 1 : 0, document ? document->pageCount() : 0);
    // Selecting an entry from code does not emit activated, so the viewer's zoom mode has to be
    // set separately to match.
    m_zoom->setCurrentIndex(0);
    m_viewer->setZoomMode(ReportViewer::ZoomMode::PageWidth);
    m_viewer->setDocument(document);
}

// The first three indexes must stay in step with the order in which the constructor fills the
// list; later entries carry their percentage as data.
void ReportPreview::onZoomChosen(int index)
{
    if (index == 0)
        m_viewer->setZoomMode(ReportViewer::ZoomMode::PageWidth);
    else if (index == 1)
        m_viewer->setZoomMode(ReportViewer::ZoomMode::WholePage);
    else if (index == 2)
        m_viewer->setZoomPercent(100);
    else
        m_viewer->setZoomPercent(m_zoom->itemData(index).toInt());
    // Gives the keyboard back to the page box, where eventFilter turns keys into scrolling;
    // otherwise the arrow keys would go on changing the zoom.
    m_pageEdit->setFocus();
}

void ReportPreview::goToEditedPage()
{
    m_viewer->setCurrentPage(m_pageEdit->value());
}

// An installed handler replaces the whole process, dialog included, for both the button and the
// menu entry.
void ReportPreview::print()
{
    if (m_printHandler) {
        m_printHandler();
        return;
    }
    const ReportDocument* document = m_viewer->document();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts out with the report's paper and orientation.
    printer.setPageLayout(document->pageLayout);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    try {
        // Without a chosen range both bounds go in as 0, which stands for the whole document. A
        // printer that fails to start throws, and the exception is caught here so that it does not
        // escape from a slot into Qt's event loop.
        ReportPainter::print(*document, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, tr("Impressão"), QString::fromStdString(e.what()));
    }
}

// Returning true swallows the key, so Up and Down scroll the page instead of stepping the number
// in the box. Keys not listed, such as digits, still reach the box.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pageEdit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goToEditedPage();
        return true;
    case Qt::Key_PageUp:
        // At the top of page 3 the key turns to page 2 and shows its foot, so reading backwards
        // continues without a jump. The page is turned first because the scroll must apply to the
        // new page. On page 1 it stays an ordinary scroll.
        if (m_viewer->atTop() && m_viewer->currentPage() > 1) {
            m_viewer->priorPage();
            m_viewer->scrollToBottom();
        } else {
            m_viewer->scrollSteps(-10);
        }
        return true;
    case Qt::Key_PageDown:
        // The mirror case: from the foot of a page to the top of the next, except on the last
        // page.
        if (m_viewer->atBottom() && m_viewer->currentPage() < m_viewer->pageCount()) {
            m_viewer->nextPage();
            m_viewer->scrollToTop();
        } else {
            m_viewer->scrollSteps(10);
        }
        return true;
    case Qt::Key_Home:
        // Ctrl widens the jump from the current page's edge to the document's first page; End
        // works likewise.
        ctrl ? m_viewer->firstPage() : m_viewer->scrollToTop();
        return true;
    case Qt::Key_End:
        ctrl ? m_viewer->lastPage() : m_viewer->scrollToBottom();
        return true;
    case Qt::Key_Up:
        m_viewer->scrollSteps(-1);
        return true;
    case Qt::Key_Down:
        m_viewer->scrollSteps(1);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

}  // namespace platform::report
