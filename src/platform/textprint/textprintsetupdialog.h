#pragma once

#include "platform/textprint/textreport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace platform::textprint {

/// The print dialog of a text report: printer (or a PDF file), copies, page
/// range and whether to preview first. "Imprimir" confirms, "Cancelar"
/// abandons the printout.
class TextPrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    TextPrintSetupDialog(const TextReport& report, QWidget* parent = nullptr);

    /// The choice the controls hold now (Abandon unless the dialog was accepted).
    TextPrintChoice choice() const;

    /// Shows the dialog modally and returns what the user chose.
    static TextPrintChoice choose(const TextReport& report, QWidget* parent = nullptr);

private:
    bool isPdfEntry() const;
    void onPrinterChanged();

    QComboBox* m_printer = nullptr;
    QSpinBox* m_copies = nullptr;
    QSpinBox* m_fromPage = nullptr;
    QSpinBox* m_toPage = nullptr;
    QCheckBox* m_preview = nullptr;
    QString m_pdfFile;
};

}  // namespace platform::textprint
