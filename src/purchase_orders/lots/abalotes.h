#pragma once

#include "regraslote.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {
class TF_OrdemCompraDetalhe;
}

namespace purchase_orders::lotes {

// The page "Lotes Abate" of the order editor: the order's slaughter lots
// (Q_LoteAbate, the editor's), the focused lot's prices of one weight kind
// with their totals and producer bonuses, the classification grid in which
// an authorised user corrects them after a re-login, the cancel and return
// of a lot for billing, and the way into the day's slaughter schedule.
//
// Other parts of the editor hook into the focused lot through loteMudou
// (after the lot buttons are set) and use the lot buttons it creates.
class AbaLotes : public QObject {
    Q_OBJECT
public:
    AbaLotes(TF_OrdemCompraDetalhe &editor, platform::db::Query &loteAbate);
    ~AbaLotes() override;

    // Builds the page (objectName "TabSheet12").
    QWidget *monta(QWidget *pai);

    platform::db::Query &Q_LoteAbate() const { return m_lote; }
    platform::db::Query &Q_LoteAbatePreco() const { return *m_preco; }
    platform::db::Query &Q_TotalLAPreco() const { return *m_totalLA; }
    platform::db::Query &Q_TotalLoteAbatePreco() const { return *m_totalLote; }
    platform::db::Query &Q_AdiantamentoAcerto() const { return *m_adiantamento; }
    platform::db::Query &Q_PesagemCarcaca() const { return *m_pesagem; }
    platform::db::Query &Q_VerificaAcerto() const { return *m_verificaAcerto; }
    // The species of the order's producer invoices, and of the classifications its lot prices use.
    platform::db::Query &Q_EspecieGado() const { return *m_especieNota; }
    platform::db::Query &Q_EspecieGadoPauta() const { return *m_especiePauta; }

    // --- editor fields owned by the lots ---------------------------------
    double peso_inicial = 0;
    double quantidade_anterior = 0;
    bool liberado_faturamento = false;
    double id_lote_abate = 0;
    bool permite_alterar_precos_lote = false;
    bool login_alteracao_LoteAbatePreco = false;
    double total_lote_abate_preco = 0;
    // The Funrural rate lblAliquotaFunrural shows, as the number it shows.
    double aliquotaFunruralDoRotulo = 0;

    // --- operations --------------------------------------------------------
    // Re-opens the order's lots (the focused-lot steps follow).
    void abreLotes();
    // What entering the page does (Part of the page change of the frame).
    void entraPagina();
    // Reads the invoice and price-list species of the order again.
    void reabreEspecies();
    // The lot prices of the active price page for the focused lot, and their totals.
    void abrePrecos();
    void abreTotais();
    // The focused lot's steps: its queries, prices, totals and buttons.
    void loteFocadoMudou();
    // The lot buttons by the focused lot (also used by the weighing generation).
    void aplicaBotoesLote();
    // Every price column neither editable nor focusable.
    void BloqueiaEdicaoGradeClassificacao();
    // The daily purchase-limit balance after a change to a lot (when the
    // company's limit is on and the order is neither pending nor cancelled).
    void reprocessa();
    bool deveReprocessar() const;

    // Handlers (public so tests drive them).
    void SpeedButton39Click();   // schedule
    void btnCancelaLoteClick();
    void btnRetornaLoteClick();
    void SpeedButton1Click();    // change the lot's prices
    void alternaHabilitadoUE(int linha);
    // The pick lists of the price grid (live orders only).
    void pesquisaClassificacao();
    void pesquisaTipificacao();
    void pesquisaQualidade();
    // The net weight of the current price row from its weighings or discounts.
    void AtualizaPesoLiquido();
    // The Funrural of the current price row.
    double CalculaFunruralPreco();
    // Applies a typed value to a price cell with its recomputations.
    void validaCelula(const QString &campo, const QVariant &valor);

    // Shared with the weighing and billing parts of the lot page.
    void Q_LoteAbateAfterInsert(platform::db::Query &q);
    void Q_LoteAbateAfterPost(platform::db::Query &q);

    // Widgets other parts address.
    QWidget *pagina = nullptr;
    platform::ui::QueryGrid *cxGrid2DBTableView1 = nullptr;   // lots
    platform::ui::QueryGrid *cxGrid1DBBandedTableView1 = nullptr;  // prices
    QTabWidget *PageControlPrecosLote = nullptr;
    QToolButton *SpeedButton39 = nullptr, *btnCancelaLote = nullptr, *btnRetornaLote = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *SpeedButton5 = nullptr, *b_LiberaFaturamento = nullptr;
    QCheckBox *cbxReciboUnico = nullptr;
    QLineEdit *DBE_Comissao = nullptr;
    QLabel *lblDesconto = nullptr, *lblAliquotaFunrural = nullptr;
    QPlainTextEdit *DBMemoObservacaoAcerto = nullptr;

signals:
    // The focused lot changed and its buttons were set.
    void loteMudou();

private:
    QWidget *montaPrecos(QWidget *pai);
    QWidget *montaTotais(QWidget *pai);
    void cancelaOuRetorna(const QString &situacao);
    void precoAntesDePostar(platform::db::Query &q);
    void precoDepoisDePostar(platform::db::Query &q);
    void aplicaColunas(bool relogin);
    void paginaPrecoMudou(int indice);
    void recalculaCelulas();
    void reabreTotalLote();
    ContextoColunas contextoColunas() const;
    QVariant ordem() const;
    QVariant empresa() const;
    bool pesoMorto() const;
    bool arroba() const;
    bool loteLiberado() const;
    QVariant loteAtual() const;

    TF_OrdemCompraDetalhe &m_editor;
    platform::db::Query &m_lote;
    std::unique_ptr<platform::db::Query> m_preco, m_totalLA, m_totalLote, m_adiantamento, m_pesagem, m_verificaAcerto,
        m_buscaPeso, m_especieNota, m_especiePauta;
    bool m_focando = false;
    std::optional<ColunasEditaveis> m_colunas;
};

} // namespace purchase_orders::lotes
