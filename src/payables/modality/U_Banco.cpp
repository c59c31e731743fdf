/*
 * Maintains the banks and their payment slip layout: a list of banks, an editor for one bank, an
 * editor for one layout row and a dialog that copies a layout to another bank. The list and the
 * bank editor work on one query, the list's MainTable, so the editor shows and changes the row on
 * which the list stands. The bank editor owns a second query with that bank's layout rows and
 * shares it with the row editor in the same way. A bank being edited is saved before its layout
 * rows are touched, and the rows are read again afterwards. The copy dialog gets only the source
 * bank's code and name and writes through the session.
 */
#include "U_Banco.h"

#include "bancocheque.h"
#include "bancoprocedure.h"
#include "copiaconfigboleto.h"

#include "dbradiogroup.h"
#include "dbtext.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;
using platform::ui::connectGuarded;

namespace {

// The one list behind the SELECT, the INSERT, the UPDATE and the defaults set before a post. A
// name added here must be a column of XARVO_FIN.BANCO, and if it starts with LINHA_ or COLUNA_ it
// also gets the default 0. The further columns that the list form selects, such as TAXA or
// ENDERECO, are not here and so are read but not written.
const QStringList &colunasBanco()
{
    static const QStringList c = {
        "CODIGO_BANCO", "NOME", "HOME_PAGE", "SEQUENCIAL_CONTA_CORRENTE", "PROCEDURE_IMPRIME_BOLETO",
        "QUANTIDADE_LINHAS", "LARGURA", "IMPRESSAO_OITAVOS", "QUANTIDADE_CHEQUES", "LINHA_VALOR", "COLUNA_VALOR",
        "LINHA_EXTENSO1", "COLUNA_EXTENSO1", "LINHA_EXTENSO2", "COLUNA_EXTENSO2", "LINHA_NOMINAL", "COLUNA_NOMINAL",
        "LINHA_DATA", "COLUNA_DATA", "LINHA_ANO", "COLUNA_ANO", "COLUNA_VALOR_CHEQUE2", "COLUNA_EXTENSO1_CHEQUE2",
        "COLUNA_EXTENSO2_CHEQUE2", "COLUNA_NOMINAL_CHEQUE2", "COLUNA_DATA_CHEQUE2", "COLUNA_ANO_CHEQUE2",
        "COLUNA_VALOR_CHEQUE3", "COLUNA_EXTENSO1_CHEQUE3", "COLUNA_EXTENSO2_CHEQUE3", "COLUNA_NOMINAL_CHEQUE3",
        "COLUNA_DATA_CHEQUE3", "COLUNA_ANO_CHEQUE3"};
    return c;
}

// Derives the three statements from colunasBanco(): NOME gives ":NOME" for the INSERT and "NOME =
// :NOME" for the UPDATE. CODIGO_BANCO is itself among the columns set, so the row is found by
// :OLD_CODIGO_BANCO; with the new value a changed code would not match its stored row.
platform::db::UpdateSql updateSqlBanco()
{
    platform::db::UpdateSql sql;
    QStringList valores, atribuicoes;
    for (const QString &c : colunasBanco()) {
        valores << QLatin1Char(':') + c;
        // A single arg() fills both places, as QString replaces every occurrence of the same
        // marker.
        atribuicoes << QStringLiteral("  %1 = :%1").arg(c);
    }
    sql.insertSql << QStringLiteral("INSERT /*PRG #6018 */ INTO XARVO_FIN.BANCO (") + colunasBanco().join(QStringLiteral(", "))
                         + QStringLiteral(")")
                  << QStringLiteral("VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    sql.modifySql << QStringLiteral("UPDATE /*PRG #6018 */ XARVO_FIN.BANCO SET");
    // Every assignment but the last gets a comma, because the WHERE clause follows directly.
    for (int i = 0; i < atribuicoes.size(); ++i)
        sql.modifySql << atribuicoes.at(i) + (i + 1 < atribuicoes.size() ? QStringLiteral(",") : QString());
    sql.modifySql << QStringLiteral(" WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    sql.deleteSql << QStringLiteral("DELETE /*PRG #6018 */ FROM XARVO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    return sql;
}

// Makes an edit bound to one column and adds it as a form row. A `maximo` of 0 sets no length
// limit. The edit is made without a parent; the form layout gives it to the widget it is installed
// on.
QLineEdit *campo(QFormLayout *f, Query *q, const char *nome, const QString &rotulo, const char *coluna, int maximo = 0,
                 bool maiusculas = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // textEdited is not emitted by setText, so the handler does not call itself. setText
            // moves the cursor to the end, so the position is put back; otherwise a letter typed
            // in the middle of a name would throw the cursor to its end.
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    DataLink::bind(e, q, QLatin1String(coluna));
    f->addRow(rotulo, e);
    return e;
}

QToolButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica = {})
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

// True while the row is being changed or inserted. Callers use it to decide whether there is
// something to save and whether edit() is needed before a field is set.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

} // namespace

// ---------------------------------------------------------------- list

TF_Banco::TF_Banco(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_Banco"));
    setCaption("TF_Banco", "Banco");
    setToolButtonShown(B_Filtro, false);
    // The literal brings the first "B." and the separator the others, giving "B.CODIGO_BANCO,
    // B.NOME" and so on. The left join keeps banks without a default account. NUMERO_CONTA and
    // NOME_CONTA_CORRENTE belong to the account: the editor shows and sets them, but the update
    // statements leave them out.
    MainTable->setSql({QStringLiteral("SELECT /*PRG #6018 */ B.") + colunasBanco().join(QStringLiteral(", B.")) + QLatin1Char(','),
                       QStringLiteral("       B.TAXA, B.ENDERECO, B.CIDADE, B.CEP, B.SEQUENCIAL_CONTA_GARANTIDA, B.INCIDE_FLUXO,"),
                       QStringLiteral("       B.SEQUENCIAL_CONTA_COBRANCA, C.NUMERO_CONTA, C.NOME AS NOME_CONTA_CORRENTE"),
                       QStringLiteral("  FROM XARVO_FIN.BANCO B"),
                       QStringLiteral("  LEFT JOIN XARVO_FIN.CONTA_CORRENTE C ON C.ID_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE"),
                       QStringLiteral(" ORDER BY B.CODIGO_BANCO")});
    MainTable->setUpdateSql(updateSqlBanco());
    MainTable->events().beforePost = [this](Query &q) { MainTableBeforePost(q); };
    DBGrid1 = new platform::ui::QueryGrid(MainTable, clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->queryModel()->setColumns({QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME"), QStringLiteral("HOME_PAGE")});
    // Assigning the event puts this handler in place of one set earlier, so the form's own
    // MainTableAfterOpen is called from it. The labels are set at each opening, when the fields
    // are there to take them.
    MainTable->events().afterOpen = [this](Query &q) {
        MainTableAfterOpen();
        q.fieldByName(QStringLiteral("CODIGO_BANCO")).setDisplayLabel(QStringLiteral("Código"));
        q.fieldByName(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Nome"));
        q.fieldByName(QStringLiteral("HOME_PAGE")).setDisplayLabel(QStringLiteral("Home Page"));
    };
    Grid = DBGrid1;
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(DBGrid1);
    // Built after MainTable has its statement, as the editor binds its fields to that query. The
    // form is passed twice: as the list to work on and as the Qt parent that deletes the editor.
    F_BancoDetalhe = new TF_BancoDetalhe(*this, this);
    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    connectGuarded(B_Altera, &QToolButton::clicked, this, [this] { B_AlteraClick(); });
    connectGuarded(B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_AlteraClick(); });
    resize(620, 460);
}

TF_Banco::~TF_Banco() = default;

void TF_Banco::B_NovoClick()
{
    F_BancoDetalhe->NovoRegistro(*MainTable);
}

// Also reached by a double click on the grid, which can happen with no row there, hence the test
// for an open and filled query.
void TF_Banco::B_AlteraClick()
{
    if (MainTable->isActive() && !MainTable->isEmpty())
        F_BancoDetalhe->AlteraRegistro(*MainTable);
}

void TF_Banco::B_ExcluiClick()
{
    if (MainTable->isActive() && !MainTable->isEmpty())
        F_BancoDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

// The inherited search runs first; then the query is closed and opened so that the rows are read
// anew, which also sets the column labels again.
void TF_Banco::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    MainTable->close();
    MainTable->open();
}

// Completes the row just before it is written. The editor deals in account numbers while the table
// stores the account's key, so a given number is looked up and its key put into
// SEQUENCIAL_CONTA_CORRENTE, the column that is saved. Then the empty cheque measures get their
// defaults and the name is put in capitals.
void TF_Banco::MainTableBeforePost(Query &q)
{
    const QVariant numero = q.fieldByName(QStringLiteral("NUMERO_CONTA")).value();
    if (!numero.isNull()) {
        const QVariant conta = framework::BuscaValor(QStringLiteral("XARVO_FIN.CONTA_CORRENTE"),
                                                     QStringLiteral("ID_CONTA_CORRENTE"), QStringLiteral("NUMERO_CONTA"),
                                                     QString(), numero);
        if (!conta.isNull())
            q.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setValue(conta);
    }
    // Cheque positions not given are 0; one cheque per sheet.
    for (const QString &c : colunasBanco())
        if ((c.startsWith(QLatin1String("LINHA_")) || c.startsWith(QLatin1String("COLUNA_"))
             || c == QLatin1String("QUANTIDADE_LINHAS") || c == QLatin1String("LARGURA")
             || c == QLatin1String("IMPRESSAO_OITAVOS"))
            && q.fieldByName(c).isNull())
            q.fieldByName(c).setValue(0);
    // This column starts with neither prefix and is not named in the loop above, so it keeps its
    // null until here and gets 1 rather than 0.
    if (q.fieldByName(QStringLiteral("QUANTIDADE_CHEQUES")).isNull())
        q.fieldByName(QStringLiteral("QUANTIDADE_CHEQUES")).setValue(1);
    // The editor capitalises what is typed; this covers a name set in another way. The comparison
    // avoids writing the field when nothing would change.
    const QString nome = q.fieldByName(QStringLiteral("NOME")).asString();
    if (nome != nome.toUpper())
        q.fieldByName(QStringLiteral("NOME")).setValue(nome.toUpper());
}

// ---------------------------------------------------------------- bank editor

TF_BancoDetalhe::TF_BancoDetalhe(TF_Banco &lista, QWidget *parent) : TF_DetailGrid5(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("F_BancoDetalhe"));
    setCaption("TF_BancoDetalhe", "Banco Detalhe");
    // The same query as the list's, not a copy: what is typed here changes the list's current row.
    Query *banco = lista.MainTable;
    auto *v = new QVBoxLayout(clientArea());
    auto *f = new QFormLayout;
    v->addLayout(f);
    DBEdit1 = campo(f, banco, "DBEdit1", QStringLiteral("Banco"), "CODIGO_BANCO", 5);
    DBEdit2 = campo(f, banco, "DBEdit2", QStringLiteral("Nome"), "NOME", 60, true);
    DBEdit3 = campo(f, banco, "DBEdit3", QStringLiteral("Página Web"), "HOME_PAGE", 100);
    auto *conta = new QHBoxLayout;
    DBEdit4 = new QLineEdit;
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    // Bound to the account number from the join. The name beside it does not follow by itself;
    // DBEdit4Exit looks it up when the edit is left.
    DataLink::bind(DBEdit4, banco, QStringLiteral("NUMERO_CONTA"));
    b_conta = botao(clientArea(), "b_conta", QStringLiteral("..."), QStringLiteral("Pesquisa Conta Corrente"));
    DBText1 = new payables::DBText(banco, QStringLiteral("NOME_CONTA_CORRENTE"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    conta->addWidget(DBEdit4);
    conta->addWidget(b_conta);
    conta->addWidget(DBText1, 1);
    f->addRow(QStringLiteral("Conta Corrente Default"), conta);

    m_config = std::make_unique<Query>(framework::DataBase());
    m_config->setObjectName(QStringLiteral("Q_Config_Boleto"));
    // Reads the view V_CONFIG_BOLETO, while the statements below write to the table CONFIG_BOLETO.
    // ID_TIPO_CODBAR is therefore shown to the query but not saved. The parameter is set in
    // AbreConfigBoleto, which has to run before the rows can be used.
    m_config->setSql({QStringLiteral("SELECT /*PRG #6018 */ SEQUENCIAL_CONFIG_BOLETO, CODIGO_BANCO, TIPO, ORDEM,"),
                      QStringLiteral("       NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, ID_TIPO_CODBAR"),
                      QStringLiteral("  FROM XARVO_FIN.V_CONFIG_BOLETO"),
                      QStringLiteral(" WHERE CODIGO_BANCO = CAST(:CODIGO_BANCO AS integer)"),
                      QStringLiteral(" ORDER BY TIPO, ORDEM")});
    m_config->setCachedUpdates(true);
    platform::db::UpdateSql upd;
    upd.insertSql << QStringLiteral("INSERT /*PRG #6018 */ INTO XARVO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO,"
                                    " CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO)")
                  << QStringLiteral("VALUES (:SEQUENCIAL_CONFIG_BOLETO, :CODIGO_BANCO, :TIPO, :ORDEM, :NOME_CAMPO,"
                                    " :POSICAO, :TAMANHO, :DESCRICAO)");
    // The key is among the columns set, so the row is found by its old value, as in the statements
    // for the bank.
    upd.modifySql << QStringLiteral("UPDATE /*PRG #6018 */ XARVO_FIN.CONFIG_BOLETO SET")
                  << QStringLiteral("  SEQUENCIAL_CONFIG_BOLETO = :SEQUENCIAL_CONFIG_BOLETO,")
                  << QStringLiteral("  CODIGO_BANCO = :CODIGO_BANCO,") << QStringLiteral("  TIPO = :TIPO,")
                  << QStringLiteral("  ORDEM = :ORDEM,") << QStringLiteral("  NOME_CAMPO = :NOME_CAMPO,")
                  << QStringLiteral("  POSICAO = :POSICAO,") << QStringLiteral("  TAMANHO = :TAMANHO,")
                  << QStringLiteral("  DESCRICAO = :DESCRICAO")
                  << QStringLiteral(" WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    upd.deleteSql << QStringLiteral("DELETE /*PRG #6018 */ FROM XARVO_FIN.CONFIG_BOLETO"
                                    " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    m_config->setUpdateSql(upd);
    m_config->events().afterInsert = [this](Query &q) { Q_Config_BoletoAfterInsert(q); };

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *pagamento = new QWidget;
    pagamento->setObjectName(QStringLiteral("TabPagamentoEletronico"));
    auto *hp = new QHBoxLayout(pagamento);
    DBGrid1 = new platform::ui::QueryGrid(m_config.get(), pagamento);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->queryModel()->setColumns({QStringLiteral("ORDEM"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME_CAMPO"),
                                       QStringLiteral("POSICAO"), QStringLiteral("TAMANHO"), QStringLiteral("TIPO")});
    // Runs after each opening, and the rows are reopened after every add, change or delete, so the
    // captions are set again each time. They hold accents and are decoded as UTF-8.
    m_config->events().afterOpen = [](Query &q) {
        const std::pair<const char *, const char *> rotulos[] = {{"ORDEM", "Ordem"}, {"DESCRICAO", "Descrição"},
                                                                 {"NOME_CAMPO", "Campo"}, {"POSICAO", "Posição"},
                                                                 {"TAMANHO", "Tamanho"}, {"TIPO", "Tipo"}};
        for (const auto &[c, r] : rotulos)
            q.fieldByName(QLatin1String(c)).setDisplayLabel(QString::fromUtf8(r));
    };
    hp->addWidget(DBGrid1, 1);
    auto *botoes = new QVBoxLayout;
    SpeedButton2 = botao(pagamento, "SpeedButton2", QStringLiteral("+"), QStringLiteral("Adiciona Pagamento Eletrônico"));
    SpeedButton3 = botao(pagamento, "SpeedButton3", QStringLiteral("~"), QStringLiteral("Modifica Pagamento Eletrônico"));
    SpeedButton4 = botao(pagamento, "SpeedButton4", QStringLiteral("-"), QStringLiteral("Exclui Pagamento Eletrônico"));
    SpeedButton6 = botao(pagamento, "SpeedButton6", QStringLiteral("Cópia"));
    for (QToolButton *b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6})
        botoes->addWidget(b);
    botoes->addStretch();
    hp->addLayout(botoes);
    PageControl1->addTab(pagamento, QStringLiteral("Pagamento Eletrônico"));
    auto *modelos = new QWidget;
    modelos->setObjectName(QStringLiteral("TabModelos"));
    auto *hm = new QHBoxLayout(modelos);
    B_Boleto = botao(modelos, "B_Boleto", QStringLiteral("&Boleto"));
    hm->addWidget(B_Boleto);
    B_Cheque = botao(modelos, "B_Cheque", QStringLiteral("C&heque"));
    hm->addWidget(B_Cheque);
    hm->addStretch();
    PageControl1->addTab(modelos, QStringLiteral("Modelos"));
    v->addWidget(PageControl1, 1);

    // Needs m_config to exist already, because the row editor binds its fields to it in its
    // constructor.
    F_BancoConfigBoleto = new TF_BancoConfigBoleto(*m_config, this);
    FirstTabField = DBEdit1;
    platform::ui::ExitHandler::set(DBEdit4, [this] { DBEdit4Exit(); });
    connectGuarded(b_conta, &QToolButton::clicked, this, [this] { b_contaClick(); });
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { AdicionaClick(); });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { ModificaClick(); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ModificaClick(); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { ExcluiClick(); });
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { CopiaClick(); });
    connectGuarded(B_Boleto, &QToolButton::clicked, this, [this] { B_BoletoClick(); });
    // The cheque button is wired to B_GravaClick, which saves the bank, shows the cheque form and
    // closes this editor.
    connectGuarded(B_Cheque, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    resize(640, 480);
}

TF_BancoDetalhe::~TF_BancoDetalhe() = default;

// The layout rows are loaded at each showing, as the same editor object serves one bank after
// another. The first tab is put in front again for the same reason.
void TF_BancoDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    AbreConfigBoleto();
    PageControl1->setCurrentIndex(0);
}

// Reads the layout rows of the bank on which the list stands. The query is closed first so that
// the new parameter takes effect on opening. For a new bank without a code the parameter is null,
// the comparison matches nothing and the grid is empty.
void TF_BancoDetalhe::AbreConfigBoleto()
{
    m_config->close();
    m_config->setParam(QStringLiteral("CODIGO_BANCO"), m_lista.MainTable->fieldByName(QStringLiteral("CODIGO_BANCO")).value());
    m_config->open();
}

// Looks up the account's name by its number and shows it beside the edit; an empty number clears
// the name without a lookup. The field is set only while the row is in edit or insert, so passing
// through the edit of an unchanged row leaves it alone. An unknown number is not refused here.
void TF_BancoDetalhe::DBEdit4Exit()
{
    const QVariant numero = m_lista.MainTable->fieldByName(QStringLiteral("NUMERO_CONTA")).value();
    const QVariant nome = numero.isNull() ? QVariant()
                                          : framework::BuscaValor(QStringLiteral("XARVO_FIN.CONTA_CORRENTE"),
                                                                  QStringLiteral("NOME"), QStringLiteral("NUMERO_CONTA"),
                                                                  QString(), numero);
    if (emEdicao(*m_lista.MainTable))
        m_lista.MainTable->fieldByName(QStringLiteral("NOME_CONTA_CORRENTE")).setValue(nome);
}

// Offers the accounts of the current bank and takes over the chosen number. Without the global
// search form nothing happens beyond the focus change.
void TF_BancoDetalhe::b_contaClick()
{
    DBEdit4->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ C.NOME AS \"Conta Corrente\", C.NUMERO_CONTA AS \"Número Conta\""
                       "  FROM XARVO_FIN.CONTA_CORRENTE C"
                       "  JOIN XARVO_FIN.AGENCIA A ON A.CODIGO_BANCO = C.CODIGO_BANCO AND A.CODIGO_AGENCIA = C.CODIGO_AGENCIA"
                       " WHERE A.CODIGO_BANCO = CAST(:BANCO AS integer)"),
        2, 1, 0, framework::pgWordSearch, {},
        {{QStringLiteral("BANCO"), m_lista.MainTable->fieldByName(QStringLiteral("CODIGO_BANCO")).value()}});
    // A null result means that nothing was chosen; the row is then neither put in edit nor
    // changed.
    if (escolha.isNull())
        return;
    if (!emEdicao(*m_lista.MainTable))
        m_lista.MainTable->edit();
    m_lista.MainTable->fieldByName(QStringLiteral("NUMERO_CONTA")).setValue(escolha);
    // Setting the field from code does not make the user leave the edit, so the name lookup is
    // called directly.
    DBEdit4Exit();
}

// Fills a new layout row: a key from the sequence, kind 0 (the "Código Barra" choice of the row
// editor), the current bank and the next order number. MAX runs over the whole table, not just
// this bank: with 7 as the highest the row gets 8. In an empty table MAX + 1 is null and COALESCE
// gives 0.
void TF_BancoDetalhe::Q_Config_BoletoAfterInsert(Query &q)
{
    q.fieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"))
        .setValue(framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_CONFIG_BOLETO")));
    q.fieldByName(QStringLiteral("TIPO")).setValue(0);
    q.fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(m_lista.MainTable->fieldByName(QStringLiteral("CODIGO_BANCO")).value());
    q.fieldByName(QStringLiteral("ORDEM"))
        .setValue(framework::DataBase().scalar(QStringLiteral("SELECT COALESCE(MAX(ORDEM) + 1, 0) FROM XARVO_FIN.CONFIG_BOLETO")));
}

// Saves a bank that is being edited or inserted, so that its code is stored before layout rows
// refer to it, and then puts the row back in edit so that the user can go on. If the save throws,
// the caller stops before it touches a layout row. A bank that is not being edited is left as it
// is.
void TF_BancoDetalhe::gravaBancoAntes()
{
    if (emEdicao(*m_lista.MainTable)) {
        Grava();
        m_lista.MainTable->edit();
    }
}

// The bank is saved first, since the new row takes its code from the bank's current row. The
// reload afterwards shows what is stored, in the order of TIPO and ORDEM.
void TF_BancoDetalhe::AdicionaClick()
{
    gravaBancoAntes();
    F_BancoConfigBoleto->NovoRegistro(*m_config);
    AbreConfigBoleto();
}

// Saving the bank and reloading the rows happen even when there is no row to change; just the row
// editor is skipped. A double click on the grid comes here too.
void TF_BancoDetalhe::ModificaClick()
{
    gravaBancoAntes();
    if (!m_config->isEmpty())
        F_BancoConfigBoleto->AlteraRegistro(*m_config);
    AbreConfigBoleto();
}

void TF_BancoDetalhe::ExcluiClick()
{
    gravaBancoAntes();
    if (!m_config->isEmpty())
        F_BancoConfigBoleto->ExcluiRegistro(*m_config, true, 0);
    AbreConfigBoleto();
}

// Unlike gravaBancoAntes, this saves whatever the state, does not return the row to edit, and ends
// by closing the editor. The cheque form is a local that works on the list's query, so it has to
// be finished before close().
void TF_BancoDetalhe::B_GravaClick()
{
    // A refused save throws here: neither the cheque form nor the close.
    ExecutaOnExit();
    Grava();
    TF_BancoDetalheCheque cheque(*m_lista.MainTable, this);
    platform::ui::ModalRunner::run(cheque);
    close();
}

// The bank is saved and back in edit, if it was being edited, before the form opens on the same
// row.
void TF_BancoDetalhe::B_BoletoClick()
{
    gravaBancoAntes();
    TF_BancoNomeProcedureBoleto procedimento(*m_lista.MainTable, this);
    platform::ui::ModalRunner::run(procedimento);
}

// Passes plain values, not the query. The dialog refuses the source bank as its target, so the
// rows shown here do not change and are not reloaded.
void TF_BancoDetalhe::CopiaClick()
{
    TF_BancoCopiaConfigBoleto copia(m_lista.MainTable->fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger(),
                                    m_lista.MainTable->fieldByName(QStringLiteral("NOME")).asString(), this);
    platform::ui::ModalRunner::run(copia);
}

// ---------------------------------------------------------------- layout row

TF_BancoConfigBoleto::TF_BancoConfigBoleto(Query &config, QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_BancoConfigBoleto"));
    setCaption("TF_BancoConfigBoleto", "Detalhes Pagamento Eletrônico");
    auto *f = new QFormLayout(clientArea());
    DBEdit1 = campo(f, &config, "DBEdit1", QStringLiteral("Ordem"), "ORDEM", 5);
    auto *h = new QHBoxLayout;
    DBEdit2 = new QLineEdit;
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // Built by hand instead of with campo() because the search button shares its row.
    DataLink::bind(DBEdit2, &config, QStringLiteral("NOME_CAMPO"));
    B_Campo = botao(clientArea(), "B_Campo", QStringLiteral("..."));
    h->addWidget(DBEdit2);
    h->addWidget(B_Campo);
    f->addRow(QStringLiteral("Campo"), h);
    DBEdit3 = campo(f, &config, "DBEdit3", QStringLiteral("Descrição"), "DESCRICAO", 60, true);
    DBEdit4 = campo(f, &config, "DBEdit4", QStringLiteral("Posição"), "POSICAO", 3);
    DBEdit5 = campo(f, &config, "DBEdit5", QStringLiteral("Tamanho"), "TAMANHO", 3);
    DBRadioGroup1 = new payables::DBRadioGroup(QStringLiteral(" Tipo "));
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    // The second list holds the values stored in TIPO for the captions in the first: "0" for
    // Código Barra, "1" for Linha Digitável. Both lists must keep the same order.
    DBRadioGroup1->setItems({QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")}, {"0", "1"});
    DBRadioGroup1->bind(&config, QStringLiteral("TIPO"));
    f->addRow(DBRadioGroup1);
    // The focus starts on the field name although Ordem stands above it; a new row already has its
    // order number from Q_Config_BoletoAfterInsert.
    FirstTabField = DBEdit2;
    platform::ui::ExitHandler::set(DBEdit2, [this] { DBEdit2Exit(); });
    connectGuarded(B_Campo, &QToolButton::clicked, this, [this] { B_CampoClick(); });
}

// Checks the typed name against the catalogue view when the edit is left. Blanks at the ends and
// small letters are evened out for the comparison, so " valor " is looked up as "VALOR". An empty
// name passes, so that the user can leave the edit without having chosen one.
void TF_BancoConfigBoleto::DBEdit2Exit()
{
    const QString nome = DBEdit2->text().trimmed().toUpper();
    if (nome.isEmpty())
        return;
    // The slip columns of the modality row, as the catalogue lists them.
    const QVariant existe = framework::DataBase().scalar(
        QStringLiteral("SELECT /*PRG #6018 */ COUNT(*) FROM XARVO_FIN.V_CAMPO_CONFIG_BOLETO WHERE NOME_CAMPO = $1"), {nome});
    if (existe.toInt() == 0) {
        // Message and focus come before the abort, so the user is already back in the edit when
        // the handling is broken off.
        Messages::error(QStringLiteral("Nome de Campo Inválido!"), this);
        DBEdit2->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
}

void TF_BancoConfigBoleto::B_CampoClick()
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    // Lists the same view that DBEdit2Exit checks against, so a choice and a typed name follow one
    // catalogue.
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ NOME_CAMPO AS \"Nome do Campo\" FROM XARVO_FIN.V_CAMPO_CONFIG_BOLETO"), 1, 1,
        0, framework::pgWordSearch);
    if (escolha.isNull())
        return;
    // The row has to be in edit before a field is set; a row just inserted already is, and calling
    // edit() is skipped.
    if (!emEdicao(*MainTable))
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("NOME_CAMPO")).setValue(escolha);
}

// ---------------------------------------------------------------- copy

TF_BancoCopiaConfigBoleto::TF_BancoCopiaConfigBoleto(int origem, const QString &nomeOrigem, QWidget *parent)
    : QDialog(parent), m_origem(origem)
{
    setObjectName(QStringLiteral("F_BancoCopiaConfigBoleto"));
    setWindowTitle(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
    auto *f = new QFormLayout(this);
    // The source bank is fixed when the dialog is made and shown as plain text; the user chooses
    // the kinds and the target alone.
    f->addRow(QStringLiteral("Banco Origem"), new QLabel(QStringLiteral("%1 - %2").arg(origem).arg(nomeOrigem), this));
    CheckBox1 = new QCheckBox(QStringLiteral("Código de Barras"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Linha Digitável"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    auto *tipos = new QHBoxLayout;
    tipos->addWidget(CheckBox1);
    tipos->addWidget(CheckBox2);
    f->addRow(QStringLiteral("Tipo Origem"), tipos);
    NumEdit1 = new framework::TNumEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    b_banco = botao(this, "b_banco", QStringLiteral("..."));
    lblNomeDestino = new QLabel(this);
    lblNomeDestino->setObjectName(QStringLiteral("lblNomeDestino"));
    auto *destino = new QHBoxLayout;
    destino->addWidget(NumEdit1);
    destino->addWidget(b_banco);
    destino->addWidget(lblNomeDestino, 1);
    f->addRow(QStringLiteral("Banco Destino"), destino);
    B_Ok = botao(this, "B_Ok", QStringLiteral("&Ok"));
    B_Cancela = botao(this, "B_Cancela", QStringLiteral("&Cancela"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancela);
    f->addRow(botoes);
    // editingFinished comes on Enter and when the focus leaves, so the bank's name follows a typed
    // code without a button.
    connect(NumEdit1, &QLineEdit::editingFinished, this, platform::ui::guard([this] { NumEdit1Exit(); }));
    connectGuarded(b_banco, &QToolButton::clicked, this, [this] { b_bancoClick(); });
    connectGuarded(B_Ok, &QToolButton::clicked, this, [this] { B_OkClick(); });
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    CheckBox1->setFocus();
}

// Shows the name of the target bank. Code 0 stands for an empty edit and clears the label without
// a lookup. An unknown code ends in an empty label too, as a null QVariant gives an empty string;
// the refusal is left to B_OkClick.
void TF_BancoCopiaConfigBoleto::NumEdit1Exit()
{
    const int destino = int(NumEdit1->Value());
    lblNomeDestino->setText(destino == 0 ? QString()
                                         : framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                                                 QStringLiteral("CODIGO_BANCO"), QString(), destino)
                                               .toString());
}

void TF_BancoCopiaConfigBoleto::b_bancoClick()
{
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ NOME AS \"Nome\", CODIGO_BANCO AS \"CÓDIGO\" FROM XARVO_FIN.BANCO"), 2, 1, 0,
        framework::pgWordSearch);
    if (escolha.isNull())
        return;
    NumEdit1->setValue(escolha.toDouble());
    // A value set from code does not raise editingFinished, so the name is fetched by calling the
    // handler.
    NumEdit1Exit();
}

// Runs the checks from the cheapest to the questions, and writes nothing until the last has
// passed. Each refusal returns with the dialog still open, so the user can correct the entry.
void TF_BancoCopiaConfigBoleto::B_OkClick()
{
    using platform::ui::mrYes;
    const int destino = int(NumEdit1->Value());
    if (destino == m_origem) {
        Messages::error(QStringLiteral("Não é permitido fazer a copia para o mesmo banco!"), this);
        NumEdit1->setFocus();
        return;
    }
    // Looks the code up by itself just to learn whether the bank exists. An edit left empty
    // arrives as 0 and is refused here too, unless a bank has that code.
    if (framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("CODIGO_BANCO"),
                              QStringLiteral("CODIGO_BANCO"), QString(), destino)
            .isNull()) {
        Messages::error(QStringLiteral("Banco Destino não cadastrado!"), this);
        NumEdit1->setFocus();
        return;
    }
    platform::db::Session &sessao = framework::DataBase();
    // Counts the source rows of the barcode kind alone. If there are none and the user goes on,
    // the box is cleared, so that the kind drops out of the copy and the target keeps its own
    // barcode rows. With 0 barcode rows and 5 of the other kind, a yes leaves {false, true} to be
    // copied.
    if (CheckBox1->isChecked() && QuantidadeConfigBoleto(sessao, m_origem, {true, false}) == 0) {
        if (Messages::confirmation(QStringLiteral("O Banco Origem não possui configurações para Código de Barras! "
                                                  "Deseja continuar mesmo assim?"),
                                   platform::ui::MessageButtons::YesNo, this)
            != mrYes)
            return;
        CheckBox1->setChecked(false);
    }
    // The same test for the other kind. If both kinds are missing and both questions are answered
    // with yes, neither box stays checked and the copy ends at the test below.
    if (CheckBox2->isChecked() && QuantidadeConfigBoleto(sessao, m_origem, {false, true}) == 0) {
        if (Messages::confirmation(QStringLiteral("O Banco Origem não possui configurações para Linha Digitável! "
                                                  "Deseja continuar mesmo assim?"),
                                   platform::ui::MessageButtons::YesNo, this)
            != mrYes)
            return;
        CheckBox2->setChecked(false);
    }
    // Taken from the boxes after the questions, as these may have cleared one. The order is
    // barcode first, then Linha Digitável.
    const TiposLeiaute tipos{CheckBox1->isChecked(), CheckBox2->isChecked()};
    // With no kind left there is nothing to copy (and nothing is deleted).
    if (!tipos.algum()) {
        Messages::information(QStringLiteral("Nenhum tipo de configuração a copiar."), this);
        return;
    }
    // Counts the target's rows of the chosen kinds alone, so rows of a kind left out raise no
    // question. With none there, the && stops before the message and the copy goes ahead.
    if (QuantidadeConfigBoleto(sessao, destino, tipos) > 0
        && Messages::confirmation(QStringLiteral("O Banco Destino já possui configurações! Deseja regravá-las?"),
                                  platform::ui::MessageButtons::YesNo, this)
            != mrYes)
        return;
    // The dialog is not closed after the copy, so the same layout can be copied to a further bank.
    CopiaConfigBoleto(sessao, m_origem, destino, tipos);
    Messages::information(QStringLiteral("Copia Efetuada!"), this);
}

} // namespace modalidade
