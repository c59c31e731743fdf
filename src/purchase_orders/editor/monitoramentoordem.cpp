/*
 * Asks the NicePlanet service to monitor the rural properties of a purchase order, keeps each
 * request and its verdict as a row of ORDEM_COMPRA_MONITORAMENTO and copies the monitoring number
 * onto the order. Two queries carry the data: the request list, and a detail query that its scroll
 * event reopens for the current row. A click calls the service, edits or appends a request row,
 * and the post event writes that row to the database at once. Every click ends by reopening the
 * list and refreshing the button captions. Clause list 25 feeds the list's SQL, so it must be
 * current before the list is opened.
 */
#include "monitoramentoordem.h"

#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "niceplanetapi.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::ui::Messages;

namespace purchase_orders {

namespace {

using integrations::TMonitoramento;

// The verdict columns and the field of the service's answer each takes.
struct ColunaVeredito {
    const char *coluna;
    // Each row of the table sets exactly one of the two member pointers. gravaVeredito tests this
    // one first and falls back to the date, so a row with both null would read through a null
    // pointer.
    QString TMonitoramento::*texto;
    QDateTime TMonitoramento::*data;
};

// A column added here must also stand in colunasTabela, or its value is set on the row but never
// reaches the INSERT or UPDATE.
const ColunaVeredito colunasVeredito[] = {
    {"BIOMA", &TMonitoramento::bioma, nullptr},
    {"LATITUDE", &TMonitoramento::latitude, nullptr},
    {"LONGITUDE", &TMonitoramento::longitude, nullptr},
    {"COORDENADAS_ALTERADAS", &TMonitoramento::coordenadas_alteradas, nullptr},
    {"PARECER", &TMonitoramento::parecer, nullptr},
    {"TIPO_MONITORAMENTO", &TMonitoramento::tipo_monitoramento, nullptr},
    {"DATA_MONITORAMENTO", nullptr, &TMonitoramento::data_monitoramento},
    {"ANOTACOES", &TMonitoramento::anotacoes, nullptr},
    {"STATUS", &TMonitoramento::status, nullptr},
    {"LATITUDE_DECIMAL", &TMonitoramento::latitudeDecimal, nullptr},
    {"LONGITUDE_DECIMAL", &TMonitoramento::longitudeDecimal, nullptr},
    {"ID_SMBA", &TMonitoramento::id_smba, nullptr},
    {"COMERCIALIZACAO", &TMonitoramento::nao_teve_comercializacao, nullptr},
    {"DATA_CADASTRO_PARTIDA", nullptr, &TMonitoramento::data_cadastro_partida},
    {"USUARIO_ALTERACAO_PERTIDA", &TMonitoramento::user_alteracao_partida, nullptr},
    {"BLOCKCHAINHASH", &TMonitoramento::blockChainHash, nullptr},
    {"ANALISE_CARTOGRAFICA_COMPL", &TMonitoramento::analise_cartografica_complemento, nullptr},
    {"ANALISE_CARTOGRAFICA_PARECER", &TMonitoramento::analise_cartografica_parecer, nullptr},
    {"LINK_PDF_RESULTADO", &TMonitoramento::pdf, nullptr},
};

// Each name serves both as a column and as its bind parameter, so the spelling must match the
// table exactly. The joined and computed columns of the select, such as pecuarista or
// descricao_solicitacao, stay out because the table does not have them.
const char *const colunasTabela[] = {
    "ID_ORDEM_COMPRA_MONITORAMENTO", "ID_ORDEM_COMPRA_GADO", "ID_PROPRIEDADE_RURAL", "ID_SOLICITACAO",
    "DATA_SOLICITACAO", "DATA_CONCLUSAO", "SITUACAO_SOLICITACAO", "ID_MONITORAMENTO", "USUARIO_SOLICITACAO",
    "SITUACAO_MONITORAMENTO", "MENSAGEM", "BIOMA", "LATITUDE", "LONGITUDE", "COORDENADAS_ALTERADAS", "PARECER",
    "TIPO_MONITORAMENTO", "DATA_MONITORAMENTO", "ANOTACOES", "STATUS", "LATITUDE_DECIMAL", "LONGITUDE_DECIMAL",
    "ID_SMBA", "COMERCIALIZACAO", "DATA_CADASTRO_PARTIDA", "USUARIO_ALTERACAO_PERTIDA", "BLOCKCHAINHASH",
    "ANALISE_CARTOGRAFICA_COMPL", "ANALISE_CARTOGRAFICA_PARECER", "LINK_PDF_RESULTADO",
};

// Turns the two status codes into text inside the select; the argument is the table alias, and
// arg() puts it in both places, so "M" gives M.SITUACAO_SOLICITACAO and M.SITUACAO_MONITORAMENTO.
// The CASEs have no ELSE: a null or unlisted code gives a null description.
QString descricoesSql(const char *tabela)
{
    return QStringLiteral("CASE %1.SITUACAO_SOLICITACAO WHEN 0 THEN 'Em Aberto' WHEN 1 THEN 'Em Análise'"
                          " WHEN 2 THEN 'Respondida' WHEN 3 THEN 'Dados Insuficientes' END AS descricao_solicitacao,"
                          " CASE %1.SITUACAO_MONITORAMENTO WHEN 0 THEN 'Em Aberto' WHEN 1 THEN 'Liberado'"
                          " WHEN 2 THEN 'Alerta' WHEN 3 THEN 'Bloqueado' END AS descricao_monitoramento")
        .arg(QLatin1String(tabela));
}

// Derives the write statements from colunasTabela, so the insert list, its values and the update
// assignments cannot drift apart. The column BIOMA, for example, yields "BIOMA", ":BIOMA" and
// "BIOMA = :BIOMA".
platform::db::UpdateSql atualizacaoMonitoramento()
{
    QStringList colunas, valores, atribuicoes;
    for (const char *c : colunasTabela) {
        const QString coluna = QString::fromLatin1(c);
        colunas << coluna;
        valores << QLatin1Char(':') + coluna;
        // The key is inserted but never reassigned by the update, which finds its row by the OLD_
        // value of that same key.
        if (coluna != QLatin1String("ID_ORDEM_COMPRA_MONITORAMENTO"))
            atribuicoes << coluna + QStringLiteral(" = :") + coluna;
    }
    platform::db::UpdateSql u;
    u.insertSql = {QStringLiteral("INSERT INTO XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO (%1)").arg(colunas.join(QStringLiteral(", "))),
                   QStringLiteral("VALUES (%1)").arg(valores.join(QStringLiteral(", ")))};
    u.modifySql = {QStringLiteral("UPDATE XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO SET %1").arg(atribuicoes.join(QStringLiteral(", "))),
                   QStringLiteral(" WHERE ID_ORDEM_COMPRA_MONITORAMENTO = :OLD_ID_ORDEM_COMPRA_MONITORAMENTO")};
    u.deleteSql = {QStringLiteral("DELETE FROM XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO"
                                  " WHERE ID_ORDEM_COMPRA_MONITORAMENTO = :OLD_ID_ORDEM_COMPRA_MONITORAMENTO")};
    return u;
}

// Tells whether a property id is missing. Null, blank text and 0 all count as missing, so a
// receiving property stored as 0 is treated like one never filled in.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString() == QLatin1String("0");
}

// An empty code from the service becomes null and not 0, because 0 is itself a status ("Em
// Aberto") in descricoesSql.
QVariant codigo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto.toInt());
}

// An invalid date, as left by an answer without one, is stored as null.
QVariant data(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Runs the click's final part after the body, also when the body fails.
template <class Corpo, class Fim>
void comFim(Corpo corpo, Fim fim)
{
    // The final part stands outside the try on the normal path, so an exception thrown by it does
    // not run it a second time. After a failing body it runs once and the original exception goes
    // on to the caller.
    try {
        corpo();
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

} // namespace

// Copies the whole verdict onto the current row. The row must already be in edit or insert state,
// and posting it is left to the caller.
void gravaVeredito(Query &q, const TMonitoramento &m)
{
    for (const ColunaVeredito &c : colunasVeredito) {
        // Empty texts and invalid dates are written as null, not skipped, so a new answer also
        // clears what an earlier one left in the row.
        const QVariant valor = c.texto ? (m.*c.texto).isEmpty() ? QVariant() : QVariant(m.*c.texto) : data(m.*c.data);
        q.fieldByName(QString::fromLatin1(c.coluna)).setValue(valor);
    }
}

// A request without a monitoring number still waits for its result, so the button offers to
// consult it; once the number is there, the next step is a new request. The click does not read
// this caption: it decides by the status of the request.
QString legendaBotaoMonitoramento(const QVariant &idMonitoramento)
{
    return idMonitoramento.isNull() || idMonitoramento.toString().isEmpty() ? QStringLiteral("Consultar Monitoramento")
                                                                            : QStringLiteral("Solicitar Monitoramento");
}

// Prepares both queries and their events without opening them; the first opening comes from
// reabreSolicitacoes, which supplies the parameters. The events capture this object, which also
// owns the queries.
MonitoramentoOrdem::MonitoramentoOrdem(Editor editor, QObject *parent)
    : QObject(parent)
    , m_editor(std::move(editor))
{
    auto &db = framework::DataBase();
    m_solicitacoes = std::make_unique<Query>(db);
    m_solicitacoes->setObjectName(QStringLiteral("Q_OrdemCompraMonitoramento"));
    // Lists the requests of the order plus those with no order yet whose property is in clause
    // list 25. The two flags compare each row with the order's main and receiving property; a null
    // parameter makes the comparison fail and gives 0. The descending key puts the newest request
    // first, and the callers rely on that after a reopening.
    m_solicitacoes->setSql({
        "SELECT /*PRG# 3362*/ M.*, " + descricoesSql("M") + ",",
        "       P.DESCRICAO AS propriedade_rural, E.NOME AS pecuarista,",
        "       CASE WHEN M.ID_PROPRIEDADE_RURAL = CAST(:id_propriedade_rural AS integer) THEN 1 ELSE 0 END",
        "           AS propriedade_principal,",
        "       CASE WHEN M.ID_PROPRIEDADE_RURAL = CAST(:id_propriedade_rural_receb AS integer) THEN 1 ELSE 0 END",
        "           AS propriedade_recebimento",
        "  FROM XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO M",
        "  LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = M.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE",
        " WHERE M.ID_ORDEM_COMPRA_GADO = CAST(:id_ordem_compra_gado AS integer)",
        "    OR (M.ID_ORDEM_COMPRA_GADO IS NULL",
        "        AND M.ID_PROPRIEDADE_RURAL IN (SELECT C.NUMERO FROM XARVO.CLAUSULA_IN C WHERE C.CHAVE = 25))",
        " ORDER BY M.ID_ORDEM_COMPRA_MONITORAMENTO DESC",
    });
    // With cached updates a post alone does not write; the afterPost event below applies it. The
    // statements are given explicitly because the select joins other tables and carries computed
    // columns.
    m_solicitacoes->setCachedUpdates(true);
    m_solicitacoes->setUpdateSql(atualizacaoMonitoramento());

    m_monitoramento = std::make_unique<Query>(db);
    m_monitoramento->setObjectName(QStringLiteral("Q_Monitoramento"));
    // Finds rows by monitoring number, not by request key. A null parameter matches nothing, which
    // is how the detail grid is emptied.
    m_monitoramento->setSql({"SELECT /*PRG# 3362*/ M.*, " + descricoesSql("M"),
                             "  FROM XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO M",
                             " WHERE M.ID_MONITORAMENTO = CAST(:id_monitoramento AS bigint)",
                             " ORDER BY M.ID_ORDEM_COMPRA_MONITORAMENTO DESC"});

    // Labels and date formats are set after each opening, when the fields exist. The findField
    // test lets both queries share the one list of date columns and skips a name that a result
    // lacks.
    auto rotulos = [](Query &q, std::initializer_list<std::pair<const char *, const char *>> lista) {
        for (const auto &[campo, texto] : lista)
            if (q.findField(QString::fromLatin1(campo)).isValid())
                q.fieldByName(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(texto));
        for (const char *c : {"DATA_SOLICITACAO", "DATA_CONCLUSAO", "DATA_MONITORAMENTO", "DATA_CADASTRO_PARTIDA"})
            if (q.findField(QString::fromLatin1(c)).isValid())
                q.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("DD/MM/YYYY HH:NN"));
    };
    m_solicitacoes->events().afterOpen = [rotulos](Query &q) {
        rotulos(q, {{"ID_SOLICITACAO", "ID"}, {"DATA_SOLICITACAO", "Data"}, {"USUARIO_SOLICITACAO", "Usuário"},
                    {"descricao_solicitacao", "Situação"}, {"pecuarista", "Pecuarista"},
                    {"propriedade_rural", "Propriedade Rural"}, {"MENSAGEM", "Mensagem"}});
    };
    m_monitoramento->events().afterOpen = [rotulos](Query &q) {
        rotulos(q, {{"ID_MONITORAMENTO", "ID"}, {"DATA_CONCLUSAO", "Data"}, {"descricao_monitoramento", "Situação"},
                    {"MENSAGEM", "Mensagem"}, {"BIOMA", "Bioma"}, {"LATITUDE", "Latitude"},
                    {"LONGITUDE", "Longitude"}, {"COORDENADAS_ALTERADAS", "Coordenadas Alteradas"},
                    {"PARECER", "Parecer"}, {"TIPO_MONITORAMENTO", "Tipo"}, {"DATA_MONITORAMENTO", "Data"},
                    {"ANOTACOES", "Anotações"}, {"STATUS", "Status"}, {"LATITUDE_DECIMAL", "Latitude Decimal"},
                    {"LONGITUDE_DECIMAL", "Longitude Decimal"}, {"ID_SMBA", "ID SMBA"},
                    {"COMERCIALIZACAO", "Comercialização"}, {"DATA_CADASTRO_PARTIDA", "Data Partida"},
                    {"USUARIO_ALTERACAO_PERTIDA", "Usuário Partida"}, {"BLOCKCHAINHASH", "Código Hash"},
                    {"ANALISE_CARTOGRAFICA_COMPL", "Analise Cartográfica Complementar"},
                    {"ANALISE_CARTOGRAFICA_PARECER", "Analise Cartográfica Receber"},
                    {"LINK_PDF_RESULTADO", "Arquivo Retorno NicePlanet"}});
    };
    // Fills what every new request needs, so novaSolicitacao only sets what comes from the answer
    // and the dialog. The key is drawn from the sequence here, before the post that inserts the
    // row.
    auto aposInserir = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"))
            .setValue(framework::ProximoSequencial(QStringLiteral("xarvo_pec.sq_ordem_compra_monitoramento")));
        q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(valorOrdem("Número Ordem Compra"));
        q.fieldByName(QStringLiteral("USUARIO_SOLICITACAO")).setValue(framework::RetornaUsuario());
    };
    // Each posted request is written at once.
    auto aposGravar = [](Query &q) {
        // commitUpdates comes after the database commit, so an exception in applyUpdates or in the
        // commit skips it and the change is not marked as written.
        platform::db::Transaction t(q.session());
        q.applyUpdates();
        t.commit();
        q.commitUpdates();
    };
    m_solicitacoes->events().afterInsert = aposInserir;
    m_solicitacoes->events().afterPost = aposGravar;
    m_solicitacoes->events().afterScroll = [this](Query &q) {
        // The detail query is closed before its parameter changes and opened again for the new
        // row. An empty list passes null, so the detail opens without rows instead of keeping
        // those of the previous request.
        m_monitoramento->close();
        m_monitoramento->setParam(QStringLiteral("id_monitoramento"),
                                  q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("ID_MONITORAMENTO")).value());
        m_monitoramento->open();
    };
}

MonitoramentoOrdem::~MonitoramentoOrdem() = default;

// Builds the panel with the order's monitoring number and its request button. The field is bound
// to the order's column, so typing goes straight to the order's record; visibility and editing are
// set later by AtualizaPainelMonitoramento.
QFrame *MonitoramentoOrdem::montaPainel(QWidget *pai)
{
    pnlNumeroMonitoramentoTac = new QFrame(pai);
    pnlNumeroMonitoramentoTac->setObjectName(QStringLiteral("pnlNumeroMonitoramentoTac"));
    pnlNumeroMonitoramentoTac->setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(pnlNumeroMonitoramentoTac);
    l->addWidget(new QLabel(QStringLiteral("Nº Monitoramento TAC"), pnlNumeroMonitoramentoTac));
    auto *linha = new QHBoxLayout;
    DBEdtNumeroTAC = new QLineEdit(pnlNumeroMonitoramentoTac);
    DBEdtNumeroTAC->setObjectName(QStringLiteral("DBEdtNumeroTAC"));
    DBEdtNumeroTAC->setMinimumWidth(110);
    platform::ui::DataLink::bind(DBEdtNumeroTAC, m_editor.ordem, QStringLiteral("NUMERO_MONITORAMENTO_TAC"));
    linha->addWidget(DBEdtNumeroTAC, 1);
    btnIntegracaoNicePlanet = new QToolButton(pnlNumeroMonitoramentoTac);
    btnIntegracaoNicePlanet->setObjectName(QStringLiteral("btnIntegracaoNicePlanet"));
    btnIntegracaoNicePlanet->setText(QStringLiteral("Solicitar Monitoramento"));
    btnIntegracaoNicePlanet->setToolButtonStyle(Qt::ToolButtonTextOnly);
    linha->addWidget(btnIntegracaoNicePlanet);
    l->addLayout(linha);
    // The three request buttons share one handler, which tells them apart by pointer; each
    // connection must therefore pass its own button.
    platform::ui::connectGuarded(btnIntegracaoNicePlanet, &QToolButton::clicked, this,
                                 [this] { btnIntegracaoNicePlanetClick(btnIntegracaoNicePlanet); });
    return pnlNumeroMonitoramentoTac;
}

// Takes over a field and a button built elsewhere, for the receiving property. Until this is
// called both pointers must be null, since the update methods test them before use.
void MonitoramentoOrdem::ligaRecebimento(QLineEdit *edit, QToolButton *botao)
{
    edtMonitTacReceb = edit;
    btnSolicitacaoReceb = botao;
    platform::ui::connectGuarded(botao, &QToolButton::clicked, this,
                                 [this] { btnIntegracaoNicePlanetClick(btnSolicitacaoReceb); });
}

// Builds the tab with the requests above and the monitoring of the selected request below. The
// grids get plain pointers to queries that this object owns.
QWidget *MonitoramentoOrdem::montaAba(QWidget *pai)
{
    auto *aba = new QWidget(pai);
    aba->setObjectName(QStringLiteral("tabMonitoramento"));
    auto *l = new QVBoxLayout(aba);

    auto *solicitacao = new QGroupBox(QStringLiteral("Solicitação"), aba);
    solicitacao->setObjectName(QStringLiteral("grpSolicitacao"));
    auto *ls = new QHBoxLayout(solicitacao);
    grdSolicitacao = new platform::ui::QueryGrid(m_solicitacoes.get(), solicitacao);
    grdSolicitacao->setObjectName(QStringLiteral("grdSolicitacao"));
    grdSolicitacao->queryModel()->setColumns({"ID_SOLICITACAO", "DATA_SOLICITACAO", "USUARIO_SOLICITACAO",
                                              "descricao_solicitacao", "pecuarista", "propriedade_rural", "MENSAGEM"});
    // Request rows change only through answers of the service, so the grid does not let the user
    // type in them.
    grdSolicitacao->queryModel()->setEditable(false);
    grdSolicitacao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdSolicitacao->horizontalHeader()->setStretchLastSection(true);
    ls->addWidget(grdSolicitacao, 1);
    auto *botoes = new QVBoxLayout;
    // Buttons enter the column in the order of the calls, and the stretch added after them keeps
    // them at the top.
    auto botao = [&](const char *nome, const char *dica, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(solicitacao);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setIcon(aba->style()->standardIcon(icone));
        b->setIconSize(QSize(20, 20));
        botoes->addWidget(b);
        return b;
    };
    bNovaSolicitacao = botao("bNovaSolicitacao", "Inserir Solicitação de Monitoramento", QStyle::SP_FileDialogNewFolder);
    btnAtualizaSolicitacao = botao("btnAtualizaSolicitacao", "Consultar Solicitação de Monitoramento",
                                   QStyle::SP_BrowserReload);
    botoes->addStretch();
    ls->addLayout(botoes);
    l->addWidget(solicitacao, 1);

    auto *monitoramento = new QGroupBox(QStringLiteral("Monitoramento"), aba);
    monitoramento->setObjectName(QStringLiteral("grpMonitoramento"));
    auto *lm = new QVBoxLayout(monitoramento);
    grdMonitoramento = new platform::ui::QueryGrid(m_monitoramento.get(), monitoramento);
    grdMonitoramento->setObjectName(QStringLiteral("grdMonitoramento"));
    grdMonitoramento->queryModel()->setColumns(
        {"ID_MONITORAMENTO", "DATA_CONCLUSAO", "descricao_monitoramento", "MENSAGEM", "BIOMA", "LATITUDE", "LONGITUDE",
         "COORDENADAS_ALTERADAS", "PARECER", "TIPO_MONITORAMENTO", "DATA_MONITORAMENTO", "ANOTACOES", "STATUS",
         "LATITUDE_DECIMAL", "LONGITUDE_DECIMAL", "ID_SMBA", "COMERCIALIZACAO", "DATA_CADASTRO_PARTIDA",
         "USUARIO_ALTERACAO_PERTIDA", "BLOCKCHAINHASH", "ANALISE_CARTOGRAFICA_COMPL", "ANALISE_CARTOGRAFICA_PARECER",
         "LINK_PDF_RESULTADO"});
    grdMonitoramento->queryModel()->setEditable(false);
    grdMonitoramento->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lm->addWidget(grdMonitoramento);
    l->addWidget(monitoramento, 1);

    platform::ui::connectGuarded(bNovaSolicitacao, &QToolButton::clicked, this,
                                 [this] { btnIntegracaoNicePlanetClick(bNovaSolicitacao); });
    platform::ui::connectGuarded(btnAtualizaSolicitacao, &QToolButton::clicked, this,
                                 [this] { btnAtualizaSolicitacaoClick(); });
    return aba;
}

// Keeps the pages and not their indexes: AtualizaPainelMonitoramento looks the index up each time,
// so tabs may be added or moved. A null tab widget or page is accepted and simply leaves that pair
// unmanaged.
void MonitoramentoOrdem::defineAbas(QTabWidget *abasOrdem, QWidget *abaMonitoramento, QTabWidget *abasNegociacao,
                                    QWidget *paginaRecebimento)
{
    m_abasOrdem = abasOrdem;
    m_abaMonitoramento = abaMonitoramento;
    m_abasNegociacao = abasNegociacao;
    m_paginaRecebimento = paginaRecebimento;
}

// The dialog is created on the first request and reused by the later ones, so a caller must set
// its starting values before each run, as novaSolicitacao does with the priority.
TF_OrdemCompraDetalhePrioridadeMonitoramento &MonitoramentoOrdem::dialogoPrioridade()
{
    if (!m_dialogo)
        m_dialogo = new TF_OrdemCompraDetalhePrioridadeMonitoramento(m_editor.janela);
    return *m_dialogo;
}

// Reads a purchase parameter as an integer. A missing, closed or empty parameter query gives 0,
// which leaves the integration and the compulsory number switched off.
int MonitoramentoOrdem::parametro(const char *nome) const
{
    Query *p = m_editor.parametroCompra;
    return p && p->isActive() && !p->isEmpty() ? p->fieldByName(QString::fromLatin1(nome)).asInteger() : 0;
}

bool MonitoramentoOrdem::integracaoAtiva() const
{
    return parametro("UTILIZA_INTEGRACAO_NICEPLANET") == 1;
}

// The name is read as UTF-8 because some of the order's columns have accents, such as "Número
// Ordem Compra"; reading it as Latin-1 would look for a different name.
QVariant MonitoramentoOrdem::valorOrdem(const char *campo) const
{
    return m_editor.ordem->fieldByName(QString::fromUtf8(campo)).value();
}

// Sets a field of the order, opening an edit only from the browse state so that an edit or insert
// in progress goes on. Nothing is posted here; gravaOrdem does that where it is needed.
void MonitoramentoOrdem::defineOrdem(const char *campo, const QVariant &valor)
{
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    m_editor.ordem->fieldByName(QString::fromUtf8(campo)).setValue(valor);
}

// Puts the order back into edit after the editor's own save, so the fields can be set again and
// the user can go on typing.
void MonitoramentoOrdem::gravaOrdem()
{
    m_editor.grava();
    m_editor.ordem->edit();
}

// Rewrites the list that the request SQL reads. With main property 10 and receiving property 12 it
// holds 10 and 12; with the receiving one null or 0 it holds only 10. It must run before
// reabreSolicitacoes, or the list shows requests of the properties used before.
void MonitoramentoOrdem::gravaClausula25()
{
    framework::ApagaClausulaIn(25);
    framework::GravaClausulaIn(25, valorOrdem("ID_PROPRIEDADE_RURAL").toDouble());
    const QVariant recebimento = valorOrdem("ID_PROPRIEDADE_RURAL_RECEB");
    if (!vazio(recebimento))
        framework::GravaClausulaIn(25, recebimento.toDouble());
}

// Reloads the requests with the order's present number and properties. The current row is lost, so
// a caller that needs it must locate it again.
void MonitoramentoOrdem::reabreSolicitacoes()
{
    m_solicitacoes->close();
    m_solicitacoes->setParam(QStringLiteral("id_ordem_compra_gado"), valorOrdem("Número Ordem Compra"));
    m_solicitacoes->setParam(QStringLiteral("id_propriedade_rural"), valorOrdem("ID_PROPRIEDADE_RURAL"));
    m_solicitacoes->setParam(QStringLiteral("id_propriedade_rural_receb"), valorOrdem("ID_PROPRIEDADE_RURAL_RECEB"));
    m_solicitacoes->open();
    // Calls the scroll handler by hand when there are no requests, so that the detail query is
    // reopened with null and drops the rows of the order shown before.
    if (m_solicitacoes->isEmpty() && m_solicitacoes->events().afterScroll)
        m_solicitacoes->events().afterScroll(*m_solicitacoes);
}

// Brings the panel, the receiving page and the monitoring tab in line with the integration
// parameter and the order's situation. Call it when another order is shown, since it also reloads
// the requests.
void MonitoramentoOrdem::AtualizaPainelMonitoramento()
{
    const bool ativa = integracaoAtiva();
    if (pnlNumeroMonitoramentoTac)
        pnlNumeroMonitoramentoTac->setVisible(ativa);
    if (m_abasNegociacao && m_paginaRecebimento)
        m_abasNegociacao->setTabVisible(m_abasNegociacao->indexOf(m_paginaRecebimento), ativa);
    // The monitoring numbers can be typed only while the order's situation is "PE"; in any other
    // one both fields are locked.
    const bool pendente = valorOrdem("Situação").toString() == QLatin1String("PE");
    for (QLineEdit *e : {DBEdtNumeroTAC, edtMonitTacReceb})
        if (e)
            framework::HabilitaEdicao(e, pendente);
    if (!ativa) {
        if (m_abasOrdem && m_abaMonitoramento)
            m_abasOrdem->setTabVisible(m_abasOrdem->indexOf(m_abaMonitoramento), false);
        // With the integration off, neither the clause list nor the request query is touched.
        return;
    }
    gravaClausula25();
    if (m_abasOrdem && m_abaMonitoramento)
        m_abasOrdem->setTabVisible(m_abasOrdem->indexOf(m_abaMonitoramento), true);
    reabreSolicitacoes();
}

// Sets the captions from the current row alone, which after a reopening is the newest request. A
// property that is both main and receiving changes both buttons; a row that belongs to neither
// leaves the captions as they were.
void MonitoramentoOrdem::AtualizaBotoesMonitoramento()
{
    if (!m_solicitacoes->isActive() || m_solicitacoes->isEmpty())
        return;
    const QString legenda = legendaBotaoMonitoramento(m_solicitacoes->fieldByName(QStringLiteral("ID_MONITORAMENTO")).value());
    if (m_solicitacoes->fieldByName(QStringLiteral("propriedade_principal")).asInteger() == 1 && btnIntegracaoNicePlanet)
        btnIntegracaoNicePlanet->setText(legenda);
    if (m_solicitacoes->fieldByName(QStringLiteral("propriedade_recebimento")).asInteger() == 1 && btnSolicitacaoReceb)
        btnSolicitacaoReceb->setText(legenda);
}

// Returns true when the order may go on: the integration is off, the number is not compulsory, or
// some number is filled in. Only blankness is tested, not the form of the number.
bool MonitoramentoOrdem::ValidaNumeroMonitoramento()
{
    if (!integracaoAtiva() || parametro("OBRIGAT_NUMERO_MONITORAMENTO") != 1)
        return true;
    // The field's text is preferred to the record because it holds what the user has typed even if
    // that has not reached the record yet.
    const QString numero = DBEdtNumeroTAC ? DBEdtNumeroTAC->text() : valorOrdem("NUMERO_MONITORAMENTO_TAC").toString();
    if (!numero.trimmed().isEmpty())
        return true;
    Messages::warning(QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" "), m_editor.janela);
    return false;
}

// Makes a new client for each click. The optional preparaCliente hook runs before the client is
// used, so its owner can adjust every client made here.
std::unique_ptr<integrations::tNicePlanetAPI> MonitoramentoOrdem::novoCliente()
{
    auto cliente = std::make_unique<integrations::tNicePlanetAPI>(framework::DataBase());
    if (preparaCliente)
        preparaCliente(*cliente);
    return cliente;
}

// Looks up the property's CAR number, which each request by property must carry. Without one the
// user is warned and abortSilently ends the click, so callers need not test the result.
QVariant MonitoramentoOrdem::carDaPropriedade(const QVariant &propriedade)
{
    const QVariant car = framework::BuscaValor(QStringLiteral("XARVO_PEC.PROPRIEDADE_RURAL"), QStringLiteral("NUMERO_CAR"),
                                               QStringLiteral("ID_PROPRIEDADE_RURAL"), QString(), propriedade);
    if (car.isNull() || car.toString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!"),
                          m_editor.janela);
        platform::ui::abortSilently();
    }
    return car;
}

// Serves the three request buttons. It consults the request in progress when the button's own
// property has one in the list, and otherwise starts a new one; bNovaSolicitacao always starts a
// new one.
void MonitoramentoOrdem::btnIntegracaoNicePlanetClick(QToolButton *Sender)
{
    // Declared outside both parts so that the final part can release the client even when the body
    // was cut short.
    std::unique_ptr<integrations::tNicePlanetAPI> cliente;
    comFim(
        [&] {
            Query &ordem = *m_editor.ordem;
            // Posts what is being typed, so that the property and order values read below are the
            // current ones, then reopens the edit for the user.
            if (ordem.state() == Query::State::Edit || ordem.state() == Query::State::Insert) {
                ordem.post();
                ordem.edit();
            }
            gravaClausula25();
            cliente = novoCliente();
            reabreSolicitacoes();

            const QVariant principal = valorOrdem("ID_PROPRIEDADE_RURAL");
            const QVariant recebimento = valorOrdem("ID_PROPRIEDADE_RURAL_RECEB");
            // List 26 is emptied first so that no property of an earlier click stays in it. With
            // main property 10 and receiving 12, bNovaSolicitacao writes both, the receiving
            // button only 12 and the panel's button only 10.
            framework::ApagaClausulaIn(26);
            QVariant propriedade;
            if (Sender == bNovaSolicitacao) {
                framework::GravaClausulaIn(26, principal.toDouble());
                if (!vazio(recebimento))
                    framework::GravaClausulaIn(26, recebimento.toDouble());
            } else {
                propriedade = Sender == btnSolicitacaoReceb ? recebimento : principal;
                if (!vazio(propriedade))
                    framework::GravaClausulaIn(26, propriedade.toDouble());
            }

            // In progress means status 0 or 1. The isNull test is needed because 0 is a real
            // status, and a row without one must not pass for open.
            const bool emAndamento = !m_solicitacoes->isEmpty()
                                     && m_solicitacoes->fieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).asInteger() <= 1
                                     && !m_solicitacoes->fieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).isNull();
            // locate stands last because it moves the current row: it runs only when the other
            // conditions hold, and consulta then works on the row it found.
            if (emAndamento && Sender != bNovaSolicitacao && !vazio(propriedade)
                && m_solicitacoes->locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), propriedade))
                consulta(*cliente, propriedade);
            else
                novaSolicitacao(*cliente, Sender);
        },
        [&] {
            // Also reached when the user cancels the dialog or a warning ends the click, so the
            // list and captions match the stored rows in every case.
            cliente.reset();
            reabreSolicitacoes();
            AtualizaBotoesMonitoramento();
        });
}

// Asks for the state of the request in the current row, which the caller must have located, and
// stores the answer in that row.
void MonitoramentoOrdem::consulta(integrations::tNicePlanetAPI &cliente, const QVariant &propriedade)
{
    const QVariant car = carDaPropriedade(propriedade);
    Query &s = *m_solicitacoes;
    const TMonitoramento r = cliente.obterMonitoramento(
        car.toString(), m_editor.parametroCompra->fieldByName(QStringLiteral("NICEPLANET_CODIGO_UNIDADE")).asString(),
        valorOrdem("Número Ordem Compra").toString(), s.fieldByName(QStringLiteral("ID_SOLICITACAO")).asString(), true,
        valorOrdem("PRIORIDADE_SOLICITACAO").toString(), QStringLiteral(" "), propriedade.toString());
    // An answer without a request id has nothing to store, and the row stays as it was.
    if (r.idSolicitacao.isEmpty())
        return;
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    s.edit();
    s.fieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).setValue(codigo(r.status_solicitacao));
    s.fieldByName(QStringLiteral("descricao_solicitacao")).setValue(r.status_solicitacao_descricao);
    s.fieldByName(QStringLiteral("ID_SOLICITACAO")).setValue(r.idSolicitacao);
    s.fieldByName(QStringLiteral("MENSAGEM")).setValue(r.smessage);
    // The list also brings requests of the property that have no order; consulting one from here
    // ties it to this order.
    if (s.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).isNull())
        s.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(valorOrdem("Número Ordem Compra"));
    // Status "2" is the answered request, and only it brings a conclusion date and a verdict. With
    // "1", for example, just the situation, description, id and message change.
    if (r.status_solicitacao == QLatin1String("2")) {
        s.fieldByName(QStringLiteral("DATA_CONCLUSAO")).setValue(data(r.data_conclusao));
        s.fieldByName(QStringLiteral("ID_MONITORAMENTO")).setValue(r.monitoramento.isEmpty() ? QVariant() : QVariant(r.monitoramento));
        s.fieldByName(QStringLiteral("SITUACAO_MONITORAMENTO")).setValue(codigo(r.status_monitoramento));
        s.fieldByName(QStringLiteral("descricao_monitoramento")).setValue(r.status_monitoramento_descricao);
        gravaVeredito(s, r);
        defineOrdem("NUMERO_MONITORAMENTO_TAC", r.monitoramento);
        gravaOrdem();
    }
    // This post fires afterPost, which writes the row in its own transaction.
    s.post();
}

// Runs the priority dialog, checks that the chosen property has no pending request, sends the new
// one and appends it to the list. Each refusal ends the click before the service is called.
void MonitoramentoOrdem::novaSolicitacao(integrations::tNicePlanetAPI &cliente, QToolButton *Sender)
{
    Q_UNUSED(Sender);
    auto &dialogo = dialogoPrioridade();
    // The dialog starts from the priority stored on the order; a null one becomes 0.
    dialogo.definePrioridade(valorOrdem("PRIORIDADE_SOLICITACAO").toInt());
    platform::ui::ModalRunner::run(dialogo);
    if (!dialogo.vConfirmaSolicitacao)
        platform::ui::abortSilently();
    const int prioridade = dialogo.prioridade();
    const QString observacao = dialogo.observacao();
    const QVariant propriedade = dialogo.propriedade();
    // The chosen priority goes onto the order's record but is not posted here; it is saved with
    // the order's next post.
    defineOrdem("PRIORIDADE_SOLICITACAO", prioridade);
    const QVariant car = carDaPropriedade(propriedade);
    // A request of the property still with the service (open or under
    // analysis) is not sent twice; one that ended without a monitoring
    // (insufficient data) does not stop a new one.
    Query &s = *m_solicitacoes;
    // Reads the rows by index, so the current row does not move and the detail query is not
    // reopened for each of them.
    for (int row = 0; row < s.recordCount(); ++row) {
        const auto valor = [&](const char *campo) { return s.valueAt(row, s.fieldIndex(QString::fromLatin1(campo))); };
        // Ids are compared as text because the dialog and the query may hold them in different
        // types. For property 10, a row with status 1 and no monitoring number stops the request;
        // one with status 3 lets it through.
        if (valor("ID_PROPRIEDADE_RURAL").toString() == propriedade.toString() && valor("ID_MONITORAMENTO").isNull()
            && !valor("SITUACAO_SOLICITACAO").isNull() && valor("SITUACAO_SOLICITACAO").toInt() <= 1) {
            Messages::warning(QStringLiteral("Operação não permitida! Já existe uma Solicitação Pendente"), m_editor.janela);
            platform::ui::abortSilently();
        }
    }
    // The empty request id is what sets this call apart from consulta, which passes the id already
    // stored.
    const TMonitoramento r = cliente.obterMonitoramento(
        car.toString(), m_editor.parametroCompra->fieldByName(QStringLiteral("NICEPLANET_CODIGO_UNIDADE")).asString(),
        valorOrdem("Número Ordem Compra").toString(), QString(), true, QString::number(prioridade), observacao,
        propriedade.toString());
    // No status, or request id "0", means there is no request to record. An empty id that comes
    // with a status is still recorded, with a null id.
    if (r.status_solicitacao.isEmpty() || r.idSolicitacao == QLatin1String("0"))
        return;
    // append fires afterInsert, which fills the key, the order number and the user before the
    // answer's fields are set.
    s.append();
    s.fieldByName(QStringLiteral("ID_SOLICITACAO")).setValue(r.idSolicitacao.isEmpty() ? QVariant() : QVariant(r.idSolicitacao));
    s.fieldByName(QStringLiteral("descricao_solicitacao")).setValue(r.status_solicitacao_descricao);
    s.fieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).setValue(codigo(r.status_solicitacao));
    s.fieldByName(QStringLiteral("DATA_SOLICITACAO")).setValue(framework::DataHoraServidor());
    s.fieldByName(QStringLiteral("MENSAGEM")).setValue(r.smessage);
    s.fieldByName(QStringLiteral("SITUACAO_MONITORAMENTO")).setValue(codigo(r.status_monitoramento));
    s.fieldByName(QStringLiteral("descricao_monitoramento")).setValue(r.status_monitoramento_descricao);
    gravaVeredito(s, r);
    // The property comes from the dialog, not from the answer; the list's flags and the pending
    // check both depend on it.
    s.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(propriedade);
    s.post();
}

// Refreshes the selected request from the service and then copies its monitoring number to the
// order.
void MonitoramentoOrdem::btnAtualizaSolicitacaoClick()
{
    std::unique_ptr<integrations::tNicePlanetAPI> cliente;
    QVariant atual;
    comFim(
        [&] {
            cliente = novoCliente();
            Query &s = *m_solicitacoes;
            // This return leaves only the body; the final part still runs and reloads the list.
            if (!s.isActive() || s.isEmpty())
                return;
            // The key, the request id and the property flag are read before the edit and post
            // below, and the key lets the final part return to this row after the reopening.
            atual = s.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).value();
            const QString solicitacao = s.fieldByName(QStringLiteral("ID_SOLICITACAO")).asString();
            const bool principal = s.fieldByName(QStringLiteral("propriedade_principal")).asInteger() == 1;
            if (!solicitacao.isEmpty()) {
                const TMonitoramento r = cliente->obterMonitoramento(
                    valorOrdem("NUMERO_CAR").toString(),
                    m_editor.parametroCompra->fieldByName(QStringLiteral("NICEPLANET_CODIGO_UNIDADE")).asString(),
                    valorOrdem("Número Ordem Compra").toString(), solicitacao, true,
                    valorOrdem("PRIORIDADE_SOLICITACAO").toString(), QStringLiteral(" "), QStringLiteral("0"));
                if (!r.idSolicitacao.isEmpty()) {
                    if (m_editor.ordem->state() == Query::State::Browse)
                        m_editor.ordem->edit();
                    s.edit();
                    s.fieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).setValue(codigo(r.status_solicitacao));
                    s.fieldByName(QStringLiteral("descricao_solicitacao")).setValue(r.status_solicitacao_descricao);
                    s.fieldByName(QStringLiteral("MENSAGEM")).setValue(r.smessage);
                    if (r.status_solicitacao == QLatin1String("2")) {
                        s.fieldByName(QStringLiteral("DATA_CONCLUSAO")).setValue(data(r.data_conclusao));
                        s.fieldByName(QStringLiteral("ID_MONITORAMENTO"))
                            .setValue(r.monitoramento.isEmpty() ? QVariant() : QVariant(r.monitoramento));
                        s.fieldByName(QStringLiteral("SITUACAO_MONITORAMENTO")).setValue(codigo(r.status_monitoramento));
                        s.fieldByName(QStringLiteral("descricao_monitoramento")).setValue(r.status_monitoramento_descricao);
                    }
                    s.post();
                }
            }
            // The number is read from the table and not from the answer, so one stored earlier is
            // found even when the service returned nothing this time. max skips nulls and gives
            // null when no row has a number.
            const QVariant monitoramento = framework::DataBase().scalar(
                QStringLiteral("SELECT max(ID_MONITORAMENTO) FROM XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO"
                               " WHERE ID_ORDEM_COMPRA_GADO = $1 AND ID_SOLICITACAO = $2"),
                {valorOrdem("Número Ordem Compra"), solicitacao});
            // Without a number the order is neither changed nor saved.
            if (monitoramento.isNull())
                return;
            gravaOrdem();
            // The flag of the selected row picks the order's column: 1 goes to the main property's
            // number, anything else to the receiving one's. The save that follows is needed
            // because defineOrdem does not post.
            defineOrdem(principal ? "NUMERO_MONITORAMENTO_TAC" : "NUMERO_MONIT_TAC_RECEB", monitoramento.toString());
            gravaOrdem();
        },
        [&] {
            cliente.reset();
            reabreSolicitacoes();
            AtualizaBotoesMonitoramento();
            // Selecting the row again comes after the captions, which are therefore taken from the
            // newest request. The key is null when the list was empty or the body failed before
            // reading it, and then the first row stays current.
            if (!atual.isNull())
                m_solicitacoes->locate(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"), atual);
        });
}

} // namespace purchase_orders
