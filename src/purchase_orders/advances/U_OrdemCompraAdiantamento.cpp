/*
 * Edits one advance line of a purchase order through widgets bound to the tab's query, so a change
 * goes into the current row and nothing is copied over at save time. Showing the dialog reloads
 * the species list and sets the controls that depend on whether the line is being edited. Leaving
 * the type, the commitment or the company field fills in the fields derived from it, and the
 * search buttons store the chosen code and then run that same exit method. Saving checks the payee
 * first, then leaves the write to the base class, whose OnCommit hook updates the supplier. Values
 * of the order itself are read through ordem().
 */
#include "U_OrdemCompraAdiantamento.h"

#include "U_RAdiantamentoRecibo.h"
#include "adiantamentos.h"
#include "contafavorecido.h"
#include "grupofavorecido.h"
#include "pesquisaeditor.h"

#include "U_OrdemCompraDetalhe.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

TF_OrdemCompraAdiantamento::TF_OrdemCompraAdiantamento(AbaAdiantamentos &aba, QWidget *parent)
    : framework::TF_DetailGrid5(parent)
    , m_aba(aba)
{
    setObjectName(QStringLiteral("F_OrdemCompraAdiantamento"));
    setCaption("TF_OrdemCompraAdiantamento", "Adiantamentos");
    // The query belongs to the tab, not to this dialog. Handing it over as MainTable makes the
    // base class work on the same row that the bound widgets and define() change.
    Query *a = &aba.Q_Adiantamento();
    MainTable = a;
    m_especies = std::make_unique<Query>(framework::DataBase());
    m_especies->setObjectName(QStringLiteral("Q_Especie_Titulo"));
    // EXISTS rather than a join keeps one row per species, even if the user has several grants for
    // it. USUARIO has no value yet; FormShow sets it before opening the query.
    m_especies->setSql({"SELECT /*PRG# 3357*/ E.SEQUENCIAL_ESPECIE_TITULO, E.DESCRICAO FROM XARVO_FIN.ESPECIE_TITULO E",
                        " WHERE EXISTS (SELECT 1 FROM XARVO_FIN.ESPECIE_TITULO_USUARIO U",
                        "                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO",
                        "                  AND U.USUARIO = CAST(:USUARIO AS text))",
                        " ORDER BY E.DESCRICAO"});

    B_Imprimir = addToolButton("B_Imprimir", "TF_OrdemCompraAdiantamento", "&Imprimir", "Imprimir");
    platform::ui::connectGuarded(B_Imprimir, &QToolButton::clicked, this, [this] { B_ImprimirClick(); });

    auto *layout = new QVBoxLayout(clientArea());
    auto *g = new QGridLayout;
    layout->addLayout(g);
    auto rotulo = [&](const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Creates an edit already bound to a field of the advance query. A width of 0 leaves the edit
    // free to take the room the grid gives it.
    auto liga = [&](const char *nome, const char *campo, int largura = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(e, a, QString::fromUtf8(campo));
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    // Makes the "..." button that goes with a code edit and gives the edit an F3 shortcut that
    // clicks it. The widget-only context lets the commitment and the company edits both use F3
    // without clashing, because only the focused one reacts. The button refuses focus, so a click
    // does not by itself take the cursor out of the edit.
    auto pesquisa = [&](const char *nome, QLineEdit *codigo, std::function<void()> acao) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        platform::ui::connectGuarded(b, &QToolButton::clicked, this, std::move(acao));
        auto *f3 = new QAction(codigo);
        f3->setShortcut(QKeySequence(Qt::Key_F3));
        f3->setShortcutContext(Qt::WidgetShortcut);
        codigo->addAction(f3);
        platform::ui::connectGuarded(f3, &QAction::triggered, this, [b] {
            if (b->isEnabled())
                b->click();
        });
        return b;
    };
    // For the description fields filled in by lookup: without a focus policy, tabbing goes
    // straight past them.
    auto somenteLeitura = [](QLineEdit *e) {
        framework::HabilitaEdicao(e, false);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };

    g->addWidget(rotulo("Data Pagamento"), 0, 0);
    AdrockDBDateTimeEdit1 = new QDateEdit(this);
    AdrockDBDateTimeEdit1->setObjectName(QStringLiteral("AdrockDBDateTimeEdit1"));
    AdrockDBDateTimeEdit1->setCalendarPopup(true);
    AdrockDBDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    platform::ui::DataLink::bind(AdrockDBDateTimeEdit1, a, QStringLiteral("Data Pagamento"));
    g->addWidget(AdrockDBDateTimeEdit1, 0, 1, 1, 2);
    g->addWidget(rotulo("Tipo"), 0, 3);
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // These texts are data as well as labels. DBComboBox1Exit compares the field with "ICMS
    // COMPRA" and uses it as the TIPO filter when it looks for a payee account, so rewording an
    // entry changes both lookups.
    const QStringList tipos{QStringLiteral("COMPRA"), QStringLiteral("ICMS COMPRA"), QStringLiteral("FRETE"),
                            QStringLiteral("ICMS FRETE"), QStringLiteral("TAXA"), QStringLiteral("GTA"),
                            QStringLiteral("OUTROS")};
    DBComboBox1->addItems(tipos);
    platform::ui::DataLink::bind(DBComboBox1, a, QStringLiteral("Tipo"));
    platform::ui::ExitHandler::set(DBComboBox1, [this] { DBComboBox1Exit(); });
    g->addWidget(DBComboBox1, 0, 4);
    g->addWidget(rotulo("Valor"), 0, 5);
    DBEdit1 = liga("DBEdit1", "Valor", 130);
    g->addWidget(DBEdit1, 0, 6);

    g->addWidget(rotulo("Espécie do Título"), 1, 0);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // FormShow fills the combo in row order, so a combo index is also a row number of the species
    // query. Moving the query along with the combo is what lets especieEscolhida() read the id
    // from the current row.
    connect(DBLookupComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (m_especies->isActive() && i >= 0)
            m_especies->setCurrentRow(i);
    });
    g->addWidget(DBLookupComboBox1, 1, 1, 1, 4);

    Label1 = rotulo("Empenho");
    Label1->setObjectName(QStringLiteral("Label1"));
    g->addWidget(Label1, 2, 0);
    DBEdit6 = liga("DBEdit6", "CODIGO_EMPENHO", 90);
    platform::ui::ExitHandler::set(DBEdit6, [this] { DBEdit6Exit(); });
    SpeedButton1 = pesquisa("SpeedButton1", DBEdit6, [this] { SpeedButton1Click(); });
    DBText1 = somenteLeitura(liga("DBText1", "DESCRICAO_EMPENHO"));
    g->addWidget(DBEdit6, 2, 1);
    g->addWidget(SpeedButton1, 2, 2);
    g->addWidget(DBText1, 2, 3, 1, 4);

    g->addWidget(rotulo("Local"), 3, 0);
    DBEdit7 = liga("DBEdit7", "CODIGO_EMPRESA_LOCAL", 90);
    platform::ui::ExitHandler::set(DBEdit7, [this] { DBEdit7Exit(); });
    SpeedButton2 = pesquisa("SpeedButton2", DBEdit7, [this] { SpeedButton2Click(); });
    DBText3 = somenteLeitura(liga("DBText3", "RAZAO_SOCIAL_EMPRESA"));
    g->addWidget(DBEdit7, 3, 1);
    g->addWidget(SpeedButton2, 3, 2);
    g->addWidget(DBText3, 3, 3, 1, 4);

    DBCheckBox1 = new QCheckBox(QStringLiteral("Deduzir do Acerto Final"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    // The field holds a number: ticked is stored as 1 and unticked as 0.
    platform::ui::DataLink::bind(DBCheckBox1, a, QStringLiteral("DEDUZ_ACERTO_FINAL"))->setCheckValues(1, 0);
    g->addWidget(DBCheckBox1, 4, 1, 1, 4);

    // Field names of the advance query for the shared payee group. The list is positional, so each
    // name has to stay in the place of its CamposFavorecido member.
    static const CamposFavorecido campos{"Favorecido", "CNPJ_CPF_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "Banco",
                                         "Nome Banco", "Agência", "DIGITO_AGENCIA", "Conta Corrente",
                                         "DIGITO_CONTA_CORRENTE", "TIPO_CONTA"};
    // The producer is passed as a function, not as a value, so the group gets the order's current
    // producer each time it asks.
    Favorecido = new GrupoFavorecido(a, campos, [this] { return ordem("ID_ENTIDADE_PROPRIETARIO"); }, this);
    layout->addWidget(Favorecido);
    ChkBxIncluirContaCorrenteEntidade = new QCheckBox(QStringLiteral("Atualizar Conta no Cadastro do Fornecedor"), this);
    ChkBxIncluirContaCorrenteEntidade->setObjectName(QStringLiteral("ChkBxIncluirContaCorrenteEntidade"));
    layout->addWidget(ChkBxIncluirContaCorrenteEntidade);
    layout->addStretch();

    // Inside the save transaction, after the line was written: the supplier's
    // bank data and the person type of the account the line used.
    OnCommit = [this](int acao) {
        // Runs only for action 0 with the box ticked; otherwise the supplier's record is left as
        // it is.
        if (acao != 0 || !atualizaFornecedor())
            return;
        // The payee is read again from the group here, and contaSalva is taken as this save left
        // it, since B_GravaClick cleared it beforehand.
        atualizaFornecedorEConta(framework::DataBase(), ordem("ID_ENTIDADE_PROPRIETARIO"), Favorecido->conta(),
                                 m_aba.contaSalva);
    };
    resize(720, 520);
}

// Defined here because the header only forward-declares Query, and the unique_ptr needs the
// complete type to delete it.
TF_OrdemCompraAdiantamento::~TF_OrdemCompraAdiantamento() = default;

QVariant TF_OrdemCompraAdiantamento::ordem(const char *campo) const
{
    return m_aba.ordem(campo);
}

// Writes a field of the line from code. A row in Browse is first put into edit; one already being
// inserted or edited is written as it stands, so the insert is not disturbed.
void TF_OrdemCompraAdiantamento::define(const char *campo, const QVariant &valor)
{
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
    MainTable->fieldByName(QString::fromUtf8(campo)).setValue(valor);
}

// Takes the id from the current row of the species query, which the combo's handler keeps on the
// chosen entry. An unopened or empty query, or no selection, gives a null value.
QVariant TF_OrdemCompraAdiantamento::especieEscolhida() const
{
    if (!m_especies->isActive() || m_especies->isEmpty() || DBLookupComboBox1->currentIndex() < 0)
        return {};
    return m_especies->fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value();
}

// Asked twice during a save: before it, to decide whether the bank data is compulsory, and inside
// it, to decide whether the supplier is written.
bool TF_OrdemCompraAdiantamento::atualizaFornecedor() const
{
    return ChkBxIncluirContaCorrenteEntidade->isChecked();
}

// Runs on each show, so whatever depends on the user, the configuration or the state of the row is
// set here and not in the constructor.
void TF_OrdemCompraAdiantamento::FormShow()
{
    TF_DetailGrid5::FormShow();
    // The supplier update has to be asked for anew each time; a tick left from the previous line
    // would otherwise carry over.
    ChkBxIncluirContaCorrenteEntidade->setChecked(false);
    AdrockDBDateTimeEdit1->setFocus(Qt::OtherFocusReason);
    // Closed before the parameter changes, so that opening it fetches the rows for the current
    // user.
    m_especies->close();
    // The SQL compares USUARIO exactly, so the name is trimmed and upper-cased here to match
    // grants stored in capitals.
    m_especies->setParam(QStringLiteral("USUARIO"), framework::RetornaUsuario().trimmed().toUpper());
    m_especies->open();
    {
        // Adding the first item to an empty combo selects it and emits currentIndexChanged. The
        // blocker keeps that from moving the species query while the list is being filled.
        const QSignalBlocker bloqueio(DBLookupComboBox1);
        DBLookupComboBox1->clear();
        for (int i = 0; i < m_especies->recordCount(); ++i)
            DBLookupComboBox1->addItem(m_especies->valueAt(i, 1).toString(), m_especies->valueAt(i, 0));
        // Undoes the automatic selection of the first item, so a new line starts with no species
        // instead of the first in the alphabet.
        DBLookupComboBox1->setCurrentIndex(-1);
    }
    // Edit means an existing line is open; an inserted line has the state Insert and gets the
    // other settings below.
    const bool alteracao = MainTable->state() == Query::State::Edit;
    if (alteracao) {
        const QVariant especie = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value();
        // findData gives -1 when the stored species is not among those granted to this user. The
        // combo then stays blank and the field of the line is not touched.
        const int i = especie.isNull() ? -1 : DBLookupComboBox1->findData(especie);
        DBLookupComboBox1->setCurrentIndex(i);
        if (i >= 0)
            m_especies->setCurrentRow(i);
    }
    // The paying company can be chosen while the line is new, but not on an existing one. Printing
    // is the reverse and needs an existing line.
    framework::HabilitaEdicao(DBEdit7, !alteracao);
    SpeedButton2->setEnabled(!alteracao);
    B_Imprimir->setEnabled(alteracao);
    // Besides the label, this value selects which SQL SpeedButton1Click searches with, so it must
    // be read before the user can open that search.
    plano_contas_unificado = framework::ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label1->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    Favorecido->AtualizaTipoFavorecido();
}

// Fills in defaults that depend on the type, once the user leaves the combo: first the payee
// account, then, for "ICMS COMPRA", the value and the commitment.
void TF_OrdemCompraAdiantamento::DBComboBox1Exit()
{
    auto vazio = [this](const char *campo) { return MainTable->fieldByName(QString::fromUtf8(campo)).asString().trimmed().isEmpty(); };
    const QString tipo = MainTable->fieldByName(QStringLiteral("Tipo")).asString();
    // All four fields must be blank. If only a bank has been typed, for instance, the lookup is
    // skipped and the entry is kept.
    if (vazio("Favorecido") && vazio("Banco") && vazio("Agência") && vazio("Conta Corrente")) {
        // Takes the producer's account registered for this type. Where several match, the ORDER BY
        // with LIMIT 1 picks the one with the lowest id, so the suggestion is the same each time.
        const auto r = framework::DataBase().exec(
            QStringLiteral("SELECT /*PRG# 3357*/ CODIGO_BANCO, AGENCIA, CONTA, NOME "
                           "  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE"
                           " WHERE TIPO = $1 AND ID_ENTIDADE = CAST($2 AS integer)"
                           " ORDER BY ID_CONTA_CORRENTE_ENTIDADE LIMIT 1"),
            {tipo, ordem("ID_ENTIDADE_PROPRIETARIO")});
        const bool achou = r.rowCount() > 0;
        // With no matching account the four fields are set to null, which loses nothing because
        // they were blank.
        define("Favorecido", achou ? r.value(0, 3) : QVariant());
        define("Banco", achou ? r.value(0, 0) : QVariant());
        define("Agência", achou ? r.value(0, 1) : QVariant());
        define("Conta Corrente", achou ? r.value(0, 2) : QVariant());
        // The account row carries only the bank's code, so the name comes from a second lookup,
        // made only when an account was found.
        if (achou)
            define("Nome Banco", framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_BANCO"), QString(), r.value(0, 0)));
    }
    // Only a null value is filled in; a value already entered, even 0, is kept and the commitment
    // stays with it.
    if (tipo == QLatin1String("ICMS COMPRA") && MainTable->fieldByName(QStringLiteral("Valor")).isNull()) {
        // The one-row subselect with a LEFT JOIN returns a row even for a company without
        // PARAMETROS. Row 0 can therefore be read without a count check, and the commitment is
        // then null while the value is still computed.
        const auto r = framework::DataBase().exec(
            QStringLiteral("SELECT P.EMPENHO_ADIANTAMENTO_ICMS,"
                           "       xarvo_pec.pkg_adiantamento_compra_gado_valor_adiantamento_icms($1) AS VALOR_ICMS"
                           "  FROM (SELECT 1) X LEFT JOIN XARVO_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = CAST($2 AS integer)"),
            {ordem("Número Ordem Compra"), ordem("Empresa")});
        define("Valor", r.value(0, 1));
        define("CODIGO_EMPENHO", r.value(0, 0));
        // Setting the field from code is not the user leaving the edit, so the handler is called
        // directly to bring the description into line with the new code.
        DBEdit6Exit();
    }
}

// Keeps the description in step with the commitment code. A null code clears it, so no text of an
// earlier code stays behind.
void TF_OrdemCompraAdiantamento::DBEdit6Exit()
{
    const QVariant empenho = MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    define("DESCRICAO_EMPENHO", empenho.isNull() ? QVariant()
                                                 : framework::BuscaValor(QStringLiteral("XARVO_GER.EMPENHO"),
                                                                         QStringLiteral("DESCRICAO"),
                                                                         QStringLiteral("CODIGO_EMPENHO"), QString(), empenho));
}

// The same for the paying company: its name is looked up again from the code, and a null code
// clears it.
void TF_OrdemCompraAdiantamento::DBEdit7Exit()
{
    const QVariant empresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).value();
    define("RAZAO_SOCIAL_EMPRESA", empresa.isNull() ? QVariant()
                                                    : framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"),
                                                                            QStringLiteral("RAZAO_SOCIAL"),
                                                                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
}

// Lets the user pick the commitment from a list; the chosen code then takes the same path as a
// typed one.
void TF_OrdemCompraAdiantamento::SpeedButton1Click()
{
    DBEdit6->setFocus();
    const QVariantMap params{{QStringLiteral("EMPRESA"), ordem("Empresa")},
                             {QStringLiteral("USUARIO"), framework::RetornaUsuario()}};
    // With the unified chart, the list holds active financial entries of the order's company, or
    // of a company that has it as a branch in FILIAL, and keeps only accounts for which the
    // children function returns 0. Otherwise it holds the entries reached through the cost objects
    // of the logged-in employee, within the order's company. Both texts put the code in the second
    // column, which goes with the 2 passed below; the company search has its code first and passes
    // no number.
    const QString sql = plano_contas_unificado == 1
        ? QStringLiteral("SELECT DISTINCT P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Código Conta Contábil\""
                         "  FROM XARVO_GER.EMPENHO P"
                         "  JOIN XARVO_FIS.CONTA_CONTABIL C ON C.CONTA_CONTABIL = CAST(P.CODIGO_EMPENHO AS text)"
                         " WHERE P.ATIVO = 1 AND P.TIPO_EMPENHO_FINANCEIRO = 1"
                         "   AND (P.CODIGO_EMPRESA = CAST(:EMPRESA AS integer)"
                         "        OR P.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM XARVO_FIS.FILIAL F"
                         "                                 WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:EMPRESA AS integer)))"
                         "   AND XARVO_FIS.PKG_CONTA_CONTABIL_POSSUI_FILHOS(C.CONTA_CONTABIL) = 0")
        : QStringLiteral("SELECT DISTINCT P.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\""
                         "  FROM XARVO_GER.OBJETO_CUSTO_FUNCIONARIO O"
                         "  JOIN XARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = O.CODIGO_FUNCIONARIO"
                         "  JOIN XARVO_GER.EMPENHO_CONTA E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                         "  JOIN XARVO_GER.EMPENHO P ON P.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                         " WHERE F.USERNAME = upper(CAST(:USUARIO AS text))"
                         "   AND E.CODIGO_EMPRESA = CAST(:EMPRESA AS integer)"
                         "   AND P.ATIVO = 1 AND P.TIPO_EMPENHO_FINANCEIRO = 1");
    // One parameter map serves both texts, although the unified one uses only EMPRESA.
    const QVariant escolhido = pesquisaGlobal(sql, params, 2);
    // No choice means no change: returning before define() also avoids putting a browsed row into
    // edit.
    if (escolhido.isNull())
        return;
    define("CODIGO_EMPENHO", escolhido);
    DBEdit6Exit();
}

// Lets the user pick the paying company. FormShow disables this button on an existing line, which
// blocks F3 too, because the shortcut checks the button first.
void TF_OrdemCompraAdiantamento::SpeedButton2Click()
{
    DBEdit7->setFocus();
    const QVariant escolhido = pesquisaGlobal(
        QStringLiteral(" SELECT /*PRG# 3357*/ CODIGO_EMPRESA \"Código\",RAZAO_SOCIAL \"Razão Social\"  FROM XARVO_FIS.EMPRESA "));
    if (escolhido.isNull())
        return;
    define("CODIGO_EMPRESA_LOCAL", escolhido);
    DBEdit7Exit();
}

// Checks what the base class does not know about the payee, and calls its save only if everything
// passes. Each failed check warns, moves the cursor to the field concerned and leaves the dialog
// open with the line unsaved.
void TF_OrdemCompraAdiantamento::B_GravaClick()
{
    // Must come before the payee is read: an exit handler may still fill in account fields, and
    // the checks below work on the copy taken in c.
    ExecutaOnExit();
    const ContaFavorecido c = Favorecido->conta();
    if (!ValidaContaFavorecido(framework::DataBase(), ordem("ID_ENTIDADE_PROPRIETARIO"), c.banco, c.agencia, c.conta)) {
        Messages::warning(QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! "
                                         "Não pode ser utilizada, por favor verifique."),
                          this, QStringLiteral("Atenção"));
        // A disabled widget cannot take the focus, so the bank edit is tried only when it is
        // enabled.
        if (Favorecido->DBEdit3->isEnabled())
            Favorecido->DBEdit3->setFocus();
        return;
    }
    // An incomplete account is acceptable for the line alone, but not when it is to be written to
    // the supplier's record.
    if (atualizaFornecedor()) {
        // Runs parallel to mensagens, so both must keep the same order. With name and bank given
        // but a blank agency, the loop stops at i = 2, shows the third message and focuses
        // DBEdit4. Text of spaces only counts as missing.
        const std::pair<QString, QLineEdit *> exigidos[] = {
            {c.nome, Favorecido->DBEdit2},
            {c.banco.toString(), Favorecido->DBEdit3},
            {c.agencia, Favorecido->DBEdit4},
            {c.conta, Favorecido->DBEdit5},
        };
        const char *const mensagens[] = {"Atenção! Nome do Favorecido não informado!",
                                         "Atenção! Banco do Favorecido não informado!",
                                         "Atenção! Agência do Favorecido não informado!",
                                         "Atenção! Conta Corrente do Favorecido não informado!"};
        for (int i = 0; i < 4; ++i) {
            if (!exigidos[i].first.trimmed().isEmpty())
                continue;
            Messages::warning(QString::fromUtf8(mensagens[i]), this, QStringLiteral("Atenção"));
            exigidos[i].second->setFocus();
            return;
        }
    }
    // Drops the account left by an earlier save, so that OnCommit can only pass on what this save
    // puts there. It has to happen before the base class starts writing.
    m_aba.contaSalva = QVariant();
    TF_DetailGrid5::B_GravaClick();
}

// Takes pending input into the row before the print dialog reads it.
void TF_OrdemCompraAdiantamento::B_ImprimirClick()
{
    ExecutaOnExit();
    mostraImpressaoAdiantamento(m_aba, *this);
    // If printing leaves the row in Browse, it is reopened, so the dialog goes on with an editable
    // line.
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
}

} // namespace purchase_orders
