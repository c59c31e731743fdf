#pragma once

#include "ordemcomprachecks.h"
#include "operacoesordem.h"

#include "C_EntryGrid5.h"

#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::planner {
class DayPlanner;
class PlannerMoveRequest;
}

namespace purchase_orders {

class TF_OrdemCompraPesquisa;

// The purchase-order planner ("Ordens de Compra de Matéria Prima"), the
// window the host opens: the orders of one production line per slaughter
// day, coloured by state, over the 29 days around a base date. A list form:
// its MainTable is the cached-update query of the orders.
class TF_OrdemCompra : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompra(QWidget *parent = nullptr);
    ~TF_OrdemCompra() override;

    // How the planner was opened: "O" once shown.
    QString form;

    platform::db::Query &Q_Empresa() const { return *m_empresa; }
    platform::db::Query &Q_Parametros() const { return *m_parametros; }
    platform::db::Query &Q_Parametro_Compra() const { return *m_parametroCompra; }
    platform::db::Query &Q_Permissao() const { return *m_permissao; }
    platform::db::Query &Q_TotalOrdemCompra() const { return *m_totalOrdemCompra; }
    platform::planner::DayPlanner &DBPlanner2() const { return *m_planner; }
    // The planner's search dialog, created with it.
    TF_OrdemCompraPesquisa &F_OrdemCompraPesquisa() const { return *m_pesquisaDialogo; }

    // The search of the planner (also when the line selector closes).
    void B_LocalizaClick() override;
    // Re-centres the planner on the base date.
    void ReposicionarCalendario();
    // The state buttons for the current row of a query.
    void AtivaBotoes(platform::db::Query &table);
    // Whether the current order may still be changed (shows why not).
    bool VerificaSituacao(bool validarRecebimento);
    // Turns the rows of MainTable into planner items.
    void carregaItens();
    // Selects the planner's line (by id) and searches again.
    void selecionaLinha(int idLinhaProducao);
    QDate dataBase() const;
    void setDataBase(const QDate &data);
    // True when the session user may approve the company's orders.
    bool podeAprovar() const;
    // The bottom buttons: the state operation of the current order, or its
    // undo (estadosplanner.cpp).
    void operacaoEstado(TipoOperacao tipo);
    // Its checks, questions and dialogs (shown over pai) for the current
    // order; nothing when one of them stopped it. The editor's buttons
    // use them too.
    std::optional<OperacaoPreparada> preparaOperacao(TipoOperacao tipo, QWidget *pai);

    // "&Enviar": the current order by e-mail to its producer (documentoplanner.cpp).
    void b_enviarClick();
    // The forecast dialog and the reprogramming dialog for the current
    // order (previsaoplanner.cpp).
    void btnFecharPrevisaoClick();
    void btnReprogramarClick();
    // Reloads the current order's negotiated prices from its price table.
    void AtualizaPrecosNegociacao();

    // What the checks before a post know of an open editor.
    ContextoChecagem contextoChecagem;

protected:
    void FormShow() override;
    // "&Altera" and "&Exclui" work through the order editor.
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    // The current order's document in the preview (documentoplanner.cpp).
    void B_PrintClick() override;
    // The list buttons, then the display masks of money, weights and distances.
    void MainTableAfterOpen() override;

private:
    // "&Novo": the order editor on a new row.
    void B_NovoClick();
    // Reads the orders again and selects the order (the planner shows what was saved).
    void mostraOrdem(const QVariant &ordem);
    void MainTableAfterScroll();
    void DBPlanner2ItemMove(platform::planner::PlannerMoveRequest *request);
    // Reads the orders again with the same search and selects an order.
    void releOrdens(const QVariant &ordem);
    void DBPlanner2ItemDblClick(int index);
    void DBPlanner2SelectionChanged(int index);
    void Q_Parametro_CompraAfterOpen();
    void reabreParametros(const QVariant &empresa);
    void reabrePermissao(const QVariant &empresa);
    // Selects the item of MainTable's current row (none without a row).
    void selecionaItemAtual();
    QToolButton *botao(const QString &nome, const QString &texto, const QString &dica);

    std::unique_ptr<platform::db::Query> m_empresa;
    std::unique_ptr<platform::db::Query> m_parametros;
    std::unique_ptr<platform::db::Query> m_parametroCompra;
    std::unique_ptr<platform::db::Query> m_permissao;
    std::unique_ptr<platform::db::Query> m_totalOrdemCompra;

    platform::planner::DayPlanner *m_planner;
    QComboBox *m_linha;
    QDateEdit *m_dataPeriodo;
    QToolButton *m_enviar, *m_reprogramar, *m_fecharPrevisao;
    QToolButton *m_fechar, *m_cancelar, *m_calcular, *m_aprovar;
    TF_OrdemCompraPesquisa *m_pesquisaDialogo;
    QString m_usuario;   // the session user, read when the window is shown
};

} // namespace purchase_orders
