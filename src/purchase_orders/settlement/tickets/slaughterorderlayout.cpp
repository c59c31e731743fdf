/*
 * Prints the ticket of one slaughter lot, with its columns taken from one of two sets of tables
 * picked by the variant. A table entry holds a position, a title and pointers to the functions
 * that turn a record into a cell, so the printing loops are shared and a column is added or moved
 * in its table. write() loads the header data and prepares its texts, gives the sheet header() as
 * its new-page handler, then prints the carcass list and the summary. The summary goes on from the
 * row where the list stopped, so the two must run in that order.
 */
#include "purchase_orders/settlement/tickets/slaughterorderlayout.h"

#include "framework/textroutines.h"

#include <vector>

namespace purchase_orders::tickets {

using platform::textprint::TextStyle;
using platform::textprint::TextStyles;

namespace {

constexpr int kSeparatorWidth = 90;

/// A column of the carcass list: a number in a mask or a text.
struct CarcassColumn {
    int column;
    const char* title;
    bool bold;
    // Decides which accessor is called: with a mask, number must be set; with null, text must be
    // set. The unused one stays null and is never called.
    const NumberMask* mask;
    double (*number)(const SlaughterOrderCarcass&);
    QStringView (*text)(const SlaughterOrderCarcass&);
};

// Unlike a carcass column, each cell here is a finished text: the function gets the sheet as well,
// because number formatting goes through it.
struct SummaryColumn {
    int column;
    const char* title;
    QString (*value)(const SlaughterOrderSummaryRow&, const TicketSheet&);
    /// The total row's cell; null when the column has none.
    QString (*total)(const SlaughterOrderSummaryTotals&, const TicketSheet&);
    // Affects the total row only; titles and summary rows print this column in the normal style.
    bool boldTotal = false;
};

using Carcass = SlaughterOrderCarcass;

// an empty slaughter sequence prints as 0
double sequence(const Carcass& c) { return c.sequenciaAbate.value_or(0); }
double band1(const Carcass& c) { return c.peso1; }
double band2(const Carcass& c) { return c.peso2; }
double weight(const Carcass& c) { return c.pesoTotal; }
double band1Net(const Carcass& c) { return c.peso1Descontado; }
double band2Net(const Carcass& c) { return c.peso2Descontado; }
double weightNet(const Carcass& c) { return c.pesoTotalDescontado; }
double arrobas(const Carcass& c) { return c.pesoArroba; }
// The accessors return views into the carcass's own strings, so the record must outlive the put
// that uses them. The cut at 10 fills columns 5 to 14, right up to BANDA1 at 15.
QStringView species10(const Carcass& c) { return QStringView(c.especie).left(10); }
QStringView typification9(const Carcass& c) { return QStringView(c.classificacao).left(9); }
// In layout J this starts at column 73, so 17 characters end at 89, inside the 90-column line.
QStringView weightClass17(const Carcass& c) { return QStringView(c.faixaPeso).left(17); }

// The titles BANDA1, BANDA2 and PESO appear twice: the normal ones hold the gross weights, the
// bold ones the discounted weights, and bold is all that tells them apart. Weights stand 7 columns
// apart and "000.00" gives 6 characters, leaving one blank; 1234.5 widens to "1234,50" and takes
// all 7. Only the addresses of the masks are stored, so this table does not depend on the masks
// being constructed first.
const std::vector<CarcassColumn> kCarcassJ = {
    {1, "SEQ", false, &masks::Three, sequence, nullptr},
    {5, "DESCRICAO", false, nullptr, nullptr, species10},
    {15, "BANDA1", false, &masks::ThreeTwo, band1, nullptr},
    {22, "BANDA2", false, &masks::ThreeTwo, band2, nullptr},
    {29, "PESO", false, &masks::ThreeTwo, weight, nullptr},
    {36, "BANDA1", true, &masks::ThreeTwo, band1Net, nullptr},
    {43, "BANDA2", true, &masks::ThreeTwo, band2Net, nullptr},
    {50, "PESO", true, &masks::ThreeTwo, weightNet, nullptr},
    {57, "@/CAB", false, &masks::TwoTwo, arrobas, nullptr},
    {63, "DESTINO", false, nullptr, nullptr, typification9},
    {73, "CLASSIFICACAO", false, nullptr, nullptr, weightClass17},
};

const std::vector<CarcassColumn> kCarcassI = {
    {1, "SEQ", false, &masks::Three, sequence, nullptr},
    {5, "DESCRICAO", false, nullptr, nullptr, species10},
    {15, "BANDA1", false, &masks::ThreeTwo, band1, nullptr},
    {22, "BANDA2", false, &masks::ThreeTwo, band2, nullptr},
    {29, "PESO", false, &masks::ThreeTwo, weight, nullptr},
    {36, "@/CAB", false, &masks::TwoTwo, arrobas, nullptr},
    {44, "CLASSIFICACAO", false, nullptr, nullptr, weightClass17},
};

QString sumSpecies(const SlaughterOrderSummaryRow& r, const TicketSheet&) { return r.especie.left(8); }
QString sumTypification(const SlaughterOrderSummaryRow& r, const TicketSheet&) { return r.destino.left(9); }
QString sumClass(const SlaughterOrderSummaryRow& r, const TicketSheet&) { return r.classificacao.left(17); }
QString sumHeads(const SlaughterOrderSummaryRow& r, const TicketSheet& s) { return s.number(r.qtdeCabecas, masks::Four); }
QString sumGross(const SlaughterOrderSummaryRow& r, const TicketSheet& s) { return s.number(r.pesoBruto, masks::FourTwo); }
QString sumShrink(const SlaughterOrderSummaryRow& r, const TicketSheet& s)
{
    return s.number(r.quebraPeso, masks::ThreeTwo);
}
QString sumNet(const SlaughterOrderSummaryRow& r, const TicketSheet& s) { return s.number(r.pesoLiquido, masks::FourTwo); }
QString sumAverage(const SlaughterOrderSummaryRow& r, const TicketSheet& s) { return s.number(r.mediaKg, masks::ThreeTwo); }
QString sumAverageArrobas(const SlaughterOrderSummaryRow& r, const TicketSheet& s)
{
    return s.number(r.mediaKgArroba, masks::TwoTwo);
}
// Layout I divides by 15 as it prints; the mask rounds.
QString sumGrossArrobas(const SlaughterOrderSummaryRow& r, const TicketSheet& s)
{
    // A gross weight of 4500 gives 300, which the mask shows whole as "300,00"; the column has 8
    // positions before the next one at 54.
    return s.number(r.pesoBruto / 15, masks::TwoTwo);
}

// Ignores both arguments; they are there to fit the signature of the total pointer. The label sits
// in the column just before the head count.
QString totalLabel(const SlaughterOrderSummaryTotals&, const TicketSheet&) { return QStringLiteral("TOTAL:"); }
QString totalHeads(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.qtdeCabecasTotal, masks::Four);
}
QString totalGross(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.pesoBrutoTotal, masks::FourTwo);
}
QString totalShrink(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.quebraPesoTotal, masks::ThreeTwo);
}
QString totalNet(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.pesoLiquidoTotal, masks::FourTwo);
}
QString totalAverage(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.mediaKgTotal, masks::ThreeTwo);
}
QString totalGrossArrobas(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    return s.number(t.pesoBrutoTotal / 15, masks::TwoTwo);
}
QString totalAverageArrobas(const SlaughterOrderSummaryTotals& t, const TicketSheet& s)
{
    // Derived here from the average in kilograms, while the rows take their average in arrobas
    // ready from the source: 247.5 / 15 prints as "16,50".
    return s.number(t.mediaKgTotal / 15, masks::TwoTwo);
}

const std::vector<SummaryColumn> kSummaryJ = {
    {1, "ESPECIE", sumSpecies, nullptr},
    {9, "DESTINO", sumTypification, nullptr},
    {19, "CLASSIFICACAO", sumClass, totalLabel, true},
    {37, "CBCS", sumHeads, totalHeads},
    {42, "PESO BRUTO", sumGross, totalGross},
    {54, "QUEBRA", sumShrink, totalShrink},
    {62, "PESO LIQUIDO", sumNet, totalNet},
    {76, "MED. KG", sumAverage, totalAverage},
    {84, "MED. @", sumAverageArrobas, nullptr},
};

const std::vector<SummaryColumn> kSummaryI = {
    {1, "ESPECIE", sumSpecies, nullptr},
    {9, "CLASSIFICACAO", sumClass, totalLabel, true},
    {27, "CBCS", sumHeads, totalHeads},
    {32, "PESO BRUTO", sumGross, totalGross},
    {46, "@", sumGrossArrobas, totalGrossArrobas},
    {54, "MED. KG", sumAverage, totalAverage},
    {62, "MED. @", sumAverageArrobas, totalAverageArrobas},
};

QStringView separator()
{
    // Static because the function returns a view: a local string would be gone before the caller
    // printed it.
    static const QString line = framework::Replica(QLatin1Char('-'), kSeparatorWidth);
    return line;
}

TextStyles boldIf(bool bold) { return bold ? TextStyles(TextStyle::Bold) : TextStyles(); }

}  // namespace

// Sheet and source are kept as references and must outlive the layout.
SlaughterOrderLayout::SlaughterOrderLayout(SlaughterOrderVariant variant, TicketSheet& sheet,
                                           SlaughterOrderTicketSource& source)
    : m_variant(variant)
    , m_sheet(sheet)
    , m_source(source)
{
}

void SlaughterOrderLayout::write(double lotId)
{
    m_header = m_source.slaughterOrderHeader(lotId);
    if (m_variant == SlaughterOrderVariant::J) {
        m_producer = m_header.pecuarista;
        m_property = m_header.fazenda;
        m_city = m_header.cidade;
    } else {
        // Layout I names the producer, property and city of the settlement
        // or receiving of this ticket's own lot.
        const LotHeader lot = m_source.lotHeader(lotId).value_or(LotHeader{});
        // A lot without a header falls back to a default LotHeader, so the ticket is still
        // printed.
        m_producer = lot.pecuarista;
        m_property = lot.propriedade;
        m_city = lot.cidade;
    }
    // Every page repeats the header: its texts are made once.
    m_lotText = m_sheet.number(m_header.lote, masks::Five);
    // An invalid date becomes an empty text, which leaves its place in the header blank.
    m_slaughterDate = formatDate(m_header.dataAbate);
    m_printDate = formatDate(m_header.dataImpressa);
    // Set only after the texts above are ready, since header() reads them from the members. The
    // handler captures this and is not removed at the end of write(), so the layout must still
    // exist whenever the sheet can start a page.
    m_sheet.setNewPageHandler([this] { header(); });
    header();

    carcasses(m_source.slaughterOrderCarcasses(lotId));
    summary(lotId);
}

void SlaughterOrderLayout::header()
{
    m_sheet.putAt(1, 2, m_header.razaoEmpresa, TextStyle::Expanded);
    m_sheet.putAt(2, 25, QStringLiteral("ROMANEIO DE ABATE"), TextStyle::Expanded);
    m_sheet.putAt(3, 1, QStringLiteral("LOTE......:"));
    // The mask pads to five digits: lot 482 reads "00482".
    m_sheet.putAt(3, 13, m_lotText);
    m_sheet.putAt(3, 20, QStringLiteral("DATA:"));
    m_sheet.putAt(3, 27, m_slaughterDate);
    m_sheet.putAt(3, 50, QStringLiteral("IMPRESSO EM:"));
    m_sheet.putAt(3, 63, m_printDate);
    m_sheet.putAt(4, 1, QStringLiteral("PECUARISTA:"));
    // 36 characters from column 13 end at 48, one short of the label at column 50 with its blank;
    // the property and buyer below are cut the same way.
    m_sheet.putAt(4, 13, m_producer.left(36));
    m_sheet.putAt(4, 50, QStringLiteral("USUARIO....:"));
    m_sheet.putAt(4, 63, m_header.usuario);
    m_sheet.putAt(5, 1, QStringLiteral("FAZENDA...:"));
    m_sheet.putAt(5, 13, m_property.left(36));
    m_sheet.putAt(5, 50, QStringLiteral("CIDADE.....:"));
    m_sheet.putAt(5, 63, m_city.left(24));
    m_sheet.putAt(6, 1, QStringLiteral("COMPRADOR.:"));
    m_sheet.putAt(6, 13, m_header.assessor.left(36));
    m_sheet.putAt(6, 50, QStringLiteral("CONTRATO...:"));
    m_sheet.putAt(6, 63, m_header.contrato);
    m_sheet.putAt(7, 1, separator());
    // Puts the body right below the seven header rows, both on the first page and when a page
    // break calls this in the middle of the list or the summary.
    m_sheet.setRow(8);
}

void SlaughterOrderLayout::carcasses(const std::vector<SlaughterOrderCarcass>& list)
{
    const std::vector<CarcassColumn>& columns = m_variant == SlaughterOrderVariant::J ? kCarcassJ : kCarcassI;
    m_sheet.setRow(8);
    for (const CarcassColumn& column : columns)
        m_sheet.put(column.column, QLatin1String(column.title), boldIf(column.bold));
    m_sheet.next();
    m_sheet.put(1, separator());
    m_sheet.next();
    // After a page break the list goes on under the repeated header, without titles.
    for (const SlaughterOrderCarcass& carcass : list) {
        for (const CarcassColumn& column : columns) {
            // Follows the rule of CarcassColumn: the mask tells number columns from text columns.
            if (column.mask)
                m_sheet.putNumber(column.column, column.number(carcass), *column.mask, boldIf(column.bold));
            else
                m_sheet.put(column.column, column.text(carcass), boldIf(column.bold));
        }
        m_sheet.next();
        // Checked between carcasses and not between columns, so the cells of one carcass stay on
        // the same row.
        m_sheet.check();
    }
    m_sheet.put(1, separator());
    m_sheet.next();
}

void SlaughterOrderLayout::summary(double lotId)
{
    const std::vector<SummaryColumn>& columns = m_variant == SlaughterOrderVariant::J ? kSummaryJ : kSummaryI;
    m_sheet.check();
    m_sheet.next();  // one row left empty
    m_sheet.put(36, QStringLiteral("RESUMO DO ROMANEIO"), TextStyle::Bold);
    m_sheet.next();
    for (const SummaryColumn& column : columns)
        m_sheet.put(column.column, QLatin1String(column.title));
    m_sheet.next();
    for (const SlaughterOrderSummaryRow& row : m_source.slaughterOrderSummary(lotId)) {
        // Checked before each row, so the first one is also tested after the titles have taken
        // their rows.
        m_sheet.check();
        for (const SummaryColumn& column : columns)
            m_sheet.put(column.column, column.value(row, m_sheet));
        m_sheet.next();
    }
    m_sheet.put(1, separator());
    m_sheet.next();
    m_sheet.check();
    // The totals come from the source and are not added up from the rows printed above; a change
    // to how the rows are selected has to be matched there.
    const SlaughterOrderSummaryTotals totals = m_source.slaughterOrderTotals(lotId);
    for (const SummaryColumn& column : columns) {
        // Columns without a total function are skipped, leaving their place in the total row
        // blank.
        if (column.total)
            m_sheet.put(column.column, column.total(totals, m_sheet), boldIf(column.boldTotal));
    }
    m_sheet.next();
}

}  // namespace purchase_orders::tickets
