#pragma once

// The slip's preview window: the report preview over the slip's pages,
// which it keeps for as long as it is open.

#include "platform/report/reportdocument.h"

#include <QDialog>

namespace platform::report {
class ReportPreview;
}

namespace bank_slips {

class SlipPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SlipPreviewDialog(platform::report::ReportDocument documento, QWidget *parent = nullptr);

    platform::report::ReportPreview *preview() const { return m_preview; }
    const platform::report::ReportDocument &documento() const { return m_documento; }

private:
    platform::report::ReportDocument m_documento;
    platform::report::ReportPreview *m_preview = nullptr;
};

} // namespace bank_slips
