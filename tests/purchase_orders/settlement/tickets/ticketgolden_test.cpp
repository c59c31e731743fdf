// Every layout against golden tickets written by hand from the layouts'
// descriptions: the engine's text must equal them byte for byte.
#include "ticketlots.h"

#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders::tickets;
using namespace purchase_orders::tickets::testing;

namespace {

// Reads the expected ticket in binary mode, without QIODevice::Text, so line endings reach the
// comparison untranslated. A file that can't be opened gives an empty array, which the test
// rejects before comparing. The directory macro has to expand to a string literal, as it is joined
// to the path at compile time.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(XARVO_FIXTURES_DIR "/tickets/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// One row of the table: which layout to render, from which lot, against which golden file.
struct GoldenCase {
    // Serves as both the golden file's base name and the test's name, so it must be unique and use
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    TicketLayout layout;
    bool file;  ///< the ticket-file variant (GeraRomaneio...) instead of the print
    // A factory rather than a ready source, so that each call gives a fresh lot with empty
    // recording lists.
    std::function<FakeTicketSource()> lot;
};

FakeTicketSource withVariant(const char* variant)
{
    FakeTicketSource s = baseLot();
    s.variant = QString::fromLatin1(variant);
    return s;
}

// Replaces the notes of the base lot. Used with texts of 75 and 76 characters, so one extra
// character is all that separates the two golden tickets.
FakeTicketSource withNotes(const char* notes)
{
    FakeTicketSource s = baseLot();
    s.headers[kLot].observacoes = QString::fromLatin1(notes);
    return s;
}

// Blanks the start in two ways: the date holds only spaces, the time is empty.
FakeTicketSource withoutStart()
{
    FakeTicketSource s = baseLot();
    s.headers[kLot].dataInicio = "  ";
    s.headers[kLot].horaInicio.clear();
    return s;
}

// To add a case, add a row here and a golden file of the same name. Lots are built when the test
// calls the factory, not while this table is initialised. Counts such as 112 and 113 are
// neighbours on purpose of comparison: each has its own golden ticket, in print and in file form.
const GoldenCase kCases[] = {
    // the plain lot also has a typification abbreviated "N", printed without abbreviation
    {"default_plain", TicketLayout::Default, false, baseLot},
    {"default_layout_a", TicketLayout::Default, false, [] { return withVariant("LAYOUT_A"); }},
    {"default_layout_b", TicketLayout::Default, false, [] { return withVariant("LAYOUT_B"); }},
    {"default_layout_c", TicketLayout::Default, false, [] { return withVariant("LAYOUT_C"); }},
    {"default_layout_d", TicketLayout::Default, false, [] { return withVariant("LAYOUT_D"); }},
    {"default_lowercase_variant", TicketLayout::Default, false, [] { return withVariant("layout_a"); }},
    {"default_single_weighing", TicketLayout::Default, false, singleWeighingLot},
    {"default_notes_75", TicketLayout::Default, false, [] { return withNotes(kNotes75); }},
    {"default_notes_76", TicketLayout::Default, false, [] { return withNotes(kNotes76); }},
    {"default_no_start_time", TicketLayout::Default, false, withoutStart},
    {"default_multipage", TicketLayout::Default, false, [] { return manyCarcassesLot(70); }},
    {"default_only_condemned_of_one_kind", TicketLayout::Default, false, condemnedSpeciesLot},
    {"layout_k", TicketLayout::K, false, baseLot},
    {"layout_l", TicketLayout::L, false, layoutLLot},
    {"file_normal_lot", TicketLayout::Default, true, baseLot},
    {"file_empty_lot", TicketLayout::Default, true, emptyLot},
    {"layout_i_55", TicketLayout::I, false, [] { return slaughterOrderLot(55); }},
    {"layout_j_55", TicketLayout::J, false, [] { return slaughterOrderLot(55); }},
    {"layout_g_print_1", TicketLayout::G, false, [] { return weighingReportLot(1); }},
    {"layout_g_print_9", TicketLayout::G, false, [] { return weighingReportLot(9); }},
    {"layout_g_print_112", TicketLayout::G, false, [] { return weighingReportLot(112); }},
    {"layout_g_print_113", TicketLayout::G, false, [] { return weighingReportLot(113); }},
    {"layout_g_print_130", TicketLayout::G, false, [] { return weighingReportLot(130); }},
    {"layout_g_file_1", TicketLayout::G, true, [] { return weighingReportLot(1); }},
    {"layout_g_file_9", TicketLayout::G, true, [] { return weighingReportLot(9); }},
    {"layout_g_file_112", TicketLayout::G, true, [] { return weighingReportLot(112); }},
    {"layout_g_file_113", TicketLayout::G, true, [] { return weighingReportLot(113); }},
    {"layout_g_file_130", TicketLayout::G, true, [] { return weighingReportLot(130); }},
    {"layout_g_condemned_only", TicketLayout::G, false, [] { return weighingReportLot(6, true); }},
};

class TicketGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(TicketGolden, text_equals_the_hand_written_ticket)
{
    const GoldenCase& c = GetParam();
    FakeTicketSource source = c.lot();
    TicketRequest request;
    request.lotId = kLot;
    request.companyCode = kCompany;
    const QByteArray expected = golden(QString::fromLatin1(c.name));
    // Stops the case here when the golden file is missing or empty; otherwise a layout that
    // rendered nothing would match it and pass.
    ASSERT_FALSE(expected.isEmpty()) << c.name;

    const QByteArray text = ticketText(c.layout, source, request, c.file).toUtf8();
    // Compared as std::string, which GoogleTest prints readably when the texts differ.
    EXPECT_EQ(text.toStdString(), expected.toStdString());

    // The same bytes reach the file the settlement attaches.
    if (c.file || c.layout == TicketLayout::I || c.layout == TicketLayout::J) {
        // Declared before the QFile below, so that file is closed before the directory and its
        // contents are removed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ticket.txt"));
        platform::textprint::TextReport report;
        // A second source from the factory, so the written file can't depend on anything the first
        // rendering left in the source.
        FakeTicketSource again = c.lot();
        // Must have finished writing when it returns: the file is read back while report is still
        // alive.
        writeTicketFile(c.layout, report, again, request, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), expected.toStdString());
    }
}

// Names each test after its case instead of its index, so adding a row doesn't rename the others.
INSTANTIATE_TEST_SUITE_P(Tickets, TicketGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
