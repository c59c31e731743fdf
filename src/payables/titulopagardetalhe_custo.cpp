// The cost distribution tab of the title editor (its lines, totals,
// apportionment table, the rules of a line and the distribution the editor
// calls on opening, saving and closing) and its instalment button.
#include "botoesaba.h"
#include "U_Titulo_Pagar_Detalhe.h"

#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "dbtext.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::Messages;

namespace {

const QString Campo(const char *nome) { return QLatin1String(nome); }

// The distribution as the title editor calls it.
class DistribuicaoCustoTitulo : public DistribuicaoCusto {
public:
    // Keeps a reference to the editor, not a copy, so the editor has to outlive this object.
    explicit DistribuicaoCustoTitulo(TF_Titulo_Pagar_Detalhe &editor) : m_editor(editor) {}

    // A lines query that is not open counts as no lines, so the editor can ask before the tab has
    // loaded anything.
    int linhas() override
    {
        Query &q = m_editor.Q_Custo_Titulo_Pagar();
        return q.isActive() ? q.recordCount() : 0;
    }

    // Replaces the title's cost lines with those derived from its entry note, when
    // deveRegerarCustoDaNota() says so. With no title loaded, no title key or a negative answer,
    // it returns and leaves the lines as they are, which is why the button handlers can call it
    // unconditionally.
    void GeraCustoTituloPagar() override
    {
        Query &t = *m_editor.MainTable;
        if (!t.isActive() || t.isEmpty())
            return;
        // Takes the focus off the value field first, so that whatever the field does on losing
        // focus has happened before VALOR is read below.
        if (m_editor.DBEdit7->hasFocus())
            m_editor.DBEdit8->setFocus(Qt::OtherFocusReason);
        auto &db = framework::DataBase();
        const QVariant chave = t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value();
        const QVariant nota = t.fieldByName(Campo("SEQUENCIAL_NOTA_ENTRADA")).value();
        // The comparison is made on the values' text and has to come before Gravar(), while the
        // old value is still the one from before the save.
        const bool alterado = t.fieldByName(Campo("VALOR")).value().toString()
            != t.fieldByName(Campo("VALOR")).oldValue().toString();
        // The null test comes first so that the database is not consulted for a title that has no
        // key yet.
        if (chave.isNull()
            || !deveRegerarCustoDaNota(db, chave, nota, t.fieldByName(Campo("DATA_EMISSAO")).value().toDate(), alterado))
            return;
        // The title's new value is stored first (its own transaction), then
        // the note's distribution replaces the lines in one more.
        if (t.state() == Query::State::Edit)
            m_editor.Gravar(t);
        regeraCustoDaNota(db, nota, chave, m_editor.DBDateEdit3->date());
        // The lines were replaced directly in the database, so the open query still holds the
        // former rows until it is reopened.
        reabre();
    }

    // An empty text from recusaRateio() means the distribution is accepted. Otherwise the method
    // does not return normally: it ends in abortSilently(), which also stops the operation that
    // called it. The check applies only while AtivaOuDesativa is 1 and a title is loaded.
    void Verifica_Rateio() override
    {
        if (m_editor.AtivaOuDesativa != 1)
            return;
        Query &t = *m_editor.MainTable;
        if (!t.isActive() || t.isEmpty())
            return;
        const QString recusa = recusaRateio(framework::DataBase(), t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value(),
                                            t.fieldByName(Campo("SEQUENCIAL_ESPECIE_TITULO")).value(),
                                            Decimal::fromVariant(t.fieldByName(Campo("VALOR")).value()));
        if (recusa.isEmpty())
            return;
        // Clears the key left by the instalment dialog, so b_parcelaClick() falls back to the key
        // of the title itself.
        m_editor.parcelasRecusadas();
        // Puts the title back in edit before aborting, because nothing after the abort would run
        // and the user needs the record editable to correct it.
        if (t.state() == Query::State::Browse)
            t.edit();
        Messages::error(recusa, &m_editor);
        platform::ui::abortSilently();
    }

private:
    // The parameter is set between close and open so that the rows belong to the title now in
    // MainTable. The totals come last, since they describe those same lines.
    void reabre()
    {
        Query &q = m_editor.Q_Custo_Titulo_Pagar();
        q.close();
        q.setParam(Campo("SEQUENCIAL_TITULO_PAGAR"), m_editor.MainTable->fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value());
        q.open();
        m_editor.abreTotalCusto();
    }

    TF_Titulo_Pagar_Detalhe &m_editor;
};

// Labels with a name are the ones whose text changes at run time; they get a minimum width of 110
// so that they keep their space while empty. Plain captions pass no name and take their natural
// width. The parent widget owns the label.
QLabel *rotulo(const QString &texto, QWidget *parent, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (nome) {
        l->setObjectName(QLatin1String(nome));
        l->setMinimumWidth(110);
    }
    return l;
}

} // namespace

// The caller owns the result and must drop it before the editor goes away, because the object
// refers back to that editor.
std::unique_ptr<DistribuicaoCusto> novaDistribuicaoCusto(TF_Titulo_Pagar_Detalhe &editor)
{
    return std::make_unique<DistribuicaoCustoTitulo>(editor);
}

// Builds the whole tab: buttons, apportionment table row, grid and totals. It needs m_custo and
// the three actions to exist already, and it has to run before abreTotalCusto(), which writes to
// the labels created here without checking them for null.
void TF_Titulo_Pagar_Detalhe::montaAbaCusto()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Distribuição Financeira"));
    auto *v = new QVBoxLayout(TabSheet2);
    const auto botoes = barraBotoes(v, TabSheet2,
                                    {{"b_adiciona", QStringLiteral("A&diciona")},
                                     {"b_modifica", QStringLiteral("M&odifica")},
                                     {"b_exclui", QStringLiteral("E&xclui")}});
    // The positions follow the order of the list given to barraBotoes() above; reordering that
    // list means changing these indexes too.
    b_adiciona = botoes[0];
    b_modifica = botoes[1];
    b_exclui = botoes[2];

    Panel12 = new QFrame(TabSheet2);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    auto *p = new QHBoxLayout(Panel12);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(rotulo(QStringLiteral("Tabela"), Panel12));
    Edit2 = new QLineEdit(Panel12);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(80);
    p->addWidget(Edit2);
    SpeedButton4 = botaoTexto("SpeedButton4", QStringLiteral("..."), Panel12);
    SpeedButton4->setToolTip(QStringLiteral("Pesquisa (F3)"));
    p->addWidget(SpeedButton4);
    Label44 = rotulo(QString(), Panel12, "Label44");
    p->addWidget(Label44, 1);
    SpeedButton5 = botaoTexto("SpeedButton5", QStringLiteral("Aplicar"), Panel12);
    SpeedButton5->setToolTip(QStringLiteral("Incluir a distribuição com base na tabela"));
    p->addWidget(SpeedButton5);
    v->addWidget(Panel12);

    DBGridCusto = new platform::ui::QueryGrid(m_custo.get(), TabSheet2);
    DBGridCusto->setObjectName(QStringLiteral("DBGrid2"));
    DBGridCusto->addActions({Adiciona1, Modifica1, Exclui1});
    DBGridCusto->horizontalHeader()->setStretchLastSection(true);
    DBGridCusto->horizontalHeader()->setMinimumSectionSize(110);
    DBGridCusto->horizontalHeader()->setDefaultSectionSize(260);
    v->addWidget(DBGridCusto, 1);

    auto *totais = new QHBoxLayout;
    totais->addWidget(rotulo(QStringLiteral("Valor Título"), TabSheet2));
    LabelValorTitulo = rotulo(QString(), TabSheet2, "DBText10");
    totais->addWidget(LabelValorTitulo);
    totais->addSpacing(20);
    totais->addWidget(rotulo(QStringLiteral("Distribuído"), TabSheet2));
    LabelDistribuido = rotulo(QString(), TabSheet2, "DBText11Custo");
    totais->addWidget(LabelDistribuido);
    totais->addSpacing(20);
    totais->addWidget(rotulo(QStringLiteral("A Distribuir"), TabSheet2));
    DBText12 = rotulo(QString(), TabSheet2, "DBText12");
    totais->addWidget(DBText12);
    totais->addStretch(1);
    v->addLayout(totais);

    // Several of these handlers can leave through abortSilently(), so they are connected with
    // connectGuarded instead of a bare connect.
    connectGuarded(b_adiciona, &QToolButton::clicked, this, [this] { b_adicionaClick(); });
    connectGuarded(b_modifica, &QToolButton::clicked, this, [this] { b_modificaClick(); });
    connectGuarded(b_exclui, &QToolButton::clicked, this, [this] { b_excluiClick(); });
    // A double click takes the same path as the Modifica button, but it still arrives when that
    // button is disabled; b_modificaClick() therefore tests the button itself.
    connectGuarded(DBGridCusto, &QAbstractItemView::doubleClicked, this, [this] { b_modificaClick(); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    // Leaving the code field refreshes the description beside it, and F3 inside the field acts as
    // a click on the search button.
    platform::ui::ExitHandler::set(Edit2, [this] { Edit2Exit(); });
    teclaClicaBotao(Edit2, QKeySequence(Qt::Key_F3), SpeedButton4);
}

// The rules of a cost line, kept on the lines query whichever editor posts it.
void TF_Titulo_Pagar_Detalhe::regrasLinhaCusto()
{
    auto &ev = m_custo->events();
    // Prepares a new line: key from the sequence, link to the current title, and a proposed value
    // equal to what is still to be distributed. If the totals row gives 400.00 in A_DISTRIBUIR,
    // the line starts at 400.00; with no totals row it starts at the full value of the title.
    ev.afterInsert = [this](Query &q) {
        const Query &t = titulo();
        q.fieldByName(Campo("ID_CUSTO_TITULO_PAGAR"))
            .setValue(qint64(framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_CUSTO_TITULO_PAGAR"))));
        q.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).setValue(t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value());
        // Reopened here so that the proposed value comes from the current totals and not from
        // those read at the last scroll.
        abreTotalCusto();
        q.fieldByName(Campo("VALOR"))
            .setValue(m_totalCusto->isEmpty() ? t.fieldByName(Campo("VALOR")).value()
                                              : m_totalCusto->fieldByName(Campo("A_DISTRIBUIR")).value());
    };
    // Gathers the line, has recusaLinhaCusto() judge it, and then either aborts the post with a
    // message or completes the derived fields. Being attached to the query, it applies to posts
    // made from the line editor as well.
    ev.beforePost = [this](Query &q) {
        auto &db = framework::DataBase();
        const Query &t = titulo();
        LinhaCusto linha;
        // The id is passed only for an existing line. A new line already has a key from
        // afterInsert, so the key alone would not tell the two cases apart.
        if (q.state() == Query::State::Edit)
            linha.id = q.fieldByName(Campo("ID_CUSTO_TITULO_PAGAR")).value();
        linha.empenho = q.fieldByName(Campo("CODIGO_EMPENHO")).value();
        linha.objetoCusto = q.fieldByName(Campo("CODIGO_OBJETO_CUSTO")).value();
        // The editor's reading of the chart decides the form of the user's
        // checks; the line editor's own reading, its ledger-account rules.
        ContaDoEmpenho conta;
        // Reads the pointer directly instead of calling F_Titulo_Pagar_Detalhe_Custo(), so a post
        // does not create the line editor. Until that editor exists, its ledger-account rules are
        // off.
        const bool regrasDaConta = m_editorCusto && m_editorCusto->plano_contas_unificado == 1;
        if (plano_contas_unificado == 1 || regrasDaConta) {
            conta = leContaDoEmpenho(db, linha.empenho, t.fieldByName(Campo("CODIGO_EMPRESA")).value());
            // Points to the local variable, so linha must not be kept beyond this call. conta is
            // declared outside this block because the check and the description below still read
            // it.
            linha.contaUnificada = &conta;
            linha.checagensDaConta = plano_contas_unificado == 1;
            linha.regrasDaConta = regrasDaConta;
        }
        const RecusaLinha recusa = recusaLinhaCusto(db, linha, t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value(),
                                                    t.fieldByName(Campo("CODIGO_EMPRESA")).value());
        if (!recusa.isEmpty()) {
            // The message belongs to the line editor while that window is visible, and to the
            // title editor otherwise.
            QWidget *pai = m_editorCusto && m_editorCusto->isVisible() ? static_cast<QWidget *>(m_editorCusto)
                                                                       : static_cast<QWidget *>(this);
            // erro takes precedence over informacao, and a refusal with neither flag is shown as a
            // warning. Whatever the form, the post is aborted.
            if (recusa.erro)
                Messages::error(recusa.mensagem, pai);
            else if (recusa.informacao)
                Messages::information(recusa.mensagem, pai);
            else
                Messages::warning(recusa.mensagem, pai);
            platform::ui::abortSilently();
        }
        // The check may accept the line with a different cost object. Code and description are
        // changed together so that the grid does not show the old description beside the new code;
        // a null object clears both.
        if (recusa.objetoAjustado) {
            q.fieldByName(Campo("CODIGO_OBJETO_CUSTO")).setValue(recusa.objetoCusto);
            q.fieldByName(Campo("DESCRICAO_OBJETO_CUSTO"))
                .setValue(recusa.objetoCusto.isNull() ? QVariant() : QVariant(conta.descricaoObjetoUnico));
        }
        // The user works with the history code, while the SQL below stores ID_HISTORICO, so the id
        // is looked up again at each post to follow the code.
        q.fieldByName(Campo("ID_HISTORICO"))
            .setValue(db.scalar(QStringLiteral("SELECT ID_HISTORICO FROM XARVO_FIS.HISTORICO"
                                               " WHERE CODIGO_HISTORICO = CAST($1 AS integer)"),
                                {q.fieldByName(Campo("CODIGO_HISTORICO")).value()}));
    };
    // Lines governed by the entry note cannot be deleted by hand; the abort cancels the deletion
    // before the row is touched.
    ev.beforeDelete = [this](Query &) {
        if (custoRegidoPelaNota(framework::DataBase(), titulo().fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value())) {
            Messages::error(QString::fromUtf8(MensagemCustoDaNota), this);
            platform::ui::abortSilently();
        }
    };
    // Each move to another line queries the totals again, which also refreshes the labels here and
    // in the line editor.
    ev.afterScroll = [this](Query &) { abreTotalCusto(); };
    m_custo->setCachedUpdates(true);
    platform::db::UpdateSql sql;
    // A line posted without a value is inserted as 0, whereas the update below passes VALOR
    // through unchanged.
    sql.insertSql << QStringLiteral("INSERT /*PRG #4044*/ INTO XARVO_FIN.CUSTO_TITULO_PAGAR")
                  << QStringLiteral("  (SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,")
                  << QStringLiteral("   ID_CUSTO_TITULO_PAGAR, OBSERVACAO, ID_HISTORICO)")
                  << QStringLiteral("VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO,")
                  << QStringLiteral("   COALESCE(:VALOR, 0), :ID_CUSTO_TITULO_PAGAR, :OBSERVACAO, :ID_HISTORICO)");
    // The row is found by the key it had when read. SEQUENCIAL_TITULO_PAGAR is not among the
    // updated columns, so an edit cannot move a line to another title.
    sql.modifySql << QStringLiteral("UPDATE /*PRG #4044*/ XARVO_FIN.CUSTO_TITULO_PAGAR SET")
                  << QStringLiteral("  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,")
                  << QStringLiteral("  CODIGO_EMPENHO = :CODIGO_EMPENHO,")
                  << QStringLiteral("  VALOR = :VALOR,")
                  << QStringLiteral("  OBSERVACAO = :OBSERVACAO,")
                  << QStringLiteral("  ID_HISTORICO = :ID_HISTORICO")
                  << QStringLiteral(" WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
    sql.deleteSql << QStringLiteral("DELETE /*PRG #4044*/ FROM XARVO_FIN.CUSTO_TITULO_PAGAR")
                  << QStringLiteral(" WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
    m_custo->setUpdateSql(sql);
}

// Reopens the totals query for the current title and spreads the result to the labels. It leaves
// m_totalCusto open on purpose: afterInsert and b_excluiClick() read its fields right after
// calling this. With no totals row, the distributed amount is blank and the amount to distribute
// repeats the value of the title, so 1500.00 appears in both places.
void TF_Titulo_Pagar_Detalhe::abreTotalCusto()
{
    const Query &t = titulo();
    m_totalCusto->close();
    m_totalCusto->setParam(Campo("SEQUENCIAL_TITULO_PAGAR"), t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value());
    m_totalCusto->open();
    const QString mascara = QStringLiteral("##,###,##0.00");
    // The totals take the mask of the title's currency.
    const platform::db::Field mascaraMoeda = t.findField(Campo("MASCARA"));
    // A missing MASCARA field and a blank mask both fall back to the fixed mask. The title value
    // itself is formatted with the fixed mask in either case.
    const QString daMoeda = mascaraMoeda.isValid() && !mascaraMoeda.asString().trimmed().isEmpty()
        ? mascaraMoeda.asString().trimmed()
        : mascara;
    const QString valor = platform::db::formatDisplay(t.fieldByName(Campo("VALOR")).value(), mascara);
    const QString distribuido = m_totalCusto->isEmpty()
        ? QString()
        : platform::db::formatDisplay(m_totalCusto->fieldByName(Campo("VALOR_DISTRIBUIDO")).value(), daMoeda);
    const QString aDistribuir = m_totalCusto->isEmpty()
        ? valor
        : platform::db::formatDisplay(m_totalCusto->fieldByName(Campo("A_DISTRIBUIR")).value(), daMoeda);
    LabelValorTitulo->setText(valor);
    LabelDistribuido->setText(distribuido);
    DBText12->setText(aDistribuir);
    // The line editor receives the same texts, but only if it was already created; showing totals
    // is no reason to build it.
    if (m_editorCusto)
        m_editorCusto->mostraTotais(distribuido, aDistribuir);
}

// Compares amounts as Decimal, not as text, between the current value and the one held before the
// edit.
bool TF_Titulo_Pagar_Detalhe::valorAlterado() const
{
    const auto f = titulo().fieldByName(Campo("VALOR"));
    return Decimal::fromVariant(f.value()) != Decimal::fromVariant(f.oldValue());
}

// Returns only when the action is allowed by the title's approval status and origin. Otherwise it
// shows the reason and aborts, so handlers call it before changing anything and have no result to
// test.
void TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(AcaoDistribuicao acao)
{
    const Query &t = titulo();
    const QString recusa = recusaPermissaoDistribuicao(framework::DataBase(), acao,
                                                       t.fieldByName(Campo("SITUACAO_APROVACAO")).asString(),
                                                       t.fieldByName(Campo("ORIGEM")).asString());
    if (recusa.isEmpty())
        return;
    Messages::information(recusa, this);
    platform::ui::abortSilently();
}

// Created at first use and then reused. Other methods test m_editorCusto to learn whether the line
// editor exists, so they should not go through this accessor for that.
TF_Titulo_Pagar_Detalhe_Custo &TF_Titulo_Pagar_Detalhe::F_Titulo_Pagar_Detalhe_Custo()
{
    if (!m_editorCusto)
        m_editorCusto = new TF_Titulo_Pagar_Detalhe_Custo(*this, this);
    return *m_editorCusto;
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick()
{
    VerificaPermissaoDistribuicao(AcaoDistribuicao::Adicionar);
    Query &t = titulo();
    if (t.state() == Query::State::Browse && !valorAlterado()) {
        t.edit();
        return;
    }
    // The title is saved before the line editor opens, so that the new line refers to a stored
    // title.
    Gravar(t);
    // Saving can leave the title in browse, and so can the line editor; both times it is put back
    // in edit.
    if (t.state() == Query::State::Browse)
        t.edit();
    F_Titulo_Pagar_Detalhe_Custo().NovoRegistro(*m_custo);
    if (t.state() == Query::State::Browse)
        t.edit();
    // Runs after the line editor because it may replace the lines with those of the note; the
    // totals are read last to reflect the outcome.
    GeraCustoTituloPagar();
    abreTotalCusto();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick()
{
    if (!b_modifica->isEnabled())
        return;
    VerificaPermissaoDistribuicao(AcaoDistribuicao::Alterar);
    Query &t = titulo();
    if (m_custo->isEmpty())
        return;
    // A new title, or one whose value changed, is saved first so that the line is edited against
    // the stored title. Other pending changes do not cause a save here.
    if (t.state() == Query::State::Insert || valorAlterado())
        Gravar(t);
    F_Titulo_Pagar_Detalhe_Custo().AlteraRegistro(*m_custo);
    GeraCustoTituloPagar();
    abreTotalCusto();
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick()
{
    VerificaPermissaoDistribuicao(AcaoDistribuicao::Excluir);
    if (m_custo->isEmpty())
        return;
    F_Titulo_Pagar_Detalhe_Custo().ExcluiRegistro(*m_custo);
    abreTotalCusto();
    const bool semLinha = m_totalCusto->isEmpty();
    // With no line left, the whole value of the title is missing. For a title of 1000.00 whose
    // remaining lines add up to 750.00, A_DISTRIBUIR would be 250.00 and the warning quotes it. An
    // excess, being negative, gives no warning, while having no lines gives one even for a title
    // of zero.
    const Decimal falta = semLinha ? Decimal::fromVariant(titulo().fieldByName(Campo("VALOR")).value())
                                   : Decimal::fromVariant(m_totalCusto->fieldByName(Campo("A_DISTRIBUIR")).value());
    if (semLinha || falta.sign() > 0)
        Messages::warning(QStringLiteral("Atenção! Faltam %1 a serem distribuídos na apuração dos custos!!!")
                              .arg(falta.toString().replace(QLatin1Char('.'),
                                                            platform::db::displayLocale().decimalPoint())),
                          this);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click()
{
    Edit2->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #4044*/ id_tabela_rateio \"Tabela\", descricao \"Descrição\""
                       "  FROM xarvo_ger.tabela_rateio"),
        1, 2, 1, framework::pgWordSearch);
    // Closing the search without a choice leaves the typed code and its description untouched.
    if (escolha.isNull() || !escolha.isValid())
        return;
    Edit2->setText(escolha.toString());
    // Setting the text from code does not make the field lose focus, so the description lookup is
    // called directly.
    Edit2Exit();
}

void TF_Titulo_Pagar_Detalhe::Edit2Exit()
{
    Label44->setText(descricaoTabelaRateio(framework::DataBase(), Edit2->text()));
}

void TF_Titulo_Pagar_Detalhe::SpeedButton5Click()
{
    Query &t = titulo();
    const bool pago = !t.fieldByName(Campo("DATA_BAIXA")).value().isNull();
    // The table is applied to the stored title, so pending changes are saved first. A paid title,
    // one with DATA_BAIXA filled, is not saved merely for being in edit; it must be new or have a
    // changed value.
    if (t.state() == Query::State::Insert || valorAlterado() || (t.state() == Query::State::Edit && !pago)) {
        Grava();
        if (t.state() == Query::State::Browse)
            t.edit();
    }
    const QString codigo = Edit2->text().trimmed();
    if (codigo.isEmpty())
        return;
    bool numero = false;
    // Only the success flag matters here: text such as "12a", or a number too large for an int,
    // leaves numero false and is refused below together with unknown codes.
    codigo.toInt(&numero);
    const QString descricao = descricaoTabelaRateio(framework::DataBase(), codigo);
    if (!numero || descricao.isEmpty()) {
        Messages::warning(QStringLiteral("Tabela de rateio não encontrada!"), this);
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Any answer other than yes leaves the lines alone, but the save made above stays in effect.
    if (Messages::confirmation(
            QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela %1?").arg(descricao))
        != platform::ui::mrYes)
        return;
    aplicaTabelaRateio(framework::DataBase(), codigo.toInt(),
                       t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value());
    // aplicaTabelaRateio() works on the database and not on this query, so the lines are reopened
    // to show its result.
    m_custo->close();
    m_custo->setParam(Campo("SEQUENCIAL_TITULO_PAGAR"), t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value());
    m_custo->open();
    abreTotalCusto();
}

// --- instalments ---------------------------------------------------------------------

TF_GerarParcelasContasPagar &TF_Titulo_Pagar_Detalhe::F_GerarParcelasContasPagar()
{
    if (!m_parcelas)
        m_parcelas = new TF_GerarParcelasContasPagar(*this, this);
    return *m_parcelas;
}

// Zero is the value b_parcelaClick() reads as "no new title". If the dialog was never created
// there is nothing to clear.
void TF_Titulo_Pagar_Detalhe::parcelasRecusadas()
{
    if (m_parcelas)
        m_parcelas->v_new_sequencial = 0;
}

// Brings the title and its distribution up to date, runs the instalment dialog, then reloads the
// editor on the title that results. The order matters because the dialog is prepared from the
// editor's current state.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick()
{
    Query &t = titulo();
    if (DBEdit7->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Valor deve ser digitado !"), this);
        return;
    }
    GeraCustoTituloPagar();
    // Saves only an unpaid title with an edit or insert pending, and only while AtivaOuDesativa is
    // 1.
    if (AtivaOuDesativa == 1 && t.fieldByName(Campo("DATA_BAIXA")).value().isNull()
        && (t.state() == Query::State::Edit || t.state() == Query::State::Insert))
        Grava();
    auto &dialogo = F_GerarParcelasContasPagar();
    dialogo.prepara();
    platform::ui::ModalRunner::run(dialogo);
    // The result of the dialog run is not examined; the key it leaves decides. If v_new_sequencial
    // is 0 the current title is reloaded, and if it is, say, 812, title 812 is loaded instead. The
    // key is taken before the cancel and reload below, which can change the current record.
    const qint64 chave = dialogo.v_new_sequencial != 0
        ? dialogo.v_new_sequencial
        : t.fieldByName(Campo("SEQUENCIAL_TITULO_PAGAR")).value().toLongLong();
    // A pending edit is dropped before the reload, so that it is not carried into the record
    // loaded next.
    if (t.state() == Query::State::Edit || t.state() == Query::State::Insert)
        t.cancel();
    m_lista.carregaTitulo(chave);
    // If the title can no longer be found, the handler stops here and gerou_parcela keeps its
    // former value.
    if (t.isEmpty())
        return;
    t.edit();
    // The lines query is not moved by the title reload here, so it is pointed at the chosen key
    // explicitly before the totals are computed.
    m_custo->close();
    m_custo->setParam(Campo("SEQUENCIAL_TITULO_PAGAR"), chave);
    m_custo->open();
    abreTotalCusto();
    PageControl1->setCurrentWidget(TabSheet1);
    if (DBDateEdit2->isEnabled())
        DBDateEdit2->setFocus(Qt::OtherFocusReason);
    gerou_parcela = 1;
}

} // namespace payables
