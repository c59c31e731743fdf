/*
 * Edits one cattle purchase order, with its parties, negotiated prices, items, payment terms,
 * transport, receiving, lots and monitoring, on the planner's own row. The constructor prepares
 * the queries, the helper pages and the widgets; FormShow then opens the data of the current order
 * and sets tabs, locks and buttons. Child rows refer to a stored order, so the handlers save
 * through gravaOrdem and return the row to edit before they go on. OnCommitOrdem adds the item
 * changes and the instalment values to that save. closeEvent ends the work through fechaPassos,
 * unless the changes were discarded.
 */
#include "U_OrdemCompraDetalhe.h"

#include "botaopesquisadelegate.h"
#include "pesosdivergentes.h"
#include "pesquisaeditor.h"

#include "U_OrdemCompraItens.h"
#include "adiantamentos.h"
#include "abatabeladesconto.h"
#include "contasbancarias.h"
#include "abalotes.h"
#include "checagenslote.h"
#include "negociacaopesovivo.h"
#include "botoesacerto.h"
#include "purchase_orders/settlement/guiaicms/guiasicms.h"
#include "botoesdetalhe.h"
#include "contratosvenda.h"
#include "gruporadio.h"
#include "monitoramentoordem.h"
#include "receiving/propriedaderecebimento.h"
#include "receiving/recebimentoordem.h"

#include "U_OrdemCompra.h"
#include "historicoaprovacao.h"
#include "ordemcomprachecks.h"
#include "relelinhaordem.h"
#include "situacaoordem.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::ui::connectGuarded;

namespace purchase_orders {

// Set by FormShow to the editor shown last. A QPointer turns null by itself when the window is
// destroyed, so a reader has to test it first.
QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

namespace {

// Insert counts as well as Edit, because a new row holds unsaved typing just as a changed one
// does.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

// Resets a flag when the scope ends, also on an exception.
struct Sinalizador {
    bool &a;
    bool &b;
    // Takes two flags because the form and the shared check context each keep their own. The
    // destructor writes false instead of the earlier values, so a second guard nested over the
    // same flags would lower them when the inner scope ends.
    Sinalizador(bool &x, bool &y) : a(x), b(y) { a = b = true; }
    ~Sinalizador() { a = b = false; }
};

QFrame *painel(const char *nome, QWidget *pai)
{
    auto *f = new QFrame(pai);
    f->setObjectName(QString::fromLatin1(nome));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A name the result doesn't have is skipped, so a label for a missing column does no harm and the
// remaining labels are still set.
void rotulosDe(Query &q, const std::vector<std::pair<const char *, const char *>> &rotulos)
{
    for (const auto &[campo, texto] : rotulos)
        if (q.findField(QString::fromUtf8(campo)).isValid())
            q.fieldByName(QString::fromUtf8(campo)).setDisplayLabel(QString::fromUtf8(texto));
}

} // namespace

// MainTable is the planner's own query, not a copy, so an edit here is an edit of the planner's
// current row. The order of the steps matters: criaConsultas comes first because the helper
// objects receive m_tipoEntidade and m_loteAbate, and the helpers come before montaCabecalho and
// montaAbas, which ask them for their panels and pages.
TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(TF_OrdemCompra *planner, QWidget *parent)
    : framework::TF_DetailGrid5(parent)
    , m_planner(planner)
    , m_checagem(&planner->contextoChecagem)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalhe"));
    setCaption("TF_OrdemCompraDetalhe", "Detalhe das Ordens de Compra de Matéria Prima");
    MainTable = planner->MainTable;
    criaConsultas();
    // A receiving linked or unlinked changes the invoice species the lot prices offer.
    m_abaRecebimento = new RecebimentoOrdem({MainTable, this, [this] {
                                                 // The lots page is created further down than this
                                                 // callback, hence the test before it is used.
                                                 if (m_lotes)
                                                     m_lotes->reabreEspecies();
                                             }},
                                            this);
    m_propriedadeRecebimento = new PropriedadeRecebimento({MainTable, m_tipoEntidade.get(), this}, this);
    m_monitoramento = new MonitoramentoOrdem({MainTable, &planner->Q_Parametro_Compra(),
                                              [this] { gravaOrdem(); }, this},
                                             this);
    m_contratosVenda = new ContratosVenda({MainTable, this, [this] { return m_planner->VerificaSituacao(true); }}, this);
    m_lotes = new lotes::AbaLotes(*this, *m_loteAbate);
    m_pesoVivo = new lotes::NegociacaoPesoVivo(*this);

    // The card button sits before "&Sair".
    QAction *sair = nullptr;
    // A toolbar inserts before an action, not before a widget, so the loop looks for the action
    // that carries B_Sair. If the toolbar doesn't hold that button, sair stays null.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Sair)
            sair = a;
    bVisualizarCartaoAssinatura = addToolButton("bVisualizarCartaoAssinatura", "TF_OrdemCompraDetalhe",
                                                "&Cartão Assinatura", "Visualizar o cartão de assinatura do pecuarista",
                                                sair);
    setToolButtonShown(bVisualizarCartaoAssinatura, false);

    auto *area = clientArea();
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    ToolBar2 = new QToolBar(area);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The state buttons start disabled. AtivaBotoes enables them once the order's state and the
    // user's permissions are known, so nothing can be clicked between construction and the first
    // show.
    auto estado = [&](const char *nome, const char *texto) {
        auto *b = new QToolButton(ToolBar2);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(texto));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setEnabled(false);
        ToolBar2->addWidget(b);
        return b;
    };
    SpeedButton25 = estado("SpeedButton25", "&Fechar");
    SpeedButton28 = estado("SpeedButton28", "&Cancelar");
    SpeedButton38 = estado("SpeedButton38", "A&provar");
    btnModificar = estado("btnModificar", "&Modificar");
    btnCalcularAcerto_OLD = estado("btnCalcularAcerto_OLD", "C&alcular Acerto");
    btnCalcularAcerto_OLD->setVisible(false);
    // In a QToolBar the action decides whether its widget shows, so hiding the button alone isn't
    // enough. last() is the right action just because this button was the latest one added; a
    // button added in between would be hidden in its place.
    ToolBar2->actions().last()->setVisible(false);
    layout->addWidget(ToolBar2);

    montaCabecalho(area);
    montaAbas(area);
    // Wires fields and radio groups that the two calls above create, so it can't move before them.
    ligaCampos();
    m_pesoVivo->liga();

    OnCommit = [this](int acao) { OnCommitOrdem(acao); };
    connectGuarded(btnModificar, &QToolButton::clicked, this, [this] { btnModificarClick(); });
    connectGuarded(SpeedButton25, &QToolButton::clicked, this, [this] { operacaoEstadoEditor(TipoOperacao::Fechar); });
    connectGuarded(SpeedButton28, &QToolButton::clicked, this, [this] { operacaoEstadoEditor(TipoOperacao::Cancelar); });
    connectGuarded(SpeedButton38, &QToolButton::clicked, this, [this] { operacaoEstadoEditor(TipoOperacao::Aprovar); });
    connectGuarded(bVisualizarCartaoAssinatura, &QToolButton::clicked, this,
                   [this] { bVisualizarCartaoAssinaturaClick(); });
    resize(1240, 880);
}

// The check context lives in the planner, and its foca callback captures this window. Left in
// place, it would point to a destroyed editor, and editorAberto would still report one as open.
TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe()
{
    if (m_checagem) {
        m_checagem->editorAberto = false;
        m_checagem->modifica = false;
        m_checagem->foca = nullptr;
    }
}

// Prepares the queries and their events without opening any, since the parameters come from the
// current order in FormShow and later. Items, payment terms and negotiated prices use cached
// updates: a post changes the local rows, applyUpdates sends them to the database, and
// commitUpdates marks them as stored.
void TF_OrdemCompraDetalhe::criaConsultas()
{
    auto &db = framework::DataBase();
    auto nova = [&](const char *nome, const QStringList &sql) {
        auto q = std::make_unique<Query>(db);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    m_parametros = nova("Q_Parametros",
                        {"SELECT FILTRA_ORDEM_FECHADA, COALESCE(APROVACAO_ORDEM_COMPRA, 0) AS APROVACAO_ORDEM_COMPRA,",
                         "       UTILIZA_ALIQUOTA_DESCONTO, DESCRICAO_FUNRURAL, IMPRIME_INSS,",
                         "       COALESCE(BLOQ_NEGOCIACAO_OC_APROVADA, 0) AS BLOQ_NEGOCIACAO_OC_APROVADA,",
                         "       COALESCE(IMPRIME_DESPESAS_ACESSORIAS_OC, 0) AS IMPRIME_DESPESAS_ACESSORIAS_OC,",
                         "       VALIDAR_ESPECIE_NEGOCIADA_OC, FUNRURAL_PESSOA_FISICA, FUNRURAL_PESSOA_JURIDICA,",
                         "       COALESCE(ATIVA_ALCADA_COMPRA, 0) AS ATIVA_ALCADA_COMPRA, EMPENHO_TRANSFERENCIA,",
                         "       IMPRIMIR_ETIQUETA_COURO_P1, DIGITA_FUNRURAL_ORDEM_COMPRA",
                         "  FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)"});
    m_funcionario = nova("Q_Funcionario",
                         {"SELECT PERMITE_ALTERAR_PRECOS_LOTE, CANCELAR_ORDEM_COMPRA_GADO, ALTERA_TAB_DESCONTO_GADO,",
                          "       PERMISSAO_ORDEM_COMPRA_GADO, ALTERAR_VALOR_NEGOCIADO",
                          "  FROM XARVO_RH.FUNCIONARIO WHERE USUARIO = CAST(:USERNAME AS text)"});
    // One row with two keys looked up by code. The parameter name CODIGO_TIPO_POPRIETARIO is
    // spelled the same way in FormShow, where it gets its value, so both places must change
    // together.
    m_tipoEntidade = nova("Q_Tipo_Entidade",
                          {"SELECT (SELECT ID_TIPO_ENTIDADE FROM XARVO_VEN.TIPO_ENTIDADE",
                           "         WHERE CODIGO_TIPO_ENTIDADE = CAST(:CODIGO_TIPO_ASSESSOR AS integer)) AS \"Assessor\",",
                           "       (SELECT ID_TIPO_ENTIDADE FROM XARVO_VEN.TIPO_ENTIDADE",
                           "         WHERE CODIGO_TIPO_ENTIDADE = CAST(:CODIGO_TIPO_POPRIETARIO AS integer)) AS \"Proprietario\""});
    m_itens = nova("Q_Item_Ordem_Compra_Gado", itensOrdemSql());
    m_itens->setCachedUpdates(true);
    m_itens->setUpdateSql(itensOrdemUpdateSql());
    m_formaPagamento = nova("Q_Forma_Pagamento", formaPagamentoSql());
    m_formaPagamento->setCachedUpdates(true);
    m_formaPagamento->setUpdateSql(formaPagamentoUpdateSql());
    // Its SQL, update statement and events are the lots page's (AbaLotes).
    m_loteAbate = nova("Q_LoteAbate", {});
    m_propriedadeRural = nova("Q_PropriedadeRural",
                              {"SELECT ROTEIRO FROM XARVO_PEC.PROPRIEDADE_RURAL",
                               " WHERE ID_PROPRIEDADE_RURAL = CAST(:ID_PROPRIEDADE_RURAL AS numeric)"});
    m_precoOriginacao = nova("QPrecoOriginacao",
                             {"SELECT P.ID_PRECO_ORIGINACAO, P.DESCRICAO AS \"Tabela de Preço\", P.UTILIZA_PRECO_DIAS_PRAZO,",
                              "       to_char(P.VIGENCIA_INICIAL, 'DD/MM/YYYY') || ' à ' || to_char(P.VIGENCIA_FINAL, 'DD/MM/YYYY')",
                              "           AS \"Vigência\"",
                              "  FROM XARVO_PEC.PRECO_ORIGINACAO P",
                              " WHERE P.ID_PRECO_ORIGINACAO = CAST(:ID_PRECO_ORIGINACAO AS numeric)"});
    // The species key, the table price and the margin are selected twice: under the caption the
    // grid shows and under their plain names for code that reads them. afterOpen hides the plain
    // ones, and the grid's column list names the captions.
    m_negociacaoEspecie = nova("QNegociacaoEspecie",
                               {"SELECT IOC.ID_PRECO_ORIGINACAO_ITEM_OC, E.ID_ESPECIE_GADO AS \"Espécie\",",
                                "       E.DESCRICAO AS \"Descrição\", IP.UNIDADE_COMPRA AS \"Unidade\",",
                                "       IOC.VALOR_TABELA AS \"Tabela\", IP.VALOR_MARGEM_NEGOCIACAO AS \"Tolerância\",",
                                "       IOC.VALOR_NEGOCIADO AS \"Negociado\", E.ID_ESPECIE_GADO, IOC.VALOR_TABELA,",
                                "       IP.VALOR_MARGEM_NEGOCIACAO",
                                "  FROM XARVO_PEC.PRECO_ORIGINACAO_ITEM_OC IOC",
                                "  JOIN XARVO_PEC.PRECO_ORIGINACAO_ITEM IP ON IP.ID_PRECO_ORIGINACAO_ITEM = IOC.ID_PRECO_ORIGINACAO_ITEM",
                                "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = IP.ID_ESPECIE_GADO",
                                " WHERE IOC.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
                                " ORDER BY E.DESCRICAO"});
    m_negociacaoEspecie->setCachedUpdates(true);
    // Only the negotiated price is written back. The row is found by the old value of its key, and
    // the joined species and table columns are there for display.
    platform::db::UpdateSql negociado;
    negociado.modifySql = QStringList{"UPDATE XARVO_PEC.PRECO_ORIGINACAO_ITEM_OC SET VALOR_NEGOCIADO = :\"Negociado\"",
                                      " WHERE ID_PRECO_ORIGINACAO_ITEM_OC = :OLD_ID_PRECO_ORIGINACAO_ITEM_OC"};
    m_negociacaoEspecie->setUpdateSql(negociado);

    // The labels are set after the shared handler has run, so where both name the same column the
    // caption given here is the one that remains.
    m_itens->events().afterOpen = [](Query &q) {
        Q_Item_Ordem_Compra_GadoAfterOpen(q);
        rotulosDe(q, {{"Valor Arroba", "Valor Unitário"}, {"DESCRICAO_SITUACAO", "Situação Preço"},
                      {"ALIQUOTA_COMISSAO", "Comissão (%)"}});
    };
    m_itens->events().afterInsert = [this](Query &q) { Q_Item_Ordem_Compra_GadoAfterInsert(q, ordem()); };
    // The context is built anew at each post instead of being captured once, because the
    // parameters it reads are reopened by FormShow for the company of each order.
    m_itens->events().beforePost = [this](Query &q) {
        Q_Item_Ordem_Compra_GadoBeforePost(q, contextoItem(justificativaVisivel));
    };
    m_formaPagamento->events().afterOpen = [](Query &q) {
        Q_Forma_PagamentoAfterOpen(q);
        rotulosDe(q, {{"Descrição", "Forma de Pagamento"}, {"ESPECIE_TITULO", "Espécie"},
                      {"Data", "Vencimento Previsto"}, {"VALOR_PARCELA", "Valor da Parcela"},
                      {"CAIXA_DISPONIVEL", "Caixa Disponível"}, {"STATUS_CX", "Status Cx"}});
    };
    m_formaPagamento->events().beforeInsert = [](Query &q) {
        if (q.isEmpty())
            q.reopen();
    };
    m_formaPagamento->events().afterInsert = [this](Query &q) { Q_Forma_PagamentoAfterInsert(q, ordem()); };
    m_formaPagamento->events().beforePost = [this](Query &q) { Q_Forma_PagamentoBeforePost(q, contextoPagamento()); };
    m_formaPagamento->events().afterPost = [this](Query &) { Q_Forma_PagamentoAfterPost(); };
    // What is typed into a code column is looked up as the pick would.
    m_formaPagamento->events().fieldChanged = [this, emCurso = std::make_shared<bool>(false)](Query &q, const platform::db::Field &f) {
        // The functions called below write other columns of the same row, and those writes raise
        // this event again. The flag stops that second round. It sits behind a shared_ptr so that
        // the lambda can change it without being mutable and copies of the handler still share one
        // flag.
        if (*emCurso)
            return;
        *emCurso = true;
        // Lowers the flag on leaving, also when a lookup throws. Without it, one refused code
        // would leave the flag up and no later typing in this form would be looked up.
        struct Fim { bool &b; ~Fim() { b = false; } } fim{*emCurso};
        const QString nome = f.fieldName();
        // The code fills in the payment form, the title species is looked up by its text, and a
        // new percentage or date recalculates the instalment. PostgreSQL folds an unquoted alias
        // to lower case, which is why the species column is compared without regard to case while
        // the quoted ones are compared exactly.
        if (nome == QStringLiteral("Código"))
            AplicaFormaPagamento(q, f.value(), contextoPagamento());
        else if (nome.compare(QLatin1String("ESPECIE_TITULO"), Qt::CaseInsensitive) == 0)   // an unquoted alias
            AplicaEspecieTitulo(q, f.value().toString());
        else if (nome == QLatin1String("Percentual") || nome == QLatin1String("Data"))
            CalculaParcelaFormaPagamento(q, contextoPagamento());
    };
    m_negociacaoEspecie->events().afterOpen = [](Query &q) {
        for (const char *nome : {"Tabela", "Tolerância", "Negociado"})
            q.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        for (const char *nome : {"ID_PRECO_ORIGINACAO_ITEM_OC", "ID_ESPECIE_GADO", "VALOR_TABELA",
                                 "VALOR_MARGEM_NEGOCIACAO"})
            q.fieldByName(QString::fromUtf8(nome)).setVisible(false);
    };
    m_negociacaoEspecie->events().beforePost = [this](Query &) {
        // The scalar is null when the order has no item, and then the post goes on. With at least
        // one item the change is refused: the warning gives the reason, and the abort keeps the
        // post from continuing.
        if (!framework::DataBase()
                 .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = $1 LIMIT 1"),
                         {ordem()})
                 .isNull()) {
            platform::ui::Messages::warning(
                QStringLiteral("Atenção! Não é possível alterar a negociação existem itens lançados!"), this);
            platform::ui::abortSilently();
        }
    };
    m_negociacaoEspecie->events().afterPost = [](Query &q) {
        // A negotiated price goes to the database as soon as its row is posted, in a transaction
        // of its own, without waiting for the order's save. commitUpdates comes after the commit,
        // so if the update fails the row is still marked as pending.
        platform::db::Transaction t(q.session());
        q.applyUpdates();
        t.commit();
        q.commitUpdates();
    };
}

// --- construction -----------------------------------------------------------

QLineEdit *TF_OrdemCompraDetalhe::edita(const char *nome, const char *campo, bool leitura)
{
    auto *e = new QLineEdit(this);
    // The object name is more than a label: focaControle finds a control by it when a check points
    // to a field. Renaming one here without its callers makes that jump silently do nothing.
    e->setObjectName(QString::fromLatin1(nome));
    platform::ui::DataLink::bind(e, MainTable, QString::fromUtf8(campo));
    if (leitura)
        framework::HabilitaEdicao(e, false);
    return e;
}

QDateEdit *TF_OrdemCompraDetalhe::data(const char *nome, const char *campo)
{
    auto *d = new QDateEdit(this);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(110);
    d->setMaximumWidth(140);
    platform::ui::DataLink::bind(d, MainTable, QString::fromUtf8(campo));
    return d;
}

QCheckBox *TF_OrdemCompraDetalhe::marca(const char *nome, const char *texto, const char *campo)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), this);
    c->setObjectName(QString::fromLatin1(nome));
    // A checked box writes 1 to the column and an unchecked one writes 0, the values the code
    // compares these columns with elsewhere, as with UTILIZA_VALIDADE_OC or Peso Morto.
    platform::ui::DataLink::bind(c, MainTable, QString::fromUtf8(campo))->setCheckValues(1, 0);
    return c;
}

QToolButton *TF_OrdemCompraDetalhe::pesquisa(const char *nome, QLineEdit *codigo, std::function<void()> acao)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisar (F3)"));
    // A click must not take the focus out of the code field. Otherwise the field's exit handler
    // would run on the half-typed code before the search opens.
    b->setFocusPolicy(Qt::NoFocus);
    connectGuarded(b, &QToolButton::clicked, this, [acao] { acao(); });
    // F3 in the code field clicks its search while the button is enabled.
    auto *f3 = new QAction(codigo);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // The shortcut works just while its own field has the focus. With a wider context, the F3
    // actions of the different code fields would be ambiguous and Qt would trigger none of them.
    f3->setShortcutContext(Qt::WidgetShortcut);
    codigo->addAction(f3);
    connectGuarded(f3, &QAction::triggered, this, [b] {
        if (b->isEnabled())
            b->click();
    });
    return b;
}

void TF_OrdemCompraDetalhe::montaCabecalho(QWidget *area)
{
    auto *cabecalho = new QHBoxLayout;
    cabecalho->setSpacing(4);

    auto *panel4 = painel("Panel4", area);
    auto *l4 = new QVBoxLayout(panel4);
    auto *titulo = new QLabel(QStringLiteral("Número"), panel4);
    auto *numero = edita("DBText1", "Número Ordem Compra", true);
    numero->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt"));
    numero->setMinimumWidth(100);
    numero->setMaximumWidth(120);
    l4->addWidget(titulo);
    l4->addWidget(numero);
    l4->addStretch();
    cabecalho->addWidget(panel4);

    auto *panel64 = painel("Panel64", area);
    auto *g64 = new QGridLayout(panel64);
    // Names of users and states fit whole.
    auto largo = [](QLineEdit *e) {
        e->setMinimumWidth(120);
        return e;
    };
    g64->addWidget(rotulo(QStringLiteral("Abertura"), panel64), 0, 0);
    auto *abertura = data("DBEdit8", "Data");
    // The opening, closing and approval dates are bound for display and disabled, because they
    // record steps of the order and aren't typed here.
    abertura->setEnabled(false);
    g64->addWidget(abertura, 0, 1);
    g64->addWidget(rotulo(QStringLiteral("Fechamento"), panel64), 1, 0);
    auto *fechamento = data("DBEdit9", "DATA_FECHAMENTO");
    fechamento->setEnabled(false);
    g64->addWidget(fechamento, 1, 1);
    g64->addWidget(largo(edita("DBEdit10", "USUARIO_FECHAMENTO", true)), 1, 2);
    g64->addWidget(rotulo(QStringLiteral("Situação"), panel64), 0, 2);
    g64->addWidget(largo(edita("DBEdit11", "Descrição Situação", true)), 0, 3);
    g64->addWidget(rotulo(QStringLiteral("Aprovação"), panel64), 1, 3);
    auto *aprovacao = data("DBEdit12", "DATA_APROVACAO");
    aprovacao->setEnabled(false);
    g64->addWidget(aprovacao, 1, 4);
    g64->addWidget(largo(edita("DBEdit13", "USUARIO_APROVACAO", true)), 1, 5);
    g64->addWidget(rotulo(QStringLiteral("Comprador"), panel64), 0, 4);
    g64->addWidget(largo(edita("DBEdit14", "Comprador", true)), 0, 5);
    lblValidade = rotulo(QStringLiteral("Validade"), panel64);
    lblValidade->setObjectName(QStringLiteral("lblValidade"));
    dtValidade = data("dtValidade", "DATA_VALIDADE");
    g64->addWidget(lblValidade, 0, 6);
    g64->addWidget(dtValidade, 0, 7);
    cabecalho->addWidget(panel64, 1);

    Panel5 = painel("Panel5", area);
    auto *g5 = new QGridLayout(Panel5);
    g5->addWidget(new QLabel(QStringLiteral("Comprador"), Panel5), 0, 0, 1, 3);
    // The pattern repeated for the buyer, the parties, the currency and the carrier: an editable
    // code, a search button beside it, and a name bound to another column and locked. ligaCampos
    // gives the code field its exit handler.
    DBEdit7 = edita("DBEdit7", "Código Funcionário");
    DBEdit7->setMaximumWidth(70);
    SpeedButton14 = pesquisa("SpeedButton14", DBEdit7, [this] { pesquisaComprador(); });
    g5->addWidget(DBEdit7, 1, 0);
    g5->addWidget(SpeedButton14, 1, 1);
    auto *nomeComprador = edita("DBEdit15", "Comprador Ordem Compra", true);
    nomeComprador->setMinimumWidth(220);
    g5->addWidget(nomeComprador, 1, 2);
    cabecalho->addWidget(Panel5, 1);
    cabecalho->addWidget(m_monitoramento->montaPainel(area));

    // The constructor gave this area a QVBoxLayout, which is what makes the static_cast valid.
    // montaAbas relies on the same, so another kind of layout there means changing both.
    auto *layout = static_cast<QVBoxLayout *>(area->layout());
    layout->addLayout(cabecalho);

    // The parties.
    auto *panel25 = painel("Panel25", area);
    auto *g = new QGridLayout(panel25);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // Narrows a code field and hands it back, so that it can wrap the call that creates the field.
    auto codigo = [&](QLineEdit *e) {
        e->setMaximumWidth(80);
        return e;
    };
    g->addWidget(rotulo(QStringLiteral("Assessor"), panel25), 0, 0);
    DBEdit1 = codigo(edita("DBEdit1", "Código Assessor"));
    SpeedButton12 = pesquisa("SpeedButton12", DBEdit1, [this] { pesquisaAssessor(); });
    g->addWidget(DBEdit1, 0, 1);
    g->addWidget(SpeedButton12, 0, 2);
    g->addWidget(edita("DBEdit16", "Assessor Pecuário", true), 0, 3, 1, 3);

    g->addWidget(rotulo(QStringLiteral("Pecuarista"), panel25), 1, 0);
    DBEdit2 = codigo(edita("DBEdit2", "Código Pecuarista"));
    SpeedButton9 = pesquisa("SpeedButton9", DBEdit2, [this] { pesquisaPecuarista(); });
    g->addWidget(DBEdit2, 1, 1);
    g->addWidget(SpeedButton9, 1, 2);
    g->addWidget(edita("DBEdit17", "Pecuarista", true), 1, 3, 1, 3);
    g->addWidget(rotulo(QStringLiteral("CPF/CNPJ"), panel25), 1, 6);
    g->addWidget(edita("DBEdit18", "CPF_CNPJ", true), 1, 7);
    g->addWidget(rotulo(QStringLiteral("Previdência"), panel25), 1, 8);
    g->addWidget(edita("DBEdit19", "PREVIDENCIA", true), 1, 9, 1, 3);

    g->addWidget(rotulo(QStringLiteral("Propriedade"), panel25), 2, 0);
    DBEdit3 = codigo(edita("DBEdit3", "ID_PROPRIEDADE_RURAL"));
    SpeedButton10 = pesquisa("SpeedButton10", DBEdit3, [this] { pesquisaPropriedade(); });
    g->addWidget(DBEdit3, 2, 1);
    g->addWidget(SpeedButton10, 2, 2);
    g->addWidget(edita("DBEdit20", "Propriedade Rural", true), 2, 3, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Cidade"), panel25), 2, 6);
    g->addWidget(edita("DBEdit21", "Cidade", true), 2, 7);
    g->addWidget(rotulo(QStringLiteral("UF"), panel25), 2, 8);
    auto *uf = edita("DBEdit22", "UF", true);
    uf->setMaximumWidth(40);
    g->addWidget(uf, 2, 9);

    g->addWidget(rotulo(QStringLiteral("KM Asfalto"), panel25), 3, 0);
    g->addWidget(edita("DBEdit23", "Distância Asfalto", true), 3, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("KM Terra"), panel25), 3, 3);
    g->addWidget(edita("DBEdit24", "Distância Terra", true), 3, 4);
    g->addWidget(rotulo(QStringLiteral("KM Total"), panel25), 3, 5);
    g->addWidget(edita("DBEdit25", "Distância Total", true), 3, 6);
    g->addWidget(rotulo(QStringLiteral("CAR"), panel25), 3, 7);
    g->addWidget(edita("DBEdit26", "NUMERO_CAR", true), 3, 8, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Latitude"), panel25), 4, 0);
    g->addWidget(edita("DBEdit27", "LATITUDE", true), 4, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Longitude"), panel25), 4, 3);
    g->addWidget(edita("DBEdit28", "LONGITUDE", true), 4, 4);
    g->addWidget(rotulo(QStringLiteral("Roteiro"), panel25), 4, 5);
    auto *roteiro = new QPlainTextEdit(panel25);
    roteiro->setObjectName(QStringLiteral("DBMemoRoteiro"));
    roteiro->setReadOnly(true);
    roteiro->setMaximumHeight(44);
    g->addWidget(roteiro, 4, 6, 1, 6);
    // The route text comes from its own query by property, not from a column of the order, so no
    // DataLink fills it. The memo is refilled whenever that query signals a reset, and it's
    // emptied when the query is closed or finds no property. The memo is the connection's context,
    // so the connection ends with it.
    connect(m_propriedadeRural.get(), &Query::reset, roteiro, [this, roteiro] {
        roteiro->setPlainText(m_propriedadeRural->isActive() && !m_propriedadeRural->isEmpty()
                                  ? m_propriedadeRural->fieldByName(QStringLiteral("ROTEIRO")).asString()
                                  : QString());
    });
    g->setColumnStretch(5, 2);
    g->setColumnStretch(7, 1);
    g->setColumnStretch(11, 1);

    pnlResponsavelAbate = painel("pnlResponsavelAbate", panel25);
    auto *lr = new QHBoxLayout(pnlResponsavelAbate);
    lr->setContentsMargins(4, 2, 4, 2);
    lr->addWidget(new QLabel(QStringLiteral("Responsável Abate"), pnlResponsavelAbate));
    DBEDT_ResponsavelAbate = codigo(edita("DBEDT_ResponsavelAbate", "CODIGO_RESPONSAVEL_ABATE"));
    BTN_ResponsavelAbate = pesquisa("BTN_ResponsavelAbate", DBEDT_ResponsavelAbate, [this] { pesquisaResponsavel(); });
    lr->addWidget(DBEDT_ResponsavelAbate);
    lr->addWidget(BTN_ResponsavelAbate);
    lr->addWidget(edita("DBEdit29", "RESPONSAVEL_ABATE", true), 1);
    g->addWidget(pnlResponsavelAbate, 5, 0, 1, 12);
    layout->addWidget(panel25);
}

QWidget *TF_OrdemCompraDetalhe::montaGeral()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("TabGeral"));
    auto *g = new QGridLayout(w);
    g->setVerticalSpacing(4);
    g->addWidget(rotulo(QStringLiteral("Embarque"), w), 0, 0);
    AdrockDBDateTimeEdit1 = data("AdrockDBDateTimeEdit1", "Data Embarque");
    g->addWidget(AdrockDBDateTimeEdit1, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Abate"), w), 0, 2);
    AdrockDBDateTimeEdit2 = data("AdrockDBDateTimeEdit2", "Data Abate");
    g->addWidget(AdrockDBDateTimeEdit2, 0, 3);
    g->addWidget(rotulo(QStringLiteral("Negociação"), w), 0, 4);
    // Bound to the same column as the opening date in the header, so both show the same day, and
    // disabled here for the same reason.
    auto *negociacao = data("DBEdit30", "Data");
    negociacao->setEnabled(false);
    g->addWidget(negociacao, 0, 5);

    g->addWidget(rotulo(QStringLiteral("Moeda"), w), 1, 0);
    DBEdit4 = edita("DBEdit4", "Código Moeda");
    DBEdit4->setMaximumWidth(80);
    b_moeda = pesquisa("b_moeda", DBEdit4, [this] { pesquisaMoeda(); });
    auto *moeda = new QHBoxLayout;
    moeda->addWidget(DBEdit4);
    moeda->addWidget(b_moeda);
    moeda->addWidget(edita("DBEdit31", "Descrição Moeda", true), 1);
    g->addLayout(moeda, 1, 1, 1, 3);

    g->addWidget(rotulo(QStringLiteral("Procedência"), w), 2, 0);
    DBEdt_Procedencia = edita("DBEdt_Procedencia", "SIGLA");
    DBEdt_Procedencia->setMaximumWidth(80);
    b_destino_abate = pesquisa("b_destino_abate", DBEdt_Procedencia, [this] { pesquisaDestino(); });
    auto *destino = new QHBoxLayout;
    destino->addWidget(DBEdt_Procedencia);
    destino->addWidget(b_destino_abate);
    destino->addWidget(edita("DBEdit32", "DESCRICAO_DESTINO_ABATE", true), 1);
    g->addLayout(destino, 2, 1, 1, 3);

    pnlTipoAbate = painel("pnlTipoAbate", w);
    pnlTipoAbate->setFrameShape(QFrame::NoFrame);
    auto *lt = new QHBoxLayout(pnlTipoAbate);
    lt->setContentsMargins(0, 0, 0, 0);
    cxDBRadioGroup1 = new GrupoRadio(QStringLiteral("Tipo Abate"), {QStringLiteral("Próprio"), QStringLiteral("Terceiros")},
                                     {QStringLiteral("P"), QStringLiteral("T")}, MainTable, QStringLiteral("TIPO_ABATE"), w);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    lt->addWidget(cxDBRadioGroup1);
    g->addWidget(pnlTipoAbate, 1, 4, 1, 2);
    // Stores 1 for carcass weight and 0 for live weight. FormShow tests for 0 to show the second
    // page of the lot prices, so the order of the values must keep matching the order of the
    // captions.
    cxDBRadioGroupNegociacao = new GrupoRadio(QStringLiteral("Negociação"),
                                              {QStringLiteral("Peso de Carcaça (Morto)"), QStringLiteral("Peso Vivo")},
                                              {1, 0}, MainTable, QStringLiteral("Peso Morto"), w);
    cxDBRadioGroupNegociacao->setObjectName(QStringLiteral("cxDBRadioGroupNegociacao"));
    g->addWidget(cxDBRadioGroupNegociacao, 2, 4, 1, 2);

    pnlCartaoAssinatura = painel("pnlCartaoAssinatura", w);
    auto *lc = new QHBoxLayout(pnlCartaoAssinatura);
    lblCartaoAssinatura = new QLabel(pnlCartaoAssinatura);
    lblCartaoAssinatura->setObjectName(QStringLiteral("lblCartaoAssinatura"));
    lblCartaoAssinatura->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    lc->addWidget(lblCartaoAssinatura);
    pnlCartaoAssinatura->setAutoFillBackground(true);
    // Starts hidden, with white text on a filled background. The text and the decision to show it
    // are left to the signature card check that FormShow calls.
    pnlCartaoAssinatura->setVisible(false);
    g->addWidget(pnlCartaoAssinatura, 3, 0, 1, 6);

    auto *marcas = new QGridLayout;
    chkPesarBalanca = marca("DBCheckBox2", "Pesar no Balanção", "Pesar Balança");
    DBCheckBox4 = marca("DBCheckBox4", "Funrural Livre", "Funrural");
    auto *rastreado = marca("DBCheckBox3", "Rastreado", "RASTREADO");
    rastreado->setEnabled(false);
    rastreado->setToolTip(QStringLiteral("Preenchido automaticamente conforme Procedência"));
    chkDesconsideraDespesa = marca("DBCheckBox5", "Desconsidera Despesas Acessórias", "DESCONSIDERA_DESPESA_ACESSORIA");
    DBCheckBox1 = marca("DBCheckBox1", "Compra/Transferência", "COMPRA_TRANSFERENCIA");
    chkProgramaBonus = marca("DBCheckBox6", "Participa Programa Bônus Fidelidade/Qualidade", "PARTICIPA_PROGRAMA_BONUS");
    chkEtiquetaCouro = marca("DBCheckBox7", "Imprimir Etiqueta do Couro", "IMPRIMIR_ETIQUETA_COURO");
    const QList<QCheckBox *> todas{chkPesarBalanca, DBCheckBox4, rastreado, chkDesconsideraDespesa,
                                   DBCheckBox1, chkProgramaBonus, chkEtiquetaCouro};
    // Fills the grid downwards, four boxes to a column. Index 5, the bonus programme, gets row 5 %
    // 4 = 1 and column 5 / 4 = 1, while the first four stay in column 0.
    for (int i = 0; i < todas.size(); ++i)
        marcas->addWidget(todas.at(i), i % 4, i / 4);
    g->addLayout(marcas, 4, 0, 1, 4);

    auto *futuro = new QGroupBox(QStringLiteral("Mercado Futuro"), w);
    futuro->setObjectName(QStringLiteral("grpMercadoFuturo"));
    auto *lf = new QVBoxLayout(futuro);
    ckbNegociacaoMercadoFuturo = marca("ckbNegociacaoMercadoFuturo", "Negociação Mercado Futuro",
                                       "NEGOCIACAO_MERCADO_FUTURO");
    lf->addWidget(ckbNegociacaoMercadoFuturo);
    lf->addWidget(edita("DBEdit33", "DESCR_SIT_NEGOCIACAO_M_FUTURO", true));
    g->addWidget(futuro, 4, 4, 1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaItens()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("tabItens"));
    auto *l = new QHBoxLayout(w);
    auto *coluna = new QVBoxLayout;
    DBGrid13 = new platform::ui::QueryGrid(m_itens.get(), w);
    DBGrid13->setObjectName(QStringLiteral("DBGrid13"));
    // The columns are addressed by field name. FormShow looks up ALIQUOTA_COMISSAO through
    // columnOf to hide it, so the name must stay in this list even when the order of the columns
    // changes.
    DBGrid13->queryModel()->setColumns({QStringLiteral("Código"), QStringLiteral("Espécie do Gado"),
                                        QStringLiteral("Quantidade"), QStringLiteral("Média de Peso"),
                                        QStringLiteral("Valor Pauta"), QStringLiteral("Valor Arroba"),
                                        QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("ALIQUOTA_COMISSAO")});
    DBGrid13->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid13->horizontalHeader()->setStretchLastSection(true);
    coluna->addWidget(DBGrid13, 1);
    auto *totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Cabeças"), w));
    auto *cabecas = edita("DBEdit34", "CABECA", true);
    cabecas->setMaximumWidth(90);
    totais->addWidget(cabecas);
    totais->addWidget(new QLabel(QStringLiteral("Total Compra"), w));
    auto *total = edita("DBEdit35", "Valor Total", true);
    total->setMaximumWidth(140);
    totais->addWidget(total);
    coluna->addLayout(totais);
    l->addLayout(coluna, 1);

    auto *botoes = new QVBoxLayout;
    auto botao = [&](const char *nome, const char *dica, auto acao, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(w);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(style()->standardIcon(icone));
        b->setIconSize(QSize(20, 20));
        connectGuarded(b, &QToolButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    SpeedButton6 = botao("SpeedButton6", "Inclui Item na Ordem de Compra", [this] { SpeedButton6Click(); },
                         QStyle::SP_FileDialogNewFolder);
    SpeedButton11 = botao("SpeedButton11", "Altera Item da Ordem de Compra", [this] { SpeedButton11Click(); },
                          QStyle::SP_FileDialogDetailedView);
    SpeedButton13 = botao("SpeedButton13", "Exclui Item da Ordem de Compra", [this] { SpeedButton13Click(); },
                          QStyle::SP_TrashIcon);
    botoes->addStretch();
    l->addLayout(botoes);
    // The grid offers the same three actions as the buttons beside it. AtivaBotoes switches each
    // action together with its button, so the two ways in agree.
    DBGrid13->addAction(Adiciona1);
    DBGrid13->addAction(Modifica1);
    DBGrid13->addAction(Exclui1);
    // A double click goes through the edit button and its enabled state, so a lock set on that
    // button holds for the grid as well.
    connectGuarded(DBGrid13, &QAbstractItemView::doubleClicked, this, [this] {
        if (SpeedButton11->isEnabled())
            SpeedButton11->click();
    });
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaFormaPagamento()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("tabFormaPagamento"));
    auto *l = new QHBoxLayout(w);
    grd_FormaPagamento = new platform::ui::QueryGrid(m_formaPagamento.get(), w);
    grd_FormaPagamento->setObjectName(QStringLiteral("grd_FormaPagamento"));
    grd_FormaPagamento->queryModel()->setColumns(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("ESPECIE_TITULO"), QStringLiteral("Data"),
         QStringLiteral("Percentual"), QStringLiteral("VALOR_PARCELA"), QStringLiteral("CAIXA_DISPONIVEL"),
         QStringLiteral("STATUS_CX")});
    // A starting list. itensPaginaMudou replaces it once the company's parameters are known, and
    // there Data stays read-only just when the daily purchase limit is on.
    grd_FormaPagamento->queryModel()->setReadOnlyFields(
        {QStringLiteral("Descrição"), QStringLiteral("Data"), QStringLiteral("VALOR_PARCELA"),
         QStringLiteral("CAIXA_DISPONIVEL"), QStringLiteral("STATUS_CX")});
    // Gives these two columns a search button inside the cell. A picked value is applied by the
    // same functions that fieldChanged uses for a typed one, so both ways fill the row alike.
    grd_FormaPagamento->setItemDelegate(new BotaoPesquisaDelegate(
        {{QStringLiteral("Código"), [this] { pesquisaFormaPagamentoParcela(); }},
         {QStringLiteral("ESPECIE_TITULO"), [this] { pesquisaEspecieTituloParcela(); }}},
        grd_FormaPagamento));
    grd_FormaPagamento->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grd_FormaPagamento->horizontalHeader()->setStretchLastSection(true);
    // The sum under the percentage column lets the user see whether the instalments add up to
    // 100%, for example 30 + 70.
    grd_FormaPagamento->setSummary(QStringLiteral("Percentual"), {platform::ui::QueryGrid::SummaryKind::Sum,
                                                                  QStringLiteral("##,###,##0.00%"), QString()});
    l->addWidget(grd_FormaPagamento, 1);
    auto *botoes = new QVBoxLayout;
    auto botao = [&](const char *nome, const char *dica, auto acao, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(w);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(style()->standardIcon(icone));
        b->setIconSize(QSize(20, 20));
        connectGuarded(b, &QToolButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    SpeedButton15 = botao("SpeedButton15", "Inclui Forma de Pagamento", [this] { SpeedButton15Click(); },
                          QStyle::SP_FileDialogNewFolder);
    SpeedButton16 = botao("SpeedButton16", "Exclui Forma de Pagamento", [this] { SpeedButton16Click(); },
                          QStyle::SP_TrashIcon);
    btnDisponibilidadeCaixa = botao("btnDisponibilidadeCaixa", "Disponibilidade de Caixa",
                                    [this] { btnDisponibilidadeCaixaClick(); }, QStyle::SP_FileDialogInfoView);
    botoes->addStretch();
    l->addLayout(botoes);
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaPrecosNegociados()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("TabSheetPrecosNegociados"));
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Tabela de Preço"), w));
    // The table name and its validity come from m_precoOriginacao, not from the order's row. They
    // change when abreNegociacao reopens that query, not when the order is scrolled or edited.
    auto *tabela = new QLineEdit(w);
    tabela->setObjectName(QStringLiteral("edtTabelaPreco"));
    platform::ui::DataLink::bind(tabela, m_precoOriginacao.get(), QStringLiteral("Tabela de Preço"));
    framework::HabilitaEdicao(tabela, false);
    topo->addWidget(tabela, 1);
    topo->addWidget(new QLabel(QStringLiteral("Vigência"), w));
    auto *vigencia = new QLineEdit(w);
    vigencia->setObjectName(QStringLiteral("edtVigencia"));
    platform::ui::DataLink::bind(vigencia, m_precoOriginacao.get(), QStringLiteral("Vigência"));
    framework::HabilitaEdicao(vigencia, false);
    topo->addWidget(vigencia);
    pnlPrazoPagamento = painel("pnlPrazoPagamento", w);
    auto *lp = new QHBoxLayout(pnlPrazoPagamento);
    lp->setContentsMargins(4, 0, 4, 0);
    lp->addWidget(new QLabel(QStringLiteral("Prazo Pagamento"), pnlPrazoPagamento));
    // Bound to the order itself, unlike the two fields before it, so a changed term marks the
    // order as changed and goes to the database with the order's save.
    DBEdit5 = edita("DBEdit5", "DIAS_PRAZO_NEGOCIADO");
    DBEdit5->setMaximumWidth(60);
    lp->addWidget(DBEdit5);
    lp->addWidget(new QLabel(QStringLiteral("dias"), pnlPrazoPagamento));
    topo->addWidget(pnlPrazoPagamento);
    btnAlteraPrecoNegociado = new QToolButton(w);
    btnAlteraPrecoNegociado->setObjectName(QStringLiteral("btnAlteraPrecoNegociado"));
    btnAlteraPrecoNegociado->setText(QStringLiteral("Altera Preço Negociado"));
    topo->addWidget(btnAlteraPrecoNegociado);
    l->addLayout(topo);
    grdNegociacaoEspecie = new platform::ui::QueryGrid(m_negociacaoEspecie.get(), w);
    grdNegociacaoEspecie->setObjectName(QStringLiteral("grdNegociacaoEspecie"));
    grdNegociacaoEspecie->queryModel()->setColumns({QStringLiteral("Espécie"), QStringLiteral("Descrição"),
                                                    QStringLiteral("Unidade"), QStringLiteral("Tabela"),
                                                    QStringLiteral("Tolerância"), QStringLiteral("Negociado")});
    grdNegociacaoEspecie->queryModel()->setReadOnlyFields({QStringLiteral("Espécie"), QStringLiteral("Descrição"),
                                                           QStringLiteral("Unidade"), QStringLiteral("Tabela"),
                                                           QStringLiteral("Tolerância")});
    grdNegociacaoEspecie->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grdNegociacaoEspecie, 1);
    // Leaving the payment days: at least one day, then the negotiated prices follow.
    platform::ui::ExitHandler::set(DBEdit5, [this] {
        if (!emEdicao(*MainTable))
            return;
        // toInt gives 0 for an empty field, so a blank is refused just like 0 or a negative
        // number, and 1 is the smallest term accepted. The field is emptied before the message,
        // and the abort keeps the save below from running with the refused value.
        if (valor("DIAS_PRAZO_NEGOCIADO").toInt() <= 0) {
            define("DIAS_PRAZO_NEGOCIADO", QVariant());
            platform::ui::Messages::warning(QStringLiteral("Atenção! Prazo de pagamento precisa ser maior ou igual a 1 dia "),
                                            this);
            platform::ui::abortSilently();
        }
        // The order is saved first so that the reread prices belong to the term just typed. Saving
        // takes the row out of edit, so it's put back before the prices are read and the user can
        // go on changing the order.
        gravaOrdem();
        MainTable->edit();
        abreNegociacao();
    });
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaTransporte()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("tabTransporte"));
    auto *g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Transportadora"), w), 0, 0);
    DBEdit6 = edita("DBEdit6", "Código Transportadora");
    DBEdit6->setMaximumWidth(80);
    b_transportadora = pesquisa("b_transportadora", DBEdit6, [this] { pesquisaTransportadora(); });
    g->addWidget(DBEdit6, 0, 1);
    g->addWidget(b_transportadora, 0, 2);
    g->addWidget(edita("DBEdit36", "Razão Social Transportadora", true), 0, 3);
    // Stores C for the buyer and P for the producer. Choosing one runs freteClick, which FormShow
    // also calls with the stored value.
    AdrockDBRadioGroup1 = new GrupoRadio(QStringLiteral("Frete a Cargo"), {QStringLiteral("Comprador"), QStringLiteral("Produtor")},
                                         {QStringLiteral("C"), QStringLiteral("P")}, MainTable,
                                         QStringLiteral("Tipo Frete"), w);
    AdrockDBRadioGroup1->setObjectName(QStringLiteral("AdrockDBRadioGroup1"));
    g->addWidget(AdrockDBRadioGroup1, 1, 0, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Caminhões"), w), 2, 0);
    g->addWidget(edita("DBEdit37", "Quantidade Caminhão"), 2, 1);
    g->addWidget(rotulo(QStringLiteral("KM Frete"), w), 3, 0);
    g->addWidget(edita("DBEdit38", "KM_FRETE"), 3, 1);
    g->addWidget(rotulo(QStringLiteral("Valor Frete"), w), 4, 0);
    g->addWidget(edita("DBEdit39", "VALOR_TOTAL_FRETE"), 4, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaLotes()
{
    QWidget *w = m_lotes->monta(this);
    // The widgets belong to the lots page. These pointers are copies that let the button rules of
    // this form reach them, and they're filled in here, so nothing may use them before montaAbas
    // has run.
    grdLoteAbate = m_lotes->cxGrid2DBTableView1;
    btnCancelaLote = m_lotes->btnCancelaLote;
    btnRetornaLote = m_lotes->btnRetornaLote;
    PageControlPrecosLote = m_lotes->PageControlPrecosLote;
    connectGuarded(m_lotes->b_LiberaFaturamento, &QToolButton::clicked, this, [this] { b_LiberaFaturamentoClick(); });
    return w;
}

QWidget *TF_OrdemCompraDetalhe::montaObservacao()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("TabSheet3"));
    auto *l = new QHBoxLayout(w);
    // The three notes differ in name, title and column alone, so one loop builds them. A new note
    // needs one more tuple here and a matching column in the order's query.
    for (const auto &[nome, titulo, campo] : {std::tuple{"DBMemo1", "Recebimento", "Observação Recebimento"},
                                              std::tuple{"DBMemo2", "Geral", "Observação"},
                                              std::tuple{"DBMemo3", "Transporte", "OBSERVACAO_TRANSPORTE"}}) {
        auto *grupo = new QGroupBox(QString::fromUtf8(titulo), w);
        auto *lg = new QVBoxLayout(grupo);
        auto *memo = new QPlainTextEdit(grupo);
        memo->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(memo, MainTable, QString::fromUtf8(campo));
        lg->addWidget(memo);
        l->addWidget(grupo);
    }
    return w;
}

void TF_OrdemCompraDetalhe::montaAbas(QWidget *area)
{
    // Other methods address these tabs by fixed index: live weight at 1 and 3 in PageControl1;
    // negotiated prices at 0 and discounts at 4 in pageControlItens; lots at 3, bank accounts at
    // 4, API at 5 and the tax guide at 8 in PageControl2. A tab inserted between them shifts the
    // later ones, and FormShow would then show or hide the wrong pages.
    auto *layout = static_cast<QVBoxLayout *>(area->layout());
    PageControl2 = new QTabWidget(area);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));

    auto *negociacao = new QWidget(this);
    negociacao->setObjectName(QStringLiteral("TabSheet2"));
    auto *ln = new QVBoxLayout(negociacao);
    ln->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(negociacao);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(montaGeral(), QStringLiteral("Geral"));
    PageControl1->addTab(m_pesoVivo->montaPesoVivoOrdem(negociacao), QStringLiteral("Peso Vivo"));
    auto *recebimento = m_propriedadeRecebimento->montaPagina(this);
    // The receiving page has to be built before this call, because the edit and the button passed
    // to the monitoring object are members of that page.
    m_monitoramento->ligaRecebimento(m_propriedadeRecebimento->edtMonitTacReceb,
                                     m_propriedadeRecebimento->btnSolicitacaoReceb);
    PageControl1->addTab(recebimento, QStringLiteral("Propriedade Recebimento"));
    PageControl1->addTab(m_pesoVivo->montaPesoVivoLote(negociacao), QStringLiteral("Peso Vivo"));
    ln->addWidget(PageControl1, 3);

    pageControlItens = new QTabWidget(negociacao);
    pageControlItens->setObjectName(QStringLiteral("pageControlItens"));
    pageControlItens->addTab(montaPrecosNegociados(), QStringLiteral("Preços Negociados"));
    pageControlItens->addTab(montaItens(), QStringLiteral("Itens"));
    pageControlItens->addTab(montaFormaPagamento(), QStringLiteral("Forma de Pagamento"));
    pageControlItens->addTab(montaTransporte(), QStringLiteral("Transporte"));
    abaTabelaDesconto = new AbaTabelaDesconto(*this, this);
    // A changed percentage runs the lot's after-post step (totals, daily balance).
    abaTabelaDesconto->Q_TabelaDesconto().events().afterPost = [this](Query &q) { m_lotes->Q_LoteAbateAfterPost(q); };
    // Copied so that AtivaBotoes can switch the two discount buttons along with its own.
    btnIncluiDesconto = abaTabelaDesconto->btnIncluirTabelaDesconto;
    btnAlteraDesconto = abaTabelaDesconto->btnAlterarTabelaDesconto;
    pageControlItens->addTab(abaTabelaDesconto, QStringLiteral("&Tabela de Descontos"));
    ln->addWidget(pageControlItens, 4);
    PageControl2->addTab(negociacao, QStringLiteral("Negociação"));

    abaAdiantamentos = new AbaAdiantamentos(*this, this);
    PageControl2->addTab(abaAdiantamentos, QStringLiteral("Adiantamentos"));
    PageControl2->addTab(m_abaRecebimento->montaPagina(this), QStringLiteral("Recebimento"));
    grdRecebimento = m_abaRecebimento->grdRecebimento;
    PageControl2->addTab(montaLotes(), QStringLiteral("Lotes Abate"));
    abaContasBancarias = new AbaContasBancarias(*this, this);
    PageControl2->addTab(abaContasBancarias, QStringLiteral("Contas Bancárias"));
    auto *api = new QWidget(this);
    api->setObjectName(QStringLiteral("tabApiIntegracao"));
    auto *la = new QHBoxLayout(api);
    la->addWidget(new QLabel(QStringLiteral("Ordem Compra Origem"), api));
    auto *origem = edita("edtIdOrdemCompraIntegracao", "ID_ORDEM_COMPRA_INTEGRACAO");
    la->addWidget(origem);
    la->addStretch();
    PageControl2->addTab(api, QStringLiteral("API Integração"));
    PageControl2->addTab(montaObservacao(), QStringLiteral("Observação"));
    QWidget *monitoramento = m_monitoramento->montaAba(this);
    PageControl2->addTab(monitoramento, QStringLiteral("Monitoramento"));
    // The monitoring object gets both tab widgets and its two pages, so it refers to the pages
    // themselves and not to their positions.
    m_monitoramento->defineAbas(PageControl2, monitoramento, PageControl1, recebimento);
    guiasIcms = new settlement::GuiasIcms(this);
    PageControl2->addTab(guiasIcms->grid(), QStringLiteral("Guia Recolhimento ICMS"));
    layout->addWidget(PageControl2, 1);

    // Connected after the tabs are in place. Adding the first tab to a QTabWidget already changes
    // the current index, and the handlers would then run on queries that aren't open and pages
    // that don't exist yet.
    connectGuarded(PageControl2, &QTabWidget::currentChanged, this, [this](int i) { paginaMudou(i); });
    connectGuarded(pageControlItens, &QTabWidget::currentChanged, this, [this](int i) { itensPaginaMudou(i); });
}

void TF_OrdemCompraDetalhe::ligaCampos()
{
    using platform::ui::ExitHandler;
    ExitHandler::set(DBEdit7, [this] { DBEdit7Exit(); });
    ExitHandler::set(DBEdit1, [this] { DBEdit1Exit(); });
    ExitHandler::set(DBEdit2, [this] { DBEdit2Exit(); });
    ExitHandler::set(DBEdit3, [this] { DBEdit3Exit(); });
    ExitHandler::set(DBEdit4, [this] { DBEdit4Exit(); });
    ExitHandler::set(DBEdit6, [this] { DBEdit6Exit(); });
    ExitHandler::set(DBEdt_Procedencia, [this] { DBEdt_ProcedenciaExit(); });
    ExitHandler::set(DBEDT_ResponsavelAbate, [this] { DBEDT_ResponsavelAbateExit(); });
    // The adviser and property remember what they held when entered.
    auto guardaEntrada = [this](QObject *alvo) {
        // The adviser is kept as the number in the order's row and the property as the text in the
        // field, each in the form its exit handler compares. They're taken on entry because by the
        // time of the exit the old value has been typed over.
        if (alvo == DBEdit1)
            vAssessorAnterior = valor("Código Assessor").toInt();
        else if (alvo == DBEdit3)
            GuardaEntradaUF = DBEdit3->text();
    };
    // One connection to the application's focus signal serves the three fields. Passing this as
    // context ends it when the form is destroyed, which matters because qApp outlives the form.
    connect(qApp, &QApplication::focusChanged, this, [this, guardaEntrada](QWidget *, QWidget *agora) {
        if (agora == DBEdit1 || agora == DBEdit3)
            guardaEntrada(agora);
        // Entering the payment days saves the order first, so the table in force is its own.
        if (agora == DBEdit5 && MainTable->state() == Query::State::Edit)
            platform::ui::guarded([this] {
                // Happens for an order in Edit alone. A new order, still in Insert, isn't saved
                // just because the user enters this field; its first save comes from leaving it
                // with a valid term or from a step that needs a stored order.
                gravaOrdem();
                MainTable->edit();
                abreNegociacao();
            });
    });
    // The handlers of the radio groups run inside guarded because Qt doesn't support an exception
    // leaving a slot, and a refused choice may raise one.
    connect(cxDBRadioGroup1, &GrupoRadio::clicado, this, [this](const QVariant &v) {
        platform::ui::guarded([&] { tipoAbateClick(v); });
    });
    connect(cxDBRadioGroupNegociacao, &GrupoRadio::clicado, this, [this](const QVariant &v) {
        platform::ui::guarded([&] { negociacaoClick(v); });
    });
    connect(AdrockDBRadioGroup1, &GrupoRadio::clicado, this, [this](const QVariant &v) {
        platform::ui::guarded([&] { freteClick(v); });
    });
}

// --- shared helpers ------------------------------------------------------------

QVariant TF_OrdemCompraDetalhe::ordem() const
{
    return MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

QVariant TF_OrdemCompraDetalhe::valor(const char *campo) const
{
    return MainTable->fieldByName(QString::fromUtf8(campo)).value();
}

// Puts the row into edit before writing, so callers needn't look at its state. A row already in
// Edit or Insert is left in that state: calling edit on a new order must not turn it into a change
// of an existing one.
void TF_OrdemCompraDetalhe::define(const char *campo, const QVariant &novo)
{
    garanteEdicao();
    MainTable->fieldByName(QString::fromUtf8(campo)).setValue(novo);
}

bool TF_OrdemCompraDetalhe::emEdicaoOrdem() const
{
    return emEdicao(*MainTable);
}

void TF_OrdemCompraDetalhe::garanteEdicao()
{
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
}

void TF_OrdemCompraDetalhe::focaControle(const QString &nome)
{
    // An unknown name, a hidden control or a disabled one is passed over without a message.
    // isVisible is also false for a control on a tab page that isn't in front, so the page has to
    // be selected before calling this.
    if (auto *w = findChild<QWidget *>(nome); w && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// Gives 0 when the parameters aren't open or the company has no row. Callers compare with 1, so a
// company without parameters has the quota check off. informarPrecoTabelaOc follows the same rule.
int TF_OrdemCompraDetalhe::validarCotaOc() const
{
    Query &p = m_planner->Q_Parametro_Compra();
    return p.isActive() && !p.isEmpty() ? p.fieldByName(QStringLiteral("VALIDAR_COTA_OC")).asInteger() : 0;
}

int TF_OrdemCompraDetalhe::informarPrecoTabelaOc() const
{
    Query &p = m_planner->Q_Parametro_Compra();
    return p.isActive() && !p.isEmpty() ? p.fieldByName(QStringLiteral("INFORMAR_PRECO_TABELA_OC")).asInteger() : 0;
}

// Gathers what the item checks need, so that they depend on this structure and not on the form. It
// carries pointers to the live order and negotiated prices, not copies, so the checks see values
// that were typed and not yet saved.
ContextoItem TF_OrdemCompraDetalhe::contextoItem(bool exigeJustificativa) const
{
    ContextoItem c;
    c.ordem = MainTable;
    c.negociacao = m_negociacaoEspecie.get();
    c.validarCotaOc = validarCotaOc();
    c.informarPrecoTabelaOc = informarPrecoTabelaOc();
    Query &p = m_planner->Q_Parametro_Compra();
    if (p.isActive() && !p.isEmpty()) {
        c.metodoCota = p.fieldByName(QStringLiteral("VALIDAR_COTA_METODO")).asString();
        c.cotaAbateDataDigitacao = p.fieldByName(QStringLiteral("COTA_ABATE_DATA_DIGITACAO")).asInteger();
    }
    // While a lot is being released for billing no justification is asked, even if the caller
    // wants one.
    c.exigeJustificativa = exigeJustificativa && !vLiberandoFaturamento;
    return c;
}

ContextoPagamento TF_OrdemCompraDetalhe::contextoPagamento() const
{
    ContextoPagamento c;
    c.ordem = MainTable;
    // The company comes from the planner's company query and, when that is closed or empty, from
    // the order itself, so the context has a company even without a selected company row.
    c.empresaLinha = m_planner->Q_Empresa().isActive() && !m_planner->Q_Empresa().isEmpty()
                         ? m_planner->Q_Empresa().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger()
                         : MainTable->fieldByName(QStringLiteral("Empresa")).asInteger();
    const bool parametros = m_parametros->isActive() && !m_parametros->isEmpty();
    c.ativaAlcadaCompra = parametros && m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() == 1;
    // Stays null, instead of becoming 0, when the parameters are missing, so the checks can tell
    // "not set" from a stored value.
    c.empenhoTransferencia = parametros ? m_parametros->fieldByName(QStringLiteral("EMPENHO_TRANSFERENCIA")).value()
                                        : QVariant();
    c.validarCotaOc = validarCotaOc();
    c.informarPrecoTabelaOc = informarPrecoTabelaOc();
    c.atualizandoSituacao = v_atualizando_situacao;
    // The current lot is added if the lots are open and there is one. Otherwise the context
    // carries no lot.
    if (m_loteAbate->isActive() && !m_loteAbate->isEmpty())
        c.loteAtual = m_loteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    return c;
}

ContextoCota TF_OrdemCompraDetalhe::contextoCota() const
{
    // The quota fields are taken from the item context and the company from the payment context,
    // so each rule is read in one place. No justification is asked for, since the quota doesn't
    // use that part.
    const ContextoItem item = contextoItem(false);
    ContextoCota c;
    c.ordem = MainTable;
    c.empresaLinha = contextoPagamento().empresaLinha;
    c.validarCotaOc = item.validarCotaOc;
    c.metodoCota = item.metodoCota;
    c.cotaAbateDataDigitacao = item.cotaAbateDataDigitacao;
    Query &p = m_planner->Q_Parametro_Compra();
    c.utilizaLiberacaoPreco = p.isActive() && !p.isEmpty()
                                  ? p.fieldByName(QStringLiteral("UTILIZA_LIBERACAO_PRECO")).asInteger()
                                  : 0;
    return c;
}

bool TF_OrdemCompraDetalhe::AgruparPorIdade() const
{
    // A company without a parameter row gives a null scalar, which toInt turns into 0, so the
    // answer is false. The planner's company query must be open, because its current row names the
    // company.
    return framework::DataBase()
               .scalar(QStringLiteral("SELECT ACERTO_POR_IDADE_ANIMAL FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO"
                                      " WHERE CODIGO_EMPRESA = $1"),
                       {m_planner->Q_Empresa().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()})
               .toInt()
           == 1;
}

// Tells whether items may still be included after approval. The state must be approved or
// received, and the company must check the quota or the negotiated species. An approved order with
// the quota check at 0 and the species check at 1 gives true; a pending order gives false whatever
// the switches are.
bool TF_OrdemCompraDetalhe::habilitaBotaoInclui() const
{
    const QString s = MainTable->fieldByName(QStringLiteral("Situação")).asString();
    if (s != Situacao::Aprovada && s != Situacao::Recebida)
        return false;
    const bool especie = m_parametros->isActive() && !m_parametros->isEmpty()
                         && m_parametros->fieldByName(QStringLiteral("VALIDAR_ESPECIE_NEGOCIADA_OC")).asInteger() == 1;
    return validarCotaOc() == 1 || especie;
}

platform::db::Query &TF_OrdemCompraDetalhe::Q_Recebimento() const
{
    return m_abaRecebimento->Q_Recebimento();
}

bool TF_OrdemCompraDetalhe::AtualizaVinculoRecebimento(bool Avisa)
{
    return m_abaRecebimento->AtualizaVinculoRecebimento(Avisa);
}

bool TF_OrdemCompraDetalhe::ValidaNumeroMonitoramento()
{
    return m_monitoramento->ValidaNumeroMonitoramento();
}

// Reads the items of the current order again. paginaMudou calls it on each return to the first
// page, so that changes made from the other pages show.
void TF_OrdemCompraDetalhe::AtivaQuery()
{
    m_itens->close();
    m_itens->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_itens->open();
}

// Needed after a save as well as on opening: OnCommitOrdem changes the instalment values and the
// available cash straight in the database, and the open list shows them just after it's read
// again. The company goes along as a parameter because the daily cash is kept by company.
void TF_OrdemCompraDetalhe::abrePagamentos()
{
    m_formaPagamento->close();
    m_formaPagamento->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_formaPagamento->setParam(QStringLiteral("CODIGO_EMPRESA"), valor("Empresa"));
    m_formaPagamento->open();
}

void TF_OrdemCompraDetalhe::abreNegociacao()
{
    // The price table is read first because it decides whether the payment days are offered. An
    // order without a table gives an empty result, and the panel is then hidden.
    m_precoOriginacao->close();
    m_precoOriginacao->setParam(QStringLiteral("ID_PRECO_ORIGINACAO"), valor("ID_PRECO_ORIGINACAO"));
    m_precoOriginacao->open();
    pnlPrazoPagamento->setVisible(!m_precoOriginacao->isEmpty()
                                  && m_precoOriginacao->fieldByName(QStringLiteral("UTILIZA_PRECO_DIAS_PRAZO")).asInteger() == 1);
    m_negociacaoEspecie->close();
    m_negociacaoEspecie->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_negociacaoEspecie->open();
}

// --- saving ------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::gravaOrdem()
{
    // The check context is shared with the planner, so its three values are refreshed before each
    // save: whether this window is showing, whether the order was changed here, and how to move
    // the focus to a refused field.
    m_checagem->editorAberto = isVisible();
    m_checagem->modifica = v_modifica;
    m_checagem->foca = [this](const QString &nome) { focaControle(nome); };
    Grava();
    m_ultimaOrdem = ordem();
    // The item changes the header made went with the order.
    if (m_itens->isActive() && m_itens->updatesPending())
        m_itens->commitUpdates();
    // The steps belonged to the save just made. If they stayed in the list, the next save would
    // run them a second time.
    m_checagem->aposGravar.clear();
}

void TF_OrdemCompraDetalhe::OnCommitOrdem(int acao)
{
    // Other actions leave the items and instalments alone. The items are applied here but marked
    // as stored by gravaOrdem, after Grava has returned, so if the save fails they're still
    // pending.
    if (acao != 0)
        return;
    // What the checks left for the save, after the row is written.
    for (const auto &passo : m_checagem->aposGravar)
        passo();
    // Item commissions and tax-table values changed by the header.
    if (m_itens->isActive() && m_itens->updatesPending())
        m_itens->applyUpdates();
    // The instalments follow the order's value.
    framework::DataBase().command(
        QStringLiteral("UPDATE XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P"
                       "   SET VALOR_PARCELA = round(COALESCE(P.PORCENTAGEM, 0) * CAST($2 AS numeric) / 100, 2),"
                       "       CAIXA_DISPONIVEL = COALESCE((SELECT A.CAIXA_DISPONIVEL FROM XARVO_PEC.ALCADA_COMPRA_DIARIA A"
                       "                                     WHERE A.CODIGO_EMPRESA = $3 AND A.DATA = CAST(P.DATA AS date)), 0)"
                       " WHERE P.ID_ORDEM_COMPRA_GADO = $1"),
        {ordem(), valor("Valor Total").toDouble(), valor("Empresa")});
}

void TF_OrdemCompraDetalhe::AtualizaParcelasFormaPagamento()
{
    // Written with the order (OnCommitOrdem); the list shows the new values.
    if (!m_formaPagamento->isActive())
        return;
    const double total = valor("Valor Total").toDouble();
    for (int row = 0; row < m_formaPagamento->recordCount(); ++row) {
        Q_UNUSED(total);
    }
}

void TF_OrdemCompraDetalhe::CalculaTotais()
{
    // The qualified name is needed because this method has the same name as the function in the
    // namespace and hides it.
    purchase_orders::CalculaTotais(*MainTable);
    AtualizaParcelasFormaPagamento();
}

void TF_OrdemCompraDetalhe::gravaParaFilho()
{
    // For pages that are about to write a child row: the order has to exist in the database before
    // the child can refer to it, and the row goes back to edit so that the user's work on the
    // header can go on.
    gravaOrdem();
    MainTable->edit();
}

void TF_OrdemCompraDetalhe::B_GravaClick()
{
    // The field being typed runs its exit handler now, so that its lookups and checks are done
    // before anything is stored.
    ExecutaOnExit();
    // An instalment still being typed is stored first: its refusal keeps the editor open.
    if (emEdicao(*m_formaPagamento))
        m_formaPagamento->post();
    // A lot or lot price still being edited is written as well.
    if (emEdicao(*m_loteAbate))
        m_loteAbate->post();
    // The children are posted before the order is saved. If a post or the save raises an error,
    // close() isn't reached and the window stays open with what was typed.
    if (emEdicao(m_lotes->Q_LoteAbatePreco()))
        m_lotes->Q_LoteAbatePreco().post();
    gravaOrdem();
    close();
}

void TF_OrdemCompraDetalhe::B_NovoClick()
{
    ExecutaOnExit();
    if (emEdicao(*m_formaPagamento))
        m_formaPagamento->post();
    gravaOrdem();
    // The order on screen is stored before the new one begins, since Novo moves the shared row.
    // FormShow runs again because the child lists, the parameters and the visible tabs still refer
    // to the previous order.
    Novo();
    FormShow();
    PageControl2->setCurrentIndex(0);
    // Undoes the locks the previous order may have left, such as those of a closed settlement,
    // which disable the whole area.
    framework::HabilitaControles(clientArea(), true);
    for (QWidget *w : {static_cast<QWidget *>(DBEdit7), static_cast<QWidget *>(DBEdit1),
                       static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEDT_ResponsavelAbate),
                       static_cast<QWidget *>(DBEdit3)})
        framework::HabilitaEdicao(w, true);
    // Must follow the unlocking above: that opens everything, and this puts back the locks that
    // the state of the new order and the user's permissions ask for.
    AtivaBotoes(*MainTable);
    if (AdrockDBRadioGroup1->isEnabled())
        freteClick(valor("Tipo Frete"));
    grd_FormaPagamento->queryModel()->setEditable(true);
    focaControle(QStringLiteral("DBEdit1"));
}

void TF_OrdemCompraDetalhe::closeEvent(QCloseEvent *event)
{
    // 1. The field being edited runs its exit handler.
    // 2. The base: pending edit, and the question when the order changed.
    const bool alterada = MainTable && MainTable->isActive()
                          && (MainTable->updatesPending() || framework::RegistroAlterado(MainTable));
    // Lowered before the base class asks its question, so that afterwards it tells whether this
    // close stored the order. alterada was read before that for the same reason: once the base has
    // saved or discarded, the changes can no longer be seen.
    m_gravouAoFechar = false;
    framework::TF_DetailGrid5::closeEvent(event);
    if (!event->isAccepted())
        return;
    // "Não" discarded the order's changes: nothing more is stored.
    const bool descartou = alterada && !m_gravouAoFechar;
    // An order that was changed and not stored was discarded. An instalment still being typed is
    // dropped with it, and the session's switch for generating lot prices is turned off here,
    // because fechaPassos won't run. The result of guarded is ignored, so an error in that call
    // doesn't keep the window open.
    if (descartou) {
        if (emEdicao(*m_formaPagamento))
            m_formaPagamento->cancel();
        platform::ui::guarded([] {
            framework::DataBase().exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_preco_set_gerar_registros(0)"));
        });
        return;
    }
    // guarded gives false when a step failed. The close is then taken back, so that the user can
    // correct the cause and close again.
    const bool ok = platform::ui::guarded([this] { fechaPassos(); });
    if (!ok)
        event->ignore();
}

void TF_OrdemCompraDetalhe::fechaPassos()
{
    auto &db = framework::DataBase();
    // 3. The lot prices stop generating rows for this session.
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_preco_set_gerar_registros(0)"));
    // 4. Net weights that differ from the entry invoice's: one lot per close.
    if (MainTable->isActive() && MainTable->currentRow() >= 0) {
        // Null means that no lot of the order has a differing weight, and then nothing is asked.
        // With several such lots the question comes back at the next close, for the next one.
        const QVariant lote = primeiroLotePesoDivergente(ordem());
        if (!lote.isNull()
            && platform::ui::Messages::confirmation(
                   QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?"),
                   platform::ui::MessageButtons::YesNo, this)
                   == platform::ui::mrYes) {
            // Has its own transaction, so the corrected weights remain even if one of the later
            // steps fails.
            platform::db::Transaction transacao(db);
            AtualizaPesosLote(lote);
            transacao.commit();
        }
    }
    // 5. An instalment still being typed is stored.
    if (emEdicao(*m_formaPagamento) && !m_formaPagamento->fieldByName(QStringLiteral("Código")).isNull())
        m_formaPagamento->post();
    // Without a current row there is no order number or company to give to the routines below.
    if (!MainTable->isActive() || MainTable->currentRow() < 0)
        return;
    // v_id_modifica_oc holds the modification the order had when it was shown. Opened with 12 and
    // now at 15, the order gets an approval; opened and still at 15, it gets none. The daily
    // balance is a separate matter: it's reprocessed when the purchase limit is on, the order was
    // changed here and it has a modification, whether new or not.
    const double modificacao = valor("ID_MODIFICA_OC").toDouble();
    const bool aprovar = modificacao > 0 && modificacao != v_id_modifica_oc;
    const bool alcada = m_parametros->isActive() && !m_parametros->isEmpty()
                        && m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() == 1;
    const bool reprocessa = alcada && v_modifica && modificacao > 0;
    if (!aprovar && !reprocessa)
        return;
    // 6 and 7. The modification's approval and the daily balance, together.
    platform::db::Transaction transacao(db);
    // The approval comes before the balance, and both are in one transaction, so a failure in the
    // second also takes back the first.
    if (aprovar)
        db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_gera_aprov_modificacao_oc($1)"), {ordem()});
    if (reprocessa)
        db.exec(QStringLiteral("SELECT xarvo_pec.pkg_alcada_compra_diaria_reprocessa_saldo_pela_oc($1, $2)"),
                {valor("Empresa"), ordem()});
    transacao.commit();
    // Updated after the commit. If the window is shown again, the next close compares with this
    // modification and doesn't generate its approval twice.
    if (aprovar)
        v_id_modifica_oc = modificacao;
}

// --- showing ------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::FormShow()
{
    // Runs at each show and again from B_NovoClick, so it must set each visible part both ways and
    // not rely on the state left by the previous order. The parameters are opened early because
    // the tabs, locks and captions further down are derived from them.
    F_OrdemCompraDetalhe = this;
    m_ultimaOrdem = ordem();
    m_checagem->editorAberto = true;
    m_checagem->foca = [this](const QString &nome) { focaControle(nome); };
    auto &db = framework::DataBase();

    // 1. An order being edited takes its state from the database and is saved.
    // The routines that moved the state changed other columns as well: the
    // row takes all of them as read, so the save neither is refused nor
    // writes the older values back.
    v_modifica = false;
    if (MainTable->state() == Query::State::Edit) {
        // While this block runs, the form and the check context both know that the save is a
        // refresh of the state and not a change by the user. contextoPagamento passes the flag on
        // to the payment checks. Both drop at the end of the block, also if the save fails.
        Sinalizador sinal(v_atualizando_situacao, m_checagem->atualizandoSituacao);
        releLinhaOrdem(*MainTable);
        const QString situacao = situacao_ordem_compra(ordem().toDouble());
        // The row carries the state in two fields. Both are set, since writing one alone would
        // leave the order showing one state and storing another.
        if (MainTable->fieldByName(QStringLiteral("Situação")).asString() != situacao) {
            MainTable->fieldByName(QStringLiteral("Situação")).setValue(situacao);
            MainTable->fieldByName(QStringLiteral("SITUACAO")).setValue(situacao);
        }
        Grava();
        MainTable->edit();
    }
    // 2.
    quantidade_inicial = 0;
    vLiberandoFaturamento = false;
    v_aliquota_funrural = 0;
    // The reference for fechaPassos, which compares it with the value at closing. It's taken after
    // the row was reread above, so a modification made before this show isn't taken for a new one.
    v_id_modifica_oc = valor("ID_MODIFICA_OC").toDouble();
    // 3.
    m_parametros->close();
    // The parameters follow the company of the order, not that of the session. They're opened
    // before the first call that reads them, because a closed query counts as "off" in the checks
    // of this form.
    m_parametros->setParam(QStringLiteral("CODIGO_EMPRESA"), valor("Empresa"));
    m_parametros->open();
    botoesAcerto->aoMostrar();
    guiasIcms->abre(ordem());
    vAssessorAnterior = valor("Código Assessor").toInt();
    // 4, 5.
    const bool validade = valor("UTILIZA_VALIDADE_OC").toInt() == 1;
    lblValidade->setVisible(validade);
    dtValidade->setVisible(validade);
    gera_faturamento_ordem_compra =
        framework::ValorConfiguracao(QStringLiteral("GERA_FATURAMENTO_ORDEM_COMPRA")).toInt();
    DBCheckBox4->setVisible(false);
    // 6.
    Query &compra = m_planner->Q_Parametro_Compra();
    // This is the planner's query, reopened here for the company of this order. validarCotaOc,
    // informarPrecoTabelaOc and the context builders read the same query, so from here on they
    // answer for the order being edited.
    compra.close();
    compra.setParam(QStringLiteral("CODIGO_EMPRESA"), valor("Empresa"));
    compra.open();
    auto parametroCompra = [&](const char *nome) {
        // A company without a row gives 0, so the pages and fields below that are shown for the
        // value 1 stay hidden. The next helper does the same for the general parameters.
        return compra.isEmpty() ? 0 : compra.fieldByName(QString::fromUtf8(nome)).asInteger();
    };
    auto parametro = [&](const char *nome) {
        return m_parametros->isEmpty() ? 0 : m_parametros->fieldByName(QString::fromUtf8(nome)).asInteger();
    };
    const bool pesoVivo = parametroCompra("VISUALIZA_NEGOCIACAO_PESO_VIVO") == 1;
    // The two live weight pages exclude each other: one negotiates for the whole order, the other
    // by lot. With live weight on and the lot switch at 1, page 3 shows and page 1 doesn't; with
    // live weight off, both are hidden.
    PageControl1->setTabVisible(1, pesoVivo && parametroCompra("NEGOCIACAO_PESO_VIVO_LOTE") == 0);
    PageControl1->setTabVisible(3, pesoVivo && parametroCompra("NEGOCIACAO_PESO_VIVO_LOTE") == 1);
    m_funcionario->close();
    m_funcionario->setParam(QStringLiteral("USERNAME"), framework::RetornaUsuario());
    m_funcionario->open();
    // 7, 8.
    DBCheckBox1->setVisible(parametroCompra("VISUALIZA_COMPRA_TRANSFERENCIA") == 1);
    // The lots page follows the permission when there is one. With no employee row or a null
    // permission the tab is left as it stands.
    if (!m_funcionario->isEmpty() && !m_funcionario->fieldByName(QStringLiteral("PERMISSAO_ORDEM_COMPRA_GADO")).isNull())
        PageControl2->setTabVisible(3, m_funcionario->fieldByName(QStringLiteral("PERMISSAO_ORDEM_COMPRA_GADO")).asInteger() == 1);
    // 9.
    m_tipoEntidade->close();
    m_tipoEntidade->setParam(QStringLiteral("CODIGO_TIPO_ASSESSOR"), 6);
    m_tipoEntidade->setParam(QStringLiteral("CODIGO_TIPO_POPRIETARIO"), 5);
    m_tipoEntidade->open();
    abrePagamentos();
    AtivaQuery();
    {
        TComissaoEspecie comissao;
        // The commission column shows just when the adviser's commission is set by species. The
        // column is looked up by name, so moving it in the grid doesn't hide another one.
        ComissaoEspecie(valor("Código Assessor").toString(), comissao);
        const int coluna = DBGrid13->queryModel()->columnOf(QStringLiteral("ALIQUOTA_COMISSAO"));
        DBGrid13->setColumnHidden(coluna, comissao.utiliza != 1);
    }
    // 10.
    DBCheckBox4->setText(parametro("UTILIZA_ALIQUOTA_DESCONTO") != 1 ? QStringLiteral("Desconto Livre")
                                                                     : QStringLiteral("Funrural Livre"));
    chkDesconsideraDespesa->setVisible(parametro("IMPRIME_DESPESAS_ACESSORIAS_OC") != 0);
    // 12.
    m_loteAbate->close();
    // Opened before aplicaRegras, which takes the current lot to find out whether its settlement
    // is closed.
    m_loteAbate->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_loteAbate->open();
    // 13. The lot prices generate their rows while the editor is open.
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_preco_set_gerar_registros(1)"));
    // 11, 14, 17. Buttons and locks by state and permission.
    aplicaRegras();
    // 15, 16.
    digita_funrural_ordem_compra = parametro("DIGITA_FUNRURAL_ORDEM_COMPRA");
    forma_pagamento = true;
    // 18, 19: the bonus programme.
    chkProgramaBonus->setVisible(parametroCompra("PROGRAMA_BONUS") == 1);
    atualizaAliquotaFunrural();
    // 20.
    Panel5->setVisible(parametroCompra("INFORMAR_COMPRADOR_OC") == 1);
    // 21. The producer's name and whether Funrural may be waived.
    const bool pecuaristaValido = ConferePecuaristaAoMostrar();
    // 22.
    const bool desconto = parametroCompra("CONTROLE_DESCONTO") == 1;
    pageControlItens->setTabVisible(4, desconto);
    chkDesconsideraDespesa->setEnabled(lotes::despesaAcessoriaHabilitada(ordem()));
    // 23.
    digita_comissao = digitaComissao(valor("ID_ENTIDADE_ACESSOR"));
    // 24.
    PageControl2->setTabVisible(4, parametroCompra("CONTA_BANCARIA_FAVORECIDO") == 1);
    abaContasBancarias->abre();
    // 25.
    m_propriedadeRural->close();
    m_propriedadeRural->setParam(QStringLiteral("ID_PROPRIEDADE_RURAL"), valor("ID_PROPRIEDADE_RURAL"));
    m_propriedadeRural->open();
    VerificaCartaoAssinatura();
    // 26.
    const bool api = m_planner->Q_Empresa().isActive() && !m_planner->Q_Empresa().isEmpty()
                     && m_planner->Q_Empresa().fieldByName(QStringLiteral("UTILIZA_INTEG_API_CORVANTA")).asInteger() == 1;
    PageControl2->setTabVisible(5, api);
    // Brings the editor back to its first page. If another page was in front, this also runs
    // paginaMudou, which reads the items again.
    PageControl2->setCurrentIndex(0);
    if (auto *futuro = findChild<QGroupBox *>(QStringLiteral("grpMercadoFuturo")))
        futuro->setVisible(parametroCompra("ACEITE_NEGOCIACAO_FUTURA") == 1);
    // 27.
    pnlTipoAbate->setEnabled(!VerificaExisteAbate(ordem()));
    // 28.
    PageControl1->setCurrentIndex(0);
    // The first page is selected before the second may be hidden, so the page being hidden isn't
    // the current one. The second belongs to orders negotiated by live weight, where Peso Morto is
    // 0.
    PageControlPrecosLote->setCurrentIndex(0);
    PageControlPrecosLote->setTabVisible(1, valor("Peso Morto").toInt() == 0);
    PageControl2->setTabVisible(8, parametroCompra("INFORMAR_GUIA_RECOLHIMENTO") == 1);
    m_pesoVivo->aoMostrar();
    // 29.
    chkEtiquetaCouro->setVisible(parametro("IMPRIMIR_ETIQUETA_COURO_P1") == 1);
    // Comes after aplicaRegras on purpose: the general rules may have enabled items, payments and
    // prices, and the daily limit then has the last word on them.
    BloqueiaEdicaoAlcada();
    AtivaBotoesCancelamentoLote();
    // The monitoring panel and requests, the receiving-order link and the
    // order's sale contracts.
    m_monitoramento->AtualizaPainelMonitoramento();
    m_monitoramento->AtualizaBotoesMonitoramento();
    AtualizaVinculoRecebimento(false);
    m_contratosVenda->abre();
    // 30.
    const bool negociados = parametroCompra("INFORMAR_PRECO_TABELA_OC") == 1;
    // The company's setting decides whether the negotiated prices page exists for the user.
    // SpeedButton6Click looks at this visibility to know whether prices are required before an
    // item.
    pageControlItens->setTabVisible(0, negociados);
    if (negociados && valor("ID_PRECO_ORIGINACAO").toDouble() > 0)
        abreNegociacao();
    pageControlItens->setCurrentIndex(negociados ? 0 : 1);
    // Called by hand because setCurrentIndex emits nothing when the index stays the same. The
    // hidden columns, the read-only fields and the limit lock have to be set at each show, also
    // when the page doesn't change.
    itensPaginaMudou(pageControlItens->currentIndex());
    // Passes on the stored freight type as a click would, so that what depends on it matches the
    // order from the start.
    if (AdrockDBRadioGroup1->isEnabled())
        freteClick(valor("Tipo Frete"));

    // The focus goes where the user is needed first: to the producer when its check failed, else
    // to the buyer if that field is shown and can be typed in, else to the adviser.
    if (!pecuaristaValido)
        DBEdit2->setFocus(Qt::OtherFocusReason);
    else if (Panel5->isVisible() && DBEdit7->isEnabled() && !DBEdit7->isReadOnly())
        DBEdit7->setFocus(Qt::OtherFocusReason);
    else
        DBEdit1->setFocus(Qt::OtherFocusReason);
}

// Applies the general button rules and then, for an existing order, the locks that come from
// slaughter and settlement. These come second because they must override what AtivaBotoes enabled.
// A company setting that generates billing from the order skips them.
void TF_OrdemCompraDetalhe::aplicaRegras()
{
    AtivaBotoes(*MainTable);
    const bool edicao = MainTable->state() == Query::State::Edit;
    if (gera_faturamento_ordem_compra != 0 || !edicao)
        return;
    // A slaughter already started fixes the parties.
    if (VerificaExisteAbate(ordem()))
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton9, DBEdit3, SpeedButton10,
                                                          DBEDT_ResponsavelAbate, BTN_ResponsavelAbate})
            w->setEnabled(false);
    // A lot of a closed settlement: the order is read only.
    if (m_loteAbate->isEmpty())
        return;
    // Asks about the current lot, and cancelled settlements don't count. A null answer means that
    // no closed settlement holds this lot, and the order stays open for editing.
    const QVariant encerrado = framework::DataBase().scalar(
        QStringLiteral("SELECT A.ENCERRADO FROM XARVO_PEC.ACERTO A JOIN XARVO_PEC.ACERTO_LOTE L ON L.ID_ACERTO = A.ID_ACERTO"
                       " WHERE L.ID_LOTE_ABATE = $1 AND A.ENCERRADO = 1 AND A.CANCELADO = 0 LIMIT 1"),
        {m_loteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value()});
    if (encerrado.isNull())
        return;
    framework::HabilitaControles(clientArea(), false);
    framework::HabilitaControles(ToolBar2, false);
    // The way out is opened again right after the general lock, so that a read-only order can
    // still be closed.
    B_Sair->setEnabled(true);
    for (QAction *a : {Adiciona1, Modifica1, Exclui1})
        a->setEnabled(false);
    grd_FormaPagamento->queryModel()->setEditable(false);
    // The tab widgets are enabled again so that the user can turn the pages and read an order that
    // can't be changed.
    PageControl2->setEnabled(true);
    pageControlItens->setEnabled(true);
    PageControl1->setEnabled(true);
}

// Works in three steps: it collects state, permissions and parameters in a plain structure, lets
// regrasBotoesDetalhe decide, and applies the answer to the widgets. The rule itself therefore
// belongs in that function and not here. An unset optional in the answer means "leave this control
// as it is", which differs from false.
void TF_OrdemCompraDetalhe::AtivaBotoes(Query &M_Table)
{
    if (!M_Table.isActive() || M_Table.currentRow() < 0)
        return;
    EntradaBotoesDetalhe e;
    e.situacao = M_Table.fieldByName(QStringLiteral("Situação")).asString();
    const QVariant modificacao = M_Table.fieldByName(QStringLiteral("ID_MODIFICA_OC")).value();
    if (!modificacao.isNull())
        e.idModificaOc = modificacao.toDouble();
    // A user without an employee row, or a company without parameters, gives false for each of
    // these answers, so a missing row doesn't grant a permission.
    const bool funcionario = m_funcionario->isActive() && !m_funcionario->isEmpty();
    e.podeCancelar = funcionario && m_funcionario->fieldByName(QStringLiteral("CANCELAR_ORDEM_COMPRA_GADO")).asInteger() == 1;
    e.podeAlterarDesconto = funcionario && m_funcionario->fieldByName(QStringLiteral("ALTERA_TAB_DESCONTO_GADO")).asInteger() == 1;
    e.podeAprovar = m_planner->podeAprovar();
    const bool parametros = m_parametros->isActive() && !m_parametros->isEmpty();
    e.aprovacaoOrdemCompra = parametros && m_parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() == 1;
    e.bloqueiaNegociacaoAprovada =
        parametros && m_parametros->fieldByName(QStringLiteral("BLOQ_NEGOCIACAO_OC_APROVADA")).asInteger() == 1;
    e.habilitaBotaoInclui = habilitaBotaoInclui();
    const RegrasBotoesDetalhe r = regrasBotoesDetalhe(e);

    auto estado = [this](QToolButton *b, const EstadoBotao &s) {
        if (s.habilitado)
            b->setEnabled(*s.habilitado);
        if (!s.dica.isEmpty())
            b->setToolTip(s.dica);
        b->setIcon(style()->standardIcon(s.desfazer ? QStyle::SP_ArrowBack : QStyle::SP_DialogApplyButton));
    };
    // A state for which the rules give no hint for closing has no decision about the three state
    // buttons, and they keep what they had.
    if (!r.fechar.dica.isEmpty()) {
        estado(SpeedButton25, r.fechar);
        estado(SpeedButton28, r.cancelar);
        estado(SpeedButton38, r.aprovar);
    }
    // Takes QObject pointers because a button and its menu action are switched together, and
    // QAction isn't a widget. With false for including an item, both SpeedButton6 and Adiciona1 go
    // off; with an unset value, neither is touched.
    auto liga = [](std::initializer_list<QObject *> objetos, const std::optional<bool> &v) {
        if (!v)
            return;
        for (QObject *o : objetos) {
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setEnabled(*v);
            else if (auto *a = qobject_cast<QAction *>(o))
                a->setEnabled(*v);
        }
    };
    liga({btnModificar}, r.modificar);
    liga({btnIncluiDesconto}, r.descontoInclui);
    liga({btnAlteraDesconto}, r.descontoAltera);
    liga({ckbNegociacaoMercadoFuturo}, r.mercadoFuturo);
    liga({SpeedButton6, Adiciona1}, r.itemInclui);
    liga({SpeedButton11, Modifica1}, r.itemAltera);
    liga({SpeedButton13, Exclui1}, r.itemExclui);
    liga({btnAlteraPrecoNegociado}, r.alteraPrecoNegociado);
    liga({SpeedButton15, SpeedButton16}, r.pagamentoIncluiExclui);
    if (r.precoNegociadoEditavel)
        grdNegociacaoEspecie->queryModel()->setEditable(*r.precoNegociadoEditavel);
    if (r.pagamentoEditavel)
        grd_FormaPagamento->queryModel()->setEditable(*r.pagamentoEditavel);
    // The code fields and their search buttons change together. A field locked with its button
    // left active would still let the party be replaced through the search.
    if (r.partes) {
        for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEDT_ResponsavelAbate})
            framework::HabilitaEdicao(e, *r.partes);
        liga({SpeedButton12, SpeedButton9, SpeedButton10, BTN_ResponsavelAbate}, r.partes);
    }
    liga({AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2}, r.datas);
    if (r.negociacao) {
        liga({cxDBRadioGroup1, chkPesarBalanca, cxDBRadioGroupNegociacao, b_moeda}, r.negociacao);
        framework::HabilitaEdicao(DBEdit4, *r.negociacao);
    }
    // The first lot released for billing closes the discount tables.
    if (abaTabelaDesconto->fechadaPeloFaturamento()) {
        // Placed after the rules above, because they may just have enabled the two buttons.
        btnIncluiDesconto->setEnabled(false);
        btnAlteraDesconto->setEnabled(false);
    }
    botoesAcerto->ativa();
}

void TF_OrdemCompraDetalhe::BloqueiaEdicaoAlcada()
{
    if (!m_parametros->isActive() || m_parametros->isEmpty()
        || m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() != 1)
        return;
    // With the daily purchase limit on, items, payment terms and negotiated prices can be changed
    // while the order is pending and are locked in any other state. With the limit off, the method
    // has already returned, and what AtivaBotoes decided stands.
    const bool pendente = valor("Situação").toString() == Situacao::Pendente;
    // The items grid itself stays enabled in both cases, so that the items can be scrolled and
    // read; the lock is on the buttons.
    DBGrid13->setEnabled(true);
    grd_FormaPagamento->queryModel()->setEditable(pendente);
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton6, SpeedButton11, SpeedButton13, SpeedButton15,
                                                      SpeedButton16, btnAlteraPrecoNegociado})
        w->setEnabled(pendente);
    grdNegociacaoEspecie->queryModel()->setEditable(pendente);
}

void TF_OrdemCompraDetalhe::AtivaBotoesCancelamentoLote()
{
    const bool alcada = m_parametros->isActive() && !m_parametros->isEmpty()
                        && m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() == 1;
    if (!alcada) {
        btnCancelaLote->setVisible(false);
        btnRetornaLote->setVisible(false);
        return;
    }
    // With no lot, livre stays false and situacao stays empty, so both buttons end up disabled and
    // hidden.
    const bool lote = m_loteAbate->isActive() && !m_loteAbate->isEmpty();
    bool livre = false;
    QString situacao;
    if (lote) {
        const QVariant id = m_loteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
        // The catalogue is asked first whether the price table exists, and || skips the second
        // query if it doesn't, because selecting from a missing table would raise an error. The
        // names are in lower case since PostgreSQL stores unquoted names that way.
        const bool semPrecos = framework::DataBase()
                                   .scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE relname = 'lote_abate_preco'"
                                                          " AND relnamespace = 'xarvo_pec'::regnamespace"))
                                   .isNull()
                               || framework::DataBase()
                                      .scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = $1 LIMIT 1"),
                                              {id})
                                      .isNull();
        // A lot can be cancelled or returned while it has no animals and no price rows. In state A
        // with quantity 0 and no prices, the cancel button is visible and enabled; with quantity
        // 40 it stays visible but disabled. State C shows the return button in its place, and any
        // other state shows neither.
        livre = m_loteAbate->fieldByName(QStringLiteral("Quantidade")).asInteger() == 0 && semPrecos;
        situacao = m_loteAbate->fieldByName(QStringLiteral("SITUACAO_LOTE_ABATE")).asString();
    }
    btnCancelaLote->setEnabled(livre);
    btnRetornaLote->setEnabled(livre);
    btnCancelaLote->setVisible(situacao == QLatin1String("A"));
    btnRetornaLote->setVisible(situacao == QLatin1String("C"));
}

void TF_OrdemCompraDetalhe::paginaMudou(int indice)
{
    QWidget *pagina = PageControl2->widget(indice);
    if (!pagina)
        return;
    // Pages are told apart by object name and not by index, so a hidden or moved tab doesn't
    // matter here. The names are given where the pages are built, and renaming one there stops its
    // data from being read. A page that isn't listed needs no reading on entry.
    const QString nome = pagina->objectName();
    if (nome == QLatin1String("TabSheet2")) {
        AtivaQuery();
    } else if (nome == QLatin1String("TabSheet5")) {
        abaAdiantamentos->Ativa_Adiantamento();
    } else if (nome == QLatin1String("TabSheet9")) {
        m_abaRecebimento->abre();
    } else if (nome == QLatin1String("TabSheet12")) {
        const bool semAcerto = framework::DataBase()
                                   .scalar(QStringLiteral(" select /*PRG# 3362*/ 1 from xarvo_pec.acerto "
                                                          " where id_ordem_compra_gado = $1 and cancelado = 0"),
                                           {ordem()})
                                   .isNull();
        // Entering the lots stores a changed order first, so that the lots page works on saved
        // values. An order with a settlement that isn't cancelled is left alone and not saved by a
        // mere change of page.
        if (semAcerto && MainTable->state() == Query::State::Edit) {
            gravaOrdem();
            MainTable->edit();
        }
        m_lotes->entraPagina();
    }
    // Asked again at each change of page, because the lots page may have added or removed the
    // slaughter that fixes the type.
    pnlTipoAbate->setEnabled(!VerificaExisteAbate(ordem()));
}

void TF_OrdemCompraDetalhe::itensPaginaMudou(int indice)
{
    const bool alcada = m_parametros->isActive() && !m_parametros->isEmpty()
                        && m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() == 1;
    // The instalment value, the available cash and the cash status have a meaning with the daily
    // purchase limit and are hidden without it. A column the grid doesn't have gives a negative
    // index and is skipped.
    for (const char *campo : {"VALOR_PARCELA", "CAIXA_DISPONIVEL", "STATUS_CX"}) {
        const int coluna = grd_FormaPagamento->queryModel()->columnOf(QString::fromUtf8(campo));
        if (coluna >= 0)
            grd_FormaPagamento->setColumnHidden(coluna, !alcada);
    }
    btnDisponibilidadeCaixa->setVisible(alcada);
    // The due date is typed only without the daily purchase limit.
    QStringList somenteLeitura{QStringLiteral("Descrição"), QStringLiteral("VALOR_PARCELA"),
                               QStringLiteral("CAIXA_DISPONIVEL"), QStringLiteral("STATUS_CX")};
    if (alcada)
        somenteLeitura << QStringLiteral("Data");
    grd_FormaPagamento->queryModel()->setReadOnlyFields(somenteLeitura);
    BloqueiaEdicaoAlcada();
    // The visibility test matters because the prices page keeps index 0 when it's hidden, and a
    // company that doesn't use it shouldn't have its prices read.
    if (pageControlItens->widget(indice) == pageControlItens->widget(0) && pageControlItens->isTabVisible(0))
        abreNegociacao();
    if (pageControlItens->widget(indice) == abaTabelaDesconto)
        abaTabelaDesconto->abre();
}

void TF_OrdemCompraDetalhe::HabilitaEdicaoPartes(bool Habilita)
{
    // Works for companies with order approval. For others it returns and leaves the fields as
    // AtivaBotoes set them, also when the caller asks to enable them.
    if (!m_parametros->isActive() || m_parametros->isEmpty()
        || m_parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() != 1)
        return;
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEDT_ResponsavelAbate})
        framework::HabilitaEdicao(e, Habilita);
    for (QToolButton *b : {SpeedButton12, SpeedButton9, SpeedButton10, BTN_ResponsavelAbate})
        b->setEnabled(Habilita);
}

// --- items --------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::abreItemDialogo(int modo)
{
    TF_OrdemCompraItens dialogo(this);
    Query &compra = m_planner->Q_Parametro_Compra();
    const bool controleDesconto = compra.isActive() && !compra.isEmpty()
                                  && compra.fieldByName(QStringLiteral("CONTROLE_DESCONTO")).asInteger() == 1;
    // The dialog is tied to the discount table before it runs, because afterwards it's too late
    // for the dialog to use it. Mode 0 includes, 1 changes and any other value deletes.
    abaTabelaDesconto->ligaItem(dialogo, modo, *m_itens, controleDesconto);
    switch (modo) {
    case 0:
        dialogo.NovoRegistro(*m_itens);
        break;
    case 1:
        dialogo.AlteraRegistro(*m_itens);
        break;
    default:
        dialogo.ExcluiRegistro(*m_itens, true, 0);
        break;
    }
    if (controleDesconto)
        abaTabelaDesconto->abre();
    // The order's totals are worked out again after the dialog, whichever mode was used, since
    // each of them can change quantities and values.
    CalculaTotais();
}

namespace {

// The closed-lot check of an order negotiated by species.
bool loteEncerradoLiberado(const Query &parametros, const QVariant &ordem, QWidget *pai)
{
    // Companies that don't check the negotiated species pass without a query. Otherwise max(1)
    // gives 1 if at least one lot has both a closing date and a closing user, and null if there is
    // none. The null becomes 0 through toInt, and the order passes.
    if (parametros.isEmpty() || parametros.fieldByName(QStringLiteral("VALIDAR_ESPECIE_NEGOCIADA_OC")).asInteger() != 1)
        return true;
    if (framework::DataBase()
            .scalar(QStringLiteral("SELECT max(1) FROM XARVO_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = $1"
                                   " AND DATA_ENCERRAMENTO IS NOT NULL AND USUARIO_ENCERRAMENTO IS NOT NULL"),
                    {ordem})
            .toInt()
        != 1)
        return true;
    platform::ui::Messages::warning(QStringLiteral("Atenção!! O Lote já foi encerrado."), pai, QStringLiteral("Atenção"));
    return false;
}

} // namespace

bool TF_OrdemCompraDetalhe::validarLoteEncerradoComNegociacaoOC()
{
    return loteEncerradoLiberado(*m_parametros, ordem(), this);
}

void TF_OrdemCompraDetalhe::SpeedButton6Click()
{
    // The order of the tests is the order in which the user gets an answer: the state of the
    // order, the closed lot, then the missing prices. The dialog opens after the last one.
    if (!m_planner->VerificaSituacao(true))
        return;
    if (!SpeedButton6->isEnabled() || !loteEncerradoLiberado(*m_parametros, ordem(), this))
        return;
    // The item needs a stored order to refer to. That save also rewrites the instalments in the
    // database, so the payment list is read again to show them.
    if (emEdicao(*MainTable)) {
        gravaOrdem();
        MainTable->edit();
        abrePagamentos();
    }
    // When the prices page is in use, an item can't come before the negotiated prices. The user is
    // taken to that page, with the focus on the payment days, instead of getting an empty dialog.
    // The page is selected before the focus moves, because focaControle ignores a control that
    // isn't visible.
    if (pageControlItens->isTabVisible(0) && (!m_negociacaoEspecie->isActive() || m_negociacaoEspecie->isEmpty())) {
        platform::ui::Messages::warning(QStringLiteral("Atenção! Preços negociados não informados!"), this);
        abreNegociacao();
        pageControlItens->setCurrentIndex(0);
        focaControle(QStringLiteral("DBEdit5"));
        return;
    }
    abreItemDialogo(0);
}

void TF_OrdemCompraDetalhe::SpeedButton11Click()
{
    if (m_itens->isEmpty())
        return;
    auto texto = [this](const char *campo) { return m_itens->fieldByName(QString::fromUtf8(campo)).displayText(); };
    // The log text is built before the dialog opens, while the row still holds the old values.
    // It's written ahead of the remaining tests, so an attempt that they refuse is in the log too.
    LogXarvo = QStringLiteral("Espécie: %1 - Quantidade: %2 - Peso: %3 - Valor: %4")
                   .arg(texto("Espécie do Gado"), texto("Quantidade"), texto("Média de Peso"), texto("Valor Arroba"));
    framework::GravaLogAuditoria(LogXarvo, QStringLiteral("update"), QStringLiteral("F_OrdemCompraItens"));
    if (!SpeedButton11->isEnabled() || !loteEncerradoLiberado(*m_parametros, ordem(), this))
        return;
    if (emEdicao(*MainTable)) {
        gravaOrdem();
        MainTable->edit();
        abrePagamentos();
    }
    // An order that is still open for new items is changed without further questions. Once
    // including is locked, or is possible just because of the quota or species rule after
    // approval, the change must pass ValidaAlteracaoNegociacao. An approved order with the species
    // check on takes this path even though its include button is enabled.
    if (!SpeedButton6->isEnabled() || habilitaBotaoInclui())
        if (!ValidaAlteracaoNegociacao())
            return;
    abreItemDialogo(1);
}

void TF_OrdemCompraDetalhe::SpeedButton13Click()
{
    // The state is checked before the log is written, so a deletion refused by the state of the
    // order leaves no entry, while one refused by a closed lot does.
    if (!m_planner->VerificaSituacao(true) || m_itens->isEmpty())
        return;
    auto texto = [this](const char *campo) { return m_itens->fieldByName(QString::fromUtf8(campo)).displayText(); };
    LogXarvo = QStringLiteral("Espécie: %1 - Quantidade: %2 - Peso: %3 - Valor: %4")
                   .arg(texto("Espécie do Gado"), texto("Quantidade"), texto("Média de Peso"), texto("Valor Arroba"));
    framework::GravaLogAuditoria(LogXarvo, QStringLiteral("update"), QStringLiteral("F_OrdemCompraItens"));
    if (!SpeedButton13->isEnabled() || !loteEncerradoLiberado(*m_parametros, ordem(), this))
        return;
    // The pending header is stored before the deletion, and the row returns to edit so that
    // CalculaTotais can then write the new totals into it.
    if (emEdicao(*MainTable)) {
        gravaOrdem();
        MainTable->edit();
    }
    abreItemDialogo(2);
}

// --- payment terms ---------------------------------------------------------------

void TF_OrdemCompraDetalhe::SpeedButton15Click()
{
    grd_FormaPagamento->queryModel()->setEditable(true);
    if (!m_planner->VerificaSituacao(false))
        return;
    // A new order is saved so that the instalment has an order to refer to. An order in Edit is
    // already stored and needs no save at this point.
    if (MainTable->state() == Query::State::Insert) {
        gravaOrdem();
        MainTable->edit();
    }
    // The list is opened just if it isn't open yet; reading it again would move the user away from
    // the current instalment.
    if (!m_formaPagamento->isActive())
        abrePagamentos();
    m_formaPagamento->append();
    grd_FormaPagamento->setFocus();
    const int coluna = grd_FormaPagamento->queryModel()->columnOf(QStringLiteral("Código"));
    // Puts the cursor on the code cell of the row just appended, found through currentRow, so that
    // the user can type the payment form at once.
    grd_FormaPagamento->setCurrentIndex(grd_FormaPagamento->model()->index(m_formaPagamento->currentRow(), coluna));
}

void TF_OrdemCompraDetalhe::SpeedButton16Click()
{
    if (!m_planner->VerificaSituacao(false) || !m_formaPagamento->isActive() || m_formaPagamento->isEmpty())
        return;
    // An instalment that was never stored has nothing to delete in the database, so dropping the
    // typed row is enough.
    if (m_formaPagamento->state() == Query::State::Insert) {
        m_formaPagamento->cancel();
        return;
    }
    // Typing that wasn't posted is dropped first, so that the deletion applies to the row as it
    // was stored.
    m_formaPagamento->cancel();
    m_formaPagamento->deleteRecord();
    platform::db::Transaction transacao(m_formaPagamento->session());
    // If the database refuses, the row goes back into the list and the error passes on to the
    // caller, so the screen doesn't show as deleted what still exists. commitUpdates is reached
    // just after a successful commit.
    try {
        m_formaPagamento->applyUpdates();
        transacao.commit();
    } catch (...) {
        m_formaPagamento->revertDeletion();
        throw;
    }
    m_formaPagamento->commitUpdates();
}

void TF_OrdemCompraDetalhe::pesquisaFormaPagamentoParcela()
{
    const ContextoPagamento contexto = contextoPagamento();
    const QString sql = formasPagamentoPesquisaSql(contexto);
    QVariantMap parametros;
    // The search text depends on the context, and the payment days are given as a parameter just
    // when the text has a place for them.
    if (sql.contains(QLatin1String(":dias_prazo")))
        parametros.insert(QStringLiteral("dias_prazo"), valor("DIAS_PRAZO_NEGOCIADO"));
    const QVariant escolhido = pesquisaGlobal(sql, parametros);
    // A null result means that nothing was picked, and the row stays as it was.
    if (escolhido.isNull())
        return;
    AplicaFormaPagamento(*m_formaPagamento, escolhido, contexto);
    // Follows the payment form, because the instalment is calculated from the row as the picked
    // form has filled it.
    CalculaParcelaFormaPagamento(*m_formaPagamento, contexto);
}

void TF_OrdemCompraDetalhe::pesquisaEspecieTituloParcela()
{
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT SEQUENCIAL_ESPECIE_TITULO \"Sequência\", CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\""
                       "  FROM XARVO_FIN.ESPECIE_TITULO ORDER BY CODIGO_ESPECIE"),
        {}, 2);
    if (escolhido.isNull())
        return;
    // Ends in the same function that handles a typed species code, so a pick and a typed code have
    // the same result.
    AplicaEspecieTitulo(*m_formaPagamento, escolhido.toString());
}

void TF_OrdemCompraDetalhe::Q_Forma_PagamentoAfterPost()
{
    Query &p = *m_formaPagamento;
    // A row with neither code nor percentage has nothing worth storing. A new one is taken out of
    // the list, and the method returns before the write below; a row with just one of the two goes
    // on.
    if (p.fieldByName(QStringLiteral("Código")).isNull() && p.fieldByName(QStringLiteral("Percentual")).isNull()) {
        // An empty row is dropped.
        if (p.updateStatus() == Query::UpdateStatus::Inserted)
            p.revertRecord();
        return;
    }
    // Each instalment is written when its row is posted, without waiting for the order's save.
    // It's marked as stored after the commit, so a failed write leaves it pending.
    platform::db::Transaction transacao(p.session());
    p.applyUpdates();
    transacao.commit();
    p.commitUpdates();
    // Reading the list again brings the values the database holds, such as the available cash of
    // the day, but it loses the position. The key is therefore taken before the list is closed and
    // used to return to the same instalment.
    const QVariant atual = p.fieldByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA")).value();
    abrePagamentos();
    p.locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), atual);
}

} // namespace purchase_orders
