/*
 * Checks the way from a written report to what the user sees. The preview is driven through its
 * own buttons, the painter is checked by measuring words in a real PDF, and the setup dialog is
 * filled in through its child widgets. Widgets are looked up by object name, so renaming one in
 * the library breaks these tests.
 */
#include "platform/textprint/textpreview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/textprint/textpagepainter.h"
#include "platform/textprint/textprintsetupdialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

using namespace platform::textprint;

namespace {

TEST(TextPreview, pages_through_the_report)
{
    TextReport report;
    report.setRows(5);
    report.open();
    report.write(2, 3, "PRIMEIRA");
    report.newPage();
    report.write(1, 1, "SEGUNDA");

    TextPreview preview;
    preview.setReport(&report);
    EXPECT_EQ(preview.currentPage(), 1);
    // Five rows are joined by four line breaks. Row 1 is empty, and column 3 on row 2 puts two
    // spaces before the word.
    EXPECT_EQ(preview.pageText(), "\n  PRIMEIRA\n\n\n");

    preview.findChild<QToolButton*>("B_Ultima")->click();
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_TRUE(preview.pageText().startsWith("SEGUNDA"));
    // A page past the end is brought back to the last one, here 2.
    preview.setCurrentPage(9);
    EXPECT_EQ(preview.currentPage(), 2);
    preview.findChild<QToolButton*>("B_Anterior")->click();
    EXPECT_EQ(preview.currentPage(), 1);
}

TEST(TextPagePainter, bold_expanded_and_condensed_change_glyphs_not_positions)
{
    TextPage page;
    page.write(1, 1, "NORMAL");
    page.write(2, 1, "NEGRITO", TextStyle::Bold);
    page.write(3, 1, "EXPANDIDO", TextStyle::Expanded);
    page.write(4, 1, "CONDENSADO", TextStyle::Condensed);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("styles.pdf");
    {
        QPdfWriter writer(pdf);
        // Both objects live in this inner block because the PDF is complete only after the painter
        // and then the writer are destroyed. Reading the file before that would find it
        // unfinished.
        writer.setResolution(600);
        QPainter painter(&writer);
        TextPagePainter(66, 80, 6, 10).paint(painter, page, QRectF(0, 0, writer.width(), writer.height()));
    }
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Width of each word in points: 6 characters at 10 cpi are 43.2 pt.
    auto width = [&](const QString& word) {
        QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>%1<").arg(word));
        const auto m = re.match(html);
        // A word that is not found gives -1, which is far from each expected width, so a missing
        // word or a failed pdftotext run fails the checks.
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    EXPECT_NEAR(width("NORMAL"), 6 * 7.2, 1.5) << html.toStdString();
    // Expanded characters are twice as wide, 14.4 pt instead of 7.2, so nine of them take 129.6
    // pt. Condensed ones are set at 17 per inch: ten take about 42.4 pt. Bold keeps the normal
    // width.
    EXPECT_NEAR(width("EXPANDIDO"), 9 * 14.4, 3.0);
    EXPECT_NEAR(width("CONDENSADO"), 10 * 72.0 / 17, 1.5);
    EXPECT_NEAR(width("NEGRITO"), 7 * 7.2, 1.5);
}

}  // namespace

namespace {

TEST(TextPrintSetupDialog, confirming_keeps_the_choice_and_cancelling_abandons)
{
    TextReport report;
    report.open();
    report.write(1, 1, "A");
    report.newPage();
    report.newPage();

    TextPrintSetupDialog dialog(report);
    auto* from = dialog.findChild<QSpinBox*>("sePaginaInicial");
    auto* to = dialog.findChild<QSpinBox*>("sePaginaFinal");
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // The range starts out covering the whole report. Pages 2 and 3 are empty but still count.
    EXPECT_EQ(to->value(), 3);
    EXPECT_EQ(to->maximum(), 3);
    from->setValue(2);
    dialog.findChild<QSpinBox*>("seCopias")->setValue(2);
    dialog.findChild<QCheckBox*>("cbVisualizar")->setChecked(true);
    dialog.findChild<QPushButton*>("B_Imprimir")->click();
    TextPrintChoice choice = dialog.choice();
    // The print button confirms the dialog, but the ticked preview box decides the action. The
    // last page was not touched and keeps its initial 3.
    EXPECT_EQ(choice.action, TextPrintChoice::Action::Preview);
    EXPECT_EQ(choice.fromPage, 2);
    EXPECT_EQ(choice.toPage, 3);
    EXPECT_EQ(choice.copies, 2);

    TextPrintSetupDialog cancelled(report);
    cancelled.findChild<QPushButton*>("B_Cancelar")->click();
    EXPECT_EQ(cancelled.choice().action, TextPrintChoice::Action::Abandon);
}

}  // namespace
