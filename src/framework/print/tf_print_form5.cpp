/*
 * Drives a report window: the tool bar runs the view and print handlers one at a time, and other
 * methods preview a report or export a data set or report to a file. The exports share one
 * pattern: ask before overwriting, write through a temporary file, then tell the user. Spreadsheet
 * columns are derived from the query's fields and passed with a value callback to
 * SpreadsheetWriter; PDFs are laid out first and then painted. exportar_excel and exportar_pdf let
 * write errors propagate, while exportar_excel2 reports them itself.
 */
#include "framework/print/tf_print_form5.h"

#include "framework/print/exportfiles.h"
#include "framework/print/spreadsheetwriter.h"
#include "framework/print/tf_preview.h"
#include "framework/print/tf_relatorioexportar.h"

#include "platform/db/query.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPrintDialog>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace framework {

using platform::ui::connectGuarded;
using platform::ui::MessageButtons;
using platform::ui::Messages;
using platform::ui::MessageType;

namespace {

const char *const kContext = "TF_Print_Form5";

QString tr5(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// The first count fields of the data set (0: all), typed by their columns.
QVector<SpreadsheetColumn> spreadsheetColumns(const platform::db::Query &query, int count)
{
    // Fields are taken from the front, hidden ones included, so a column number equals its field
    // index and the exports can pass it straight to valueAt. With 8 fields, a count of 5 gives 5
    // columns, and 0 or 12 gives 8.
    const int fields = count <= 0 ? query.fieldCount() : std::min(count, query.fieldCount());
    QVector<SpreadsheetColumn> columns;
    for (int i = 0; i < fields; ++i) {
        const platform::db::Field field = query.field(i);
        SpreadsheetColumn column;
        column.header = field.displayLabel();
        column.kind = cellKindForOid(field.typeOid());
        // Reads the kind set just above, which decides how the mask is interpreted.
        column.numberFormat = spreadsheetNumberFormat(field.displayFormat(), column.kind);
        columns.append(column);
    }
    return columns;
}

// Restores the arrow cursor however the export ends.
struct WaitCursor {
    // Override cursors are stacked, so the constructor's push needs the destructor's pop on every
    // path, exceptions included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setCaption(kContext, "Relatorio");
    B_Visualiza = addToolButton("B_Visualiza", kContext, "&Visualiza", "Exibir o relatório em vídeo");
    B_Imprime = addToolButton("B_Imprime", kContext, "&Imprime", "Imprimir o relatório");
    B_Exportar = addToolButton("B_Exportar", kContext, "E&xportar", "Exportar");
    B_Envia = addToolButton("B_Envia", kContext, "&Envia", "Enviar E-mail");
    ToolBar1->addSeparator();
    B_Sair = addToolButton("B_Sair", kContext, "&Sair", "Fechar a janela");
    // The tool bar hides a button through its action.
    for (QToolButton *hidden : {B_Exportar, B_Envia})
        if (QAction *action = ToolBar1->findChild<QAction *>(hidden->objectName() + QStringLiteral("_Action")))
            action->setVisible(false);

    // The dialog edits m_printer, so settings accepted in it stay for later use.
    PrintDialog1 = new QPrintDialog(&m_printer, this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));

    connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                   [this] { clickOnce(&TF_Print_Form5::B_VisualizaClick); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this,
                   [this] { clickOnce(&TF_Print_Form5::B_ImprimeClick); });
    // Not routed through clickOnce, so a running handler's flag does not hold it back.
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    setEnterRule(EnterRule::SkipMemos);
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window;
    // FormShow runs when the program shows the form.
    if (!event->spontaneous())
        platform::ui::guarded([this] { FormShow(); });
}

// Runs a click handler unless one is already running. A handler may open a modal dialog whose
// event loop delivers further clicks; m_botaoClicado makes those return at once.
void TF_Print_Form5::clickOnce(void (TF_Print_Form5::*handler)())
{
    clearActiveControl();
    if (m_botaoClicado)
        return;
    m_botaoClicado = true;
    // The destructor clears the flag even when the handler throws; otherwise both buttons would
    // stay dead.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_botaoClicado};
    (this->*handler)();
}

void TF_Print_Form5::B_ConfiguraClick()
{
    platform::ui::ModalRunner::run(*PrintDialog1);
}

void TF_Print_Form5::Preview(QObject *, const platform::report::Report &Report)
{
    Preview(nullptr, platform::report::ReportLayouter::layout(Report));
}

void TF_Print_Form5::Preview(QObject *, const platform::report::ReportDocument &document)
{
    TF_Preview preview(this);
    preview.Execute(document);
}

void TF_Print_Form5::exportar_excel(platform::db::Query &Q_Registro, const QString &caminho,
                                    int NumeroTotalColunas)
{
    if (!confirmaSobrescrita(caminho, this))
        return;
    const QVector<SpreadsheetColumn> columns = spreadsheetColumns(Q_Registro, NumeroTotalColunas);
    {
        // The block ends before the message, so the user sees the normal cursor by then.
        WaitCursor wait;
        SpreadsheetWriter::Options options;
        // An empty data set gives an empty sheet, without even the header.
        options.headerWhenEmpty = false;
        SpreadsheetWriter::write(
            caminho, columns, Q_Registro.recordCount(),
            [&Q_Registro](int row, int column) { return Q_Registro.valueAt(row, column); }, options);
    }
    Messages::information(tr5("Relatório exportado com sucesso"), this);
}

QString TF_Print_Form5::exportar_excel2(platform::db::Query &Q_Registro, const QString &caminho)
{
    // A blank path means a temporary file; the path actually used is returned.
    const QString path = caminho.trimmed().isEmpty() ? caminhoTemporario(QStringLiteral("relatorio"), QStringLiteral("xlsx"))
                                                     : caminho;
    // An empty result means that the user declined or the export failed.
    if (!confirmaSobrescrita(path, this))
        return {};
    try {
        const QVector<SpreadsheetColumn> columns = spreadsheetColumns(Q_Registro, 0);
        SpreadsheetWriter::Options options;
        options.sheetName = tr5("Relatório");
        SpreadsheetWriter::write(
            path, columns, Q_Registro.recordCount(),
            [&Q_Registro, &columns](int row, int column) {
                // Text columns as the user sees them (display mask applied).
                if (columns.at(column).kind == CellKind::Text && !Q_Registro.valueAt(row, column).isNull())
                    return QVariant(Q_Registro.displayTextAt(row, column));
                // Other kinds go raw so that the writer can type them; a null text also lands here
                // and leaves its cell empty.
                return Q_Registro.valueAt(row, column);
            },
            options);
    } catch (const std::exception &error) {
        // The reason is decoded as UTF-8, the encoding toStdString() gives it in the writer.
        Messages::information(tr5("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                  "Office ou OpenOffice.")
                                  + QLatin1Char('\n') + QString::fromUtf8(error.what()),
                              this);
        return {};
    }
    // The file is kept and its path returned whichever answer is given.
    const QString question = tr5("Exportação concluída! ") + QLatin1Char('\n') + tr5("Deseja visualizar a planilha?");
    if (Messages::confirmation(question, MessageButtons::YesNo, this) == platform::ui::mrYes)
        AbrePlanilha(path);
    return path;
}

void TF_Print_Form5::AbrePlanilha(const QString &path)
{
    if (abreArquivo(path))
        return;
    Messages::warning(tr5("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") + QLatin1Char('\n')
                          + tr5("Verifique se algum destes softwares estão instalado!"),
                      this);
}

// Returns false when the user declines to overwrite; a failed write throws instead.
bool TF_Print_Form5::exportar_pdf(const platform::report::Report &ppRelatorio, const QString &caminho)
{
    if (!confirmaSobrescrita(caminho, this))
        return false;
    const platform::report::ReportDocument document = platform::report::ReportLayouter::layout(ppRelatorio);
    const QString temporary = temporarySibling(caminho);
    QString error;
    if (!platform::report::ReportPainter::writePdf(document, temporary, &error)) {
        // A failed write may leave part of a PDF behind; the file at caminho is still untouched.
        QFile::remove(temporary);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(caminho, error)
                                     .toStdString());
    }
    replaceFile(temporary, caminho);
    Messages::information(tr5("Relatório exportado com sucesso"), this);
    return true;
}

void TF_Print_Form5::exportar_relatorio(platform::db::Query *Q_Registro, const platform::report::Report *ppRelatorio,
                                        int NumeroTotalColunas)
{
    // The dialog gets the raw pointers, so the data set and the report must outlive its modal run.
    TF_RelatorioExportar dialog(this);
    dialog.Q_Registro = Q_Registro;
    dialog.ppRelatorio = ppRelatorio;
    dialog.NumeroTotalColunas = NumeroTotalColunas;
    platform::ui::ModalRunner::run(dialog);
}

} // namespace framework
