/*
 * Shows a laid-out report in a modal window and prints it from there. Both Execute overloads meet
 * in the one taking a document, which stores a copy in m_document, lends its address to the
 * preview for the run and withdraws it afterwards. The preview's print request comes back to
 * B_ImprimeClick, which prints the same stored pages.
 */
#include "framework/print/tf_preview.h"

#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportviewer.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace framework {

using namespace platform::report;

TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(tr("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    m_preview = new ReportPreview(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    // Ends the modal run with mrCancel when the preview asks to be closed.
    connect(m_preview, &ReportPreview::closeRequested, this, [this] { done(platform::ui::mrCancel); });
    // Enter in the page edit must go to the page just typed: the edit takes
    // the typed text as its value first, then the preview moves (this filter
    // is installed after the preview's own, so it runs before it).
    if (auto *pageEdit = m_preview->findChild<QAbstractSpinBox *>(QStringLiteral("NumEdit1")))
        pageEdit->installEventFilter(this);
    m_preview->setPrintHandler([this] { platform::ui::guarded([this] { B_ImprimeClick(); }); });
}

ReportViewer *TF_Preview::ppViewer1() const
{
    return m_preview->viewer();
}

int TF_Preview::Execute(const Report &report)
{
    return Execute(ReportLayouter::layout(report));
}

int TF_Preview::Execute(const ReportDocument &document)
{
    // The preview gets a pointer, so it must be to the member and not to the argument, which may
    // be a temporary from the other overload.
    m_document = document;
    m_preview->setDocument(&m_document);
    const int result = platform::ui::ModalRunner::run(*this);
    // Detaches the preview; m_document keeps the pages for document().
    m_preview->setDocument(nullptr);
    return result;
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            if (auto *pageEdit = qobject_cast<QAbstractSpinBox *>(watched))
                pageEdit->interpretText();
    }
    // The key press is passed on, so that the page edit and the preview still act on it.
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::B_ImprimeClick()
{
    if (m_document.pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the report's paper and orientation.
    printer.setPageLayout(m_document.pageLayout);
    printer.setDocName(m_document.title);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setMinMax(1, m_document.pageCount());
    if (platform::ui::ModalRunner::run(dialog) != QDialog::Accepted)
        return;
    // Pages 2 to 5 pass 2 and 5; without a page range both bounds are 0.
    const bool range = printer.printRange() == QPrinter::PageRange;
    ReportPainter::print(m_document, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

} // namespace framework
