/*
 * Runs the live-weight negotiation of an order, both for the order as a whole and lot by lot,
 * along with the display of the future-market answer and the reload of negotiated prices. A cell
 * typed in the lot grid goes through gravaCelula, whose post triggers antesDePostar to check and
 * calculate and then depoisDePostar to write and regenerate the lot's prices. The order-level
 * fields live in the editor's MainTable and are only set there, to be saved with the order. The
 * lot page must be built by montaPesoVivoLote before aoMostrar or abreLotes runs, because both use
 * its grid. liga hooks into widgets of the editor, so those must exist by then.
 */
#include "negociacaopesovivo.h"

#include "abalotes.h"
#include "delegateslote.h"
#include "lotesql.h"
#include "regraslote.h"

#include "U_OrdemCompraDetalhe.h"

#include "NumEdit.h"
#include "controls.h"
#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders::lotes {

using platform::db::Query;
using platform::ui::connectGuarded;

namespace {

// Tells whether the query has a record open for changes; a query that is closed or merely browsing
// answers false.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

// Gives the grid's column order and the headings set after opening. montaPesoVivoLote makes every
// column listed here read-only except two, so a new entry is locked unless it is excluded there as
// well.
const std::pair<const char *, const char *> colunasNegociacao[] = {
    {"SEQUENCIA", "Lote"},
    {"ESPECIE", "Espécie"},
    {"PESO_FAZENDA", "Fazenda"},
    {"DESCONTO_QUILOS", "Desconto (Kg)"},
    {"PESO_FAZENDA_LIQUIDO", "Líquido"},
    {"PESO_ABATE", "Peso"},
    {"RENDIMENTO_NEGOCIADO", "Negociado"},
    {"RENDIMENTO", "Real"},
};

} // namespace

// The editor is the QObject parent and so deletes this object with itself. The handlers below
// capture this, which holds because the queries are members and end with it.
NegociacaoPesoVivo::NegociacaoPesoVivo(TF_OrdemCompraDetalhe &editor)
    : QObject(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("NegociacaoPesoVivo"));
    auto &db = framework::DataBase();
    m_lotes = std::make_unique<Query>(db);
    m_lotes->setObjectName(QStringLiteral("Q_LoteAbateNegociacao"));
    m_lotes->setSql(loteAbateNegociacaoSql());
    // With cached updates a post stays in memory; the row reaches the database only when
    // depoisDePostar applies it.
    m_lotes->setCachedUpdates(true);
    m_lotes->setUpdateSql(loteAbateNegociacaoUpdateSql());
    m_totais = std::make_unique<Query>(db);
    m_totais->setObjectName(QStringLiteral("Q_TotaisNegociacaoPesoVivo"));
    m_totais->setSql(totaisNegociacaoPesoVivoSql());

    // Runs on each opening, so formats and headings are set again whenever abreLotes reloads the
    // rows.
    m_lotes->events().afterOpen = [](Query &q) {
        for (const char *nome : {"DESCONTO_QUILOS", "PESO_ABATE", "RENDIMENTO_NEGOCIADO", "PESO_FAZENDA",
                                 "PESO_FAZENDA_LIQUIDO", "RENDIMENTO"})
            q.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        for (const auto &[nome, titulo] : colunasNegociacao)
            q.fieldByName(QString::fromUtf8(nome)).setDisplayLabel(QString::fromUtf8(titulo));
    };
    // The rows are lots that exist already, and this grid may only correct them; inserting and
    // deleting stop here without a message.
    m_lotes->events().beforeInsert = [](Query &) { platform::ui::abortSilently(); };
    m_lotes->events().beforeDelete = [](Query &) { platform::ui::abortSilently(); };
    m_lotes->events().beforePost = [this](Query &q) { antesDePostar(q); };
    m_lotes->events().afterPost = [this](Query &q) { depoisDePostar(q); };
}

NegociacaoPesoVivo::~NegociacaoPesoVivo() = default;

// Builds the order-level page. Its fields are bound to MainTable, so a typed value becomes part of
// the order being edited and is not written from here.
QWidget *NegociacaoPesoVivo::montaPesoVivoOrdem(QWidget *pai)
{
    auto *w = new QWidget(pai);
    w->setObjectName(QStringLiteral("TabPesoVivo"));
    auto *g = new QGridLayout(w);
    g->setVerticalSpacing(4);
    struct Campo { const char *nome, *rotulo, *campo; bool editavel; int linha, coluna; };
    // The object names are also used by TF_OrdemCompraDetalhe::liberaDadosNegociacao to lock the
    // editable fields, so renaming one here would take it out of that lock. Fields marked false
    // are only results and stay closed to typing.
    const Campo campos[] = {
        {"edtPesoOrigem", "Peso Origem", "PESO_ORIGEM", true, 0, 0},
        {"edtPesoLiquidoBalancao", "Peso Líquido Balanção", "PESO_LIQUIDO_BALANCAO", false, 1, 0},
        {"edtRendimentoNegociado", "Rendimento Negociado", "RENDIMENTO_NEGOCIADO", true, 0, 2},
        {"edtRendimentoReal", "Rendimento Real", "RENDIMENTO_REAL", false, 1, 2},
        {"edtQuebraPesoViagem", "Quebra de Peso em Viagem por Cb", "QUEBRA_PESO_VIAGEM_CB", false, 2, 0},
        {"edtQuebraSobra", "Quebra / Sobra por Cabeça", "QUEBRA_SOBRA_CB", false, 2, 2},
        {"edtLucroLote", "Prejuízo / Lucro no Lote", "PREJUIZO_LUCRO_LOTE", true, 3, 0},
        {"edtReducaoCusto", "Aumento / Redução do Custo", "AUMENTO_DIMINUICAO_CUSTO", true, 3, 2},
    };
    for (const Campo &c : campos) {
        auto *r = new QLabel(QString::fromUtf8(c.rotulo), w);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *e = new framework::TNumEdit(w);
        e->setDecimals(2);
        e->setShowSeparator(true);
        e->setObjectName(QString::fromLatin1(c.nome));
        e->setMaximumWidth(140);
        platform::ui::DataLink::bind(e, m_editor.MainTable, QString::fromUtf8(c.campo));
        // Leaving an editable field recalculates the totals; the result fields need no handler,
        // since they change only through that calculation.
        if (c.editavel)
            platform::ui::ExitHandler::set(e, [this] { AtualizaTotaisPesoVivo(); });
        else
            framework::HabilitaEdicao(e, false);
        // Each field takes its label at its column, the editor one further and a percent sign two
        // further. A field at column 2 thus fills 2, 3 and 4, and column 5 is left to take the
        // spare width. A percent sign on a field at column 0 would collide with the label at
        // column 2.
        g->addWidget(r, c.linha, c.coluna);
        g->addWidget(e, c.linha, c.coluna + 1);
        if (QString::fromUtf8(c.campo).startsWith(QLatin1String("RENDIMENTO")))
            g->addWidget(new QLabel(QStringLiteral("%"), w), c.linha, c.coluna + 2);
    }
    g->setColumnStretch(5, 1);
    g->setRowStretch(4, 1);
    return w;
}

QWidget *NegociacaoPesoVivo::montaPesoVivoLote(QWidget *pai)
{
    auto *w = new QWidget(pai);
    w->setObjectName(QStringLiteral("TabPesoVivoLote"));
    auto *l = new QHBoxLayout(w);
    cxGrid6DBBandedTableView1 = new platform::ui::QueryGrid(m_lotes.get(), w);
    cxGrid6DBBandedTableView1->setObjectName(QStringLiteral("cxGrid6DBBandedTableView1"));
    QStringList campos;
    for (const auto &[nome, titulo] : colunasNegociacao)
        campos << QString::fromUtf8(nome);
    cxGrid6DBBandedTableView1->queryModel()->setColumns(campos);
    // The list now serves as the read-only fields, so the farm weight and the negotiated yield are
    // taken out and remain the two that can be typed.
    campos.removeAll(QStringLiteral("PESO_FAZENDA"));
    campos.removeAll(QStringLiteral("RENDIMENTO_NEGOCIADO"));
    cxGrid6DBBandedTableView1->queryModel()->setReadOnlyFields(campos);
    cxGrid6DBBandedTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid6DBBandedTableView1->horizontalHeader()->setStretchLastSection(true);
    // Only weights are summed; the two yields are percentages, for which a sum would say nothing.
    for (const char *soma : {"PESO_FAZENDA", "DESCONTO_QUILOS", "PESO_FAZENDA_LIQUIDO", "PESO_ABATE"})
        cxGrid6DBBandedTableView1->setSummary(QString::fromUtf8(soma), {platform::ui::QueryGrid::SummaryKind::Sum,
                                                                        QStringLiteral("#,##0.00"), {}});
    coresLinhaFocada(cxGrid6DBBandedTableView1);
    // No colour function is given, so the text keeps the grid's own colour; the delegate is here
    // to route edits to gravaCelula.
    auto *delegate = new CorLinhaDelegate({}, cxGrid6DBBandedTableView1);
    delegate->setGrava([this](const QModelIndex &i, const QVariant &valor) {
        // gravaCelula writes to the query's current row, so the edited row has to become current
        // first, or the value could land on another lot.
        m_lotes->setCurrentRow(i.row());
        gravaCelula(cxGrid6DBBandedTableView1->fieldName(i.column()), valor);
    });
    cxGrid6DBBandedTableView1->setItemDelegate(delegate);
    l->addWidget(cxGrid6DBBandedTableView1, 1);
    auto *coluna = new QVBoxLayout;
    bNegociacaoPesoVivoLote = new QToolButton(w);
    bNegociacaoPesoVivoLote->setObjectName(QStringLiteral("bNegociacaoPesoVivoLote"));
    bNegociacaoPesoVivoLote->setToolTip(QStringLiteral("Alterar Negociação Peso Vivo"));
    bNegociacaoPesoVivoLote->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bNegociacaoPesoVivoLote->setIconSize(QSize(20, 20));
    coluna->addWidget(bNegociacaoPesoVivoLote);
    coluna->addStretch();
    l->addLayout(coluna);
    connectGuarded(bNegociacaoPesoVivoLote, &QToolButton::clicked, this, [this] { bNegociacaoPesoVivoLoteClick(); });
    return w;
}

// Connects this object to the editor's header and tabs. The future-market widgets are created only
// if their group box is found; otherwise their pointers stay unset, which mostraMercadoFuturo
// checks for.
void NegociacaoPesoVivo::liga()
{
    // The future-market answer on the header.
    if (auto *grupo = m_editor.findChild<QGroupBox *>(QStringLiteral("grpMercadoFuturo"))) {
        txtDescricaoSituacaoMercadoFuturo = new QLabel(grupo);
        txtDescricaoSituacaoMercadoFuturo->setObjectName(QStringLiteral("txtDescricaoSituacaoMercadoFuturo"));
        txtDescricaoSituacaoMercadoFuturo->setAutoFillBackground(true);
        txtDescricaoSituacaoMercadoFuturo->setMargin(3);
        edtJustificativaMercadoFuturo = new QPlainTextEdit(grupo);
        edtJustificativaMercadoFuturo->setObjectName(QStringLiteral("edtJustificativaMercadoFuturo"));
        edtJustificativaMercadoFuturo->setReadOnly(true);
        edtJustificativaMercadoFuturo->setMaximumHeight(44);
        platform::ui::DataLink::bind(edtJustificativaMercadoFuturo, m_editor.MainTable,
                                     QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO"));
        grupo->layout()->addWidget(txtDescricaoSituacaoMercadoFuturo);
        grupo->layout()->addWidget(edtJustificativaMercadoFuturo);
        if (auto *descricao = grupo->findChild<QLineEdit *>(QStringLiteral("DBEdit33")))
            descricao->setVisible(false);
    }
    // clicked fires on the user's action and not when code sets the check mark, so loading an
    // order does not rewrite its answer.
    connectGuarded(m_editor.ckbNegociacaoMercadoFuturo, &QCheckBox::clicked, this,
                   [this](bool marcado) { HabilitaNegociacaoMercadoFuturo(marcado); });
    connectGuarded(m_editor.btnAlteraPrecoNegociado, &QToolButton::clicked, this,
                   [this] { cxButtonAlteraPrecoNegociadoClick(); });
    // A negotiated price above the table and its tolerance is drawn in red.
    auto *grade = m_editor.grdNegociacaoEspecie;
    coresLinhaFocada(grade);
    grade->setItemDelegate(new CorLinhaDelegate(
        [this](int linha) {
            // Values are read by row number without moving the query's current row, which painting
            // must not disturb. A missing column counts as 0.
            Query &q = m_editor.QNegociacaoEspecie();
            const auto valor = [&](const char *campo) {
                const int i = q.fieldIndex(QString::fromUtf8(campo));
                return i >= 0 ? q.valueAt(linha, i).toDouble() : 0.0;
            };
            // The comparison is strict: with a table price of 200 and a tolerance of 5, a
            // negotiated 205 stays black and 205.01 turns red.
            return valor("Negociado") > valor("Tabela") + valor("Tolerância") ? QColor(Qt::red) : QColor(Qt::black);
        },
        grade));
    // The lots are read again each time their tab is entered. The widget test covers index -1,
    // which Qt sends when no tab is left.
    connectGuarded(m_editor.PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_editor.PageControl1->widget(i) && m_editor.PageControl1->widget(i)->objectName() == QLatin1String("TabPesoVivoLote"))
            abreLotes();
    });
}

void NegociacaoPesoVivo::aoMostrar()
{
    // The grid's parent is the page itself. indexOf gives -1 if the page is not among the tabs,
    // and a hidden page is not loaded either.
    const int pagina = m_editor.PageControl1->indexOf(cxGrid6DBBandedTableView1->parentWidget());
    if (pagina >= 0 && m_editor.PageControl1->isTabVisible(pagina))
        abreLotes();
    // Showing the order shows its answer; only the check box changes it.
    mostraMercadoFuturo(m_editor.MainTable->fieldByName(QStringLiteral("NEGOCIACAO_MERCADO_FUTURO")).asInteger() == 1);
}

// Reloads the lots of the order on screen. Closing first makes the new order number take effect on
// opening.
void NegociacaoPesoVivo::abreLotes()
{
    m_lotes->close();
    m_lotes->setParam(QStringLiteral("ID_ORDEM_COMPRA"),
                      m_editor.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value());
    m_lotes->open();
    // Each reload locks the grid again; only bNegociacaoPesoVivoLoteClick opens it for typing.
    cxGrid6DBBandedTableView1->queryModel()->setEditable(false);
}

void NegociacaoPesoVivo::bNegociacaoPesoVivoLoteClick()
{
    // With no query open or no lots there is no row to put into editing, so the button does
    // nothing.
    if (!m_lotes->isActive() || m_lotes->isEmpty())
        return;
    m_lotes->edit();
    cxGrid6DBBandedTableView1->queryModel()->setEditable(true);
    cxGrid6DBBandedTableView1->setFocus();
    const int coluna = cxGrid6DBBandedTableView1->queryModel()->columnOf(QStringLiteral("PESO_FAZENDA"));
    // Puts the cursor on the farm weight of the lot already in editing, so that the user can type
    // at once.
    cxGrid6DBBandedTableView1->setCurrentIndex(cxGrid6DBBandedTableView1->model()->index(m_lotes->currentRow(), coluna));
}

// Stores one typed cell and posts it straight away, so each correction passes the checks, is
// written and regenerates the lot's prices by itself.
void NegociacaoPesoVivo::gravaCelula(const QString &campo, const QVariant &valor)
{
    // The button opens only the first edit. After a post the row has left editing while the grid
    // is still editable, so the next cell has to open it again.
    if (!emEdicao(*m_lotes))
        m_lotes->edit();
    m_lotes->fieldByName(campo).setValue(valor);
    m_lotes->post();
}

// Runs before each post and stops it by aborting. The billing release is read from the table and
// not from the loaded row, so a release made since the grid was opened still counts.
void NegociacaoPesoVivo::antesDePostar(Query &q)
{
    auto f = [&](const char *nome) { return q.fieldByName(QString::fromUtf8(nome)); };
    // 1. Nothing of the negotiation changed: nothing is written. A change of
    // the negotiated yield alone is a change too.
    if (!negociacaoAlterada(f("PESO_FAZENDA").oldValue(), f("PESO_FAZENDA").value(), f("RENDIMENTO_NEGOCIADO").oldValue(),
                            f("RENDIMENTO_NEGOCIADO").value())) {
        // The row leaves editing before the abort, so an unchanged value does not keep it open.
        q.cancel();
        platform::ui::abortSilently();
    }
    // 2. A lot released for billing keeps its negotiation.
    if (!framework::DataBase()
             .scalar(QStringLiteral("SELECT DATA_LIBERACAO_FAT FROM XARVO_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = $1"),
                     {f("ID_LOTE_ABATE").value()})
             .isNull()) {
        platform::ui::Messages::warning(QStringLiteral("Atenção! Operção não permitida, os dados da negociação não podem "
                                                       "ser alterados com o Lote Liberado para Faturamento!"),
                                        &m_editor);
        platform::ui::abortSilently();
    }
    // 3, 4.
    const NegociacaoLote n = calculaNegociacaoLote(f("PESO_FAZENDA").asDouble(), f("DESCONTO_QUILOS").asDouble(),
                                                   f("PESO_ABATE").asDouble());
    // The calculated fields are set within the same post, so net weight and real yield match the
    // weights they come from when the row is stored.
    f("PESO_FAZENDA_LIQUIDO").setValue(n.pesoFazendaLiquido);
    f("RENDIMENTO").setValue(n.rendimento);
}

// Two transactions are used on purpose of the rule below: the first must be complete before the
// regeneration starts, or a failure there would undo the negotiation too.
void NegociacaoPesoVivo::depoisDePostar(Query &q)
{
    // The negotiation is written, then the lot's live prices regenerated from
    // it; a failed regeneration leaves the negotiation written.
    auto &db = q.session();
    {
        platform::db::Transaction t(db);
        q.applyUpdates();
        t.commit();
        // The cache is told of the success only after the database commit, so a failed write does
        // not pass for a finished one.
        q.commitUpdates();
    }
    platform::db::Transaction t(db);
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_gerar_lote_abate_preco_lote($1)"),
            {q.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value()});
    t.commit();
    // The prices were replaced in the database, so the lots page reads rows and totals again,
    // after the commit, to stop showing the old ones.
    m_editor.abaLotes().abrePrecos();
    m_editor.abaLotes().abreTotais();
}

// Recalculates the order's results from the values now in MainTable, saved or not, so the totals
// follow what the user has just typed.
void NegociacaoPesoVivo::AtualizaTotaisPesoVivo()
{
    Query &o = *m_editor.MainTable;
    // Only a browsing order needs opening for changes; one being inserted or edited already
    // accepts the values set below.
    if (o.state() == Query::State::Browse)
        o.edit();
    m_totais->close();
    m_totais->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), o.fieldByName(QStringLiteral("Número Ordem Compra")).value());
    m_totais->setParam(QStringLiteral("PESO_ORIGEM"), o.fieldByName(QStringLiteral("PESO_ORIGEM")).asDouble());
    m_totais->setParam(QStringLiteral("RENDIMENTO_NEGOCIADO"), o.fieldByName(QStringLiteral("RENDIMENTO_NEGOCIADO")).asDouble());
    m_totais->open();
    // Without a result row the four fields are set to 0, which also clears figures left from an
    // earlier calculation.
    const bool pesado = !m_totais->isEmpty();
    for (const char *campo : {"RENDIMENTO_REAL", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"}) {
        const QString c = QString::fromUtf8(campo);
        o.fieldByName(c).setValue(pesado ? m_totais->fieldByName(c).value() : QVariant(0));
    }
}

// Reacts to the user's tick. The fields change only while the order is being edited; the display
// is adjusted in either case.
void NegociacaoPesoVivo::HabilitaNegociacaoMercadoFuturo(bool habilitar)
{
    Query &o = *m_editor.MainTable;
    const bool edicao = emEdicao(o);
    auto define = [&](const char *campo, const QVariant &v) { o.fieldByName(QString::fromUtf8(campo)).setValue(v); };
    if (habilitar) {
        // An existing situation is kept, so ticking does not turn an "A" back into "P". Clearing
        // the tick empties the four fields, however, so ticking again after that starts over at
        // "P".
        if (edicao && o.fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).asString().trimmed().isEmpty()) {
            define("SITUACAO_NEGOCIACAO_M_FUTURO", QStringLiteral("P"));
            define("DESCR_SIT_NEGOCIACAO_M_FUTURO", QStringLiteral("Pendente"));
            define("RESPOSTA_NEGOCIACAO_M_FUTURO", QVariant());
            define("JUSTIFICA_RECUSA_NEGOCIACAO", QVariant());
        }
    } else if (edicao) {
        for (const char *campo : {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO",
                                  "DESCR_SIT_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
            define(campo, QVariant());
    }
    mostraMercadoFuturo(habilitar);
}

// Only shows the answer and writes nothing to the order, which is why aoMostrar can call it for an
// order that is just being viewed.
void NegociacaoPesoVivo::mostraMercadoFuturo(bool habilitar)
{
    Query &o = *m_editor.MainTable;
    if (!txtDescricaoSituacaoMercadoFuturo)
        return;
    txtDescricaoSituacaoMercadoFuturo->setVisible(habilitar);
    edtJustificativaMercadoFuturo->setVisible(habilitar);
    const QString situacao = o.fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).asString();
    // "A" is shown on green and "R" on red; everything else, from "P" to an empty situation, falls
    // to yellow.
    const QColor cor = situacao == QLatin1String("A")   ? QColor(0x9E, 0xBD, 0x79)
                       : situacao == QLatin1String("R") ? QColor(0xBD, 0x71, 0x76)
                                                        : QColor(0xFF, 0xF4, 0x93);
    QPalette p = txtDescricaoSituacaoMercadoFuturo->palette();
    p.setColor(QPalette::Window, cor);
    // The Window colour is visible because liga turned on automatic background filling for this
    // label.
    txtDescricaoSituacaoMercadoFuturo->setPalette(p);
    txtDescricaoSituacaoMercadoFuturo->setText(o.fieldByName(QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO")).asString());
}

// Reloads the negotiated prices of an order in editing and leaves the user where they were. The
// order is saved first, because the database procedure works from stored data and not from what is
// on screen.
void NegociacaoPesoVivo::cxButtonAlteraPrecoNegociadoClick()
{
    Query &o = *m_editor.MainTable;
    if (!emEdicao(o))
        return;
    // 1, 2.
    m_editor.gravaOrdem();
    const QVariant ordem = o.fieldByName(QStringLiteral("Número Ordem Compra")).value();
    auto &db = framework::DataBase();
    {
        // Committed before the negotiation query is reopened below, so that the reopened rows hold
        // the loaded prices.
        platform::db::Transaction t(db);
        db.exec(QStringLiteral("SELECT xarvo_pec.pkg_preco_originacao_carregar_precos_negociacao($1)"), {ordem});
        t.commit();
    }
    // 3.
    o.edit();
    Query &negociacao = m_editor.QNegociacaoEspecie();
    // Remembers the price row in focus before the query closes; 0 stands for none.
    const QVariant atual = negociacao.isActive() && !negociacao.isEmpty()
                               ? negociacao.fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO_ITEM_OC")).value()
                               : QVariant(0);
    negociacao.close();
    negociacao.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
    negociacao.open();
    // Goes back to the remembered row. With 0 there is nothing to look for, and the query stays
    // where opening put it.
    if (atual.toDouble() > 0)
        negociacao.locate(QStringLiteral("ID_PRECO_ORIGINACAO_ITEM_OC"), atual);
    // Opens the row for typing again; an order without price rows has nothing to edit.
    if (!negociacao.isEmpty())
        negociacao.edit();
}

} // namespace purchase_orders::lotes
