#pragma once

#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {
class Query;
class Session;
}

namespace purchase_orders {

// The advance lines of an order (parameter ID_ORDEM_COMPRA_GADO), with the
// bank, commitment and company names; a line whose bank code has no bank
// row is listed too.
QStringList sqlAdiantamento();
platform::db::UpdateSql updateSqlAdiantamento();
// "Valor Total" and "TOTAL SIM" (the lines deducted from the settlement).
QStringList sqlTotalAdiantamento();

// What the checks of an advance line read of its order.
struct ContextoAdiantamento {
    QVariant ordem;          // "Número Ordem Compra"
    QVariant empresa;        // "Empresa"
    int planoContasUnificado = 0;
};

struct Recusa {
    platform::ui::MessageType tipo = platform::ui::MessageType::Warning;
    QString texto;
};

// The checks an advance line passes before it is stored, in order: an open
// settlement with an advance amount, the payee of a purchase-tax advance,
// the ledger account under the unified chart, the bank, the payee's name,
// branch and account. The first refusal, or nothing.
std::optional<Recusa> checaAdiantamento(platform::db::Session &db, const platform::db::Query &adiantamento,
                                        const ContextoAdiantamento &contexto);

// The settlement check alone: an open settlement of the order with an
// advance amount refuses adding or changing advances.
std::optional<Recusa> checaAcertoAberto(platform::db::Session &db, const QVariant &ordem);

// 1 when the title of that key has been paid (then the advance cannot be deleted).
bool tituloBaixado(platform::db::Session &db, const QVariant &titulo);

// Whether the add, change and delete buttons of the advances are enabled for
// the order's state ("Situação") and the company's approval setting.
bool adiantamentosAlteraveis(const QString &situacao, int aprovacaoOrdemCompra);

} // namespace purchase_orders
