#pragma once

#include "C_EntryGrid5.h"

#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}

namespace purchase_orders {

class TF_OrdemCompra;
class TF_OrdemCompraDetalhe;

// "Altera Escala de Abate": the slaughter lots of one day and production
// line in their slaughter sequence. A lot is added here for the order being
// edited, deleted while no pen holds it, and moved earlier or later in the
// day. A day already exported to the slaughter floor is read only.
class TF_OrdemCompraAlteraEscalaAbate : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    TF_OrdemCompraAlteraEscalaAbate(TF_OrdemCompra &planner, TF_OrdemCompraDetalhe *editor, QWidget *parent = nullptr);
    ~TF_OrdemCompraAlteraEscalaAbate() override;

    platform::db::Query &Q_Empresa() const { return *m_empresa; }
    platform::db::Query &Q_Total() const { return *m_total; }
    platform::db::Query &Q_Parametros() const { return *m_parametros; }

    void B_LocalizaClick() override;
    void B_NovoClick();
    void B_ExcluiClick() override;
    void SpeedButton1Click();   // later in the day
    void SpeedButton3Click();   // earlier in the day
    void AtivaBotoes();
    void Grava();
    // The greatest sequence of the day's lots of the company and line (0 when none).
    int UltimaSequenciaAbate();
    // Whether the day was exported to the slaughter floor (null: the check failed).
    std::optional<bool> diaExportado();

    QComboBox *DBLookupComboBox1 = nullptr;   // "Linha Produção"
    QDateEdit *AdrockDateTimeEdit1 = nullptr; // "Data do Abate"
    QToolButton *SpeedButton1 = nullptr, *SpeedButton3 = nullptr;
    QLineEdit *edtBois = nullptr, *edtVacas = nullptr, *edtTotal = nullptr, *edtPrevisto = nullptr;

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;
    void MainTableAfterPost() override;
    void MainTableAfterDelete() override;

private:
    void PosicionaDataAbate();
    void Reposiciona_Registro();
    void move(const char *rotina);
    void aplicaUpdates();
    QVariant linha() const;
    QVariant empresa() const;

    TF_OrdemCompra &m_planner;
    TF_OrdemCompraDetalhe *m_editor;
    std::unique_ptr<platform::db::Query> m_empresa, m_total, m_parametros;
};

} // namespace purchase_orders
