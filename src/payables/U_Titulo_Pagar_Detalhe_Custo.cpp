/*
 * Edits one line of a payable title's cost distribution: its value, cost object, commitment or
 * ledger account, note and accounting history. The line is the current row of a query owned by the
 * title editor, so edits here go straight into that query and the company always comes from the
 * title. Leaving a code field checks the code against the same SQL its search button offers, then
 * fills in the description; a refused code puts the focus back and aborts. In unified mode the
 * commitment field holds a ledger account, and verifica_conta_contabil loads it into m_conta,
 * which governs how the cost object may be chosen.
 */
#include "U_Titulo_Pagar_Detalhe_Custo.h"

#include "U_Titulo_Pagar_Detalhe.h"
#include "dbtext.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal2.h"

#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::ExitHandler;
using platform::ui::Messages;

namespace {

// Commitments of groups 'D' or 'I', active and financial, linked in the
// title's company to a cost object of the database user.
const char *const EmpenhosDoUsuario =
    "SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\""
    "  FROM XARVO_GER.EMPENHO E"
    "  JOIN XARVO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
    "  JOIN XARVO_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
    "  JOIN XARVO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO"
    "  JOIN XARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO"
    " WHERE F.USERNAME = upper(session_user) AND EC.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)"
    "   AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1";

// Active cost objects of the database user linked to the line's commitment
// in the title's company.
const char *const ObjetosDoUsuario =
    "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\""
    "  FROM XARVO_GER.OBJETO_CUSTO O"
    "  JOIN XARVO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
    "  JOIN XARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO"
    "  JOIN XARVO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
    " WHERE F.USERNAME = upper(session_user) AND O.ATIVO = 1"
    "   AND EC.CODIGO_EMPENHO = CAST(:CODIGO_EMPENHO AS integer) AND EC.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)";

// The button takes no focus, so clicking it does not by itself leave the code edit; the click
// handlers place the focus themselves.
QToolButton *botaoBusca(const char *nome, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisa (F3)"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit *codigo(const char *nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaximumWidth(90);
    return e;
}

// F3 in a code edit clicks its search button while the button is enabled.
class TeclaF3 : public QObject {
public:
    // The edit is the filter's parent, so the filter is deleted with the edit it watches and needs
    // no other owner.
    TeclaF3(QWidget *edit, QToolButton *botao) : QObject(edit), m_botao(botao) { edit->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // F3 is consumed even when the button is disabled, so on a locked field the key does
        // nothing and goes no further. Other events pass through untouched.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
            if (m_botao->isEnabled())
                m_botao->click();
            return true;
        }
        return false;
    }

private:
    // Not owned; the button must outlive the key events of the edit.
    QToolButton *m_botao;
};

} // namespace

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TF_Titulo_Pagar_Detalhe &titulo, QWidget *parent)
    : TF_DetailGrid2(parent), m_titulo(titulo)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"));
    setCaption("TF_Titulo_Pagar_Detalhe_Custo", "Distribuição Financeira");
    // The query belongs to the title editor, which therefore has to outlive this form. It becomes
    // MainTable, so the base form and the handlers here work on the same current row.
    Query *q = &titulo.Q_Custo_Titulo_Pagar();
    MainTable = q;

    auto *v = new QVBoxLayout(clientArea());
    auto *linhaValor = new QHBoxLayout;
    linhaValor->addWidget(new QLabel(QStringLiteral("Valor"), clientArea()));
    DBEdit1 = new framework::TNumEdit(clientArea());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDecimals(2);
    DBEdit1->setMaximumWidth(130);
    linhaValor->addWidget(DBEdit1);
    linhaValor->addStretch(1);
    v->addLayout(linhaValor);

    GroupBox1 = new QGroupBox(QStringLiteral("Destino"), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    // A code, its search button and the description it looks up, on one row.
    auto linhaCodigo = [&](int linha, const char *edit, const char *botao, const char *texto, const char *campo,
                           QLineEdit *&codigoEdit, QToolButton *&busca, DBText *&descricao) {
        // The last three parameters are references to the member pointers, so creating the row
        // also fills in DBEdit2, b_objeto and DBText1, or their commitment counterparts, which the
        // bindings further down need.
        codigoEdit = codigo(edit, GroupBox1);
        busca = botaoBusca(botao, GroupBox1);
        descricao = new DBText(q, QLatin1String(campo), GroupBox1);
        descricao->setObjectName(QLatin1String(texto));
        g->addWidget(codigoEdit, linha, 1);
        g->addWidget(busca, linha, 2);
        g->addWidget(descricao, linha, 3);
    };
    g->addWidget(new QLabel(QStringLiteral("Objeto Custo"), GroupBox1), 0, 0);
    linhaCodigo(0, "DBEdit2", "b_objeto", "DBText1", "DESCRICAO_OBJETO_CUSTO", DBEdit2, b_objeto, DBText1);
    Label3 = new QLabel(QStringLiteral("Empenho"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    g->addWidget(Label3, 1, 0);
    linhaCodigo(1, "DBEdit3", "b_empenho", "DBText2", "DESCRICAO_EMPENHO", DBEdit3, b_empenho, DBText2);
    L_Conta_Contabil = new QLabel(GroupBox1);
    L_Conta_Contabil->setObjectName(QStringLiteral("L_Conta_Contabil"));
    g->addWidget(L_Conta_Contabil, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Observaçâo"), GroupBox1), 3, 0);
    DBMemo1 = new QPlainTextEdit(GroupBox1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(80);
    g->addWidget(DBMemo1, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(GroupBox1);

    Panelhistorico = new QFrame(clientArea());
    Panelhistorico->setObjectName(QStringLiteral("Panelhistorico"));
    auto *h = new QHBoxLayout(Panelhistorico);
    h->addWidget(new QLabel(QStringLiteral("Histórico Contábil"), Panelhistorico));
    DBEdit4 = codigo("DBEdit4", Panelhistorico);
    btn_historico = botaoBusca("btn_historico", Panelhistorico);
    DBText3 = new DBText(q, QStringLiteral("DESCRICAO_HISTORICO"), Panelhistorico);
    DBText3->setObjectName(QStringLiteral("DBText3"));
    h->addWidget(DBEdit4);
    h->addWidget(btn_historico);
    h->addWidget(DBText3, 1);
    v->addWidget(Panelhistorico);

    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Distribuído"), clientArea()));
    LabelDistribuido = new QLabel(clientArea());
    LabelDistribuido->setObjectName(QStringLiteral("DBText4"));
    LabelDistribuido->setMinimumWidth(110);
    totais->addWidget(LabelDistribuido);
    totais->addSpacing(20);
    totais->addWidget(new QLabel(QStringLiteral("A Distribuir"), clientArea()));
    LabelADistribuir = new QLabel(clientArea());
    LabelADistribuir->setObjectName(QStringLiteral("DBText12"));
    LabelADistribuir->setMinimumWidth(110);
    totais->addWidget(LabelADistribuir);
    totais->addStretch(1);
    v->addLayout(totais);
    v->addStretch(1);

    const std::pair<QWidget *, const char *> campos[] = {{DBEdit1, "VALOR"},
                                                         {DBEdit2, "CODIGO_OBJETO_CUSTO"},
                                                         {DBEdit3, "CODIGO_EMPENHO"},
                                                         {DBMemo1, "OBSERVACAO"},
                                                         {DBEdit4, "CODIGO_HISTORICO"}};
    for (const auto &[w, campo] : campos)
        DataLink::bind(w, q, QLatin1String(campo));
    // These handlers also serve the search buttons: escolhe runs the one registered for its edit,
    // so a picked code passes the same check as a typed one.
    ExitHandler::set(DBEdit2, [this] { DBEdit2Exit(); });
    ExitHandler::set(DBEdit3, [this] { DBEdit3Exit(); });
    ExitHandler::set(DBEdit4, [this] { DBEdit4Exit(); });
    platform::ui::connectGuarded(b_objeto, &QToolButton::clicked, this, [this] { b_objetoClick(); });
    platform::ui::connectGuarded(b_empenho, &QToolButton::clicked, this, [this] { b_empenhoClick(); });
    platform::ui::connectGuarded(btn_historico, &QToolButton::clicked, this, [this] { btn_historicoClick(); });
    // The pointers are not kept because each filter is a child of its edit.
    new TeclaF3(DBEdit2, b_objeto);
    new TeclaF3(DBEdit3, b_empenho);
    new TeclaF3(DBEdit4, btn_historico);
    resize(620, 380);
}

// Read from the title's current row on each call, so a company changed in the title is used by the
// next check or search.
QVariant TF_Titulo_Pagar_Detalhe_Custo::empresa() const
{
    return m_titulo.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

// Prepares the form for the current line. The base call runs first, so the button states set after
// it are the ones that hold. The lock by origin must precede DBEdit2Exit, which tests whether
// DBEdit2 is enabled to choose between showing the account and checking the code.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow()
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    B_Grava->setEnabled(true);
    Grava1->setEnabled(true);
    B_Novo->setEnabled(true);
    plano_contas_unificado = framework::ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Query &q = *MainTable;
    // A line with ORIGEM 'A' keeps its cost object and commitment fixed: both edits and their
    // buttons are disabled, while the value, note and history stay open.
    const bool travada = q.fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("A");
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, DBEdit3, b_objeto, b_empenho})
        w->setEnabled(!travada);
    // A new line has no account to show yet. For an existing one DBEdit2Exit looks the account up,
    // and on an unlocked line with a cost object it also checks the code and may move the row from
    // Browse to Edit.
    if (q.state() == Query::State::Insert)
        L_Conta_Contabil->clear();
    else
        DBEdit2Exit();
    // Applies the account's rule for the cost object to a line opened for editing, even when
    // DBEdit2 is blank and DBEdit2Exit returned early.
    if (unificado() && q.state() == Query::State::Edit)
        verifica_conta_contabil(q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
    // The same field, CODIGO_EMPENHO, holds the ledger account in unified mode, so its caption
    // changes and the separate account label is hidden as redundant.
    Label3->setText(unificado() ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    L_Conta_Contabil->setVisible(!unificado());
    // The history panel appears when the parameter converts to 1; a null converts to 0 and hides
    // it.
    const QVariant visualiza = framework::DataBase().scalar(
        QStringLiteral("SELECT /*PRG #6101*/ h.valor_n visualiza FROM xarvo_fis.parametro_contabil h"
                       " WHERE h.nome ='p$_visualiza_historico_titulo_pagar'"));
    Panelhistorico->setVisible(visualiza.toInt() == 1);
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick()
{
    // A save can be triggered while an edit still has the focus, so its text is committed to the
    // row before the checks and the base save read it.
    if (auto *link = DataLink::of(focusWidget()))
        link->commit();
    // A blank commitment is caught here because DBEdit3Exit lets it pass. The abort stops the
    // click before the base save is reached.
    if (DBEdit3->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Cadastre um empenho válido!"), this);
        DBEdit3->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
    TF_DetailGrid2::B_GravaClick();
}

// Checks the typed commitment, or ledger account in unified mode, and writes its description to
// the row.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit()
{
    // A disabled edit belongs to a locked line whose code is not rechecked. A blank one is left
    // for B_GravaClick to refuse, so the user can still move around the form.
    if (!DBEdit3->isEnabled() || DBEdit3->text().trimmed().isEmpty())
        return;
    Query &q = *MainTable;
    const QVariant empenho = q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    // A new account may fix, clear or free the cost object, so that rule is applied before the
    // account itself is looked up.
    if (unificado())
        verifica_conta_contabil(empenho);
    // The SQL offered by the search is reused as a subquery, so typing and searching accept the
    // same codes. The outer filter finds the code by its quoted column alias, so renaming the
    // alias in the SQL breaks this check.
    const QString busca = unificado() ? sqlContasDoFinanceiro() : QString::fromUtf8(EmpenhosDoUsuario);
    const QString codigo = unificado() ? QStringLiteral("Conta Contábil") : QStringLiteral("Código Empenho");
    // The company placeholder becomes $2 because $1 is the code: commitment 10 in company 3 is
    // sent as {10, 3}. arg() applies to the last literal alone, so a percent sign in the inner SQL
    // would not be touched.
    const auto achado = framework::DataBase().exec(
        QStringLiteral("SELECT X.\"Descrição\" FROM (") + QString(busca).replace(QLatin1String(":CODIGO_EMPRESA"), QLatin1String("$2"))
            + QStringLiteral(") X WHERE X.\"%1\" = CAST($1 AS integer)").arg(codigo),
        {empenho, empresa()});
    if (achado.rowCount() == 0) {
        Messages::warning(
            unificado()
                ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
                                 "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!")
                : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, "
                                 "pode não estar ativo ou não ser um empenho financeiro! Verifique no cadastro "
                                 "de empenho!"),
            this);
        DBEdit3->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
    // The code is put in front of the name: code 10 with the description Frete is stored as "(10)
    // Frete".
    q.fieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .setValue(QStringLiteral("(%1) %2").arg(DBEdit3->text().trimmed(), achado.value(0, 0).toString().trimmed()));
}

// Checks the cost object of the line, writes its description and refreshes the account label. It
// runs on leaving the edit, after a pick in the search, and from FormShow for existing lines.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit()
{
    Query &q = *MainTable;
    auto &db = framework::DataBase();
    const QVariant empenho = q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    const QVariant objeto = q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value();
    // The account is worked out in the database from the commitment, company and cost object. A
    // null result turns into an empty string and blanks the label.
    auto conta = [&] {
        L_Conta_Contabil->setText(
            db.scalar(QStringLiteral("SELECT CC.CONTA_CONTABIL || ' - ' || CC.DESCRICAO FROM XARVO_FIS.CONTA_CONTABIL CC"
                                     " WHERE CC.CONTA_CONTABIL = XARVO_FIN.PROCURA_CONTA_EMPENHO("
                                     "CAST($1 AS numeric), CAST($2 AS numeric), CAST($3 AS numeric))"),
                      {empenho, empresa(), objeto})
                .toString());
    };
    // On a locked line the user cannot correct the code, so the account is shown without a check
    // that could warn and abort.
    if (!DBEdit2->isEnabled()) {
        conta();
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty())
        return;
    if (unificado())
        verifica_conta_contabil(empenho);
    // Read again because verifica_conta_contabil may just have replaced the cost object with the
    // account's single one, or emptied it.
    const QVariant objetoDaLinha = q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value();
    // The parameters differ by mode. Unified sends the account as $1 and the object as $2;
    // otherwise $1 is the commitment, $2 the company and $3 the object, so object 7 of commitment
    // 10 in company 3 goes as {10, 3, 7}. replace() works on a fresh QString, so the shared SQL
    // constant keeps its named placeholders for the search.
    const auto achado =
        unificado()
            ? db.exec(QStringLiteral("SELECT X.\"Descrição\" FROM (")
                          + sqlObjetosDaConta(m_conta.possuiObjetoCusto > 1)
                                .replace(QLatin1String(":CONTA_CONTABIL"), QLatin1String("$1"))
                          + QStringLiteral(") X WHERE X.\"Código\" = CAST($2 AS integer)"),
                      {m_conta.contaContabil, objetoDaLinha})
            : db.exec(QStringLiteral("SELECT X.\"Descrição\" FROM (")
                          + QString::fromUtf8(ObjetosDoUsuario)
                                .replace(QLatin1String(":CODIGO_EMPENHO"), QLatin1String("$1"))
                                .replace(QLatin1String(":CODIGO_EMPRESA"), QLatin1String("$2"))
                          + QStringLiteral(") X WHERE X.\"Código\" = CAST($3 AS integer)"),
                      {empenho, empresa(), objetoDaLinha});
    if (achado.rowCount() == 0) {
        Messages::warning(
            unificado()
                ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
                                 "pode não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro "
                                 "de Conta Contábil!")
                : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                                 "usuário, pode não estar ativo ou não pertencer a este empenho! Verifique no "
                                 "cadastro de empenho!"),
            this);
        // The focus goes back before the abort, since nothing after abortSilently runs; the
        // description and the label keep their former content.
        DBEdit2->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
    // FormShow can call this on a row that is still in Browse, where the description could not be
    // written.
    if (q.state() == Query::State::Browse)
        q.edit();
    q.fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).setValue(achado.value(0, 0));
    conta();
}

// Copies the description of the history code into the row. Unlike the other two exits it refuses
// nothing: a code that finds no description just leaves that field without one. In Browse it
// returns at once, so merely passing through the field does not start an edit.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit()
{
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        return;
    q.fieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
        .setValue(framework::DataBase().scalar(
            QStringLiteral("SELECT DESCRICAO FROM XARVO_FIS.HISTORICO WHERE CODIGO_HISTORICO = CAST($1 AS integer)"),
            {q.fieldByName(QStringLiteral("CODIGO_HISTORICO")).value()}));
}

// Shared path of the cost object and commitment searches: opens the search with the given SQL,
// stores the chosen code in campo and runs the exit handler of edit. A cancelled search leaves the
// row as it was.
void TF_Titulo_Pagar_Detalhe_Custo::escolhe(QLineEdit *edit, const QString &campo, const QString &sql,
                                           const QVariantMap &params)
{
    edit->setFocus(Qt::OtherFocusReason);
    // Without a search form the button does no more than move the focus to the edit.
    if (!framework::F_PesquisaGlobal2)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal2->Open(sql, 2, 1, 0, framework::pgWordSearch, params);
    if (escolha.isNull() || !escolha.isValid())
        return;
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        q.edit();
    q.fieldByName(campo).setValue(escolha);
    // Setting the field does not go through leaving the edit, so the handler is run by hand to
    // check the code and fill in its description.
    if (auto *h = ExitHandler::of(edit))
        h->run();
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick()
{
    if (unificado()) {
        DBEdit2->setFocus(Qt::OtherFocusReason);
        // m_conta is reloaded from the line's current account first, because the choice of SQL
        // below depends on it.
        verifica_conta_contabil(MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
        // With a possuiObjetoCusto of 2 the search is limited to the account's own objects and
        // CONTA_CONTABIL is bound; with 1 the unrestricted SQL is used and no parameter is passed.
        // DBEdit2Exit applies the same test, so both must change together.
        const bool soDaConta = m_conta.possuiObjetoCusto > 1;
        QVariantMap params;
        if (soDaConta)
            params.insert(QStringLiteral("CONTA_CONTABIL"), m_conta.contaContabil);
        escolhe(DBEdit2, QStringLiteral("CODIGO_OBJETO_CUSTO"), sqlObjetosDaConta(soDaConta), params);
        return;
    }
    // The list depends on the commitment already in the line. While that is null the comparison in
    // the SQL matches no row, so the search comes up empty.
    escolhe(DBEdit2, QStringLiteral("CODIGO_OBJETO_CUSTO"), QString::fromUtf8(ObjetosDoUsuario),
            {{QStringLiteral("CODIGO_EMPENHO"), MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value()},
             {QStringLiteral("CODIGO_EMPRESA"), empresa()}});
}

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick()
{
    // Uses the same SQL choice as DBEdit3Exit, so a code picked here is one that the check will
    // find.
    escolhe(DBEdit3, QStringLiteral("CODIGO_EMPENHO"),
            unificado() ? sqlContasDoFinanceiro() : QString::fromUtf8(EmpenhosDoUsuario),
            {{QStringLiteral("CODIGO_EMPRESA"), empresa()}});
}

// Goes its own way instead of through escolhe: the query takes no parameters and its columns come
// in the opposite order, code before description.
void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick()
{
    DBEdit4->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal2)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal2->Open(
        QStringLiteral(" SELECT /*PRG #6101*/ codigo_historico \"Código\", descricao \"Descrição\" FROM xarvo_fis.historico"
                       " order by descricao"),
        1, 2, 0, framework::pgWordSearch);
    if (escolha.isNull() || !escolha.isValid())
        return;
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        q.edit();
    q.fieldByName(QStringLiteral("CODIGO_HISTORICO")).setValue(escolha);
    // The row is already in Edit or Insert at this point, so the Browse test in DBEdit4Exit does
    // not stop the description from being filled in.
    DBEdit4Exit();
}

// Loads the account data of the given code into m_conta and applies its rule to the cost object.
// It changes the form and the row as well as reading: a row in Browse is put into Edit whatever
// the rule turns out to be.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const QVariant &codigo_empenho)
{
    m_conta = leContaDoEmpenho(framework::DataBase(), codigo_empenho, empresa());
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        q.edit();
    const CampoObjeto campo = campoObjetoDaConta(m_conta);
    // Fixado writes the account's single object and its description; the other restricted case
    // empties both fields, so an object chosen under a previous account does not stay in the line.
    if (campo != CampoObjeto::Livre) {
        const bool fixado = campo == CampoObjeto::Fixado;
        q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(fixado ? m_conta.objetoUnico : QVariant());
        q.fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
            .setValue(fixado ? QVariant(m_conta.descricaoObjetoUnico) : QVariant());
        b_objeto->setEnabled(false);
        // Read-only rather than disabled, because DBEdit2Exit takes a disabled edit to mean a
        // locked line and would skip the check.
        DBEdit2->setReadOnly(true);
    } else if (q.fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("A")) {
        // Reached for a free cost object on a line whose ORIGEM is not 'A'; the locked ones must
        // not get back the button that FormShow disabled.
        b_objeto->setEnabled(true);
        DBEdit2->setReadOnly(false);
    }
}

// Shows two totals that the caller has already worked out and formatted; nothing is computed from
// the line here, so the caller has to call again when the amounts change.
void TF_Titulo_Pagar_Detalhe_Custo::mostraTotais(const QString &distribuido, const QString &aDistribuir)
{
    LabelDistribuido->setText(distribuido);
    LabelADistribuir->setText(aDistribuir);
}

} // namespace payables
