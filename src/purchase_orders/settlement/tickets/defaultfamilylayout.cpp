/*
 * Writes a slaughter lot's weighing ticket as rows of fixed-column text on a sheet: header, one
 * entry per carcass, totals and a closing summary. One class serves four tickets: a constant
 * profile picked at construction holds their differences, and three of the four also change form
 * with a variant string read from the source for each ticket. The write() call sets the lot, the
 * variant and the carcass range first, because the drawing helpers read them as shared state. The
 * helpers continue from the sheet's current row, so each has to leave it where the next one
 * expects it.
 */
#include "purchase_orders/settlement/tickets/defaultfamilylayout.h"

#include "framework/textroutines.h"

#include <array>
#include <stdexcept>

namespace purchase_orders::tickets {

using framework::AlinhaDireita;
using framework::Centraliza;
using framework::Replica;

/// What tells the members of the family apart.
struct DefaultFamilyLayout::Profile {
    int headerPlacement;              ///< index into the header table's columns
    bool companyLineAlways;           ///< layout L: the company heads every ticket
    bool honoursVariant;              ///< reads CONFIG_XARVO.layout_pesagem_carcaca
    int abbreviationColumn;           ///< typification abbreviation of a carcass row
    bool sequenceColumn;              ///< slaughter-record sequence at column 71
    // The masks are held by reference, so whatever is bound here must live as long as the static
    // profile table.
    const NumberMask& groupedWeight;  ///< weights where the default layout groups thousands
    const NumberMask& headCount;      ///< "QUANT. DE ANIMAIS:" of the totals rows
    const NumberMask& tableQuantity;  ///< "QTD." of the tables
    const NumberMask& wideClassificationQuantity;  ///< "QTD." of the "LAYOUT_B" classification table
    const NumberMask& pieceCount;     ///< "Total Pecas: "
    // Handed on to the typification, quality and combined totals; the classification totals take
    // no such argument.
    BandCounting counting;
    // Selects the titled carcass list, the extra arroba line of each species and the priced
    // classification table.
    bool layoutL;
};

namespace {

// Declared ahead because the constructor needs it; the table itself stands at the end, in the same
// unnamed namespace.
const std::array<DefaultFamilyLayout::Profile, 4>& profiles();

enum class HeaderField { Pecuarista, Lote, Propriedade, Sequencia, OrdemCompra, Cidade, Uf, Quantidade, Especie,
                         Data, Hora, Destino, Obs };

/// The lot header of the family: row offsets from the first header row
/// (-1: not printed), label and value columns, for the default layout, the
/// ticket file, K and L in that order.
struct HeaderEntry {
    HeaderField field;
    const char* label;
    std::array<int, 4> offset;
    // Columns count from 1. The columns of an entry whose offset is -1 are not used.
    std::array<int, 4> labelColumn;
    std::array<int, 4> valueColumn;
};

// With placement 0 and the header starting at row 2, "UF:" has offset 3 and lands on row 5, its
// label at column 65 and its value at 70. In the other placements DATA and HORA share one row, at
// columns 35 and 65. OBS has the highest offset of every placement, which leaves the row below it
// free for long notes; a new entry must keep it so.
constexpr HeaderEntry kHeader[] = {
    {HeaderField::Pecuarista, "PECUARISTA:", {0, 0, 0, 0}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Lote, "LOTE:", {0, 0, 0, 0}, {65, 65, 65, 65}, {70, 70, 70, 70}},
    {HeaderField::Propriedade, "PROPRIEDADE:", {1, 1, 1, 1}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Sequencia, "SEQUENCIA:", {1, -1, -1, -1}, {60, 60, 60, 60}, {70, 70, 70, 70}},
    {HeaderField::OrdemCompra, "OC:", {2, 1, 1, 1}, {65, 65, 65, 65}, {70, 70, 70, 70}},
    {HeaderField::Cidade, "CIDADE:", {2, 2, 2, 2}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Uf, "UF:", {3, 2, 2, 2}, {65, 65, 65, 65}, {70, 70, 70, 70}},
    {HeaderField::Quantidade, "QUANTIDADE:", {3, 3, 3, 3}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Especie, "ESPECIE:", {4, 4, 4, 4}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Data, "DATA:", {4, 3, 3, 3}, {65, 35, 35, 35}, {70, 41, 41, 41}},
    {HeaderField::Hora, "HORA:", {5, 3, 3, 3}, {65, 65, 65, 65}, {70, 70, 70, 70}},
    {HeaderField::Destino, "DESTINO:", {5, 5, -1, 5}, {1, 1, 1, 1}, {14, 14, 14, 14}},
    {HeaderField::Obs, "OBS:", {6, 6, 5, 6}, {1, 1, 1, 1}, {14, 14, 14, 14}},
};

// The lot's start date wins when it is filled in, and a blank one falls back to the slaughter
// date. Text that is not a date throws, which ends the ticket with part of the header already on
// the sheet.
QString lotDate(const LotHeader& lot)
{
    const QString text = lot.dataInicio.trimmed();
    if (text.isEmpty())
        return formatDate(lot.dataAbate);
    // The day comes first: 5/3/2024 is 5 March.
    const QDate date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(text).toStdString());
    return formatDate(date);
}

QString headerValue(HeaderField field, const LotHeader& lot)
{
    switch (field) {
    case HeaderField::Pecuarista: return lot.pecuarista;
    case HeaderField::Lote: return lot.numeroLote;
    case HeaderField::Propriedade: return lot.propriedade;
    case HeaderField::Sequencia: return lot.sequencia;
    case HeaderField::OrdemCompra: return lot.ordemCompra;
    case HeaderField::Cidade: return lot.cidade;
    case HeaderField::Uf: return lot.uf;
    case HeaderField::Quantidade: return lot.cabecas;
    case HeaderField::Especie: return lot.especie;
    case HeaderField::Data: return lotDate(lot);
    // A blank start time prints as midnight, whereas a blank start date is replaced by another
    // date.
    case HeaderField::Hora: return lot.horaInicio.trimmed().isEmpty() ? QStringLiteral("00:00") : formatTime(lot.horaInicio);
    case HeaderField::Destino: return lot.descricaoDestino;
    case HeaderField::Obs: return lot.observacoes;
    }
    return QString();
}

// The notes fit one row below 76 characters; longer notes go on on the
// next row, from character 76 up to the page's last column (the value
// column is 14 on the 90-column page).
constexpr int kNotesRowLength = 75;
// Columns 14 to 90, both included, hold 77 characters. Notes are therefore cut after 75 + 77 = 152
// characters: of a note of 160, the last 8 are not printed.
constexpr int kNotesRestLength = 90 - 13;

TableCell left(QStringView text, int width) { return {text, width, false}; }
TableCell right(QStringView text, int width) { return {text, width, true}; }
// The cell carries the value and a pointer to its mask instead of text, so the mask must outlive
// the cell.
TableCell number(double value, const NumberMask& mask, int width) { return {{}, width, true, &mask, value}; }

}  // namespace

// The member's numeric value is the index of its profile, so the enumerators must keep the order
// of the rows in profiles(). A value past the fourth row throws std::out_of_range.
DefaultFamilyLayout::DefaultFamilyLayout(FamilyMember member, TicketSheet& sheet, DefaultTicketSource& source)
    : m_profile(profiles().at(static_cast<size_t>(member)))
    , m_sheet(sheet)
    , m_source(source)
{
}

// False for every value when the profile ignores the configuration. The comparison is exact, so a
// variant that is unknown or in another letter case matches nothing and the ticket takes its plain
// form.
bool DefaultFamilyLayout::variantIs(const char* value) const
{
    return m_profile.honoursVariant && m_variant == QLatin1String(value);
}

// The cells of the combined table, used by LAYOUT_D, add up to 78 characters, more than the
// shorter line would cover.
QString DefaultFamilyLayout::separator()
{
    return Replica(QLatin1Char('-'), variantIs("LAYOUT_D") ? 80 : 74);
}

// Returns the range of carcass ids that the totals were asked for. The order matters: the variant
// decides the company line and the row form, and the range must be known before the first total is
// read.
CarcassRange DefaultFamilyLayout::write(double lotId, double companyCode, double lastCarcass)
{
    m_lot = lotId;
    // The configuration is read once a ticket: every row of it follows the
    // same variant.
    m_variant = m_profile.honoursVariant ? m_source.weighingVariant() : QString();
    // The cache lasts for one ticket, so the next one reads the abbreviations afresh.
    m_abbreviations.clear();
    const QString company = m_source.companyName(companyCode);
    m_sheet.setRow(1);
    m_singleWeighing = 0;
    // The company line moves the header down by one row: its first row is 3 with the line and 2
    // without it.
    if (m_profile.companyLineAlways || variantIs("LAYOUT_A")) {
        m_sheet.putAt(1, 1, Centraliza(company.left(30), 80));
        m_sheet.setRow(2);
    }
    header(m_source.lotHeader(lotId), m_sheet.row() + 1);

    const std::vector<CarcassWeighing> list = m_source.carcasses(lotId);
    // The range comes from the two ends of the list, so it spans the lot only if the carcasses
    // arrive in ascending id order. For ids 101 to 140, a lastCarcass of 0 gives 101 to 140, and
    // 120 gives 101 to 120. The argument bounds the totals only; the rows below still follow the
    // whole list. An empty list gives a first id of 0.
    m_range.last = lastCarcass != 0 ? lastCarcass : (list.empty() ? 0 : list.back().id);
    m_range.first = list.empty() ? 0 : list.front().id;
    // A ticket with an odd number of carcasses ends with this flag still set. Without the reset,
    // the next ticket on the same object would begin in the right half of a row.
    m_twoUpLeftFilled = false;
    m_twoUpOffset = 0;

    if (m_profile.layoutL)
        carcassTitles();
    const bool twoUp = variantIs("LAYOUT_A");
    for (const CarcassWeighing& carcass : list) {
        m_sheet.check();
        if (m_profile.layoutL)
            carcassRowL(carcass);
        else if (twoUp)
            carcassRowTwoUp(carcass);
        else
            carcassRow(carcass);
    }
    // After an odd number of carcasses the last row is half full and the sheet has not moved on;
    // the separator would be written over it. With five carcasses, the fifth stands alone on the
    // third row.
    if (m_twoUpLeftFilled)
        m_sheet.next();
    m_sheet.check();
    m_sheet.put(1, separator());
    m_sheet.check();
    if (!m_profile.layoutL && (variantIs("LAYOUT_B") || variantIs("LAYOUT_C") || variantIs("LAYOUT_D")))
        pieceCount();

    m_sheet.next();
    m_sheet.check();
    m_sheet.next();
    m_sheet.put(1, Centraliza(QStringLiteral("TOTAL GERAL"), 80));
    m_sheet.next();
    m_sheet.check();

    // LAYOUT_A, LAYOUT_C and unrecognised variants all end in the narrow species blocks; only
    // LAYOUT_B widens them, and only LAYOUT_D replaces them with a single table.
    if (m_profile.layoutL)
        speciesBlocks(false);
    else if (variantIs("LAYOUT_B"))
        speciesBlocks(true);
    else if (variantIs("LAYOUT_D"))
        combinedTable();
    else
        speciesBlocks(false);
    summary();
    return m_range;
}

// A lot that was not found still prints its labels, with the values of a default-constructed
// header, so the rows below keep their places.
void DefaultFamilyLayout::header(const std::optional<LotHeader>& lot, int firstRow)
{
    const LotHeader values = lot.value_or(LotHeader{});
    const size_t placement = static_cast<size_t>(m_profile.headerPlacement);
    // Tracks the lowest row written instead of the last one visited, since the table is not sorted
    // by row in every placement: in the ticket file ESPECIE at offset 4 comes before DATA at
    // offset 3.
    int lastRow = firstRow;
    for (const HeaderEntry& entry : kHeader) {
        const int offset = entry.offset.at(placement);
        if (offset < 0)
            continue;
        const int row = firstRow + offset;
        const int valueColumn = entry.valueColumn.at(placement);
        m_sheet.putAt(row, entry.labelColumn.at(placement), QLatin1String(entry.label));
        const QString value = headerValue(entry.field, values);
        // A note of exactly 75 characters stays on one row; one of 100 is split into 75 and 25,
        // and the separator then moves down by one row.
        if (entry.field == HeaderField::Obs && value.size() > kNotesRowLength) {
            m_sheet.putAt(row, valueColumn, value.left(kNotesRowLength));
            m_sheet.putAt(row + 1, valueColumn, value.mid(kNotesRowLength, kNotesRestLength));
            lastRow = std::max(lastRow, row + 1);
        } else {
            m_sheet.putAt(row, valueColumn, value);
            lastRow = std::max(lastRow, row);
        }
    }
    m_sheet.setRow(lastRow);
    m_sheet.next();
    m_sheet.put(1, separator());
    m_sheet.next();
}

// These columns are the ones carcassRowL() writes its values to, so the two must change together.
void DefaultFamilyLayout::carcassTitles()
{
    static const std::pair<int, const char*> titles[] = {
        {1, "Seq."}, {7, "Especie"}, {20, "Banda A"}, {29, "Peso A"}, {38, "Banda B"},
        {46, "Peso B"}, {53, "="}, {56, "Total(KG)"}, {68, "Peso @"}};
    for (const auto& [column, title] : titles)
        m_sheet.put(column, QLatin1String(title));
    m_sheet.next();
    m_sheet.put(1, separator());
    m_sheet.next();
}

// The returned view points into the cached string and is good only until write() clears the cache.
QStringView DefaultFamilyLayout::abbreviation(const CarcassWeighing& carcass)
{
    // A ticket asks once for each typification its carcasses name.
    auto known = m_abbreviations.find(carcass.idTipificacao);
    if (known == m_abbreviations.end()) {
        std::optional<QString> abbreviation = m_source.typificationAbbreviation(carcass.idTipificacao);
        // A missing typification and the abbreviation "N" are both stored as empty text. Callers
        // then print nothing, and the source is not asked again for that id.
        if (!abbreviation || *abbreviation == QLatin1String("N"))
            abbreviation = QString();
        known = m_abbreviations.emplace(carcass.idTipificacao, std::move(*abbreviation)).first;
    }
    return known->second;
}

namespace {

// Only the exact text "U" counts; an empty, longer or lower-case value is treated as two weighed
// pieces.
bool weighedAsOnePiece(const CarcassWeighing& carcass)
{
    return carcass.pesagemUnica.size() == 1 && carcass.pesagemUnica.front() == QLatin1Char('U');
}

}  // namespace

// A carcass weighed as one piece is numbered by a counter of its own, starting at 1 for each
// ticket, instead of by its carcass number. Its second number and weight stay blank, while the
// total keeps its column.
void DefaultFamilyLayout::carcassRow(const CarcassWeighing& carcass)
{
    const bool single = weighedAsOnePiece(carcass);
    m_sheet.putNumber(1, single ? ++m_singleWeighing : carcass.numeroCarcaca1, masks::Four);
    m_sheet.putNumber(9, carcass.peso, masks::ThreeTwo);
    if (!single) {
        m_sheet.putNumber(32, carcass.numeroCarcaca2, masks::Four);
        m_sheet.putNumber(40, carcass.peso2, masks::ThreeTwo);
    }
    m_sheet.put(47, QStringView(u"="));
    m_sheet.putNumber(49, carcass.total, masks::ThreeTwo);
    m_sheet.put(58, QStringView(carcass.especie).left(10));
    if (const QStringView sigla = abbreviation(carcass); !sigla.isEmpty())
        m_sheet.put(m_profile.abbreviationColumn, sigla.left(10));
    // Written after the abbreviation, which starts at column 68 in the only profile with this
    // column. That leaves three characters, 68 to 70, before the sequence begins.
    if (m_profile.sequenceColumn)
        m_sheet.putNumber(71, carcass.sequenciaAbateRegistro, masks::Four);
    m_sheet.next();
}

// Puts two carcasses side by side: the second repeats the columns of the first shifted by 39, so
// the totals stand at columns 27 and 66. The sheet advances only after the right half, and write()
// closes a row left half full. The species is cut to two characters to end before the abbreviation
// at column 37.
void DefaultFamilyLayout::carcassRowTwoUp(const CarcassWeighing& carcass)
{
    const int o = m_twoUpOffset;
    const bool single = weighedAsOnePiece(carcass);
    m_sheet.putNumber(1 + o, single ? ++m_singleWeighing : carcass.numeroCarcaca1, masks::Four);
    m_sheet.putNumber(6 + o, carcass.peso, masks::ThreeTwo);
    if (!single) {
        m_sheet.putNumber(13 + o, carcass.numeroCarcaca2, masks::Four);
        m_sheet.putNumber(18 + o, carcass.peso2, masks::ThreeTwo);
    }
    m_sheet.put(25 + o, QStringView(u"="));
    m_sheet.putNumber(27 + o, carcass.total, masks::ThreeTwo);
    m_sheet.put(34 + o, QStringView(carcass.especie).left(2));
    if (const QStringView sigla = abbreviation(carcass); !sigla.isEmpty())
        m_sheet.put(37 + o, sigla);
    if (!m_twoUpLeftFilled) {
        m_twoUpLeftFilled = true;
        m_twoUpOffset = 39;
    } else {
        m_twoUpLeftFilled = false;
        m_twoUpOffset = 0;
        m_sheet.next();
    }
}

// A single piece shows only its running number and weight ahead of the total; the item, species
// and second piece are left out.
void DefaultFamilyLayout::carcassRowL(const CarcassWeighing& carcass)
{
    if (weighedAsOnePiece(carcass)) {
        m_sheet.putNumber(1, ++m_singleWeighing, masks::Four);
        m_sheet.putNumber(6, carcass.peso, masks::ThreeTwo);
    } else {
        QVarLengthArray<QChar, 64> item;
        m_sheet.appendNumber(item, carcass.item, masks::Integer);
        // Pads the item to the five columns before the species, left-aligned: item 7 becomes "7"
        // and four blanks. A longer item is not cut.
        while (item.size() < 5)
            item.append(QLatin1Char(' '));
        m_sheet.put(1, QStringView(item.constData(), item.size()));
        m_sheet.put(7, QStringView(carcass.especie).left(10));
        m_sheet.putNumber(20, carcass.numeroCarcaca1, masks::Four);
        m_sheet.putNumber(29, carcass.peso, masks::ThreeTwo);
        m_sheet.putNumber(38, carcass.numeroCarcaca2, masks::Four);
        m_sheet.putNumber(46, carcass.peso2, masks::ThreeTwo);
    }
    m_sheet.put(53, QStringView(u"="));
    m_sheet.putNumber(56, carcass.total, masks::ThreeTwo);
    QVarLengthArray<QChar, 64> arrobas;
    m_sheet.appendNumber(arrobas, carcass.pesoArroba, masks::TwoTwo);
    // The length is given by hand and must match the literal, a blank and the sign.
    arrobas.append(QStringView(u" @").data(), 2);
    m_sheet.put(68, QStringView(arrobas.constData(), arrobas.size()));
    m_sheet.next();
}

// Starts on a new row because the separator still occupies the current one, and leaves its own row
// for write() to close. A head counts as two pieces, so 40 head print as 80. The species argument
// is 0, as in summary(), where the species blocks pass a real id.
void DefaultFamilyLayout::pieceCount()
{
    m_sheet.next();
    const LotTotals totals = m_source.lotTotals(m_lot, 0, m_range);
    m_sheet.put(1, QStringLiteral("Total Pecas: ") + m_sheet.number(totals.qtdeCabecasItens * 2, m_profile.pieceCount));
    // The count's seven characters end at column 20: the weight starts
    // one column further so that its blanks keep the count's last digit.
    m_sheet.put(21, m_sheet.right(totals.totalFinalItens, masks::Plain, 15) + QStringLiteral("  Kg"));
    m_sheet.put(42, QStringLiteral("Media Arroba: ") + m_sheet.right(totals.mediaArrobaItem, masks::Plain, 8));
}

// Fills the current row without advancing. The values are padded with leading blanks, so each
// field must begin after its label ends: "TOTAL:" takes columns 29 to 34 and its value 35 to 44.
// The caller passes the weight mask because the species blocks and the summary can differ in it.
void DefaultFamilyLayout::totalsRow(const LotTotals& totals, const NumberMask& weightMask)
{
    m_sheet.put(1, QStringLiteral("QUANT. DE ANIMAIS:"));
    m_sheet.put(20, m_sheet.right(totals.qtdeCabecas, m_profile.headCount, 7));
    m_sheet.put(29, QStringLiteral("TOTAL:"));
    m_sheet.put(35, m_sheet.right(totals.totalFinal, weightMask, 10));
    m_sheet.put(47, QStringLiteral("Kg"));
    m_sheet.put(51, QStringLiteral("MEDIA:"));
    m_sheet.put(57, m_sheet.right(totals.media, masks::Plain, 10));
    m_sheet.put(69, QStringLiteral("Kg"));
}

// Prints, for each species in the range, its totals followed by its tables. The wide form serves
// LAYOUT_B: broader columns, ungrouped weights and no quality table.
void DefaultFamilyLayout::speciesBlocks(bool wide)
{
    const NumberMask& weight = wide ? masks::Plain : m_profile.groupedWeight;
    const NumberMask& quantity = m_profile.tableQuantity;
    // A table: its title and separator (always, or only when it has rows), then its rows.
    auto table = [this](bool titleAlways, QStringView title, const auto& rows, auto rowText) {
        // Without rows, the classification table vanishes altogether, while the typification and
        // quality tables keep their title and separator.
        if (titleAlways || !rows.empty()) {
            m_sheet.put(1, title);
            m_sheet.next();
            m_sheet.check();
            m_sheet.put(1, separator());
            m_sheet.next();
            m_sheet.check();
        }
        for (const auto& row : rows) {
            m_sheet.put(1, rowText(row));
            m_sheet.next();
            m_sheet.check();
        }
    };
    auto num = [this](double value, const NumberMask& mask) { return m_sheet.number(value, mask); };

    for (const SpeciesRow& species : m_source.species(m_lot, m_range)) {
        const LotTotals totals = m_source.lotTotals(m_lot, species.id, m_range);
        m_sheet.next(2);
        m_sheet.check();
        m_sheet.put(1, species.descricao);
        m_sheet.check();
        m_sheet.next();
        m_sheet.put(1, separator());
        m_sheet.next();
        m_sheet.check();
        totalsRow(totals, weight);
        if (m_profile.layoutL) {
            m_sheet.next();
            // Each value starts right after its label, whose last
            // characters its leading blanks would otherwise erase.
            m_sheet.put(29, QStringLiteral("TOTAL@:"));
            m_sheet.put(36, m_sheet.right(totals.totalArroba, masks::Plain, 10));
            m_sheet.put(47, QStringLiteral("@"));
            m_sheet.put(51, QStringLiteral("MÉDIA POR CAB.:"));
            // The sign is joined to the number before aligning, so it stays next to the last digit
            // and the field ends at column 75.
            m_sheet.put(66, AlinhaDireita(num(totals.mediaArroba, masks::Plain) + QStringLiteral("@"), 10));
        }
        m_sheet.next(2);
        m_sheet.check();

        // The title cells and row cells of a table must have equal widths, or the figures drift
        // from their headings. The cells add up to 71 characters here, 66 in the wide form and 53
        // in the narrow one, all within the 74 dashes.
        if (m_profile.layoutL) {
            table(false,
                  m_sheet.line({left(u"CLASSIFICACAO", 15), right(u"QTD.", 8), right(u"PESO", 12),
                                     right(u"MEDIA", 12), right(u"MEDIA@", 12), right(u"VALOR@", 12)}),
                  m_source.pricedClassificationTotals(m_lot, species.id, m_range),
                  [&](const PricedClassification& r) {
                      return m_sheet.line({left(r.descricao, 15), number(r.quantidade, masks::Four, 8),
                                                number(r.peso, masks::Plain, 12),
                                                number(r.media, masks::Plain, 12),
                                                number(r.mediaArroba, masks::Plain, 12),
                                                number(r.valorArroba, masks::Plain, 12)});
                  });
        } else if (wide) {
            table(false,
                  m_sheet.line({left(u"CLASSIFICACAO", 15), right(u"QTD.", 12), right(u"PESO", 18),
                                     right(u"MEDIA", 21)}),
                  m_source.classificationTotals(m_lot, species.id, m_range), [&](const GroupTotal& r) {
                      return m_sheet.line({left(r.descricao, 15),
                                                number(r.quantidade, m_profile.wideClassificationQuantity, 12),
                                                number(r.peso, masks::Plain, 18),
                                                number(r.media, masks::Plain, 21)});
                  });
        } else {
            table(false,
                  m_sheet.line({left(u"CLASSIFICACAO", 15), right(u"QTD.", 8), right(u"PESO", 15),
                                     right(u"MEDIA", 15)}),
                  m_source.classificationTotals(m_lot, species.id, m_range), [&](const GroupTotal& r) {
                      return m_sheet.line({left(r.descricao, 15), number(r.quantidade, quantity, 8),
                                                number(r.peso, weight, 15), number(r.media, masks::Plain, 15)});
                  });
        }

        m_sheet.next();
        m_sheet.check();
        // Same widths as in the wide and narrow classification tables, so that quantities and
        // weights line up beneath them.
        const int quantityWidth = wide ? 12 : 8;
        const int weightWidth = wide ? 18 : 15;
        table(true,
              m_sheet.line({left(u"TIPIFICACAO", 15), right(u"QTD.", quantityWidth), right(u"PESO", weightWidth)}),
              m_source.typificationTotals(m_lot, species.id, m_range, m_profile.counting), [&](const GroupTotal& r) {
                  return m_sheet.line({left(r.descricao, 15), number(r.quantidade, quantity, quantityWidth),
                                            number(r.peso, weight, weightWidth)});
              });
        // The quality totals are not even queried for the wide form.
        if (wide)
            continue;

        m_sheet.next();
        m_sheet.check();
        table(true,
              m_sheet.line({left(u"QUALIDADE", 15), right(u"QTD.", 8), right(u"PESO", 15), right(u"MEDIA", 15)}),
              m_source.qualityTotals(m_lot, species.id, m_range, m_profile.counting), [&](const GroupTotal& r) {
                  return m_sheet.line({left(r.descricao, 15), number(r.quantidade, quantity, 8),
                                            number(r.peso, weight, 15), number(r.media, masks::Plain, 15)});
              });
    }
}

// Takes the place of the species blocks with one table for the whole lot, the species being a
// column of each row. The title is printed even when there are no rows.
void DefaultFamilyLayout::combinedTable()
{
    m_sheet.next();
    m_sheet.put(1, m_sheet.line({left(u"ESPECIE", 15), left(u"CLASSIFICACAO", 15), left(u"TIPIFICACAO", 12),
                                      left(u"QUALIDADE", 10), right(u"QTD.", 6), right(u"PESO", 10),
                                      right(u"MEDIA", 10)}));
    m_sheet.next();
    m_sheet.check();
    m_sheet.put(1, separator());
    m_sheet.next();
    m_sheet.check();
    for (const CombinedTotal& r : m_source.combinedTotals(m_lot, m_range, m_profile.counting)) {
        m_sheet.put(1, m_sheet.line({left(r.especie, 15), left(r.classificacao, 15), left(r.tipificacao, 12),
                                          left(r.qualidade, 10),
                                          number(r.quantidade, m_profile.tableQuantity, 6),
                                          number(r.peso, masks::Plain, 10),
                                          number(r.media, masks::Plain, 10)}));
        m_sheet.next();
        m_sheet.check();
    }
}

void DefaultFamilyLayout::summary()
{
    m_sheet.next(2);
    m_sheet.check();
    // A range without any species ends the ticket here, after the "TOTAL GERAL" heading, with no
    // summary and no further query for totals.
    if (m_source.speciesCount(m_lot, m_range) <= 0)
        return;
    const LotTotals totals = m_source.lotTotals(m_lot, 0, m_range);
    m_sheet.put(1, QStringLiteral("RESUMO"));
    m_sheet.next();
    m_sheet.check();
    m_sheet.put(1, separator());
    m_sheet.check();
    m_sheet.next();
    m_sheet.check();
    // Uses the profile's weight mask even for LAYOUT_B, so in the default profile the summary
    // groups thousands although the species blocks above it do not.
    totalsRow(totals, m_profile.groupedWeight);
}

namespace {

// The rows are in the order of FamilyMember and are filled by position, so a new field in Profile
// has to be added at the same place in all four. Neighbouring flags or masks that are swapped
// still compile.
const std::array<DefaultFamilyLayout::Profile, 4>& profiles()
{
    using P = DefaultFamilyLayout::Profile;
    static const std::array<P, 4> table = {
        // Default
        P{0, false, true, 68, true, masks::Grouped, masks::FiveOne, masks::FourOne, masks::FourOne, masks::FiveOne,
          BandCounting::HalfBands, false},
        // ToFile
        P{1, false, true, 69, false, masks::Plain, masks::Five, masks::Four, masks::Four, masks::Five,
          BandCounting::WholeCarcasses, false},
        // K
        P{2, false, true, 69, false, masks::Plain, masks::FiveOne, masks::FourOne, masks::Four, masks::FiveOne,
          BandCounting::HalfBands, false},
        // L
        P{3, true, false, 68, false, masks::Plain, masks::FiveOne, masks::FourOne, masks::FourOne, masks::FiveOne,
          BandCounting::HalfBands, true},
    };
    return table;
}

}  // namespace

}  // namespace purchase_orders::tickets
