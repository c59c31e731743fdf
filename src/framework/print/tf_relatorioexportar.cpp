/*
 * Asks for a path and a format and passes the save to a hidden print form, which does the writing.
 * The save button is the inherited B_Localiza, so the whole export starts in B_LocalizaClick. The
 * caller sets Q_Registro and ppRelatorio beforehand; the chosen format decides which of them is
 * used.
 */
#include "framework/print/tf_relatorioexportar.h"

#include "framework/print/exportfiles.h"
#include "framework/print/tf_print_form5.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

namespace framework {

namespace {
const char *const kContext = "TF_RelatorioExportar";
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent)
    : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setCaption(kContext, "Exportar");
    // The inherited search button becomes the save button, which is why saving is done in
    // B_LocalizaClick.
    translateText(B_Localiza, kContext, "&Salvar", "Salvar");
    // Only saving and leaving make sense here.
    for (QToolButton *unused : {b_detalhe, b_imprime, b_grafico})
        if (QAction *action = ToolBar1->findChild<QAction *>(unused->objectName() + QStringLiteral("_Action")))
            action->setVisible(false);

    auto *grid = new QGridLayout(clientArea());
    auto *labelCaminho = new QLabel(clientArea());
    labelCaminho->setObjectName(QStringLiteral("Label1"));
    labelCaminho->setText(QCoreApplication::translate(kContext, "Caminho"));
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(360);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    auto *labelFormato = new QLabel(clientArea());
    labelFormato->setObjectName(QStringLiteral("Label2"));
    labelFormato->setText(QCoreApplication::translate(kContext, "Formato"));
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // These texts are not translated because B_LocalizaClick compares the current one with "PDF".
    // Excel must stay first, as showEvent selects index 0.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    grid->addWidget(labelCaminho, 0, 0);
    grid->addWidget(caminho, 0, 1);
    grid->addWidget(b_arquivo, 0, 2);
    grid->addWidget(labelFormato, 1, 0);
    grid->addWidget(cxComboFormaExportar, 1, 1);

    // A child of this dialog, so Qt deletes it with the dialog. It stays hidden because only its
    // export methods are used.
    m_print = new TF_Print_Form5(this);
    m_print->hide();
    platform::ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::showEvent(QShowEvent *event)
{
    TF_Consult_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the format already chosen is kept then and reset only when the program shows the
    // dialog.
    if (!event->spontaneous())
        cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Cancelling leaves the typed path as it was. The check for an empty list is needed because
    // constFirst requires at least one entry.
    if (platform::ui::ModalRunner::run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        caminho->setText(dialog.selectedFiles().constFirst());
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text().trimmed();
    // A path of spaces counts as empty after the trim. The export stops here, before an extension
    // is added, and the focus returns to the field.
    if (path.isEmpty()) {
        platform::ui::Messages::information(
            QCoreApplication::translate(kContext, "Não foi informado o caminho para salvar o arquivo. "
                                                  "Por favor, verifique!"),
            this);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        // The pointer is tested before it is dereferenced; with no report set, nothing is written.
        if (ppRelatorio)
            m_print->exportar_pdf(*ppRelatorio, comExtensao(path, QStringLiteral("pdf")));
    } else if (Q_Registro) {
        // exportar_excel2 reports its own errors instead of throwing, so its returned file name is
        // not needed here.
        m_print->exportar_excel2(*Q_Registro, comExtensao(path, QStringLiteral("xlsx")));
    }
}

} // namespace framework
