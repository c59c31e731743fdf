/*
 * Adds the weighing, reclassification, settlement and printing buttons to the order editor and
 * runs what they open. The handlers that work on a lot first store its pending changes, because
 * the windows and reports they open are given a lot id or read the database, not the grid's
 * unsaved values. loteAtual supplies the focused lot, with 0 meaning none. The weighing and
 * reclassification then re-read the lots so the editor shows what was changed. ativa decides from
 * the order's prices, settlements and status whether the settlement button opens.
 */
#include "botoesacerto.h"

#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheRomaneioAbate.h"
#include "U_OrdemCompra.h"
#include "situacaoordem.h"

#include "lots/abalotes.h"

#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/login/tf_loginfaturamento.h"
#include "framework/print/tf_preview.h"

#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include "purchase_orders/settlement/acerto/U_Acerto.h"
#include "purchase_orders/settlement/relatorio/U_OrdemCompraDetalheRelAdiantamento.h"
#include "purchase_orders/settlement/relatorio/listalotes.h"
#include "purchase_orders/settlement/relatorio/romaneioabateh.h"
#include "purchase_orders/settlement/relatorio/romaneioabatem.h"
#include "purchase_orders/settlement/tickets/dbticketsource.h"
#include "purchase_orders/settlement/tickets/ticketprinting.h"
#include "purchase_orders/weighing/U_GeraPesagemCarcaca.h"
#include "purchase_orders/weighing/U_ReclassificacaoPesagens.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::connectGuarded;

namespace {

QToolButton *botao(QWidget *pai, const char *nome, const QString &dica, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    return b;
}

} // namespace

BotoesAcerto::BotoesAcerto(TF_OrdemCompraDetalhe &detalhe, QBoxLayout *coluna, QWidget *pai)
    : QObject(pai), m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("BotoesAcerto"));
    SpeedButton2 = botao(pai, "SpeedButton2", QStringLiteral("Gera Pesagem das Carcaças"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2->setVisible(false);
    SpeedButton4 = botao(pai, "SpeedButton4", QStringLiteral("Alterar Classificação"), QStyle::SP_FileDialogDetailedView);
    btnAcerto = botao(pai, "btnAcerto", QStringLiteral("Acerto"), QStyle::SP_DialogApplyButton);
    btnAcerto->setEnabled(false);
    SpeedButton5 = botao(pai, "SpeedButton5", QStringLiteral("Imprimir Acerto"), QStyle::SP_FileDialogContentsView);
    cbxReciboUnico = new QCheckBox(QStringLiteral("Imprimir recibo único"), pai);
    cbxReciboUnico->setObjectName(QStringLiteral("cbxReciboUnico"));
    // Inserting before the column's last item keeps that item at the end and puts the buttons
    // above it in the order of this list.
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton2), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(btnAcerto), static_cast<QWidget *>(SpeedButton5),
                       static_cast<QWidget *>(cbxReciboUnico)})
        coluna->insertWidget(coluna->count() - 1, w);

    Visualizar1 = new QAction(QStringLiteral("Visualizar Tudo"), &detalhe);
    Visualizar1->setObjectName(QStringLiteral("Visualizar1"));
    Visualizar1->setVisible(false);
    Visualizar1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    Visualizar1->setShortcutContext(Qt::WindowShortcut);
    detalhe.addAction(Visualizar1);
    // The editor may have no popup menu; the action is added to the editor itself in either case.
    if (detalhe.PopupMenu1)
        detalhe.PopupMenu1->addAction(Visualizar1);

    // Kept as a replaceable callable: SpeedButton4Click goes through it and does nothing when it
    // is empty.
    abreReclassificacao = [](TF_OrdemCompraDetalhe &detalhe, int idLote) {
        weighing::TF_ReclassificacaoPesagens janela(idLote, &detalhe);
        platform::ui::ModalRunner::run(janela);
    };
    // The guarded connections matter because handlers leave through abortSilently after telling
    // the user what is wrong.
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connectGuarded(btnAcerto, &QToolButton::clicked, this, [this] { btnAcertoClick(); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connectGuarded(Visualizar1, &QAction::triggered, this, [this] { Visualizar1Click(); });
}

// Replaces the default shortcut by the one configured for the order's company. The text is read
// each time this runs, and an empty or missing setting leaves the action without a shortcut.
void BotoesAcerto::aoMostrar()
{
    const QString funcao = framework::DataBase()
                               .scalar(QStringLiteral("SELECT FUNCAO FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = $1"),
                                       {m_detalhe.MainTable->fieldByName(QStringLiteral("Empresa")).value().toInt()})
                               .toString()
                               .trimmed();
    Visualizar1->setShortcut(atalhoVisualizarTudo(funcao));
}

// Accepts exactly one key combination. "Ctrl+F11" is taken, while "Ctrl+K, Ctrl+C" holds two
// combinations and gives an empty sequence.
QKeySequence BotoesAcerto::atalhoVisualizarTudo(const QString &funcao)
{
    const QKeySequence atalho = QKeySequence::fromString(funcao, QKeySequence::PortableText);
    // A text that names no key leaves the item without a short-cut.
    if (atalho.isEmpty() || atalho.count() != 1 || atalho[0].key() == Qt::Key_unknown)
        return {};
    return atalho;
}

void BotoesAcerto::ativa()
{
    // Companies that do not generate billing from the purchase order keep the button as the
    // constructor left it, disabled.
    if (m_detalhe.gera_faturamento_ordem_compra != 1)
        return;
    // The settlement opens once the order's prices are complete, and stays
    // open for a settlement without an entry note or with a closed one.
    const QVariant ordem = m_detalhe.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value();
    platform::db::Session &db = framework::DataBase();
    // One price row of any of the order's lots with all five columns filled is enough. LIMIT 1
    // makes this a test of existence, and null means that no such row was found.
    const bool precos = !db.scalar(QStringLiteral(
                                       "SELECT /*PRG# 3362*/ LP.ID_LOTE_ABATE_PRECO FROM XARVO_PEC.LOTE_ABATE_PRECO LP"
                                       "  JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = LP.ID_LOTE_ABATE"
                                       " WHERE L.ID_ORDEM_COMPRA_GADO = $1 AND LP.VALOR_UNITARIO IS NOT NULL"
                                       "   AND LP.ID_ESPECIE_GADO_NOTA IS NOT NULL AND LP.ESPECIE_PAUTA IS NOT NULL"
                                       "   AND LP.DESCONTO IS NOT NULL AND LP.PESO_LIQUIDO IS NOT NULL LIMIT 1"),
                                   {ordem.toInt()})
                               .isNull();
    if (!precos) {
        btnAcerto->setEnabled(false);
        return;
    }
    // The left join keeps settlements that have no entry note; their note number comes out null.
    // Grouping gives at most one row for each value of ENCERRADO, and the first row in note order
    // is the one used below.
    const platform::db::Result r = db.exec(QStringLiteral(
                                               "SELECT /*PRG# 3362*/ AC.ENCERRADO,"
                                               "       MAX(ANF.SEQUENCIAL_NOTA_ENTRADA) SEQUENCIAL_NOTA_ENTRADA"
                                               "  FROM XARVO_PEC.ACERTO AC"
                                               "  LEFT JOIN XARVO_PEC.ACERTO_NOTA_FISCAL ANF ON ANF.ID_ACERTO = AC.ID_ACERTO"
                                               " WHERE AC.ID_ORDEM_COMPRA_GADO = $1"
                                               " GROUP BY AC.ENCERRADO ORDER BY 2"),
                                           {ordem.toInt()});
    if (r.rowCount() == 0) {
        btnAcerto->setEnabled(false);
        return;
    }
    // From here on the button is only switched on, never off. An order in another status keeps the
    // button as it was.
    if (m_detalhe.MainTable->fieldByName(QStringLiteral("Situação")).asString() != Situacao::Calculada)
        return;
    // Reading the first row as closed flag and note number: (0, null) enables because there is no
    // note, (1, 15) enables because it is closed, and (0, 15) changes nothing.
    const bool semNota = r.value(0, 1).isNull();
    if (semNota || r.value(0, 0).toInt() == 1)
        btnAcerto->setEnabled(true);
}

// Gives 0 when the lots query is closed or empty, and also for a null id, so callers test a single
// value.
int BotoesAcerto::loteAtual() const
{
    const Query &lotes = m_detalhe.Q_LoteAbate();
    if (!lotes.isActive() || lotes.isEmpty())
        return 0;
    return lotes.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value().toInt();
}

// Stores the lot being edited or still cached. It returns at once when there is nothing to store,
// so handlers can call it unconditionally.
void BotoesAcerto::gravaLotePendente()
{
    Query &lotes = m_detalhe.Q_LoteAbate();
    if (lotes.state() != Query::State::Edit && lotes.state() != Query::State::Insert && !lotes.updatesPending())
        return;
    // The cached changes are marked as stored only after the database commit. If an error
    // interrupts the steps before, commitUpdates is not reached and the changes remain pending.
    platform::db::Transaction transacao(lotes.session());
    lotes.post();
    lotes.applyUpdates();
    transacao.commit();
    lotes.commitUpdates();
}

void BotoesAcerto::SpeedButton2Click()
{
    gravaLotePendente();
    // Read after the pending changes are stored, so a lot that was just inserted is looked up in
    // its stored state.
    const int lote = loteAtual();
    if (lote == 0)
        return;
    weighing::LoteGeracao geracao;
    geracao.idLote = lote;
    geracao.ordem = m_detalhe.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value();
    geracao.dataAbate = m_detalhe.MainTable->fieldByName(QStringLiteral("Data Abate")).value().toDate();
    // The planned quantity is taken from the lots query's current row, the same row loteAtual
    // reads.
    geracao.quantidadePrevista = m_detalhe.Q_LoteAbate().fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).value().toInt();
    {
        // The inner block destroys the window before the lots are read again.
        weighing::TF_GeraPesagemCarcaca janela(geracao, &m_detalhe);
        platform::ui::ModalRunner::run(janela);
    }
    mostraLoteGravado();
    SpeedButton2->setEnabled(true);
    // The ticket button belongs to another part of the editor and is null until ligaRomaneio hands
    // it over.
    if (SpeedButton3)
        SpeedButton3->setEnabled(true);
}

void BotoesAcerto::mostraLoteGravado()
{
    // Re-reading the lots re-opens the focused lot's prices and totals and
    // sets its buttons by the lot as the weighing left it.
    m_detalhe.abaLotes().abreLotes();
}

// Takes over a button created elsewhere. It is meant to be called once for a button, since each
// call adds another connection and a second one would print twice.
void BotoesAcerto::ligaRomaneio(QToolButton *botao)
{
    SpeedButton3 = botao;
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void BotoesAcerto::SpeedButton3Click()
{
    gravaLotePendente();
    // The configured name is put in upper case, so the comparisons below do not depend on how it
    // was typed.
    const QString layout = framework::ValorConfiguracao(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper();
    const int lote = loteAtual();
    // Shows the message and then aborts the click. The code after each call relies on it not
    // returning, otherwise an empty report would be previewed.
    auto semDados = [this] {
        platform::ui::Messages::information(QStringLiteral("Não há dados para impressão do relatório!"), &m_detalhe);
        platform::ui::abortSilently();
    };
    // This layout checks for its own data, so it is handled before the carcass list is read. Lot 0
    // is refused before temDados is asked.
    if (layout == QLatin1String("LAYOUT_H")) {
        settlement::RomaneioAbateH::Pedido pedido;
        pedido.ordem = m_detalhe.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value().toDouble();
        pedido.lote = lote;
        pedido.desclassificacaoBanda =
            framework::DataBase()
                .scalar(QStringLiteral("SELECT UTILIZA_DESCLASSIFICACAO_BANDA FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = $1"),
                        {m_detalhe.MainTable->fieldByName(QStringLiteral("Empresa")).value().toInt()})
                .toInt()
            == 1;
        pedido.usuario = framework::RetornaUsuario();
        pedido.logotipo = framework::RetornaLogotipo();
        // The request is complete at this point; the user name and logo must be set before the
        // report is built from it.
        settlement::RomaneioAbateH romaneio(framework::DataBase(), pedido);
        if (pedido.lote == 0 || !romaneio.temDados())
            semDados();
        framework::TF_Preview preview(&m_detalhe);
        preview.Execute(romaneio.report());
        return;
    }

    // Every other layout starts from the lot's carcass list: none, nothing
    // to print; the last one ends the ticket's range.
    tickets::DbTicketSource fonte(framework::DataBase());
    // Without a lot the list is simply empty and the message below covers both cases.
    const std::vector<tickets::CarcassWeighing> carcacas = lote == 0 ? std::vector<tickets::CarcassWeighing>()
                                                                     : fonte.carcasses(lote);
    if (carcacas.empty()) {
        platform::ui::Messages::information(QStringLiteral("Não há dados para impressão do relatório!"), &m_detalhe);
        return;
    }
    // The list is known not to be empty here, so back() is valid. Its order decides which carcass
    // counts as the last.
    ultima_cabeca = carcacas.back().id;

    if (layout == QLatin1String("LAYOUT_N")) {
        TF_OrdemCompraDetalheRomaneioAbate romaneio(&m_detalhe);
        romaneio.visualizarRomaneio(lote);
        return;
    }
    if (layout == QLatin1String("LAYOUT_M")) {
        settlement::RomaneioAbateM romaneio(framework::DataBase(), lote, framework::RetornaUsuario(),
                                            framework::RetornaLogotipo());
        if (!romaneio.temDados())
            semDados();
        framework::TF_Preview preview(&m_detalhe);
        preview.Execute(romaneio.report());
        return;
    }
    // A layout name that matches no text ticket prints nothing and shows no message.
    const std::optional<tickets::TicketLayout> texto = tickets::printLayoutFor(layout);
    if (!texto)
        return;
    tickets::TicketRequest pedido;
    pedido.lotId = lote;
    // The company line names the planner's company (the order's without one).
    const Query &empresa = m_detalhe.planejador().Q_Empresa();
    pedido.companyCode = empresa.isActive() && !empresa.isEmpty()
                             ? empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value().toDouble()
                             : m_detalhe.MainTable->fieldByName(QStringLiteral("Empresa")).value().toDouble();
    pedido.lastCarcass = ultima_cabeca;
    // The range starts at the first carcass kept from before and ends at this lot's last one. It
    // is passed by pointer, and whatever printTicket leaves in it is copied back for the next
    // print.
    tickets::CarcassRange faixa{primeira_cabeca, ultima_cabeca};
    tickets::printTicket(*texto, RDprint1, fonte, pedido, &m_detalhe, &faixa);
    primeira_cabeca = faixa.first;
    ultima_cabeca = faixa.last;
}

void BotoesAcerto::SpeedButton4Click()
{
    gravaLotePendente();
    const int lote = loteAtual();
    if (lote == 0 || !abreReclassificacao)
        return;
    // The reclassification is modal, so the lots are re-read only after it has closed.
    abreReclassificacao(m_detalhe, lote);
    mostraLoteGravado();
}

void BotoesAcerto::btnAcertoClick()
{
    settlement::TF_Acerto acerto(&m_detalhe);
    // The order number comes from the planner's query here, whereas the other handlers read it
    // from the editor's own.
    acerto.FIdOrdemCompraGado = m_detalhe.planejador().MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value().toDouble();
    platform::ui::ModalRunner::run(acerto);
}

// Chooses the lots to print. Without the single receipt option it is just the focused lot; with
// it, the rows selected in the grid or, failing a real selection, all lots of the order.
QList<int> BotoesAcerto::lotesEscolhidos() const
{
    const Query &lotes = m_detalhe.Q_LoteAbate();
    QList<int> escolhidos;
    if (!lotes.isActive() || lotes.isEmpty())
        return escolhidos;
    if (!cbxReciboUnico->isChecked())
        return {loteAtual()};
    const int coluna = lotes.fieldIndex(QStringLiteral("ID_LOTE_ABATE"));
    QList<int> linhas;
    if (m_detalhe.grdLoteAbate && m_detalhe.grdLoteAbate->selectionModel())
        for (const QModelIndex &i : m_detalhe.grdLoteAbate->selectionModel()->selectedRows())
            linhas << i.row();
    // Selected rows come in no dependable order, so sorting lists the lots as the grid shows them.
    std::sort(linhas.begin(), linhas.end());
    // One selected row is only the focus, not a choice. Rows 4 and 1 selected give the lots at 1
    // and 4, while row 2 alone gives each lot from 0 to recordCount - 1.
    if (linhas.size() < 2) {
        linhas.clear();
        for (int r = 0; r < lotes.recordCount(); ++r)
            linhas << r;
    }
    // Grid row numbers are used directly as record positions, so the grid has to show the query's
    // rows in the query's own order.
    for (int r : linhas)
        escolhidos << lotes.valueAt(r, coluna).toInt();
    return escolhidos;
}

void BotoesAcerto::SpeedButton5Click()
{
    gravaLotePendente();
    settlement::TF_OrdemCompraDetalheRelAdiantamento relatorio(&m_detalhe);
    relatorio.vORDEM_COMPRA = m_detalhe.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value().toDouble();
    relatorio.vFILTRA_LOTE_ABATE = 1;
    relatorio.vIMPRIME_RECIBO_UNICO = cbxReciboUnico->isChecked() ? 1 : 0;
    relatorio.v_aliquota_funrural = m_detalhe.v_aliquota_funrural;
    // Design B takes the rate the lots page's Funrural label shows, as a number.
    relatorio.vALIQUOTA_FUNRURAL_B = m_detalhe.abaLotes().aliquotaFunruralDoRotulo;
    relatorio.AgruparPorIdade = m_detalhe.AgruparPorIdade();
    // The list of lots is stored before the report window runs. The window is told to filter by
    // lot above, so moving this after the run would leave it without the current choice.
    settlement::gravaListaLotes(settlement::lotesDoAcerto(framework::DataBase(), lotesEscolhidos()));
    platform::ui::ModalRunner::run(relatorio);
}

// Shows or hides the carcass weighing button, but only after a successful login. A second login
// hides it again.
void BotoesAcerto::Visualizar1Click()
{
    framework::TF_LoginFaturamento login(&m_detalhe);
    platform::ui::ModalRunner::run(login);
    if (login.conectou)
        SpeedButton2->setVisible(!SpeedButton2->isVisible());
}

} // namespace purchase_orders
