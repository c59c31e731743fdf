/*
 * Edits one bank account linked to the order, on the tab's own query through the shared payee
 * group. Saving checks the account, then writes the link and the supplier's data in one
 * transaction, and closes with mrOk. Leaving by the button or by closing the window discards the
 * unsaved link first, so the tab's query is not left in edit.
 */
#include "U_OrdemCompraContaFavorecido.h"

#include "contafavorecido.h"
#include "contasbancarias.h"
#include "grupofavorecido.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;

namespace {

bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

} // namespace

TF_OrdemCompraContaFavorecido::TF_OrdemCompraContaFavorecido(AbaContasBancarias &aba, QWidget *parent)
    : framework::FormBase(parent)
    , m_aba(aba)
{
    setObjectName(QStringLiteral("F_OrdemCompraContaFavorecido"));
    setWindowTitle(QStringLiteral("Contas Bancárias do Favorecido"));
    B_Grava = addToolButton("B_Grava", "TF_OrdemCompraContaFavorecido", "&Grava", "Gravar e fechar a tela");
    B_Sair = addToolButton("B_Sair", "TF_OrdemCompraContaFavorecido", "&Sair", "Fechar a janela");
    platform::ui::connectGuarded(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    platform::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    auto *layout = new QVBoxLayout(clientArea());
    // Positional list of this query's field names. Unlike the advance dialog's list, it has an
    // eleventh entry, the id of the registered account, which B_GravaClick reads back after the
    // post.
    static const CamposFavorecido campos{"FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CODIGO_BANCO",
                                         "DESCRICAO", "AGENCIA", "DIGITO_AGENCIA", "CONTA", "DIGITO_CONTA",
                                         "TIPO_CONTA", "ID_CONTA_CORRENTE_ENTIDADE"};
    Favorecido = new GrupoFavorecido(&aba.Q_AcertoContasBancarias(), campos,
                                     [this] { return m_aba.ordem("ID_ENTIDADE_PROPRIETARIO"); }, this);
    layout->addWidget(Favorecido);
    layout->addStretch();
    resize(640, 300);
}

// The group is refreshed on each show, because the query may by then stand on another account.
void TF_OrdemCompraContaFavorecido::showEvent(QShowEvent *event)
{
    framework::FormBase::showEvent(event);
    Favorecido->atualiza();
    Favorecido->AtualizaTipoFavorecido();
    Favorecido->DBEdit2->setFocus(Qt::OtherFocusReason);
}

void TF_OrdemCompraContaFavorecido::B_GravaClick()
{
    // Has to precede reading the account, so that text still being typed is not left out of the
    // check and the save.
    clearActiveControl();
    Query &l = m_aba.Q_AcertoContasBancarias();
    auto &db = framework::DataBase();
    const ContaFavorecido c = Favorecido->conta();
    const QVariant produtor = m_aba.ordem("ID_ENTIDADE_PROPRIETARIO");
    if (!ValidaContaFavorecido(db, produtor, c.banco, c.agencia, c.conta)) {
        platform::ui::Messages::warning(
            QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! "
                           "Não pode ser utilizada, por favor verifique."),
            this, QStringLiteral("Atenção"));
        if (Favorecido->DBEdit3->isEnabled())
            Favorecido->DBEdit3->setFocus();
        return;
    }
    // A row that is not being edited or inserted has nothing to store, and the dialog simply
    // closes with mrOk.
    if (emEdicao(l)) {
        platform::db::Transaction transacao(db);
        try {
            l.post();
            l.applyUpdates();
            // Comes after the post and the update, so the account id is read from the row as
            // written.
            atualizaFornecedorEConta(db, produtor, Favorecido->conta(),
                                     l.fieldByName(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE")).value());
            transacao.commit();
        } catch (...) {
            transacao.rollback();
            // A failure after the post leaves the row in Browse. It is put back into edit so that
            // the user can correct it and save again, and the exception goes on to be reported.
            if (l.state() == Query::State::Browse && l.currentRow() >= 0)
                l.edit();
            throw;
        }
        // The query forgets its pending changes only once the database has committed; after a
        // rollback they are still there for another try.
        l.commitUpdates();
    }
    done(platform::ui::mrOk);
}

// Undoes the link at both levels: cancel() drops an edit that was not posted, and cancelUpdates()
// drops rows posted but not yet settled, as after a failed save.
void TF_OrdemCompraContaFavorecido::cancelaLink()
{
    Query &l = m_aba.Q_AcertoContasBancarias();
    if (emEdicao(l))
        l.cancel();
    if (l.updatesPending())
        l.cancelUpdates();
}

void TF_OrdemCompraContaFavorecido::B_SairClick()
{
    cancelaLink();
    done(platform::ui::mrCancel);
}

void TF_OrdemCompraContaFavorecido::closeEvent(QCloseEvent *event)
{
    cancelaLink();
    framework::FormBase::closeEvent(event);
}

} // namespace purchase_orders
