/*
 * Checks a report from opening it to its text file, its PDF or its preview. Pages are filled
 * between open and close; a row counter decides when a new page starts; setup asks a handler what
 * to do, and close then carries out that choice. The writeTicket helper builds the two-page report
 * shared by the text file and PDF tests. The PDF test needs the pdftotext program on the machine.
 */
#include "platform/textprint/textreport.h"
#include "platform/textprint/textrowcounter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::textprint;

namespace {

// A file that cannot be opened reads as empty, the same as a file without contents. Callers that
// need the difference must check for it themselves.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The -layout option keeps columns in place, so text further right on the paper comes later in the
// line. Pages are separated by form feeds. If pdftotext cannot run, the result is empty.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A ticket-shaped report: header, 70 carcass rows under the 64-row break
// rule, a total. Mirrors what the weighing tickets do with the page.
void writeTicket(TextReport& report)
{
    report.setRows(66);
    report.setColumns(90);
    report.open();
    TextRowCounter counter(report);
    report.write(1, 1, QString(40, ' '));
    report.write(2, 1, "PECUARISTA:");
    report.write(2, 14, "JOSE DA SILVA");
    report.write(2, 65, "LOTE:");
    report.write(2, 70, "0012");
    report.write(3, 1, "OBS:");
    // The line break inside the text does not start a new row; the page turns it into a space.
    report.write(3, 14, "linha um\nlinha dois");
    report.write(4, 1, QString(74, '-'));
    counter.setRow(5);
    for (int i = 1; i <= 70; ++i) {
        // The check has to come before the row is read, since a break moves the counter to the new
        // page. Rows start at 5, so item 59 lands on row 63; item 60 would be on row 64 and goes
        // to row 2 of page 2 instead.
        counter.checkPageBreak();
        const int row = counter.row();
        report.write(row, 1, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        report.write(row, 9, "123.45");
        report.write(row, 47, "=");
        report.write(row, 49, "XXXXXX");
        // Written over the placeholder of the same length, so none of the X characters may survive
        // in the output.
        report.write(row, 49, "246.90");
        counter.advance();
    }
    // The total needs its own check, as it could otherwise fall on the break row. Here it follows
    // item 70 on row 12 and lands on row 13 of page 2.
    counter.checkPageBreak();
    report.write(counter.row(), 1, "TOTAL GERAL");
}

TEST(TextReport, text_file_pads_every_page_but_the_last_and_keeps_rows_in_place)
{
    TextReport report;
    writeTicket(report);
    ASSERT_EQ(report.pageCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath("ROMANEIO.txt");
    QString error;
    ASSERT_TRUE(report.writeTextFile(path, &error)) << error.toStdString();
    const QByteArray expected = readFile(XARVO_SOURCE_DIR "/tests/platform/textprint/fixtures/ticket.txt");
    // Without this check a missing fixture would read as empty and could match an output file that
    // was never written.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readFile(path), expected);
}

TEST(TextReport, page_break_starts_the_next_page_at_row_two_and_runs_the_header_handler)
{
    TextReport report;
    report.open();
    TextRowCounter counter(report);
    int headers = 0;
    // The handler runs after the new page exists and the counter stands on row 2. It has to
    // advance past what it writes, or the next line of the body would overwrite the heading.
    counter.setNewPageHandler([&] {
        ++headers;
        report.write(counter.row(), 1, "CABECALHO");
        counter.advance();
    });
    counter.setRow(63);
    // Row 63 is still usable; the break comes at 64, reached by the single advance below.
    EXPECT_FALSE(counter.checkPageBreak());
    EXPECT_EQ(report.pageCount(), 1);
    counter.advance();
    EXPECT_TRUE(counter.checkPageBreak());
    EXPECT_EQ(report.pageCount(), 2);
    EXPECT_EQ(headers, 1);
    // Row 2 holds the heading, so the body goes on at row 3. Row 1 of the new page stays blank but
    // is included in the line count of 2.
    EXPECT_EQ(counter.row(), 3);
    EXPECT_EQ(report.page(2).line(2), "CABECALHO");
    EXPECT_EQ(report.page(2).lineCount(), 2);
}

TEST(TextReport, file_errors_are_reported_and_leave_the_old_file_whole)
{
    QTemporaryDir dir;
    TextReport report;
    report.setFileEncoding(QStringConverter::Latin1);
    report.open();
    report.write(1, 1, QStringLiteral("ESPÉCIE ✓"));  // the check mark has no Latin-1 code

    const QString path = dir.filePath("old.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous contents");
    }
    QString error;
    EXPECT_FALSE(report.writeTextFile(path, &error));
    EXPECT_TRUE(error.contains("codificação")) << error.toStdString();
    // The encoding error must be found before the existing file is replaced; otherwise the user
    // would lose the old file and gain nothing.
    EXPECT_EQ(readFile(path), QByteArray("previous contents"));

    error.clear();
    EXPECT_FALSE(report.writeTextFile(dir.filePath("missing/folder/x.txt"), &error));
    EXPECT_TRUE(error.contains("missing/folder/x.txt")) << error.toStdString();

    TextReport latin;
    latin.setFileEncoding(QStringConverter::Latin1);
    latin.setLineEnding("\n");
    latin.open();
    latin.write(1, 3, QStringLiteral("ESPÉCIE"));
    ASSERT_TRUE(latin.writeTextFile(path, &error));
    // Latin-1 stores the accented letter as the single byte C9. The literal is split after it
    // because the C that follows is also a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(readFile(path), QByteArray("  ESP\xC9" "CIE\n"));
}

TEST(TextReport, writing_needs_an_open_report)
{
    TextReport report;
    // Writing in the wrong state is a logic_error, unlike a bad position on a page, which is an
    // invalid_argument.
    EXPECT_THROW(report.write(1, 1, "x"), std::logic_error);
    EXPECT_THROW(report.newPage(), std::logic_error);
    report.open();
    report.write(1, 1, "x");
    report.close();
    EXPECT_THROW(report.write(1, 1, "y"), std::logic_error);
    EXPECT_EQ(report.page(1).line(1), "x");  // the pages stay readable after close
}

TEST(TextReport, close_prints_what_setup_chose)
{
    QTemporaryDir dir;
    // Setting the environment variable keeps the folder, so the PDF can be looked at after the
    // run.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"));
    const QString pdf = dir.filePath("ticket.pdf");
    TextReport report;
    int setups = 0;
    report.setSetupHandler([&](const TextReport& r, QWidget*) {
        ++setups;
        // The handler receives the report with its pages already written, so it can offer a page
        // range. That is why setup is called after the last write and before close.
        EXPECT_EQ(r.pageCount(), 2);
        TextPrintChoice choice;
        choice.action = TextPrintChoice::Action::Print;
        choice.pdfFile = pdf;
        return choice;
    });
    writeTicket(report);
    ASSERT_TRUE(report.setup());
    EXPECT_FALSE(QFile::exists(pdf));  // nothing prints before close
    report.close();
    EXPECT_EQ(setups, 1);

    // Form feeds leave empty pieces when the text is split, and those are not pages.
    const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("PECUARISTA:")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("JOSE DA SILVA"));
    EXPECT_TRUE(pages[0].contains("0059"));
    // Item 60 is the first one after the break, which ties the PDF to the same row arithmetic as
    // the text file.
    EXPECT_FALSE(pages[0].contains("0060"));
    EXPECT_TRUE(pages[1].contains("0060"));
    EXPECT_TRUE(pages[1].contains("TOTAL GERAL"));
    EXPECT_FALSE(pages[1].contains("XXXXXX"));
    const int lot = pages[0].indexOf("LOTE:");
    const int farmer = pages[0].indexOf("JOSE DA SILVA");
    EXPECT_GT(lot, farmer);  // same line, further right
    EXPECT_LT(pages[0].indexOf("0001"), pages[0].indexOf("0002"));
}

TEST(TextReport, cancelled_setup_prints_nothing_and_preview_goes_to_the_preview)
{
    TextReport report;
    int previews = 0;
    report.setPreviewHandler([&](const TextReport& r, const TextPrintChoice&, QWidget*) {
        ++previews;
        EXPECT_EQ(r.page(1).line(1), "A");
    });
    // A default-made choice stands for a cancelled dialog: setup returns false and close then
    // produces nothing.
    report.setSetupHandler([](const TextReport&, QWidget*) { return TextPrintChoice{}; });
    report.open();
    report.write(1, 1, "A");
    EXPECT_FALSE(report.setup());
    report.close();
    EXPECT_EQ(previews, 0);

    report.setSetupHandler([](const TextReport&, QWidget*) {
        TextPrintChoice choice;
        choice.action = TextPrintChoice::Action::Preview;
        return choice;
    });
    // The same report is opened again after being closed. The preview handler finds "A" alone on
    // row 1, so it sees the freshly written page.
    report.open();
    report.write(1, 1, "A");
    EXPECT_TRUE(report.setup());
    report.close();
    EXPECT_EQ(previews, 1);
}

TEST(TextReport, page_properties_refuse_values_the_printers_do_not_have)
{
    TextReport report;
    // The refused values lie next to accepted ones, 7 beside 8 and 11 beside 12, so a plain range
    // check would not be enough.
    EXPECT_THROW(report.setLinesPerInch(7), std::invalid_argument);
    EXPECT_THROW(report.setCharactersPerInch(11), std::invalid_argument);
    EXPECT_THROW(report.setRows(0), std::invalid_argument);
    report.setLinesPerInch(8);
    report.setCharactersPerInch(12);
    EXPECT_EQ(report.linesPerInch(), 8);
    EXPECT_EQ(report.charactersPerInch(), 12);
}

}  // namespace
