/*
 * Lists the bank accounts linked to one order and lets the user add or delete links, all through a
 * single cached query. The select joins account, bank and entity, while inserts and deletes touch
 * the link table alone. Adding inserts a record, whose defaults come from the after-insert event,
 * and runs a modal form over it. Posting that record runs the before-post event, which checks the
 * fields, finds or registers the producer's account and puts its key in the link. The order number
 * and producer come from the order editor's main table, so abre needs that table on the right
 * order first.
 */
#include "contasbancarias.h"

#include "U_OrdemCompraContaFavorecido.h"
#include "contafavorecido.h"
#include "grupofavorecido.h"
#include "regrasadiantamento.h"

#include "U_OrdemCompraDetalhe.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

namespace {

// The left joins keep a link in the list when its bank or entity row is missing; the plain joins
// drop it when the order or account is. A TIPO_CONTA other than 1, null included, reads
// "Poupança".
QStringList sqlLinks()
{
    return {
        "SELECT /*PRG# 3362*/ A.ID_ACERTO_CONTA_BANCARIA, A.ID_ORDEM_COMPRA_GADO, A.ID_CONTA_CORRENTE_ENTIDADE,",
        "       C.CODIGO_BANCO, B.NOME AS DESCRICAO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA,",
        "       C.TIPO_CONTA, CASE C.TIPO_CONTA WHEN 1 THEN 'Corrente' ELSE 'Poupança' END AS DESCRICAO_TIPO_CONTA,",
        "       C.TIPO, C.TIPO_PESSOA_FAVORECIDO, C.CNPJ_CPF_FAVORECIDO, E.NOME AS FAVORECIDO",
        "  FROM XARVO_PEC.ACERTO_CONTA_BANCARIA A",
        "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO",
        "  JOIN XARVO_FIN.CONTA_CORRENTE_ENTIDADE C ON C.ID_CONTA_CORRENTE_ENTIDADE = A.ID_CONTA_CORRENTE_ENTIDADE",
        "  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO",
        "  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
        " WHERE A.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)",
        " ORDER BY A.ID_ACERTO_CONTA_BANCARIA",
    };
}

// There is no update statement: a link is inserted or deleted, not changed. The joined columns a
// user fills in are not part of the insert either; they reach the account table through
// Q_AcertoContasBancariasBeforePost.
platform::db::UpdateSql updateSqlLinks()
{
    platform::db::UpdateSql u;
    u.insertSql = QStringList{
        "INSERT /*PRG# 3362*/ INTO XARVO_PEC.ACERTO_CONTA_BANCARIA",
        "  (ID_ACERTO_CONTA_BANCARIA, ID_ORDEM_COMPRA_GADO, ID_CONTA_CORRENTE_ENTIDADE)",
        "VALUES (:ID_ACERTO_CONTA_BANCARIA, :ID_ORDEM_COMPRA_GADO, :ID_CONTA_CORRENTE_ENTIDADE)",
    };
    u.deleteSql = QStringList{
        "DELETE /*PRG# 3362*/ FROM XARVO_PEC.ACERTO_CONTA_BANCARIA",
        "WHERE ID_ACERTO_CONTA_BANCARIA = :OLD_ID_ACERTO_CONTA_BANCARIA",
    };
    return u;
}

} // namespace

AbaContasBancarias::AbaContasBancarias(TF_OrdemCompraDetalhe &detalhe, QWidget *parent)
    : QWidget(parent)
    , m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("tabContaBancaria"));
    m_links = std::make_unique<Query>(framework::DataBase());
    m_links->setObjectName(QStringLiteral("Q_AcertoContasBancarias"));
    m_links->setSql(sqlLinks());
    // Cached updates hold a deleted or inserted row in memory until applyUpdates, which lets the
    // delete handler wrap the statement in a transaction and bring the row back on failure.
    m_links->setCachedUpdates(true);
    m_links->setUpdateSql(updateSqlLinks());
    m_links->events().afterInsert = [this](Query &) { Q_AcertoContasBancariasAfterInsert(); };
    m_links->events().beforePost = [this](Query &) { Q_AcertoContasBancariasBeforePost(); };
    // Labels are set at each open because abre closes and reopens the query.
    m_links->events().afterOpen = [](Query &q) {
        const std::pair<const char *, const char *> rotulos[] = {
            {"CODIGO_BANCO", "Banco"}, {"DESCRICAO", "Descrição"}, {"AGENCIA", "Agência"}, {"DIGITO_AGENCIA", "DV"},
            {"CONTA", "Conta"}, {"DESCRICAO_TIPO_CONTA", "Tipo"}, {"FAVORECIDO", "Favorecido"},
            {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF"}};
        for (const auto &[campo, rotulo] : rotulos)
            q.fieldByName(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    };

    auto *layout = new QHBoxLayout(this);
    cxGrid3DBBandedTableView1 = new platform::ui::QueryGrid(m_links.get(), this);
    cxGrid3DBBandedTableView1->setObjectName(QStringLiteral("cxGrid3DBBandedTableView1"));
    cxGrid3DBBandedTableView1->queryModel()->setColumns(
        {QStringLiteral("CODIGO_BANCO"), QStringLiteral("DESCRICAO"), QStringLiteral("AGENCIA"),
         QStringLiteral("DIGITO_AGENCIA"), QStringLiteral("CONTA"), QStringLiteral("DESCRICAO_TIPO_CONTA"),
         QStringLiteral("FAVORECIDO"), QStringLiteral("CNPJ_CPF_FAVORECIDO")});
    cxGrid3DBBandedTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid3DBBandedTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid3DBBandedTableView1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid3DBBandedTableView1, 1);
    auto *botoes = new QVBoxLayout;
    btn_NovoContaBancaria = new QToolButton(this);
    btn_NovoContaBancaria->setObjectName(QStringLiteral("btn_NovoContaBancaria"));
    btn_NovoContaBancaria->setToolTip(QStringLiteral("Inclui Conta Bancária na Ordem de Compra"));
    btn_NovoContaBancaria->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btn_ExcluiContaBancaria = new QToolButton(this);
    btn_ExcluiContaBancaria->setObjectName(QStringLiteral("btn_ExcluiContaBancaria"));
    btn_ExcluiContaBancaria->setToolTip(QStringLiteral("Exclui Conta Bancária da Ordem de Compra"));
    btn_ExcluiContaBancaria->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    botoes->addWidget(btn_NovoContaBancaria);
    botoes->addWidget(btn_ExcluiContaBancaria);
    botoes->addStretch();
    layout->addLayout(botoes);
    // The handlers can throw, as the delete one does when applying fails, and Qt does not support
    // exceptions leaving a slot, so both clicks go through the guarded connection.
    platform::ui::connectGuarded(btn_NovoContaBancaria, &QToolButton::clicked, this,
                                 [this] { btn_NovoContaBancariaClick(); });
    platform::ui::connectGuarded(btn_ExcluiContaBancaria, &QToolButton::clicked, this,
                                 [this] { btn_ExcluiContaBancariaClick(); });
}

// Defined here because the header only forward-declares Query, and the unique_ptr needs the
// complete type to destroy it.
AbaContasBancarias::~AbaContasBancarias() = default;

QVariant AbaContasBancarias::ordem(const char *campo) const
{
    // Field names arrive as UTF-8 literals, some with accents such as "Número Ordem Compra";
    // reading them as Latin-1 would garble the name and miss the field.
    return m_detalhe.MainTable->fieldByName(QString::fromUtf8(campo)).value();
}

void AbaContasBancarias::abre()
{
    // The order number is bound between close and open, so the rows stay those of the order
    // current at the last call; call this again when the order changes.
    m_links->close();
    m_links->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem("Número Ordem Compra"));
    m_links->open();
    btn_NovoContaBancaria->setEnabled(true);
    btn_ExcluiContaBancaria->setEnabled(true);
}

void AbaContasBancarias::btn_NovoContaBancariaClick()
{
    if (!btn_NovoContaBancaria->isEnabled())
        return;
    // Reloads the list on each way out, including an exception from the insert or the form. Being
    // declared first, it is destroyed last, after the form is gone and its pointer cleared. The
    // reload is guarded because an exception leaving a destructor would end the program.
    struct Sempre {
        AbaContasBancarias *aba;
        ~Sempre() { platform::ui::guarded([this] { aba->abre(); }); }
    } sempre{this};
    // A record already being inserted or edited is kept and handed to the form instead of starting
    // another.
    if (m_links->state() == Query::State::Browse || m_links->state() == Query::State::Inactive)
        m_links->insert();
    TF_OrdemCompraContaFavorecido forma(*this, &m_detalhe);
    F_OrdemCompraContaFavorecido = &forma;
    // Declared after the form so that it runs before the form is destroyed;
    // F_OrdemCompraContaFavorecido, used as parent of the before-post warnings, then does not
    // point at a dead window.
    struct Solta {
        AbaContasBancarias *aba;
        ~Solta() { aba->F_OrdemCompraContaFavorecido = nullptr; }
    } solta{this};
    platform::ui::ModalRunner::run(forma);
}

void AbaContasBancarias::btn_ExcluiContaBancariaClick()
{
    // The method is public and may be called without a click, so it checks the button state
    // itself, and an empty list leaves nothing to delete.
    if (!btn_ExcluiContaBancaria->isEnabled() || m_links->isEmpty())
        return;
    if (Messages::confirmation(QStringLiteral("Deseja reamlmente excluir a conta bancária do favorecido selecionada?"),
                               platform::ui::MessageButtons::YesNo, &m_detalhe)
        != platform::ui::mrYes)
        return;
    // Opened on the query's own session, so that it covers the DELETE. deleteRecord marks the row
    // in the cache, applyUpdates sends the statement, and commitUpdates settles the cache only
    // once the database has committed.
    platform::db::Transaction transacao(m_links->session());
    m_links->deleteRecord();
    try {
        m_links->applyUpdates();
        transacao.commit();
    } catch (...) {
        // After the rollback the row still exists in the database, so it is restored in the cache
        // too before the error goes on to the caller.
        transacao.rollback();
        m_links->revertDeletion();
        throw;
    }
    m_links->commitUpdates();
}

void AbaContasBancarias::Q_AcertoContasBancariasAfterInsert()
{
    Query &l = *m_links;
    auto define = [&](const char *campo, const QVariant &v) { l.fieldByName(QString::fromUtf8(campo)).setValue(v); };
    define("ID_ACERTO_CONTA_BANCARIA", framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_acerto_conta_bancaria")));
    define("ID_ORDEM_COMPRA_GADO", ordem("Número Ordem Compra"));
    // The payee starts out as the producer: name from the order, taxpayer number looked up by the
    // producer's code, not by its id.
    define("FAVORECIDO", ordem("Pecuarista"));
    define("CNPJ_CPF_FAVORECIDO", framework::BuscaValor(QStringLiteral("XARVO_VEN.ENTIDADE"), QStringLiteral("CPF_CNPJ"),
                                                        QStringLiteral("CODIGO_ENTIDADE"), QString(),
                                                        ordem("Código Pecuarista")));
    // Starting values, not derived from the producer: 1 is a current account, J a legal entity.
    define("TIPO_CONTA", 1);
    define("TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
}

// Checks bank, payee name, branch and account in that order; the first failure warns and aborts
// the post, so no account is registered for an incomplete record.
void AbaContasBancarias::Q_AcertoContasBancariasBeforePost()
{
    Query &l = *m_links;
    // Trimming makes a field of blanks count as empty, and also keeps outer spaces out of the
    // account that is matched or registered below.
    auto texto = [&](const char *campo) { return l.fieldByName(QString::fromUtf8(campo)).asString().trimmed(); };
    auto &db = framework::DataBase();
    auto recusa = [&](const char *mensagem) {
        Messages::warning(QString::fromUtf8(mensagem), F_OrdemCompraContaFavorecido);
        platform::ui::abortSilently();
    };
    const QVariant banco = l.fieldByName(QStringLiteral("CODIGO_BANCO")).value();
    // A null bank is refused without a query. The select yields 1 for a known code and no row
    // otherwise, so a null scalar means the code is not in the bank table.
    if (banco.isNull()
        || db.scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_fin.banco  where codigo_banco = CAST($1 AS numeric)"),
                     {banco})
               .isNull())
        recusa("ATENÇÃO: Banco Inexistente ou não informado! ");
    if (texto("FAVORECIDO").isEmpty())
        recusa("ATENÇÃO: Nome do Favorecido não informado! ");
    if (texto("AGENCIA").isEmpty())
        recusa("ATENÇÃO: Agência do Favorecido não informada! ");
    if (texto("CONTA").isEmpty())
        recusa("ATENÇÃO: Conta Corrente do Favorecido não informada! ");
    // Runs in the form's save transaction: registering the account, its
    // taxpayer number and the link are stored together or not at all.
    ContaFavorecido c;
    c.banco = banco;
    c.agencia = texto("AGENCIA");
    c.digitoAgencia = texto("DIGITO_AGENCIA");
    c.conta = texto("CONTA");
    c.digitoConta = texto("DIGITO_CONTA");
    c.nome = texto("FAVORECIDO");
    c.cnpjCpf = texto("CNPJ_CPF_FAVORECIDO");
    c.tipoPessoa = texto("TIPO_PESSOA_FAVORECIDO");
    c.tipoConta = l.fieldByName(QStringLiteral("TIPO_CONTA")).value();
    // The account is matched and registered under the order's producer, even when the payee name
    // typed is someone else's.
    const QVariant produtor = ordem("ID_ENTIDADE_PROPRIETARIO");
    // Check digits take no part in the match, so an account typed with other digits reuses the
    // registered one. In that case just the taxpayer number is written; the other typed values are
    // stored when a new account is registered.
    QVariant id = contaRegistrada(db, produtor, c.banco, c.agencia, c.conta);
    if (!id.isNull())
        gravaCnpjConta(db, id, c.cnpjCpf);
    else
        id = registraConta(db, produtor, c);
    // A null key converts to 0, so the link column is set only from a positive key.
    if (id.toDouble() > 0)
        l.fieldByName(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE")).setValue(id);
}

} // namespace purchase_orders
