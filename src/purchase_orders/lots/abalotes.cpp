/*
 * Builds and drives the page that shows a purchase order's slaughter lots, with the price rows,
 * totals and buttons of the focused lot. Control starts at entraPagina, which opens the lots.
 * Landing on a lot runs loteFocadoMudou, which reopens the dependent queries in a fixed order and
 * then sets the buttons. Price editing is locked until SpeedButton1Click gets a login from the
 * current user. From then on a typed cell passes through validaCelula, and posting runs the checks
 * of precoAntesDePostar before precoDepoisDePostar writes the row. The lot and price queries cache
 * their updates, so a post reaches the database through the after-post handlers.
 */
#include "abalotes.h"

#include "U_OrdemCompraAlteraEscalaAbate.h"
#include "checagenslote.h"
#include "delegateslote.h"
#include "lotesql.h"

#include "U_LoginOrdemCompra.h"
#include "botoesacerto.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "pesquisaeditor.h"
#include "states/U_OrdemCompraDetalheJustificativa.h"

#include "NumEdit.h"
#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/numeric.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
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
using platform::ui::Messages;

namespace {

// Insert counts as editing too, so callers that post, cancel or skip edit() treat a new row like a
// changed one.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

// The tests run from left to right, so emptiness and cursor are not asked of a closed query. A
// cursor below 0 means no row, even when the query holds records.
bool temLinha(const Query &q)
{
    return q.isActive() && !q.isEmpty() && q.currentRow() >= 0;
}

// Without a current row the result is a null QVariant, which callers either test with isNull() or
// let convert to 0 or an empty text.
QVariant campo(const Query &q, const char *nome)
{
    return temLinha(q) ? q.fieldByName(QString::fromUtf8(nome)).value() : QVariant();
}

// A null field and a missing row both come out as 0 here. Where the difference matters, use campo
// and test isNull().
double numero(const Query &q, const char *nome)
{
    return campo(q, nome).toDouble();
}

// Captions of the lot grid, in order.
const std::pair<const char *, const char *> colunasLote[] = {
    {"NUMERO_LOTE", "Lote"},          {"PECUARISTA", "Pecuarista"},       {"PROCEDENCIA", "Procedência"},
    {"ESPECIE", "Espécie(s)"},        {"QUANTIDADE", "Qtde Recebida"},    {"QUANTIDADE_GRAXARIA", "Graxaria"},
    {"DATA", "Data Abate"},           {"SEQUENCIA", "Sequência"},         {"SITUACAO_LOTE_GRID", "Situação"},
    {"HABILITADO_UE", "Habilitado União Européia"}, {"SITUACAO_LOTE_DESCRICAO", "Cancelado"},
};

// Captions of the price grid, in order ("" shows no caption).
const std::pair<const char *, const char *> colunasPreco[] = {
    {"ESPECIE PESAGEM", "Espécie"},
    {"CLASSIFICACAO", "Clas."},
    {"DESCONTO_CLASSIFICACAO", "Desc"},
    {"UNIDADE_DESCONTO", " "},
    {"TIPIFICACAO", "Tipif."},
    {"DESCONTO", "Desc(%)"},
    {"DESCRICAO", "Qualid"},
    {"DESC_IDADE", "Idade"},
    {"QUANTIDADE", "Qtde"},
    {"PESO", "Peso Bruto"},
    {"RASTREADO", "Ras."},
    {"DESC_ESPECIE_PAUTA", "Espécie Pauta"},
    {"ESPECIE_NOTA", "Espécie Nota"},
    {"QUANTIDADE_ACERTO", "Qtde NF"},
    {"DESCONTO EFETUADO", "Desc(%) Aplic."},
    {"VALOR_BONUS", "Bônus"},
    {"UNIDADE_BONUS", "  "},
    {"PESO_LIQUIDO", "Peso Líq.(Kg)"},
    {"VALOR_UNITARIO_ORIGINAL", "Unit. Negociado"},
    {"UNITARIO_CALCULADO", "Unit. Calculado"},
    {"VALOR_UNITARIO", "Unit. Ajustado"},
    {"TOTAL", "Total"},
    {"VALOR_DESCONTO_FUNRURAL", "Vlr.Funrural"},
    {"PERCENTUAL_ESPECIE", "% Esp."},
    {"PERCENTUAL_TOTAL", "% Total"},
    {"DESCONTO_PESO", "Desc(Kg)"},
};

} // namespace

// The lot query belongs to the caller and is held by reference, while the other queries are
// created and owned here. SQL and event handlers are set before anything is opened, because the
// first opening already relies on them for parameters, captions and the refresh of the focused
// lot.
AbaLotes::AbaLotes(TF_OrdemCompraDetalhe &editor, Query &loteAbate)
    : QObject(&editor)
    , m_editor(editor)
    , m_lote(loteAbate)
{
    setObjectName(QStringLiteral("AbaLotes"));
    auto &db = framework::DataBase();
    auto nova = [&](const char *nome, const QStringList &sql) {
        auto q = std::make_unique<Query>(db);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    m_lote.setSql(loteAbateSql());
    // With cached updates a post stays in memory until applyUpdates() sends it through the update
    // SQL. Q_LoteAbateAfterPost does that for lots and precoDepoisDePostar for prices.
    m_lote.setCachedUpdates(true);
    m_lote.setUpdateSql(loteAbateUpdateSql());
    m_preco = nova("Q_LoteAbatePreco", loteAbatePrecoSql());
    m_preco->setCachedUpdates(true);
    m_preco->setUpdateSql(loteAbatePrecoUpdateSql());
    m_totalLA = nova("Q_TotalLAPreco", totalLAPrecoSql());
    m_totalLote = nova("Q_TotalLoteAbatePreco", totalLoteAbatePrecoSql());
    m_adiantamento = nova("Q_AdiantamentoAcerto", adiantamentoAcertoSql());
    // Because of the GROUP BY, a lot without weighed carcasses gives no row instead of a count of
    // 0. loteFocadoMudou therefore tests isEmpty() and does not read CARCACAS.
    m_pesagem = nova("Q_PesagemCarcaca",
                     {"SELECT /*PRG# 3362*/ C.ID_LOTE_ABATE, count(*) AS CARCACAS",
                      "  FROM XARVO_PEC.CARCACA_PESAGEM C WHERE C.ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS numeric)",
                      " GROUP BY C.ID_LOTE_ABATE"});
    // Cancelled settlements are left out, so a row here means the lot has a settlement that still
    // stands.
    m_verificaAcerto = nova("Q_VerificaAcerto",
                            {"SELECT /*PRG# 3362*/ A.ID_ACERTO FROM XARVO_PEC.ACERTO A",
                             "  JOIN XARVO_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO",
                             " WHERE AL.ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS numeric) AND A.CANCELADO = 0"});
    // Adds both weights of the last QUANTIDADE carcasses that match the price row. The limit sits
    // in the inner query, so it cuts carcasses before the sum: with 5 matches and a quantity of 3,
    // the three highest ids are added. IS NOT DISTINCT FROM lets a null classification, type,
    // species or quality match a null one. When nothing matches, the sum is one row holding null,
    // not an empty result.
    m_buscaPeso = nova("Q_BuscaPeso",
                       {"SELECT /*PRG# 3362*/ sum(COALESCE(X.PESO1, 0) + COALESCE(X.PESO2, 0)) AS PESO FROM (",
                        "  SELECT C.PESO1, C.PESO2 FROM XARVO_PEC.CARCACA_PESAGEM C",
                        "   WHERE C.ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS numeric)",
                        "     AND C.ID_CLASSIFICACAO_PESAGEM IS NOT DISTINCT FROM CAST(:ID_CLASSIFICACAO_PESAGEM AS numeric)",
                        "     AND C.ID_TIPIFICACAO_GADO IS NOT DISTINCT FROM CAST(:ID_TIPIFICACAO_GADO AS numeric)",
                        "     AND C.ID_ESPECIE_GADO IS NOT DISTINCT FROM CAST(:ID_ESPECIE_GADO AS numeric)",
                        "     AND C.ID_QUALIDADE_CARCACA IS NOT DISTINCT FROM CAST(:ID_QUALIDADE_CARCACA AS numeric)",
                        // The newest weighings count first.
                        "   ORDER BY C.ID_CARCACA_PESAGEM DESC",
                        "   LIMIT CAST(:QUANTIDADE AS integer)) X"});

    // The key must stay the first column and the description the second, since the choice list of
    // the price grid reads them by position. The same holds for the price-list species below.
    // DISTINCT keeps a species that occurs in several invoice items from being offered twice.
    m_especieNota = nova("Q_EspecieGado",
                         {"SELECT /*PRG# 3362*/ DISTINCT E.ID_ESPECIE_GADO, E.DESCRICAO",
                          "  FROM XARVO_PEC.NOTA_FISCAL_PRODUTOR N",
                          "  JOIN XARVO_PEC.ITEM_NOTA_FISCAL_PRODUTOR I ON I.ID_NOTA_FISCAL_PRODUTOR = N.ID_NOTA_FISCAL_PRODUTOR",
                          "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO",
                          " WHERE N.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
                          " ORDER BY E.DESCRICAO"});
    m_especiePauta = nova("Q_EspecieGadoPauta",
                          {"SELECT /*PRG# 3362*/ DISTINCT E.ID_ESPECIE_GADO, E.DESCRICAO",
                           "  FROM XARVO_PEC.LOTE_ABATE L",
                           "  JOIN XARVO_PEC.LOTE_ABATE_PRECO P ON P.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
                           "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
                           "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO",
                           " WHERE L.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
                           " ORDER BY E.DESCRICAO"});

    // Display formats and captions are set again at each opening, as they are put on the fields of
    // the opened result. An empty list calls loteFocadoMudou from here, so the prices, totals and
    // buttons of the former lot are cleared without relying on a scroll event.
    m_lote.events().afterOpen = [this](Query &q) {
        q.fieldByName(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
        for (const auto &[nome, titulo] : colunasLote)
            q.fieldByName(QString::fromUtf8(nome)).setDisplayLabel(QString::fromUtf8(titulo));
        if (q.isEmpty())
            platform::ui::guarded([this] { loteFocadoMudou(); });
    };
    m_lote.events().afterScroll = [this](Query &) { loteFocadoMudou(); };
    m_lote.events().afterPost = [this](Query &q) { Q_LoteAbateAfterPost(q); };
    m_lote.events().afterInsert = [this](Query &q) { Q_LoteAbateAfterInsert(q); };
    // A deleted lot changes what the order takes from the daily balance, so the balance is
    // recomputed here too.
    m_lote.events().afterDelete = [this](Query &) { reprocessa(); };

    // The weight type follows the visible price page: "M" on page 0 or before the pages exist, "V"
    // on the other one. It is read at opening time, so switching pages has no effect on the rows
    // until the query is reopened, which paginaPrecoMudou does.
    m_preco->events().beforeOpen = [this](Query &q) {
        const bool morto = !PageControlPrecosLote || PageControlPrecosLote->currentIndex() == 0;
        q.setParam(QStringLiteral("TIPO_PESO"), morto ? QStringLiteral("M") : QStringLiteral("V"));
    };
    m_preco->events().afterOpen = [this](Query &q) {
        q.fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("##,###,##0.0"));
        q.fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).setDisplayFormat(QStringLiteral("##,###,##0.0"));
        q.fieldByName(QStringLiteral("VALOR_UNITARIO")).setDisplayFormat(QStringLiteral("##,########,##0.00######"));
        q.fieldByName(QStringLiteral("TOTAL")).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
        for (const char *nome : {"PESO", "TOTAL_GERAL", "DESPESAS", "VALOR_TOTAL_GERAL", "DESCONTO", "DESCONTO_CLASSIFICACAO",
                                 "PERCENTUAL_APROVEITAMENTO", "PESO_LIQUIDO", "DESCONTO EFETUADO",
                                 "VALOR_DESCONTO_FUNRURAL", "VALOR_BONUS", "VALOR_UNITARIO_ORIGINAL",
                                 "UNITARIO_CALCULADO", "DESCONTO_PESO", "PERCENTUAL_ESPECIE", "PERCENTUAL_TOTAL"})
            q.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        for (const auto &[nome, titulo] : colunasPreco)
            q.fieldByName(QString::fromUtf8(nome)).setDisplayLabel(QString::fromUtf8(titulo));
        // The running total belongs to one opening of the price rows. precoAntesDePostar adds to
        // it, so it starts again from 0 here.
        total_lote_abate_preco = 0;
    };
    // Rows are generated by the database, never added here.
    m_preco->events().beforeInsert = [](Query &) { platform::ui::abortSilently(); };
    m_preco->events().beforePost = [this](Query &q) { precoAntesDePostar(q); };
    m_preco->events().afterPost = [this](Query &q) { precoDepoisDePostar(q); };
    // The settlement quantity is remembered as it was on arrival at the row, because the limit
    // check in precoAntesDePostar must subtract the old value before adding the new one. The
    // editable columns are worked out again too, since they depend on the row, for example on
    // whether it is live or condemned. This is no new login, hence false.
    m_preco->events().afterScroll = [this](Query &q) {
        quantidade_anterior = campo(q, "QUANTIDADE_ACERTO").toDouble();
        if (login_alteracao_LoteAbatePreco)
            aplicaColunas(false);
    };
    m_totalLA->events().afterOpen = [](Query &q) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
}

AbaLotes::~AbaLotes() = default;

// --- construction -------------------------------------------------------------

QWidget *AbaLotes::monta(QWidget *pai)
{
    pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("TabSheet12"));
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(4, 4, 4, 4);

    auto *topo = new QHBoxLayout;
    // The grid shows the query that was passed in, so moving through its rows moves the cursor
    // that the rest of the page reads.
    cxGrid2DBTableView1 = new platform::ui::QueryGrid(&m_lote, pagina);
    cxGrid2DBTableView1->setObjectName(QStringLiteral("cxGrid2DBTableView1"));
    QStringList campos;
    for (const auto &[nome, titulo] : colunasLote)
        campos << QString::fromUtf8(nome);
    cxGrid2DBTableView1->queryModel()->setColumns(campos);
    cxGrid2DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid2DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    coresLinhaFocada(cxGrid2DBTableView1);
    // A lot whose situation is "C" is drawn in red. If the field is not in the result the index is
    // negative, and the row falls back to black.
    auto corLote = [this](int linha) {
        const int campo = m_lote.fieldIndex(QStringLiteral("SITUACAO_LOTE_ABATE"));
        return campo >= 0 && m_lote.valueAt(linha, campo).toString() == QLatin1String("C") ? QColor(Qt::red) : QColor(Qt::black);
    };
    cxGrid2DBTableView1->setItemDelegate(new CorLinhaDelegate(corLote, cxGrid2DBTableView1));
    // This column gets its own delegate on top of the general one. The position comes from
    // columnOf, so it has to be asked after setColumns has fixed the column order.
    cxGrid2DBTableView1->setItemDelegateForColumn(
        cxGrid2DBTableView1->queryModel()->columnOf(QStringLiteral("HABILITADO_UE")),
        new MarcaDelegate(
            corLote,
            [this](int linha) {
                // This is the same property flag that alternaHabilitadoUE tests before it changes
                // the lot, so the mark and the action follow one rule.
                const int campo = m_lote.fieldIndex(QStringLiteral("PROPRIEDADE_HABILITADO_UE"));
                return campo >= 0 && m_lote.valueAt(linha, campo).toInt() != 0;
            },
            [this](int linha) { alternaHabilitadoUE(linha); }, cxGrid2DBTableView1));
    // Double clicks in the mark column are left out, because there a click toggles the lot's flag
    // and must not open the sequence dialog as well.
    connectGuarded(cxGrid2DBTableView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() != cxGrid2DBTableView1->queryModel()->columnOf(QStringLiteral("HABILITADO_UE")))
            SpeedButton39Click();
    });
    connectGuarded(cxGrid2DBTableView1, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        if (temLinha(m_lote))
            id_lote_abate = campo(m_lote, "ID_LOTE_ABATE").toDouble();
    });
    auto *detalhe = new QAction(QStringLiteral("&Detalhe"), cxGrid2DBTableView1);
    detalhe->setObjectName(QStringLiteral("Detalhe1"));
    cxGrid2DBTableView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid2DBTableView1->addAction(detalhe);
    for (const char *texto : {"&Adiciona", "&Modifica", "&Exclui"}) {
        auto *a = new QAction(QString::fromUtf8(texto), cxGrid2DBTableView1);
        a->setEnabled(false);
        cxGrid2DBTableView1->addAction(a);
    }
    connectGuarded(detalhe, &QAction::triggered, this, [this] { SpeedButton39Click(); });
    topo->addWidget(cxGrid2DBTableView1, 1);

    auto *botoes = new QVBoxLayout;
    auto botao = [&](const char *nome, const char *dica, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(pagina);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(pagina->style()->standardIcon(icone));
        b->setIconSize(QSize(20, 20));
        botoes->addWidget(b);
        return b;
    };
    SpeedButton39 = botao("SpeedButton39", "Altera Escala de Abate", QStyle::SP_FileDialogDetailedView);
    btnCancelaLote = botao("btnCancelaLote", "Cancelar o Lote para o faturamento", QStyle::SP_DialogCancelButton);
    btnRetornaLote = botao("btnRetornaLote", "Retornar o Lote para o faturamento", QStyle::SP_ArrowBack);
    botoes->addStretch();
    // The weighing and settlement buttons of the lot.
    m_editor.botoesAcerto = new BotoesAcerto(m_editor, botoes, pagina);
    // The settlement buttons are created by the panel, and these pointers refer to its widgets.
    // Keeping them here lets aplicaBotoesLote switch them together with the buttons made on this
    // page.
    SpeedButton2 = m_editor.botoesAcerto->SpeedButton2;
    SpeedButton4 = m_editor.botoesAcerto->SpeedButton4;
    SpeedButton5 = m_editor.botoesAcerto->SpeedButton5;
    cbxReciboUnico = m_editor.botoesAcerto->cbxReciboUnico;
    topo->addLayout(botoes);
    connectGuarded(SpeedButton39, &QToolButton::clicked, this, [this] { SpeedButton39Click(); });
    connectGuarded(btnCancelaLote, &QToolButton::clicked, this, [this] { btnCancelaLoteClick(); });
    connectGuarded(btnRetornaLote, &QToolButton::clicked, this, [this] { btnRetornaLoteClick(); });

    auto *observacao = new QGroupBox(QStringLiteral("Observação para o Acerto"), pagina);
    auto *lo = new QVBoxLayout(observacao);
    DBMemoObservacaoAcerto = new QPlainTextEdit(observacao);
    DBMemoObservacaoAcerto->setObjectName(QStringLiteral("DBMemoObservacaoAcerto"));
    // The memo edits the lot row itself, so typed text is part of the lot's pending edit and is
    // written when the lot is posted.
    platform::ui::DataLink::bind(DBMemoObservacaoAcerto, &m_lote, QStringLiteral("OBSERVACOES_ACERTO"));
    lo->addWidget(DBMemoObservacaoAcerto);
    observacao->setMaximumWidth(260);
    topo->addWidget(observacao);
    l->addLayout(topo, 2);

    // The lot buttons of the weighing, ticket, settlement and billing parts.
    auto *barra = new QHBoxLayout;
    barra->setObjectName(QStringLiteral("pnlBotoesLote"));
    // Buttons made here start disabled. They are released for the focused lot by loteFocadoMudou
    // and aplicaBotoesLote, so nothing can be clicked before a lot has been looked at.
    auto texto = [&](const char *nome, const char *rotulo, const char *dica) {
        auto *b = new QToolButton(pagina);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(rotulo));
        b->setToolTip(QString::fromUtf8(dica));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setEnabled(false);
        barra->addWidget(b);
        return b;
    };
    SpeedButton1 = texto("SpeedButton1", "Altera Preços", "Altera Preços do Lote ");
    SpeedButton1->setIcon(pagina->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton3 = texto("SpeedButton3", "Romaneio", "Imprime Romaneio de Abate");
    // The click of this button is connected by the settlement panel, which is why no handler for
    // it appears among the connections below.
    m_editor.botoesAcerto->ligaRomaneio(SpeedButton3);
    b_LiberaFaturamento = texto("b_LiberaFaturamento", "Faturamento", "Libera Ordem de Compra para o Faturamento.");
    barra->addStretch();
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    l->addLayout(barra);

    l->addWidget(montaPrecos(pagina), 3);
    l->addWidget(montaTotais(pagina));
    return pagina;
}

QWidget *AbaLotes::montaPrecos(QWidget *pai)
{
    PageControlPrecosLote = new QTabWidget(pai);
    PageControlPrecosLote->setObjectName(QStringLiteral("PageControlPrecosLote"));
    // The order of the two pages is a rule: index 0 is carcass weight and index 1 is live weight.
    // The before-open handler, paginaPrecoMudou and SpeedButton1Click all rely on these numbers.
    for (const auto &[nome, titulo] : {std::pair{"TabSheetPesoMorto", "Carcaças Abatidas"}, std::pair{"TabSheetPesoVivo", "Peso Vivo"}}) {
        auto *p = new QWidget(PageControlPrecosLote);
        p->setObjectName(QString::fromLatin1(nome));
        auto *lp = new QVBoxLayout(p);
        lp->setContentsMargins(0, 0, 0, 0);
        PageControlPrecosLote->addTab(p, QString::fromUtf8(titulo));
    }
    // One grid serves both pages. It starts on page 0, and paginaPrecoMudou moves it to the page
    // that is shown.
    cxGrid1DBBandedTableView1 = new platform::ui::QueryGrid(m_preco.get(), PageControlPrecosLote->widget(0));
    cxGrid1DBBandedTableView1->setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    QStringList campos;
    for (const auto &[nome, titulo] : colunasPreco)
        campos << QString::fromUtf8(nome);
    cxGrid1DBBandedTableView1->queryModel()->setColumns(campos);
    // The whole column list is read only at first. aplicaColunas replaces this list after a
    // successful login, and BloqueiaEdicaoGradeClassificacao puts it back.
    cxGrid1DBBandedTableView1->queryModel()->setReadOnlyFields(campos);
    cxGrid1DBBandedTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid1DBBandedTableView1->setSummary(QStringLiteral("PESO_LIQUIDO"),
                                          {platform::ui::QueryGrid::SummaryKind::Sum, QStringLiteral("##,###,##0.00"), {}});
    cxGrid1DBBandedTableView1->setSummary(QStringLiteral("PESO"),
                                          {platform::ui::QueryGrid::SummaryKind::Sum, QStringLiteral("##,###,##0.00"), {}});
    coresLinhaFocada(cxGrid1DBBandedTableView1);
    // Price rows whose approval situation is "R" are drawn in red, with the same fallback to black
    // as in the lot grid.
    auto *delegatePreco = new CorLinhaDelegate(
        [this](int linha) {
            const int campo = m_preco->fieldIndex(QStringLiteral("SITUACAO_APROVACAO"));
            return campo >= 0 && m_preco->valueAt(linha, campo).toString() == QLatin1String("R") ? QColor(Qt::red)
                                                                                              : QColor(Qt::black);
        },
        cxGrid1DBBandedTableView1);
    // A typed cell runs its validation, which recomputes what depends on it.
    delegatePreco->setGrava([this](const QModelIndex &i, const QVariant &valor) {
        // validaCelula works on the query's current row and gets no index, so the edited row has
        // to be made current first.
        m_preco->setCurrentRow(i.row());
        validaCelula(cxGrid1DBBandedTableView1->fieldName(i.column()), valor);
    });
    // The invoice and price-list species are chosen from their lists.
    delegatePreco->setEscolhas([this](const QModelIndex &i) {
        const QString campo = cxGrid1DBBandedTableView1->fieldName(i.column());
        // Columns other than the two species columns have no list. For them, and for a list that
        // is not open, the answer is an empty set of choices.
        Query *lista = campo == QLatin1String("ESPECIE_NOTA")         ? m_especieNota.get()
                       : campo == QLatin1String("DESC_ESPECIE_PAUTA") ? m_especiePauta.get()
                                                                       : nullptr;
        CorLinhaDelegate::Escolhas escolhas;
        if (!lista || !lista->isActive())
            return escolhas;
        // Each choice pairs the species id with its description. The id is what comes back to
        // validaCelula as the value, and the text is what the user sees.
        for (int r = 0; r < lista->recordCount(); ++r)
            escolhas.append({lista->valueAt(r, 0), lista->valueAt(r, 1).toString()});
        return escolhas;
    });
    cxGrid1DBBandedTableView1->setItemDelegate(delegatePreco);
    PageControlPrecosLote->widget(0)->layout()->addWidget(cxGrid1DBBandedTableView1);
    // F3 in a pick-list column opens its list.
    auto *f3 = new QAction(cxGrid1DBBandedTableView1);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // With this context F3 also works while a cell editor has the focus, because the editor is a
    // child widget of the grid.
    f3->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    cxGrid1DBBandedTableView1->addAction(f3);
    // The column under the cursor decides which search runs. Whether the cell may be changed at
    // all is checked inside the search methods, so the key stays active on locked grids too.
    connectGuarded(f3, &QAction::triggered, this, [this] {
        const QString campo = cxGrid1DBBandedTableView1->fieldName(cxGrid1DBBandedTableView1->currentIndex().column());
        if (campo == QLatin1String("CLASSIFICACAO"))
            pesquisaClassificacao();
        else if (campo == QLatin1String("TIPIFICACAO"))
            pesquisaTipificacao();
        else if (campo == QLatin1String("DESCRICAO"))
            pesquisaQualidade();
    });
    // Connected last on purpose. Adding the first tab already makes QTabWidget emit
    // currentChanged, and paginaPrecoMudou would then run before the grid exists.
    connectGuarded(PageControlPrecosLote, &QTabWidget::currentChanged, this, [this](int i) { paginaPrecoMudou(i); });
    return PageControlPrecosLote;
}

QWidget *AbaLotes::montaTotais(QWidget *pai)
{
    auto *painel = new QGroupBox(pai);
    painel->setObjectName(QStringLiteral("pnlTotaisLote"));
    auto *g = new QGridLayout(painel);
    g->setVerticalSpacing(2);
    // Each pair fills two grid columns, the label at coluna and the field at coluna + 1. Pairs
    // placed at 0 and 2 take columns 0 to 3, the Funrural rate label stands alone in 4, and the
    // bonus pairs start at 5 and 7. Column 9 takes the spare width.
    auto valor = [&](const char *nome, const char *campo, Query *q, int linha, int coluna, const char *rotulo) {
        auto *r = new QLabel(QString::fromUtf8(rotulo), painel);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *e = new framework::TNumEdit(painel);
        e->setDecimals(2);
        e->setShowSeparator(true);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(130);
        platform::ui::DataLink::bind(e, q, QString::fromUtf8(campo));
        // Totals come from queries and are for display, so the fields are locked against typing as
        // soon as they are made.
        framework::HabilitaEdicao(e, false);
        g->addWidget(r, linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        return std::pair{r, e};
    };
    valor("DBEditValorBruto", "TOTAL_GERAL", m_totalLA.get(), 0, 0, "Valor Bruto");
    valor("DBEditCabecas", "TOTAL_CABECAS", m_totalLA.get(), 1, 0, "Cabeças");
    auto [rotuloDesconto, desconto] = valor("DBEditDesconto", "VALOR_FUNRURAL", m_totalLA.get(), 0, 2, "Desconto");
    lblDesconto = rotuloDesconto;
    lblDesconto->setObjectName(QStringLiteral("lblDesconto"));
    lblAliquotaFunrural = new QLabel(painel);
    lblAliquotaFunrural->setObjectName(QStringLiteral("lblAliquotaFunrural"));
    g->addWidget(lblAliquotaFunrural, 0, 4);
    valor("DBEditValorLiquido", "VALOR_LIQUIDO", m_totalLA.get(), 1, 2, "Valor Líquido");
    valor("DBEditBonusFidelidade", "BONUS_FIDELIDADE", m_totalLA.get(), 0, 5, "Bônus Fidelidade");
    valor("DBEditPercFidelidade", "PERC_BONUS_FIDELIDADE", m_totalLA.get(), 0, 7, "%");
    valor("DBEditBonusUE", "BONUS_UE", m_totalLA.get(), 1, 5, "Bônus U.E.");
    valor("DBEditPercUE", "PERC_BONUS_UE", m_totalLA.get(), 1, 7, "%");
    valor("DBEditBonusQualidade", "BONUS_QUALIDADE", m_totalLA.get(), 2, 5, "Bônus Qualidade");
    valor("DBEditPercQualidade", "PERC_BONUS_QUALIDADE", m_totalLA.get(), 2, 7, "%");
    // The commission is bound to the order's main table, unlike its neighbours, which show the
    // totals query. It starts locked as they do, and aplicaBotoesLote has the editor lock or
    // release it as the focused lot demands.
    auto [rotuloComissao, comissao] = valor("DBE_Comissao", "VALOR_COMISSAO", m_editor.MainTable, 2, 0, "Valor Comissão");
    DBE_Comissao = comissao;
    rotuloComissao->setObjectName(QStringLiteral("lblValorComissao"));
    g->setColumnStretch(9, 1);
    return painel;
}

// --- shared helpers ---------------------------------------------------------------

QVariant AbaLotes::ordem() const
{
    // Read from the editor's current order at each call, so a query opened later follows the order
    // then shown. The main table has to stand on a row.
    return m_editor.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

QVariant AbaLotes::empresa() const
{
    return m_editor.MainTable->fieldByName(QStringLiteral("Empresa")).value();
}

bool AbaLotes::pesoMorto() const
{
    // Just the value 1 means dead weight. The rest of the code treats other values as a
    // live-weight order.
    return m_editor.MainTable->fieldByName(QStringLiteral("Peso Morto")).asInteger() == 1;
}

bool AbaLotes::arroba() const
{
    // True when the company buys by the "@" unit, which totalPreco needs to know. Without a
    // purchase parameter row the answer is false.
    Query &p = m_editor.planejador().Q_Parametro_Compra();
    return temLinha(p) && p.fieldByName(QStringLiteral("UNIDADE_COMPRA")).asString() == QLatin1String("@");
}

QVariant AbaLotes::loteAtual() const
{
    // Null when no lot is focused. Passed as a key, a null matches no record in an SQL equality,
    // so the dependent queries open empty and need no special case.
    return campo(m_lote, "ID_LOTE_ABATE");
}

bool AbaLotes::loteLiberado() const
{
    // Asks the database and not the open lot row, since the lot may have been released elsewhere
    // after the grid was loaded. Either of the two release dates is enough.
    return !framework::DataBase()
                .scalar(QStringLiteral("SELECT COALESCE(DATA_LIBERACAO_FAT, DATA_LIBERACAO_FAT_WF) FROM XARVO_PEC.LOTE_ABATE"
                                       " WHERE ID_LOTE_ABATE = $1"),
                        {loteAtual()})
                .isNull();
}

bool AbaLotes::deveReprocessar() const
{
    // A missing parameter row counts as 0 for the approval setting. The order's situation is
    // passed along, and reprocessaAlcada decides from the two.
    Query &p = m_editor.Q_Parametros();
    const int ativa = temLinha(p) ? p.fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() : 0;
    return reprocessaAlcada(ativa, m_editor.MainTable->fieldByName(QStringLiteral("SITUACAO")).asString());
}

void AbaLotes::reprocessa()
{
    // Called inside the transaction of Q_LoteAbateAfterPost, so the balance and the lot change are
    // meant to succeed or fail together.
    if (deveReprocessar())
        reprocessaSaldoAlcada(empresa(), ordem());
}

// --- lots -------------------------------------------------------------------------

void AbaLotes::abreLotes()
{
    // The key has to be read before close(), as loteAtual gives null on a closed query. The lot is
    // searched for again only if opening landed elsewhere, which spares a second run of the focus
    // chain.
    const QVariant atual = loteAtual();
    m_lote.close();
    m_lote.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_lote.open();
    if (!atual.isNull() && temLinha(m_lote) && campo(m_lote, "ID_LOTE_ABATE") != atual)
        m_lote.locate(QStringLiteral("ID_LOTE_ABATE"), atual);
}

void AbaLotes::reabreEspecies()
{
    // Both lists depend on the order alone, not on the focused lot, so they are refreshed on
    // entering the page and not on each scroll.
    for (Query *q : {m_especieNota.get(), m_especiePauta.get()}) {
        q->close();
        q->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
        q->open();
    }
}

// Prepares the page for the order now in the editor. The lock comes last because opening the lots
// scrolls the price rows, and with a login still noted from an earlier visit that scroll would
// apply editable columns again. Clearing both flags means a new visit needs a new login.
void AbaLotes::entraPagina()
{
    reabreEspecies();
    abreLotes();
    const int idade = cxGrid1DBBandedTableView1->queryModel()->columnOf(QStringLiteral("DESC_IDADE"));
    cxGrid1DBBandedTableView1->setColumnHidden(idade, !m_editor.AgruparPorIdade());
    m_editor.DigitaValorComissao();
    permite_alterar_precos_lote = false;
    login_alteracao_LoteAbatePreco = false;
    BloqueiaEdicaoGradeClassificacao();
}

void AbaLotes::Q_LoteAbateAfterInsert(Query &q)
{
    // The key is drawn from the sequence at insert time, so the row has its identity before it is
    // posted. The slaughter date starts as the order's date and can still be changed.
    q.fieldByName(QStringLiteral("ID_LOTE_ABATE")).setValue(framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_LOTE_ABATE")));
    q.fieldByName(QStringLiteral("DATA")).setValue(m_editor.MainTable->fieldByName(QStringLiteral("Data Abate")).value());
}

void AbaLotes::Q_LoteAbateAfterPost(Query &q)
{
    // The lot's change is written at once, with the daily balance it moves.
    auto &db = q.session();
    // If the update or the balance fails, commit() is not reached. The cached change is cleared
    // only after the commit, so a failure leaves it pending in the query.
    platform::db::Transaction t(db);
    q.applyUpdates();
    reprocessa();
    t.commit();
    q.commitUpdates();
    // Runs after the commit, so the totals are read from the values just stored.
    abreTotais();
}

void AbaLotes::alternaHabilitadoUE(int linha)
{
    // The clicked row is made current first, because the field access below works on the current
    // row.
    m_lote.setCurrentRow(linha);
    if (campo(m_lote, "PROPRIEDADE_HABILITADO_UE").toInt() == 0)
        return;
    // A stored 1 becomes 0, and anything else, null included, becomes 1. The post writes the lot
    // at once through Q_LoteAbateAfterPost, which also refreshes the totals that take this flag as
    // a parameter.
    m_lote.edit();
    m_lote.fieldByName(QStringLiteral("HABILITADO_UE")).setValue(campo(m_lote, "HABILITADO_UE").toInt() == 1 ? 0 : 1);
    m_lote.post();
}

// Brings everything that depends on the focused lot up to date. The order counts: the advance must
// be open before the prices, which take it as a parameter, and the settlement check must be open
// before the buttons are decided.
void AbaLotes::loteFocadoMudou()
{
    // The queries and editor calls below may raise further scroll events. The flag ends such a
    // nested call at once, and its guard object clears it on leaving, also after an exception,
    // since otherwise later lots would be ignored.
    if (m_focando)
        return;
    m_focando = true;
    struct Fim { bool &b; ~Fim() { b = false; } } fim{m_focando};
    const QVariant lote = loteAtual();
    // 1, 2.
    for (Query *q : {m_pesagem.get(), m_adiantamento.get(), m_verificaAcerto.get()}) {
        q->close();
        q->setParam(QStringLiteral("ID_LOTE_ABATE"), lote);
        q->open();
    }
    // The slaughter report needs weighed carcasses. This is a first setting, and aplicaBotoesLote
    // can still override it when its rules give a value for the button.
    if (SpeedButton3)
        SpeedButton3->setEnabled(!m_pesagem->isEmpty());
    // 3, 4.
    abrePrecos();
    // Needs no price row, but it is read before peso_inicial, which takes its weight from this
    // result.
    reabreTotalLote();
    peso_inicial = numero(*m_totalLote, "PESO");
    // The limit used when posting prices is replaced only by a quantity above 0. A lot without
    // price rows keeps the former value, and a fraction is cut off: 12.7 becomes 12.
    if (m_preco->isActive() && numero(*m_preco, "QUANTIDADE_TOTAL") > 0)
        m_editor.quantidade_inicial = static_cast<int>(numero(*m_preco, "QUANTIDADE_TOTAL"));
    abreTotais();
    // 5, 6, 7.
    aplicaBotoesLote();
    m_editor.AtivaBotoesCancelamentoLote();
    // Emitted last, so listeners find the prices, totals and buttons already in line with the new
    // lot.
    emit loteMudou();
}

void AbaLotes::aplicaBotoesLote()
{
    // Before monta has run there are no buttons, while a lot query opened that early already
    // reports its focus change.
    if (!SpeedButton1)
        return;
    // The facts are collected first and the decision is left to botoesDoLote. Without a lot the
    // remaining facts keep their defaults, and existe tells the rules why.
    LoteFocado f;
    f.existe = temLinha(m_lote);
    if (f.existe) {
        f.acertoEncerrado = campo(m_lote, "EXISTE_ACERTO").toInt() == 1;
        f.encerrado = !campo(m_lote, "DATA_ENCERRAMENTO").isNull();
        f.pesoMorto = pesoMorto();
        f.liberado = !campo(m_lote, "DATA_LIBERACAO_FAT").isNull();
        f.temAcerto = m_verificaAcerto->isActive() && !m_verificaAcerto->isEmpty();
    }
    const BotoesLote b = botoesDoLote(f);
    // The rules have three answers: true, false, or no value. No value leaves the widget as it is,
    // so a button set elsewhere is not disturbed.
    auto aplica = [](QWidget *w, const std::optional<bool> &v) {
        if (w && v)
            w->setEnabled(*v);
    };
    aplica(SpeedButton1, b.alteraPrecos);
    aplica(SpeedButton2, b.geraPesagem);
    aplica(SpeedButton3, b.romaneio);
    aplica(SpeedButton4, b.reclassifica);
    aplica(SpeedButton5, b.imprimeAcerto);
    aplica(cbxReciboUnico, b.imprimeAcerto);
    aplica(b_LiberaFaturamento, b.liberaFaturamento);
    if (b.comissao)
        m_editor.HabilitaValorComissao(*b.comissao);
    // One button both releases and takes back the release. True shows the forward arrow and the
    // release hint, false the back arrow and the undo hint.
    if (b.liberaAvanca) {
        b_LiberaFaturamento->setIcon(pagina->style()->standardIcon(*b.liberaAvanca ? QStyle::SP_ArrowForward
                                                                                   : QStyle::SP_ArrowBack));
        b_LiberaFaturamento->setToolTip(*b.liberaAvanca
                                            ? QStringLiteral("Libera Ordem de Compra para o Faturamento.")
                                            : QStringLiteral("Desfaz Liberação da Ordem de Compra para o Faturamento."));
    }
    // The page's flag and the editor's negotiation fields are changed together, so both hold the
    // same release state.
    if (b.liberadoFaturamento) {
        liberado_faturamento = *b.liberadoFaturamento;
        m_editor.liberaDadosNegociacao(*b.liberadoFaturamento);
    }
}

void AbaLotes::abrePrecos()
{
    // An unfinished edit belongs to the lot or page being left, so it is dropped here and not
    // posted. A caller that wants to keep it has to post before calling.
    if (emEdicao(*m_preco))
        m_preco->cancel();
    m_preco->close();
    // With no focused lot the prices stay closed, so code that reads them must allow for an
    // inactive query, as temLinha does.
    if (!m_lote.isActive() || !temLinha(m_lote))
        return;
    m_preco->setParam(QStringLiteral("ID_LOTE_ABATE"), loteAtual());
    // A lot without an advance passes 0.0 and not null, which keeps the SQL arithmetic from
    // turning null.
    m_preco->setParam(QStringLiteral("ADIANTAMENTO"),
                      m_adiantamento->isActive() && !m_adiantamento->isEmpty() ? numero(*m_adiantamento, "ADIANTAMENTO") : 0.0);
    m_preco->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_preco->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa());
    m_preco->open();
}

void AbaLotes::reabreTotalLote()
{
    // Reads the stored quantities and weights of the lot. Edits of a price row that are not yet
    // written do not show up here.
    m_totalLote->close();
    m_totalLote->setParam(QStringLiteral("ID_LOTE_ABATE"), loteAtual());
    m_totalLote->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_totalLote->open();
}

void AbaLotes::abreTotais()
{
    // Reopened after each written change to a lot or a price row, because the figures are computed
    // by the database and not from the grids.
    m_totalLA->close();
    Query &compra = m_editor.planejador().Q_Parametro_Compra();
    m_totalLA->setParam(QStringLiteral("ID_LOTE_ABATE"), loteAtual());
    m_totalLA->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_totalLA->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa());
    m_totalLA->setParam(QStringLiteral("ALIQUOTA_FUNRURAL"), m_editor.v_aliquota_funrural);
    m_totalLA->setParam(QStringLiteral("PARTICIPA_PROGRAMA_BONUS"),
                        m_editor.MainTable->fieldByName(QStringLiteral("PARTICIPA_PROGRAMA_BONUS")).asInteger());
    m_totalLA->setParam(QStringLiteral("PROGRAMA_BONUS"),
                        temLinha(compra) ? compra.fieldByName(QStringLiteral("PROGRAMA_BONUS")).asInteger() : 0);
    // The value passed is the lot's own HABILITADO_UE mark, the one alternaHabilitadoUE switches,
    // although the parameter is named after the property.
    m_totalLA->setParam(QStringLiteral("PROPRIEDADE_HABILITADO_UE"), campo(m_lote, "HABILITADO_UE").toInt());
    m_totalLA->open();
}

// Shared by both buttons: "C" asks about cancelling, another value about returning the lot.
// Nothing is written unless the answer is yes.
void AbaLotes::cancelaOuRetorna(const QString &situacao)
{
    if (!temLinha(m_lote))
        return;
    const QString numeroLote = campo(m_lote, "NUMERO_LOTE").toString();
    const QString pergunta = situacao == QLatin1String("C") ? QStringLiteral("Confirma o cancelamento do Lote ")
                                                            : QStringLiteral("Confirma o retono do Lote ");
    if (Messages::confirmation(pergunta + numeroLote + QStringLiteral("?"), platform::ui::MessageButtons::YesNo, pagina)
        != platform::ui::mrYes)
        return;
    // The lot list's controls wait, also when the writing fails.
    const QList<QWidget *> controles{cxGrid2DBTableView1, btnCancelaLote, btnRetornaLote, SpeedButton39};
    // The former state of each control is noted, so the restore does not enable one that was
    // already disabled.
    QList<bool> antes;
    for (QWidget *w : controles) {
        antes << w->isEnabled();
        w->setEnabled(false);
    }
    // Restores the controls in its destructor, which covers normal return and exceptions alike. It
    // refers to the two lists above and must be declared after them, so that it is destroyed while
    // they still exist.
    struct Religa {
        const QList<QWidget *> &c;
        const QList<bool> &a;
        ~Religa()
        {
            for (int i = 0; i < c.size(); ++i)
                c[i]->setEnabled(a[i]);
        }
    } religa{controles, antes};
    // Whether the daily balance has to be redone is decided here and passed on, so the situation
    // and the balance are handled in one call. The reopening then shows the new situation and
    // returns to the same lot.
    gravaSituacaoLote(loteAtual(), situacao, deveReprocessar(), empresa(), ordem());
    abreLotes();
}

void AbaLotes::btnCancelaLoteClick()
{
    cancelaOuRetorna(QStringLiteral("C"));
}

void AbaLotes::btnRetornaLoteClick()
{
    cancelaOuRetorna(QStringLiteral("A"));
}

void AbaLotes::SpeedButton39Click()
{
    // The double click and the Detalhe menu entry call this method too, and they do not follow the
    // button's state by themselves.
    if (!SpeedButton39->isEnabled())
        return;
    // An order in edit is saved first, so the dialog works from stored data, and is then put back
    // in edit for the user to go on.
    if (emEdicao(*m_editor.MainTable)) {
        m_editor.gravaOrdem();
        m_editor.MainTable->edit();
    }
    // Rereads the lots when the dialog is done, also if it ends with an exception. Declared before
    // the dialog, it is destroyed after it, so the dialog is gone by then. The guarded call
    // matters because an exception leaving a destructor would end the program.
    struct Reabre {
        AbaLotes &a;
        ~Reabre()
        {
            platform::ui::guarded([this] { a.abreLotes(); });
        }
    } reabre{*this};
    TF_OrdemCompraAlteraEscalaAbate escala(m_editor.planejador(), &m_editor, &m_editor);
    platform::ui::ModalRunner::run(escala);
}

// --- prices -----------------------------------------------------------------------

void AbaLotes::paginaPrecoMudou(int indice)
{
    // Adding the grid to the other page's layout also changes its parent, which is how a single
    // grid appears on both pages. It is skipped when the grid is already there.
    QWidget *p = PageControlPrecosLote->widget(indice);
    if (p && cxGrid1DBBandedTableView1->parentWidget() != p)
        p->layout()->addWidget(cxGrid1DBBandedTableView1);
    const bool vivo = indice == 1;
    auto *g = cxGrid1DBBandedTableView1;
    // These columns have a meaning for carcasses and are hidden for live weight, while the
    // discount in kilos does the opposite.
    for (const char *nome : {"CLASSIFICACAO", "DESCONTO_CLASSIFICACAO", "UNIDADE_DESCONTO", "DESCRICAO", "DESC_IDADE",
                             "RASTREADO", "VALOR_BONUS", "UNIDADE_BONUS"})
        g->setColumnHidden(g->queryModel()->columnOf(QString::fromUtf8(nome)), vivo);
    g->setColumnHidden(g->queryModel()->columnOf(QStringLiteral("DESCONTO_PESO")), !vivo);
    // Must follow the loop, which has just shown the age column again. On the carcass page it
    // stays visible only if the order groups by age.
    if (!vivo)
        g->setColumnHidden(g->queryModel()->columnOf(QStringLiteral("DESC_IDADE")), !m_editor.AgruparPorIdade());
    // The weight type is a query parameter taken from the visible page, so the rows of the new
    // page need a fresh opening.
    abrePrecos();
}

void AbaLotes::BloqueiaEdicaoGradeClassificacao()
{
    // Without stored column rights the F3 searches refuse to change the row, so this reset locks
    // them together with the grid cells.
    m_colunas.reset();
    auto *m = cxGrid1DBBandedTableView1->queryModel();
    QStringList campos;
    for (const auto &[nome, titulo] : colunasPreco)
        campos << QString::fromUtf8(nome);
    m->setReadOnlyFields(campos);
    m->setEditable(false);
}

ContextoColunas AbaLotes::contextoColunas() const
{
    // Gathers the facts for colunasEditaveis in one place. A parameter, company or employee row
    // that is missing counts as 0 or false.
    ContextoColunas c;
    Query &compra = m_editor.planejador().Q_Parametro_Compra();
    auto parametro = [&](const char *nome) {
        return temLinha(compra) ? compra.fieldByName(QString::fromUtf8(nome)).asInteger() : 0;
    };
    c.pesoMorto = pesoMorto();
    // Taken from the price row, whereas pesoMorto comes from the order, so the rules can tell the
    // two apart.
    c.linhaViva = campo(*m_preco, "TIPO_PESO").toString() == QLatin1String("Vivo");
    c.condenada = !campo(*m_preco, "ID_LOTE_ABATE_PRECO_CONDENACAO").isNull();
    c.liberado = temLinha(m_lote) && !campo(m_lote, "DATA_LIBERACAO_FAT").isNull();
    Query &linha = m_editor.planejador().Q_Empresa();
    c.pesagemItemRecebimento = temLinha(linha) && linha.fieldByName(QStringLiteral("PESAGEM_ITEM_RECEBIMENTO")).asInteger() != 0;
    c.controleDesconto = parametro("CONTROLE_DESCONTO");
    c.validarCotaOc = parametro("VALIDAR_COTA_OC");
    c.utilizaLiberacaoPreco = parametro("UTILIZA_LIBERACAO_PRECO");
    c.segmentarAcertoVivoDestino = parametro("SEGMENTAR_ACERTO_VIVO_DESTINO") == 1;
    Query &f = m_editor.Q_Funcionario();
    c.permiteAlterarPrecos = temLinha(f) && f.fieldByName(QStringLiteral("PERMITE_ALTERAR_PRECOS_LOTE")).asInteger() == 1;
    // The last decision is fed back in, so a permission granted at login can still count when the
    // cursor moves to another row.
    c.permiteAlterarPrecosLote = permite_alterar_precos_lote;
    return c;
}

// Turns the rules into the grid's read-only list. relogin is true right after a login and false
// when the cursor has merely moved.
void AbaLotes::aplicaColunas(bool relogin)
{
    ColunasEditaveis e = colunasEditaveis(contextoColunas(), relogin);
    // The permission changes only if the rules return a value. Otherwise the earlier decision
    // stays in force.
    if (e.permiteAlterarPrecosLote)
        permite_alterar_precos_lote = *e.permiteAlterarPrecosLote;
    // Kept for the F3 searches, which must obey the same rights as typing in the cells.
    m_colunas = e;
    QStringList leitura;
    auto regra = [&](const char *campo, bool editavel) {
        if (!editavel)
            leitura << QString::fromUtf8(campo);
    };
    regra("DESC_ESPECIE_PAUTA", e.especiePauta);
    regra("ESPECIE_NOTA", e.especieNota);
    regra("DESCONTO EFETUADO", e.descontoEfetuado);
    regra("QUANTIDADE_ACERTO", e.quantidadeAcerto);
    regra("VALOR_DESCONTO_FUNRURAL", e.funrural);
    regra("PESO", e.pesoBruto);
    regra("CLASSIFICACAO", e.classificacao);
    // Quality has no rule of its own and follows the one for classification, as pesquisaQualidade
    // does.
    regra("DESCRICAO", e.classificacao);
    regra("TIPIFICACAO", e.tipificacao);
    regra("QUANTIDADE", e.quantidade);
    regra("VALOR_UNITARIO", e.unitario);
    // Of the 26 columns, the 11 listed here can be opened by a rule, and the other 15 are computed
    // or descriptive and stay read only. If the rules close QUANTIDADE alone, the list ends with
    // 16 names.
    for (const auto &[nome, titulo] : colunasPreco) {
        const QString c = QString::fromUtf8(nome);
        static const QStringList abertas{"DESC_ESPECIE_PAUTA", "ESPECIE_NOTA", "DESCONTO EFETUADO", "QUANTIDADE_ACERTO",
                                         "VALOR_DESCONTO_FUNRURAL", "PESO", "CLASSIFICACAO", "DESCRICAO", "TIPIFICACAO",
                                         "QUANTIDADE", "VALOR_UNITARIO"};
        if (!abertas.contains(c))
            leitura << c;
    }
    auto *m = cxGrid1DBBandedTableView1->queryModel();
    m->setReadOnlyFields(leitura);
    // Switches editing on for the grid as a whole. What can really be typed in is limited by the
    // list set just before, so the list has to come first.
    m->setEditable(true);
}

void AbaLotes::SpeedButton1Click()
{
    if (!SpeedButton1->isEnabled())
        return;
    // 1. A live order's prices are changed on its "Peso Vivo" page.
    if (PageControlPrecosLote->isTabVisible(1)) {
        PageControlPrecosLote->setCurrentIndex(1);
        if (emEdicao(m_lote))
            m_lote.post();
        // paginaPrecoMudou reopens the prices and cancels an open edit, so a row still being
        // edited on this page is posted first. That post goes through the usual checks and can
        // stop the click here.
        if (emEdicao(*m_preco))
            m_preco->post();
        // Called directly because setCurrentIndex emits nothing when the live page was already the
        // current one.
        paginaPrecoMudou(1);
    }
    // 2.
    TF_LoginOrdemCompra login(&m_editor);
    platform::ui::ModalRunner::run(login);
    // The login has to be the user already working in the program, so another person's password
    // does not unlock the prices. Case is ignored: "CAIXA1" and "caixa1" are the same user.
    const bool mesmoUsuario = login.current_user.compare(framework::RetornaUsuario(), Qt::CaseInsensitive) == 0;
    if (!login.conectou || !mesmoUsuario) {
        // A failed or foreign login also takes back an unlock gained earlier.
        login_alteracao_LoteAbatePreco = false;
        BloqueiaEdicaoGradeClassificacao();
    } else {
        // 3, 4.
        login_alteracao_LoteAbatePreco = true;
        // For dead weight the employee's record is reread, because contextoColunas takes the right
        // to alter prices from it. For live weight the row's settlement quantity is noted afresh
        // for the limit check.
        if (pesoMorto()) {
            Query &f = m_editor.Q_Funcionario();
            f.close();
            f.setParam(QStringLiteral("USERNAME"), framework::RetornaUsuario());
            f.open();
        } else {
            quantidade_anterior = numero(*m_preco, "QUANTIDADE_ACERTO");
        }
        aplicaColunas(true);
        // The row goes into edit at once, so the user can type without a further step. Posting it
        // without changes ends early in precoAntesDePostar.
        if (temLinha(*m_preco))
            m_preco->edit();
    }
    cxGrid1DBBandedTableView1->setFocus();
}

// Last gate before a price row is stored: it may correct values, refuse the post by aborting, or
// ask for a reason. A released lot has its edit cancelled, while the refusals further down leave
// the row in edit so the user can correct it. On live-weight orders the net weight is recomputed
// here, while on dead-weight orders the value in the row is used as it stands.
void AbaLotes::precoAntesDePostar(Query &q)
{
    // 1. A lot released for billing keeps its prices.
    if (loteLiberado()) {
        Messages::error(QStringLiteral("Atenção! Não é possivel alterar as informações pois o lote ja foi liberado para o "
                                       "Faturamento. Por favor, verifique."),
                        pagina);
        q.cancel();
        platform::ui::abortSilently();
    }
    auto f = [&](const char *nome) { return q.fieldByName(QString::fromUtf8(nome)); };
    // 2.
    if (!pesoMorto())
        f("PESO_LIQUIDO").setValue(platform::db::roundHalfEven(
            pesoLiquidoVivo(f("PESO").asDouble(), f("DESCONTO EFETUADO").asDouble(),
                            f("PERCENTUAL_APROVEITAMENTO").asDouble(), f("DESCONTO_PESO").asDouble()),
            2));
    // 3, 4.
    const double total = totalPreco(f("PESO_LIQUIDO").asDouble(), f("VALOR_UNITARIO").asDouble(), arroba());
    total_lote_abate_preco += total;
    // Read again so the quantity check further down compares with what is stored now. This total
    // still contains the row's old quantity.
    reabreTotalLote();
    // 5.
    if (!q.isModified())
        return;
    Query &compra = m_editor.planejador().Q_Parametro_Compra();
    auto parametro = [&](const char *nome) {
        return temLinha(compra) ? compra.fieldByName(QString::fromUtf8(nome)).value() : QVariant();
    };
    const int cota = parametro("VALIDAR_COTA_OC").toInt();
    // Looks up the price agreed in the order for one species. The result is null when the order
    // has no item of that species, and callers then leave the prices alone.
    auto valorNegociado = [&](const QVariant &especie) {
        return framework::DataBase().scalar(
            QStringLiteral("SELECT /*PRG# 3362*/ VALOR_ARROBA FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO"
                           " WHERE ID_ORDEM_COMPRA_GADO = $1 AND ID_ESPECIE_GADO = $2 LIMIT 1"),
            {ordem(), especie});
    };
    // The agreed price is stored as the original, and the calculated price is derived from it with
    // the row's discount and bonus. The adjusted price the user types is not touched.
    auto recalcula = [&](const QVariant &negociado) {
        f("VALOR_UNITARIO_ORIGINAL").setValue(negociado);
        f("UNITARIO_CALCULADO").setValue(unitarioCalculado(negociado.toDouble(), f("DESCONTO").asDouble(),
                                                           f("TIPO_BONUS").asString(), f("VALOR_BONUS").asDouble()));
    };
    const int notaNova = f("ID_ESPECIE_GADO_NOTA").asInteger();
    const int notaAntiga = q.fieldByName(QStringLiteral("ID_ESPECIE_GADO_NOTA")).oldValue().toInt();
    const bool pautaMudou = f("ESPECIE_PAUTA").value() != f("ESPECIE_PAUTA").oldValue();
    // The invoice species takes precedence, and the price-list species is used when none has been
    // chosen.
    const QVariant especie = f("ID_ESPECIE_GADO_NOTA").isNull() ? f("ESPECIE_PAUTA").value() : f("ID_ESPECIE_GADO_NOTA").value();
    // Unless the quota setting is 2, prices are looked up again just when the price-list species
    // changed and the invoice species did not. With the setting at 2 this happens for each
    // modified row, whatever was changed.
    if (cota != 2 && notaNova == notaAntiga && pautaMudou) {
        // a.
        const QVariant v = valorNegociado(especie);
        if (!v.isNull())
            recalcula(v);
    } else if (cota == 2) {
        // b.
        const QVariant v = valorNegociado(especie);
        if (!v.isNull())
            recalcula(v);
        // An adjusted price of 0 is taken as not filled in and receives the calculated one. A
        // price the user has typed is kept.
        if (f("VALOR_UNITARIO").asDouble() == 0)
            f("VALOR_UNITARIO").setValue(f("UNITARIO_CALCULADO").value());
    }
    if (cota == 1 && (parametro("UTILIZA_LIBERACAO_PRECO").toInt() == 1 || parametro("VALIDAR_COTA_METODO").toString() == QLatin1String("F"))) {
        // c.
        const QVariant v = valorNegociado(f("ID_ESPECIE_GADO").value());
        const bool liberado = !framework::DataBase()
                                   .scalar(QStringLiteral("SELECT PRECO_LIBERADO FROM XARVO_PEC.LOTE_ABATE_PRECO_LIBERADO"
                                                          " WHERE ID_LOTE_ABATE_PRECO = $1 LIMIT 1"),
                                           {f("ID_LOTE_ABATE_PRECO").value()})
                                   .isNull();
        // A price above the calculated one needs a release. With 100 calculated, 102 typed and no
        // release recorded, the situation of the order's items is set to "A". The update names
        // just the order, so it covers its other species as well.
        if (!v.isNull() && f("UNITARIO_CALCULADO").asDouble() < f("VALOR_UNITARIO").asDouble() && !liberado)
            framework::DataBase().exec(QStringLiteral("UPDATE XARVO_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = $2"
                                                      " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                                       {ordem(), QStringLiteral("A")});
    }
    // d.
    if (numero(*m_totalLote, "QUANTIDADE") - quantidade_anterior + f("QUANTIDADE_ACERTO").asDouble()
        > m_editor.quantidade_inicial) {
        // Reached when the stored total, less the row's old quantity plus its new one, passes the
        // limit. With 40 stored, 10 before and 12 now, 40 - 10 + 12 = 42 is refused against a
        // limit of 40.
        Messages::warning(QStringLiteral("Quantidade maior que a permitida! "), pagina);
        cxGrid1DBBandedTableView1->setFocus();
        const int coluna = cxGrid1DBBandedTableView1->queryModel()->columnOf(QStringLiteral("QUANTIDADE_ACERTO"));
        // The cursor is put on the quantity cell so the user can correct it. The silent abort then
        // stops the post without a second message.
        cxGrid1DBBandedTableView1->setCurrentIndex(cxGrid1DBBandedTableView1->model()->index(q.currentRow(), coluna));
        platform::ui::abortSilently();
    }
    // e.
    Query &parametros = m_editor.Q_Parametros();
    // Read from the database for the order's company at each post, so a changed setting takes
    // effect without reopening the page.
    const bool motivo = framework::DataBase()
                            .scalar(QStringLiteral("SELECT UTILIZA_MOTIVO_RECLASSIFICACAO FROM XARVO_PEC.PARAMETROS"
                                                   " WHERE CODIGO_EMPRESA = $1"),
                                    {empresa()})
                            .toInt()
                        == 1;
    Q_UNUSED(parametros);
    // Prices are compared in whole millionths, so rounding noise is not taken for a change: 10 and
    // 10.0000001 both give 10000000, while 10.00001 gives 10000010 and asks for a reason.
    if (pesoMorto() && motivo
        && std::llround(f("VALOR_UNITARIO").asDouble() * 1e6) != std::llround(f("VALOR_UNITARIO").oldValue().toDouble() * 1e6)) {
        // The reason chosen is kept on the lot price by the dialog itself.
        TF_OrdemCompraDetalheJustificativa justificativa(&m_editor, f("ID_LOTE_ABATE_PRECO").asDouble());
        // Closing the dialog in another way than OK stops the post. The row stays in edit with the
        // new price.
        if (platform::ui::ModalRunner::run(justificativa) != platform::ui::mrOk) {
            Messages::error(QStringLiteral("Para alterar o Valor unitário, é necessário informar a Justificativa! "), pagina);
            platform::ui::abortSilently();
        }
    }
}

void AbaLotes::precoDepoisDePostar(Query &q)
{
    // Sends the posted row to the database and clears the cache only after the commit. Unlike the
    // post of a lot, this does not recompute the daily balance.
    platform::db::Transaction t(q.session());
    q.applyUpdates();
    t.commit();
    q.commitUpdates();
    abreTotais();
}

// --- the classification grid --------------------------------------------------------

void AbaLotes::AtualizaPesoLiquido()
{
    // Sets the net weight in one of two ways: live-weight orders derive it from the gross weight
    // typed in the row, dead-weight orders from the carcasses actually weighed.
    Query &q = *m_preco;
    if (!temLinha(q))
        return;
    auto f = [&](const char *nome) { return q.fieldByName(QString::fromUtf8(nome)); };
    if (!pesoMorto()) {
        if (!emEdicao(q))
            q.edit();
        // Rounded to two decimals with ties going to the even digit, so 10.125 becomes 10.12.
        f("PESO_LIQUIDO").setValue(platform::db::roundHalfEven(
            pesoLiquidoGradeVivo(f("PESO").asDouble(), f("DESCONTO EFETUADO").asDouble(), f("DESCONTO").asDouble(),
                                 f("DESCONTO_PESO").asDouble()),
            2));
        return;
    }
    m_buscaPeso->close();
    m_buscaPeso->setParam(QStringLiteral("ID_LOTE_ABATE"), loteAtual());
    m_buscaPeso->setParam(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"), f("ID_CLASSIFICACAO_PESAGEM").value());
    m_buscaPeso->setParam(QStringLiteral("ID_TIPIFICACAO_GADO"), f("ID_TIPIFICACAO_GADO").value());
    m_buscaPeso->setParam(QStringLiteral("ID_ESPECIE_GADO"), f("ID_ESPECIE_GADO").value());
    m_buscaPeso->setParam(QStringLiteral("ID_QUALIDADE_CARCACA"), f("ID_QUALIDADE_CARCACA").value());
    // The quantity limits how many carcasses are added up, so it must be whole: 2.5 counts as 2.
    // It is read from the row, which means callers have to set QUANTIDADE_ACERTO before calling.
    m_buscaPeso->setParam(QStringLiteral("QUANTIDADE"), static_cast<int>(f("QUANTIDADE_ACERTO").asDouble()));
    m_buscaPeso->open();
    // When no carcass matches, the sum is null and the weight in the row is kept instead of
    // becoming 0. This branch also does not start an edit by itself, unlike the one for live
    // weight.
    if (m_buscaPeso->isEmpty() || m_buscaPeso->field(0).isNull() || !emEdicao(q))
        return;
    f("PESO_LIQUIDO").setValue(platform::db::roundHalfEven(
        pesoLiquidoCarcaca(m_buscaPeso->field(0).asDouble(), f("DESCONTO EFETUADO").asDouble(), f("DESCONTO_PESO").asDouble()),
        2));
}

double AbaLotes::CalculaFunruralPreco()
{
    Query &q = *m_preco;
    // An undetermined rate is passed as no value, so that aliquotaFunruralPreco can tell it from a
    // rate of 0.
    const double rate = aliquotaFunruralPreco(m_editor.v_aliquota_funrural_determinada
                                                  ? std::optional<double>(m_editor.v_aliquota_funrural)
                                                  : std::nullopt);
    const int digita = framework::DataBase()
                           .scalar(QStringLiteral("SELECT DIGITA_FUNRURAL_ORDEM_COMPRA FROM XARVO_PEC.PARAMETROS"
                                                  " WHERE CODIGO_EMPRESA = $1"),
                                   {empresa()})
                           .toInt();
    // The deduction is computed only if the company's setting is 1 and the order's Funrural field
    // is 0. A total of 10000.00 at a rate of 0.015 then gives 150.00. Otherwise the amount already
    // in the row is returned, so a typed value survives.
    if (digita == 1 && m_editor.MainTable->fieldByName(QStringLiteral("Funrural")).asInteger() == 0)
        return platform::db::roundHalfEven(q.fieldByName(QStringLiteral("TOTAL")).asDouble() * rate, 2);
    return q.fieldByName(QStringLiteral("VALOR_DESCONTO_FUNRURAL")).asDouble();
}

void AbaLotes::recalculaCelulas()
{
    Query &q = *m_preco;
    if (!emEdicao(q))
        return;
    // The total has to be stored first, because CalculaFunruralPreco reads it back from the row.
    q.fieldByName(QStringLiteral("TOTAL"))
        .setValue(totalPreco(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).asDouble(),
                             q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asDouble(), arroba()));
    q.fieldByName(QStringLiteral("VALOR_DESCONTO_FUNRURAL")).setValue(CalculaFunruralPreco());
}

// Takes a typed or chosen value, stores it, and recomputes what depends on that column. The
// branches differ in how far the change spreads, and the species columns are the ones that post
// right away.
void AbaLotes::validaCelula(const QString &nome, const QVariant &valor)
{
    Query &q = *m_preco;
    if (!temLinha(q))
        return;
    if (!emEdicao(q))
        q.edit();
    auto f = [&](const char *n) { return q.fieldByName(QString::fromUtf8(n)); };
    // Resets the limit for the quantity check from the stored total of the lot, so it does not
    // depend on earlier edits in the grid.
    auto reabreQuantidade = [&] {
        reabreTotalLote();
        m_editor.quantidade_inicial = static_cast<int>(numero(*m_totalLote, "QUANTIDADE_TOTAL"));
    };
    if (nome == QLatin1String("QUANTIDADE")) {
        f("QUANTIDADE").setValue(valor);
        reabreQuantidade();
        // A new quantity is copied to the settlement quantity before the weight is computed, since
        // the carcass search takes its limit from QUANTIDADE_ACERTO.
        f("QUANTIDADE_ACERTO").setValue(valor);
        AtualizaPesoLiquido();
    } else if (nome == QLatin1String("PESO") || nome == QLatin1String("DESCONTO EFETUADO")) {
        // Compared to four decimals: 5 and 5.00001 both give 50000 and count as equal. Confirming
        // a cell without a real change thus keeps a settlement quantity that was set separately,
        // while a real change sets it back to the full quantity.
        if (std::llround(f(nome.toUtf8().constData()).asDouble() * 10000) != std::llround(valor.toDouble() * 10000)) {
            q.fieldByName(nome).setValue(valor);
            reabreQuantidade();
            f("QUANTIDADE_ACERTO").setValue(f("QUANTIDADE").value());
            AtualizaPesoLiquido();
        }
        recalculaCelulas();
    } else if (nome == QLatin1String("QUANTIDADE_ACERTO")) {
        f("QUANTIDADE_ACERTO").setValue(valor);
        AtualizaPesoLiquido();
        recalculaCelulas();
    } else if (nome == QLatin1String("VALOR_UNITARIO")) {
        f("VALOR_UNITARIO").setValue(valor);
        recalculaCelulas();
    } else if (nome == QLatin1String("ESPECIE_NOTA") || nome == QLatin1String("DESC_ESPECIE_PAUTA")) {
        // A chosen species is posted at once.
        const bool nota = nome == QLatin1String("ESPECIE_NOTA");
        Query &lista = nota ? *m_especieNota : *m_especiePauta;
        // The value is the species id, and the text shown is looked up from the same list, so the
        // two fields stay in step.
        f(nota ? "ID_ESPECIE_GADO_NOTA" : "ESPECIE_PAUTA").setValue(valor);
        q.fieldByName(nome).setValue(lista.lookup(QStringLiteral("ID_ESPECIE_GADO"), valor, QStringLiteral("DESCRICAO")));
        // Posting at once runs precoAntesDePostar, where the agreed price is looked up again if
        // the species choice calls for it.
        q.post();
    } else {
        q.fieldByName(nome).setValue(valor);
        if (nome == QLatin1String("ESPECIE PESAGEM"))
            AtualizaPesoLiquido();
    }
}

void AbaLotes::pesquisaClassificacao()
{
    // Refused for dead-weight orders, without a price row, and while the column is locked. An
    // empty m_colunas means nobody has unlocked the prices.
    if (pesoMorto() || !temLinha(*m_preco) || !m_colunas || !m_colunas->classificacao)
        return;
    // The search offers classifications of the row's present species and the order's company, so a
    // choice cannot bring in those of another company.
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT /*PRG# 3362*/ C.ID_CLASSIFICACAO_PESAGEM \"Código\", C.DESCRICAO \"Descrição\""
                       "  FROM XARVO_PEC.CLASSIFICACAO_PESAGEM C"
                       " WHERE C.ID_ESPECIE_GADO = CAST(:especie AS numeric) AND C.CODIGO_EMPRESA = CAST(:empresa AS numeric)"),
        {{QStringLiteral("especie"), campo(*m_preco, "ID_ESPECIE_GADO")}, {QStringLiteral("empresa"), empresa()}});
    // A null answer means nothing was chosen. The row is left as it was and is not put into edit.
    if (escolhido.isNull())
        return;
    Query &q = *m_preco;
    if (!emEdicao(q))
        q.edit();
    // The description and species are read again by id, because the search returns just the key.
    // The id is stored in any case, and the texts only if the record is found.
    const auto linha = framework::DataBase().exec(
        QStringLiteral("SELECT C.DESCRICAO, C.ID_ESPECIE_GADO, E.DESCRICAO FROM XARVO_PEC.CLASSIFICACAO_PESAGEM C"
                       "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                       " WHERE C.ID_CLASSIFICACAO_PESAGEM = $1"),
        {escolhido});
    q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).setValue(escolhido);
    if (linha.rowCount() > 0) {
        q.fieldByName(QStringLiteral("CLASSIFICACAO")).setValue(linha.value(0, 0));
        q.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(linha.value(0, 1));
        q.fieldByName(QStringLiteral("ESPECIE PESAGEM")).setValue(linha.value(0, 2));
    }
    AtualizaPesoLiquido();
}

void AbaLotes::pesquisaTipificacao()
{
    if (!temLinha(*m_preco))
        return;
    // The right to change the type limits the search alone. The weight refresh at the end also
    // runs when the search was skipped or left without a choice, provided the row is in edit.
    if (!pesoMorto() && m_colunas && m_colunas->tipificacao) {
        const QVariant escolhido = pesquisaGlobal(
            QStringLiteral("SELECT /*PRG# 3362*/ T.ID_TIPIFICACAO_GADO \"Código\", T.DESCRICAO \"Descrição\""
                           "  FROM XARVO_PEC.TIPIFICACAO_GADO T"));
        if (!escolhido.isNull()) {
            Query &q = *m_preco;
            if (!emEdicao(q))
                q.edit();
            // The type brings its own discount percentage into the row along with the first three
            // letters of its name. The refresh below must come afterwards, since the live net
            // weight is computed with that discount.
            const auto linha = framework::DataBase().exec(
                QStringLiteral("SELECT substr(DESCRICAO, 1, 3), DESCONTO FROM XARVO_PEC.TIPIFICACAO_GADO"
                               " WHERE ID_TIPIFICACAO_GADO = $1"),
                {escolhido});
            q.fieldByName(QStringLiteral("ID_TIPIFICACAO_GADO")).setValue(escolhido);
            if (linha.rowCount() > 0) {
                q.fieldByName(QStringLiteral("TIPIFICACAO")).setValue(linha.value(0, 0));
                q.fieldByName(QStringLiteral("DESCONTO")).setValue(linha.value(0, 1));
            }
        }
    }
    if (emEdicao(*m_preco))
        AtualizaPesoLiquido();
}

void AbaLotes::pesquisaQualidade()
{
    // Follows the right for classification, as the grid column does. The weight is not refreshed
    // afterwards, because the live net weight does not depend on quality.
    if (pesoMorto() || !temLinha(*m_preco) || !m_colunas || !m_colunas->classificacao)
        return;
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral("SELECT /*PRG# 3362*/ T.ID_QUALIDADE_CARCACA \"Código\", T.DESCRICAO \"Descrição\""
                       "  FROM XARVO_PEC.QUALIDADE_CARCACA T"));
    if (escolhido.isNull())
        return;
    Query &q = *m_preco;
    if (!emEdicao(q))
        q.edit();
    // The id and its description are set together, so the name shown matches the stored key.
    q.fieldByName(QStringLiteral("ID_QUALIDADE_CARCACA")).setValue(escolhido);
    q.fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(framework::DataBase().scalar(
            QStringLiteral("SELECT DESCRICAO FROM XARVO_PEC.QUALIDADE_CARCACA WHERE ID_QUALIDADE_CARCACA = $1"), {escolhido}));
}

} // namespace purchase_orders::lotes
