/*
 * Shows purchase orders as items on a day planner, one per row of MainTable, and runs the actions
 * on them. B_LocalizaClick is the centre: it takes line and date, reopens parameters and
 * permission, then opens MainTable, whose after-open handler loads the items and sets the buttons.
 * Row and item are tied by the order number held in the item's tag: selecting an item moves the
 * row, and scrolling the row selects the item. New, changed and deleted orders come back through
 * mostraOrdem, which searches again; a dragged item is stored by DBPlanner2ItemMove and reread by
 * releOrdens.
 */
#include "U_OrdemCompra.h"

#include "U_OrdemCompraPesquisa.h"

#include "ordemcomprarecord.h"
#include "ordemcomprasql.h"
#include "pesquisaordens.h"
#include "situacaoordem.h"
#include "editor/U_OrdemCompraDetalhe.h"

#include "database.h"
#include "globalroutines.h"
#include "operacoesordem.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/planner/dayplanner.h"
#include "platform/planner/plannermarkup.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::planner::DayPlanner;
using platform::planner::PlannerItem;
using platform::planner::PlannerMoveRequest;

namespace purchase_orders {

namespace {

// Half the planner's period: it shows the base date ± 14 days.
constexpr int kMeioPeriodo = 14;

QVariant valor(Query &q, const char *campo)
{
    return q.fieldByName(QString::fromUtf8(campo)).value();
}

// Brings a button in line with the order's state. An empty habilitado leaves the enabled state as
// it was, while the tip is set each time.
void aplica(QToolButton *botao, const EstadoBotao &estado)
{
    if (estado.habilitado)
        botao->setEnabled(*estado.habilitado);
    botao->setToolTip(estado.dica);
    // The icon is replaced only when the direction changes. On a fresh button the unset property
    // reads as false, the same as estado.desfazer false, so the null icon is what makes the first
    // call set one.
    if (botao->property("desfazer").toBool() != estado.desfazer || botao->icon().isNull()) {
        botao->setProperty("desfazer", estado.desfazer);
        botao->setIcon(botao->style()->standardIcon(estado.desfazer ? QStyle::SP_ArrowBack
                                                                    : QStyle::SP_DialogApplyButton));
    }
}

} // namespace

// Builds the queries, the client area and the connections; the opening is left to FormShow and the
// search. The event handlers use widgets that are made further down, so none of these queries may
// be opened before the constructor ends.
TF_OrdemCompra::TF_OrdemCompra(QWidget *parent)
    : framework::TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompra"));
    setWindowTitle(QStringLiteral("Ordens de Compra de Matéria Prima"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(1280, 760);

    auto &db = framework::DataBase();
    MainTable->setSql(ordensCompraSql());
    MainTable->setUpdateSql(ordensCompraUpdateSql());
    // Tens of thousands of wide rows: kept packed, never whole as libpq holds them.
    MainTable->setPackedRows(true);
    // Opened by the list base before the first search: nothing until then.
    PesquisaOrdens().aplicar(*MainTable);
    MainTable->events().afterScroll = [this](Query &) { MainTableAfterScroll(); };
    MainTable->events().beforePost = [this](Query &q) { MainTableBeforePost(q, contextoChecagem); };
    MainTable->events().beforeDelete = [](Query &q) { MainTableBeforeDelete(q); };
    MainTable->events().afterInsert = [this](Query &q) {
        // The defaults come from Q_Empresa's current row, so that query must stand on the chosen
        // line; B_LocalizaClick puts it there.
        MainTableAfterInsert(q, Q_Empresa().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(),
                             Q_Empresa().fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger());
    };

    m_empresa = std::make_unique<Query>(db);
    m_empresa->setObjectName(QStringLiteral("Q_Empresa"));
    m_empresa->setSql(linhasProducaoSql());
    m_parametros = std::make_unique<Query>(db);
    m_parametros->setObjectName(QStringLiteral("Q_Parametros"));
    m_parametros->setSql(parametrosSql());
    m_parametroCompra = std::make_unique<Query>(db);
    m_parametroCompra->setObjectName(QStringLiteral("Q_Parametro_Compra"));
    m_parametroCompra->setSql(parametroCompraSql());
    m_parametroCompra->events().afterOpen = [this](Query &) { Q_Parametro_CompraAfterOpen(); };
    m_permissao = std::make_unique<Query>(db);
    m_permissao->setObjectName(QStringLiteral("Q_Permissao"));
    m_permissao->setSql(permissaoSql());
    m_totalOrdemCompra = std::make_unique<Query>(db);
    m_totalOrdemCompra->setObjectName(QStringLiteral("Q_TotalOrdemCompra"));
    m_totalOrdemCompra->setSql(totalOrdemCompraSql());

    // The planner's own buttons follow the inherited ones; its search is shown.
    setToolButtonShown(B_Pesquisa_Principal, true);
    m_enviar = addToolButton("b_enviar", "TF_OrdemCompra", "&Enviar", "");
    m_reprogramar = addToolButton("btnReprogramar", "TF_OrdemCompra", "&Reprogramar",
                                  "Reprogramar ordem de compra para outra data de abate");
    m_fecharPrevisao = addToolButton("btnFecharPrevisao", "TF_OrdemCompra", "&Fechar Previsão Abate",
                                     "Fechar Previsão Escala Abate");

    // Line and base date.
    auto *filtros = new QHBoxLayout;
    auto *rotuloLinha = new QLabel(QStringLiteral("Linha Produção"), clientArea());
    m_linha = new QComboBox(clientArea());
    m_linha->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_linha->setMinimumWidth(280);
    rotuloLinha->setBuddy(m_linha);
    auto *rotuloData = new QLabel(QStringLiteral("Data Base"), clientArea());
    m_dataPeriodo = new QDateEdit(clientArea());
    m_dataPeriodo->setObjectName(QStringLiteral("cxDatePeriodo"));
    m_dataPeriodo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dataPeriodo->setCalendarPopup(true);
    rotuloData->setBuddy(m_dataPeriodo);
    filtros->addWidget(rotuloLinha);
    filtros->addWidget(m_linha);
    filtros->addSpacing(16);
    filtros->addWidget(rotuloData);
    filtros->addWidget(m_dataPeriodo);
    filtros->addStretch();

    m_planner = new DayPlanner(clientArea());
    m_planner->setObjectName(QStringLiteral("DBPlanner2"));
    // One column a day headed by its date alone; hints after two and a half seconds.
    m_planner->setDateFormat(QStringLiteral("dd/MM/yyyy"));
    m_planner->setShowDayNames(false);
    m_planner->setHintDelay(2500);
    // The items' texts stay in the orders' rows; the planner asks for those
    // it paints. Items are loaded one per row, in order; should the rows have
    // changed since, an order is found by its number.
    m_planner->setItemTextSource([this](int index) {
        const Query &q = *MainTable;
        const int texto = q.fieldIndex(QStringLiteral("NUMERO_DESCRICAO_OC"));
        const int numero = q.fieldIndex(QStringLiteral("Número Ordem Compra"));
        const QVariant ordem = m_planner->item(index).tag;
        // Items and rows share their index as carregaItens leaves them. If item 2 has tag 510 and
        // row 2 holds 510, its text is read directly; if row 2 now holds 512, the order is looked
        // up by 510 instead.
        const QVariant valor = index < q.recordCount() && q.valueAt(index, numero) == ordem
                                   ? q.valueAt(index, texto)
                                   : q.lookup(QStringLiteral("Número Ordem Compra"), ordem,
                                              QStringLiteral("NUMERO_DESCRICAO_OC"));
        return platform::planner::plannerMarkupToHtml(valor.toString());
    });

    // Bottom tool bar: state buttons and the legend.
    auto *rodape = new QHBoxLayout;
    m_fechar = botao(QStringLiteral("SpeedButton1"), QStringLiteral("&Fechar"), QStringLiteral("Fecha Ordem Compra"));
    m_cancelar = botao(QStringLiteral("SpeedButton2"), QStringLiteral("&Cancelar"), QStringLiteral("Cancela Aprovação"));
    m_calcular = botao(QStringLiteral("SpeedButton3"), QStringLiteral("C&alcular"), QStringLiteral("Calcula Ordem Compra"));
    m_aprovar = botao(QStringLiteral("SpeedButton4"), QStringLiteral("A&provar"), QStringLiteral("Aprova Ordem Compra"));
    for (QToolButton *b : {m_fechar, m_cancelar, m_calcular, m_aprovar}) {
        // AtivaBotoes enables them once an order is current. Their width is measured before aplica
        // gives them an icon, hence the extra 24 pixels.
        b->setEnabled(false);
        b->setMinimumWidth(b->sizeHint().width() + 24);
        rodape->addWidget(b);
    }
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Legenda:"), clientArea()));
    // corSituacao also colours the items in carregaItens, so legend and planner agree. Its result
    // is read without a test here: a code added to this list must have a colour.
    for (const auto &[codigo, texto] : {std::pair{Situacao::Pendente, "Pendentes"}, std::pair{Situacao::Fechada, "Fechadas"},
                                        std::pair{Situacao::Aprovada, "Aprovadas"}, std::pair{Situacao::Recebida, "Recebidas"},
                                        std::pair{Situacao::Calculada, "Calculadas"},
                                        std::pair{Situacao::Cancelada, "Canceladas"}}) {
        auto *legenda = new QLabel(QString::fromUtf8(texto), clientArea());
        legenda->setObjectName(QStringLiteral("Legenda") + codigo);
        legenda->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(corSituacao(codigo)->name()));
        rodape->addWidget(legenda);
    }

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filtros);
    layout->addWidget(m_planner, 1);
    layout->addLayout(rodape);

    m_pesquisaDialogo = new TF_OrdemCompraPesquisa(this);

    using platform::ui::connectGuarded;
    connectGuarded(B_Pesquisa_Principal, &QToolButton::clicked, this, [this] { m_pesquisaDialogo->show(); });
    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    connectGuarded(m_enviar, &QToolButton::clicked, this, [this] { b_enviarClick(); });
    connectGuarded(m_fecharPrevisao, &QToolButton::clicked, this, [this] { btnFecharPrevisaoClick(); });
    connectGuarded(m_reprogramar, &QToolButton::clicked, this, [this] { btnReprogramarClick(); });
    connectGuarded(m_fechar, &QToolButton::clicked, this, [this] { operacaoEstado(TipoOperacao::Fechar); });
    connectGuarded(m_cancelar, &QToolButton::clicked, this, [this] { operacaoEstado(TipoOperacao::Cancelar); });
    connectGuarded(m_calcular, &QToolButton::clicked, this, [this] { operacaoEstado(TipoOperacao::Calcular); });
    connectGuarded(m_aprovar, &QToolButton::clicked, this, [this] { operacaoEstado(TipoOperacao::Aprovar); });
    // activated comes only from the user's choice. Filling the list in FormShow and
    // setCurrentIndex in selecionaLinha start no search this way; both call B_LocalizaClick
    // themselves.
    connectGuarded(m_linha, QOverload<int>::of(&QComboBox::activated), this, [this](int) { B_LocalizaClick(); });
    // A plain connect, because the outcome matters: whatever is thrown while moving, also outside
    // the method's own try block, must still end in a refusal of the request.
    connect(m_planner, &DayPlanner::itemMoveRequested, this, [this](PlannerMoveRequest *request) {
        if (!platform::ui::guarded([&] { DBPlanner2ItemMove(request); }))
            request->refuse();
    });
    connectGuarded(m_planner, &DayPlanner::itemDoubleClicked, this, [this](int index) { DBPlanner2ItemDblClick(index); });
    connectGuarded(m_planner, &DayPlanner::selectionChanged, this,
                   [this](int index) { DBPlanner2SelectionChanged(index); });
}

TF_OrdemCompra::~TF_OrdemCompra() = default;

QToolButton *TF_OrdemCompra::botao(const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// The order is fixed: the line list and the date must be filled before the search reads them, and
// the user name before the permission query binds it.
void TF_OrdemCompra::FormShow()
{
    // The list base: restrictions, MainTable opened, list buttons.
    framework::TF_EntryGrid5::FormShow();

    m_empresa->close();
    m_empresa->open();
    m_linha->clear();
    for (m_empresa->first(); !m_empresa->eof(); m_empresa->next())
        m_linha->addItem(m_empresa->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                         m_empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    // The loop leaves the query past its last row; back on the first, it matches index 0 of the
    // list. Without lines the index is -1 and currentData is invalid.
    m_empresa->first();
    m_linha->setCurrentIndex(m_empresa->isEmpty() ? -1 : 0);

    m_dataPeriodo->setDate(framework::DataHoraServidor().date());

    m_usuario = framework::RetornaUsuario();
    reabrePermissao(valor(*m_empresa, "CODIGO_EMPRESA"));

    B_LocalizaClick();
    form = QStringLiteral("O");
    reabreParametros(valor(*m_empresa, "CODIGO_EMPRESA"));
    AtivaBotoes(*MainTable);
}

// Finds the user's right for one company. A null company is bound as 0, and the query is closed
// first so that it runs again with the new parameters.
void TF_OrdemCompra::reabrePermissao(const QVariant &empresa)
{
    m_permissao->close();
    m_permissao->setParam(QStringLiteral("USUARIO"), m_usuario);
    m_permissao->setParam(QStringLiteral("EMPRESA"), empresa.isNull() ? QVariant(0) : empresa);
    m_permissao->open();
}

// Reopening m_parametroCompra also runs Q_Parametro_CompraAfterOpen, which shows or hides the
// button for closing the forecast. Null again counts as company 0.
void TF_OrdemCompra::reabreParametros(const QVariant &empresa)
{
    const QVariant codigo = empresa.isNull() ? QVariant(0) : empresa;
    m_parametros->close();
    m_parametros->setParam(QStringLiteral("CODIGO_EMPRESA"), codigo);
    m_parametros->open();
    m_parametroCompra->close();
    m_parametroCompra->setParam(QStringLiteral("CODIGO_EMPRESA"), codigo);
    m_parametroCompra->open();
}

void TF_OrdemCompra::selecionaLinha(int idLinhaProducao)
{
    const int index = m_linha->findData(idLinhaProducao);
    if (index < 0)
        return;
    m_linha->setCurrentIndex(index);
    B_LocalizaClick();
}

QDate TF_OrdemCompra::dataBase() const
{
    return m_dataPeriodo->date();
}

void TF_OrdemCompra::setDataBase(const QDate &data)
{
    m_dataPeriodo->setDate(data);
}

// Searches for the chosen line and date. The parameters have to be reopened before MainTable,
// since loading its items reads them.
void TF_OrdemCompra::B_LocalizaClick()
{
    framework::TF_EntryGrid5::B_LocalizaClick();
    // The selector moves Q_Empresa to the chosen line: its row gives company and line.
    const QVariant linha = m_linha->currentData();
    if (linha.isValid())
        m_empresa->locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    const bool semLinha = !linha.isValid() || m_empresa->isEmpty();
    const int empresa = semLinha ? 0 : m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    const int idLinha = semLinha ? 0 : m_empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger();
    reabreParametros(empresa);
    // The approval right shown is the one of the chosen line's company.
    reabrePermissao(empresa);

    MainTable->close();
    PesquisaOrdens::doPlanejador(empresa, idLinha, dataBase()).aplicar(*MainTable);
    // The planner gets its period before the rows arrive; the second call, after the open, brings
    // the base date back to the left edge.
    ReposicionarCalendario();
    MainTable->open();  // the items follow the rows (MainTableAfterOpen)
    ReposicionarCalendario();
}

// With a base date on the 15th the range runs from the 1st to the 29th. Column 14 is the first day
// plus 14, the base date itself, so the earlier days lie to its left.
void TF_OrdemCompra::ReposicionarCalendario()
{
    const QDate base = dataBase();
    m_planner->setPeriodRange(base.addDays(-kMeioPeriodo), base.addDays(kMeioPeriodo));
    m_planner->setLeftColumn(kMeioPeriodo);
}

// Builds the planner anew from the open rows. Exactly one item is added per row and in row order,
// since the text source compares item and row at the same index; skipping a row here would send
// later items through the lookup by number.
void TF_OrdemCompra::carregaItens()
{
    m_planner->clearItems();
    const bool usaPrevisao =
        !m_parametroCompra->isEmpty()
        && m_parametroCompra->fieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).asInteger() == 1;
    // Read every row in place: moving the current row would run the
    // scroll handlers once per order.
    const Query &q = *MainTable;
    m_planner->reserveItems(q.recordCount());
    const int dataAbate = q.fieldIndex(QStringLiteral("Data Abate"));
    const int posicao = q.fieldIndex(QStringLiteral("CAMPO_RESOURCE"));
    const int numero = q.fieldIndex(QStringLiteral("Número Ordem Compra"));
    const int situacao = q.fieldIndex(QStringLiteral("Situação"));
    const int escala = q.fieldIndex(QStringLiteral("SITUACAO_ESCALA_OC"));
    const QColor cinza = palette().color(QPalette::Button);
    for (int row = 0; row < q.recordCount(); ++row) {
        PlannerItem item;
        item.day = q.valueAt(row, dataAbate).toDateTime().date();
        item.position = q.valueAt(row, posicao).toInt();
        item.tag = q.valueAt(row, numero);
        if (const auto cor = corSituacao(q.valueAt(row, situacao).toString()))
            item.fontColor = *cor;
        // The grey background needs both: the parameter set to 1 and "F" in the row.
        if (usaPrevisao && q.valueAt(row, escala).toString() == QLatin1String("F"))
            item.backgroundColor = cinza;
        m_planner->addItem(item);
    }
    selecionaItemAtual();
}

// Goes from row to item by the order number; -1 clears the selection when there is no current row.
void TF_OrdemCompra::selecionaItemAtual()
{
    const int linha = MainTable->currentRow();
    m_planner->setSelectedItem(
        linha < 0 ? -1 : m_planner->findItem(MainTable->valueAt(linha, MainTable->fieldIndex(QStringLiteral("Número Ordem Compra")))));
}

void TF_OrdemCompra::MainTableAfterOpen()
{
    framework::TF_EntryGrid5::MainTableAfterOpen();
    static const char *const duasCasas[] = {
        "Distância Terra", "Distância Asfalto", "Distância Total", "Valor Total", "ALIQUOTA_ICMS", "REDUCAO_ICMS",
        "VALOR_ICMS", "VALOR_FUNRURAL", "ALIQUOTA_FUNRURAL", "KM_FRETE", "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA",
        "VALOR_COMISSAO", "RENDIMENTO_NEGOCIADO", "RENDIMENTO_REAL", "PREJUIZO_LUCRO_LOTE",
        "AUMENTO_DIMINUICAO_CUSTO"};
    static const char *const tresCasas[] = {"PESO_ORIGEM", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB",
                                            "QUEBRA_SOBRA_CB"};
    for (const char *campo : duasCasas)
        MainTable->fieldByName(QString::fromUtf8(campo)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    for (const char *campo : tresCasas)
        MainTable->fieldByName(QString::fromUtf8(campo)).setDisplayFormat(QStringLiteral("##,###,##0.000"));
    // Whoever opened the rows (the search, the search dialog, the criteria
    // filter), the planner shows them.
    carregaItens();
    AtivaBotoes(*MainTable);
}

// Keeps buttons and selected item in step with the current row. Without a row the forecast button
// keeps its last text.
void TF_OrdemCompra::MainTableAfterScroll()
{
    AtivaBotoes(*MainTable);
    selecionaItemAtual();
    if (MainTable->currentRow() < 0)
        return;
    if (valor(*MainTable, "SITUACAO_ESCALA_OC").toString() != QLatin1String("P")) {
        m_fecharPrevisao->setText(QStringLiteral("&Reabrir Previsão Abate"));
        m_fecharPrevisao->setToolTip(QStringLiteral("Reabrir previsão de Escala de Abate por linha"));
    } else {
        m_fecharPrevisao->setText(QStringLiteral("&Fechar Previsão Abate"));
        m_fecharPrevisao->setToolTip(QStringLiteral("Fechar previsão de Escala de Abate por linha"));
    }
}

void TF_OrdemCompra::Q_Parametro_CompraAfterOpen()
{
    m_fecharPrevisao->setVisible(
        !m_parametroCompra->isEmpty()
        && m_parametroCompra->fieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).asInteger() == 1);
}

// Approval needs two things: the company's parameter set to 1 and a permission row for this user.
// Both queries are tied to the chosen line's company by B_LocalizaClick, so the answer can change
// with the line.
bool TF_OrdemCompra::podeAprovar() const
{
    if (m_parametros->isEmpty() || m_parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() != 1)
        return false;
    return !m_permissao->isEmpty() && m_permissao->fieldByName(QStringLiteral("USUARIO")).asString() == m_usuario;
}

void TF_OrdemCompra::AtivaBotoes(Query &table)
{
    // No order: no state operation either.
    if (!table.isActive() || table.currentRow() < 0) {
        for (QToolButton *b : {m_fechar, m_cancelar, m_calcular, m_aprovar})
            b->setEnabled(false);
        return;
    }
    const auto botoes = botoesSituacao(valor(table, "Situação").toString(), podeAprovar());
    // A state that botoesSituacao has no entry for leaves the buttons as the previous order set
    // them.
    if (!botoes)
        return;
    aplica(m_fechar, botoes->fechar);
    aplica(m_cancelar, botoes->cancelar);
    aplica(m_calcular, botoes->calcular);
    aplica(m_aprovar, botoes->aprovar);
}

// Returns whether the current order may be changed, and tells the user why not. State and
// modification mark are read from the database, because MainTable's rows are only as fresh as its
// last open and another user may have changed the order since.
bool TF_OrdemCompra::VerificaSituacao(bool validarRecebimento)
{
    Query q(framework::DataBase());
    q.setSql({"SELECT SITUACAO, COALESCE(ID_MODIFICA_OC, 0) AS MODIFICAO_OC",
              "  FROM XARVO_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = CAST(:ordem AS numeric)"});
    q.setParam(QStringLiteral("ordem"), valor(*MainTable, "Número Ordem Compra"));
    q.open();
    // Items may still be added to an approved or received order when the open editor allows it.
    const bool permiteInclusao = F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->habilitaBotaoInclui();
    // A value means refusal and holds the text to show; any ID_MODIFICA_OC above 0 counts as a
    // modification, null being read as 0.
    const auto recusa = recusaAlteracao(q.fieldByName(QStringLiteral("SITUACAO")).asString(),
                                        q.fieldByName(QStringLiteral("MODIFICAO_OC")).asDouble() > 0,
                                        validarRecebimento, permiteInclusao);
    if (recusa) {
        platform::ui::Messages::warning(*recusa, this, QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

void TF_OrdemCompra::B_NovoClick()
{
    TF_OrdemCompraDetalhe editor(this);
    F_OrdemCompraDetalhe = &editor;
    editor.NovoRegistro(*MainTable);
    mostraOrdem(editor.ultimaOrdem());
}

void TF_OrdemCompra::B_AlteraClick()
{
    if (!MainTable->isActive() || MainTable->currentRow() < 0)
        return;
    // Taken before the editor opens, since the current row may be another one by the time it
    // closes.
    const QVariant ordem = valor(*MainTable, "Número Ordem Compra");
    {
        TF_OrdemCompraDetalhe editor(this);
        F_OrdemCompraDetalhe = &editor;
        editor.AlteraRegistro(*MainTable);
    }
    // The block above has destroyed the editor, which was given MainTable, before the search
    // closes and reopens that query.
    mostraOrdem(ordem);
}

void TF_OrdemCompra::B_ExcluiClick()
{
    if (!MainTable->isActive() || MainTable->currentRow() < 0)
        return;
    const QVariant ordem = valor(*MainTable, "Número Ordem Compra");
    {
        // The editor is not shown: it deletes the planner's current row.
        TF_OrdemCompraDetalhe editor(this);
        editor.ExcluiRegistro(*MainTable, true, 0);
    }
    // A kept order stays selected.
    mostraOrdem(ordem);
}

// Repeats the search, then returns to the order. One that was deleted, or lies outside the line
// and period, isn't found, and the selection made by the reload stands.
void TF_OrdemCompra::mostraOrdem(const QVariant &ordem)
{
    B_LocalizaClick();
    if (ordem.isNull() || !MainTable->locate(QStringLiteral("Número Ordem Compra"), ordem))
        return;
    const int item = m_planner->findItem(ordem);
    if (item >= 0)
        m_planner->setSelectedItem(item);
    AtivaBotoes(*MainTable);
}

void TF_OrdemCompra::DBPlanner2SelectionChanged(int index)
{
    if (index < 0)
        return;
    MainTable->locate(QStringLiteral("Número Ordem Compra"), m_planner->item(index).tag);
}

// Locates the order first, so the edit button works on the item that was clicked; the button's own
// enabled state decides whether it opens.
void TF_OrdemCompra::DBPlanner2ItemDblClick(int index)
{
    DBPlanner2SelectionChanged(index);
    if (B_Altera->isEnabled())
        B_Altera->click();
}

// Stores a dragged item's new day as the order's "Data Abate". The checks come first, then edit
// and post, then the write inside a transaction; each early exit and each failure refuses the
// request, and success rereads the rows.
void TF_OrdemCompra::DBPlanner2ItemMove(PlannerMoveRequest *request)
{
    Query &q = *MainTable;
    const QVariant ordem = m_planner->item(request->item()).tag;
    // Also makes the order current, which VerificaSituacao, edit and post all depend on.
    if (!q.locate(QStringLiteral("Número Ordem Compra"), ordem)) {
        request->refuse();
        return;
    }
    // A move is a change of the order: the update restriction and the
    // order's state forbid it as they forbid editing it.
    if (NO_Update) {
        request->refuse();
        platform::ui::Messages::warning(
            QStringLiteral("ATENÇÃO! Operação não permitida! Usuário sem permissão para alterar Ordens de Compra."), this);
        return;
    }
    if (!VerificaSituacao(true)) {
        request->refuse();
        return;
    }
    try {
        q.edit();
        // Only the target's day is used, stored at midnight; the position is read again from the
        // rows.
        q.fieldByName(QStringLiteral("Data Abate")).setValue(QDateTime(request->to().day, QTime(0, 0)));
        q.post();
        // post only puts the change among the pending updates; applyUpdates sends it.
        // commitUpdates waits for the commit, because until then a failure must still find the
        // change pending for cancelUpdates to undo.
        platform::db::Transaction transacao(q.session());
        q.applyUpdates();
        transacao.commit();
        q.commitUpdates();
    } catch (const platform::db::DbError &erro) {
        // A refused or failed move leaves the order as stored.
        if (q.state() != Query::State::Browse)
            q.cancel();
        // The failure may have come from edit or post, before Browse was reached again, so an open
        // edit is cancelled before the pending updates are.
        q.cancelUpdates();
        request->refuse();
        // Changed by another user meanwhile: the planner shows it as it now is.
        if (erro.isRecordChanged())
            releOrdens(ordem);
        throw;
    } catch (...) {
        // Other exceptions, an Abort among them, need the same undoing but no reread: only a
        // DbError can say the record changed.
        if (q.state() != Query::State::Browse)
            q.cancel();
        q.cancelUpdates();
        request->refuse();
        throw;
    }
    // Both days as stored now: the positions, and the texts the database keeps.
    releOrdens(ordem);
}

// Rereads with the search parameters already set, so line and period stay. Opening reloads the
// items through MainTableAfterOpen; the selection comes last, once the order's row has been looked
// for again.
void TF_OrdemCompra::releOrdens(const QVariant &ordem)
{
    MainTable->close();
    MainTable->open();
    MainTable->locate(QStringLiteral("Número Ordem Compra"), ordem);
    selecionaItemAtual();
}

} // namespace purchase_orders
