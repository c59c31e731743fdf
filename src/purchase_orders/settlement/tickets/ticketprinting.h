#pragma once

#include "platform/textprint/textreport.h"
#include "purchase_orders/settlement/tickets/ticketnumbers.h"
#include "purchase_orders/settlement/tickets/ticketrows.h"
#include "purchase_orders/settlement/tickets/ticketsources.h"

#include <optional>

class QWidget;

namespace purchase_orders::tickets {

/// The text layouts of the weighing ticket.
enum class TicketLayout { Default, K, L, I, J, G };

/// The layout the ticket button prints for the configured
/// CONFIG_XARVO.LAYOUT_ROMANEIO_ORDEM_COMPRA (compared in upper case):
/// "LAYOUT_K", "LAYOUT_L", "LAYOUT_I", "LAYOUT_J", "LAYOUT_G" their own, any
/// other value the default layout; empty for "LAYOUT_H", "LAYOUT_M" and
/// "LAYOUT_N", which are not text layouts.
std::optional<TicketLayout> printLayoutFor(const QString& configured);

/// The layout of the settlement's ticket files: I, J and G their own,
/// "LAYOUT_H" none, every other value (K and L included) the default layout.
std::optional<TicketLayout> fileLayoutFor(const QString& configured);

/// What a ticket is asked for.
struct TicketRequest {
    double lotId = 0;
    /// The company whose name heads the ticket (variant "LAYOUT_A", layout L).
    double companyCode = 0;
    /// The last carcass weighing the ticket covers (`ultima_cabeca`); 0 takes
    /// the last weighing of the lot.
    double lastCarcass = 0;
    NumberFormat numbers;
};

// The layout routines. Those without `Imprime` write on a report that their
// caller has opened and will close; the others open it, end with the print
// dialog (`Imprime`) or the text file `NomeArquivo`, and close it in every
// case, also when they fail (a failed ticket writes no file).
CarcassRange ImprimeRomaneioPadrao(platform::textprint::TextReport& report, DefaultTicketSource& source,
                                   const TicketRequest& request);
CarcassRange ImprimeRomaneioLayoutK(platform::textprint::TextReport& report, DefaultTicketSource& source,
                                    const TicketRequest& request);
CarcassRange ImprimeRomaneioLayoutL(platform::textprint::TextReport& report, DefaultTicketSource& source,
                                    const TicketRequest& request);
void ImprimeRomaneioLayoutG(platform::textprint::TextReport& report, WeighingReportTicketSource& source,
                            const TicketRequest& request);
void GeraRomaneioPadrao(platform::textprint::TextReport& report, bool Imprime, const QString& NomeArquivo,
                        DefaultTicketSource& source, const TicketRequest& request, QWidget* parent = nullptr);
void ImprimeRomaneioLayoutI(platform::textprint::TextReport& report, bool Imprime, const QString& NomeArquivo,
                            SlaughterOrderTicketSource& source, const TicketRequest& request,
                            QWidget* parent = nullptr);
void ImprimeRomaneioLayoutJ(platform::textprint::TextReport& report, bool Imprime, const QString& NomeArquivo,
                            SlaughterOrderTicketSource& source, const TicketRequest& request,
                            QWidget* parent = nullptr);
void GeraRomaneioLayoutG(platform::textprint::TextReport& report, bool Imprime, const QString& NomeArquivo,
                         WeighingReportTicketSource& source, const TicketRequest& request,
                         QWidget* parent = nullptr);

/// Sets the page a layout prints on: 66 rows, 90 columns (layout G: 80,
/// printed 93 wide), six rows per inch, 12 characters per inch for I and J.
void setTicketPage(platform::textprint::TextReport& report, TicketLayout layout);

/// The ticket button's path: the page, `Abrir`, the layout, the print
/// dialog (printer, copies, pages, preview) and `Fechar`, which runs also
/// when the layout fails. False when the dialog was cancelled. The default
/// family's layouts give the carcass range they covered in \a range (the
/// detail form's `primeira_cabeca` and `ultima_cabeca`); I, J and G leave it.
bool printTicket(TicketLayout layout, platform::textprint::TextReport& report, TicketDataSource& source,
                 const TicketRequest& request, QWidget* parent = nullptr, CarcassRange* range = nullptr);

/// The settlement's path: the ticket written into the text file \a path
/// with the file variant of \a layout (see fileLayoutFor()). Throws
/// std::runtime_error when the file cannot be written.
void writeTicketFile(TicketLayout layout, platform::textprint::TextReport& report, TicketDataSource& source,
                     const TicketRequest& request, const QString& path);

/// The ticket as its text file holds it, without printing or writing
/// anything: the print variant of \a layout, or the file variant.
QString ticketText(TicketLayout layout, TicketDataSource& source, const TicketRequest& request, bool fileVariant);

}  // namespace purchase_orders::tickets
