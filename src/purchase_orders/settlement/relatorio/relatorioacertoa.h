#pragma once

// Design A of the settlement statement: the merged price rows of the chosen
// lots with the settlement's deductions, bonuses and net total, the fetus
// weighings of the first lot and, as the window asks, the producer's bank
// accounts in the header or, at the end, the order's payee accounts (the
// producer's when the order has none).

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

class RelatorioAcertoA {
public:
    struct Opcoes {
        bool agruparPorIdade = false;
        bool contasNoCabecalho = false;      // "Imprimir Contas Bancárias do Pecuarista no Cabeçalho"
        bool contaBancariaFavorecido = false; // CONTA_BANCARIA_FAVORECIDO = 1
        bool mostraMoeda = false;            // CODIGO_PAIS_EMPRESA is not 55
        bool digitaFunrural = false;         // DIGITA_FUNRURAL_ORDEM_COMPRA = 1
        bool imprimeInss = false;
        bool imprimeFreteComissaoGta = false;
        QString descricaoFunrural, descricaoFundepec, descricaoFundeinfra;
        // The page-header texts PreparaRelatorio sets.
        QString ordem, assessor, pecuarista, propriedade, cidade, data, uf, lote, hora;
        QString formatoTotalGeral = QStringLiteral(",#0.00##");
        QString vencimentos;
        QString usuario;
        QImage logotipo;
    };

    // linhas: the open statement rows (Q_RelatorioA), not owned.
    RelatorioAcertoA(platform::db::Session &session, platform::db::Query &linhas, const Opcoes &opcoes);
    ~RelatorioAcertoA();

    const platform::report::Report &report() const { return m_report; }

private:
    void montaCabecalho();
    void montaResumo();

    Opcoes m_opcoes;
    platform::db::Query &m_linhas;
    platform::report::Report m_report{QStringLiteral("ppRelatorioA")};
    platform::report::Report m_feto{QStringLiteral("ppSubReportFeto")};
    platform::report::Report m_contas{QStringLiteral("ppSubReportContas")};
    platform::report::Report m_contasCabecalho{QStringLiteral("ppSubReportContasCabecalho")};
    std::unique_ptr<platform::db::Query> m_qFeto, m_qContas, m_qAcertoContas;
    std::unique_ptr<framework::QueryDataSource> m_fonte, m_fonteFeto, m_fonteContas, m_fonteAcertoContas;
};

} // namespace purchase_orders::settlement
