/*
 * Builds listings with TF_Listagem5 and TF_Listagem from grids and from a query, writes them as
 * PDF and reads text and pixels back, so the layout is checked as it would be printed.
 * CriaRelatorio() creates a title and a data field for each column that is printed, prepare()
 * turns them into a document of pages, and the fixture writes that to its temporary folder.
 * Changes to labels belong between those two calls. The logo comes from a provider shared by all
 * listings, set before each test and cleared after it.
 */
#include "printtestsupport.h"

#include "framework/print/tf_listagem.h"
#include "framework/print/tf_listagem5.h"

#include "platform/report/reportpainter.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace framework;
using platform::report::ReportDocument;
using platform::report::ReportPainter;

namespace {

class ListingTest : public printtest::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A plain picture made in memory needs no image file, and its known colour can be looked
        // for on the printed page.
        TF_Relatorio_Default5::setLogoProvider([] {
            QImage logo(120, 44, QImage::Format_RGB32);
            logo.fill(QColor(20, 90, 160));
            return logo;
        });
    }
    // The provider is static and would otherwise stay in place for later tests.
    void TearDown() override { TF_Relatorio_Default5::setLogoProvider(nullptr); }

    QString writePdf(const ReportDocument &document, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QString error;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // After a failure the path is still returned and the reading that follows fails too.
        EXPECT_TRUE(ReportPainter::writePdf(document, path, &error)) << error.toStdString();
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ListingTest, listing_of_a_grid_prints_titles_and_rows_to_pdf)
{
    auto query = s_db->demoList();
    platform::ui::QueryGrid grid(query.get());
    const int widths[] = {60, 200, 90, 90, 50, 160};  // 701 units with the gaps: portrait
    for (int c = 0; c < 6; ++c)
        grid.setColumnWidth(c, widths[c]);

    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grid);
    // The label is changed after CriaRelatorio() and before prepare(), which takes over the text
    // as it is then.
    listagem.QRLabel1->setText(QStringLiteral("Listagem Fornecedores"));
    const ReportDocument document = listagem.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pageLayout.orientation(), QPageLayout::Portrait);
    const QString pdf = writePdf(document, QStringLiteral("fornecedores.pdf"));

    const QString text = printtest::pdfText(pdf);
    for (const char *expected : {"Listagem Fornecedores", "Código", "Nome", "Valor", "Data da Compra", "Qtde.",
                                 "Observação", "00123", "Fazenda Boa Vista", "1.234,50", "15/03/2026", "12",
                                 "Sítio São José", "98.765,43", "02/01/2026", "07890", "Agropecuária Três Irmãos",
                                 "0,10", "31/12/2025", "150", "pagamento à vista", "Emissão:", "Página:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Rows keep their order and each row keeps its values on one line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // -1 stands for not found. The check on boaVista below guards its use as an index, and saoJose
    // being larger proves that it was found too.
    int boaVista = -1, saoJose = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("00123")))
            boaVista = i;
        if (lines[i].contains(QStringLiteral("00456")))
            saoJose = i;
    }
    ASSERT_GE(boaVista, 0);
    EXPECT_GT(saoJose, boaVista);
    EXPECT_TRUE(lines[boaVista].contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(lines[boaVista].contains(QStringLiteral("15/03/2026")));

    // The page as a picture: A4 portrait, the logo's blue in the top left,
    // ink in the rows' area, a white bottom half.
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    // At 50 dots per inch an A4 page is about 413 by 585 pixels, enough for the checks below. With
    // -singlefile the picture is named after the prefix alone, without a page number.
    printtest::runTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                        QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // 297 / 210 is about 1.414; the tolerance takes up the rounding to whole pixels.
    EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210.0, 0.02);
    // The point lies near pixel (41, 23), inside the logo. The limits are wide around its colour
    // (20, 90, 160): the red one rules out white paper, the blue one black ink.
    const QColor logo = page.pixelColor(int(page.width() * 0.1), int(page.height() * 0.04));
    EXPECT_GT(logo.blue(), 120);
    EXPECT_LT(logo.red(), 80);
    // Counts the dark pixels in a strip across the full width, its top and bottom given as
    // fractions of the page height.
    auto inkIn = [&page](double top, double bottom) {
        int ink = 0;
        for (int y = int(page.height() * top); y < int(page.height() * bottom); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(0.06, 0.14), 200);
    // Three rows leave this part blank. The strip ends at 0.9 to keep clear of the foot of the
    // page.
    EXPECT_EQ(inkIn(0.3, 0.9), 0);
    // QFile::copy() does not overwrite, so the picture of an earlier run has to go first. The copy
    // outlives m_dir.
    QFile::remove(QDir::temp().filePath(QStringLiteral("listing-page.png")));
    QFile::copy(prefix + QStringLiteral(".png"), QDir::temp().filePath(QStringLiteral("listing-page.png")));
}

TEST_F(ListingTest, hidden_columns_are_not_listed_and_numbers_are_right_aligned)
{
    auto query = s_db->demoList();
    platform::ui::QueryGrid grid(query.get());
    // The grid counts columns from 0 and the listing's elements from 1, so this is the column that
    // would be named QRDBTextColuna6.
    grid.setColumnHidden(5, true);  // Observação

    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grid);
    const QString text = printtest::pdfText(writePdf(listagem.prepare(), QStringLiteral("hidden.pdf")));
    EXPECT_FALSE(text.contains(QStringLiteral("Observação")));
    EXPECT_FALSE(text.contains(QStringLiteral("pagamento à vista")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fazenda Boa Vista")));

    // Titles follow the alignment of their values: text and dates to the left, amounts and
    // quantities to the right.
    const struct {
        const char *element;
        Qt::Alignment alignment;
    } expected[] = {
        {"QRLabelColuna1", Qt::AlignLeft},  {"QRDBTextColuna1", Qt::AlignLeft},   // código: text
        {"QRLabelColuna3", Qt::AlignRight}, {"QRDBTextColuna3", Qt::AlignRight},  // valor
        {"QRDBTextColuna4", Qt::AlignLeft},                                       // data
        {"QRLabelColuna5", Qt::AlignRight}, {"QRDBTextColuna5", Qt::AlignRight},  // quantidade
    };
    for (const auto &e : expected) {
        const auto *element = listagem.report().element(QString::fromLatin1(e.element));
        ASSERT_NE(element, nullptr) << e.element;
        // The mask drops the vertical flags, which are not compared here.
        EXPECT_EQ(element->alignment() & Qt::AlignHorizontal_Mask, e.alignment) << e.element;
    }
    // A hidden column gets no element at all, not just an invisible one.
    EXPECT_EQ(listagem.report().element(QStringLiteral("QRDBTextColuna6")), nullptr);
}

TEST_F(ListingTest, a_wide_grid_turns_to_landscape_and_drops_what_still_does_not_fit)
{
    auto query = s_db->demoList();
    platform::ui::QueryGrid grid(query.get());
    // The columns are fitted one by one. The fifth, 700 wide, is left out and the sixth, only 60
    // wide, is still placed, which leaves 80 + 400 + 120 + 100 + 60 = 760 units before gaps.
    const int widths[] = {80, 400, 120, 100, 700, 60};  // Qtde. cannot fit even in landscape
    for (int c = 0; c < 6; ++c)
        grid.setColumnWidth(c, widths[c]);

    TF_Listagem5 listagem;
    // Read before CriaRelatorio(), which moves the footer when it turns the page.
    const double footerBefore = listagem.QRSysData2->rect().left();
    listagem.CriaRelatorio(&grid);
    EXPECT_TRUE(listagem.isLandscape());
    EXPECT_EQ(listagem.colunasOmitidas(), QStringList{QStringLiteral("Qtde.")});
    // The footer follows the right edge of the wider page.
    EXPECT_NEAR(listagem.QRSysData2->rect().left() - footerBefore, 328.8, 0.5);

    const ReportDocument document = listagem.prepare();
    EXPECT_EQ(document.pageLayout.orientation(), QPageLayout::Landscape);
    const QString pdf = writePdf(document, QStringLiteral("wide.pdf"));
    const QString text = printtest::pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("Qtde.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Observação")));  // the narrower column after it still fits
    EXPECT_TRUE(text.contains(QStringLiteral("pagamento à vista")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página:")));

    const QString prefix = m_dir.filePath(QStringLiteral("wide"));
    // Rendering shows that the PDF page itself is wide, not only the layout stored in the
    // document.
    printtest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                                    QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
}

TEST_F(ListingTest, a_long_list_runs_over_pages_with_headers_and_page_numbers)
{
    // A temporary table is visible only to the session that made it, so the query below has to use
    // the same one. Padding the codes to five digits makes their text order the numeric order.
    s_db->session().exec(QStringLiteral(
        "create temporary table demo_muitos as "
        "select lpad(g::text, 5, '0') as codigo, 'Fornecedor ' || g as nome from generate_series(1, 150) g"));
    platform::db::Query query(s_db->session());
    query.setSqlText(QStringLiteral("select codigo, nome from demo_muitos order by codigo"));
    query.open();

    TF_Listagem5 listagem;
    // Given a query instead of a grid, the listing takes the field names as titles, hence the
    // lower-case "codigo" counted below.
    listagem.CriaRelatorio(&query);
    listagem.QRLabel1->setText(QStringLiteral("Listagem Muitos"));
    const ReportDocument document = listagem.prepare();
    // With a single page the counts below would not show that anything is repeated.
    ASSERT_GE(document.pageCount(), 2);
    const QString pdf = writePdf(document, QStringLiteral("long.pdf"));
    EXPECT_EQ(printtest::pdfPages(pdf), document.pageCount());
    const QString text = printtest::pdfText(pdf);
    // The title is printed once on each page, so its count has to equal the number of pages.
    EXPECT_EQ(text.count(QStringLiteral("Listagem Muitos")), document.pageCount());
    EXPECT_EQ(text.count(QStringLiteral("codigo")), document.pageCount());  // column titles on every page
    // The first, a middle and the last code, so a loss at either end or at a page break would be
    // noticed.
    for (const char *code : {"00001", "00075", "00150"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(text.contains(QStringLiteral("Fornecedor 150")));
}

TEST_F(ListingTest, the_older_listing_takes_the_grids_own_alignments)
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Peso"), QStringLiteral("Interno")});
    // Only this column is set to the right, in its header and its items. The weights are plain
    // strings, so the alignment cannot come from the type of the value.
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const QList<QList<QVariant>> rows = {{QStringLiteral("L-01"), QStringLiteral("1.520,00"), 7},
                                         {QStringLiteral("L-02"), QStringLiteral("980,50"), 8}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem;
            item->setData(rows[r][c], Qt::EditRole);
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The model takes ownership of the item.
            model.setItem(r, c, item);
        }
    // Declared after the model, which it does not own, so the view is destroyed first.
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnHidden(2, true);

    TF_Listagem listagem;
    listagem.CriaRelatorio(&grid);
    // Elements count from 1, so Coluna2 is model column 1, the weight.
    EXPECT_EQ(listagem.report().element(QStringLiteral("QRLabelColuna2"))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(listagem.report().element(QStringLiteral("QRDBTextColuna1"))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(listagem.report().element(QStringLiteral("QRLabelColuna3")), nullptr);
    const QString text = printtest::pdfText(writePdf(listagem.prepare(), QStringLiteral("older.pdf")));
    for (const char *expected : {"Lote", "Peso", "L-01", "1.520,00", "L-02", "980,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Interno")));
}

TEST_F(ListingTest, an_unreadable_logo_never_stops_the_listing)
{
    // Replaces the fixture's provider with one that throws. The exception must not leave the
    // listing: the picture stays null and the rows are printed all the same.
    TF_Relatorio_Default5::setLogoProvider([]() -> QImage { throw std::runtime_error("no logo"); });
    auto query = s_db->demoList();
    platform::ui::QueryGrid grid(query.get());
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grid);
    const ReportDocument document = listagem.prepare();
    EXPECT_TRUE(listagem.QRImage1->picture().isNull());
    EXPECT_TRUE(printtest::pdfText(writePdf(document, QStringLiteral("nologo.pdf"))).contains(QStringLiteral("00123")));
}

} // namespace
