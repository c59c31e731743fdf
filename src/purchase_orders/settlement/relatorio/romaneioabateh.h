#pragma once

// The slaughter ticket of layout H ("Romaneio de Abate"): one row per
// carcass with its two band weights and weight class, the totals, a summary
// per species, class, typification and quality, and one per species. It
// covers one lot (the ticket button) or the lots of the lot list of an order
// (the settlement e-mail).

#include "platform/report/report.h"

#include <QImage>

#include <memory>

namespace platform::db {
class Query;
class Session;
}
namespace framework {
class QueryDataSource;
}

namespace purchase_orders::settlement {

class RomaneioAbateH {
public:
    struct Pedido {
        double ordem = 0;
        double lote = 0;             // 0: the lots of the lot list (XARVO.CLAUSULA_IN key 1)
        bool desclassificacaoBanda = false; // PARAMETROS.UTILIZA_DESCLASSIFICACAO_BANDA = 1
        QString usuario;
        QImage logotipo;
    };

    RomaneioAbateH(platform::db::Session &session, const Pedido &pedido);
    ~RomaneioAbateH();

    // False when the ticket has no carcass.
    bool temDados() const;
    const platform::report::Report &report() const { return m_report; }
    platform::db::Query &Q_RomaneioAbate() const { return *m_romaneio; }
    platform::db::Query &Q_ResumoRomaneioAbate() const { return *m_resumo; }
    platform::db::Query &Q_ResumoRomaneioAbate2() const { return *m_resumo2; }

private:
    Pedido m_pedido;
    platform::report::Report m_report{QStringLiteral("rbRelatorioRomaneioAbate")};
    platform::report::Report m_subResumo{QStringLiteral("ppSubReportResumo")};
    platform::report::Report m_subResumo2{QStringLiteral("ppSubReportResumo2")};
    std::unique_ptr<platform::db::Query> m_romaneio, m_resumo, m_resumo2;
    std::unique_ptr<framework::QueryDataSource> m_fonte, m_fonteResumo, m_fonteResumo2;
};

} // namespace purchase_orders::settlement
