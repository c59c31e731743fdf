#pragma once

#include <QString>

namespace platform::db {
class Query;
}

namespace purchase_orders {

// What the quota check of a lot's prices needs of the order and the company.
struct ContextoCota {
    platform::db::Query *ordem = nullptr;   // the planner's order row
    int empresaLinha = 0;                   // company of the planner's production line
    int validarCotaOc = 0;
    QString metodoCota;                     // VALIDAR_COTA_METODO
    int utilizaLiberacaoPreco = 0;
    int cotaAbateDataDigitacao = 0;
};

// ValidaCotaOrdemCompra: the prices of the current lot (lotePrecos, with
// ID_LOTE_ABATE_PRECO, ID_ESPECIE_GADO, VALOR_UNITARIO_ORIGINAL,
// VALOR_UNITARIO and UNITARIO_CALCULADO) against the day's purchase quota and
// the price releases of the order. A refusal shows its warning, marks every
// item of the order 'A' (waiting for a release) and aborts; when every price
// passes, the items become 'L'. Does nothing unless price releases are used
// or the quota is checked with method 'F'.
void ValidaCotaOrdemCompra(platform::db::Query &lotePrecos, const ContextoCota &contexto);

} // namespace purchase_orders
