/*
 * Exercises the print preview, the grid listing and the print window through their real widgets.
 * Preview tests queue lambdas in a ScriptedModalRunner before the call that opens the dialog,
 * since that call blocks and the lambdas run inside it; values needed later are copied out through
 * captured references. Print window tests click the buttons of a form shown without a modal loop.
 * The active language and the logo provider are shared by the whole process, so a test that
 * changes them sets them back.
 */
#include "printtestsupport.h"

#include "framework/print/tf_listagem5.h"
#include "framework/translations.h"
#include "framework/print/tf_preview.h"
#include "framework/print/tf_print_form5.h"

#include "platform/report/report.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportviewer.h"
#include "platform/report/tabledatasource.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace framework;
using platform::report::ReportViewer;
using platform::ui::LanguageDispatcher;

namespace {

// Eighty numbered rows: several pages.
struct NumberedReport {
    // The report is given the address of rows, so rows must outlive it: declared first, it is
    // destroyed last. A copy of this struct would hold a report still pointing at the rows of the
    // original.
    platform::report::TableDataSource rows{{QStringLiteral("LINHA")}};
    platform::report::Report report{QStringLiteral("Numerado")};
    NumberedReport()
    {
        for (int i = 1; i <= 80; ++i)
            rows.addRow({QStringLiteral("Linha %1").arg(i)});
        report.addBand(platform::report::BandKind::Detail, 40)
            .add(platform::report::ReportElement::field(QStringLiteral("F"), {0, 0, 300, 30}, QStringLiteral("LINHA")));
        report.setDataSource(&rows);
    }
};

// Uses EXPECT and not ASSERT because a fatal assertion can only return from a void function. A
// missing widget therefore comes back as null, and a caller that goes on to use it has to check
// first.
template<typename T>
T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(PreviewTest, pages_and_zooms_through_the_tool_bar_and_the_page_edit)
{
    NumberedReport numbered;
    uitest::ScriptedModalRunner runner;
    int pages = 0;
    // An ASSERT that fails in here leaves only this lambda, not the test, and the code after
    // Execute still runs.
    runner.then([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(dialog.windowState().testFlag(Qt::WindowMaximized));
        auto *viewer = child<ReportViewer>(dialog, "ppViewer1");
        auto *pageEdit = child<QSpinBox>(dialog, "NumEdit1");
        auto *zoom = child<QComboBox>(dialog, "AdrockComboBox1");
        auto *status = child<QLabel>(dialog, "L_Status");
        ASSERT_TRUE(viewer && pageEdit && zoom && status);
        pages = viewer->pageCount();
        // The steps below go forward to page 3 and later type a 3, so a shorter report would make
        // them meaningless.
        ASSERT_GE(pages, 3);
        EXPECT_EQ(viewer->currentPage(), 1);
        EXPECT_EQ(viewer->zoomMode(), ReportViewer::ZoomMode::PageWidth);
        EXPECT_EQ(status->text(), QStringLiteral("Página 1 de %1").arg(pages));

        // Each row starts from the page the row before it left. The repeated SpeedButton5 on the
        // last page and SpeedButton4 on page 1 check that moving past either end stays where it
        // is.
        const struct {
            const char *button;
            int page;
        } steps[] = {{"SpeedButton5", 2}, {"SpeedButton5", 3}, {"SpeedButton4", 2},
                     {"SpeedButton6", pages}, {"SpeedButton5", pages}, {"SpeedButton3", 1}, {"SpeedButton4", 1}};
        for (const auto &s : steps) {
            QTest::mouseClick(child<QToolButton>(dialog, s.button), Qt::LeftButton);
            EXPECT_EQ(viewer->currentPage(), s.page) << s.button;
            EXPECT_EQ(pageEdit->value(), s.page) << s.button;
        }

        // A page typed in the edit is shown on Enter.
        pageEdit->setFocus();
        // With the old value selected, the typed 3 replaces it; otherwise the digit would be added
        // to the number already there.
        pageEdit->selectAll();
        QTest::keyClicks(pageEdit, QStringLiteral("3"));
        QTest::keyClick(pageEdit, Qt::Key_Return);
        EXPECT_EQ(viewer->currentPage(), 3);
        EXPECT_EQ(status->text(), QStringLiteral("Página 3 de %1").arg(pages));
        // Ctrl+End and Ctrl+Home in the edit: last and first page.
        QTest::keyClick(pageEdit, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), pages);
        QTest::keyClick(pageEdit, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), 1);

        // A factor of -1 marks the modes that are checked by mode alone; the loop compares only
        // positive factors.
        const struct {
            const char *item;
            ReportViewer::ZoomMode mode;
            double factor;
        } zooms[] = {{"50%", ReportViewer::ZoomMode::Percent, 0.5},
                     {"Tamanho Normal", ReportViewer::ZoomMode::Percent, 1.0},
                     {"150%", ReportViewer::ZoomMode::Percent, 1.5},
                     {"Página Inteira", ReportViewer::ZoomMode::WholePage, -1},
                     {"Largura da Página", ReportViewer::ZoomMode::PageWidth, -1}};
        for (const auto &z : zooms) {
            const int index = zoom->findText(QString::fromUtf8(z.item));
            ASSERT_GE(index, 0) << z.item;
            zoom->setCurrentIndex(index);
            // QComboBox emits activated only when a user picks an item, not for setCurrentIndex,
            // so the signal is sent by hand to stand for the pick.
            emit zoom->activated(index);
            EXPECT_EQ(viewer->zoomMode(), z.mode) << z.item;
            if (z.factor > 0) {
                EXPECT_DOUBLE_EQ(viewer->zoomFactor(), z.factor) << z.item;
            }
        }
        QTest::mouseClick(child<QToolButton>(dialog, "B_Sair"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    TF_Preview preview;
    // Leaving through B_Sair counts as a cancel, even after the pages have been browsed.
    EXPECT_EQ(preview.Execute(numbered.report), platform::ui::mrCancel);
    EXPECT_TRUE(runner.allRun());
    EXPECT_GE(pages, 3);
}

TEST(PreviewTest, prints_the_pages_on_the_printer_chosen_in_the_print_dialog)
{
    NumberedReport numbered;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    uitest::ScriptedModalRunner runner;
    int pages = 0;
    // Both print requests open their dialog while this step is still running. The click uses up
    // the second queued step, which accepts, the Imprime1 action uses up the third, which rejects,
    // and only then does Sair1 close the preview.
    runner.then([&](QDialog &dialog) {
        pages = child<ReportViewer>(dialog, "ppViewer1")->pageCount();
        QTest::mouseClick(child<QToolButton>(dialog, "B_Imprime"), Qt::LeftButton);
        dialog.findChild<QAction *>(QStringLiteral("Imprime1"))->trigger();  // cancelled
        dialog.findChild<QAction *>(QStringLiteral("Sair1"))->trigger();
    });
    runner.then([&](QDialog &dialog) {
        auto &print = static_cast<QPrintDialog &>(dialog);
        EXPECT_EQ(print.objectName(), QStringLiteral("PrintDialog1"));
        // Sending the output to a PDF file lets the test count and read the pages without a real
        // printer.
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        print.setResult(QDialog::Accepted);
    });
    runner.then([&](QDialog &dialog) { dialog.setResult(QDialog::Rejected); });
    TF_Preview preview;
    preview.Execute(numbered.report);
    EXPECT_TRUE(runner.allRun());
    // The preview comes first in the list although its step ends last, because the two print
    // dialogs are nested in it.
    EXPECT_EQ(runner.ran(), (std::vector<QString>{QStringLiteral("F_Preview"), QStringLiteral("PrintDialog1"),
                                                  QStringLiteral("PrintDialog1")}));
    // The file has to hold as many pages as the viewer counted; the cancelled second request must
    // not change that.
    EXPECT_EQ(printtest::pdfPages(pdf), pages);
    const QString text = printtest::pdfText(pdf);
    // The character after the 1 matters: a bare "Linha 1" would also be found in "Linha 10" to
    // "Linha 19".
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 1\n")) || text.contains(QStringLiteral("Linha 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 80")));
}

TEST(PreviewTest, a_list_windows_print_shows_the_listing_titled_after_the_window)
{
    printtest::DemoDatabase db;
    auto query = db.demoList();
    platform::ui::QueryGrid grid(query.get());
    // An empty image keeps the listing independent of any logo. The provider is set on the class,
    // not on one report, so it stays in force until it is reset at the end of the test.
    TF_Relatorio_Default5::setLogoProvider([] { return QImage(); });
    uitest::ScriptedModalRunner runner;
    QStringList texts;
    runner.then([&](QDialog &dialog) {
        // The texts are copied while the dialog is still open. value(0) gives an empty page when
        // the document has none, so the checks below fail instead of reading out of range.
        texts = static_cast<TF_Preview &>(dialog).document().pages.value(0).texts();
        dialog.reject();
    });
    ImprimeListagemGrid(&grid, QStringLiteral("Fornecedores"));
    // One step is queued for the two calls, and the call with a grid uses it up.
    ImprimeListagemGrid(nullptr, QStringLiteral("Nada"));  // no grid: nothing shown
    EXPECT_TRUE(runner.allRun());
    EXPECT_TRUE(texts.contains(QStringLiteral("Listagem Fornecedores")));
    // The code keeps its leading zeros, and the amount 1234.50 comes out with its mask applied and
    // with Portuguese separators.
    EXPECT_TRUE(texts.contains(QStringLiteral("00123")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234,50")));

    // In Spanish the title still reads as two words.
    framework::registerTranslations();
    LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Spanish);
    runner.then([&](QDialog &dialog) {
        texts = static_cast<TF_Preview &>(dialog).document().pages.value(0).texts();
        dialog.reject();
    });
    ImprimeListagemGrid(&grid, QStringLiteral("Proveedores"));
    // Language and provider are put back before the last check, so a failure there cannot carry
    // them into later tests.
    LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
    TF_Relatorio_Default5::setLogoProvider(nullptr);
    EXPECT_TRUE(texts.contains(QStringLiteral("Listado Proveedores"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST(PrintFormTest, captions_follow_the_active_language)
{
    framework::registerTranslations();
    TF_Print_Form5 form;
    form.show();
    const struct {
        int language;
        const char *caption, *view, *print, *send, *exit;
    } cases[] = {
        {LanguageDispatcher::English, "Report", "&View", "&Print", "&Send", "E&xit"},
        {LanguageDispatcher::Spanish, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir"},
        {LanguageDispatcher::Portuguese, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair"},
    };
    // The same form stays open through all rows, so its captions must change in place. Portuguese
    // comes last, which leaves active the language whose captions the next test expects.
    for (const auto &c : cases) {
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        // Lets events posted by the language switch reach the form before its captions are read.
        QApplication::processEvents();
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.B_Visualiza->text(), QString::fromUtf8(c.view));
        EXPECT_EQ(form.B_Imprime->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(form.B_Envia->text(), QString::fromUtf8(c.send));
        EXPECT_EQ(form.B_Sair->text(), QString::fromUtf8(c.exit));
    }
}

// A print window whose report takes a while: a second click arrives while
// the first is still producing it.
class SlowPrintForm : public TF_Print_Form5 {
public:
    int prints = 0;
    int views = 0;
    bool fail = false;

protected:
    // click() runs its handler before it returns, so both inner clicks arrive while this handler
    // is still on the stack. If the form let the first one through, this method would call itself
    // without end.
    void B_ImprimeClick() override
    {
        ++prints;
        B_Imprime->click();  // the impatient second click
        B_Visualiza->click();
        if (fail)
            throw std::runtime_error("printer jammed");
    }
    // Only counts, so that a click on the other button during a print shows up as a view that
    // should not have happened.
    void B_VisualizaClick() override { ++views; }
};

TEST(PrintFormTest, a_second_click_while_printing_is_ignored)
{
    uitest::ScriptedMessages messages;
    SlowPrintForm form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_FALSE(form.B_Exportar->isVisible());
    EXPECT_FALSE(form.B_Envia->isVisible());
    EXPECT_TRUE(form.B_Visualiza->isVisible());
    EXPECT_TRUE(form.B_Imprime->isVisible());
    EXPECT_EQ(form.B_Visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));

    // One real click gives one print and no view, although the handler itself clicked both
    // buttons. The next click on B_Visualiza then shows that the form takes clicks again once the
    // print is over.
    form.B_Imprime->click();
    EXPECT_EQ(form.prints, 1);
    EXPECT_EQ(form.views, 0);
    form.B_Visualiza->click();
    EXPECT_EQ(form.views, 1);

    // A failing print is reported and does not leave the buttons dead.
    form.fail = true;
    // The answer is queued before the click because the message appears while click() is still
    // running.
    messages.answer(platform::ui::mrOk);
    form.B_Imprime->click();
    EXPECT_EQ(form.prints, 2);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("printer jammed"));
    form.fail = false;
    // The form must also take clicks again after a handler that threw, not just after one that
    // returned normally, so a third print has to be counted.
    form.B_Imprime->click();
    EXPECT_EQ(form.prints, 3);
}

} // namespace
