#pragma once

#include "platform/db/updatesql.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace purchase_orders {

// The items of an order ("Q_Item_Ordem_Compra_Gado"), parameter
// ID_ORDEM_COMPRA_GADO, and the statements that store them.
QStringList itensOrdemSql();
platform::db::UpdateSql itensOrdemUpdateSql();

// Display masks of the item columns.
void Q_Item_Ordem_Compra_GadoAfterOpen(platform::db::Query &itens);

// Defaults of a new item of the order.
void Q_Item_Ordem_Compra_GadoAfterInsert(platform::db::Query &itens, const QVariant &ordem);

// What the save checks of an item need of the order and the company.
struct ContextoItem {
    platform::db::Query *ordem = nullptr;        // the planner's order row
    platform::db::Query *negociacao = nullptr;   // negotiated prices of the order (may be closed)
    int validarCotaOc = 0;                       // 0 none, 1 purchase quota, 2 price table
    int informarPrecoTabelaOc = 0;
    QString metodoCota;                          // VALIDAR_COTA_METODO: 'G' blocks
    int cotaAbateDataDigitacao = 0;              // quota of the purchase date instead of the slaughter date
    // The item dialog shows its justification memo (no billing release running).
    bool exigeJustificativa = false;
};

// The checks before an item is posted; a refusal shows its message and
// aborts (platform::ui::Abort). Fills the breed id, the tax-table value, the
// price situation and the commission rate.
void Q_Item_Ordem_Compra_GadoBeforePost(platform::db::Query &itens, const ContextoItem &contexto);

// The order's totals from its stored items (with the property and state of
// the order row as it stands): value, head count, tax-table total, ICMS and
// Funrural, written into the order row (put into edit when needed).
void CalculaTotais(platform::db::Query &ordem);

// Sets the price situation of every item of the order at once.
void AtualizaSituacaoItens(const QVariant &ordem, const QString &situacao);

} // namespace purchase_orders
