#pragma once

// Design B of the settlement statement ("B", and "C" with the producer
// invoices): one group per lot sequence (one for a single receipt), each on
// its own page, with its totals, the fetus weighings of its lot, the
// deductions and the quality and age summaries.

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

class RelatorioAcertoB {
public:
    struct Opcoes {
        double ordem = 0;
        bool agruparPorIdade = false;
        bool layoutC = false;          // the producer-invoice block
        QImage logotipo;
    };

    // linhas: the open statement rows (Q_RelatorioB), not owned.
    RelatorioAcertoB(platform::db::Session &session, platform::db::Query &linhas, const Opcoes &opcoes);
    ~RelatorioAcertoB();

    const platform::report::Report &report() const { return m_report; }
    platform::report::Report &report() { return m_report; }

private:
    void montaCabecalho();
    void montaDetalhe();
    void montaRodapeGrupo();
    void montaRodape();

    Opcoes m_opcoes;
    platform::report::Report m_report{QStringLiteral("ppRelatorioB")};
    platform::report::Report m_feto{QStringLiteral("ppSubReportFeto")};
    platform::report::Report m_qualidade{QStringLiteral("ppSubReportQualidade")};
    platform::report::Report m_idade{QStringLiteral("ppSubReportIdade")};
    std::unique_ptr<platform::db::Query> m_qFeto, m_qQualidade, m_qIdade, m_qNotas;
    std::unique_ptr<framework::QueryDataSource> m_fonte, m_fonteFeto, m_fonteQualidade, m_fonteIdade;
};

} // namespace purchase_orders::settlement
