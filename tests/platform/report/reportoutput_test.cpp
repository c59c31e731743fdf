/*
 * Checks report output end to end: a report is built in memory, laid out into a document, written
 * as PDF, printed or rendered to an image, and the result is read back, mostly with pdftotext,
 * pdfinfo, pdftoppm and zbarimg. Expected texts and positions are worked out by hand from the
 * layout units, 96 to the inch, so a slip in layout or painting shows in the finished page. The
 * larger cases share one sample listing, whose data table must outlive the report that points to
 * it. Cases that write a file do so in a temporary directory of their own.
 */
#include "platform/report/interleaved2of5.h"
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/report/tabledatasource.h"

#include "externaltool.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::report;
using xarvo::test::runTool;

namespace {

// The listing of a grid as the list forms print it: a header with the
// title, column titles, one row per record, a footer with the print date
// and "Pag.: n/total", the total in the summary.
struct Inconsistencies {
    // The report is handed the address of this table, so the table is declared first and destroyed
    // last.
    TableDataSource data{{"CODIGO_EMPRESA", "ESPECIE", "DATA", "DOCUMENTO", "VALOR", "DESCRICAO_ERRO"}};
    Report report{"Relatorio"};

    explicit Inconsistencies(int rows)
    {
        // Row i carries the date i days after 01/01/2026 and the value i × 1000.25, so row 1 is
        // 02/01/2026, DOC0001, 1.000,25. Row 2 gets its sentence three times over, too long for
        // one line of the 290-unit memo, so that this row has to wrap.
        for (int i = 1; i <= rows; ++i)
            data.addRow({1, QStringLiteral("NF"), QDate(2026, 1, 1).addDays(i), QStringLiteral("DOC%1").arg(i, 4, 10, QLatin1Char('0')),
                         i * 1000.25, i == 2 ? QString("Conta contábil sem centro de custo informado para o lançamento. ").repeated(3)
                                             : QStringLiteral("Sem erro")});
        report.setTitle("Relação Inconsistências Contabilização");
        report.setDataSource(&data);
        // A fixed print time, since the footer is compared literally with 05/03/2026 09:15.
        report.setPrintDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 15)));
        QFont bold("Liberation Sans", 10);
        bold.setBold(true);
        ReportBand& header = report.addBand(BandKind::PageHeader, 60, "ppHeaderBand1");
        header.add(ReportElement::label("ppLabel1", {0, 0, 718, 24}, "Relação Inconsistências Contabilização"))
            .setFont(QFont("Liberation Sans", 14));
        header.add(ReportElement::label("ppLabel2", {0, 30, 60, 16}, "Empresa:"));
        header.add(ReportElement::label("pplbEmpresa", {62, 30, 300, 16}, "FRIGORIFICO MODELO"));
        ReportBand& columns = report.addBand(BandKind::ColumnHeader, 20, "Colunas");
        // The left edges repeat those of the detail fields below; moving one without the other
        // takes a title off its column.
        const std::pair<const char*, double> titles[] = {{"Empresa", 0}, {"Espécie", 60}, {"Data", 120},
                                                         {"Documento", 200}, {"Valor", 300}, {"Descrição", 420}};
        for (const auto& [text, left] : titles)
            columns.add(ReportElement::label(QStringLiteral("col%1").arg(text), {left, 0, 90, 18}, text)).setFont(bold);
        ReportBand& detail = report.addBand(BandKind::Detail, 20, "ppDetailBand1");
        detail.add(ReportElement::field("CODIGO_EMPRESA", {0, 0, 50, 18}, "CODIGO_EMPRESA"));
        detail.add(ReportElement::field("ESPECIE", {60, 0, 50, 18}, "ESPECIE"));
        detail.add(ReportElement::field("DATA", {120, 0, 75, 18}, "DATA", "DD/MM/YYYY"));
        detail.add(ReportElement::field("DOCUMENTO", {200, 0, 90, 18}, "DOCUMENTO"));
        detail.add(ReportElement::field("VALOR", {300, 0, 100, 18}, "VALOR", "##,###,##0.00"))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
        detail.add(ReportElement::memoField("DESCRICAO_ERRO", {420, 0, 290, 18}, "DESCRICAO_ERRO"));
        ReportBand& summary = report.addBand(BandKind::Summary, 30, "ppSummaryBand1");
        summary.add(ReportElement::label("Total", {200, 5, 90, 18}, "Total geral"));
        // The total is summed from VALOR, so it follows the number of rows: 100 rows give 1000.25
        // × 5050.
        summary.add(ReportElement::computed("TotalValor", {300, 5, 100, 18},
                                            [](const ReportContext& c) { return c.sum("VALOR"); }, "##,###,##0.00"))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
        ReportBand& footer = report.addBand(BandKind::PageFooter, 30, "ppFooterBand1");
        footer.add(ReportElement::line("Linha", {0, 2}, {718, 2}));
        // In this mask NN is the minutes, as MM already means the month.
        footer.add(ReportElement::system("Emissao", {0, 8, 250, 18}, SystemData::PrintDateTime, "Emissão: "))
            .setMask("DD/MM/YYYY HH:NN");
        footer.add(ReportElement::system("Pagina", {600, 8, 118, 18}, SystemData::PageNumberOfCount, "Pag.: "))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
};

QString pdfPages(const QString& pdf)
{
    // The final dash sends the text to standard output, and -layout keeps the cells of a row on
    // one line. pdftotext ends each page with a form feed, which is where the callers split.
    return runTool("pdftotext", {"-layout", pdf, "-"});
}

TEST(ReportOutput, pdf_holds_labels_and_rows_in_order_on_each_page)
{
    Inconsistencies listing(100);
    const ReportDocument doc = ReportLayouter::layout(listing.report);
    // Fatal, because the code below indexes pages 0 to 2.
    ASSERT_EQ(doc.pageCount(), 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    QString error;
    ASSERT_TRUE(ReportPainter::writePdf(doc, pdf, &error)) << error.toStdString();

    const QStringList pages = pdfPages(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains("Relação Inconsistências Contabilização")) << page.toStdString();
        // With -layout the gap between two columns is a varying run of blanks, so the pattern
        // accepts any length.
        EXPECT_TRUE(page.contains(QRegularExpression("Empresa\\s+Espécie\\s+Data\\s+Documento\\s+Valor\\s+Descrição")))
            << page.toStdString();
        EXPECT_TRUE(page.contains("Emissão: 05/03/2026 09:15"));
        EXPECT_TRUE(page.contains(QStringLiteral("Pag.: %1/3").arg(p + 1)));
    }
    // a row reads across, values formatted for display
    EXPECT_TRUE(pages[0].contains(QRegularExpression("1\\s+NF\\s+02/01/2026\\s+DOC0001\\s+1\\.000,25\\s+Sem erro")))
        << pages[0].toStdString();
    // rows in order, the long description wrapped on several lines
    EXPECT_LT(pages[0].indexOf("DOC0001"), pages[0].indexOf("DOC0002"));
    EXPECT_LT(pages[0].indexOf("DOC0002"), pages[0].indexOf("DOC0003"));
    // Row 2 holds this word once per repetition; three hits mean the wrapped memo was printed to
    // its end and not cut at the band's 20 units.
    EXPECT_GE(pages[0].count("lançamento"), 3);
    // The place of the page break is taken from the layout, not fixed here. The last document
    // number laid out on page 1 must be in the first PDF page, and the following one in the second
    // page but not in the first.
    const QString lastRowOnFirst = doc.pages[0].findAll("DOCUMENTO").last()->text;
    const QString firstRowOnSecond = doc.pages[1].findAll("DOCUMENTO").first()->text;
    EXPECT_TRUE(pages[0].contains(lastRowOnFirst));
    EXPECT_FALSE(pages[0].contains(firstRowOnSecond));
    EXPECT_TRUE(pages[1].contains(firstRowOnSecond));
    // sum of 1000.25 × (1 + ... + 100) = 5 051 262,50
    EXPECT_TRUE(pages[2].contains(QRegularExpression("Total geral\\s+5\\.051\\.262,50")));
    EXPECT_TRUE(pages[2].contains("DOC0100"));
    EXPECT_FALSE(pages[0].contains("Total geral"));

    const QString info = runTool("pdfinfo", {pdf});
    // The listing sets no paper size, so this is the default A4: 595.28 × 841.89 points, recorded
    // as whole points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Relação Inconsistências Contabilização"));  // the document title
}

TEST(ReportOutput, pdf_page_picture_shows_the_page)
{
    Inconsistencies listing(30);
    const ReportDocument doc = ReportLayouter::layout(listing.report);
    QTemporaryDir dir;
    // A non-empty XARVO_KEEP_TEST_FILES leaves the directory behind so the picture can be looked
    // at; its path is printed at the end.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"));
    const QString pdf = dir.filePath("listagem.pdf");
    ASSERT_TRUE(ReportPainter::writePdf(doc, pdf));
    int exitCode = -1;
    runTool("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "1", pdf, dir.filePath("pagina")}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // pdftoppm appends the page number to the prefix, padded to the digits of the page count;
    // below ten pages that is a plain -1.
    const QImage picture(dir.filePath("pagina-1.png"));
    ASSERT_FALSE(picture.isNull());
    // A4 as the PDF records it (595 × 842 points) at 100 dpi
    EXPECT_EQ(picture.width(), 827);
    // Fractions of a pixel are rounded up: 595 × 100 / 72 = 826.4 gives 827, and 842 × 100 / 72 =
    // 1169.4 gives 1170.
    EXPECT_EQ(picture.height(), 1170);
    // The footer line runs across the body 30 units above the foot margin:
    // (1122.52 - 37.80 - 30 + 2) units = 1057.72 units = 1101.8 pixels at 100 dpi.
    const int y = qRound(1057.72 * 100 / 96.0);
    // Five pixel rows around y are added up, so the line may land up to two pixels off. Each row
    // scans 700 columns, and a solid line passes the limit of 650 even when it is one pixel thick.
    int dark = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int x = 60; x < 760; ++x)
            if (qGray(picture.pixel(x, y + dy)) < 128)
                ++dark;
    EXPECT_GT(dark, 650);
    if (!qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"))
        std::printf("page picture: %s\n", qPrintable(dir.filePath("pagina-1.png")));
}

TEST(ReportOutput, rendered_picture_places_shapes_at_their_page_position)
{
    Report report;
    report.setMargins(QMarginsF(96, 96, 96, 96));  // one inch
    // Without a data source the detail band is still expected once. The box is placed from the
    // margins, not from the paper edge: 96 + 96 = 192 units is 2 inches.
    report.addBand(BandKind::Detail, 200)
        .add(ReportElement::shape("Caixa", {96, 48, 96, 48}, QPen(Qt::NoPen), Qt::black));
    const ReportDocument doc = ReportLayouter::layout(report);
    // Pages count from 0 here, and the last argument is the resolution in dots per inch.
    const QImage page = ReportPainter::renderPage(doc, 0, 200.0);
    EXPECT_EQ(page.width(), qRound(8.2677 * 200));
    // the box spans 2..3 inches across and 1.5..2 inches down
    EXPECT_EQ(qGray(page.pixel(500, 350)), 0);
    // At 200 dpi the box covers x 400 to 600 and y 300 to 400; these three probes lie 20 pixels to
    // its left, to its right and above it.
    EXPECT_EQ(qGray(page.pixel(380, 350)), 255);
    EXPECT_EQ(qGray(page.pixel(620, 350)), 255);
    EXPECT_EQ(qGray(page.pixel(500, 280)), 255);
}

TEST(ReportOutput, interleaved_2_of_5_bars_read_back_from_the_pdf)
{
    // The digits are encoded in pairs, so their number has to be even.
    const QString digits = "34191090080012345678901234567890123456789012";  // 44 digits, as a slip's code
    Report report;
    report.setPageSize(QPageSize(QPageSize::A4));
    ReportBand& band = report.addBand(BandKind::Summary, 120, "bandDetalhe");
    band.add(Interleaved2of5::element("imgCodigoBarras3", {20, 20, 415, 49}, digits));
    const ReportDocument doc = ReportLayouter::layout(report);
    ASSERT_EQ(doc.pages[0].find("imgCodigoBarras3")->kind, LayoutItem::Kind::Custom);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("barras.pdf");
    ASSERT_TRUE(ReportPainter::writePdf(doc, pdf));
    int exitCode = -1;
    // At 300 dpi the 415 units are about 1297 pixels. With wide bars three times the narrow ones,
    // 44 digits take 4 + 44 × 9 + 5 = 405 modules, so a narrow bar gets some 3.2 pixels; at 100
    // dpi it would get about one, too few to decode reliably.
    runTool("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf, dir.filePath("barras")}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // The order of the options counts: all symbologies are switched off first, then Interleaved 2
    // of 5 alone is switched on. --raw leaves out the symbology prefix, and the line end is
    // trimmed before comparing.
    const QString decoded = runTool("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Si25.enable", dir.filePath("barras-1.png")});
    EXPECT_EQ(decoded.trimmed(), digits);
}

TEST(ReportOutput, interleaved_2_of_5_refuses_what_it_cannot_encode)
{
    // An odd number of digits leaves one without a partner, an empty code has nothing to draw, and
    // a letter has no bar pattern; all three must throw.
    EXPECT_THROW(Interleaved2of5::moduleWidths("123"), std::invalid_argument);
    EXPECT_THROW(Interleaved2of5::moduleWidths(""), std::invalid_argument);
    EXPECT_THROW(Interleaved2of5::element("x", {0, 0, 10, 10}, "12a4"), std::invalid_argument);
    // start (4 narrow) + 2 digits × (2 wide + 3 narrow) + stop (wide + 2 narrow)
    EXPECT_DOUBLE_EQ(Interleaved2of5::moduleCount("12", 3.0), 4 + 2 * (2 * 3 + 3) + 3 + 2);
}

TEST(ReportOutput, printer_prints_the_chosen_pages_on_the_report_paper)
{
    Inconsistencies listing(100);
    listing.report.setPageSize(QPageSize(QPageSize::Letter));
    listing.report.setOrientation(QPageLayout::Landscape);
    const ReportDocument doc = ReportLayouter::layout(listing.report);
    ASSERT_GE(doc.pageCount(), 3);

    QTemporaryDir dir;
    // The printer is given no paper or orientation, so the size checked below, Letter landscape of
    // 11 × 8.5 inches or 792 × 612 points, has to come from the document.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impressao.pdf"));
    // The range counts from 1 and includes both ends, so 2 to 3 makes two sheets.
    ReportPainter::print(doc, printer, 2, 3);

    const QString info = runTool("pdfinfo", {dir.filePath("impressao.pdf")});
    // The word boundary keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << info.toStdString();
    const QStringList pages = pdfPages(dir.filePath("impressao.pdf")).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    // The first sheet keeps its number within the whole report and is not renumbered for the
    // range.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pag.: 2/%1").arg(doc.pageCount())));
}

// The words of page 1 with their top left corner in points, as pdftotext
// -bbox reads them from a PDF file.
QList<std::pair<QString, QPointF>> wordPositions(const QString& pdf)
{
    const QString xhtml = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    // The captures are the left edge, the top edge and the word; right and bottom are matched but
    // dropped. Entities stay undecoded, which does not matter while two files read the same way
    // are compared.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QList<std::pair<QString, QPointF>> words;
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
    }
    return words;
}

TEST(ReportOutput, printed_pages_put_every_word_where_the_pdf_export_does)
{
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        Inconsistencies listing(5);
        listing.report.setOrientation(orientation);
        // Left 12 and top 15 units are 9 and 11.25 points, so a margin applied twice or left out
        // would move the words far beyond the one-point tolerance.
        listing.report.setMargins(QMarginsF(12, 15, 12, 10));
        const ReportDocument doc = ReportLayouter::layout(listing.report);

        QTemporaryDir dir;
        ASSERT_TRUE(ReportPainter::writePdf(doc, dir.filePath("exportado.pdf")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("impresso.pdf"));
        ReportPainter::print(doc, printer);

        const auto exported = wordPositions(dir.filePath("exportado.pdf"));
        const auto printed = wordPositions(dir.filePath("impresso.pdf"));
        // Keeps two empty extractions from agreeing with each other; the equal counts checked next
        // let one index serve both lists.
        ASSERT_GT(exported.size(), 20);
        ASSERT_EQ(printed.size(), exported.size());
        for (int i = 0; i < exported.size(); ++i) {
            EXPECT_EQ(printed[i].first, exported[i].first);
            EXPECT_NEAR(printed[i].second.x(), exported[i].second.x(), 1.0) << exported[i].first.toStdString();
            EXPECT_NEAR(printed[i].second.y(), exported[i].second.y(), 1.0) << exported[i].first.toStdString();
        }
    }
}

TEST(ReportOutput, an_unwritable_pdf_path_is_reported)
{
    Inconsistencies listing(1);
    const ReportDocument doc = ReportLayouter::layout(listing.report);
    QTemporaryDir dir;
    QString error;
    // The parent directories do not exist and writePdf is expected not to create them: it must
    // return false and name the path in the error.
    EXPECT_FALSE(ReportPainter::writePdf(doc, dir.filePath("nao/existe/x.pdf"), &error));
    EXPECT_TRUE(error.contains("nao/existe/x.pdf")) << error.toStdString();
}

}  // namespace
