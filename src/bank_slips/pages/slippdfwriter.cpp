/*
 * Paints the pages of one or more documents into a single PDF on the caller's device. The first
 * page appended starts the painter, which stays active across calls, so the page count tells an
 * opening page from a following one. The file is complete only after concluir or the destructor
 * ends the painter.
 */
#include "slippdfwriter.h"

#include "bankslipserror.h"

#include "platform/report/reportpainter.h"

namespace bank_slips {

using namespace platform::report;

SlipPdfWriter::SlipPdfWriter(QIODevice *device, const QString &titulo)
    : m_writer(device)
{
    m_writer.setTitle(titulo);
    m_writer.setCreator(QStringLiteral("Xarvo"));
    m_writer.setResolution(600);
}

SlipPdfWriter::~SlipPdfWriter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void SlipPdfWriter::adicionar(const ReportDocument &documento)
{
    for (const LayoutPage &page : documento.pages) {
        QPageLayout layout = documento.pageLayout;
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
        if (m_paginas == 0) {
            m_writer.setPageLayout(layout);
            if (!m_painter.begin(&m_writer))
                throw BankSlipError(QStringLiteral("Não foi possível iniciar o arquivo PDF"));
        } else {
            // The layout must be set before newPage, because QPdfWriter applies it to the pages
            // that follow.
            if (m_writer.pageLayout().fullRectPoints() != layout.fullRectPoints())
                m_writer.setPageLayout(layout);
            m_writer.newPage();
        }
        ReportPainter::paintPage(m_painter, page);
        ++m_paginas;
    }
}

bool SlipPdfWriter::concluir()
{
    return !m_painter.isActive() || m_painter.end();
}

} // namespace bank_slips
