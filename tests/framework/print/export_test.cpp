/*
 * Runs the spreadsheet and PDF exports of TF_Print_Form5 on a demo query and a small report, then
 * reads the written files back to check them. Messages and modal dialogs are answered by script:
 * answers and dialog steps are queued before the export asks for them, in the order in which they
 * will be needed. The fixture replaces the file opener with one that records the URLs, so a test
 * can see what would have been opened without starting a program.
 */
#include "printtestsupport.h"

#include "framework/print/exportfiles.h"
#include "framework/print/tf_print_form5.h"
#include "framework/print/tf_relatorioexportar.h"

#include "platform/report/report.h"
#include "platform/report/tabledatasource.h"
#include "platform/ui/modalresult.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>

using namespace framework;
using platform::ui::MessageType;
using platform::ui::mrNo;
using platform::ui::mrOk;
using platform::ui::mrYes;

namespace {

// A file that cannot be opened reads as empty, so comparing with known content fails for a missing
// file as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Each test gets its own temporary folder and its own record of opened files. setFileOpener()
// hands back the opener it replaces, which is kept so that it can be restored.
class ExportTest : public printtest::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousOpener = setFileOpener([this](const QUrl &url) {
            m_opened << url;
            // The result tells the export whether the file could be opened; a test clears
            // m_openerWorks to reach the failure message.
            return m_openerWorks;
        });
    }
    // The recording opener holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { setFileOpener(m_previousOpener); }

    // Reads one sheet of the workbook as JSON. A missing sheet gives an empty object, so a wrong
    // file shows up as failed comparisons and not as a crash.
    QJsonObject sheet(const QString &path, int index = 0)
    {
        const QJsonDocument book = printtest::readXlsx(path);
        return book.object().value(QStringLiteral("sheets")).toArray().at(index).toObject();
    }

    QTemporaryDir m_dir;
    FileOpener m_previousOpener;
    QList<QUrl> m_opened;
    bool m_openerWorks = true;
};

// A code such as 00123 has to arrive as text, or its leading zeros would be lost. Amounts and
// dates have to be typed cells with a display format, so that a spreadsheet can add and sort them.
TEST_F(ExportTest, spreadsheet_keeps_codes_as_text_money_as_numbers_and_dates_as_dates)
{
    auto query = s_db->demoList();
    const QString path = m_dir.filePath(QStringLiteral("fornecedores.xlsx"));
    uitest::ScriptedMessages messages;
    messages.answer(mrNo);  // do not open it
    TF_Print_Form5 form;
    EXPECT_EQ(form.exportar_excel2(*query, path), path);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Confirmation);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));
    EXPECT_TRUE(m_opened.isEmpty());

    const QJsonObject s = sheet(path);
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QStringLiteral("Relatório"));
    // One header row and three suppliers.
    EXPECT_EQ(s.value(QStringLiteral("max_row")).toInt(), 4);
    EXPECT_EQ(s.value(QStringLiteral("max_column")).toInt(), 6);
    const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
    // A null format means that the cell's format is not compared.
    const struct {
        const char *cell;
        const char *type;
        QVariant value;
        const char *format;
    } expected[] = {
        {"A1", "str", QStringLiteral("Código"), nullptr},
        {"C1", "str", QStringLiteral("Valor"), nullptr},
        {"D1", "str", QStringLiteral("Data da Compra"), nullptr},
        {"A2", "str", QStringLiteral("00123"), nullptr},
        {"B2", "str", QStringLiteral("Fazenda Boa Vista"), nullptr},
        {"C2", "float", 1234.5, "#,##0.00"},
        {"D2", "datetime", QStringLiteral("2026-03-15T00:00:00"), "dd/mm/yyyy"},
        {"E2", "int", 12, "0"},
        {"F2", "str", QStringLiteral("entrega em março"), nullptr},
        {"A3", "str", QStringLiteral("00456"), nullptr},
        {"C3", "float", 98765.43, "#,##0.00"},
        {"A4", "str", QStringLiteral("07890"), nullptr},
        {"C4", "float", 0.1, "#,##0.00"},
        {"B4", "str", QStringLiteral("Agropecuária Três Irmãos"), nullptr},
    };
    for (const auto &e : expected) {
        const QJsonObject cell = cells.value(QString::fromLatin1(e.cell)).toObject();
        EXPECT_EQ(cell.value(QStringLiteral("type")).toString().toStdString(), e.type) << e.cell;
        // QVariant compares numbers by value, so the int 12 matches whichever number type the JSON
        // value turns into.
        EXPECT_EQ(cell.value(QStringLiteral("value")).toVariant(), e.value) << e.cell;
        if (e.format) {
            EXPECT_EQ(cell.value(QStringLiteral("format")).toString().toStdString(), e.format) << e.cell;
        }
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("F3")));  // a null stays an empty cell
}

TEST_F(ExportTest, an_existing_file_is_replaced_only_when_the_user_agrees)
{
    auto query = s_db->demoList();
    const QString path = m_dir.filePath(QStringLiteral("existente.xlsx"));
    writeFile(path, "conteudo anterior");
    TF_Print_Form5 form;
    {
        // Refusing has to end the export: an empty path comes back, no second message follows and
        // the old bytes are still there.
        uitest::ScriptedMessages messages;
        messages.answer(mrNo);
        EXPECT_TRUE(form.exportar_excel2(*query, path).isEmpty());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].type, MessageType::Warning);
        EXPECT_EQ(messages.shown()[0].text,
                  QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
        EXPECT_EQ(readAll(path), QByteArray("conteudo anterior"));
    }
    {
        uitest::ScriptedMessages messages;
        // The first answer agrees to overwrite, the second declines to open the result.
        messages.answer(mrYes).answer(mrNo);
        EXPECT_EQ(form.exportar_excel2(*query, path), path);
        // Reading a cell shows that a real workbook has taken the place of the old text, which
        // could not be read as one.
        EXPECT_EQ(sheet(path).value(QStringLiteral("cells")).toObject().value(QStringLiteral("A2")).toObject()
                      .value(QStringLiteral("value")).toString(),
                  QStringLiteral("00123"));
    }
    // No temporary files are left next to it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("existente.xlsx")});
}

TEST_F(ExportTest, the_spreadsheet_is_opened_for_the_user_on_request)
{
    auto query = s_db->demoList();
    TF_Print_Form5 form;
    {
        uitest::ScriptedMessages messages;
        // One answer for each of the two exports below: the first file is opened, the second is
        // not. Neither asks about overwriting, as both names are new.
        messages.answer(mrYes).answer(mrNo);
        // No path given: a new file of its own in the temporary folder.
        const QString written = form.exportar_excel2(*query, QString());
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(QFileInfo(written).absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath());
        ASSERT_EQ(m_opened.size(), 1);
        EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(written));
        // Without a path each export needs a name of its own, or the second would replace a file
        // that the user may still have open.
        const QString second = form.exportar_excel2(*query, QString());
        EXPECT_NE(second, written);
        // These two lie outside m_dir, so the temporary folder does not clear them away.
        QFile::remove(written);
        QFile::remove(second);
    }
    // From here the opener reports failure, so agreeing to open the file leads to a second
    // message, a warning, which takes the mrOk.
    m_openerWorks = false;
    {
        uitest::ScriptedMessages messages;
        messages.answer(mrYes).answer(mrOk);
        const QString path = m_dir.filePath(QStringLiteral("abrir.xlsx"));
        form.exportar_excel2(*query, path);
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].type, MessageType::Warning);
        EXPECT_EQ(messages.shown()[1].text,
                  QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                 "Verifique se algum destes softwares estão instalado!"));
    }
}

TEST_F(ExportTest, a_spreadsheet_that_cannot_be_written_is_reported)
{
    auto query = s_db->demoList();
    TF_Print_Form5 form;
    uitest::ScriptedMessages messages;
    messages.answer(mrOk);
    // The folder nao/existe is never created, so the file cannot be written there. The export
    // answers with an empty path and one message instead of an exception.
    EXPECT_TRUE(form.exportar_excel2(*query, m_dir.filePath(QStringLiteral("nao/existe/x.xlsx"))).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Information);
    // Only the beginning is compared, which leaves the message free to go on with details of the
    // error.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral(
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.")));
}

TEST_F(ExportTest, first_columns_export_and_an_empty_list_gives_an_empty_sheet)
{
    TF_Print_Form5 form;
    {
        auto query = s_db->demoList();
        const QString path = m_dir.filePath(QStringLiteral("duas.xlsx"));
        uitest::ScriptedMessages messages;
        messages.answer(mrOk);
        // The last argument keeps the first two columns. It does not limit the rows: the header
        // and all three suppliers are still written.
        form.exportar_excel(*query, path, 2);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Relatório exportado com sucesso"));
        const QJsonObject s = sheet(path);
        EXPECT_EQ(s.value(QStringLiteral("max_column")).toInt(), 2);
        EXPECT_EQ(s.value(QStringLiteral("max_row")).toInt(), 4);
        const QJsonObject a4 = s.value(QStringLiteral("cells")).toObject().value(QStringLiteral("A4")).toObject();
        EXPECT_EQ(a4.value(QStringLiteral("value")).toString(), QStringLiteral("07890"));
        EXPECT_EQ(a4.value(QStringLiteral("type")).toString(), QStringLiteral("str"));
    }
    {
        // No code matches the filter, so the query is open and knows its columns but has no rows.
        auto empty = s_db->demoList(QStringLiteral("where codigo = 'nenhum'"));
        const QString path = m_dir.filePath(QStringLiteral("vazia.xlsx"));
        uitest::ScriptedMessages messages;
        messages.answer(mrOk);
        form.exportar_excel(*empty, path, 0);
        // Not even a header is written here, unlike exportar_excel2 in the next block, which keeps
        // its six titles for an empty list.
        EXPECT_TRUE(sheet(path).value(QStringLiteral("cells")).toObject().isEmpty());
    }
    {
        auto empty = s_db->demoList(QStringLiteral("where codigo = 'nenhum'"));
        const QString path = m_dir.filePath(QStringLiteral("vazia2.xlsx"));
        uitest::ScriptedMessages messages;
        messages.answer(mrNo);
        form.exportar_excel2(*empty, path);
        const QJsonObject cells = sheet(path).value(QStringLiteral("cells")).toObject();
        EXPECT_EQ(cells.size(), 6);  // the header row only
        EXPECT_EQ(cells.value(QStringLiteral("F1")).toObject().value(QStringLiteral("value")).toString(),
                  QStringLiteral("Observação"));
    }
}

// A small report for the PDF exports.
struct DemoReport {
    // Declared before the report, which keeps a pointer to it: members are destroyed in reverse
    // order, so the rows outlive the report.
    platform::report::TableDataSource rows{{QStringLiteral("NOME")}};
    platform::report::Report report{QStringLiteral("Demo")};
    DemoReport()
    {
        // The dash and the ç lie outside ASCII, so finding this text in the PDF also shows that
        // such characters survive.
        rows.addRow({QStringLiteral("Lote 17 — 42 cabeças")});
        report.addBand(platform::report::BandKind::Detail, 20)
            .add(platform::report::ReportElement::field(QStringLiteral("F"), {0, 0, 400, 18}, QStringLiteral("NOME")));
        // The address of a member is stored here, so a DemoReport has to stay where it was built
        // and must not be copied or moved.
        report.setDataSource(&rows);
    }
};

TEST_F(ExportTest, the_export_dialog_writes_pdf_and_spreadsheets_where_the_user_chose)
{
    auto query = s_db->demoList();
    DemoReport demo;
    TF_Print_Form5 form;
    const QString base = m_dir.filePath(QStringLiteral("saida"));
    uitest::ScriptedMessages messages;
    // The answers are used up in this order by the clicks in the dialog step below. Adding a click
    // or a message there means adding its answer at the same place here.
    messages.answer(mrOk)              // empty path
        .answer(mrOk)                  // PDF written
        .answer(mrYes).answer(mrOk)    // same PDF again: overwrite, written
        .answer(mrNo);                 // spreadsheet written, not opened
    uitest::ScriptedModalRunner runner;
    // This step runs later, inside exportar_relatorio(), when the dialog is shown. What it
    // captures by reference has to live until that call returns. The cast is not checked and
    // relies on this being the first dialog, which runner.ran() confirms at the end.
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<TF_RelatorioExportar &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exportar"));
        EXPECT_EQ(dialog.B_Localiza->text(), QStringLiteral("&Salvar"));
        EXPECT_EQ(dialog.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        dialog.B_Localiza->click();  // nothing typed
        EXPECT_EQ(messages.shown().back().text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));

        dialog.cxComboFormaExportar->setCurrentText(QStringLiteral("PDF"));
        dialog.caminho->setText(base);
        // The path has no extension, so the export adds one and writes saida.pdf.
        dialog.B_Localiza->click();
        dialog.caminho->setText(base + QStringLiteral(".pdf"));  // typed with its extension: not doubled
        // This leads to the same saida.pdf as before, so the question about overwriting comes
        // first and takes the mrYes.
        dialog.B_Localiza->click();

        dialog.cxComboFormaExportar->setCurrentText(QStringLiteral("Excel"));
        dialog.caminho->setText(base);
        dialog.B_Localiza->click();
        // The dialog stays open after each export, which is why one step can run them all; this
        // click ends it.
        dialog.B_Sair->click();
    });
    form.exportar_relatorio(query.get(), &demo.report, 0);
    // Leftover steps or answers would mean that an expected dialog or message never came, even if
    // the files look right.
    EXPECT_TRUE(runner.allRun());
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(runner.ran(), std::vector<QString>{QStringLiteral("F_RelatorioExportar")});
    EXPECT_TRUE(printtest::pdfText(base + QStringLiteral(".pdf")).contains(QStringLiteral("Lote 17 — 42 cabeças")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral(".pdf.pdf")));
    EXPECT_EQ(sheet(base + QStringLiteral(".xlsx")).value(QStringLiteral("max_row")).toInt(), 4);
}

TEST_F(ExportTest, the_save_dialog_fills_the_path)
{
    uitest::ScriptedModalRunner runner;
    const QString chosen = m_dir.filePath(QStringLiteral("escolhido.xlsx"));
    // Clicking b_arquivo opens the save dialog inside this step, so the second step runs before
    // click() returns. That is why both steps are queued before the export starts, and why the
    // path can be checked right after the click.
    runner.then([&](QDialog &d) {
        auto &dialog = static_cast<TF_RelatorioExportar &>(d);
        dialog.b_arquivo->click();
        EXPECT_EQ(dialog.caminho->text(), chosen);
        dialog.B_Sair->click();
    });
    runner.then([&](QDialog &d) {
        auto &save = static_cast<QFileDialog &>(d);
        EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(save.defaultSuffix(), QStringLiteral("xlsx"));
        // The user goes to the folder and types a name without extension.
        save.setDirectory(m_dir.path());
        // This is the object name Qt gives the name field of its own file dialog. A native dialog
        // has no such child, so the pointer is checked before use.
        auto *name = save.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("escolhido"));
        // Sets only the result that the caller will read. Calling accept() would make QFileDialog
        // run its own checks on the name.
        save.setResult(QDialog::Accepted);
    });
    TF_Print_Form5 form;
    // Null pointers will do for query and report, since this script never presses the export
    // button.
    form.exportar_relatorio(nullptr, nullptr, 0);
    EXPECT_EQ(runner.ran(), (std::vector<QString>{QStringLiteral("F_RelatorioExportar"), QStringLiteral("SaveDialog1")}));
}

TEST_F(ExportTest, pdf_export_asks_before_replacing_a_file)
{
    DemoReport demo;
    TF_Print_Form5 form;
    const QString path = m_dir.filePath(QStringLiteral("relatorio.pdf"));
    writeFile(path, "anterior");
    uitest::ScriptedMessages messages;
    // Only the refusal is queued here. The answers for the second attempt follow once this one has
    // been used.
    messages.answer(mrNo);
    EXPECT_FALSE(form.exportar_pdf(demo.report, path));
    EXPECT_EQ(readAll(path), QByteArray("anterior"));
    messages.answer(mrYes).answer(mrOk);
    EXPECT_TRUE(form.exportar_pdf(demo.report, path));
    EXPECT_TRUE(printtest::pdfText(path).contains(QStringLiteral("Lote 17")));
    // The list of messages has grown over both attempts, so the last one belongs to the successful
    // export.
    EXPECT_EQ(messages.shown().back().text, QStringLiteral("Relatório exportado com sucesso"));
}

} // namespace
