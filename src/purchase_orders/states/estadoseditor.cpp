// The editor's "&Fechar", "&Cancelar" and "A&provar": the order being
// edited is saved first, then the same checks, questions and routine as the
// planner's buttons; the row then takes what the routine stored, and the
// editor its button and edit rules for the new state.
#include "U_OrdemCompraDetalhe.h"

#include "U_OrdemCompra.h"
#include "estadosplanner.h"
#include "historicoaprovacao.h"
#include "ordemcomprachecks.h"
#include "relelinhaordem.h"
#include "lots/abalotes.h"

#include "database.h"

#include "platform/db/query.h"

namespace purchase_orders {

using platform::db::Query;

namespace {

bool editando(const Query &q)
{
    return q.isActive() && (q.state() == Query::State::Edit || q.state() == Query::State::Insert);
}

// True while the state the routine left is written into the row: the
// checks before a post do not run for it.
struct AtualizandoSituacao {
    bool &editor;
    bool &checagem;
    AtualizandoSituacao(bool &e, bool &c) : editor(e), checagem(c) { editor = checagem = true; }
    ~AtualizandoSituacao() { editor = checagem = false; }
};

} // namespace

void TF_OrdemCompraDetalhe::operacaoEstadoEditor(TipoOperacao tipo)
{
    // The order as the user left it is stored before any step.
    ExecutaOnExit();
    if (editando(*m_formaPagamento))
        m_formaPagamento->post();
    // A close also stores the lot being edited (the lots page writes each post at once).
    if (tipo == TipoOperacao::Fechar && editando(abaLotes().Q_LoteAbate()))
        abaLotes().Q_LoteAbate().post();
    if (emEdicaoOrdem()) {
        gravaOrdem();
        MainTable->edit();
    }
    const auto preparo = planejador().preparaOperacao(tipo, this);
    if (!preparo) {
        BloqueiaEdicaoAlcada();
        return;
    }
    const auto depois = [this, &preparo] {
        {
            AtualizandoSituacao sinal(v_atualizando_situacao, m_checagem->atualizandoSituacao);
            releLinhaOrdem(*MainTable);
        }
        if (MainTable->state() == Query::State::Browse)
            MainTable->edit();
        AtivaBotoes(*MainTable);
        const QString situacao = situacao_ordem_compra(preparo->pedido.ordem);
        const bool fechamento = preparo->pedido.operacao == OperacaoOrdem::Fechar
                                || preparo->pedido.operacao == OperacaoOrdem::DesfazerFechar;
        const bool aprovacao = eAprovacao(preparo->pedido.operacao) && !m_parametros->isEmpty()
                               && m_parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() == 1;
        // Parties stay open only while the order is pending.
        if (fechamento || aprovacao)
            HabilitaEdicaoPartes(situacao == QLatin1String("PE"));
        BloqueiaEdicaoAlcada();
    };
    try {
        executaOperacao(framework::DataBase(), preparo->pedido, EnviaWebhookOrdemCompra, preparo->completa);
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

} // namespace purchase_orders
