/*
 * Lists the carcass weighings of one lot in a grid, lets the user correct species, grading and
 * quality from lists, and closes the lot's weighing. Showing the form reads the band B setting and
 * opens the lists, then abrePesagens loads the weighings. Corrections stay cached in m_pesagens
 * until B_ConfirmaClick gathers the rows and hands them to confirmaReclassificacao, after which
 * the grid is read again. Closing the lot may first pass through the dead-animals dialog, and it
 * discards corrections that were not confirmed.
 */
#include "U_ReclassificacaoPesagens.h"

#include "U_LoteAbateQuantidadeMortos.h"
#include "listadelegate.h"
#include "reclassificacao.h"
#include "recusa.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::ui::Messages;

namespace purchase_orders::weighing {

namespace {

const char *const Contexto = "TF_ReclassificacaoPesagens";

// The grid's columns: field, title, editable.
struct Coluna {
    // Must match a column name or alias in SqlPesagens, because the grid, the titles and the
    // formats look fields up by it.
    const char *campo;
    const char *titulo;
    bool editavel;
};
// The order here is the order on screen. A column marked editable also needs an entry in the
// ListaDelegate map built in the constructor, which supplies its choices.
const Coluna Colunas[] = {
    {"SEQ", "Seq.", false},
    {"ESPECIE_A", "Espécie", true},
    {"TIPIFICACAO_A", "Tipificação", true},
    {"QUALIDADE_A", "Qualidade", true},
    {"PESO_A", "Peso Banda A", false},
    {"TIPIFICACAO_B", "Tipificação", true},
    {"QUALIDADE_B", "Qualidade", true},
    {"PESO_B", "Peso Banda B", false},
    {"PESO_TOTAL", "Peso Total", false},
    {"CLASSIFICACAO", "Classificação Pesagem", false},
};

const QStringList SqlPesagens = {
    QStringLiteral("SELECT COALESCE(R.SEQUENCIA_ABATE, row_number() OVER (ORDER BY C.ID_CARCACA_PESAGEM)) AS SEQ,"),
    QStringLiteral("       C.ID_CARCACA_PESAGEM, C.ID_ESPECIE_GADO AS ESPECIE_A,"),
    QStringLiteral("       C.ID_ESPECIE_GADO || '-' || E.DESCRICAO AS DESCRICAO_ESPECIE,"),
    QStringLiteral("       C.ID_TIPIFICACAO_GADO AS TIPIFICACAO_A, C.ID_QUALIDADE_CARCACA AS QUALIDADE_A, C.PESO1 AS PESO_A,"),
    QStringLiteral("       C.ID_TIPIFICACAO_GADO_B AS TIPIFICACAO_B, C.ID_QUALIDADE_CARCACA_B AS QUALIDADE_B, C.PESO2 AS PESO_B,"),
    QStringLiteral("       COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS PESO_TOTAL,"),
    QStringLiteral("       C.ID_CLASSIFICACAO_PESAGEM AS CLASSIFICACAO, C.ID_ESPECIE_GADO, C.ID_TIPIFICACAO_GADO,"),
    QStringLiteral("       C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO_B, C.ID_QUALIDADE_CARCACA_B,"),
    QStringLiteral("       C.ID_CLASSIFICACAO_PESAGEM, C.ID_LOTE_ABATE,"),
    QStringLiteral("       count(*) OVER () AS \"Pesadas\","),
    QStringLiteral("       count(*) FILTER (WHERE C.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_MORTOS) OVER () AS QUANTIDADE_MORTOS_VIAGEM,"),
    QStringLiteral("       count(*) FILTER (WHERE C.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_SEQUESTRO) OVER () AS QUANTIDADE_MORTOS_SEQUESTRO,"),
    QStringLiteral("       COALESCE(sum(COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0))"),
    QStringLiteral("                FILTER (WHERE C.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_MORTOS) OVER (), 0) AS PESO_MORTOS_VIAGEM,"),
    QStringLiteral("       COALESCE(sum(COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0))"),
    QStringLiteral("                FILTER (WHERE C.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_SEQUESTRO) OVER (), 0) AS PESO_MORTOS_SEQUESTRO,"),
    QStringLiteral("       (SELECT COALESCE(sum(LC.QUANTIDADE_MORTO), 0) FROM XARVO_PEC.LOTE_ABATE_CURRAL LC"),
    QStringLiteral("         WHERE LC.ID_LOTE_ABATE = C.ID_LOTE_ABATE) AS QUANTIDADE_MORTO,"),
    QStringLiteral("       O.CODIGO_EMPRESA, L.DATA_ENCERRAMENTO, L.ID_ORDEM_COMPRA_GADO"),
    QStringLiteral("  FROM XARVO_PEC.CARCACA_PESAGEM C"),
    QStringLiteral("  JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = C.ID_LOTE_ABATE"),
    QStringLiteral("  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
    QStringLiteral("  LEFT JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"),
    QStringLiteral("  LEFT JOIN XARVO_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"),
    QStringLiteral("  LEFT JOIN XARVO_PEC.REGISTRO_ABATE R ON R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM"),
    QStringLiteral(" WHERE C.ID_LOTE_ABATE = CAST(:ID_LOTE_ABATE AS integer)"),
    QStringLiteral(" ORDER BY SEQ"),
};

// Builds a lookup query but leaves it closed; showEvent opens three of them and abrePesagens opens
// the classification list.
std::unique_ptr<Query> lista(const QString &nome, const QString &sql)
{
    auto q = std::make_unique<Query>(framework::DataBase());
    q->setObjectName(nome);
    q->setSqlText(sql);
    return q;
}

} // namespace

TF_ReclassificacaoPesagens::TF_ReclassificacaoPesagens(const QVariant &idLote, QWidget *parent)
    : TF_Single_Form5(parent)
    , m_idLote(idLote)
{
    setObjectName(QStringLiteral("F_ReclassificacaoPesagens"));
    setCaption(Contexto, "Reclassificação Pesagens");
    B_Confirma = addToolButton("B_Confirma", Contexto, "&Confirmar Alterações", "Confirma as alterações das pesagens",
                               ToolBar1->actions().value(0));
    // The actions are read again because B_Confirma has joined the toolbar by now. QList::value
    // returns null for a missing index, so a short toolbar does not fail here.
    btnEncerrarLote = addToolButton("btnEncerrarLote", Contexto, "&Encerrar Lote", "Encerra a pesagem do lote",
                                    ToolBar1->actions().value(1));
    platform::ui::connectGuarded(B_Confirma, &QToolButton::clicked, this, [this] { B_ConfirmaClick(); });
    platform::ui::connectGuarded(btnEncerrarLote, &QToolButton::clicked, this, [this] { btnEncerrarLoteClick(); });

    m_pesagens = std::make_unique<Query>(framework::DataBase());
    m_pesagens->setObjectName(QStringLiteral("Q_Pesagens"));
    m_pesagens->setSql(SqlPesagens);
    // The cache only holds the corrections. No update statement is set for this query, as the
    // writing is done by confirmaReclassificacao.
    m_pesagens->setCachedUpdates(true);
    // Hooked up before the first open, so titles, formats and the state of the close button are
    // set from the start.
    m_pesagens->events().afterOpen = [this](Query &) { Q_PesagensAfterOpen(); };
    m_especie = lista(QStringLiteral("Q_Especie"),
                      QStringLiteral("SELECT ID_ESPECIE_GADO, DESCRICAO FROM XARVO_PEC.ESPECIE_GADO WHERE ATIVO = 1"
                                     " ORDER BY ID_ESPECIE_GADO"));
    m_tipificacao = lista(QStringLiteral("Q_Tipificacao"),
                          QStringLiteral("SELECT ID_TIPIFICACAO_GADO, DESCRICAO FROM XARVO_PEC.TIPIFICACAO_GADO"
                                         " WHERE ATIVO = 1 ORDER BY ID_TIPIFICACAO_GADO"));
    m_qualidade = lista(QStringLiteral("Q_Qualidade"),
                        QStringLiteral("SELECT ID_QUALIDADE_CARCACA, DESCRICAO FROM XARVO_PEC.QUALIDADE_CARCACA"
                                       " ORDER BY ID_QUALIDADE_CARCACA"));
    // Classifications belong to a company, so this list can open only once the lot's company is
    // known.
    m_classificacao = lista(QStringLiteral("Q_Classificacao"),
                            QStringLiteral("SELECT ID_CLASSIFICACAO_PESAGEM, DESCRICAO FROM XARVO_PEC.CLASSIFICACAO_PESAGEM"
                                           " WHERE ATIVO = 1 AND CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)"
                                           " ORDER BY ID_CLASSIFICACAO_PESAGEM"));

    auto *layout = new QVBoxLayout(clientArea());
    // Hidden except while B_ConfirmaClick is storing the weighings.
    pnlmensagem = new QLabel(QStringLiteral("... Aguarde atualizando registros para precificação do lote"), clientArea());
    pnlmensagem->setObjectName(QStringLiteral("pnlmensagem"));
    pnlmensagem->setAlignment(Qt::AlignCenter);
    pnlmensagem->hide();
    layout->addWidget(pnlmensagem);
    CXG_PesagensDBTV = new platform::ui::QueryGrid(m_pesagens.get(), clientArea());
    CXG_PesagensDBTV->setObjectName(QStringLiteral("CXG_PesagensDBTV"));
    QStringList campos;
    QStringList somenteLeitura;
    // Splits the column table into the model's two lists, so a column's place and its read-only
    // state are changed in one spot.
    for (const Coluna &c : Colunas) {
        campos << QString::fromLatin1(c.campo);
        if (!c.editavel)
            somenteLeitura << QString::fromLatin1(c.campo);
    }
    CXG_PesagensDBTV->queryModel()->setColumns(campos);
    CXG_PesagensDBTV->queryModel()->setReadOnlyFields(somenteLeitura);
    CXG_PesagensDBTV->queryModel()->setEditable(true);
    // Links each list column to its lookup query and the message for a missing value. Both bands
    // share the grading and quality queries. The pointers are borrowed from the form's members.
    // CLASSIFICACAO has a list although its column is read-only.
    m_listas = new ListaDelegate(
        {{QStringLiteral("ESPECIE_A"),
          {m_especie.get(), QStringLiteral("Espécie é um campo obrigatório. Por favor, verifique!")}},
         {QStringLiteral("TIPIFICACAO_A"),
          {m_tipificacao.get(), QStringLiteral("Tipificação é um campo obrigatório. Por favor, verifique!")}},
         {QStringLiteral("QUALIDADE_A"),
          {m_qualidade.get(), QStringLiteral("Qualidade é um campo obrigatório. Por favor, verifique!")}},
         {QStringLiteral("TIPIFICACAO_B"),
          {m_tipificacao.get(), QStringLiteral("Tipificação é campo obrigatório. Por favor, verifique!")}},
         {QStringLiteral("QUALIDADE_B"),
          {m_qualidade.get(), QStringLiteral("Qualidade é um campo obrigatório. Por favor, verifique!")}},
         {QStringLiteral("CLASSIFICACAO"),
          {m_classificacao.get(),
           QStringLiteral("Classificação da Pesagem é um campo obrigatório. Por favor, verifique!")}}},
        CXG_PesagensDBTV);
    // A Qt view does not take ownership of its delegate, which is why the grid is passed to the
    // delegate as its last argument.
    CXG_PesagensDBTV->setItemDelegate(m_listas);
    layout->addWidget(CXG_PesagensDBTV, 1);
    resize(1120, 480);
}

TF_ReclassificacaoPesagens::~TF_ReclassificacaoPesagens() = default;

// Loads the data at showing rather than in the constructor. The band B flag must be read before
// abrePesagens, which hides columns by it; a missing parameter row converts to 0 and so counts as
// off. The lists are closed and reopened so that a new showing picks up changed entries.
void TF_ReclassificacaoPesagens::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    platform::ui::guarded([this] {
        m_bandaB = framework::DataBase()
                       .scalar(QStringLiteral("SELECT UTILIZA_DESCLASSIFICACAO_BANDA FROM XARVO_PEC.PARAMETROS"
                                              " WHERE CODIGO_EMPRESA = $1"),
                               {framework::RetornaEmpresa()})
                       .toInt()
                   == 1;
        for (Query *q : {m_especie.get(), m_tipificacao.get(), m_qualidade.get()}) {
            q->close();
            q->open();
        }
        abrePesagens();
    });
}

// Reloads the weighings and the classification list of the lot's company. It runs at each showing
// and again after a successful confirmation.
void TF_ReclassificacaoPesagens::abrePesagens()
{
    m_pesagens->close();
    m_pesagens->setParam(QStringLiteral("ID_LOTE_ABATE"), m_idLote);
    m_pesagens->open();
    m_classificacao->close();
    m_classificacao->setParam(QStringLiteral("CODIGO_EMPRESA"),
                              leLoteReclassificacao(framework::DataBase(), m_idLote).codigoEmpresa);
    m_classificacao->open();
    // Band B is graded only where the company grades both half carcasses.
    auto *model = CXG_PesagensDBTV->queryModel();
    // Positions are looked up by field name, so reordering the column table does not hide the
    // wrong column.
    CXG_PesagensDBTV->setColumnHidden(model->columnOf(QStringLiteral("TIPIFICACAO_B")), !m_bandaB);
    CXG_PesagensDBTV->setColumnHidden(model->columnOf(QStringLiteral("QUALIDADE_B")), !m_bandaB);
    // Comes last because the widths depend on the rows just loaded and the columns left visible.
    CXG_PesagensDBTV->resizeColumnsToContents();
}

// Applies the titles and two-decimal weight formats after each opening, and allows closing the lot
// only while it has no closing date.
void TF_ReclassificacaoPesagens::Q_PesagensAfterOpen()
{
    Query &q = *m_pesagens;
    for (const Coluna &c : Colunas)
        q.fieldByName(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
    for (const char *campo : {"PESO_A", "PESO_B", "PESO_TOTAL"})
        q.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    // The date is read from the lot itself rather than from the current row, since a lot without
    // weighings returns no rows.
    btnEncerrarLote->setEnabled(leLoteReclassificacao(q.session(), m_idLote).dataEncerramento.isNull());
}

// Asks before losing work, either a row still being edited or corrections waiting in the cache.
// Anything but a Yes keeps the form open, and with nothing pending it closes without a question.
void TF_ReclassificacaoPesagens::closeEvent(QCloseEvent *event)
{
    if (m_pesagens->isActive() && (m_pesagens->state() != Query::State::Browse || m_pesagens->updatesPending())
        && Messages::confirmation(QStringLiteral("As alterações realizadas não serão salvas. Deseja realmente sair?"),
                                  platform::ui::MessageButtons::YesNo, this)
               != platform::ui::mrYes) {
        event->ignore();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

// Collects the rows of the grid, changed or not, and stores them in one call. Success reloads the
// grid, while a refusal leaves it as the user had it.
void TF_ReclassificacaoPesagens::B_ConfirmaClick()
{
    Query &q = *m_pesagens;
    // A row still in edit must be posted first, or the last correction would not be settled when
    // the loop moves through the rows.
    if (q.state() != Query::State::Browse)
        q.post();
    // The loop moves the current row, so the grid is locked until the storing has ended.
    CXG_PesagensDBTV->setEnabled(false);
    std::vector<PesagemReclassificada> pesagens;
    QVariant empresa;
    for (q.first(); !q.eof(); q.next()) {
        PesagemReclassificada p;
        p.id = q.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value();
        p.especie = q.fieldByName(QStringLiteral("ESPECIE_A")).value();
        // The description comes from the list, by the species now chosen. DESCRICAO_ESPECIE in the
        // row was read with the stored species and would still name the old one after a change.
        p.descricaoEspecie = m_listas->descricao(QStringLiteral("ESPECIE_A"), p.especie);
        p.tipificacaoA = q.fieldByName(QStringLiteral("TIPIFICACAO_A")).value();
        p.qualidadeA = q.fieldByName(QStringLiteral("QUALIDADE_A")).value();
        // Hidden band-B columns hold the stored values: they are written back as they are.
        p.tipificacaoB = q.fieldByName(QStringLiteral("TIPIFICACAO_B")).value();
        p.qualidadeB = q.fieldByName(QStringLiteral("QUALIDADE_B")).value();
        p.pesoTotal = q.fieldByName(QStringLiteral("PESO_TOTAL")).value().toDouble();
        // The company comes from the lot's purchase order, so it is the same on each row and
        // keeping the last one is enough.
        empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        pesagens.push_back(p);
    }
    // Without rows the loop never sets the company, so it is taken from the lot.
    if (empresa.isNull())
        empresa = leLoteReclassificacao(q.session(), m_idLote).codigoEmpresa;
    pnlmensagem->show();
    // A Recusa is shown with its own text and turned into a silent abort, which makes guarded
    // return false without a second message. Since guarded returns in both cases, the lines after
    // it hide the notice and unlock the grid either way.
    const bool ok = platform::ui::guarded([&] {
        try {
            confirmaReclassificacao(q.session(), m_idLote, empresa, pesagens);
        } catch (const Recusa &r) {
            Messages::error(r.mensagem(), this);
            platform::ui::abortSilently();
        }
    });
    pnlmensagem->hide();
    CXG_PesagensDBTV->setEnabled(true);
    // A refused or failed confirmation keeps the user's corrections in the
    // grid (the database has none of them); a stored one is read back.
    if (!ok)
        return;
    Messages::information(QStringLiteral("Carcaças Abatidas atualizadas com Sucesso!"), this);
    // The cached corrections are now in the database, so they are dropped before the rows are read
    // again.
    q.cancelUpdates();
    abrePesagens();
}

// Closes the weighing after a question, a fresh look at the closing date and, where the company
// asks for it, the confirmation of dead animals. An exception from encerraPesagem skips the last
// two lines, so the form stays open with its corrections.
void TF_ReclassificacaoPesagens::btnEncerrarLoteClick()
{
    if (Messages::confirmation(QStringLiteral("Deseja Encerrar o Lote?"), platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    auto &db = framework::DataBase();
    // Read again at the click, because the lot may have been closed elsewhere since the grid was
    // opened.
    const LoteReclassificacao lote = leLoteReclassificacao(db, m_idLote);
    if (!lote.dataEncerramento.isNull()) {
        Messages::warning(QStringLiteral("Atenção!\rEste Lote já foi encerrado."), this, QStringLiteral("Atenção"));
        return;
    }
    // Starts true so that a company that does not report dead animals goes straight to closing.
    bool confirmado = true;
    const bool informaMortos = db.scalar(QStringLiteral("SELECT INFORMAR_ANIMAIS_MORTOS FROM XARVO_PEC.PARAMETROS"
                                                        " WHERE CODIGO_EMPRESA = $1"),
                                         {lote.codigoEmpresa})
                                   .toInt()
        == 1;
    if (informaMortos) {
        const Query &p = *m_pesagens;
        // A lot without weighings has no current row to read, so its counts and weights are taken
        // as zero.
        auto valor = [&](const char *campo) {
            return p.isEmpty() ? QVariant(0) : p.fieldByName(QString::fromUtf8(campo)).value();
        };
        // The transit count is the sum recorded for the lot's pens, whereas the sequestration
        // count and both weights come from weighings whose band A grading matches the company's
        // parameters.
        const int mortosViagem = valor("QUANTIDADE_MORTO").toInt();
        const int mortosSequestro = valor("QUANTIDADE_MORTOS_SEQUESTRO").toInt();
        const double pesoViagem = valor("PESO_MORTOS_VIAGEM").toDouble();
        const double pesoSequestro = valor("PESO_MORTOS_SEQUESTRO").toDouble();
        TF_LoteAbateQuantidadeMortos mortos(this);
        Query &t = mortos.abreLote(m_idLote);
        // The row must be in edit before its fields are written, and the fields must be filled
        // before AlteraRegistro hands them to the user. With 2 and 1 animals the dialog opens on a
        // total of 3.
        t.edit();
        t.fieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).setValue(mortosViagem);
        t.fieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).setValue(mortosSequestro);
        t.fieldByName(QStringLiteral("TOTAL_MORTOS")).setValue(mortosViagem + mortosSequestro);
        t.fieldByName(QStringLiteral("PESO_MORTOS_VIAGEM")).setValue(pesoViagem);
        t.fieldByName(QStringLiteral("PESO_MORTOS_SEQUESTRO")).setValue(pesoSequestro);
        t.fieldByName(QStringLiteral("PESO_TOTAL_MORTOS")).setValue(pesoViagem + pesoSequestro);
        // Company and weighed heads are not displayed; the dialog's check before posting reads
        // them from the row.
        t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(lote.codigoEmpresa);
        t.fieldByName(QStringLiteral("QTDE_PESADAS")).setValue(valor("Pesadas"));
        mortos.AlteraRegistro(t);
        // Stays false when the user leaves the dialog without a save that passed the checks, and
        // the lot then remains open.
        confirmado = mortos.vConfirmado;
    }
    if (!confirmado)
        return;
    encerraPesagem(db, m_idLote, lote.codigoEmpresa);
    // Clears unconfirmed corrections so that closeEvent finds nothing pending and does not ask
    // about them.
    m_pesagens->cancelUpdates();
    close();
}

// The dialog lives on the stack, so it and the queries it owns are released as soon as the modal
// run returns.
void abreReclassificacao(const QVariant &idLote, QWidget *parent)
{
    TF_ReclassificacaoPesagens dialogo(idLote, parent);
    platform::ui::ModalRunner::run(dialogo);
}

} // namespace purchase_orders::weighing
