// The planner's "&Fechar Previsão Abate" and "&Reprogramar": a dialog for
// the current order, then the planner searches again (also after an error)
// so the day's colours and the moved order show at once.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraFecharPrevisaoEscala.h"
#include "U_OrdemCompraReprogramar.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/modalrunner.h"

#include <QToolButton>

namespace purchase_orders {

using platform::db::Query;

namespace {

// Searches again when the scope ends, however it ends.
struct PesquisaAoFim {
    TF_OrdemCompra &planner;
    ~PesquisaAoFim()
    {
        try {
            planner.B_LocalizaClick();
        } catch (...) {
        }
    }
};

} // namespace

void TF_OrdemCompra::btnFecharPrevisaoClick()
{
    Query &linha = *MainTable;
    if (!linha.isActive() || linha.currentRow() < 0)
        return;
    PesquisaAoFim pesquisa{*this};
    TF_OrdemCompraFecharPrevisaoEscala dialogo(this);
    dialogo.vDataAbate = linha.fieldByName(QStringLiteral("Data Abate")).value().toDateTime().date();
    dialogo.vIdLinhaProducao = linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asDouble();
    dialogo.btnFechar->setText(m_fecharPrevisao->text());
    dialogo.btnFechar->setToolTip(m_fecharPrevisao->toolTip());
    platform::ui::ModalRunner::run(dialogo);
}

void TF_OrdemCompra::btnReprogramarClick()
{
    Query &linha = *MainTable;
    if (!linha.isActive() || linha.currentRow() < 0)
        return;
    PesquisaAoFim pesquisa{*this};
    TF_OrdemCompraReprogramar dialogo(this, linha.fieldByName(QStringLiteral("Número Ordem Compra")).asDouble());
    platform::ui::ModalRunner::run(dialogo);
}

void TF_OrdemCompra::AtualizaPrecosNegociacao()
{
    Query &linha = *MainTable;
    if (!linha.isActive() || linha.currentRow() < 0)
        return;
    // The routine writes and never commits: the transaction is ours.
    platform::db::Transaction transacao(linha.session());
    linha.session().exec(QStringLiteral("SELECT xarvo_pec.pkg_preco_originacao_carregar_precos_negociacao($1)"),
                         {linha.fieldByName(QStringLiteral("Número Ordem Compra")).value()});
    transacao.commit();
}

} // namespace purchase_orders
