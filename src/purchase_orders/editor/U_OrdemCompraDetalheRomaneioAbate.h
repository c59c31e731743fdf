#pragma once

#include "print/tf_print_form5.h"

#include "platform/report/report.h"

#include <memory>

namespace framework {
class QueryDataSource;
}
namespace platform::db {
class Query;
}
namespace platform::report {
class ReportDocument;
}

namespace purchase_orders {

// A ratio of the slaughter ticket as the ticket writes it: rounded to two
// decimals (half to even), without trailing zeros, with a decimal comma and
// " %" ("0 %", "53,2 %", "99,87 %").
QString textoPercentual(double valor);

// "Romaneio Abate": the slaughter ticket of one lot on A4, previewed: every
// carcass with its weight and classification, the lot's weights at the farm
// and at the plant with yield and shrinkage, the slaughter by species and
// class, the negotiation with its gross value, Funrural, Fundesa and net
// value, and the quality occurrences that discounted weight.
class TF_OrdemCompraDetalheRomaneioAbate : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDetalheRomaneioAbate(QWidget *parent = nullptr);
    ~TF_OrdemCompraDetalheRomaneioAbate() override;

    platform::db::Query &QRelatorio() const { return *m_relatorio; }
    platform::db::Query &Q_ResumoAbate() const { return *m_resumo; }
    platform::db::Query &Q_Negociacao() const { return *m_negociacao; }
    platform::db::Query &Q_Ocorrencias() const { return *m_ocorrencias; }
    platform::report::Report &ppReport() { return m_report; }

    // Reads the lot's data and shows the ticket in the preview window.
    void visualizarRomaneio(double id_lote_abate);
    // Reads the lot's data and lays the ticket out (what the preview shows).
    platform::report::ReportDocument romaneio(double id_lote_abate);

    void ppReportBeforePrint();
    void ppTitleBand2BeforePrint();

private:
    void abreConsultas(double id_lote_abate);
    void montaRelatorio();
    void montaResumoAbate();
    void montaNegociacao();
    void montaOcorrencias();

    std::unique_ptr<platform::db::Query> m_relatorio, m_resumo, m_negociacao, m_ocorrencias;
    std::unique_ptr<framework::QueryDataSource> m_dadosRelatorio, m_dadosResumo, m_dadosNegociacao, m_dadosOcorrencias;
    platform::report::Report m_report{QStringLiteral("ppReport")};
    platform::report::Report m_subResumo{QStringLiteral("ppSubReportResumo")};
    platform::report::Report m_subNegociacao{QStringLiteral("ppSubReportNegociacao")};
    platform::report::Report m_subOcorrencias{QStringLiteral("ppSubReportOcorrencias")};
};

} // namespace purchase_orders
