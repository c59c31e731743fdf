/*
 * Edits a payee's bank account inside whatever query the caller supplies, with the field names
 * taken from m_campos, so the box is not tied to one table. Typed values reach the record through
 * the data links, while searches write through define and then refresh the widgets or the bank
 * name. DBEdit3Exit turns the bank code into its name, and conta reads the record back as a
 * ContaFavorecido. The query is held by plain pointer and must stay alive as long as the box is
 * used.
 */
#include "grupofavorecido.h"

#include "gruporadio.h"
#include "pesquisaeditor.h"

#include "controls.h"
#include "database.h"
#include "globalroutines.h"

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
#include <QToolButton>

namespace purchase_orders {

using platform::db::Query;

GrupoFavorecido::GrupoFavorecido(Query *query, const CamposFavorecido &campos, std::function<QVariant()> entidade,
                                 QWidget *parent)
    : QGroupBox(QStringLiteral(" Favorecido "), parent)
    , m_query(query)
    , m_campos(campos)
    , m_entidade(std::move(entidade))
{
    setObjectName(QStringLiteral("grpFavorecido"));
    auto *g = new QGridLayout(this);
    // Creates an editor bound to one query field; a width of 0 leaves the editor free to stretch.
    auto liga = [&](const char *nome, const char *campo, int largura = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(e, m_query, QString::fromUtf8(campo));
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    auto rotulo = [&](const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto botao = [&](const char *nome, QLineEdit *campoF3, std::function<void()> acao) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Pesquisa Bancos"));
        // Without focus of its own, a click on the button does not pull focus out of the bank
        // field, whose exit handler refuses an empty code.
        b->setFocusPolicy(Qt::NoFocus);
        platform::ui::connectGuarded(b, &QToolButton::clicked, this, std::move(acao));
        if (campoF3) {
            auto *f3 = new QAction(campoF3);
            f3->setShortcut(QKeySequence(Qt::Key_F3));
            // F3 acts only while this editor has the focus, and it goes through the button, so
            // disabling the button disables the key too.
            f3->setShortcutContext(Qt::WidgetShortcut);
            campoF3->addAction(f3);
            platform::ui::connectGuarded(f3, &QAction::triggered, this, [b] {
                if (b->isEnabled())
                    b->click();
            });
        }
        return b;
    };

    g->addWidget(rotulo("Nome"), 0, 0);
    DBEdit2 = liga("DBEdit2", campos.favorecido);
    // textEdited fires for typing but not for setText, so the upper-casing does not call itself.
    // setText moves the cursor to the end, hence the saved position, without which typing in the
    // middle of a name would jump.
    connect(DBEdit2, &QLineEdit::textEdited, DBEdit2, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = DBEdit2->cursorPosition();
            DBEdit2->setText(t.toUpper());
            DBEdit2->setCursorPosition(pos);
        }
    });
    g->addWidget(DBEdit2, 0, 1, 1, 4);
    SpeedButton3 = botao("SpeedButton3", nullptr, [this] { SpeedButton3Click(); });
    g->addWidget(SpeedButton3, 0, 5);

    // Captions and stored values pair up by position: "Pessoa Jurídica" stores J, "Pessoa Física"
    // stores F.
    rdgTipoFavorecido = new GrupoRadio(QStringLiteral("Tipo Favorecido"),
                                       {QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")},
                                       {QStringLiteral("J"), QStringLiteral("F")}, m_query,
                                       QString::fromUtf8(campos.tipoPessoa), this);
    rdgTipoFavorecido->setObjectName(QStringLiteral("rdgTipoFavorecido"));
    connect(rdgTipoFavorecido, &GrupoRadio::clicado, this,
            [this](const QVariant &) { platform::ui::guarded([this] { AtualizaTipoFavorecido(); }); });
    g->addWidget(rdgTipoFavorecido, 1, 0, 1, 3);
    Label14 = new QLabel(QStringLiteral("CNPJ/CPF"), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    g->addWidget(Label14, 1, 3);
    edtCnpjCpf = liga("edtCnpjCpf", campos.cnpjCpf);
    g->addWidget(edtCnpjCpf, 1, 4, 1, 2);

    g->addWidget(rotulo("Banco"), 2, 0);
    DBEdit3 = liga("DBEdit3", campos.banco, 70);
    platform::ui::ExitHandler::set(DBEdit3, [this] { DBEdit3Exit(); });
    g->addWidget(DBEdit3, 2, 1);
    SpeedButton12 = botao("SpeedButton12", DBEdit3, [this] { SpeedButton12Click(); });
    g->addWidget(SpeedButton12, 2, 2);
    DBText2 = liga("DBText2", campos.nomeBanco);
    // Display only: the bank name is written by DBEdit3Exit, not typed.
    framework::HabilitaEdicao(DBText2, false);
    DBText2->setFocusPolicy(Qt::NoFocus);
    g->addWidget(DBText2, 2, 3, 1, 3);

    g->addWidget(rotulo("Agência"), 3, 0);
    DBEdit4 = liga("DBEdit4", campos.agencia, 90);
    g->addWidget(DBEdit4, 3, 1);
    g->addWidget(rotulo("Dígito"), 3, 2);
    DBEdit8 = liga("DBEdit8", campos.digitoAgencia, 40);
    g->addWidget(DBEdit8, 3, 3);
    g->addWidget(rotulo("Conta"), 4, 0);
    DBEdit5 = liga("DBEdit5", campos.conta, 120);
    g->addWidget(DBEdit5, 4, 1);
    g->addWidget(rotulo("Dígito"), 4, 2);
    DBEdit9 = liga("DBEdit9", campos.digitoConta, 40);
    g->addWidget(DBEdit9, 4, 3);
    DBRadioGroup1 = new GrupoRadio(QStringLiteral("Tipo"), {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")},
                                   {1, 2}, m_query, QString::fromUtf8(campos.tipoConta), this);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    g->addWidget(DBRadioGroup1, 3, 4, 2, 2);
    g->setColumnStretch(4, 1);
}

QVariant GrupoFavorecido::campo(const char *nome) const
{
    return m_query->fieldByName(QString::fromUtf8(nome)).value();
}

void GrupoFavorecido::define(const char *nome, const QVariant &valor)
{
    // A browsing record has to enter edit mode before a field can be set; one already being
    // inserted or edited keeps its state and its pending values.
    if (m_query->state() == Query::State::Browse)
        m_query->edit();
    m_query->fieldByName(QString::fromUtf8(nome)).setValue(valor);
}

void GrupoFavorecido::atualiza()
{
    // Line edits without a data link are skipped. The two radio groups are not line edits, so they
    // are refreshed separately below.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (auto *link = platform::ui::DataLink::of(e))
            link->refresh();
    rdgTipoFavorecido->atualiza();
    DBRadioGroup1->atualiza();
}

void GrupoFavorecido::AtualizaTipoFavorecido()
{
    const QString tipo = rdgTipoFavorecido->valor().toString();
    // With no person type chosen, the label and mask stay as they were.
    if (tipo.isEmpty())
        return;
    Label14->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    // The mask appears as placeholder text, a hint in the empty field that does not restrict
    // typing.
    edtCnpjCpf->setPlaceholderText(mascaraTipoPessoa(framework::DataBase(), tipo));
}

void GrupoFavorecido::DBEdit3Exit()
{
    const QVariant banco = campo(m_campos.banco);
    // Null and zero are both refused, and the abort stops the caller as well, so SpeedButton3Click
    // goes no further when the chosen account has no bank.
    if (banco.isNull() || banco.toDouble() == 0) {
        platform::ui::Messages::error(QStringLiteral("Este Banco não existe!"), this);
        platform::ui::abortSilently();
    }
    define(m_campos.nomeBanco, framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                                     QStringLiteral("CODIGO_BANCO"), QString(), banco));
}

void GrupoFavorecido::SpeedButton12Click()
{
    DBEdit3->setFocus();
    const QVariant escolhido =
        pesquisaGlobal(QStringLiteral(" select /*PRG# 3357*/ codigo_banco \"Banco\", nome \"Nome\" from xarvo_fin.banco "));
    if (escolhido.isNull())
        return;
    // The chosen code goes straight into the record, so the exit handler is called by hand to
    // bring the name in line with it.
    define(m_campos.banco, escolhido);
    DBEdit3Exit();
}

void GrupoFavorecido::SpeedButton3Click()
{
    // Runs on each way out, a cancelled search included, and after atualiza on success, so it sees
    // the radio group already showing the new person type. It is guarded because a destructor must
    // not let an exception out.
    struct Sempre {
        GrupoFavorecido *g;
        ~Sempre() { platform::ui::guarded([this] { g->AtualizaTipoFavorecido(); }); }
    } sempre{this};
    // The entity is asked for at each search, so the list follows the one current at that moment.
    const QVariant entidade = m_entidade();
    const QVariant chave = pesquisaGlobal(sqlPesquisaContas(), {{QStringLiteral("ID_ENTIDADE"), entidade}}, 11);
    if (chave.isNull())
        return;
    QVariant idConta, idEntidade;
    const auto c = leContaEscolhida(framework::DataBase(), chave.toString(), &idConta, &idEntidade);
    // The account may have gone between listing and reading; the record is then left untouched.
    if (!c)
        return;
    define(m_campos.favorecido, c->nome);
    define(m_campos.cnpjCpf, c->cnpjCpf.isEmpty() ? QVariant() : QVariant(c->cnpjCpf));
    define(m_campos.banco, c->banco);
    // The key field is optional. When the choice is the supplier row, idConta is null and
    // overwrites any key left from an earlier choice.
    if (m_campos.idConta)
        define(m_campos.idConta, idConta);
    // Must follow the bank assignment, because it reads the code back from the record to look up
    // the name.
    DBEdit3Exit();
    define(m_campos.agencia, c->agencia);
    // An empty check digit is stored as null, not as an empty string; the account digit and the
    // taxpayer number are treated alike.
    define(m_campos.digitoAgencia, c->digitoAgencia.isEmpty() ? QVariant() : QVariant(c->digitoAgencia));
    define(m_campos.conta, c->conta);
    define(m_campos.digitoConta, c->digitoConta.isEmpty() ? QVariant() : QVariant(c->digitoConta));
    // An account without a type is taken as 1, a current account.
    define(m_campos.tipoConta, c->tipoConta.isNull() ? QVariant(1) : c->tipoConta);
    define(m_campos.tipoPessoa, c->tipoPessoa);
    edtCnpjCpf->setPlaceholderText(RetornaMascaraEntidade(framework::DataBase(), true, idEntidade));
    atualiza();
}

// Reads the query's fields, not the widgets. Texts are trimmed, while bank and account type stay
// variants so that null survives. The advance type, tipo, is not filled here.
ContaFavorecido GrupoFavorecido::conta() const
{
    auto texto = [this](const char *nome) { return campo(nome).toString().trimmed(); };
    ContaFavorecido c;
    c.banco = campo(m_campos.banco);
    c.agencia = texto(m_campos.agencia);
    c.digitoAgencia = texto(m_campos.digitoAgencia);
    c.conta = texto(m_campos.conta);
    c.digitoConta = texto(m_campos.digitoConta);
    c.nome = texto(m_campos.favorecido);
    c.cnpjCpf = texto(m_campos.cnpjCpf);
    c.tipoPessoa = texto(m_campos.tipoPessoa);
    c.tipoConta = campo(m_campos.tipoConta);
    return c;
}

} // namespace purchase_orders
