/*
 * Lets the user choose printer or PDF file, copies, page range and preview, and turns the controls
 * into a TextPrintChoice. choose() runs the dialog modally and then reads choice(), which depends
 * on the dialog's result code. The PDF file name is kept outside the controls: onPrinterChanged()
 * asks for it, and the confirm button asks again if it is still missing.
 */
#include "platform/textprint/textprintsetupdialog.h"

#include "platform/ui/modalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform::textprint {

namespace {
// The entry is told apart by its data type, not by this value: printers carry a QString, this one
// an int.
constexpr int kPdfEntry = -1;
}

TextPrintSetupDialog::TextPrintSetupDialog(const TextReport& report, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TextPrintSetupDialog"));
    setWindowTitle(tr("Impressão"));

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cbImpressora"));
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        m_printer->addItem(name, name);
    m_printer->addItem(tr("Arquivo PDF ..."), kPdfEntry);
    if (const int index = m_printer->findData(defaultPrinter); index >= 0)
        m_printer->setCurrentIndex(index);
    // activated is emitted for user choices only, so preselecting an entry opens no file dialog.
    // It also fires when the same entry is picked again, which lets the user change the PDF name.
    connect(m_printer, &QComboBox::activated, this, &TextPrintSetupDialog::onPrinterChanged);

    // An empty report counts as one page here, so that the spin boxes get the valid range 1 to 1.
    const int pages = std::max(report.pageCount(), 1);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("seCopias"));
    m_copies->setRange(1, 99);
    m_fromPage = new QSpinBox(this);
    m_fromPage->setObjectName(QStringLiteral("sePaginaInicial"));
    m_fromPage->setRange(1, pages);
    m_toPage = new QSpinBox(this);
    m_toPage->setObjectName(QStringLiteral("sePaginaFinal"));
    m_toPage->setRange(1, pages);
    m_toPage->setValue(pages);
    m_preview = new QCheckBox(tr("Visualizar antes de imprimir"), this);
    m_preview->setObjectName(QStringLiteral("cbVisualizar"));

    auto* form = new QFormLayout;
    form->addRow(tr("Impressora"), m_printer);
    form->addRow(tr("Cópias"), m_copies);
    form->addRow(tr("Da página"), m_fromPage);
    form->addRow(tr("Até a página"), m_toPage);
    form->addRow(QString(), m_preview);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&Imprimir"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("B_Imprimir"));
    QPushButton* cancel = buttons->addButton(tr("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("B_Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // printing into a PDF file needs the file's name before the dialog closes
        const bool needsFile = isPdfEntry() && !m_preview->isChecked();
        // The name can still be missing if the PDF entry was current from the start, as when no
        // printer is installed, or if the file dialog was cancelled.
        if (needsFile && m_pdfFile.isEmpty())
            onPrinterChanged();
        // Cancelling the file dialog leaves the name empty, so the set-up stays open instead of
        // being accepted.
        if (!needsFile || !m_pdfFile.isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TextPrintSetupDialog::isPdfEntry() const
{
    return m_printer->currentData().typeId() != QMetaType::QString;
}

void TextPrintSetupDialog::onPrinterChanged()
{
    if (!isPdfEntry())
        return;
    // Cancelling returns an empty string, which also drops a name chosen earlier.
    m_pdfFile = QFileDialog::getSaveFileName(this, tr("Salvar como PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
}

TextPrintChoice TextPrintSetupDialog::choice() const
{
    TextPrintChoice c;
    // A rejected dialog yields the default choice, whose action is Abandon, whatever the controls
    // hold.
    if (result() != QDialog::Accepted)
        return c;
    c.action = m_preview->isChecked() ? TextPrintChoice::Action::Preview : TextPrintChoice::Action::Print;
    // A PDF name left over from before the user switched to a printer is not passed on, because a
    // non-empty pdfFile would win over the printer.
    if (isPdfEntry())
        c.pdfFile = m_pdfFile;
    else
        c.printerName = m_printer->currentData().toString();
    c.copies = m_copies->value();
    c.fromPage = m_fromPage->value();
    c.toPage = m_toPage->value();
    return c;
}

TextPrintChoice TextPrintSetupDialog::choose(const TextReport& report, QWidget* parent)
{
    TextPrintSetupDialog dialog(report, parent);
    platform::ui::ModalRunner::run(dialog);
    return dialog.choice();
}

}  // namespace platform::textprint
