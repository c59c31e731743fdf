/*
 * Turns a configured layout name into a text layout and runs that layout over a report, for the
 * printer, a file or a plain string. A run keeps one order: page settings, open, drawing through a
 * TicketSheet, then the dialog or the file, then close. The routines without `Imprime` only draw,
 * and printTicket does the other steps around them; those with it go through selfContained, which
 * does them all. The caller's report carries the state from step to step, while ticketText uses
 * one of its own.
 */
#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include "purchase_orders/settlement/tickets/defaultfamilylayout.h"
#include "purchase_orders/settlement/tickets/slaughterorderlayout.h"
#include "purchase_orders/settlement/tickets/twocolumnlayout.h"

#include <stdexcept>

namespace purchase_orders::tickets {

using platform::textprint::TextReport;

namespace {

/// `Fechar` when the scope ends, whatever happened in it.
class CloseGuard {
public:
    explicit CloseGuard(TextReport& report) : m_report(report) {}
    ~CloseGuard()
    {
        // Destructors are implicitly noexcept, so an exception let out here would call
        // std::terminate. After an explicit close() this is a second call on the same report, and
        // its errors are dropped too.
        try {
            m_report.close();
        } catch (...) {
            // a failing printer must not hide the error that ended the ticket
        }
    }
    /// Closes now, letting a printer error through.
    void close() { m_report.close(); }
    // A copy would close the same report again at the end of its own scope.
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

private:
    // Not owned; the report must outlive the guard.
    TextReport& m_report;
};

// Needs a report that is already open. The sheet lives for this one ticket, so its row counter and
// new-page handler do not carry over to the next.
CarcassRange familyTicket(FamilyMember member, TextReport& report, DefaultTicketSource& source,
                          const TicketRequest& request)
{
    TicketSheet sheet(report, request.numbers);
    return DefaultFamilyLayout(member, sheet, source).write(request.lotId, request.companyCode, request.lastCarcass);
}

/// The end of the layouts that open and close the report themselves: the
/// print dialog (false when cancelled) or the text file.
bool finish(TextReport& report, bool Imprime, const QString& NomeArquivo, QWidget* parent)
{
    if (Imprime)
        return report.setup(parent);
    // A failed write becomes an exception, so a false result can only come from the dialog.
    QString error;
    if (!report.writeTextFile(NomeArquivo, &error))
        throw std::runtime_error(error.toStdString());
    return true;
}

// An exception in draw skips the dialog and the file, and leaves the closing to the guard. The
// guard is created after open(), so close() is not called when open() itself throws.
template <typename Draw>
bool selfContained(TextReport& report, TicketLayout layout, bool Imprime, const QString& NomeArquivo,
                   QWidget* parent, Draw draw)
{
    setTicketPage(report, layout);
    report.open();
    CloseGuard guard(report);
    draw();
    const bool done = finish(report, Imprime, NomeArquivo, parent);
    // Closing here lets a printer error reach the caller; left to the destructor it would be
    // swallowed and the result returned as if nothing had failed.
    guard.close();
    return done;
}

bool slaughterOrderTicket(SlaughterOrderVariant variant, TextReport& report, bool Imprime, const QString& NomeArquivo,
                          SlaughterOrderTicketSource& source, const TicketRequest& request, QWidget* parent)
{
    const TicketLayout layout = variant == SlaughterOrderVariant::I ? TicketLayout::I : TicketLayout::J;
    // Capturing by reference holds because selfContained() calls the lambda before it returns.
    return selfContained(report, layout, Imprime, NomeArquivo, parent, [&] {
        TicketSheet sheet(report, request.numbers);
        SlaughterOrderLayout(variant, sheet, source).write(request.lotId);
    });
}

}  // namespace

// Callers must keep an empty result apart from Default: "LAYOUT_M" gives no text layout, an
// unknown name gives the default ticket. Case is ignored but blanks are not, so "layout_k" gives K
// while "LAYOUT_K " with a trailing blank gives Default.
std::optional<TicketLayout> printLayoutFor(const QString& configured)
{
    const QString value = configured.toUpper();
    if (value == QLatin1String("LAYOUT_H") || value == QLatin1String("LAYOUT_M") || value == QLatin1String("LAYOUT_N"))
        return std::nullopt;
    if (value == QLatin1String("LAYOUT_K"))
        return TicketLayout::K;
    if (value == QLatin1String("LAYOUT_L"))
        return TicketLayout::L;
    if (value == QLatin1String("LAYOUT_I"))
        return TicketLayout::I;
    if (value == QLatin1String("LAYOUT_J"))
        return TicketLayout::J;
    if (value == QLatin1String("LAYOUT_G"))
        return TicketLayout::G;
    return TicketLayout::Default;
}

// Differs from printLayoutFor() for four names: K and L lose their own layout, and M and N, which
// have no text layout to print, still get a default file.
std::optional<TicketLayout> fileLayoutFor(const QString& configured)
{
    const QString value = configured.toUpper();
    if (value == QLatin1String("LAYOUT_H"))
        return std::nullopt;
    if (value == QLatin1String("LAYOUT_I"))
        return TicketLayout::I;
    if (value == QLatin1String("LAYOUT_J"))
        return TicketLayout::J;
    if (value == QLatin1String("LAYOUT_G"))
        return TicketLayout::G;
    return TicketLayout::Default;
}

void setTicketPage(TextReport& report, TicketLayout layout)
{
    // 66 rows at 6 per inch make an 11 inch page; TicketSheet breaks at row 64, before the page is
    // full.
    report.setRows(66);
    report.setColumns(layout == TicketLayout::G ? TwoColumnLayout::PageColumns : 90);
    report.setLinesPerInch(6);
    report.setCharactersPerInch(layout == TicketLayout::I || layout == TicketLayout::J ? 12 : 10);
    report.setTitle(QStringLiteral("Romaneio de Abate"));
}

CarcassRange ImprimeRomaneioPadrao(TextReport& report, DefaultTicketSource& source, const TicketRequest& request)
{
    return familyTicket(FamilyMember::Default, report, source, request);
}

CarcassRange ImprimeRomaneioLayoutK(TextReport& report, DefaultTicketSource& source, const TicketRequest& request)
{
    return familyTicket(FamilyMember::K, report, source, request);
}

CarcassRange ImprimeRomaneioLayoutL(TextReport& report, DefaultTicketSource& source, const TicketRequest& request)
{
    return familyTicket(FamilyMember::L, report, source, request);
}

// Returns no carcass range, which is why printTicket() leaves the caller's range alone for G.
void ImprimeRomaneioLayoutG(TextReport& report, WeighingReportTicketSource& source, const TicketRequest& request)
{
    TicketSheet sheet(report, request.numbers);
    TwoColumnLayout(TwoColumnLayout::Variant::Print, sheet, source).write(request.lotId);
}

void GeraRomaneioPadrao(TextReport& report, bool Imprime, const QString& NomeArquivo, DefaultTicketSource& source,
                        const TicketRequest& request, QWidget* parent)
{
    // Works on a copy because the request is const. With lastCarcass 500 the printed ticket is
    // asked to end at weighing 500, while the file is asked for 0, the last weighing of the lot.
    TicketRequest own = request;
    own.lastCarcass = 0;  // the file keeps its own range, taken from its own list
    // Both results are dropped here: the caller learns neither the range covered nor that a dialog
    // was cancelled.
    selfContained(report, TicketLayout::Default, Imprime, NomeArquivo, parent,
                  [&] { familyTicket(FamilyMember::ToFile, report, source, own); });
}

void ImprimeRomaneioLayoutI(TextReport& report, bool Imprime, const QString& NomeArquivo,
                            SlaughterOrderTicketSource& source, const TicketRequest& request, QWidget* parent)
{
    slaughterOrderTicket(SlaughterOrderVariant::I, report, Imprime, NomeArquivo, source, request, parent);
}

void ImprimeRomaneioLayoutJ(TextReport& report, bool Imprime, const QString& NomeArquivo,
                            SlaughterOrderTicketSource& source, const TicketRequest& request, QWidget* parent)
{
    slaughterOrderTicket(SlaughterOrderVariant::J, report, Imprime, NomeArquivo, source, request, parent);
}

void GeraRomaneioLayoutG(TextReport& report, bool Imprime, const QString& NomeArquivo,
                         WeighingReportTicketSource& source, const TicketRequest& request, QWidget* parent)
{
    selfContained(report, TicketLayout::G, Imprime, NomeArquivo, parent, [&] {
        TicketSheet sheet(report, request.numbers);
        TwoColumnLayout(TwoColumnLayout::Variant::File, sheet, source).write(request.lotId);
    });
}

bool printTicket(TicketLayout layout, TextReport& report, TicketDataSource& source, const TicketRequest& request,
                 QWidget* parent, CarcassRange* range)
{
    switch (layout) {
    case TicketLayout::I:
        return slaughterOrderTicket(SlaughterOrderVariant::I, report, true, QString(), source, request, parent);
    case TicketLayout::J:
        return slaughterOrderTicket(SlaughterOrderVariant::J, report, true, QString(), source, request, parent);
    default:
        break;
    }
    setTicketPage(report, layout);
    report.open();
    CloseGuard guard(report);
    CarcassRange covered;
    switch (layout) {
    case TicketLayout::K:
        covered = ImprimeRomaneioLayoutK(report, source, request);
        break;
    case TicketLayout::L:
        covered = ImprimeRomaneioLayoutL(report, source, request);
        break;
    case TicketLayout::G:
        ImprimeRomaneioLayoutG(report, source, request);
        break;
    default:
        covered = ImprimeRomaneioPadrao(report, source, request);
        break;
    }
    // Set before the dialog, so the caller gets the range even when printing is cancelled; if the
    // layout throws, the old value stays. G fills no range, and copying would overwrite the
    // caller's with zeros.
    if (range && layout != TicketLayout::G)
        *range = covered;
    // The dialog comes after the drawing, when the pages exist, and before the report is closed.
    const bool confirmed = report.setup(parent);
    guard.close();
    return confirmed;
}

// `Imprime` is false on each path, so no dialog opens and no parent widget is needed. K and L fall
// into the default branch and are written as the default file.
void writeTicketFile(TicketLayout layout, TextReport& report, TicketDataSource& source, const TicketRequest& request,
                     const QString& path)
{
    switch (layout) {
    case TicketLayout::I:
        ImprimeRomaneioLayoutI(report, false, path, source, request);
        break;
    case TicketLayout::J:
        ImprimeRomaneioLayoutJ(report, false, path, source, request);
        break;
    case TicketLayout::G:
        GeraRomaneioLayoutG(report, false, path, source, request);
        break;
    default:
        GeraRomaneioPadrao(report, false, path, source, request);
        break;
    }
}

QString ticketText(TicketLayout layout, TicketDataSource& source, const TicketRequest& request, bool fileVariant)
{
    TextReport report;
    setTicketPage(report, layout);
    report.open();
    TicketSheet sheet(report, request.numbers);
    switch (layout) {
    case TicketLayout::Default:
    case TicketLayout::K:
    case TicketLayout::L: {
        TicketRequest own = request;
        FamilyMember member = layout == TicketLayout::K ? FamilyMember::K
                              : layout == TicketLayout::L ? FamilyMember::L
                                                          : FamilyMember::Default;
        // Mirrors GeraRomaneioPadrao(): K and L also become ToFile, and the requested last carcass
        // is ignored, so the text matches what the file would hold.
        if (fileVariant) {
            member = FamilyMember::ToFile;
            own.lastCarcass = 0;
        }
        DefaultFamilyLayout(member, sheet, source).write(own.lotId, own.companyCode, own.lastCarcass);
        break;
    }
    case TicketLayout::I:
    case TicketLayout::J:
        SlaughterOrderLayout(layout == TicketLayout::I ? SlaughterOrderVariant::I : SlaughterOrderVariant::J, sheet,
                             source)
            .write(request.lotId);
        break;
    case TicketLayout::G:
        TwoColumnLayout(fileVariant ? TwoColumnLayout::Variant::File : TwoColumnLayout::Variant::Print, sheet, source)
            .write(request.lotId);
        break;
    }
    // The text is read after the close, from a report that never reached setup() or
    // writeTextFile().
    report.close();
    return report.toText();
}

}  // namespace purchase_orders::tickets
