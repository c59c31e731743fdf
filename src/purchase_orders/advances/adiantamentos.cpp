/*
 * Runs the list of advance lines inside an order being edited, from reading the rows to saving
 * them, generating their titles and printing receipts. Ativa_Adiantamento() loads the lines and
 * totals for the current order and sets the buttons. Clicks, menu entries, shortcuts and double
 * clicks that change a line meet in SpeedButton18Click(), which hands the row to the editor dialog
 * and then reloads the tab. While the editor works on the row, the query's events call back here
 * to fill defaults, validate, register the bank account and refuse deletions. The query, the
 * editor and the order's main row are shared state, so the handlers need the editor to exist.
 */
#include "adiantamentos.h"

#include "U_OrdemCompraAdiantamento.h"
#include "U_RAdiantamentoRecibo.h"
#include "contafavorecido.h"
#include "grupofavorecido.h"
#include "tituloadiantamento.h"

#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

namespace {

// The money mask shared by the line values and both totals, so the grid and the labels under it
// show amounts alike.
const char *const kDinheiro = "##,###,##0.00";

} // namespace

// Builds the queries first, then the widgets that show them, and the editor last, because the
// editor is given this tab and may only find it fully built. Nothing is loaded here: the queries
// have their SQL but no order number until Ativa_Adiantamento() sets the parameter.
AbaAdiantamentos::AbaAdiantamentos(TF_OrdemCompraDetalhe &detalhe, QWidget *parent)
    : QWidget(parent)
    , m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto &db = framework::DataBase();
    m_adiantamento = std::make_unique<Query>(db);
    m_adiantamento->setObjectName(QStringLiteral("Q_Adiantamento"));
    m_adiantamento->setSql(sqlAdiantamento());
    // Edits to the lines are cached, with the statements that write them coming from
    // updateSqlAdiantamento().
    m_adiantamento->setCachedUpdates(true);
    m_adiantamento->setUpdateSql(updateSqlAdiantamento());
    m_total = std::make_unique<Query>(db);
    m_total->setObjectName(QStringLiteral("Q_Total_Adiantamento"));
    m_total->setSql(sqlTotalAdiantamento());

    auto &ev = m_adiantamento->events();
    // Formats and labels are set in afterOpen because they belong to the fields of an open result,
    // and Ativa_Adiantamento() closes and reopens the query on each reload.
    ev.afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("Valor")).setDisplayFormat(QLatin1String(kDinheiro));
        q.fieldByName(QStringLiteral("Data Pagamento")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
        q.fieldByName(QStringLiteral("Data Pagamento")).setDisplayLabel(QStringLiteral("Data"));
        q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setDisplayLabel(QStringLiteral("Chave"));
    };
    ev.afterInsert = [this](Query &) { Q_AdiantamentoAfterInsert(); };
    ev.beforePost = [this](Query &) { Q_AdiantamentoBeforePost(); };
    ev.afterPost = [this](Query &) { Q_AdiantamentoAfterPost(); };
    ev.beforeDelete = [this](Query &) { Q_AdiantamentoBeforeDelete(); };
    ev.afterScroll = [this](Query &) { Q_AdiantamentoAfterScroll(); };
    m_total->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("Valor Total")).setDisplayFormat(QLatin1String(kDinheiro));
        q.fieldByName(QStringLiteral("TOTAL SIM")).setDisplayFormat(QLatin1String(kDinheiro));
    };

    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    DBGrid15 = new platform::ui::QueryGrid(m_adiantamento.get(), this);
    DBGrid15->setObjectName(QStringLiteral("DBGrid15"));
    // These names must match the column names of the advance query exactly, accents included. The
    // afterOpen handler changes what two of them show as headings, not the names used here.
    DBGrid15->queryModel()->setColumns({QStringLiteral("Data Pagamento"), QStringLiteral("Tipo"),
                                        QStringLiteral("Favorecido"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                                        QStringLiteral("Conta Corrente"), QStringLiteral("Valor"),
                                        QStringLiteral("Deduzir"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR")});
    DBGrid15->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid15->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid15->horizontalHeader()->setStretchLastSection(true);

    esquerda->addWidget(DBGrid15, 1);
    auto *totais = new QHBoxLayout;
    // Adds a caption and a framed value label to the totals row and returns the value label, which
    // Ativa_Adiantamento() fills later. The caption is read as UTF-8 because it can hold accents,
    // while the object name is plain Latin-1.
    auto total = [&](const char *titulo, const char *nome) {
        totais->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        totais->addWidget(l);
        return l;
    };
    lblValorTotal = total("Valor Total", "lblValorTotal");
    totais->addSpacing(20);
    lblDeducao = total("Dedução no Acerto", "lblDeducao");
    totais->addStretch();
    esquerda->addLayout(totais);
    layout->addLayout(esquerda, 1);

    auto *botoes = new QVBoxLayout;
    auto botao = [&](const char *nome, const char *dica, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(style()->standardIcon(icone));
        botoes->addWidget(b);
        return b;
    };
    SpeedButton18 = botao("SpeedButton18", "Inclui Adiantamento na Ordem de Compra", QStyle::SP_FileDialogNewFolder);
    SpeedButton19 = botao("SpeedButton19", "Altera Adiantamento da Ordem de Compra", QStyle::SP_FileDialogDetailedView);
    SpeedButton20 = botao("SpeedButton20", "Exclui Adiantamento da Ordem de Compra", QStyle::SP_TrashIcon);
    auto *separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    botoes->addWidget(separador);
    SpeedButton7 = botao("SpeedButton7", "Gera Título", QStyle::SP_FileIcon);
    SpeedButton8 = botao("SpeedButton8", "Imprimir Recibo", QStyle::SP_DialogSaveButton);
    botoes->addStretch();
    layout->addLayout(botoes);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // Each action goes into the menu and also onto the grid. With the WidgetShortcut context a key
    // works only while the grid itself has the focus, so Return or Insert typed in another field
    // of the order does not touch an advance.
    auto item = [&](const char *texto, const QKeySequence &tecla, Acao acao) {
        auto *a = PopupMenu3->addAction(QString::fromUtf8(texto));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetShortcut);
        DBGrid15->addAction(a);
        platform::ui::connectGuarded(a, &QAction::triggered, this, [this, acao] { SpeedButton18Click(acao); });
    };
    item("&Adiciona", QKeySequence(Qt::Key_Insert), Inclui);
    item("&Modifica", QKeySequence(Qt::Key_Return), Altera);
    item("&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), Exclui);
    DBGrid15->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid15, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(DBGrid15->viewport()->mapToGlobal(p)); });

    platform::ui::connectGuarded(SpeedButton18, &QToolButton::clicked, this, [this] { SpeedButton18Click(Inclui); });
    platform::ui::connectGuarded(SpeedButton19, &QToolButton::clicked, this, [this] { SpeedButton18Click(Altera); });
    platform::ui::connectGuarded(SpeedButton20, &QToolButton::clicked, this, [this] { SpeedButton18Click(Exclui); });
    platform::ui::connectGuarded(DBGrid15, &QAbstractItemView::doubleClicked, this,
                                 [this](const QModelIndex &) { SpeedButton18Click(Altera); });
    platform::ui::connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    platform::ui::connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });

    // Created last and parented to the order dialog instead of this tab. The event handlers and
    // contexto() dereference m_editor, so neither query may be edited before this point.
    m_editor = new TF_OrdemCompraAdiantamento(*this, &detalhe);
}

// Defined here and not in the header because the unique_ptr members need the complete Query type
// to be destroyed, and the header only forward declares it.
AbaAdiantamentos::~AbaAdiantamentos() = default;

// Reads from the order's main row as it stands now, so edits not yet saved are seen too. The name
// is decoded as UTF-8, since fields such as "Número Ordem Compra" would not be found if their
// accents were read as Latin-1.
QVariant AbaAdiantamentos::ordem(const char *campo) const
{
    return m_detalhe.MainTable->fieldByName(QString::fromUtf8(campo)).value();
}

// Gathers the order's number and company with the editor's chart of accounts setting, which is
// what checaAdiantamento() needs beside the line itself. The values are read on each call, so they
// follow the order currently loaded.
ContextoAdiantamento AbaAdiantamentos::contexto() const
{
    ContextoAdiantamento c;
    c.ordem = ordem("Número Ordem Compra");
    c.empresa = ordem("Empresa");
    c.planoContasUnificado = m_editor->plano_contas_unificado;
    return c;
}

void AbaAdiantamentos::Ativa_Adiantamento()
{
    const QVariant numero = ordem("Número Ordem Compra");
    // Both queries are closed before their parameter changes and then reopened, so that lines and
    // totals belong to the same order number.
    m_adiantamento->close();
    m_adiantamento->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), numero);
    m_adiantamento->open();
    m_total->close();
    m_total->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), numero);
    m_total->open();
    // displayText() is used instead of the raw value so that the labels get the money mask set
    // when the totals query opened.
    lblValorTotal->setText(m_total->fieldByName(QStringLiteral("Valor Total")).displayText());
    lblDeducao->setText(m_total->fieldByName(QStringLiteral("TOTAL SIM")).displayText());

    Query &parametros = m_detalhe.Q_Parametros();
    // A parameter query that is closed or has no rows counts as approval setting 0, so the tab
    // still works without company parameters.
    const int aprovacao = parametros.isActive() && !parametros.isEmpty()
                              ? parametros.fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger()
                              : 0;
    // The order's situation and the approval setting together decide whether lines may change. The
    // three buttons switch as one, and SpeedButton18Click() relies on that by testing only the
    // first of them.
    const bool alteraveis = adiantamentosAlteraveis(ordem("Situação").toString(), aprovacao);
    for (QToolButton *b : {SpeedButton18, SpeedButton19, SpeedButton20})
        b->setEnabled(alteraveis);
    // The title and receipt buttons depend only on there being a line, so they stay usable on an
    // order whose advances can no longer be changed.
    const bool linhas = !m_adiantamento->isEmpty();
    SpeedButton7->setEnabled(linhas);
    SpeedButton8->setEnabled(linhas);
    // Called directly so that the title button's hint matches the reloaded rows, including the
    // case where the list is now empty.
    Q_AdiantamentoAfterScroll();
}

void AbaAdiantamentos::SpeedButton18Click(Acao acao)
{
    // The enabled test is needed because the menu, the shortcuts and the double click reach this
    // method without passing through the buttons. They would otherwise change lines that
    // Ativa_Adiantamento() has locked.
    if (!m_detalhe.planejador().VerificaSituacao(false) || !SpeedButton18->isEnabled())
        return;
    // An order still being inserted is saved before its first line, since the line stores the
    // order's number. This comes before the reload guard below, so leaving here by an exception
    // does not reload the tab.
    if (m_detalhe.MainTable->state() == Query::State::Insert)
        m_detalhe.gravaParaFilho();
    // Reloads the tab on every way out of the switch, including a cancelled or failed edit that
    // leaves by an exception. The reload goes through guarded() because destructors are noexcept
    // by default, and an exception escaping one would end the program.
    struct Sempre {
        AbaAdiantamentos *aba;
        ~Sempre() { platform::ui::guarded([this] { aba->Ativa_Adiantamento(); }); }
    } sempre{this};
    switch (acao) {
    case Inclui:
        m_editor->NovoRegistro(*m_adiantamento);
        break;
    // Change and delete do nothing on an empty list, which a double click or shortcut can still
    // ask for. Adding needs no current row.
    case Altera:
        if (!m_adiantamento->isEmpty())
            m_editor->AlteraRegistro(*m_adiantamento);
        break;
    case Exclui:
        if (!m_adiantamento->isEmpty())
            m_editor->ExcluiRegistro(*m_adiantamento, true, 0);
        break;
    }
}

// Fills a new line with its key and the order's data before the user sees it: payment today,
// deducted from the final settlement, and the order's cattle producer as payee with the tax number
// looked up by entity code. The user can still change what the editor offers, and
// Q_AdiantamentoBeforePost() checks the result.
void AbaAdiantamentos::Q_AdiantamentoAfterInsert()
{
    Query &a = *m_adiantamento;
    auto define = [&](const char *campo, const QVariant &v) { a.fieldByName(QString::fromUtf8(campo)).setValue(v); };
    define("ID_ADIANTAMENTO_COMPRA_GADO",
           framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_ADIANTAMENTO_COMPRA_GADO")));
    define("ID_ORDEM_COMPRA_GADO", ordem("Número Ordem Compra"));
    // The empty QTime gives the payment date a midnight time, so only the day is stored as
    // meaningful.
    define("Data Pagamento", QDateTime(QDate::currentDate(), QTime()));
    define("DEDUZ_ACERTO_FINAL", 1);
    define("CODIGO_EMPRESA_LOCAL", ordem("Empresa"));
    define("RAZAO_SOCIAL_EMPRESA", framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                                         QStringLiteral("CODIGO_EMPRESA"), QString(), ordem("Empresa")));
    define("Favorecido", ordem("Pecuarista"));
    define("CNPJ_CPF_FAVORECIDO", framework::BuscaValor(QStringLiteral("XARVO_VEN.ENTIDADE"), QStringLiteral("CPF_CNPJ"),
                                                        QStringLiteral("CODIGO_ENTIDADE"), QString(),
                                                        ordem("Código Pecuarista")));
    define("TIPO_CONTA", 1);
    define("TIPO_PESSOA_FAVORECIDO", QStringLiteral("J"));
}

// Copies into the row the two values the editor holds outside it, then validates. The copying must
// come first so that checaAdiantamento() judges the values that will really be saved.
void AbaAdiantamentos::Q_AdiantamentoBeforePost()
{
    Query &a = *m_adiantamento;
    // When the title species query is not open there is no choice to read, and the row keeps the
    // species it already has.
    if (m_editor->Q_Especie_Titulo().isActive())
        a.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(m_editor->especieEscolhida());
    a.fieldByName(QStringLiteral("DEDUZ_ACERTO_FINAL")).setValue(m_editor->DBCheckBox1->isChecked() ? 1 : 0);
    // A refusal shows its own message over the editor and then aborts, which is what keeps the row
    // from being posted. The abort is silent because the user has already been told why.
    if (const auto recusa = checaAdiantamento(framework::DataBase(), a, contexto())) {
        Messages::show(recusa->tipo, recusa->texto, platform::ui::MessageButtons::Ok, m_editor);
        platform::ui::abortSilently();
    }
}

void AbaAdiantamentos::Q_AdiantamentoAfterPost()
{
    // Runs in the editor's save transaction: the account goes with the line.
    auto &db = framework::DataBase();
    const ContaFavorecido c = m_editor->Favorecido->conta();
    const QVariant produtor = ordem("ID_ENTIDADE_PROPRIETARIO");
    // Assigned before any question is asked, so an account left from an earlier save never
    // survives: after a "no" below, contaSalva is null. An account that is already registered only
    // has its tax number refreshed.
    contaSalva = contaRegistrada(db, produtor, c.banco, c.agencia, c.conta);
    if (!contaSalva.isNull()) {
        gravaCnpjConta(db, contaSalva, c.cnpjCpf);
        return;
    }
    if (Messages::confirmation(QStringLiteral("Deseja incluir no cadastro de contas correntes?"),
                               platform::ui::MessageButtons::YesNo, m_editor)
        != platform::ui::mrYes)
        return;
    // The account type text comes from the posted line and the rest from the editor's payee data.
    // The new account's id is kept in contaSalva for whoever continues the save.
    ContaFavorecido nova = c;
    nova.tipo = m_adiantamento->fieldByName(QStringLiteral("Tipo")).asString();
    contaSalva = registraConta(db, produtor, nova);
}

// Refuses to delete a line whose payable title is already settled, naming the title's key in the
// message. Lines without such a title return early and the deletion goes on.
void AbaAdiantamentos::Q_AdiantamentoBeforeDelete()
{
    const QVariant titulo = m_adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    if (!tituloBaixado(framework::DataBase(), titulo))
        return;
    Messages::warning(QStringLiteral("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                                     "Baixado(Liquidado).\rTitulo a Pagar Chave: ")
                          + titulo.toString(),
                      m_editor, QStringLiteral("Atenção"));
    platform::ui::abortSilently();
}

// Switches the title button's hint between generating and changing, following whether the current
// line already has a title key. The empty test comes first so that no field is read without a row.
void AbaAdiantamentos::Q_AdiantamentoAfterScroll()
{
    const bool semTitulo = m_adiantamento->isEmpty()
                           || m_adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).isNull();
    SpeedButton7->setToolTip(semTitulo ? QStringLiteral("Gera Título") : QStringLiteral("Modifica Título"));
}

// Repeats the button and row tests because it can be called directly as a public method, and asks
// the planner about the order's situation before a title is created or changed.
void AbaAdiantamentos::SpeedButton7Click()
{
    if (!SpeedButton7->isEnabled() || m_adiantamento->isEmpty())
        return;
    if (!m_detalhe.planejador().VerificaSituacao(false))
        return;
    TituloAdiantamento(*this).executa();
}

// Unlike the title, a receipt changes nothing here, so the order's situation is not checked.
void AbaAdiantamentos::SpeedButton8Click()
{
    if (!SpeedButton8->isEnabled() || m_adiantamento->isEmpty())
        return;
    mostraReciboAdiantamento(*this);
}

} // namespace purchase_orders
