#pragma once

#include "platform/report/tabledatasource.h"

#include <QVariant>

namespace platform::db {
class Session;
}

namespace purchase_orders {

// What the order document prints, read for one order: the order with its
// items, company, parties and mail settings (Q_Relatorio, one row per
// item), its advances (Q_RelatorioAdiantamento), its negotiated prices per
// species (QNegociacaoEspecie) and its payment terms (Q_Forma_Pagamento).
struct DadosOrdem {
    platform::report::TableDataSource Q_Relatorio;
    platform::report::TableDataSource Q_RelatorioAdiantamento;
    platform::report::TableDataSource QNegociacaoEspecie;
    platform::report::TableDataSource Q_Forma_Pagamento;

    // A column of the order's first row (null for an order without items).
    QVariant campo(const QString &coluna) const;
    bool semItens() const { return Q_Relatorio.rowCount() == 0; }
};

// Reads the document of order in the session (its transaction, when one is
// open, so a close still uncommitted prints as it will be kept).
DadosOrdem carregaDadosOrdem(platform::db::Session &session, double ordem);

} // namespace purchase_orders
