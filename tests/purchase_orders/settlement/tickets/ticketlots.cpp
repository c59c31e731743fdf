/*
 * Builds the lots behind the golden tickets. baseLot() fills a consistent lot of five carcasses,
 * and the other lots here copy it, directly or through another lot, and change what differs.
 * Totals and group rows are literals, not sums of the carcass list, so changing a weight means
 * reworking by hand each figure that should follow it, and the golden tickets with it.
 */
#include "ticketlots.h"

#include <cmath>

namespace purchase_orders::tickets::testing {

// Exactly 75 characters; the next text is the same plus one letter. Editing either must keep these
// lengths, as the test cases are named after them.
const char* const kNotes75 = "CURRAL 4 COM ATRASO NA DESCARGA; ANIMAIS CONFERIDOS PELO ENCARREGADO DO TUR";
const char* const kNotes76 = "CURRAL 4 COM ATRASO NA DESCARGA; ANIMAIS CONFERIDOS PELO ENCARREGADO DO TURN";

namespace {

// The total is derived from the two bands, but the arrobas are passed in and must be worked out by
// the caller as total / 15: 150.25 + 148.75 = 299, and 299 / 15 gives 19.93.
CarcassWeighing carcass(double id, int item, const char* especie, double species, double n1, double p1, double n2,
                        double p2, double arrobas, double typification, double sequence, const char* unica = "")
{
    CarcassWeighing c;
    c.id = id;
    c.item = item;
    c.especie = QString::fromUtf8(especie);
    c.idEspecie = species;
    c.numeroCarcaca1 = n1;
    c.peso = p1;
    c.numeroCarcaca2 = n2;
    c.peso2 = p2;
    // Rounds to two decimals, removing binary noise from the sum.
    c.total = std::round((p1 + p2) * 100) / 100;
    c.pesoArroba = arrobas;
    c.idTipificacao = typification;
    c.pesagemUnica = QString::fromUtf8(unica);
    c.sequenciaAbateRegistro = sequence;
    return c;
}

// Order matters, as the values fill LotTotals by position. For the whole base lot: weight 1433,
// count 5, mean 1433 / 5 = 286.6, mean in arrobas 286.6 / 15 = 19.11; then count before weight and
// the same means without condemned carcasses; last 1433 / 15 = 95.53.
LotTotals totals(double tf, double q, double m, double ma, double qi, double ti, double mi, double mai, double ta)
{
    return LotTotals{tf, q, m, ma, qi, ti, mi, mai, ta};
}

}  // namespace

FakeTicketSource baseLot()
{
    FakeTicketSource s;
    s.companies[kCompany] = "FRIGORIFICO MODELO LTDA";
    LotHeader h;
    h.pecuarista = "JOSE DA SILVA";
    h.numeroLote = "12";
    h.propriedade = "FAZENDA BOA VISTA";
    h.sequencia = "3";
    h.ordemCompra = "4521";
    h.cidade = "ARACATUBA";
    h.uf = "SP";
    h.cabecas = "5";
    h.especie = "BOI, VACA";
    h.dataInicio = "05/03/2026";
    h.horaInicio = "07:30";
    h.dataAbate = QDate(2026, 3, 4);
    h.descricaoDestino = "MI - MERCADO INTERNO";
    h.observacoes = "LOTE SEM RESSALVAS";
    s.headers[kLot] = h;
    s.carcassList = {
        carcass(101, 1, "BOI", 1, 1, 150.25, 2, 148.75, 19.93, 1, 1),
        carcass(102, 2, "BOI", 1, 3, 160.5, 4, 161.0, 21.43, 2, 2),
        carcass(103, 3, "VACA", 2, 5, 120.0, 6, 119.5, 15.97, 4, 3),
        carcass(104, 4, "BOI", 1, 7, 155.0, 8, 157.0, 20.8, 3, 4),
        carcass(105, 5, "VACA", 2, 9, 130.0, 10, 131.0, 17.4, 4, 5),
    };
    s.abbreviations = {{1, "M"}, {2, "N"}, {3, "C"}, {4, "F"}};
    s.totals[0] = totals(1433.0, 5, 286.6, 19.11, 5, 1433.0, 286.6, 19.11, 95.53);
    s.totals[1] = totals(932.5, 3, 310.83, 20.72, 3, 932.5, 310.83, 20.72, 62.16);
    s.totals[2] = totals(500.5, 2, 250.25, 16.68, 2, 500.5, 250.25, 16.68, 33.36);
    s.speciesRows = {{1, "BOI"}, {2, "VACA"}};
    s.classification[1] = {{"PESADO", 2, 620.5, 310.25}, {"MEDIO", 1, 312.0, 312.0}};
    s.classification[2] = {{"MEDIO", 1, 261.0, 261.0}, {"LEVE", 1, 239.5, 239.5}};
    // Carcass 104 is split: its 155 kg band counts 0.5 as CASTRADO, and its 157 kg band joins
    // carcass 101 as MACHO, 1 + 0.5 = 1.5 and 299 + 157 = 456.
    s.typificationHalf[1] = {{"MACHO", 1.5, 456.0, 0}, {"SEM TIPIFICACAO", 1.0, 321.5, 0}, {"CASTRADO", 0.5, 155.0, 0}};
    s.typificationHalf[2] = {{"FEMEA", 2.0, 500.5, 0}};
    // Here carcass 104 counts once, with both bands under CASTRADO: 155 + 157 = 312. The species
    // still adds up to 3 carcasses and 932.5 kg either way.
    s.typificationWhole[1] = {{"MACHO", 1, 299.0, 0}, {"SEM TIPIFICACAO", 1, 321.5, 0}, {"CASTRADO", 1, 312.0, 0}};
    s.typificationWhole[2] = {{"FEMEA", 2, 500.5, 0}};
    s.qualityHalf[1] = {{"NORMAL", 3.0, 932.5, 310.83}};
    s.qualityHalf[2] = {{"NORMAL", 2.0, 500.5, 250.25}};
    s.qualityWhole = s.qualityHalf;
    // Six rows for five carcasses, since carcass 104 appears once per band; combinedWhole has
    // five.
    s.combinedHalf = {{"BOI", "MEDIO", "CASTRADO", "NORMAL", 0.5, 155.0, 155.0},
                      {"BOI", "MEDIO", "MACHO", "NORMAL", 0.5, 157.0, 157.0},
                      {"BOI", "PESADO", "MACHO", "NORMAL", 1.0, 299.0, 299.0},
                      {"BOI", "PESADO", "SEM TIPIFICACAO", "NORMAL", 1.0, 321.5, 321.5},
                      {"VACA", "LEVE", "FEMEA", "NORMAL", 1.0, 239.5, 239.5},
                      {"VACA", "MEDIO", "FEMEA", "NORMAL", 1.0, 261.0, 261.0}};
    s.combinedWhole = {{"BOI", "MEDIO", "CASTRADO", "NORMAL", 1, 312.0, 312.0},
                       {"BOI", "PESADO", "MACHO", "NORMAL", 1, 299.0, 299.0},
                       {"BOI", "PESADO", "SEM TIPIFICACAO", "NORMAL", 1, 321.5, 321.5},
                       {"VACA", "LEVE", "FEMEA", "NORMAL", 1, 239.5, 239.5},
                       {"VACA", "MEDIO", "FEMEA", "NORMAL", 1, 261.0, 261.0}};
    s.priced[1] = {{"MEDIO", 1, 312.0, 312.0, 20.8, 285.5}, {"PESADO", 2, 620.5, 310.25, 20.683, 290.0}};
    // LEVE has no priced row, although the classification of this species lists 239.5 kg of it.
    s.priced[2] = {{"MEDIO", 1, 261.0, 261.0, 17.4, 280.0}};
    s.distinctSpecies = 2;
    return s;
}

FakeTicketSource singleWeighingLot()
{
    FakeTicketSource s = baseLot();
    // A single weighing: the second band weighs 0, both carcass numbers are 0 and the mark is "U".
    // Typification 0 has no abbreviation, and species 3 gets no typification rows, so those
    // queries answer nullopt and an empty list.
    s.carcassList.push_back(carcass(106, 6, "OVINO", 3, 0, 25.5, 0, 0.0, 1.7, 0, 6, "U"));
    s.carcassList.push_back(carcass(107, 7, "OVINO", 3, 0, 24.0, 0, 0.0, 1.6, 0, 7, "U"));
    s.headers[kLot].cabecas = "7";
    s.headers[kLot].especie = "BOI, VACA, OVINO";
    s.totals[0] = totals(1482.5, 7, 211.79, 14.12, 7, 1482.5, 211.79, 14.12, 98.83);
    s.totals[3] = totals(49.5, 2, 24.75, 1.65, 2, 49.5, 24.75, 1.65, 3.3);
    s.speciesRows.push_back({3, "OVINO"});
    s.classification[3] = {{"UNICA", 2, 49.5, 24.75}};
    s.qualityHalf[3] = {{"NORMAL", 2.0, 49.5, 24.75}};
    s.qualityWhole[3] = {{"NORMAL", 2, 49.5, 24.75}};
    s.distinctSpecies = 3;
    return s;
}

// Adds a species whose two carcasses are all condemned. They enter the full totals, 1433 + 480 =
// 1913 kg and 7 head, but not the second group, which stays at 5 head and 1433 kg. The carcass
// list and distinctSpecies keep the base lot's values.
FakeTicketSource condemnedSpeciesLot()
{
    FakeTicketSource s = baseLot();
    s.speciesRows.push_back({3, "BUFALO"});
    s.totals[3] = totals(480.0, 2, 240.0, 16.0, 0, 0.0, 0.0, 0.0, 32.0);
    s.totals[0] = totals(1913.0, 7, 273.29, 18.22, 5, 1433.0, 286.6, 19.11, 127.53);
    s.typificationHalf[3] = {{"CONDENADO", 2.0, 480.0, 0}};
    s.typificationWhole[3] = {{"CONDENADO", 2, 480.0, 0}};
    s.qualityHalf[3] = {{"NORMAL", 2.0, 480.0, 240.0}};
    s.qualityWhole[3] = {{"NORMAL", 2, 480.0, 240.0}};
    return s;
}

// Empty of carcass rows and of accepted weight, not of totals: two condemned carcasses of 480 kg
// remain. Group rows of species 1 and 2 are still stored, but speciesRows no longer lists those
// species.
FakeTicketSource emptyLot()
{
    FakeTicketSource s = condemnedSpeciesLot();
    s.carcassList.clear();
    s.speciesRows = {{3, "BUFALO"}};
    s.totals.clear();
    s.totals[0] = totals(480.0, 2, 240.0, 16.0, 0, 0.0, 0.0, 0.0, 32.0);
    s.totals[3] = s.totals[0];
    s.distinctSpecies = 0;
    s.headers[kLot].cabecas = "2";
    s.headers[kLot].especie = "BUFALO";
    return s;
}

// Fills the list with count carcasses of one species and distinct weights; count 0 leaves it
// empty. For i = 1 the bands are numbered 1 and 2 and weigh 150.5 and 149.25, total 299.75, or
// 19.98 arrobas. Header and totals still describe the five base carcasses.
FakeTicketSource manyCarcassesLot(int count)
{
    FakeTicketSource s = baseLot();
    s.carcassList.clear();
    for (int i = 1; i <= count; ++i)
        s.carcassList.push_back(carcass(1000 + i, i, "BOI", 1, 2 * i - 1, 150 + i * 0.5, 2 * i, 149 + i * 0.25,
                                        std::round((299 + i * 0.75) / 15 * 100) / 100, 1, i));
    return s;
}

FakeTicketSource layoutLLot()
{
    FakeTicketSource s = singleWeighingLot();
    // Carcass 104, the fourth entry, gets two equal bands. Writing the fields directly bypasses
    // carcass(), so total and arrobas are set too: 2 × 150.75 = 301.5, and 301.5 / 15 = 20.1.
    CarcassWeighing& c = s.carcassList.at(3);
    c.peso = 150.75;
    c.peso2 = 150.75;
    c.total = 301.5;
    c.pesoArroba = 20.1;
    return s;
}

}  // namespace purchase_orders::tickets::testing
