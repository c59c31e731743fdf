// The attachments tab of the title editor (the title's files, added,
// changed and deleted in the attachment editor and opened through the
// desktop from a private temporary copy) and the payment history print.
#include "botoesaba.h"
#include "U_Titulo_Pagar_Detalhe.h"

#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "historicopagamento.h"

#include "framework/print/tf_preview.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::Messages;

namespace {

// Reversal entries of the payment history are drawn in red.
class EstornoEmVermelho : public QStyledItemDelegate {
public:
    // The query is borrowed, not owned, so it must outlive the grid that paints through this
    // delegate. The delegate itself belongs to the QObject parent passed in.
    EstornoEmVermelho(Query *baixa, QObject *pai) : QStyledItemDelegate(pai), m_baixa(baixa) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, i);
        // Selected rows keep the highlight colours set by the base class. A closed query is
        // skipped before its fields or rows are looked up.
        if (opcao->state & QStyle::State_Selected || !m_baixa->isActive())
            return;
        // The column is looked up by name on each paint, so changing the column order of the SQL
        // does no harm. A missing ESTORNO column or a row past the last record counts as not
        // reversed: ESTORNO 1 paints red, while 0 or a failed lookup paints black.
        const int estorno = m_baixa->fieldIndex(QStringLiteral("ESTORNO"));
        const bool vermelho = estorno >= 0 && i.row() < m_baixa->recordCount() && m_baixa->valueAt(i.row(), estorno).toInt() == 1;
        opcao->palette.setColor(QPalette::Text, vermelho ? QColor(Qt::red) : QColor(Qt::black));
    }

private:
    Query *m_baixa;
};

} // namespace


// Builds the attachment query, its events and the tab around them, then wires the print button and
// grid of the payment history. PageControl1, DBGridBaixa, b_imprimir and m_baixa must exist before
// this runs. Nothing is opened here; the rows are read when the tab is shown.
void TF_Titulo_Pagar_Detalhe::montaAbaAnexos()
{
    m_anexos = std::make_unique<Query>(framework::DataBase());
    m_anexos->setObjectName(QStringLiteral("Q_TituloPagarAnexos"));
    m_anexos->setSql({QStringLiteral("SELECT A.ID_TITULO_PAGAR_ANEXOS, A.SEQUENCIAL_TITULO_PAGAR, A.DESCRICAO, A.NOME_ARQUIVO"),
                      QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_ANEXOS A"),
                      QStringLiteral(" WHERE A.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                      QStringLiteral(" ORDER BY A.ID_TITULO_PAGAR_ANEXOS")});
    m_anexos->setCachedUpdates(true);
    platform::db::UpdateSql sql;
    sql.insertSql << QStringLiteral("INSERT INTO XARVO_FIN.TITULO_PAGAR_ANEXOS")
                  << QStringLiteral("  (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO)")
                  << QStringLiteral("VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)");
    // SEQUENCIAL_TITULO_PAGAR is left out of the update, so modifying an attachment cannot move it
    // to another title. The row is found through the OLD_ value of its key, as the delete below
    // does too.
    sql.modifySql << QStringLiteral("UPDATE XARVO_FIN.TITULO_PAGAR_ANEXOS SET")
                  << QStringLiteral("  DESCRICAO = :DESCRICAO,")
                  << QStringLiteral("  NOME_ARQUIVO = :NOME_ARQUIVO")
                  << QStringLiteral(" WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    sql.deleteSql << QStringLiteral("DELETE FROM XARVO_FIN.TITULO_PAGAR_ANEXOS")
                  << QStringLiteral(" WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    m_anexos->setUpdateSql(sql);
    auto &ev = m_anexos->events();
    // A new row gets its key from the database sequence and its link from the title currently
    // loaded. The title must therefore have its SEQUENCIAL_TITULO_PAGAR before an attachment is
    // inserted.
    ev.afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"))
            .setValue(qint64(framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_TITULO_PAGAR_ANEXOS"))));
        q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
            .setValue(titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    };
    // Both checks run before a row is posted, whether it is new or changed. The file is tested
    // first, so a row lacking both values reports only the file. Text made of blanks counts as
    // empty because of the trim.
    ev.beforePost = [this](Query &q) {
        // The message is parented to the attachment editor while that is on screen, so it appears
        // over the window the user is working in. Otherwise the title editor is the parent.
        QWidget *pai = m_editorAnexos && m_editorAnexos->isVisible() ? static_cast<QWidget *>(m_editorAnexos)
                                                                     : static_cast<QWidget *>(this);
        if (q.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString().trimmed().isEmpty()) {
            Messages::error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."),
                            pai);
            platform::ui::abortSilently();
        }
        if (q.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) {
            Messages::error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. "
                                           "Por favor verifique."),
                            pai);
            platform::ui::abortSilently();
        }
    };

    tabAnexos = new QWidget;
    tabAnexos->setObjectName(QStringLiteral("tabAnexos"));
    PageControl1->addTab(tabAnexos, QStringLiteral("Anexos"));
    auto *v = new QVBoxLayout(tabAnexos);
    // The buttons come back in the order they are listed, and the three assignments below depend
    // on that order.
    const auto botoes = barraBotoes(v, tabAnexos,
                                    {{"B_AdicionaAnexos", QStringLiteral("&Adiciona")},
                                     {"B_ModificaAnexos", QStringLiteral("&Modifica")},
                                     {"B_ExcluiAnexos", QStringLiteral("E&xclui   ")}});
    B_AdicionaAnexos = botoes[0];
    B_ModificaAnexos = botoes[1];
    B_ExcluiAnexos = botoes[2];
    cxGridAnexos = new platform::ui::QueryGrid(m_anexos.get(), tabAnexos);
    cxGridAnexos->setObjectName(QStringLiteral("cxGridAnexos"));
    // The order of these columns matters: the click handlers below take column 1 to be
    // NOME_ARQUIVO. Adding a column before it means changing both handlers.
    cxGridAnexos->queryModel()->setColumns({QStringLiteral("DESCRICAO"), QStringLiteral("NOME_ARQUIVO")});
    cxGridAnexos->horizontalHeader()->setStretchLastSection(true);
    cxGridAnexos->horizontalHeader()->setDefaultSectionSize(360);
    // The labels are set after each open, because reabreAnexos closes and reopens the query
    // whenever it reloads the tab.
    m_anexos->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição"));
        q.fieldByName(QStringLiteral("NOME_ARQUIVO")).setDisplayLabel(QStringLiteral("Arquivo"));
    };
    v->addWidget(cxGridAnexos, 1);

    connectGuarded(B_AdicionaAnexos, &QToolButton::clicked, this, [this] { B_AdicionaAnexosClick(); });
    connectGuarded(B_ModificaAnexos, &QToolButton::clicked, this, [this] { B_ModificaAnexosClick(); });
    connectGuarded(B_ExcluiAnexos, &QToolButton::clicked, this, [this] { B_ExcluiAnexosClick(); });
    // A click on the file name opens the file; a double click elsewhere changes the row.
    connectGuarded(cxGridAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 1)
            abreAnexoAtual();
    });
    connectGuarded(cxGridAnexos, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        // The file column is left out here because the first click of a double click has already
        // opened the file.
        if (i.column() != 1)
            B_ModificaAnexosClick();
    });
    teclaClicaBotao(cxGridAnexos, QKeySequence(Qt::Key_Insert), B_AdicionaAnexos, "AdicionaAnexos1",
                    QStringLiteral("&Adiciona"));
    teclaClicaBotao(cxGridAnexos, QKeySequence(Qt::ALT | Qt::Key_Return), B_ModificaAnexos, "ModificaAnexos1",
                    QStringLiteral("&Modifica"));
    teclaClicaBotao(cxGridAnexos, QKeySequence(Qt::CTRL | Qt::Key_Delete), B_ExcluiAnexos, "ExcluiAnexos1",
                    QStringLiteral("&Exclui"));
    connectGuarded(b_imprimir, &QToolButton::clicked, this, [this] { b_imprimirClick(); });
    teclaClicaBotao(DBGridBaixa, QKeySequence(Qt::CTRL | Qt::Key_P), b_imprimir, "MenuItem6", QStringLiteral("Imprime"));
    // The payment history grid owns the delegate, which reads the same m_baixa rows that the grid
    // shows.
    DBGridBaixa->setItemDelegate(new EstornoEmVermelho(m_baixa.get(), DBGridBaixa));
    // Attachments are read each time the tab becomes the current one, so a title whose tab is not
    // visited costs no query.
    connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == tabAnexos)
            reabreAnexos();
    });
}

// The editor is created on first use and bound once to m_anexos; later calls return the same
// window. It is a child of the title editor, and montaAbaAnexos must have created m_anexos before
// the first call.
TF_Titulo_Pagar_Detalhe_Anexos &TF_Titulo_Pagar_Detalhe::F_Titulo_Pagar_Detalhe_Anexos()
{
    if (!m_editorAnexos) {
        m_editorAnexos = new TF_Titulo_Pagar_Detalhe_Anexos(this);
        m_editorAnexos->liga(*m_anexos);
    }
    return *m_editorAnexos;
}

// Reloads the rows of the current title. The query is closed first so that the new key takes
// effect on the open, and the buttons are set last because they depend on the row count: an empty
// list leaves only adding enabled.
void TF_Titulo_Pagar_Detalhe::reabreAnexos()
{
    m_anexos->close();
    m_anexos->setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                       titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_anexos->open();
    B_AdicionaAnexos->setEnabled(true);
    B_ModificaAnexos->setEnabled(!m_anexos->isEmpty());
    B_ExcluiAnexos->setEnabled(!m_anexos->isEmpty());
}

// Adding works only while the title is being edited or inserted. The list is reloaded at the end,
// which also enables the other two buttons once a first attachment exists.
void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick()
{
    Query &t = titulo();
    if (!B_AdicionaAnexos->isEnabled() || (t.state() != Query::State::Edit && t.state() != Query::State::Insert))
        return;
    // A title still being inserted is saved first, so that the attachment can refer to a stored
    // title. When the save leaves the title in Browse, it is put back into Edit so the user can go
    // on changing it.
    if (t.state() == Query::State::Insert) {
        Grava();
        if (t.state() == Query::State::Browse)
            t.edit();
    }
    F_Titulo_Pagar_Detalhe_Anexos().NovoRegistro(*m_anexos);
    if (t.state() == Query::State::Browse)
        t.edit();
    reabreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick()
{
    // The double click on the grid calls this method directly, not through the button, so the
    // enabled state has to be tested here as well.
    if (!B_ModificaAnexos->isEnabled() || m_anexos->isEmpty())
        return;
    Query &t = titulo();
    if (t.state() == Query::State::Insert) {
        Grava();
        if (t.state() == Query::State::Browse)
            t.edit();
    }
    F_Titulo_Pagar_Detalhe_Anexos().AlteraRegistro(*m_anexos);
}

// The reload after the deletion refreshes the buttons: removing the last attachment disables
// changing and deleting.
void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick()
{
    if (!B_ExcluiAnexos->isEnabled() || m_anexos->isEmpty())
        return;
    F_Titulo_Pagar_Detalhe_Anexos().ExcluiRegistro(*m_anexos, true, 0);
    reabreAnexos();
}

// --- payment history print (the summary tab) -------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_imprimirClick()
{
    // The history is printed from the rows already loaded in m_baixa, so a closed or empty query
    // stops here with a message before a document is built.
    if (!m_baixa->isActive() || m_baixa->isEmpty()) {
        Messages::information(QStringLiteral("Não há Dados para Imprimir! "), this);
        return;
    }
    const auto documento = documentoHistoricoPagamento(titulo(), *m_baixa, resumoImpresso());
    framework::TF_Preview previa(this);
    previa.Execute(documento);
}

void TF_Titulo_Pagar_Detalhe::abreAnexoAtual()
{
    if (!m_anexos->isActive() || m_anexos->isEmpty())
        return;
    // Only the key is passed on, since the query of this tab selects the description and file name
    // but not the file's contents.
    abreAnexo(framework::DataBase(), m_anexos->fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).value(),
              abridorAnexos);
}

} // namespace payables
