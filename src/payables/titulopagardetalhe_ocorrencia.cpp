// The occurrences tab of the title editor: the title's occurrences, added in
// the occurrence editor and deleted under the permission, logistics,
// fixed-day and newest-first rules. The database changes the title for the
// kinds that update it, so the title is read back after each addition or
// deletion.
#include "botoesaba.h"
#include "U_Titulo_Pagar_Detalhe.h"

#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "U_Titulo_Pagar_Ocorrencia.h"
#include "ocorrencias.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::Messages;

namespace {

// Shows the refusal with the severity it carries and then aborts. Callers have no return after it
// and count on the abort to stop the deletion.
void mostraRecusa(const RecusaExclusao &r, QWidget *pai)
{
    if (r.tipo == RecusaExclusao::Tipo::Informacao)
        Messages::information(r.mensagem, pai);
    else
        Messages::error(r.mensagem, pai);
    platform::ui::abortSilently();
}

} // namespace

// Sets up the query, its events and the tab, but reads nothing: reabreOcorrencias supplies the
// title key and opens the list. The query has to be created first, because the grid is built on
// it.
void TF_Titulo_Pagar_Detalhe::montaAbaOcorrencias()
{
    m_ocorrencia = std::make_unique<Query>(framework::DataBase());
    m_ocorrencia->setObjectName(QStringLiteral("Q_HistoricoOcorrencia"));
    // The left joins keep an occurrence in the list when it has no matching type or logistics row.
    // Rows run from oldest to newest by creation time, and the id settles ties.
    m_ocorrencia->setSql(
        {QStringLiteral("SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR,"),
         QStringLiteral("       H.DATA, H.USUARIO, H.COMPLEMENTO, H.OBSERVACAO, H.DATA_CRIACAO,"),
         QStringLiteral("       O.DESCRICAO AS DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO,"),
         QStringLiteral("       SUBSTR(H.OBSERVACAO, 1, 250) AS OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA"),
         QStringLiteral("  FROM XARVO_FIN.HISTORICO_OCORRENCIA H"),
         QStringLiteral("  LEFT JOIN XARVO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR"),
         QStringLiteral("  LEFT JOIN XARVO_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA"),
         QStringLiteral(" WHERE H.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
         QStringLiteral(" ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR, H.ID_HISTORICO_OCORRENCIA")});
    m_ocorrencia->setCachedUpdates(true);
    platform::db::UpdateSql sql;
    // The insert names just the columns of the history table; the description and the other joined
    // columns come back when the list is reopened. There is an insert and a delete statement but
    // none for changing a stored occurrence.
    sql.insertSql << QStringLiteral("INSERT INTO XARVO_FIN.HISTORICO_OCORRENCIA /*PRG #4044*/")
                  << QStringLiteral("  (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO,")
                  << QStringLiteral("   COMPLEMENTO, OBSERVACAO, DATA_CRIACAO)")
                  << QStringLiteral("VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA,")
                  << QStringLiteral("        :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)");
    // The OLD_ parameter carries the key as it was read, so the delete hits the stored row.
    sql.deleteSql << QStringLiteral("DELETE FROM XARVO_FIN.HISTORICO_OCORRENCIA /*PRG #4044*/")
                  << QStringLiteral(" WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    m_ocorrencia->setUpdateSql(sql);
    auto &ev = m_ocorrencia->events();
    ev.afterInsert = [this](Query &q) {
        // The key is drawn from the sequence as soon as the row is inserted, so it is known before
        // posting; an abandoned insert leaves a gap in the numbers.
        q.fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA"))
            .setValue(qint64(framework::ProximoSequencial(QStringLiteral("xarvo_fin.sq_historico_ocorrencia"))));
        q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
            .setValue(titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        q.fieldByName(QStringLiteral("USUARIO")).setValue(framework::RetornaUsuario());
        // The server clock is read once, so both columns describe the same moment: at 14:32, DATA
        // gets that day at 00:00 and DATA_CRIACAO keeps 14:32.
        const QDateTime agora = framework::DataHoraServidor();
        q.fieldByName(QStringLiteral("DATA")).setValue(agora.date().startOfDay());
        q.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(agora);
    };
    ev.beforePost = [this](Query &q) {
        // Messages are parented to the occurrence editor while it is open, so that they appear
        // over it and not behind it on the title window.
        QWidget *pai = m_editorOcorrencia && m_editorOcorrencia->isVisible() ? static_cast<QWidget *>(m_editorOcorrencia)
                                                                             : static_cast<QWidget *>(this);
        auto focaTipo = [this] {
            if (m_editorOcorrencia && m_editorOcorrencia->DBEdit1->isVisible() && m_editorOcorrencia->DBEdit1->isEnabled())
                m_editorOcorrencia->DBEdit1->setFocus(Qt::OtherFocusReason);
        };
        // The type is checked when the row is posted, for the current user. The abort keeps the
        // row from being posted and leaves the user in the editor to pick another type.
        const auto tipo = leTipoOcorrencia(q.session(), q.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).value());
        if (tipo && !tipo->permitido) {
            Messages::error(mensagemTipoNaoPermitido(framework::RetornaUsuario(), tipo->descricao), pai);
            focaTipo();
            platform::ui::abortSilently();
        }
        // The text is trimmed first, so a complement made of spaces is refused like an empty one.
        if (q.fieldByName(QStringLiteral("COMPLEMENTO")).asString().trimmed().isEmpty()) {
            Messages::warning(QStringLiteral("Por Favor informe o Complemento!"), pai);
            focaTipo();
            platform::ui::abortSilently();
        }
    };
    // Repeats the check made in b_del_ocorrenciaClick, so a deletion started elsewhere on this
    // query meets the same rules.
    ev.beforeDelete = [this](Query &q) {
        if (const auto recusa = recusaExclusao(q.session(), q.fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA")).value()))
            mostraRecusa(*recusa, this);
    };
    // Labels and formats are set after opening, when the fields exist, and again at every
    // reopening.
    ev.afterOpen = [](Query &q) {
        const std::pair<const char *, const char *> rotulos[] = {
            {"ID_HISTORICO_OCORRENCIA", "Id"}, {"DATA", "Data"}, {"USUARIO", "Usuário"},
            {"ID_OCORRENCIA_PAGAR", "Ocorrência"}, {"DESCRICAO_OCORRENCIA", "Descrição"},
            {"COMPLEMENTO", "Complemento"}, {"OBSERVACAO_MOSTRAR", "Observação"}};
        for (const auto &[campo, rotulo] : rotulos)
            q.fieldByName(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
        q.fieldByName(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
    };

    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Ocorrências"));
    auto *v = new QVBoxLayout(TabSheet5);
    const auto botoes = barraBotoes(v, TabSheet5,
                                    {{"b_add_ocorrencia", QStringLiteral("Adiciona")},
                                     {"b_del_ocorrencia", QStringLiteral("Exclui")}});
    // The buttons come back in the order of the list above, so the indexes must follow any change
    // to it.
    b_add_ocorrencia = botoes[0];
    b_del_ocorrencia = botoes[1];
    DBGrid4 = new platform::ui::QueryGrid(m_ocorrencia.get(), TabSheet5);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    // DBGrid4CellClick tests a column by position, counted from 0, where 4 is
    // DESCRICAO_OCORRENCIA. Moving or adding columns before it changes which cell opens the
    // observation.
    DBGrid4->queryModel()->setColumns({QStringLiteral("ID_HISTORICO_OCORRENCIA"), QStringLiteral("DATA"),
                                       QStringLiteral("USUARIO"), QStringLiteral("ID_OCORRENCIA_PAGAR"),
                                       QStringLiteral("DESCRICAO_OCORRENCIA"), QStringLiteral("COMPLEMENTO"),
                                       QStringLiteral("OBSERVACAO_MOSTRAR")});
    DBGrid4->horizontalHeader()->setStretchLastSection(true);
    DBGrid4->horizontalHeader()->setDefaultSectionSize(150);
    v->addWidget(DBGrid4, 1);
    // One action serves as both shortcut and context menu entry. It clicks the button instead of
    // calling the handler, so both follow the button's enabled state; the buttons must therefore
    // exist before this is used.
    auto acao = [this](const char *nome, const QString &texto, const QKeySequence &tecla, QToolButton *botao) {
        auto *a = new QAction(texto, DBGrid4);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetShortcut);
        DBGrid4->addAction(a);
        connect(a, &QAction::triggered, botao, [botao] {
            if (botao->isEnabled())
                botao->click();
        });
    };
    acao("Adiciona2", QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert), b_add_ocorrencia);
    acao("Exclui2", QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), b_del_ocorrencia);
    // With this policy Qt builds the right-click menu from the actions added to the grid.
    DBGrid4->setContextMenuPolicy(Qt::ActionsContextMenu);

    connectGuarded(b_add_ocorrencia, &QToolButton::clicked, this, [this] { b_add_ocorrenciaClick(); });
    connectGuarded(b_del_ocorrencia, &QToolButton::clicked, this, [this] { b_del_ocorrenciaClick(); });
    connectGuarded(DBGrid4, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { DBGrid4CellClick(i.column()); });
}

// Creates the editor on first use and keeps it for later calls; this window is its parent and
// deletes it. The occurrence query must already exist, since the editor is tied to it here.
TF_Titulo_Pagar_Detalhe_Ocorrencia &TF_Titulo_Pagar_Detalhe::F_Titulo_Pagar_Detalhe_Ocorrencia()
{
    if (!m_editorOcorrencia) {
        m_editorOcorrencia = new TF_Titulo_Pagar_Detalhe_Ocorrencia(this);
        m_editorOcorrencia->liga(*m_ocorrencia, titulo());
    }
    return *m_editorOcorrencia;
}

void TF_Titulo_Pagar_Detalhe::reabreOcorrencias()
{
    // Closing first makes the query run again with the current title key instead of showing the
    // rows already fetched.
    m_ocorrencia->close();
    m_ocorrencia->setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                           titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_ocorrencia->open();
}

// Stores pending title changes before an occurrence is touched, because RecarregaTitulo cancels
// whatever is still being edited. A new title is saved in any case, since the history row refers
// to its key; one in Edit is saved only while DATA_BAIXA is null.
void TF_Titulo_Pagar_Detalhe::salvaAntesDaOcorrencia()
{
    Query &t = titulo();
    const bool semBaixa = t.fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
    if ((semBaixa && t.state() == Query::State::Edit) || t.state() == Query::State::Insert) {
        Grava();
        // Saving may leave the row in browse, so it is put back into edit for the user to go on.
        if (t.state() == Query::State::Browse)
            t.edit();
    }
}

// The order matters: the title is saved, the occurrence added, and only then is the title read
// back, so the reload picks up what the database changed and loses no saved edit.
void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick()
{
    salvaAntesDaOcorrencia();
    F_Titulo_Pagar_Detalhe_Ocorrencia().NovoRegistro(*m_ocorrencia);
    RecarregaTitulo();
    // RecarregaTitulo enters edit only if it finds the stored row, so the state is checked again
    // here.
    if (titulo().state() == Query::State::Browse)
        titulo().edit();
    reabreOcorrencias();
}

void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick()
{
    if (!m_ocorrencia->isActive() || m_ocorrencia->isEmpty())
        return;
    // The id is taken before the title is saved, so both checks refer to the occurrence the user
    // selected.
    const QVariant id = m_ocorrencia->fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA")).value();
    // Permission is tested before saving, so a user who may not delete causes no write to the
    // title. The full set of rules is tested after the save, against the stored data.
    if (const auto recusa = recusaPermissaoExclusao(framework::DataBase(), id))
        mostraRecusa(*recusa, this);
    salvaAntesDaOcorrencia();
    if (const auto recusa = recusaExclusao(framework::DataBase(), id))
        mostraRecusa(*recusa, this);
    // The row count tells whether the user confirmed: 3 rows before and 3 after means nothing was
    // deleted, so the title needs no reload.
    const int antes = m_ocorrencia->recordCount();
    F_Titulo_Pagar_Detalhe_Ocorrencia().ExcluiRegistro(*m_ocorrencia);
    if (m_ocorrencia->recordCount() == antes)
        return;  // not confirmed
    RecarregaTitulo();
    if (titulo().state() == Query::State::Browse)
        titulo().edit();
}

void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(int coluna)
{
    if (coluna != 4 || !m_ocorrencia->isActive() || m_ocorrencia->isEmpty())
        return;
    // The viewer gets the shortened column, so it shows at most the first 250 characters of the
    // observation.
    const QString observacao = m_ocorrencia->fieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).asString();
    if (observacao.isEmpty())
        return;
    TF_Titulo_Pagar_Ocorrencia visor(this);
    visor.mObservacao->setPlainText(observacao);
    platform::ui::ModalRunner::run(visor);
}

} // namespace payables
