// The payee tab of the title editor ("Favorecido") and the header's
// contract and enrolment look-ups: a payee is a supplier that receives
// through an account held by the title supplier's entity; a contract title
// pays a contract of its supplier or of none.
#include "U_Titulo_Pagar_Detalhe.h"

#include "dbradiogroup.h"
#include "dbtext.h"
#include "favorecido.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::DataLink;
using platform::ui::ExitHandler;
using platform::ui::Messages;

namespace {

// F3 in the edit clicks its button while the button is enabled.
void f3(QLineEdit *e, QToolButton *b)
{
    auto *a = new QAction(e);
    a->setShortcut(QKeySequence(Qt::Key_F3));
    // Widget context makes F3 fire while this edit itself has the focus, so the payee, contract
    // and enrolment edits can share the key in one window without an ambiguous shortcut.
    a->setShortcutContext(Qt::WidgetShortcut);
    e->addAction(a);
    // The button is the context object: Qt drops the connection when it is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(a, &QAction::triggered, b, [b] {
        if (b->isEnabled())
            b->click();
    });
}

// Codes count as missing when null, blank or 0. Text that is not a whole number also converts to
// 0, so "abc" is treated like an empty code.
bool vazioOuZero(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0;
}

} // namespace

// Builds the tab, then wires the edits and buttons of the header as well, so DBEdit18,
// dbdtDocumento, RG_Origem and their buttons must exist before this runs.
void TF_Titulo_Pagar_Detalhe::montaAbaFavorecido()
{
    tbFavorecido = new QWidget;
    tbFavorecido->setObjectName(QStringLiteral("tbFavorecido"));
    PageControl1->addTab(tbFavorecido, QStringLiteral("Favorecido"));
    auto *v = new QVBoxLayout(tbFavorecido);
    auto *g = new QGridLayout;
    v->addLayout(g);
    auto rotulo = [this](const QString &texto, const char *nome = nullptr) {
        auto *l = new QLabel(texto, tbFavorecido);
        if (nome)
            l->setObjectName(QLatin1String(nome));
        return l;
    };
    auto texto = [this](const char *campo, const char *nome) {
        auto *e = new DBText(MainTable, QLatin1String(campo), tbFavorecido);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    g->addWidget(rotulo(QStringLiteral("Favorecido")), 0, 0);
    auto *codigo = new QHBoxLayout;
    codigo->setSpacing(2);
    edtFavorecido = new QLineEdit(tbFavorecido);
    edtFavorecido->setObjectName(QStringLiteral("edtFavorecido"));
    edtFavorecido->setMaximumWidth(90);
    btnFavorecido = new QToolButton(tbFavorecido);
    btnFavorecido->setObjectName(QStringLiteral("btnFavorecido"));
    btnFavorecido->setText(QStringLiteral("..."));
    // Without a focus policy the button does not take the focus on a click, so pressing it does
    // not count as leaving the edit.
    btnFavorecido->setFocusPolicy(Qt::NoFocus);
    codigo->addWidget(edtFavorecido);
    codigo->addWidget(btnFavorecido);
    g->addLayout(codigo, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Razão Social")), 1, 0);
    g->addWidget(texto("RAZAO_FAVORECIDO", "DBText16"), 1, 1, 1, 2);
    // The caption is kept in a member because ajustaCnpjFavorecido switches it between CNPJ and
    // CPF.
    lblCNPJ = rotulo(QStringLiteral("CNPJ"), "lblCNPJ");
    g->addWidget(lblCNPJ, 2, 0);
    DBEdtCGCFavorecido = texto("CGC_FAVORECIDO", "DBEdtCGCFavorecido");
    g->addWidget(DBEdtCGCFavorecido, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Banco")), 3, 0);
    g->addWidget(texto("BANCO_FAV", "DBText17"), 3, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Agência")), 4, 0);
    g->addWidget(texto("CODIGO_AGENCIA_FAV", "DBText18"), 4, 1);
    g->addWidget(rotulo(QStringLiteral("Conta")), 5, 0);
    g->addWidget(texto("CONTA_CORRENTE_FAV", "DBText19"), 5, 1);
    g->setColumnStretch(2, 1);
    v->addStretch(1);

    // edtFavorecidoExit reads CODIGO_FAVORECIDO from the row, not the text of the edit, so it
    // relies on this link having stored the typed code by then.
    DataLink::bind(edtFavorecido, MainTable, QStringLiteral("CODIGO_FAVORECIDO"));
    ExitHandler::set(edtFavorecido, [this] { edtFavorecidoExit(); });
    f3(edtFavorecido, btnFavorecido);
    connectGuarded(btnFavorecido, &QToolButton::clicked, this, [this] { btnFavorecidoClick(); });

    // The header's contract and enrolment look-ups.
    ExitHandler::set(DBEdit18, [this] { DBEdit18Exit(); });
    f3(DBEdit18, B_Contrato);
    connectGuarded(B_Contrato, &QToolButton::clicked, this, [this] { B_ContratoClick(); });
    f3(dbdtDocumento, b_Matricula);
    connectGuarded(b_Matricula, &QToolButton::clicked, this, [this] { b_MatriculaClick(); });
    ExitHandler::set(RG_Origem, [this] { RG_OrigemExit(); });
}

// Offers the payees of the title's supplier and takes the chosen one through the same path as a
// typed code. Without a supplier the search has nothing to filter by, so it is refused first.
void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick()
{
    Query &t = titulo();
    const QVariant fornecedor = t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
    if (vazioOuZero(fornecedor)) {
        Messages::error(QStringLiteral("Informe o Fornecedor!"), this);
        return;
    }
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QString::fromUtf8(kPesquisaFavorecidos), 1, 2, 3, framework::pgWordSearch, {},
        {{QStringLiteral("p_fornecedor"), fornecedor}});
    if (escolha.isNull() || !escolha.isValid())
        return;
    // A row that is being browsed has to enter edit before a field is set; one already in Edit or
    // Insert is left in its state.
    if (t.state() == Query::State::Browse)
        t.edit();
    t.fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).setValue(escolha);
    // Setting the field from code does not leave the edit, so the exit routine is called directly
    // to check the payee and fill in the account data.
    edtFavorecidoExit();
}

// Looks the payee up together with the title's supplier and copies name, document and account into
// the title row. An empty or zero code ends it before any look-up, so leaving the edit blank
// raises no message.
void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit()
{
    Query &t = titulo();
    const QVariant favorecido = t.fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).value();
    if (vazioOuZero(favorecido))
        return;
    const auto dados =
        leFavorecido(framework::DataBase(), favorecido, t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
    // The row enters edit at the first assignment, so leaving the edit with no payee code does not
    // put a browsed title into edit.
    auto define = [&t](const char *campo, const QVariant &valor) {
        if (t.state() == Query::State::Browse)
            t.edit();
        t.fieldByName(QLatin1String(campo)).setValue(valor);
    };
    // The five fields shown on the tab are blanked before the warning, so the data of the previous
    // payee does not stay beside a rejected code. abortSilently must not return, since the lines
    // below dereference dados.
    if (!dados) {
        for (const char *campo : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            define(campo, QVariant());
        Messages::warning(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), this);
        platform::ui::abortSilently();
    }
    define("ID_CONTA_CORRENTE_ENTIDADE", dados->idContaCorrenteEntidade);
    define("RAZAO_FAVORECIDO", dados->razaoSocial);
    define("CGC_FAVORECIDO", dados->cgc);
    // The _FAV fields hold joined text for display: bank 999 named "Banco X" gives "999-Banco X",
    // and agency "1234" with digit "5" gives "1234-5". The _CCE fields below keep the same parts
    // separately.
    define("BANCO_FAV", dados->codigoBanco.toString() + QLatin1Char('-') + dados->nomeBanco);
    define("CODIGO_AGENCIA_FAV", dados->agencia + QLatin1Char('-') + dados->digitoAgencia);
    define("CONTA_CORRENTE_FAV", dados->conta + QLatin1Char('-') + dados->digitoConta);
    define("CODIGO_BANCO_FAVORECIDO_CCE", dados->codigoBanco);
    define("TIPO_PESSOA_FAVORECIDO_CCE", dados->tipoPessoaConta);
    define("AGENCIA_FAVORECIDO_CCE", dados->agencia);
    define("DIGITO_AGENCIA_CCE", dados->digitoAgencia);
    define("CONTA_FAVORECIDO_CCE", dados->conta);
    define("DIGITO_CONTA_FAVORECIDO_CCE", dados->digitoConta);
    // Has to follow the assignments, because it reads the person type back from
    // TIPO_PESSOA_FAVORECIDO_CCE.
    ajustaCnpjFavorecido();
}

// Fits the caption and mask of the payee's document to the person type stored in the row. "J"
// gives CNPJ; any other value, an empty one included, gives CPF.
void TF_Titulo_Pagar_Detalhe::ajustaCnpjFavorecido()
{
    const QString tipo = titulo().fieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO_CCE")).asString();
    lblCNPJ->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    // The mask query is closed and reopened so that it runs again with the new person type; when
    // it finds no row the mask is empty and the number is shown unformatted.
    m_configuracao->close();
    m_configuracao->setParam(QStringLiteral("TIPO_ENTIDADE"), tipo);
    m_configuracao->open();
    const QString mascara =
        m_configuracao->isEmpty() ? QString() : m_configuracao->fieldByName(QStringLiteral("MASCARA")).asString();
    titulo().fieldByName(QStringLiteral("CGC_FAVORECIDO")).setDisplayFormat(mascara);
    // In a Qt input mask the character after the semicolon stands for blank positions, so
    // "000.000.000-00" becomes "000.000.000-00;_". An empty mask gets no suffix, which removes
    // masking from the widget.
    DBEdtCGCFavorecido->setInputMask(mascara.isEmpty() ? QString() : mascara + QStringLiteral(";_"));
    // The display format changed but the value may not have, so the widget is told to redraw,
    // either as a DBText or through its data link.
    if (auto *dbtext = qobject_cast<DBText *>(DBEdtCGCFavorecido))
        dbtext->refresh();
    else if (auto *link = DataLink::of(DBEdtCGCFavorecido))
        link->refresh();
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick()
{
    // The focus goes to the contract edit before the search, so the chosen contract is checked by
    // DBEdit18Exit when the user moves on; this method itself makes no check.
    DBEdit18->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    Query &t = titulo();
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QString::fromUtf8(kPesquisaContratos), 2, 1, 1, framework::pgWordSearch, {},
        {{QStringLiteral("p_fornecedor"), t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value()}});
    if (escolha.isNull() || !escolha.isValid())
        return;
    if (t.state() == Query::State::Browse)
        t.edit();
    t.fieldByName(QStringLiteral("ID_CONTRATO")).setValue(escolha);
}

// Holds the user in the contract edit while the contract fails the supplier check. Titles whose
// ORIGEM is not "T" and a blank edit pass without a query.
void TF_Titulo_Pagar_Detalhe::DBEdit18Exit()
{
    Query &t = titulo();
    if (t.fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("T") || DBEdit18->text().trimmed().isEmpty())
        return;
    if (!contratoDoFornecedor(framework::DataBase(), t.fieldByName(QStringLiteral("ID_CONTRATO")).value(),
                              t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value())) {
        Messages::warning(QStringLiteral("Este contrato não pertence a este fornecedor !"), this);
        // The focus is put back before the abort, because nothing after abortSilently would run.
        DBEdit18->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
}

// Unlike the payee and contract searches, this one is filtered by the title's company, not its
// supplier, and the choice is stored as text in DOCUMENTO.
void TF_Titulo_Pagar_Detalhe::b_MatriculaClick()
{
    dbdtDocumento->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    Query &t = titulo();
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QString::fromUtf8(kPesquisaMatriculas), 1, 1, 1, framework::pgWordSearch, {},
        {{QStringLiteral("p_empresa"), t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    if (escolha.isNull() || !escolha.isValid())
        return;
    if (t.state() == Query::State::Browse)
        t.edit();
    t.fieldByName(QStringLiteral("DOCUMENTO")).setValue(escolha.toString());
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit()
{
    Query &t = titulo();
    // The origin is taken from the selected radio item, not from the row. The focus moves on to
    // the contract when that item is "T" and CONTRATO_CAMBIO is 0; the visibility test matters
    // because Qt would hand a hidden widget the focus later, when it is shown.
    if (RG_Origem->value(RG_Origem->itemIndex()) == QLatin1String("T")
        && t.fieldByName(QStringLiteral("CONTRATO_CAMBIO")).asInteger() == 0 && DBEdit18->isVisible()
        && DBEdit18->isEnabled())
        DBEdit18->setFocus(Qt::OtherFocusReason);
}

} // namespace payables
