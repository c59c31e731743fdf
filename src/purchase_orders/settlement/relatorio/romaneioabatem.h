#pragma once

// The slaughter ticket of layout M: the lot's carcasses grouped by species
// with their band weights, net weight and arrobas, each species' totals;
// then per species (its sanitary slaughters counted too) the lists by
// class, typification and quality, the lot's priced totals, the value of
// each species' animals, the condemned carcasses and the lot's totals.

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
    platform::db::Query &Q_TotalGeral() const { return *m_totalGeral; }
    platform::db::Query &Q_Animais_Detalhe() const { return *m_animais; }

private:
    void montaResumoEspecies();

    platform::report::Report m_report{QStringLiteral("ppLayout_M")};
    platform::report::Report m_subCondenados{QStringLiteral("ppSubReportCondenados")};
    platform::report::Report m_subAnimais{QStringLiteral("ppSubReportAnimais")};
    platform::report::Report m_subEspecies{QStringLiteral("ppSubReportEspecies")};
    platform::report::Report m_subClassificacao{QStringLiteral("ppSubReportClassificacao")};
    platform::report::Report m_subTipificacao{QStringLiteral("ppSubReportTipificacao")};
    platform::report::Report m_subQualidade{QStringLiteral("ppSubReportQualidade")};
    std::unique_ptr<platform::db::Query> m_layout, m_totalClassi, m_condenados, m_animais, m_totalGeral,
        m_totalClassificacao, m_totalTipificacao, m_totalQualidade;
    std::unique_ptr<framework::QueryDataSource> m_fonte, m_fonteCondenados, m_fonteAnimais, m_fonteTotalGeral,
        m_fonteClassificacao, m_fonteTipificacao, m_fonteQualidade;
};

} // namespace purchase_orders::settlement
