#pragma once

#include "tf_single_form5.h"

#include "platform/report/report.h"

#include <memory>

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace framework {
class QueryDataSource;
}

namespace entry {

// "Inconsistências Contábeis": the accounting inconsistencies the on-line
// accounting recorded for this session, with their printed list.
class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    platform::db::Query &Q_Inconsistencia() const { return *m_inconsistencia; }
    platform::ui::QueryGrid &Grid() const { return *m_grid; }
    // The printed list, filled for the current rows.
    platform::report::Report &Relatorio() { return m_relatorio; }

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Prints the list on the default printer (no preview).
    void B_ImprimeClick();
    // Puts the company and the period into the report's header.
    void RelatorioBeforePrint();

private:
    void montaRelatorio();

    std::unique_ptr<platform::db::Query> m_inconsistencia;
    platform::ui::QueryGrid *m_grid;
    QToolButton *m_imprime;
    platform::report::Report m_relatorio;
    std::unique_ptr<framework::QueryDataSource> m_dados;
};

} // namespace entry
