#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace integrations {
struct TMonitoramento;
class tNicePlanetAPI;
}
namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

class TF_OrdemCompraDetalhePrioridadeMonitoramento;

// Copies the verdict of a monitoring (bioma ... PDF link) into the current
// row of a monitoring data set.
void gravaVeredito(platform::db::Query &monitoramento, const integrations::TMonitoramento &m);

// The caption of a property's request button: "Consultar Monitoramento" while
// its request row has no monitoring id yet, "Solicitar Monitoramento" after.
QString legendaBotaoMonitoramento(const QVariant &idMonitoramento);

// The traceability monitoring of the order being edited: the "Nº
// Monitoramento TAC" panel with its request button, the receiving property's
// number and button, the "Monitoramento" tab with the requests and the
// verdict of the chosen one, and the requests and consultations sent to the
// monitoring service (one client per click).
class MonitoramentoOrdem : public QObject {
    Q_OBJECT
public:
    // What the monitoring reads and does of the editor.
    struct Editor {
        platform::db::Query *ordem = nullptr;           // the order row
        platform::db::Query *parametroCompra = nullptr; // the company's purchase parameters
        std::function<void()> grava;                    // saves the order (Grava)
        QWidget *janela = nullptr;                      // parent of messages and dialogs
    };

    MonitoramentoOrdem(Editor editor, QObject *parent = nullptr);
    ~MonitoramentoOrdem() override;

    // The header's panel (pnlNumeroMonitoramentoTac) and the tab (tabMonitoramento).
    QFrame *montaPainel(QWidget *pai);
    QWidget *montaAba(QWidget *pai);
    // The receiving property's number and button, on its own page.
    void ligaRecebimento(QLineEdit *edtMonitTacReceb, QToolButton *btnSolicitacaoReceb);
    // Where the monitoring tab and the receiving-property page sit.
    void defineAbas(QTabWidget *abasOrdem, QWidget *abaMonitoramento, QTabWidget *abasNegociacao,
                    QWidget *paginaRecebimento);

    platform::db::Query &Q_OrdemCompraMonitoramento() const { return *m_solicitacoes; }
    platform::db::Query &Q_Monitoramento() const { return *m_monitoramento; }
    TF_OrdemCompraDetalhePrioridadeMonitoramento &dialogoPrioridade();

    void AtualizaPainelMonitoramento();
    void AtualizaBotoesMonitoramento();
    bool ValidaNumeroMonitoramento();
    void btnIntegracaoNicePlanetClick(QToolButton *Sender);
    void btnAtualizaSolicitacaoClick();

    // Set up each client before its call (tests shorten its time-outs).
    std::function<void(integrations::tNicePlanetAPI &)> preparaCliente;

    QFrame *pnlNumeroMonitoramentoTac = nullptr;
    QLineEdit *DBEdtNumeroTAC = nullptr;
    QToolButton *btnIntegracaoNicePlanet = nullptr;
    QLineEdit *edtMonitTacReceb = nullptr;
    QToolButton *btnSolicitacaoReceb = nullptr;
    QToolButton *bNovaSolicitacao = nullptr;
    QToolButton *btnAtualizaSolicitacao = nullptr;
    platform::ui::QueryGrid *grdSolicitacao = nullptr;
    platform::ui::QueryGrid *grdMonitoramento = nullptr;

private:
    bool integracaoAtiva() const;
    int parametro(const char *nome) const;
    QVariant valorOrdem(const char *campo) const;
    void defineOrdem(const char *campo, const QVariant &valor);
    void gravaOrdem();
    void gravaClausula25();
    void reabreSolicitacoes();
    QVariant carDaPropriedade(const QVariant &propriedade);
    std::unique_ptr<integrations::tNicePlanetAPI> novoCliente();
    void consulta(integrations::tNicePlanetAPI &cliente, const QVariant &propriedade);
    void novaSolicitacao(integrations::tNicePlanetAPI &cliente, QToolButton *Sender);

    Editor m_editor;
    std::unique_ptr<platform::db::Query> m_solicitacoes, m_monitoramento;
    QPointer<TF_OrdemCompraDetalhePrioridadeMonitoramento> m_dialogo;
    QPointer<QTabWidget> m_abasOrdem, m_abasNegociacao;
    QPointer<QWidget> m_abaMonitoramento, m_paginaRecebimento;
};

} // namespace purchase_orders
