#pragma once

#include <QDate>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace purchase_orders {

// The search values of the orders and totals queries: what the planner's own
// search and its search dialog set.
struct PesquisaOrdens {
    int empresa = 0;
    int linha = 0;                 // 0: every line
    double assessor = 0;           // agent entity id, 0: any
    double proprietario = 0;       // producer (or invoice supplier) entity id, 0: any
    bool proprietarioNota = false; // proprietario is the supplier of the order's invoices
    int especie = 0;               // cattle species, 0: any
    int ordem = 0;                 // order number, 0: any
    // At most one date flag is on; with none, no date limits the search.
    bool porCompra = false, porAbate = true, porFechamento = false, porEmissao = false;
    QDate dataInicio, dataFim;
    // SITUACAO1..SITUACAO6: a state code, or "" (matches nothing).
    QStringList situacoes{QStringLiteral("PE"), QStringLiteral("FE"), QStringLiteral("RE"),
                          QStringLiteral("AC"), QStringLiteral("AP"), QStringLiteral("CA")};

    // The planner's own search: every state of the line over base ± 14 days, by slaughter date.
    static PesquisaOrdens doPlanejador(int empresa, int linha, const QDate &dataBase);

    // Sets the parameters of the orders or the totals query.
    void aplicar(platform::db::Query &query) const;
};

} // namespace purchase_orders
