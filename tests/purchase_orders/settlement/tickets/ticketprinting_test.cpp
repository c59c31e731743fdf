/*
 * Exercises the ticket layouts as text, as files, through the print dialog and as a PDF. A test
 * builds a lot in a fake source, which answers the layouts' queries and records the carcass ranges
 * it was asked for, then passes it with a TicketRequest to the code that renders, files or prints
 * the ticket. Text results are split into rows and looked up by index, so ticket row 1 is index 0.
 * Printing tests replace the report's setup and preview handlers, or script the real dialogs, to
 * choose between printing, previewing and cancelling.
 */
#include "ticketlots.h"

#include "purchase_orders/settlement/tickets/ticketprinting.h"
#include "purchase_orders/settlement/tickets/twocolumnlayout.h"
#include "platform/textprint/textpreview.h"
#include "scriptedmodalrunner.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace purchase_orders::tickets;
using namespace purchase_orders::tickets::testing;
using platform::textprint::TextPrintChoice;
using platform::textprint::TextReport;

namespace {

// Leaves lastCarcass at its default, with which the printed default layout runs to the lot's last
// weighing. Tests that need a shorter range set it themselves.
TicketRequest requestFor(double lot = kLot)
{
    TicketRequest request;
    request.lotId = lot;
    request.companyCode = kCompany;
    return request;
}

// Blank rows stay in the list as empty strings. Tests address rows by index, so dropping them
// would shift the rows that follow.
QStringList lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

// One word with the left and top edge of its box as pdftotext reports them; pages count from 1.
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
    int page = 0;
};

/// The words of a PDF with their positions, as pdftotext reads them.
QList<PdfWord> pdfWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If the tool cannot start or prints nothing, the output is empty and so is the returned list,
    // which the caller must check before using it.
    process.waitForFinished(120000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    const QStringList pages = html.split(QStringLiteral("<page "));
    // Starts at 1 because the piece before the first page tag is only the document's head. This
    // also makes the index the page number.
    for (int page = 1; page < pages.size(); ++page) {
        for (auto it = word.globalMatch(pages.at(page)); it.hasNext();) {
            const auto m = it.next();
            // The output is markup, so an ampersand arrives escaped and is turned back to match
            // the ticket text.
            words.append({m.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                          m.captured(1).toDouble(), m.captured(2).toDouble(), page});
        }
    }
    return words;
}

/// A source whose totals fail, as a query that breaks half-way.
class FailingSource : public FakeTicketSource {
public:
    explicit FailingSource(FakeTicketSource base) : FakeTicketSource(std::move(base)) {}
    LotTotals lotTotals(double, double, CarcassRange) override { throw std::runtime_error("consulta falhou"); }
    std::vector<SlaughterOrderSummaryRow> slaughterOrderSummary(double) override
    {
        throw std::runtime_error("consulta falhou");
    }
    std::vector<WeighingReportSummaryRow> weighingReportSummary(double) override
    {
        throw std::runtime_error("consulta falhou");
    }
};

TEST(TicketDispatch, configured_value_chooses_the_layout_in_upper_case)
{
    struct Case {
        const char* value;
        std::optional<TicketLayout> print;
        std::optional<TicketLayout> file;
    };
    // An empty optional means that the value has no layout for that output. Unknown values such as
    // LAYOUT_X fall back to the default for both outputs, K and L have a print layout but share
    // the default file, M and N have only the file, and H has neither.
    const Case cases[] = {
        {"", TicketLayout::Default, TicketLayout::Default},
        {"LAYOUT_X", TicketLayout::Default, TicketLayout::Default},
        {"layout_g", TicketLayout::G, TicketLayout::G},
        {"LAYOUT_I", TicketLayout::I, TicketLayout::I},
        {"Layout_J", TicketLayout::J, TicketLayout::J},
        {"LAYOUT_K", TicketLayout::K, TicketLayout::Default},
        {"LAYOUT_L", TicketLayout::L, TicketLayout::Default},
        {"LAYOUT_M", std::nullopt, TicketLayout::Default},
        {"LAYOUT_N", std::nullopt, TicketLayout::Default},
        {"LAYOUT_H", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printLayoutFor(c.value), c.print) << c.value;
        EXPECT_EQ(fileLayoutFor(c.value), c.file) << c.value;
    }
}

TEST(TicketRange, totals_cover_the_first_weighing_to_the_given_or_last_one)
{
    FakeTicketSource source = baseLot();
    TextReport report;
    report.open();
    TicketRequest request = requestFor();
    CarcassRange range = ImprimeRomaneioPadrao(report, source, request);
    EXPECT_EQ(range.first, 101);
    EXPECT_EQ(range.last, 105);

    // The source keeps the ranges of earlier calls. Without clearing, those of the first run,
    // which end at 105, would fail the checks for 103 below.
    source.rangesAsked.clear();
    request.lastCarcass = 103;  // the dispatcher's ultima_cabeca is kept
    report.open();
    range = ImprimeRomaneioPadrao(report, source, request);
    EXPECT_EQ(range.last, 103);
    // Guards the loop, which would pass without checking anything if no range had been recorded.
    ASSERT_FALSE(source.rangesAsked.empty());
    for (const CarcassRange& asked : source.rangesAsked) {
        EXPECT_EQ(asked.first, 101);
        EXPECT_EQ(asked.last, 103);
    }

    // the ticket file takes its own range from its own list
    FakeTicketSource fileSource = baseLot();
    QTemporaryDir dir;
    // The request still carries lastCarcass = 103, yet the file's totals must run to 105, the last
    // weighing in the source's list.
    GeraRomaneioPadrao(report, false, dir.filePath("t.txt"), fileSource, request);
    for (const CarcassRange& asked : fileSource.rangesAsked)
        EXPECT_EQ(asked.last, 105);

    FakeTicketSource empty = emptyLot();
    GeraRomaneioPadrao(report, false, dir.filePath("e.txt"), empty, request);
    // With no weighings the range collapses to 0..0, even though the request still names carcass
    // 103.
    for (const CarcassRange& asked : empty.rangesAsked) {
        EXPECT_EQ(asked.first, 0);
        EXPECT_EQ(asked.last, 0);
    }
}

TEST(TicketFamily, layout_k_differs_from_the_default_in_carcass_rows_only_from_column_68)
{
    FakeTicketSource a = baseLot();
    FakeTicketSource b = baseLot();
    const QStringList byDefault = lines(ticketText(TicketLayout::Default, a, requestFor(), false));
    const QStringList byK = lines(ticketText(TicketLayout::K, b, requestFor(), false));
    // the K header is one row shorter: the carcass rows are found by their "="
    auto carcassRows = [](const QStringList& all) {
        QStringList rows;
        for (const QString& line : all)
            if (line.size() > 47 && line.at(46) == QLatin1Char('='))
                rows << line;
        return rows;
    };
    const QStringList d = carcassRows(byDefault);
    const QStringList k = carcassRows(byK);
    ASSERT_EQ(d.size(), 5);
    ASSERT_EQ(k.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // With truncation on, leftJustified yields exactly 67 characters, so short rows are padded
        // and long ones cut before they are compared. mid(67) then starts at column 68.
        EXPECT_EQ(d[i].leftJustified(67, ' ', true), k[i].leftJustified(67, ' ', true)) << i;
        EXPECT_NE(d[i].mid(67), k[i].mid(67)) << i;
    }
    EXPECT_TRUE(byDefault.join('\n').contains("  1.433,00  Kg"));
    // Both forms fill ten characters, so the ungrouped total gets one more leading blank in place
    // of the thousands point and still ends in the same column.
    EXPECT_TRUE(byK.join('\n').contains("   1433,00  Kg"));
    EXPECT_FALSE(byK.join('\n').contains("1.433,00"));
}

TEST(TicketFamily, company_line_is_the_name_cut_to_30_and_centred_in_80_columns)
{
    struct Case {
        const char* name;  ///< null: the company has no row
        const char* row1;
    };
    // The left margin is half of what the name leaves free: 30 characters leave 50 columns, hence
    // 25 blanks, and 23 characters leave 57, hence 28. A company without a row still gives a line
    // of 40 blanks.
    const Case cases[] = {
        {"FRIGORIFICO MODELO LTDA", "                            FRIGORIFICO MODELO LTDA"},
        {"FRIGORIFICO E ENTREPOSTO DE CARNES DO NOROESTE S/A",
         "                         FRIGORIFICO E ENTREPOSTO DE CA"},
        {nullptr, "                                        "},
    };
    for (const Case& c : cases) {
        for (TicketLayout layout : {TicketLayout::Default, TicketLayout::L}) {
            FakeTicketSource source = baseLot();
            source.variant = "LAYOUT_A";
            // Removes the base lot's companies first, so that the null case really has no row for
            // kCompany.
            source.companies.clear();
            if (c.name)
                source.companies[kCompany] = c.name;
            const QStringList all = lines(ticketText(layout, source, requestFor(), false));
            EXPECT_EQ(all[0], c.row1);
            EXPECT_EQ(all[1], "");
            EXPECT_TRUE(all[2].startsWith("PECUARISTA:"));
        }
    }
    // without "LAYOUT_A" the default layout has no company line; L always has one
    FakeTicketSource plain = baseLot();
    EXPECT_EQ(lines(ticketText(TicketLayout::Default, plain, requestFor(), false))[0], "");
    EXPECT_TRUE(lines(ticketText(TicketLayout::L, plain, requestFor(), false))[0].endsWith("MODELO LTDA"));
}

TEST(TicketFamily, ticket_file_shows_the_carcasses_of_the_print_and_whole_carcass_counts)
{
    FakeTicketSource a = baseLot();
    FakeTicketSource b = baseLot();
    const QStringList printed = lines(ticketText(TicketLayout::Default, a, requestFor(), false));
    const QStringList filed = lines(ticketText(TicketLayout::Default, b, requestFor(), true));
    // Ticket rows 10 to 14 hold the five carcasses; row numbers count from 1, hence the minus one.
    // Only the first 67 columns are compared.
    for (int row = 10; row <= 14; ++row)
        EXPECT_EQ(printed[row - 1].leftJustified(67, ' ', true), filed[row - 1].leftJustified(67, ' ', true)) << row;
    // Half a carcass prints as 0000,5, while the ticket file shows the same count as the whole
    // number 0001.
    EXPECT_TRUE(printed.join('\n').contains("CASTRADO         0000,5"));
    EXPECT_TRUE(filed.join('\n').contains("CASTRADO           0001"));
}

TEST(TicketFamily, values_beside_their_labels_keep_every_character)
{
    // Each value is as wide as its mask allows, so a value starting one
    // column too early would erase the label's end or the text before it.
    struct Case {
        const char* what;
        TicketLayout layout;
        const char* variant;
        double species;  ///< whose totals are set
        LotTotals totals;
        std::vector<std::pair<const char*, const char*>> labelThenValue;
    };
    LotTotals wide;
    // The piece count is twice the carcass count, 49999.5 * 2 = 99999, which fills all five digits
    // before the comma.
    wide.qtdeCabecasItens = 49999.5;     // 99999 pieces
    wide.totalFinalItens = 999999999.99;
    wide.mediaArrobaItem = 99999.99;
    wide.totalArroba = 9999999.99;
    wide.mediaArroba = 999999.99;
    // Some pairs chain one value to the next, as "99999,0" followed by "999999999,99  Kg". They
    // catch a neighbour that overwrites the end of the value before it, not just the end of a
    // label.
    const Case cases[] = {
        {"piece count B", TicketLayout::Default, "LAYOUT_B", 0, wide,
         {{"Total Pecas: ", "99999,0"}, {"99999,0", "999999999,99  Kg"}, {"Media Arroba: ", "99999,99"}}},
        {"piece count C", TicketLayout::Default, "LAYOUT_C", 0, wide,
         {{"Total Pecas: ", "99999,0"}, {"99999,0", "999999999,99  Kg"}}},
        {"piece count D", TicketLayout::Default, "LAYOUT_D", 0, wide,
         {{"Total Pecas: ", "99999,0"}, {"99999,0", "999999999,99  Kg"}}},
        {"arroba row L", TicketLayout::L, "", 1, wide,
         {{"TOTAL@:", "9999999,99"}, {"9999999,99", "@"}, {"MÉDIA POR CAB.:", "999999,99@"}}},
    };
    for (const Case& c : cases) {
        FakeTicketSource source = layoutLLot();
        source.variant = c.variant;
        // The key must be the one the layout asks for: 0 for the rows of variants B, C and D, 1
        // for the species row of layout L.
        source.totals[c.species] = c.totals;
        const QString text = ticketText(c.layout, source, requestFor(), false);
        for (const auto& [label, value] : c.labelThenValue) {
            // Only blanks may stand between label and value, so a single overwritten character
            // breaks the match. Escaping keeps the dots in labels such as "CAB.:" literal, and
            // fromUtf8 is needed for the accented letter.
            const QRegularExpression together(QRegularExpression::escape(QString::fromUtf8(label)) + " *"
                                              + QRegularExpression::escape(QString::fromUtf8(value)));
            EXPECT_TRUE(text.contains(together)) << c.what << ": " << label << " then " << value;
        }
    }
}

TEST(TicketFailure, failing_layout_still_closes_the_report_and_writes_no_file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ROMANEIO.txt");
    for (TicketLayout layout : {TicketLayout::Default, TicketLayout::I, TicketLayout::J, TicketLayout::G}) {
        // Each layout gets a lot that holds the data it reads, so that the exception comes from
        // its totals or summary query.
        FailingSource source(layout == TicketLayout::I || layout == TicketLayout::J ? slaughterOrderLot(3)
                             : layout == TicketLayout::G                             ? weighingReportLot(3)
                                                                                     : baseLot());
        TextReport report;
        int dialogs = 0;
        // Counts how often the setup dialog would open. The default choice it returns stands for a
        // cancelled dialog.
        report.setSetupHandler([&](const TextReport&, QWidget*) {
            ++dialogs;
            return TextPrintChoice{};
        });
        EXPECT_THROW(writeTicketFile(layout, report, source, requestFor(), path), std::runtime_error);
        EXPECT_FALSE(report.isOpen());
        EXPECT_FALSE(QFile::exists(path));
        // Reuses the report that has just failed, which works only if the first failure left it
        // closed.
        EXPECT_THROW(printTicket(layout, report, source, requestFor()), std::runtime_error);
        EXPECT_FALSE(report.isOpen());
        // The failure must surface while the ticket is being composed, before the user is asked
        // where to print it.
        EXPECT_EQ(dialogs, 0);
    }
}

TEST(TicketLayoutI, producer_property_and_city_come_from_the_tickets_own_lot)
{
    FakeTicketSource source = slaughterOrderLot(3);
    LotHeader other = source.headers.at(kLot);
    other.pecuarista = "MARIA OLIVEIRA";
    other.propriedade = "SITIO DAS PEDRAS";
    other.cidade = "PENAPOLIS";
    // Lot 78 gets only a lot header of its own. The fake holds a single order header, so any
    // difference between the tickets of the two lots comes from the lot header.
    source.headers[78] = other;
    const QStringList forOther = lines(ticketText(TicketLayout::I, source, requestFor(78), false));
    EXPECT_TRUE(forOther[3].startsWith("PECUARISTA: MARIA OLIVEIRA")) << forOther[3].toStdString();
    EXPECT_TRUE(forOther[4].startsWith("FAZENDA...: SITIO DAS PEDRAS")) << forOther[4].toStdString();
    EXPECT_TRUE(forOther[4].contains("CIDADE.....: PENAPOLIS"));
    const QStringList forCurrent = lines(ticketText(TicketLayout::I, source, requestFor(kLot), false));
    EXPECT_TRUE(forCurrent[3].startsWith("PECUARISTA: AGROPECUARIA SILVA E FILHOS"));
    // layout J keeps the order's owner and property
    const QStringList byJ = lines(ticketText(TicketLayout::J, source, requestFor(78), false));
    EXPECT_TRUE(byJ[3].startsWith("PECUARISTA: JOSE DA SILVA"));
}

TEST(TicketLayoutG, column_switch_index_balances_the_last_page)
{
    // A page holds two columns of 56 rows, 112 in all. The index is the carcasses on the full
    // pages before the last, plus half of the rest rounded up: 130 gives 112 + 18 / 2 = 121, and 9
    // gives 5. With 224 the last page is itself full, so the result is 112 + 56 = 168.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {9, 5}, {112, 56}, {113, 113}, {130, 121}, {224, 168}};
    for (const auto& [total, index] : cases)
        EXPECT_EQ(TwoColumnLayout::IndiceTrocaColuna(total), index) << total;
}

TEST(TicketLayoutG, lot_without_weighings_prints_header_and_summary_without_closing_line)
{
    FakeTicketSource source = weighingReportLot(0);
    const QString text = ticketText(TicketLayout::G, source, requestFor(), false);
    EXPECT_FALSE(text.contains("SEQ  PRODUTO"));
    const QStringList all = lines(text);
    // The summary starts in row 7, directly below the header, because no carcass table comes
    // between them.
    EXPECT_TRUE(all[6].contains("RESUMO DE PESAGENS")) << text.toStdString();
}

TEST(TicketPrinting, page_of_each_layout)
{
    struct Case {
        TicketLayout layout;
        int columns;
        int cpi;
    };
    for (const Case& c : {Case{TicketLayout::Default, 90, 10}, Case{TicketLayout::K, 90, 10},
                          Case{TicketLayout::L, 90, 10}, Case{TicketLayout::I, 90, 12},
                          Case{TicketLayout::J, 90, 12}, Case{TicketLayout::G, 93, 10}}) {
        TextReport report;
        // Presets a pitch that none of the layouts uses, so the check below proves that
        // setTicketPage replaces a value left from earlier use.
        report.setCharactersPerInch(17);
        setTicketPage(report, c.layout);
        EXPECT_EQ(report.rows(), 66);
        EXPECT_EQ(report.columns(), c.columns);
        EXPECT_EQ(report.linesPerInch(), 6);
        EXPECT_EQ(report.charactersPerInch(), c.cpi);
    }
}

TEST(TicketPrinting, cancelled_dialog_abandons_the_printout)
{
    FakeTicketSource source = baseLot();
    TextReport report;
    int previews = 0;
    // The handler runs when the ticket is already composed, so the page count is known to it.
    // Returning a choice without an action cancels the printout.
    report.setSetupHandler([](const TextReport& r, QWidget*) {
        EXPECT_EQ(r.pageCount(), 1);
        return TextPrintChoice{};
    });
    report.setPreviewHandler([&](const TextReport&, const TextPrintChoice&, QWidget*) { ++previews; });
    CarcassRange range;
    TicketRequest request = requestFor();
    request.lastCarcass = 104;
    EXPECT_FALSE(printTicket(TicketLayout::Default, report, source, request, nullptr, &range));
    EXPECT_FALSE(report.isOpen());
    // The caller receives the range even after a cancel; its end is the request's lastCarcass, not
    // the lot's last weighing, 105.
    EXPECT_EQ(range.first, 101);
    EXPECT_EQ(range.last, 104);
    EXPECT_EQ(previews, 0);

    // Same report as before, now with a handler that chooses the preview: the cancelled run must
    // not keep it from being opened again.
    report.setSetupHandler([](const TextReport&, QWidget*) {
        TextPrintChoice choice;
        choice.action = TextPrintChoice::Action::Preview;
        return choice;
    });
    FakeTicketSource j = slaughterOrderLot(55);
    EXPECT_TRUE(printTicket(TicketLayout::J, report, j, requestFor()));
    EXPECT_EQ(previews, 1);
    // The 55 carcasses spill onto a second page, and the page count can still be read after
    // printTicket has returned.
    EXPECT_EQ(report.pageCount(), 2);
}

TEST(TicketPrinting, print_dialog_with_preview_shows_the_ticket_page_by_page)
{
    FakeTicketSource source = manyCarcassesLot(70);
    TextReport report;
    QString firstPage;
    QString lastPage;
    uitest::ScriptedModalRunner runner;
    // No handlers are set on this report, so the real dialogs open. The steps have to be queued
    // beforehand, because printTicket does not return until both modal dialogs are closed; each
    // step handles one dialog, in order.
    runner
        .then([](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "TextPrintSetupDialog");
            // Ticking this box makes the print button lead to the preview dialog that the second
            // step expects.
            dialog.findChild<QCheckBox*>("cbVisualizar")->setChecked(true);
            dialog.findChild<QPushButton*>("B_Imprimir")->click();
        })
        .then([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "TextPreviewDialog");
            auto* preview = dialog.findChild<platform::textprint::TextPreview*>();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->pageCount(), 2);
            firstPage = preview->pageText();
            preview->findChild<QToolButton*>("B_Ultima")->click();
            // Read again after the click, since pageText gives the page currently shown.
            lastPage = preview->pageText();
            dialog.findChild<QPushButton*>("B_Sair")->click();
        });
    EXPECT_TRUE(printTicket(TicketLayout::Default, report, source, requestFor()));
    // Without this check the test could pass its first assertion although the preview, and the
    // checks inside its step, never ran.
    EXPECT_TRUE(runner.allRun());
    // The page starts with a line break because the default layout leaves the company row blank
    // unless the variant is LAYOUT_A.
    EXPECT_TRUE(firstPage.startsWith("\nPECUARISTA:  JOSE DA SILVA")) << firstPage.toStdString();
    EXPECT_TRUE(lastPage.contains("RESUMO"));
    EXPECT_FALSE(report.isOpen());
}

// Printed through the painter into a PDF and read back by pdftotext, the
// ticket keeps its columns: each word of a row starts where its column
// starts on the page, one character cell per column.
TEST(TicketPrinting, printed_ticket_keeps_its_columns)
{
    QTemporaryDir dir;
    // Setting this variable keeps the PDFs on disk, so a failing layout can be looked at.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"));
    struct Case {
        TicketLayout layout;
        FakeTicketSource source;
        const char* probe;  ///< the start of the row whose columns are checked
    };
    Case cases[] = {{TicketLayout::Default, baseLot(), "0007"},
                    {TicketLayout::K, baseLot(), "QUANT. DE ANIMAIS:"},
                    {TicketLayout::J, slaughterOrderLot(12), "004 BOI"},
                    {TicketLayout::L, layoutLLot(), "4     BOI"},
                    {TicketLayout::G, weighingReportLot(9), "DATA......:"}};
    for (Case& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("ticket%1.pdf").arg(int(c.layout)));
        // Works on a copy, so that rendering the text leaves the source used for printing
        // untouched.
        FakeTicketSource textSource = c.source;
        const QStringList text = lines(ticketText(c.layout, textSource, requestFor(), false));
        TextReport report;
        report.setSetupHandler([&](const TextReport&, QWidget*) {
            TextPrintChoice choice;
            choice.action = TextPrintChoice::Action::Print;
            choice.pdfFile = pdf;
            return choice;
        });
        ASSERT_TRUE(printTicket(c.layout, report, c.source, requestFor()));
        const QList<PdfWord> words = pdfWords(pdf);
        ASSERT_FALSE(words.isEmpty()) << pdf.toStdString();

        QString row;
        for (const QString& line : text)
            if (row.isEmpty() && line.startsWith(QLatin1String(c.probe)))
                row = line;
        ASSERT_FALSE(row.isEmpty()) << c.probe;
        // the row's words and their columns in the text
        QList<std::pair<QString, int>> expected;
        static const QRegularExpression word(QStringLiteral("\\S+"));
        for (auto it = word.globalMatch(row); it.hasNext();) {
            const auto m = it.next();
            expected.append({m.captured(), int(m.capturedStart())});
        }
        // the printed line holding the same words in the same order
        QList<PdfWord> line;
        // The row's first word may occur several times in the ticket. Each occurrence is tried as
        // the start of a line until one is followed by exactly the expected words.
        for (const PdfWord& start : words) {
            if (start.text != expected.first().first)
                continue;
            QList<PdfWord> candidate;
            // Same page, nearly the same height and not left of the start word; the small
            // tolerances absorb rounding in the coordinates.
            for (const PdfWord& w : words)
                if (w.page == start.page && std::abs(w.y - start.y) < 1.0 && w.x >= start.x - 0.5)
                    candidate.append(w);
            // The comparison goes from left to right, and the order in which pdftotext lists the
            // words is not relied upon.
            std::sort(candidate.begin(), candidate.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
            bool same = candidate.size() == expected.size();
            for (int i = 0; same && i < candidate.size(); ++i)
                same = candidate[i].text == expected[i].first;
            if (same) {
                line = candidate;
                break;
            }

        }
        ASSERT_EQ(line.size(), expected.size()) << "not printed as one line: " << row.toStdString();
        // Derives the width of one column from the print itself, so no page margin or font size is
        // needed: words 40 columns and 288 units apart give 7.2 per column. The row needs at least
        // two words, or the divisor would be zero.
        const double cell = (line.last().x - line.first().x) / (expected.last().second - expected.first().second);
        EXPECT_GT(cell, 0);
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(line[i].text, expected[i].first);
            // Each word must lie within 0.3 of a column of its place, so a shift by one whole
            // column fails.
            EXPECT_NEAR(line[i].x - line.first().x, (expected[i].second - expected.first().second) * cell, cell * 0.3)
                << expected[i].first.toStdString() << " in " << row.toStdString();
        }
        // the rest of the ticket is on the printed pages too
        for (const char* label : {"TOTAL", "RESUMO"})
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text.startsWith(label); }))
                << label;
    }
}

}  // namespace
