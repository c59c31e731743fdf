// Lots of layouts I, J and G.
#include "ticketlots.h"

#include <cmath>

namespace purchase_orders::tickets::testing {

namespace {

// Rounds to hundredths, halves away from zero: 289.1 / 15 = 19.2733 becomes 19.27.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

}  // namespace

// Starts from the base lot and adds the order data, so the base lot's own data stays in place. The
// summary and totals are constants that do not follow count: they describe 55 animals even when
// count is 3.
FakeTicketSource slaughterOrderLot(int count)
{
    FakeTicketSource s = baseLot();
    SlaughterOrderHeader& h = s.orderHeader;
    h.razaoEmpresa = "FRIGORIFICO MODELO LTDA";
    h.lote = 12;
    h.dataImpressa = QDate(2026, 3, 6);
    h.dataAbate = QDate(2026, 3, 4);
    h.pecuarista = "JOSE DA SILVA";
    h.usuario = "OPERADOR";
    h.assessor = "CARLOS MENDES";
    h.fazenda = "FAZENDA BOA VISTA";
    h.cidade = "ARACATUBA";
    h.contrato = "4521";
    // the settlement's producer and property of the lot (its lot header)
    s.headers[kLot].pecuarista = "AGROPECUARIA SILVA E FILHOS LTDA";
    // These differ from the order header's property and city, which lets a test tell which of the
    // two headers a layout reads.
    s.headers[kLot].propriedade = "FAZENDA SANTA RITA";
    s.headers[kLot].cidade = "BIRIGUI";
    for (int i = 1; i <= count; ++i) {
        SlaughterOrderCarcass c;
        if (i < count)
            c.sequenciaAbate = i;
        c.especie = i % 3 == 0 ? "VACA" : "BOI";
        c.peso1 = 140 + (i % 7) * 2.5;
        c.peso2 = 139 + (i % 5) * 1.5;
        c.pesoTotal = c.peso1 + c.peso2;
        // Every fourth carcass loses 2 percent. Carcass 4 weighs 150 + 145 = 295, loses 3.00 +
        // 2.90 = 5.90 and keeps 289.10.
        const double discount = i % 4 == 0 ? 2 : 0;
        c.peso1Descontado = c.peso1 - round2(c.peso1 * discount / 100);
        c.peso2Descontado = c.peso2 - round2(c.peso2 * discount / 100);
        c.pesoTotalDescontado = c.pesoTotal - round2(c.pesoTotal * discount / 100);
        c.pesoArroba = round2(c.pesoTotalDescontado / 15);
        c.classificacao = i % 3 == 0 ? "FEMEA" : "MACHO";
        // The band goes by the weight before the discount: carcass 4 stays in the heavy band at
        // 295 although 289.10 is left.
        c.faixaPeso = c.pesoTotal >= 290 ? "PESADO 290 A 320" : "MEDIO 260 A 289";
        s.orderCarcasses.push_back(c);
    }
    s.orderSummary = {
        {"BOI", "MEDIO 260 A 289", "MACHO", 0, 30, 8520.5, 0, 8520.5, 284.02, 18.93},
        {"BOI", "MEDIO 260 A 289", "MACHO", 2, 7, 2001.0, 40.02, 1960.98, 280.14, 18.68},
        {"VACA", "LEVE 230 A 259", "FEMEA", 0, 18, 4950.0, 0, 4950.0, 275.0, 18.33},
    };
    // Sums of the rows above: 30 + 7 + 18 = 55 animals and 8520.5 + 2001 + 4950 = 15471.5; less
    // 40.02 that is 15431.48, or 280.57 per animal.
    s.orderTotals = {55, 15471.5, 40.02, 15431.48, 280.57};
    return s;
}

FakeTicketSource weighingReportLot(int count, bool condemnedOnly)
{
    FakeTicketSource s = baseLot();
    WeighingReportHeader& h = s.reportHeader;
    h.dataAbate = QDate(2026, 3, 4);
    h.assessor = "CARLOS MENDES";
    h.pecuarista = "JOSE DA SILVA";
    h.lote = 12;
    h.horaInicio = "07:30";
    h.horaFim = condemnedOnly ? QString() : QStringLiteral("11:45");
    for (int i = 1; i <= count; ++i) {
        WeighingReportCarcass c;
        c.numero = i;
        const char* kind = condemnedOnly ? "BOI CONDENADO TF" : (i % 4 == 0 ? "VACA MEDIA" : "BOI PESADO");
        c.especie = QString::fromLatin1(kind).leftJustified(20);
        c.peso = 140.0 + (i % 9) * 1.25;  // 141.25 shows the tie: "141,2"
        c.peso2 = 139.5 + (i % 5) * 0.5;
        c.total = c.peso + c.peso2;
        s.reportCarcasses.push_back(c);
    }
    if (condemnedOnly) {
        s.reportSummary = {
            {"BOI-TUBERCULOSE", 1, 4, 1120.4, 280.1, 2, 6, 1680.6, 280.1, 6, 1680.6, 280.1, 2},
            {"VACA-CONSERVA", 1, 2, 560.2, 280.1, 2, 6, 1680.6, 280.1, 6, 1680.6, 280.1, 2},
        };
    } else {
        // Each row repeats the totals of its group and of the whole report: 100 + 20 = 120
        // animals, plus 2 condemned = 122, and 33750.8 + 560.0 = 34310.8. Changing one row's
        // figures means updating the repeated ones too.
        s.reportSummary = {
            {"BOI PESADO", 0, 100, 28150.3, 281.5, 2, 120, 33750.8, 281.3, 122, 34310.8, 281.2, 3},
            {"VACA MEDIA", 0, 20, 5600.5, 280.0, 2, 120, 33750.8, 281.3, 122, 34310.8, 281.2, 3},
            {"BOI-TUBERCULOSE", 1, 2, 560.0, 280.0, 1, 2, 560.0, 280.0, 122, 34310.8, 281.2, 3},
        };
    }
    return s;
}

}  // namespace purchase_orders::tickets::testing
