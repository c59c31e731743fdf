/*
 * Shows what was received for an order and links the order to a receiving order. Two queries form
 * a master and detail pair: abre loads the receivings of the current order, and each move in them
 * reloads the cattle by species. The link side works on the order row, while the database routines
 * do the linking; the button's caption holds which of the two actions comes next. The page has to
 * be built before the link methods run with the panel in use, since they touch its widgets, and
 * AtualizaVinculoRecebimento has to refresh the caption before VinculaOrdemRecebimento acts on it.
 */
#include "recebimentoordem.h"

#include "database.h"
#include "globalroutines.h"
#include "pesquisaeditor.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include "controls.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::ui::Messages;

namespace purchase_orders {

namespace {

// These captions are also state: VinculaOrdemRecebimento compares the button's text with Desfazer
// to choose between linking and unlinking. Set the button's text from these constants alone, or
// the comparison fails and an unlink is taken for a link.
const QString Vincular = QStringLiteral("Vincular Recebimento");
const QString Desfazer = QStringLiteral("Desfazer Vínculo");

// Null, blanks and a lone zero all mean that no receiving order is given; the test is made on the
// trimmed text.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == QLatin1String("0");
}

} // namespace

// Expects the value stored in the database, not the one being edited: a number typed but not yet
// linked must still offer the link.
QString legendaVinculo(const QVariant &ordemRecebimentoGravada)
{
    return vazio(ordemRecebimentoGravada) ? Vincular : Desfazer;
}

// Prepares both queries and their events without opening them; abre does that once an order is
// there to read.
RecebimentoOrdem::RecebimentoOrdem(Editor editor, QObject *parent)
    : QObject(parent)
    , m_editor(std::move(editor))
{
    auto &db = framework::DataBase();
    m_recebimento = std::make_unique<Query>(db);
    m_recebimento->setObjectName(QStringLiteral("Q_Recebimento"));
    // The receiving's key is selected twice: as "Número" for the grid and under its own name for
    // the scroll event below. The heads are summed in a subquery, so several items do not multiply
    // the receiving's row. The origin falls back to owner and property joined by '-', which is
    // null when either is null.
    m_recebimento->setSql({
        "SELECT /*PRG# 3362*/ R.ID_RECEBIMENTO_GADO AS \"Número\", R.DATA_EMISSAO AS \"Data\",",
        "       COALESCE(XARVO_PEC.PKG_ORDEM_COMPRA_GADO_PROCEDENCIA(R.ID_ORDEM_COMPRA_GADO),",
        "                E.NOME || '-' || P.DESCRICAO) AS \"Procedência\",",
        "       R.SEQUENCIAL_TRANSPORTADORA AS sequencial_transportadora,",
        "       T.RAZAO_SOCIAL AS razao_social_transportadora, R.PLACA_CAMINHAO AS placa_caminhao,",
        "       R.CONFERENTE AS \"Conferente\", substr(R.OBSERVACAO, 1, 100) AS \"Observação\",",
        "       R.ID_RECEBIMENTO_GADO, R.ID_ORDEM_COMPRA_GADO,",
        "       (SELECT COALESCE(sum(I.QUANTIDADE), 0) FROM XARVO_PEC.ITEM_RECEBIMENTO_GADO I",
        "         WHERE I.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO) AS quantidade",
        "  FROM XARVO_PEC.RECEBIMENTO_GADO R",
        "  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO",
        "  LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN XARVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        " WHERE R.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)",
        " ORDER BY R.ID_RECEBIMENTO_GADO",
    });
    m_gado = std::make_unique<Query>(db);
    m_gado->setObjectName(QStringLiteral("Q_GadoRecebido"));
    // Items are summed by species, whatever their breed: two items of one species with 10 and 15
    // heads show as one row of 25.
    m_gado->setSql({
        "SELECT /*PRG# 3362*/ I.ID_RECEBIMENTO_GADO AS \"Código\", E.DESCRICAO AS \"Espécie Gado\",",
        "       I.ID_ESPECIE_GADO AS id_especie_gado, sum(I.QUANTIDADE) AS \"Quantidade\"",
        "  FROM XARVO_PEC.ITEM_RECEBIMENTO_GADO I",
        "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO",
        "  LEFT JOIN XARVO_PEC.RACA RA ON RA.ID_RACA = I.ID_RACA",
        " WHERE I.ID_RECEBIMENTO_GADO = CAST(:ID_RECEBIMENTO_GADO AS integer)",
        " GROUP BY I.ID_RECEBIMENTO_GADO, E.DESCRICAO, I.ID_ESPECIE_GADO",
        " ORDER BY I.ID_ESPECIE_GADO",
    });
    // The labels are applied after each open, as abre closes and reopens the query. They change
    // the heading only; code goes on using the field names.
    m_recebimento->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("Data")).setDisplayFormat(QStringLiteral("DD/MM/YYYY HH:NN"));
        q.fieldByName(QStringLiteral("razao_social_transportadora")).setDisplayLabel(QStringLiteral("Transportadora"));
        q.fieldByName(QStringLiteral("placa_caminhao")).setDisplayLabel(QStringLiteral("Placa"));
        q.fieldByName(QStringLiteral("quantidade")).setDisplayLabel(QStringLiteral("Quantidade"));
    };
    m_gado->events().afterOpen = [](Query &q) {
        // Two things are called "Código" here: the field of that name is the receiving's number,
        // while the species code merely carries it as its heading.
        q.fieldByName(QStringLiteral("id_especie_gado")).setDisplayLabel(QStringLiteral("Código"));
        q.fieldByName(QStringLiteral("Espécie Gado")).setDisplayLabel(QStringLiteral("Espécie do Gado"));
    };
    // Each receiving shows its cattle by species.
    m_recebimento->events().afterScroll = [this](Query &q) {
        m_gado->close();
        // With no receiving the parameter is null, the comparison matches nothing, and the cattle
        // grid is emptied instead of keeping the heads of an earlier order.
        m_gado->setParam(QStringLiteral("ID_RECEBIMENTO_GADO"),
                         q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).value());
        m_gado->open();
    };
}

// Defined here, where Query is a complete type: the header only declares it, and the unique_ptr
// members need the full type to delete their queries.
RecebimentoOrdem::~RecebimentoOrdem() = default;

// Builds the link panel, the receivings grid and the cattle grid, and ties them to the queries
// made in the constructor. Both grids hold plain pointers to queries owned by this object, so the
// page must not be used after it is gone.
QWidget *RecebimentoOrdem::montaPagina(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("TabSheet9"));
    auto *l = new QVBoxLayout(pagina);

    pnlOrdemRecebimento = new QFrame(pagina);
    pnlOrdemRecebimento->setObjectName(QStringLiteral("pnlOrdemRecebimento"));
    pnlOrdemRecebimento->setFrameShape(QFrame::StyledPanel);
    auto *lv = new QHBoxLayout(pnlOrdemRecebimento);
    lv->addWidget(new QLabel(QStringLiteral("Ordem Recebimento"), pnlOrdemRecebimento));
    DBEditOrdemRecebimento = new QLineEdit(pnlOrdemRecebimento);
    DBEditOrdemRecebimento->setObjectName(QStringLiteral("DBEditOrdemRecebimento"));
    DBEditOrdemRecebimento->setMaximumWidth(90);
    platform::ui::DataLink::bind(DBEditOrdemRecebimento, m_editor.ordem, QStringLiteral("ID_ORDEM_RECEBIMENTO"));
    lv->addWidget(DBEditOrdemRecebimento);
    bPesquisaOrdemRecebimento = new QToolButton(pnlOrdemRecebimento);
    bPesquisaOrdemRecebimento->setObjectName(QStringLiteral("bPesquisaOrdemRecebimento"));
    bPesquisaOrdemRecebimento->setText(QStringLiteral("..."));
    bPesquisaOrdemRecebimento->setToolTip(QStringLiteral("Pesquisar (F3)"));
    bPesquisaOrdemRecebimento->setFocusPolicy(Qt::NoFocus);
    lv->addWidget(bPesquisaOrdemRecebimento);
    DBTextOrdemRecebimento = new QLineEdit(pnlOrdemRecebimento);
    DBTextOrdemRecebimento->setObjectName(QStringLiteral("DBTextOrdemRecebimento"));
    platform::ui::DataLink::bind(DBTextOrdemRecebimento, m_editor.ordem, QStringLiteral("PROCEDENCIA_ORDEM_RECEBIMENTO"));
    framework::HabilitaEdicao(DBTextOrdemRecebimento, false);
    lv->addWidget(DBTextOrdemRecebimento, 1);
    b_vincularOrdemRecebimento = new QToolButton(pnlOrdemRecebimento);
    b_vincularOrdemRecebimento->setObjectName(QStringLiteral("b_vincularOrdemRecebimento"));
    b_vincularOrdemRecebimento->setText(Vincular);
    b_vincularOrdemRecebimento->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lv->addWidget(b_vincularOrdemRecebimento);
    l->addWidget(pnlOrdemRecebimento);

    auto *recebimentos = new QGroupBox(QStringLiteral("Recebimento / Procedência"), pagina);
    auto *lr = new QVBoxLayout(recebimentos);
    grdRecebimento = new platform::ui::QueryGrid(m_recebimento.get(), recebimentos);
    grdRecebimento->setObjectName(QStringLiteral("grdRecebimento"));
    // The carrier's code is read but not shown.
    grdRecebimento->queryModel()->setColumns({"Número", "Data", "Procedência", "razao_social_transportadora",
                                              "placa_caminhao", "Conferente", "quantidade"});
    grdRecebimento->queryModel()->setEditable(false);
    grdRecebimento->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdRecebimento->horizontalHeader()->setStretchLastSection(true);
    // The footer totals the heads of all receivings of the order, by field name; it needs
    // "quantidade" to stay in the statement.
    grdRecebimento->setSummary(QStringLiteral("quantidade"), {platform::ui::QueryGrid::SummaryKind::Sum,
                                                              QStringLiteral("0"), QString()});
    lr->addWidget(grdRecebimento);
    // The stretch factors share the height: 3 parts for the receivings and 2 for the cattle, while
    // the link panel keeps its natural size.
    l->addWidget(recebimentos, 3);

    auto *gado = new QGroupBox(QStringLiteral("Gado Recebido"), pagina);
    auto *lg = new QVBoxLayout(gado);
    grdGadoRecebido = new platform::ui::QueryGrid(m_gado.get(), gado);
    grdGadoRecebido->setObjectName(QStringLiteral("grdGadoRecebido"));
    grdGadoRecebido->queryModel()->setColumns({"id_especie_gado", "Espécie Gado", "Quantidade"});
    grdGadoRecebido->queryModel()->setEditable(false);
    grdGadoRecebido->horizontalHeader()->setDefaultSectionSize(160);
    grdGadoRecebido->horizontalHeader()->setStretchLastSection(true);
    lg->addWidget(grdGadoRecebido);
    l->addWidget(gado, 2);

    platform::ui::connectGuarded(bPesquisaOrdemRecebimento, &QToolButton::clicked, this,
                                 [this] { bPesquisaOrdemRecebimentoClick(); });
    auto *f3 = new QAction(DBEditOrdemRecebimento);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    f3->setShortcutContext(Qt::WidgetShortcut);
    DBEditOrdemRecebimento->addAction(f3);
    platform::ui::connectGuarded(f3, &QAction::triggered, this, [this] {
        // F3 goes through the button, so it stops working along with it when
        // AtualizaVinculoRecebimento disables the controls.
        if (bPesquisaOrdemRecebimento->isEnabled())
            bPesquisaOrdemRecebimento->click();
    });
    platform::ui::ExitHandler::set(DBEditOrdemRecebimento, [this] { DBEditOrdemRecebimentoExit(); });
    platform::ui::connectGuarded(b_vincularOrdemRecebimento, &QToolButton::clicked, this,
                                 [this] { b_vincularOrdemRecebimentoClick(); });
    return pagina;
}

// The key is read under the alias that the order statement gives it; renaming that column there
// breaks this lookup.
QVariant RecebimentoOrdem::ordem() const
{
    return m_editor.ordem->fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

void RecebimentoOrdem::defineOrdem(const char *campo, const QVariant &valor)
{
    // Writing needs an edit state. An order already in edit or insert is not switched again.
    if (m_editor.ordem->state() == Query::State::Browse)
        m_editor.ordem->edit();
    m_editor.ordem->fieldByName(QString::fromUtf8(campo)).setValue(valor);
}

// Only the value 1 turns the panel on. It is asked anew on each call, so no copy of the setting is
// kept here.
bool RecebimentoOrdem::painelVisivel() const
{
    return framework::ValorConfiguracao(QStringLiteral("UTILIZA_ORDEM_RECEBIMENTO")).toInt() == 1;
}

void RecebimentoOrdem::abre()
{
    m_recebimento->close();
    m_recebimento->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem());
    m_recebimento->open();
    // An empty result has no row to move to, so the event is run by hand to empty the cattle grid
    // as well.
    if (m_recebimento->isEmpty())
        m_recebimento->events().afterScroll(*m_recebimento);
}

// Brings the panel in line with the database: visibility, caption and whether the controls may be
// used. The result is false only for an order released for billing; where receiving orders are not
// in use it is true and nothing else is checked. The click method calls it again before acting,
// since the order may have been released or linked in the meantime.
bool RecebimentoOrdem::AtualizaVinculoRecebimento(bool Avisa)
{
    const bool visivel = painelVisivel();
    if (pnlOrdemRecebimento)
        pnlOrdemRecebimento->setVisible(visivel);
    if (!visivel)
        return true;
    // Enabled again first, because the controls may still be off from a released order shown
    // before this one.
    for (QWidget *w : {static_cast<QWidget *>(b_vincularOrdemRecebimento), static_cast<QWidget *>(DBEditOrdemRecebimento),
                       static_cast<QWidget *>(bPesquisaOrdemRecebimento)})
        w->setEnabled(true);
    auto &db = framework::DataBase();
    // The caption follows the stored column, not the row on screen. An order without a number yet
    // matches no row, so the button offers the link.
    b_vincularOrdemRecebimento->setText(legendaVinculo(
        db.scalar(QStringLiteral("SELECT ID_ORDEM_RECEBIMENTO FROM XARVO_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = $1"),
                  {ordem()})));
    // One lot with a release date is enough to freeze the link of the whole order.
    const bool liberada = !db.scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = $1"
                                                    " AND DATA_LIBERACAO_FAT IS NOT NULL LIMIT 1"),
                                     {ordem()})
                               .isNull();
    if (!liberada)
        return true;
    for (QWidget *w : {static_cast<QWidget *>(b_vincularOrdemRecebimento), static_cast<QWidget *>(DBEditOrdemRecebimento),
                       static_cast<QWidget *>(bPesquisaOrdemRecebimento)})
        w->setEnabled(false);
    if (Avisa)
        Messages::warning(QStringLiteral("Operação não permitida! Ordem de Compra Liberada para Faturamento!"), m_editor.janela);
    return false;
}

void RecebimentoOrdem::bPesquisaOrdemRecebimentoClick()
{
    DBEditOrdemRecebimento->setFocus();
    // Lists records of type 'R' that no order points to yet, so a receiving order already taken is
    // not offered. The origin is the owner's name for 'C' and the destination's short name
    // otherwise.
    const QVariant escolhido = pesquisaGlobal(QStringLiteral(
        "SELECT /*PRG# 3362*/ o.id_ordem_compra_gado \"Código\","
        "       CASE WHEN o.tipo_procedencia = 'C' THEN e.nome ELSE d.sigla END \"Procedência\""
        "  FROM xarvo_pec.ordem_compra_gado o"
        "  LEFT JOIN xarvo_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario"
        "  LEFT JOIN xarvo_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate"
        " WHERE o.tipo_registro = 'R'"
        "   AND NOT EXISTS (SELECT 1 FROM xarvo_pec.ordem_compra_gado x"
        "                    WHERE x.id_ordem_recebimento = o.id_ordem_compra_gado)"));
    if (escolhido.isNull())
        return;
    // The handler reads the row, not the edit's text, so the number has to be written before it is
    // called.
    defineOrdem("ID_ORDEM_RECEBIMENTO", escolhido);
    DBEditOrdemRecebimentoExit();
}

void RecebimentoOrdem::DBEditOrdemRecebimentoExit()
{
    const QVariant recebimento = m_editor.ordem->fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).value();
    if (vazio(recebimento)) {
        // Cleared only when there is something to clear: defineOrdem would put a browsing order
        // into edit merely because the user passed through an empty field.
        if (!m_editor.ordem->fieldByName(QStringLiteral("PROCEDENCIA_ORDEM_RECEBIMENTO")).isNull())
            defineOrdem("PROCEDENCIA_ORDEM_RECEBIMENTO", QVariant());
        return;
    }
    const QVariant procedencia = framework::DataBase().scalar(
        QStringLiteral("SELECT XARVO_PEC.PKG_ORDEM_COMPRA_GADO_PROCEDENCIA(ID_ORDEM_COMPRA_GADO)"
                       "  FROM XARVO_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = $1"),
        {recebimento.toString().trimmed().toLongLong()});
    if (!procedencia.isNull())
        defineOrdem("PROCEDENCIA_ORDEM_RECEBIMENTO", procedencia);
}

void RecebimentoOrdem::b_vincularOrdemRecebimentoClick()
{
    // This check also refreshes the caption from the database, so the link or unlink chosen next
    // fits what is stored now and not what the screen showed earlier.
    if (!AtualizaVinculoRecebimento(true))
        return;
    VinculaOrdemRecebimento(ordem(), m_editor.ordem->fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).value());
    // The routines can change which receivings belong to the order, so the grids are read again
    // before the rest of the editor is told; the callback may be empty.
    abre();
    if (m_editor.recebimentosMudaram)
        m_editor.recebimentosMudaram();
}

// Links or unlinks according to the button's caption, so a caller must have had
// AtualizaVinculoRecebimento set it for this very order. IdOrdemRecebimento matters only when
// linking. The two arguments go to the database routines, while the screen changes apply to the
// editor's current order row.
void RecebimentoOrdem::VinculaOrdemRecebimento(const QVariant &IdOrdemCompra, const QVariant &IdOrdemRecebimento)
{
    if (!painelVisivel())
        return;
    auto &db = framework::DataBase();
    if (b_vincularOrdemRecebimento->text() == Desfazer) {
        {
            // The inner block ends the transaction before the caption and the order row are
            // touched. If the routine fails, the exception skips those steps and the button still
            // offers to unlink.
            platform::db::Transaction t(db);
            db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_desvincular_ordem_recebimento($1)"),
                    {IdOrdemCompra});
            t.commit();
        }
        b_vincularOrdemRecebimento->setText(Vincular);
        // Emptying the number first makes the exit handler take its empty branch, which clears the
        // origin text too.
        defineOrdem("ID_ORDEM_RECEBIMENTO", QVariant());
        DBEditOrdemRecebimentoExit();
        return;
    }
    if (vazio(IdOrdemRecebimento)) {
        Messages::warning(QStringLiteral("Informe a Ordem de Recebimento!"), m_editor.janela);
        DBEditOrdemRecebimento->setFocus();
        return;
    }
    platform::db::Transaction t(db);
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_vincular_ordem_recebimento($1, $2)"),
            {IdOrdemCompra, IdOrdemRecebimento.toString().trimmed().toLongLong()});
    t.commit();
    // Set after the commit, so a failed link leaves the button offering to link.
    b_vincularOrdemRecebimento->setText(Desfazer);
}

} // namespace purchase_orders
