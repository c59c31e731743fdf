/*
 * Shows the slaughter schedule of one day and production line, and lets the user add, delete and
 * reorder its lots. FormShow takes line and day from the planner's order or the open lot editor,
 * and B_LocalizaClick then reloads grid and totals and decides which actions are allowed. Inserts
 * and deletions go through MainTable and are written at once by aplicaUpdates, while reordering is
 * done by database functions, after which the grid is reopened. Line and company are read from the
 * current row of m_empresa, so that row must be positioned before anything is queried.
 */
#include "U_OrdemCompraAlteraEscalaAbate.h"

#include "abalotes.h"
#include "checagenslote.h"
#include "lotesql.h"

#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "ordemcomprasql.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::connectGuarded;

namespace {

// Guards field reads: the query must be open, have rows and stand on one of them.
bool temLinha(const Query &q)
{
    return q.isActive() && !q.isEmpty() && q.currentRow() >= 0;
}

} // namespace

// The planner must outlive this form, as it is kept by reference; the editor may be null, and code
// that uses it tests for that.
TF_OrdemCompraAlteraEscalaAbate::TF_OrdemCompraAlteraEscalaAbate(TF_OrdemCompra &planner, TF_OrdemCompraDetalhe *editor,
                                                                 QWidget *parent)
    : framework::TF_EntryGrid5(parent)
    , m_planner(planner)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("F_OrdemCompraAlteraEscalaAbate"));
    setCaption("TF_OrdemCompraAlteraEscalaAbate", "Altera Escala de Abate");
    auto &db = framework::DataBase();
    m_empresa = std::make_unique<Query>(db);
    m_empresa->setObjectName(QStringLiteral("Q_Empresa"));
    m_empresa->setSql(linhasProducaoSql());
    m_total = std::make_unique<Query>(db);
    m_total->setObjectName(QStringLiteral("Q_Total"));
    m_total->setSql(lotes::escalaTotalSql());
    m_parametros = std::make_unique<Query>(db);
    m_parametros->setObjectName(QStringLiteral("Q_Parametros"));
    m_parametros->setSql({"SELECT * FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)"});

    MainTable->setSql(lotes::escalaAbateSql());
    MainTable->setUpdateSql(lotes::escalaAbateUpdateSql());
    MainTable->events().afterInsert = [this](Query &q) {
        // A new lot goes to the end of the day. If the highest stored sequence is 7 it gets 8;
        // when the grid counts no more than one record it gets 1 without asking the database.
        q.fieldByName(QStringLiteral("SEQUENCIA")).setValue(1 + (MainTable->recordCount() > 1 ? UltimaSequenciaAbate() : 0));
        // The id is drawn from the sequence now, so the row has its key before it is posted.
        q.fieldByName(QStringLiteral("ID_LOTE_ABATE"))
            .setValue(framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_LOTE_ABATE")));
        q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(m_planner.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value());
        q.fieldByName(QStringLiteral("PECUARISTA"))
            .setValue(m_planner.MainTable->fieldByName(QStringLiteral("Pecuarista")).value());
        // The new lot takes the day on screen, at midnight, the same form in which the day is
        // passed to the queries.
        q.fieldByName(QStringLiteral("DATA")).setValue(QDateTime(AdrockDateTimeEdit1->date(), QTime(0, 0)));
        q.fieldByName(QStringLiteral("RASTREADO")).setValue(0);
    };
    setToolButtonShown(B_Altera, false);
    setToolButtonShown(B_Print, false);
    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });

    auto *area = clientArea();
    auto *l = new QVBoxLayout(area);
    l->setContentsMargins(4, 4, 4, 4);
    auto *topo = new QFrame(area);
    topo->setObjectName(QStringLiteral("Panel1"));
    topo->setFrameShape(QFrame::StyledPanel);
    auto *lt = new QHBoxLayout(topo);
    lt->addWidget(new QLabel(QStringLiteral("Linha Produção"), topo));
    DBLookupComboBox1 = new QComboBox(topo);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(260);
    lt->addWidget(DBLookupComboBox1);
    lt->addSpacing(12);
    lt->addWidget(new QLabel(QStringLiteral("Data do Abate"), topo));
    AdrockDateTimeEdit1 = new QDateEdit(topo);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    lt->addWidget(AdrockDateTimeEdit1);
    lt->addStretch();
    l->addWidget(topo);

    auto *meio = new QHBoxLayout;
    Grid = new platform::ui::QueryGrid(MainTable, area);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->queryModel()->setColumns({QStringLiteral("SEQUENCIA"), QStringLiteral("NUMERO_LOTE"), QStringLiteral("CURRAL"),
                                    QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("PECUARISTA"),
                                    QStringLiteral("OBSERVACAO_RECEBIMENTO"), QStringLiteral("ESPECIE"),
                                    QStringLiteral("QUANTIDADE_PREVISTA"), QStringLiteral("QUANTIDADE")});
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu shares these actions with B_LocalizaClick, which disables them once the day
    // has been exported.
    Grid->addActions({Novo1, Altera1, Exclui1});
    connectGuarded(Grid, &platform::ui::QueryGrid::titleClicked, this,
                   [this](const QString &campo) { CliqueTitulo(static_cast<platform::ui::QueryGrid *>(Grid), campo); });
    meio->addWidget(Grid, 1);
    auto *direita = new QVBoxLayout;
    // Each call adds its button below the previous one, so the order of the two calls puts the up
    // arrow on top.
    auto seta = [&](const char *nome, const char *dica, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(area);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(style()->standardIcon(icone));
        b->setIconSize(QSize(24, 24));
        direita->addWidget(b);
        return b;
    };
    SpeedButton3 = seta("SpeedButton3", "Adianta Ordem de Abate do Lote Selecinado", QStyle::SP_ArrowUp);
    SpeedButton1 = seta("SpeedButton1", "Retarda a Sequência de Abate do Lote Selecionado", QStyle::SP_ArrowDown);
    direita->addStretch();
    meio->addLayout(direita);
    l->addLayout(meio, 1);
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

    auto *rodape = new QFrame(area);
    rodape->setObjectName(QStringLiteral("Panel3"));
    rodape->setFrameShape(QFrame::StyledPanel);
    auto *lr = new QHBoxLayout(rodape);
    // Builds one footer figure: a label and an edit bound to a column of the given query, so it
    // follows that query when it is reopened. Editing is turned off because the figures are only
    // results.
    auto total = [&](const char *nome, const char *rotulo, const char *campo, Query *q) {
        lr->addWidget(new QLabel(QString::fromUtf8(rotulo), rodape));
        auto *e = new QLineEdit(rodape);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
        platform::ui::DataLink::bind(e, q, QString::fromUtf8(campo));
        framework::HabilitaEdicao(e, false);
        lr->addWidget(e);
        return e;
    };
    edtBois = total("DBEdit1", "Bois", "TOTAL_BOI", m_total.get());
    edtVacas = total("DBEdit2", "Vacas", "TOTAL_VACA", m_total.get());
    edtTotal = total("DBEdit3", "Total de Gado", "TOTAL_GERAL", m_total.get());
    // Unlike the other three, this total is a column of the schedule rows themselves, so it is
    // bound to MainTable.
    edtPrevisto = total("DBEdit4", "Total Previsto", "QUANTIDADE_PREVISTA_TOTAL", MainTable);
    lr->addStretch();
    l->addWidget(rodape);

    // Until the form is visible a date change triggers no search, as FormShow does the first one
    // itself.
    connectGuarded(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, [this] {
        if (isVisible())
            B_LocalizaClick();
    });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so positioning
    // the combo in code does not start a search. The combo index is used directly as the row of
    // m_empresa.
    connectGuarded(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        m_empresa->setCurrentRow(i);
        B_LocalizaClick();
    });

    // Creation: the lines, and the company's parameters.
    m_empresa->open();
    // With no production line the company is 0, so the parameter still has a value. FormShow
    // reopens this query once the order's own line has been located.
    m_parametros->setParam(QStringLiteral("CODIGO_EMPRESA"),
                           temLinha(*m_empresa) ? m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant(0));
    m_parametros->open();
    resize(1100, 600);
}

TF_OrdemCompraAlteraEscalaAbate::~TF_OrdemCompraAlteraEscalaAbate() = default;

// Returns 0 when no line is current, so callers can bind the result without a null check; empresa
// does the same for the company.
QVariant TF_OrdemCompraAlteraEscalaAbate::linha() const
{
    return temLinha(*m_empresa) ? m_empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value() : QVariant(0);
}

QVariant TF_OrdemCompraAlteraEscalaAbate::empresa() const
{
    return temLinha(*m_empresa) ? m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant(0);
}

void TF_OrdemCompraAlteraEscalaAbate::FormShow()
{
    // Reopened at each showing, so that changes to the production lines since the last one appear.
    m_empresa->close();
    m_empresa->open();
    DBLookupComboBox1->clear();
    // Items are added in row order, so item i is row i of m_empresa; the activated handler relies
    // on this.
    for (int i = 0; i < m_empresa->recordCount(); ++i)
        DBLookupComboBox1->addItem(m_empresa->valueAt(i, m_empresa->fieldIndex(QStringLiteral("DESCRICAO"))).toString());
    const QVariant linhaOrdem = m_planner.MainTable->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value();
    // Locating also moves the current row of m_empresa, which linha and empresa read from here on.
    if (m_empresa->locate(QStringLiteral("ID_LINHA_PRODUCAO"), linhaOrdem))
        DBLookupComboBox1->setCurrentIndex(m_empresa->currentRow());
    {
        // Signals are held back because a date change on a visible form would start a search
        // before the parameters below are set.
        const QSignalBlocker bloqueio(AdrockDateTimeEdit1);
        PosicionaDataAbate();
    }
    // The parameters belong to a company, and the line located above may have another company than
    // the one loaded at creation.
    m_parametros->close();
    m_parametros->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa());
    m_parametros->open();
    // Bound before the base class's FormShow, so that anything it does with MainTable already
    // refers to this day and line.
    MainTable->setParam(QStringLiteral("DATA_ABATE"), QDateTime(AdrockDateTimeEdit1->date(), QTime(0, 0)));
    MainTable->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa());
    MainTable->setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha());
    framework::TF_EntryGrid5::FormShow();
    // Day and line stay as the order gave them; the user cannot switch to another schedule from
    // here.
    DBLookupComboBox1->setEnabled(false);
    AdrockDateTimeEdit1->setEnabled(false);
    // Comes last because it needs the line, the day and the parameters in place; it also fills the
    // totals and sets the buttons.
    B_LocalizaClick();
}

// Prefers the date of the editor's current lot, which may differ from the order's, and falls back
// to the order's slaughter date when there is no editor, no current lot or no date in it. On a
// visible form a changed date also starts a new search, unless the caller blocks the signals.
void TF_OrdemCompraAlteraEscalaAbate::PosicionaDataAbate()
{
    QDateTime data;
    if (m_editor && temLinha(m_editor->Q_LoteAbate())
        && !m_editor->Q_LoteAbate().fieldByName(QStringLiteral("DATA")).isNull())
        data = m_editor->Q_LoteAbate().fieldByName(QStringLiteral("DATA")).value().toDateTime();
    else
        data = m_planner.MainTable->fieldByName(QStringLiteral("Data Abate")).value().toDateTime();
    AdrockDateTimeEdit1->setDate(data.date());
}

// Has three outcomes: true when the day was exported for the company, false when it was not, and
// nullopt when the schema is absent or the read fails. Callers must not treat nullopt as false.
std::optional<bool> TF_OrdemCompraAlteraEscalaAbate::diaExportado()
{
    // The export history lives in the slaughter floor's own schema; when it
    // cannot be read the schedule stays as it opened.
    auto &db = framework::DataBase();
    std::optional<bool> exportado;
    const bool emTransacao = db.inTransaction();
    auto le = [&] {
        // Looking for the schema in the catalog first avoids a failing query on databases that do
        // not have it.
        const QVariant usuario = db.scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = 'inac'"));
        if (usuario.isNull())
            return;
        exportado = !db.scalar(QStringLiteral("SELECT 1 FROM INAC.HISTORICO_EXPORTACAO_ESCALA"
                                              " WHERE DATA = CAST($1 AS date) AND CODIGO_EMPRESA = $2 LIMIT 1"),
                               {AdrockDateTimeEdit1->date(), empresa()})
                         .isNull();
    };
    try {
        // In PostgreSQL a failed statement makes an open transaction reject further ones until a
        // rollback, at least to a savepoint. The read therefore gets its own savepoint when a
        // transaction is already running, and needs none otherwise.
        if (emTransacao) {
            platform::db::Savepoint sp(db);
            le();
            sp.release();
        } else {
            le();
        }
    } catch (const platform::db::DbError &) {
        return std::nullopt;
    }
    return exportado;
}

void TF_OrdemCompraAlteraEscalaAbate::B_LocalizaClick()
{
    framework::TF_EntryGrid5::B_LocalizaClick();
    const QDateTime data(AdrockDateTimeEdit1->date(), QTime(0, 0));
    // Both queries receive the same day, company and line, so the totals describe the rows in the
    // grid.
    for (Query *q : {MainTable, m_total.get()}) {
        q->close();
        q->setParam(QStringLiteral("DATA_ABATE"), data);
        q->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa());
        q->setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha());
        q->open();
    }
    // Asked after the reload because AtivaBotoes knows nothing of exports: run later, it could
    // enable the arrows of an exported day again. With no answer the buttons keep their present
    // state.
    const std::optional<bool> exportado = diaExportado();
    if (!exportado)
        return;
    if (*exportado) {
        for (QWidget *w : {static_cast<QWidget *>(B_Novo), static_cast<QWidget *>(B_Exclui),
                           static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton3)})
            w->setEnabled(false);
        for (QAction *a : {Novo1, Altera1, Exclui1})
            a->setEnabled(false);
    } else {
        B_Novo->setEnabled(true);
        B_Exclui->setEnabled(true);
        for (QAction *a : {Novo1, Altera1, Exclui1})
            a->setEnabled(true);
        // The arrows are not simply enabled like the rest, since an empty grid or carcasses
        // already weighed can still forbid reordering.
        AtivaBotoes();
    }
}

// Decides on the two arrows alone. They are off for a closed or empty grid; otherwise they are on,
// unless the company closes its schedule once slaughter has begun.
void TF_OrdemCompraAlteraEscalaAbate::AtivaBotoes()
{
    if (!MainTable->isActive() || MainTable->isEmpty()) {
        SpeedButton1->setEnabled(false);
        SpeedButton3->setEnabled(false);
        return;
    }
    bool habilita = true;
    // The count runs only when the company uses this closing. It covers the whole company on that
    // day, not just the line shown: 0 weighed carcasses leave the arrows on, 1 is enough to turn
    // them off.
    if (temLinha(*m_parametros) && m_parametros->fieldByName(QStringLiteral("FECHAMENTO_ESCALA_ABATE")).asInteger() == 1) {
        const QVariant abatidos = framework::DataBase().scalar(
            QStringLiteral("SELECT /*PRG# 3359*/ count(*) AS abatidos FROM XARVO_PEC.CARCACA_PESAGEM C"
                           "  JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE"
                           "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                           " WHERE CAST(L.DATA AS date) = CAST($1 AS date) AND O.CODIGO_EMPRESA = $2"),
            {AdrockDateTimeEdit1->date(), empresa()});
        habilita = abatidos.toInt() == 0;
    }
    SpeedButton1->setEnabled(habilita);
    SpeedButton3->setEnabled(habilita);
}

// Titles and number format are applied again at each opening, and the arrows are judged on the new
// rows. A column added to the grid needs an entry in this list to get its title.
void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterOpen()
{
    framework::TF_EntryGrid5::MainTableAfterOpen();
    const std::pair<const char *, const char *> titulos[] = {
        {"SEQUENCIA", "Sequência"}, {"NUMERO_LOTE", "Lote"}, {"CURRAL", "Curral"}, {"ID_ORDEM_COMPRA_GADO", "O. Compra"},
        {"PECUARISTA", "Pecuarista"}, {"OBSERVACAO_RECEBIMENTO", "Observação"}, {"ESPECIE", "Espécie"},
        {"QUANTIDADE_PREVISTA", "Qtd. Prevista"}, {"QUANTIDADE", "Quantidade"}};
    for (const auto &[campo, titulo] : titulos)
        MainTable->fieldByName(QString::fromUtf8(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    MainTable->fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("##,###,##0"));
    AtivaBotoes();
}

// Asks the database rather than the grid for the highest sequence of the day, company and line.
// With no lots max is null and becomes 0, so the caller's addition of 1 starts at 1; a database
// error also gives 0.
int TF_OrdemCompraAlteraEscalaAbate::UltimaSequenciaAbate()
{
    try {
        return framework::DataBase()
            .scalar(QStringLiteral("SELECT /*PRG# 3359*/ max(L.SEQUENCIA) FROM XARVO_PEC.LOTE_ABATE L"
                                   "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                                   " WHERE CAST(L.DATA AS date) = CAST($1 AS date) AND O.CODIGO_EMPRESA = $2"
                                   "   AND O.ID_LINHA_PRODUCAO = $3"),
                    {AdrockDateTimeEdit1->date(), empresa(), linha()})
            .toInt();
    } catch (const platform::db::DbError &) {
        return 0;
    }
}

void TF_OrdemCompraAlteraEscalaAbate::aplicaUpdates()
{
    // The pending changes are written in one transaction, and commitUpdates follows only after its
    // commit: an exception while applying or committing skips it.
    platform::db::Transaction t(MainTable->session());
    MainTable->applyUpdates();
    t.commit();
    MainTable->commitUpdates();
}

// Does nothing unless a row is being inserted or edited. Posting leads on to MainTableAfterPost,
// which writes the row to the database.
void TF_OrdemCompraAlteraEscalaAbate::Grava()
{
    if (MainTable->state() == Query::State::Insert || MainTable->state() == Query::State::Edit)
        MainTable->post();
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterPost()
{
    framework::TF_EntryGrid5::MainTableAfterPost();
    aplicaUpdates();
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterDelete()
{
    framework::TF_EntryGrid5::MainTableAfterDelete();
    aplicaUpdates();
}

void TF_OrdemCompraAlteraEscalaAbate::B_NovoClick()
{
    // The price entry for the order comes first; if it returns false, no lot is added to the
    // schedule.
    if (!lotes::LancarLoteAbatePreco(m_planner.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value(), this))
        return;
    // Appending fills the row through the afterInsert handler, and it is posted straight away, so
    // the user does not edit it in the grid before it is saved.
    MainTable->append();
    Grava();
    AtivaBotoes();
    // Reloads from the database so that the new lot shows its joined columns and the totals
    // include it, and applies the export lock after AtivaBotoes.
    B_LocalizaClick();
}

void TF_OrdemCompraAlteraEscalaAbate::B_ExcluiClick()
{
    if (!temLinha(*MainTable))
        return;
    const QVariant lote = MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    // A lot that already has pens allocated must be kept; the user is sent to the pen allocation
    // instead. One matching row is enough to refuse.
    if (!framework::DataBase()
             .scalar(QStringLiteral("SELECT 1 FROM xarvo_pec.lote_abate_curral WHERE id_lote_abate = $1 LIMIT 1"), {lote})
             .isNull()) {
        platform::ui::Messages::warning(
            QStringLiteral("O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais"), this,
            QStringLiteral("Atenção"));
        return;
    }
    try {
        // Deleting also writes to the database through MainTableAfterDelete, so an error there
        // surfaces here. The deletion is then reverted in MainTable, and the exception is passed
        // on for the caller to report.
        MainTable->deleteRecord();
    } catch (...) {
        MainTable->revertDeletion();
        throw;
    }
    AtivaBotoes();
    B_LocalizaClick();
    if (m_editor) {
        // The editor's lots are reloaded before the date is set, because PosicionaDataAbate reads
        // it from the editor's current lot, which may have been the one just deleted.
        m_editor->abaLotes().abreLotes();
        PosicionaDataAbate();
    }
}

// Runs one of the two reordering functions of the database on the current lot. The sequence
// numbers are changed there and not in MainTable, so the grid has to be reopened afterwards.
void TF_OrdemCompraAlteraEscalaAbate::move(const char *rotina)
{
    if (!temLinha(*MainTable))
        return;
    auto &db = framework::DataBase();
    const QVariant lote = MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    // This line comes from the planner's own query, not from linha(), which reads the line
    // selected in this form.
    const QVariant linhaPlanejador = m_planner.Q_Empresa().fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value();
    platform::db::Transaction t(db);
    // A function name cannot be a bound parameter, so it is put into the text; it must be a fixed
    // name from the code, as in the two click handlers, and not user input.
    db.exec(QStringLiteral("SELECT XARVO_PEC.%1($1, $2, $3, $4)").arg(QString::fromLatin1(rotina)),
            {lote, QDateTime(AdrockDateTimeEdit1->date(), QTime(0, 0)), empresa(), linhaPlanejador});
    // Committed before the reload; if the function raises an error, both the commit and the reload
    // are skipped.
    t.commit();
    Reposiciona_Registro();
}

void TF_OrdemCompraAlteraEscalaAbate::Reposiciona_Registro()
{
    // The id is read before closing, since the current row is lost with it. The lot may come back
    // at another position, so it is found again by id and stays selected for a further move. The
    // query parameters remain those of the last search.
    const QVariant lote = MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    MainTable->close();
    MainTable->open();
    MainTable->locate(QStringLiteral("ID_LOTE_ABATE"), lote);
}

// This is the down arrow: it delays the selected lot, while SpeedButton3, the up arrow, brings it
// forward.
void TF_OrdemCompraAlteraEscalaAbate::SpeedButton1Click()
{
    move("PKG_LOTE_ABATE_RETARDA_ABATE");
}

void TF_OrdemCompraAlteraEscalaAbate::SpeedButton3Click()
{
    move("PKG_LOTE_ABATE_ADIANTA_ABATE");
}

} // namespace purchase_orders
