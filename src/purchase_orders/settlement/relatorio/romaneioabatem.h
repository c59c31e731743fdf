#pragma once

// The slaughter ticket of layout M: the lot's carcasses grouped by species
// with their band weights, net weight and arrobas, each species' totals,
// the lot's priced totals and its condemned carcasses.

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

class RomaneioAbateM {
public:
    RomaneioAbateM(platform::db::Session &session, double idLote, const QString &usuario, const QImage &logotipo = {});
    ~RomaneioAbateM();

    bool temDados() const;
    const platform::report::Report &report() const { return m_report; }
    platform::db::Query &Q_LayoutM() const { return *m_layout; }
    platform::db::Query &Q_TotalGeral_Classi() const { return *m_totalClassi; }
    platform::db::Query &Q_Condenados() const { return *m_condenados; }

private:
    platform::report::Report m_report{QStringLiteral("ppLayout_M")};
    platform::report::Report m_subCondenados{QStringLiteral("ppSubReportCondenados")};
    std::unique_ptr<platform::db::Query> m_layout, m_totalClassi, m_condenados;
    std::unique_ptr<framework::QueryDataSource> m_fonte, m_fonteCondenados;
};

} // namespace purchase_orders::settlement
