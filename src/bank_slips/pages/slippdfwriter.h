#pragma once

// Laid-out slip pages written into one PDF through QPdfWriter, as vectors:
// one slip or a thousand in the same file.

#include "platform/report/reportdocument.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>

class QIODevice;

namespace bank_slips {

class SlipPdfWriter
{
public:
    // Writes to \a device (open for writing, not owned).
    SlipPdfWriter(QIODevice *device, const QString &titulo);
    ~SlipPdfWriter();
    SlipPdfWriter(const SlipPdfWriter &) = delete;
    SlipPdfWriter &operator=(const SlipPdfWriter &) = delete;

    // Appends every page of the document. Raises BankSlipError when the
    // writer cannot start.
    void adicionar(const platform::report::ReportDocument &documento);
    // Ends the file; false when it could not be completed.
    bool concluir();
    int paginas() const { return m_paginas; }

private:
    QPdfWriter m_writer;
    QPainter m_painter;
    int m_paginas = 0;
};

} // namespace bank_slips
