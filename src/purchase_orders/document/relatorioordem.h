#pragma once

#include "platform/report/report.h"
#include "platform/report/reportdocument.h"

#include <QImage>

#include <memory>

namespace purchase_orders {

struct DadosOrdem;

// The two layouts of the order document.
enum class ModeloOrdem {
    // ppReport1: the order as the supplier receives it (printout, e-mail,
    // future-market PDF), with reference prices and the advances.
    Ordem,
    // ppReportAnexo: the approval attachment, with table prices and
    // tolerances, the justification above the table, the negotiated prices
    // and the payment terms.
    Anexo,
};

// One order document laid out over the data read for it (A4, margins
// 6.35 mm). The parts the print events switch are set at construction:
// the title, the justification box when the order has one, and each block
// of advances, negotiated prices and payment terms only when it has rows.
class RelatorioOrdem {
public:
    RelatorioOrdem(ModeloOrdem modelo, const DadosOrdem &dados, const QImage &logo = QImage());
    ~RelatorioOrdem();
    RelatorioOrdem(const RelatorioOrdem &) = delete;
    RelatorioOrdem &operator=(const RelatorioOrdem &) = delete;

    platform::report::Report &report() { return *m_report; }
    platform::report::ReportDocument layout() const;

private:
    void cabecalhoPagina(const QImage &logo);
    void cabecalhoOrdem();
    void itens();
    void blocos();
    void rodape();

    ModeloOrdem m_modelo;
    const DadosOrdem &m_dados;
    std::unique_ptr<platform::report::Report> m_report;
    std::unique_ptr<platform::report::Report> m_adiantamentos, m_negociacao, m_formas;
};

} // namespace purchase_orders
