#pragma once

#include "platform/report/reportdocument.h"

#include <QDialog>

namespace platform::report {
class Report;
class ReportPreview;
class ReportViewer;
}

namespace framework {

// The report preview window ("Visualização", maximised): the preview's
// tool bar (B_Sair, B_Imprime, paging SpeedButton3..6, the page edit
// NumEdit1, the zoom list AdrockComboBox1, L_Status) over the viewer
// ppViewer1, starting at page width on page 1. Printing asks for the
// printer in the print dialog (run through ModalRunner) and prints the
// pages chosen.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);

    // Lays report out and shows it modally; returns the modal result.
    int Execute(const platform::report::Report &report);
    // Shows pages already laid out (kept for the run).
    int Execute(const platform::report::ReportDocument &document);

    platform::report::ReportPreview *preview() const { return m_preview; }
    platform::report::ReportViewer *ppViewer1() const;
    const platform::report::ReportDocument &document() const { return m_document; }

    // Print dialog, then the pages chosen on the printer chosen.
    void B_ImprimeClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::report::ReportPreview *m_preview = nullptr;
    platform::report::ReportDocument m_document;
};

} // namespace framework
