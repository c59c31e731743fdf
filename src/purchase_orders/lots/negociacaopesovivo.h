#pragma once

#include <QObject>

#include <memory>

class QLabel;
class QPlainTextEdit;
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

// The live-weight negotiation of an order: the order's own page (origin
// weight and negotiated yield against what the carcasses weighed) and the
// page per lot (farm weight and negotiated yield, from which the database
// regenerates the lot's live prices), the future-market answer on the
// header and the drawing of the negotiated prices.
class NegociacaoPesoVivo : public QObject {
    Q_OBJECT
public:
    explicit NegociacaoPesoVivo(TF_OrdemCompraDetalhe &editor);
    ~NegociacaoPesoVivo() override;

    // The pages "Peso Vivo" of the negotiation: the order's and the lots'.
    QWidget *montaPesoVivoOrdem(QWidget *pai);
    QWidget *montaPesoVivoLote(QWidget *pai);
    // Wires what the editor built elsewhere (the future-market group, the
    // negotiated prices' button and grid).
    void liga();
    // What showing the editor does here.
    void aoMostrar();

    platform::db::Query &Q_LoteAbateNegociacao() const { return *m_lotes; }
    platform::db::Query &Q_TotaisNegociacaoPesoVivo() const { return *m_totais; }

    // Re-opens the lots' negotiation for the order.
    void abreLotes();
    void bNegociacaoPesoVivoLoteClick();
    // A typed farm weight or negotiated yield of the current lot, posted at once.
    void gravaCelula(const QString &campo, const QVariant &valor);
    // The order's real yield and weight losses from its weighed carcasses.
    void AtualizaTotaisPesoVivo();
    void HabilitaNegociacaoMercadoFuturo(bool habilitar);
    // Saves the order and reloads its negotiated prices from the price table.
    void cxButtonAlteraPrecoNegociadoClick();

    platform::ui::QueryGrid *cxGrid6DBBandedTableView1 = nullptr;
    QToolButton *bNegociacaoPesoVivoLote = nullptr;
    QLabel *txtDescricaoSituacaoMercadoFuturo = nullptr;
    QPlainTextEdit *edtJustificativaMercadoFuturo = nullptr;

private:
    // The answer's label and justification, shown or hidden, as the row holds them.
    void mostraMercadoFuturo(bool habilitar);
    void antesDePostar(platform::db::Query &q);
    void depoisDePostar(platform::db::Query &q);

    TF_OrdemCompraDetalhe &m_editor;
    std::unique_ptr<platform::db::Query> m_lotes, m_totais;
};

} // namespace purchase_orders::lotes
