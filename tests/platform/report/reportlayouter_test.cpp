/*
 * Lays out small reports with ReportLayouter and checks the resulting pages: which bands land on
 * which page, the exact position of elements and the texts in printing order. Each test fills a
 * TableDataSource, builds a Report of bands and elements over it, calls layout and searches the
 * returned ReportDocument by element name. A report reads its data source and its sub-reports
 * through pointers during layout, so these must live until layout returns. Expected positions are
 * worked out from band heights, margins and a scale of 96 units to the inch.
 */
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/tabledatasource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::report;

namespace {

// A4 portrait is 793.70 × 1122.52 units. With 38-unit margins the body runs
// from 38 to 1084.52; a 40-unit page header and a 30-unit page footer leave
// 976.52 units, room for 48 detail rows of 20 (43 below a 100-unit title).
struct Listing {
    // Declared before the report, which points to it, so that it is destroyed after the report.
    TableDataSource data{{"ID", "NOME", "VALOR"}};
    Report report{"Listagem"};

    // The rows are numbered from 1, with VALOR at 10.5 times the number, so any total can be
    // worked out by hand: three rows give 10.5 + 21 + 31.5 = 63.
    explicit Listing(int rows, bool withTitle = true, double summaryHeight = 50)
    {
        for (int i = 1; i <= rows; ++i)
            data.addRow({i, QStringLiteral("Linha %1").arg(i, 3, 10, QLatin1Char('0')), i * 10.5});
        report.setPageSize(QPageSize(QPageSize::A4));
        report.setMargins(QMarginsF(38, 38, 38, 38));
        report.setDataSource(&data);
        // A fixed print time keeps the date in the footer the same on every run.
        report.setPrintDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0)));
        ReportBand& header = report.addBand(BandKind::PageHeader, 40, "QRBand2");
        header.add(ReportElement::label("QRLabel1", {0, 0, 700, 20}, "Título do Relatório"));
        if (withTitle)
            report.addBand(BandKind::Title, 100, "Titulo").add(ReportElement::label("TituloTexto", {0, 0, 700, 30}, "Relação"));
        ReportBand& detail = report.addBand(BandKind::Detail, 20, "Detalhe");
        detail.add(ReportElement::field("ID", {0, 0, 50, 18}, "ID", "0000"));
        detail.add(ReportElement::field("NOME", {60, 0, 300, 18}, "NOME"));
        detail.add(ReportElement::field("VALOR", {400, 0, 120, 18}, "VALOR", "##,###,##0.00"));
        ReportBand& summary = report.addBand(BandKind::Summary, summaryHeight, "Resumo");
        // Evaluated when the summary prints, after the last row, so the sum covers the whole
        // listing and not just the rows of its page.
        summary.add(ReportElement::computed(
            "TotalGeral", {400, 0, 120, 18}, [](const ReportContext& c) { return c.sum("VALOR"); }, "##,###,##0.00"));
        ReportBand& footer = report.addBand(BandKind::PageFooter, 30, "QRBand4");
        footer.add(ReportElement::system("QRSysData1", {0, 5, 200, 18}, SystemData::PrintDate, "Emissão: "));
        footer.add(ReportElement::system("QRSysData2", {600, 5, 100, 18}, SystemData::PageNumberOfCount, "Pag.: "));
    }
};

// Gives the texts of all items of that name on one page, in the page's order. An element that did
// not print gives an empty list, so the tests can also use the size to check for absence.
QStringList textsOf(const LayoutPage& page, const QString& element)
{
    QStringList out;
    for (const LayoutItem* item : page.findAll(element))
        out << item->text;
    return out;
}

struct PaginationCase {
    const char* name;
    int rows;
    bool title;
    std::vector<int> firstRowOfPage;  // ID of the first detail row on each page (0: none)
    int summaryPage;                  // 1-based
};

class Pagination : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(Pagination, detail_rows_break_where_the_page_is_full)
{
    const PaginationCase& c = GetParam();
    Listing listing(c.rows, c.title);
    const ReportDocument doc = ReportLayouter::layout(listing.report);

    // Must stop the test on a mismatch, because the loop below uses the page number as an index
    // into firstRowOfPage.
    ASSERT_EQ(doc.pageCount(), int(c.firstRowOfPage.size()));
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList ids = textsOf(doc.pages[p], "ID");
        if (c.firstRowOfPage[size_t(p)] == 0) {
            EXPECT_TRUE(ids.isEmpty()) << "page " << p + 1;
        } else {
            ASSERT_FALSE(ids.isEmpty()) << "page " << p + 1;
            // The ID column is printed through the mask "0000", so row 44 is looked for as "0044".
            EXPECT_EQ(ids.first(), QStringLiteral("%1").arg(c.firstRowOfPage[size_t(p)], 4, 10, QLatin1Char('0')));
        }
        // every page has its header and its footer with "n/total"
        EXPECT_EQ(textsOf(doc.pages[p], "QRLabel1"), QStringList{"Título do Relatório"});
        EXPECT_EQ(textsOf(doc.pages[p], "QRSysData2"),
                  QStringList{QStringLiteral("Pag.: %1/%2").arg(p + 1).arg(doc.pageCount())});
        EXPECT_EQ(textsOf(doc.pages[p], "TotalGeral").size(), p + 1 == c.summaryPage ? 1 : 0);
        EXPECT_EQ(textsOf(doc.pages[p], "TituloTexto").size(), p == 0 && c.title ? 1 : 0);
    }
}

// With a title, page one takes rows 1 to 43 and page two 48 more, up to 91, so row 92 opens page
// three. With exactly 91 rows, page two has 976.52 - 960 = 16.52 units left, too few for the
// 50-unit summary, which then moves to a third page without rows. With no rows at all there is
// still one page with header, title and summary.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pagination,
    ::testing::Values(PaginationCase{"three_pages_with_title", 120, true, {1, 44, 92}, 3},
                      PaginationCase{"no_title_gives_48_rows_on_page_one", 100, false, {1, 49, 97}, 3},
                      PaginationCase{"exactly_full_pages_push_the_summary_over", 91, true, {1, 44, 0}, 3},
                      PaginationCase{"no_rows_prints_header_title_summary", 0, true, {0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportLayouter, detail_rows_are_stacked_band_by_band_inside_the_margins)
{
    Listing listing(3);
    const ReportDocument doc = ReportLayouter::layout(listing.report);
    const QList<const LayoutItem*> ids = doc.pages[0].findAll("ID");
    ASSERT_EQ(ids.size(), 3);
    // Top margin, page header and title come first, so the first row starts at 138 and the next
    // one a band height of 20 lower.
    EXPECT_DOUBLE_EQ(ids[0]->rect.top(), 38 + 40 + 100);
    EXPECT_DOUBLE_EQ(ids[1]->rect.top(), 38 + 40 + 100 + 20);
    EXPECT_DOUBLE_EQ(ids[0]->rect.left(), 38);
    EXPECT_EQ(textsOf(doc.pages[0], "VALOR"), (QStringList{"10,50", "21,00", "31,50"}));
    EXPECT_EQ(textsOf(doc.pages[0], "TotalGeral"), QStringList{"63,00"});
    EXPECT_EQ(textsOf(doc.pages[0], "QRSysData1"), QStringList{"Emissão: 05/03/2026"});
    // the page footer sits at the foot of the body
    EXPECT_DOUBLE_EQ(doc.pages[0].find("QRSysData2")->rect.top(), 1122.5196850393702 - 38 - 30 + 5);
}

TEST(ReportLayouter, groups_print_headers_and_footers_around_their_rows)
{
    TableDataSource data({"UF", "CIDADE", "VALOR"});
    data.addRow({"SP", "Campinas", 1.5});
    data.addRow({"SP", "Campinas", 2.0});
    data.addRow({"SP", "Santos", 3.0});
    data.addRow({"RJ", "Niterói", 4.25});
    Report report;
    report.setDataSource(&data);
    // Groups nest in the order they are added: UF is the outer one and Cidade the inner. When UF
    // changes, the city's footer prints before the state's, and both new headers follow from the
    // outside in.
    ReportGroup& state = report.addGroup("UF", "UF");
    state.header().setHeight(20);
    // The header prints before its rows, yet count() must already give the size of the whole
    // group: 3 for SP, not 1. The layouter therefore has to know where a group ends before it
    // prints the header.
    state.header().add(ReportElement::computed("UFCab", {0, 0, 200, 18}, [](const ReportContext& c) {
        return QStringLiteral("UF %1 (%2 linhas)").arg(c.value("UF").toString()).arg(c.count());
    }));
    state.footer().setHeight(20);
    // By the time a footer prints, the next row may belong to another group, but value() and sum()
    // must still speak of the group being closed. The total is put in with QString::arg and no
    // mask, hence 6.5 with a point where masked fields show a comma.
    state.footer().add(ReportElement::computed("UFRod", {0, 0, 200, 18}, [](const ReportContext& c) {
        return QStringLiteral("Total %1: %2").arg(c.value("UF").toString()).arg(c.sum("VALOR"));
    }));
    ReportGroup& city = report.addGroup("Cidade", "CIDADE");
    city.header().setHeight(20);
    city.header().add(ReportElement::field("CidCab", {0, 0, 200, 18}, "CIDADE"));
    city.footer().setHeight(20);
    city.footer().add(ReportElement::computed("CidRod", {0, 0, 200, 18},
                                              [](const ReportContext& c) { return c.sum("VALOR"); }, "0.00"));
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("V", {0, 0, 100, 18}, "VALOR", "0.00"));
    report.addBand(BandKind::Summary, 20).add(ReportElement::computed(
        "Geral", {0, 0, 100, 18}, [](const ReportContext& c) { return c.sum("VALOR"); }, "0.00"));

    const ReportDocument doc = ReportLayouter::layout(report);
    ASSERT_EQ(doc.pageCount(), 1);
    // Each sum starts afresh with its group: Campinas has 1.5 + 2 = 3.5, Santos 3, SP 6.5 and RJ
    // 4.25, while the summary adds all the rows to 10.75.
    EXPECT_EQ(doc.pages[0].texts(),
              (QStringList{"UF SP (3 linhas)", "Campinas", "1,50", "2,00", "3,50", "Santos", "3,00", "3,00",
                           "Total SP: 6.5", "UF RJ (1 linhas)", "Niterói", "4,25", "4,25", "Total RJ: 4.25", "10,75"}));
}

TEST(ReportLayouter, a_group_kept_together_moves_whole_to_the_next_page)
{
    TableDataSource data({"G", "N"});
    for (int i = 0; i < 41; ++i)
        data.addRow({"A", i});
    for (int i = 0; i < 10; ++i)
        data.addRow({"B", i});
    Report report;
    report.setMargins(QMarginsF(38, 38, 38, 38));
    report.setDataSource(&data);
    ReportGroup& group = report.addGroup("G", "G");
    group.header().setHeight(20);
    group.header().add(ReportElement::field("GH", {0, 0, 100, 18}, "G"));
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("N", {0, 0, 100, 18}, "N"));

    // The body is 1046.52 units: group A (header and 41 rows) ends at 878,
    // group B needs 220 units more and only 206.52 are left, so without
    // keep-together B starts at the foot of page 1.
    ReportDocument loose = ReportLayouter::layout(report);
    ASSERT_EQ(loose.pageCount(), 2);
    EXPECT_EQ(textsOf(loose.pages[0], "GH"), (QStringList{"A", "B"}));

    // The same report is laid out again with only this setting changed, so a layout run must leave
    // nothing behind in the report or its data. Group B needs 220 units, fits on an empty page and
    // so moves there with its header and all 10 rows.
    group.setKeepTogether(true);
    const ReportDocument kept = ReportLayouter::layout(report);
    ASSERT_EQ(kept.pageCount(), 2);
    EXPECT_EQ(textsOf(kept.pages[0], "GH"), QStringList{"A"});
    EXPECT_EQ(textsOf(kept.pages[1], "GH"), QStringList{"B"});
    EXPECT_EQ(textsOf(kept.pages[1], "N").size(), 10);

    // Keep-together is switched off first, so that only the page break before the group can move
    // B. Group A also begins a group, but must not leave an empty page ahead of it: the count
    // stays at 2.
    group.setKeepTogether(false);
    group.setNewPageBefore(true);
    const ReportDocument split = ReportLayouter::layout(report);
    ASSERT_EQ(split.pageCount(), 2);
    EXPECT_EQ(textsOf(split.pages[1], "GH"), QStringList{"B"});
}

TEST(ReportLayouter, a_memo_wraps_and_stretches_its_band)
{
    TableDataSource data({"DESCRICAO"});
    const QString longText = QString("palavra ").repeated(60).trimmed();
    data.addRow({longText});
    data.addRow({"curta"});
    Report report;
    report.setDataSource(&data);
    ReportBand& detail = report.addBand(BandKind::Detail, 20);
    // The memo is 16 high and starts 2 units down in a band of 20, which leaves 2 units under it.
    // When the text needs more height, the memo and the band grow by the same amount, so that gap
    // stays.
    detail.add(ReportElement::memoField("DESCRICAO", {0, 2, 200, 16}, "DESCRICAO"));
    detail.add(ReportElement::label("Marca", {300, 0, 50, 16}, "x"));

    const ReportDocument doc = ReportLayouter::layout(report);
    const QList<const LayoutItem*> memos = doc.pages[0].findAll("DESCRICAO");
    const QList<const LayoutItem*> marks = doc.pages[0].findAll("Marca");
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos[0]->flags & Qt::TextWordWrap);
    EXPECT_GT(memos[0]->rect.height(), 100);  // 60 words in 200 units take many lines
    // A text that fits keeps the designed height, so a memo grows but does not shrink to its text.
    EXPECT_DOUBLE_EQ(memos[1]->rect.height(), 16);
    // the second row starts below the stretched first one, keeping the
    // 2 units the design leaves under the memo
    EXPECT_DOUBLE_EQ(marks[1]->rect.top(), marks[0]->rect.top() + 2 + memos[0]->rect.height() + 2);
}

TEST(ReportLayouter, print_when_disabled_bands_invisible_elements_and_no_data_source)
{
    TableDataSource data({"N"});
    for (int i = 1; i <= 4; ++i)
        data.addRow({i});
    Report report;
    report.setDataSource(&data);
    ReportBand& detail = report.addBand(BandKind::Detail, 20);
    // The condition is asked again for each row. Rows 1 and 3 are skipped and take up no height,
    // so rows 2 and 4 end up just 20 units apart.
    detail.setPrintWhen([](const ReportContext& c) { return c.value("N").toInt() % 2 == 0; });
    detail.add(ReportElement::field("N", {0, 0, 50, 18}, "N"));
    // add() returns a reference to the element held by the band, so hiding it through that
    // reference takes effect in the report.
    ReportElement& odd = detail.add(ReportElement::label("Escondido", {60, 0, 50, 18}, "nunca"));
    odd.setVisible(false);
    detail.add(ReportElement::label("SoQuatro", {120, 0, 50, 18}, "quatro"))
        .setPrintWhen([](const ReportContext& c) { return c.value("N").toInt() == 4; });
    ReportBand& off = report.addBand(BandKind::Summary, 20, "Desligado");
    off.add(ReportElement::label("NaoSai", {0, 0, 50, 18}, "x"));
    off.setEnabled(false);

    ReportDocument doc = ReportLayouter::layout(report);
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"2", "4", "quatro"}));
    EXPECT_DOUBLE_EQ(doc.pages[0].findAll("N")[1]->rect.top() - doc.pages[0].findAll("N")[0]->rect.top(), 20);

    report.setDataSource(nullptr);
    // The row condition is removed, so the detail band prints unconditionally in the single pass
    // made without a data source. The label for row 4 keeps its own condition, which no row meets,
    // and only the empty field is left.
    detail.setPrintWhen({});
    doc = ReportLayouter::layout(report);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{""});  // one pass, no row: the field is empty
}

TEST(ReportLayouter, elements_are_found_by_name_and_keep_their_painting_order)
{
    Report report;
    ReportBand& band = report.addBand(BandKind::Detail, 50, "bandDetalhe");
    // Elements paint in the order they are added, later ones on top, until sendToBack or
    // bringToFront moves one of them.
    band.add(ReportElement::image("imgNomeBancoItau3", {0, 0, 100, 40}));
    band.add(ReportElement::image("imgNomeBancoSicoob3", {0, 0, 100, 40}));
    ReportElement& code = band.add(ReportElement::label("txtCodigoBanco3", {110, 0, 60, 40}, "000-0"));
    code.setBorders(Border::Left | Border::Right);

    ASSERT_NE(report.element("txtCodigoBanco3"), nullptr);
    // Looks an element up by name across the whole report and changes it in place; the layout
    // below must show the new text. An unknown name gives a null pointer, so callers have to check
    // for it.
    report.element("txtCodigoBanco3")->setText("756-0");
    report.element("imgNomeBancoItau3")->setVisible(false);
    band.sendToBack("imgNomeBancoSicoob3");
    band.bringToFront("imgNomeBancoSicoob3");
    EXPECT_EQ(report.band("bandDetalhe"), &band);
    EXPECT_EQ(report.element("nao-existe"), nullptr);

    const ReportDocument doc = ReportLayouter::layout(report);
    const QList<LayoutItem>& items = doc.pages[0].items;
    // The hidden image gives no item at all. The label gives three, its text and then one line for
    // each of its two borders, and the visible image is the fourth.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].element, "txtCodigoBanco3");
    EXPECT_EQ(items[0].text, "756-0");
    EXPECT_EQ(items[1].kind, LayoutItem::Kind::Line);  // left border
    EXPECT_DOUBLE_EQ(items[1].line.x1(), items[0].rect.left());
    EXPECT_DOUBLE_EQ(items[2].line.x1(), items[0].rect.right());
    EXPECT_EQ(items[3].element, "imgNomeBancoSicoob3");  // brought to the front: painted last
}

TEST(ReportLayouter, an_unknown_column_is_a_clear_error)
{
    TableDataSource data({"A"});
    data.addRow({1});
    Report report;
    report.setDataSource(&data);
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("X", {0, 0, 50, 18}, "COLUNA_ERRADA"));
    try {
        // The wrong column name is accepted when the field is added and only fails here, when the
        // layout reads a row. The message must contain the name, so that a mistake in a report can
        // be traced.
        ReportLayouter::layout(report);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("COLUNA_ERRADA"), std::string::npos);
    }
    // A row with more cells than there are columns is refused at once, before any layout.
    EXPECT_THROW(data.addRow({1, 2}), std::invalid_argument);
}

TEST(ReportLayouter, letter_landscape_turns_the_paper)
{
    Report report;
    report.setPageSize(QPageSize(QPageSize::Letter));
    report.setOrientation(QPageLayout::Landscape);
    // Letter paper is 8.5 by 11 inches; landscape swaps the sides, giving 1056 by 816 units.
    EXPECT_DOUBLE_EQ(report.paperSize().width(), 11 * 96);
    EXPECT_DOUBLE_EQ(report.paperSize().height(), 8.5 * 96);
    report.addBand(BandKind::Detail, 20);
    EXPECT_EQ(ReportLayouter::layout(report).paperSize, QSizeF(1056, 816));
}

}  // namespace

namespace {

TEST(ReportLayouter, a_memo_taller_than_a_page_runs_on_over_the_next_pages)
{
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("Parágrafo %1 da observação longa do lote.").arg(i);
    const QString text = paragraphs.join('\n');
    Report report;
    report.setMargins(QMarginsF(38, 38, 38, 38));
    report.addBand(BandKind::PageHeader, 40).add(ReportElement::label("Cab", {0, 0, 300, 18}, "Cabeçalho"));
    ReportBand& detail = report.addBand(BandKind::Detail, 40, "Detalhe");
    detail.add(ReportElement::label("Rotulo", {0, 0, 100, 18}, "Observação:"));
    // The memo starts at 18 units high, but its 150 paragraphs need more than a page, so it is the
    // memo itself that has to be split, not just the band moved.
    detail.add(ReportElement::memo("Obs", {110, 0, 400, 18}, text));
    report.addBand(BandKind::PageFooter, 30).add(ReportElement::system("Pag", {600, 5, 100, 18}, SystemData::PageNumberOfCount));

    const ReportDocument doc = ReportLayouter::layout(report);
    ASSERT_GE(doc.pageCount(), 2);
    QString joined;
    // The lowest point a part may reach is the paper's height less the bottom margin and the page
    // footer, about 1054.52. The comparison below allows 0.001 for rounding.
    const double limit = 1122.5196850393702 - 38 - 30;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QList<const LayoutItem*> parts = doc.pages[p].findAll("Obs");
        ASSERT_EQ(parts.size(), 1) << "page " << p + 1;
        EXPECT_LE(parts[0]->rect.bottom(), limit + 0.001) << "page " << p + 1;
        EXPECT_EQ(doc.pages[p].findAll("Cab").size(), 1);
        // The parts are joined with nothing between them, so a line break that falls at a page end
        // must stay in one of the parts, or the comparison with the full text fails.
        joined += parts[0]->text;
    }
    EXPECT_EQ(joined, text);  // every character on some page, in order
    EXPECT_EQ(doc.pages[0].findAll("Rotulo").size(), 1);
    // Only the memo runs on; the label beside it is not repeated on the continuation page, unlike
    // the page header.
    EXPECT_EQ(doc.pages[1].findAll("Rotulo").size(), 0);
    EXPECT_EQ(doc.pages.last().find("Pag")->text, QStringLiteral("%1/%1").arg(doc.pageCount()));
}

}  // namespace

namespace {

TEST(ReportLayouter, a_reprinted_group_header_heads_each_page_its_group_runs_on_to)
{
    TableDataSource data({"G", "N"});
    for (int i = 0; i < 60; ++i)
        data.addRow({"A", i});
    data.addRow({"B", 0});
    Report report;
    report.setMargins(QMarginsF(38, 38, 38, 38));
    report.setDataSource(&data);
    ReportGroup& group = report.addGroup("G", "G");
    // The first page has 1026.52 units above its footer: the group header and 50 rows take 1020,
    // so the group breaks there. Without this setting page two would start directly with row 50.
    group.setReprintHeaderOnNewPage(true);
    group.header().setHeight(20);
    group.header().add(ReportElement::field("GH", {0, 0, 100, 18}, "G"));
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("N", {0, 0, 100, 18}, "N"));
    ReportBand& footer = report.addBand(BandKind::PageFooter, 20);
    footer.add(ReportElement::computed("Ultima", {0, 0, 100, 18},
                                       [](const ReportContext& c) { return c.value("N"); }));

    const ReportDocument doc = ReportLayouter::layout(report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(textsOf(doc.pages[0], "GH"), QStringList{"A"});
    EXPECT_EQ(textsOf(doc.pages[1], "GH"), (QStringList{"A", "B"}));  // A again on top, then B
    EXPECT_DOUBLE_EQ(doc.pages[1].findAll("GH")[0]->rect.top(), 38);
    // each page footer sees the last row printed on its page
    const QStringList lastOnFirst = textsOf(doc.pages[0], "N");
    // Row 50 is the one that no longer fits, but the footer of page one must show 49, the last row
    // actually printed there. On page two the last row is B's only one, hence 0.
    EXPECT_EQ(textsOf(doc.pages[0], "Ultima"), QStringList{lastOnFirst.last()});
    EXPECT_EQ(textsOf(doc.pages[1], "Ultima"), QStringList{"0"});
}

}  // namespace

namespace {

// A report of weighings to print inside another report's band.
struct Weighings {
    TableDataSource data{{"LOTE", "PESO"}};
    Report report{"SubPesagemFeto"};

    // As a sub-report it is 20 units of column header, 15 for each row and 15 of summary; three
    // rows make 80. The constructor leaves the table empty, and each test fills it through data.
    Weighings()
    {
        report.setDataSource(&data);
        report.addBand(BandKind::ColumnHeader, 20).add(ReportElement::label("SubTitulo", {0, 0, 200, 18}, "Pesagem Feto"));
        report.addBand(BandKind::Detail, 15).add(ReportElement::field("PESO", {0, 0, 100, 14}, "PESO", "#,0.000"));
        report.addBand(BandKind::Summary, 15)
            .add(ReportElement::computed("SubTotal", {0, 0, 100, 14},
                                         [](const ReportContext& c) { return c.sum("PESO"); }, "#,0.000"));
    }
};

TEST(ReportLayouter, elements_below_a_sub_report_follow_its_end)
{
    Weighings fetus;
    for (double peso : {1.5, 2.25, 3.0})
        fetus.data.addRow({"L1", peso});
    TableDataSource rows({"N"});
    rows.addRow({1});
    rows.addRow({2});
    Report report;
    report.setMargins(QMarginsF(38, 38, 38, 38));
    report.setDataSource(&rows);
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("N", {0, 0, 50, 18}, "N"));
    ReportBand& summary = report.addBand(BandKind::Summary, 60, "Resumo");
    summary.add(ReportElement::label("Totais", {0, 0, 100, 18}, "Totais"));
    // Designed from 20 to 30 in the band, this place is stretched to the real length of the
    // sub-report. What stands above it stays put, while "Total Geral", designed at 40, moves down
    // and keeps its distance of 10.
    summary.add(ReportElement::subReport("SubFeto", {20, 20, 400, 10}, &fetus.report));
    summary.add(ReportElement::label("TotalGeral", {0, 40, 100, 18}, "Total Geral"));
    // A second band of the same kind prints after the first, so its position shows where the
    // stretched band really ended.
    report.addBand(BandKind::Summary, 20).add(ReportElement::label("Depois", {0, 0, 100, 18}, "depois"));

    const ReportDocument doc = ReportLayouter::layout(report);
    ASSERT_EQ(doc.pageCount(), 1);
    const LayoutPage& page = doc.pages[0];
    EXPECT_EQ(page.texts(), (QStringList{"1", "2", "Totais", "Pesagem Feto", "1,500", "2,250", "3,000", "6,750",
                                         "Total Geral", "depois"}));
    // the summary starts at 38 + 2 × 20 = 78; the sub-report 20 below, 20 to the right
    EXPECT_DOUBLE_EQ(page.find("SubTitulo")->rect.top(), 98);
    EXPECT_DOUBLE_EQ(page.find("SubTitulo")->rect.left(), 58);
    EXPECT_DOUBLE_EQ(page.find("SubTotal")->rect.top(), 98 + 20 + 3 * 15);
    // the sub-report ends at 178; "Total Geral" keeps its 10 units below the sub-report's place
    EXPECT_DOUBLE_EQ(page.find("TotalGeral")->rect.top(), 178 + 10);
    // the band ends 20 below "Total Geral"'s row as designed (60 - 40)
    EXPECT_DOUBLE_EQ(page.find("Depois")->rect.top(), 178 + 10 + 20);
}

TEST(ReportLayouter, a_sub_report_prepared_per_row_lists_each_rows_children)
{
    const QList<QPair<QString, double>> all = {{"L1", 1.0}, {"L2", 2.0}, {"L2", 3.0}, {"L3", 4.0}};
    Weighings fetus;
    TableDataSource lots({"LOTE"});
    for (const char* lot : {"L1", "L2", "L3"})
        lots.addRow({lot});
    Report report;
    report.setDataSource(&lots);
    ReportBand& detail = report.addBand(BandKind::Detail, 30);
    detail.add(ReportElement::field("LOTE", {0, 0, 50, 18}, "LOTE"));
    // Runs before the sub-report prints for each row of the parent and refills its table from that
    // row's lot. The lambda holds fetus and all by reference, so both must live until the layout
    // is done.
    detail.add(ReportElement::subReport("SubFeto", {30, 20, 300, 10}, &fetus.report, [&](const ReportContext& parent) {
        // Without this the rows of earlier lots would stay in the table, and L2 would list L1's
        // weight too and total 6 instead of 5.
        fetus.data.clear();
        for (const auto& [lot, peso] : all)
            if (lot == parent.value("LOTE").toString())
                fetus.data.addRow({lot, peso});
    }));

    const ReportDocument doc = ReportLayouter::layout(report);
    EXPECT_EQ(doc.pages[0].texts(),
              (QStringList{"L1", "Pesagem Feto", "1,000", "1,000", "L2", "Pesagem Feto", "2,000", "3,000", "5,000",
                           "L3", "Pesagem Feto", "4,000", "4,000"}));
}

TEST(ReportLayouter, a_long_sub_report_runs_on_over_pages_under_the_page_header)
{
    Weighings fetus;
    for (int i = 1; i <= 150; ++i)
        fetus.data.addRow({"L1", double(i)});
    Report report;
    report.setMargins(QMarginsF(38, 38, 38, 38));
    report.addBand(BandKind::PageHeader, 40).add(ReportElement::label("Cab", {0, 0, 300, 18}, "Acerto"));
    ReportBand& summary = report.addBand(BandKind::Summary, 60);
    summary.add(ReportElement::label("Totais", {0, 0, 100, 18}, "Totais"));
    summary.add(ReportElement::subReport("SubFeto", {20, 20, 400, 10}, &fetus.report));
    summary.add(ReportElement::label("TotalGeral", {0, 40, 100, 18}, "Total Geral"));
    report.addBand(BandKind::PageFooter, 30).add(ReportElement::system("Pag", {600, 5, 100, 18}, SystemData::PageNumberOfCount));

    const ReportDocument doc = ReportLayouter::layout(report);
    // The sub-report takes 20 + 150 × 15 + 15 = 2285 units against 976.52 on a page, so it cannot
    // end before the third page.
    ASSERT_GE(doc.pageCount(), 3);
    QStringList weights;
    const double limit = 1122.5196850393702 - 38 - 30;
    for (const LayoutPage& page : doc.pages) {
        // The sub-report has no page header of its own; the one of the outer report must head
        // every page it runs on to.
        EXPECT_EQ(textsOf(page, "Cab"), QStringList{"Acerto"});
        for (const LayoutItem* item : page.findAll("PESO")) {
            EXPECT_LE(item->rect.bottom(), limit + 0.001);
            weights << item->text;
        }
    }
    // Every row must appear exactly once: none may be lost or printed twice at a page break.
    ASSERT_EQ(weights.size(), 150);
    EXPECT_EQ(weights.first(), "1,000");
    EXPECT_EQ(weights.last(), "150,000");
    const LayoutPage& last = doc.pages.last();
    ASSERT_NE(last.find("TotalGeral"), nullptr);
    // SubTotal is 14 high in a band of 15, so the sub-report ends 1 unit below it; the other 10
    // are the designed gap. The shift must be counted from where the sub-report ends on this last
    // page.
    EXPECT_DOUBLE_EQ(last.find("TotalGeral")->rect.top(), last.find("SubTotal")->rect.bottom() + 1 + 10);
    // The sum runs across the page breaks: 1 to 150 add up to 150 × 151 / 2 = 11325.
    EXPECT_EQ(last.find("SubTotal")->text, "11.325,000");
}

}  // namespace

namespace {

TEST(ReportElement, moving_or_resizing_a_line_keeps_its_segment_with_it)
{
    ReportElement line = ReportElement::line("Linha", {10, 5}, {110, 5}, 2.0);
    // The start goes to the given point and the end moves by the same 328 and 15 units, from (110,
    // 5) to (438, 20), so the length stays 100.
    line.moveTo(338, 20);
    EXPECT_EQ(line.lineSegment(), QLineF(338, 20, 438, 20));
    line.setRect(QRectF(0, 0, 200, 0));
    EXPECT_EQ(line.lineSegment(), QLineF(0, 0, 200, 0));
    ReportElement vertical = ReportElement::line("V", {50, 0}, {50, 40});
    // A vertical line has a rectangle of zero width, and its segment must still follow both the
    // new position and the new height, from 40 to 80.
    vertical.setRect(QRectF(60, 10, 0, 80));
    EXPECT_EQ(vertical.lineSegment(), QLineF(60, 10, 60, 90));
}

}  // namespace
