/*
 * Shows a document in a modal-style window that closes when the preview asks for it. The dialog
 * owns the document and the preview only receives its address, so the member must stay unchanged
 * in place while the preview is in use.
 */
#include "slippreview.h"

#include "platform/report/reportpreview.h"

#include <QVBoxLayout>

namespace bank_slips {

SlipPreviewDialog::SlipPreviewDialog(platform::report::ReportDocument documento, QWidget *parent)
    : QDialog(parent)
    , m_documento(std::move(documento))
{
    setObjectName(QStringLiteral("SlipPreviewDialog"));
    setWindowTitle(m_documento.title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new platform::report::ReportPreview(this);
    layout->addWidget(m_preview);
    m_preview->setDocument(&m_documento);
    connect(m_preview, &platform::report::ReportPreview::closeRequested, this, &QDialog::accept);
    resize(900, 1000);
}

} // namespace bank_slips
