/*
 * Builds the payment sheets of a bank's tabs and keeps their widgets in step with the one row held
 * by the context. criaFolha picks a builder by sheet kind, and the bank profile supplies object
 * names, options and the fields that differ between banks. Edits are bound to columns through
 * DataLink; leaving one commits it, looks up what depends on it and writes the result to the row.
 * Searches put the row in edit state, store the choice and then call that same leave routine. A
 * refused value shows a message and ends the step through abortSilently, so code after that call
 * counts on it not returning.
 */
#include "folhas.h"

#include "chavepix.h"
#include "codigobarras.h"
#include "consultas.h"
#include "itensforma.h"
#include "leiautecodbar.h"

#include "folhasbradesco.h"

#include "dbradiogroup.h"
#include "dbtext.h"

#include "framework/NumEdit.h"
#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/serial/lampada.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;

// The label is created with the text for false and changes with the lamp's mudou signal, so both
// states take their wording from here.
QString textoLeitor(bool ativo)
{
    return ativo ? QStringLiteral("Leitor CodBar ativado") : QStringLiteral("Leitor CodBar desativado");
}

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
const QString kInformeBanco = QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!");

// A maximo or largura of 0 sets no limit. The edit is created without a parent, so the caller must
// hand it to a layout or panel, which then owns it. The column name is read as Latin-1.
QLineEdit *edit(const QString &nome, const ContextoFolha &c, const char *campo, int maximo = 0, int largura = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (largura > 0)
        e->setMaximumWidth(largura);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    return e;
}

QLineEdit *linha(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo,
                 const char *campo, int maximo = 0)
{
    QLineEdit *e = edit(nome, c, campo, maximo);
    f->addRow(rotulo, e);
    return e;
}

QDateEdit *campoData(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo, const char *campo)
{
    auto *e = new QDateEdit;
    e->setObjectName(nome);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    // Qt shows this text in place of the minimum date, so 01/01/1900 appears as a blank field. It
    // must be a space, because an empty special text switches the feature off.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setMaximumWidth(130);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    f->addRow(rotulo, e);
    return e;
}

framework::TNumEdit *numero(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo,
                            const char *campo)
{
    auto *e = new framework::TNumEdit;
    e->setObjectName(nome);
    e->setDecimals(2);
    e->setMaximumWidth(150);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    f->addRow(rotulo, e);
    return e;
}

// The two lists run in parallel: the item at position i stands for the value at position i, so an
// option added to one needs its value at the same place in the other. Binding is left to the
// caller; the layout selectors of the slip and bill sheets stay unbound and are not stored in the
// row.
payables::DBRadioGroup *grupo(const QString &nome, const QString &titulo, const QStringList &itens,
                              const QStringList &valores)
{
    auto *g = new payables::DBRadioGroup(titulo);
    g->setObjectName(nome);
    g->setItems(itens, valores);
    return g;
}

QToolButton *botao(const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton;
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// A named frame holding one labelled row, shown or hidden by the kind table.
QFrame *painel(const QString &nome, const QString &rotulo, QWidget *campo, QLabel **lbl = nullptr)
{
    auto *p = new QFrame;
    p->setObjectName(nome);
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(rotulo);
    l->setMinimumWidth(170);
    h->addWidget(l);
    h->addWidget(campo, 1);
    // Hands the caption to callers that must reach it later, as folhaTributo does to name the
    // label of the Exercício panel.
    if (lbl)
        *lbl = l;
    return p;
}

// Acts on a browsed row only. A row already in Edit or Insert keeps its state and the values
// entered so far.
void garanteEdicao(Query *q)
{
    if (q->state() == Query::State::Browse)
        q->edit();
}

// The leave routines for bank and type test this before writing, so that tabbing through a browsed
// row does not start an edit. The searches call garanteEdicao instead, because there the user has
// made a choice.
bool emEdicao(const Query *q)
{
    return q->state() == Query::State::Edit || q->state() == Query::State::Insert;
}

// An open query may still have no current row, which shows as a negative index. Leave routines
// check this before they touch fields.
bool temLinha(const Query *q)
{
    return q->isActive() && q->currentRow() >= 0;
}

// F3 on an edit runs its search while the search's own condition holds.
class TeclaF3 : public QObject {
public:
    // The filter is a child of the edit, so Qt deletes it together with the edit and callers can
    // create it with new and keep no pointer.
    TeclaF3(QLineEdit *edit, std::function<bool()> condicao, std::function<void()> pesquisa)
        : QObject(edit), m_condicao(std::move(condicao)), m_pesquisa(std::move(pesquisa))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F3)
            return QObject::eventFilter(watched, event);
        // The search runs inside guarded because Qt does not support exceptions that leave an
        // event filter. F3 is consumed even when the condition fails; other keys go on to the
        // edit.
        if (m_condicao())
            platform::ui::guarded([this] { m_pesquisa(); });
        return true;
    }

private:
    std::function<bool()> m_condicao;
    std::function<void()> m_pesquisa;
};

// The reader lamp of a sheet with its label.
QWidget *rotuloLeitor(const QString &sufixo)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *lampada = new platform::serial::Lampada(w);
    // The suffix keeps the names apart where a bank has two readers: the slip sheet passes the
    // bank's suffix and the bill sheet the same suffix followed by "CtaTri".
    lampada->setObjectName("ComLed" + sufixo);
    h->addWidget(lampada);
    auto *l = new QLabel(textoLeitor(false), w);
    l->setObjectName("lblLeitor" + sufixo);
    h->addWidget(l, 1);
    // The label is the context object of the connection, so the connection ends when the label is
    // destroyed and the captured pointer is not used after that.
    QObject::connect(lampada, &platform::serial::Lampada::mudou, l, [l](bool ligada) { l->setText(textoLeitor(ligada)); });
    return w;
}

} // namespace

// ---------------------------------------------------------------- supplier bank

CampoBanco::CampoBanco(QLineEdit *edit, QToolButton *pesquisa, SaidaBanco saida, int bancoPagador,
                       const ContextoFolha &contexto)
    : QObject(edit), m_edit(edit), m_pesquisa(pesquisa), m_saida(saida), m_bancoPagador(bancoPagador),
      m_contexto(contexto)
{
    // The this-> is needed: the constructor's parameters saida and pesquisa hide the methods of
    // the same names. The object is a child of the edit, so its handlers last as long as the edit
    // does.
    platform::ui::ExitHandler::set(edit, [this] { this->saida(); });
    edit->installEventFilter(this);
    if (pesquisa)
        connect(pesquisa, &QToolButton::clicked, this, platform::ui::guard([this] { this->pesquisa(); }));
}

bool CampoBanco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        // F3 follows the search button: with no button, or a disabled one, the key is swallowed
        // and nothing opens.
        if (m_pesquisa && m_pesquisa->isEnabled())
            platform::ui::guarded([this] { pesquisa(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Stores the chosen bank and calls saida at once, so the name is looked up without waiting for the
// user to leave the field. A cancelled search returns before garanteEdicao, which leaves a browsed
// row in browse state.
void CampoBanco::pesquisa()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    const QVariant escolha = PesquisaBanco();
    if (escolha.isNull() || !escolha.isValid())
        return;
    garanteEdicao(m_contexto.linha);
    m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(escolha);
    saida();
}

// Looks up the bank's name for BANCO_CREDITO under one of four policies taken from the profile.
// They differ in what an empty or unknown code does: stop the user, clear the name in silence, or
// warn and go on.
void CampoBanco::saida()
{
    Query *row = m_contexto.linha;
    if (!temLinha(row))
        return;
    // Brings the typed text into the row first, as the handler may run before the link has stored
    // it.
    if (DataLink *l = DataLink::of(m_edit))
        l->commit();
    const QString texto = m_edit->text().trimmed();
    const platform::db::Field credito = row->fieldByName(QStringLiteral("BANCO_CREDITO"));
    // Writes just when the row is being edited and the name differs, so leaving the field
    // unchanged does not touch BANCO_CREDITO.
    auto escreve = [&](const QVariant &nome) {
        if (emEdicao(row) && credito.value() != nome)
            credito.setValue(nome);
    };
    switch (m_saida) {
    // The strict policy. An empty code passes and leaves the name alone; an unknown one clears the
    // name, returns the focus and aborts. The escreve after the block is meant for a name that was
    // found, so the abort must not return.
    case SaidaBanco::Conferida: {
        if (texto.isEmpty())
            return;
        const QVariant nome = NomeBanco(texto);
        if (nome.isNull()) {
            Messages::error(QStringLiteral("Banco do Fornecedor não Localizado! Por favor, verifique!"), m_edit);
            escreve(QVariant());
            m_edit->setFocus();
            platform::ui::abortSilently();
        }
        escreve(nome);
        break;
    }
    case SaidaBanco::Quieta:
        // Under this policy an empty or unknown code simply clears the name, with no message of
        // its own, and the lookup is guarded so that a failure in it does not stop the user from
        // leaving.
        platform::ui::guarded([&] { escreve(NomeBanco(texto)); });
        break;
    case SaidaBanco::Espelho:
    case SaidaBanco::EspelhoAviso: {
        // An empty code clears the name except when the paying bank is 1, where the name in the
        // row stays. The EspelhoAviso variant adds a message for an unknown bank and returns the
        // focus, but does not abort.
        if (texto.isEmpty()) {
            if (m_bancoPagador != 1)
                escreve(QVariant());
            return;
        }
        const QVariant nome = NomeBanco(texto);
        escreve(nome);
        if (m_saida == SaidaBanco::EspelhoAviso && nome.isNull()) {
            Messages::error(QStringLiteral("Banco não encontrado. Verifique!"), m_edit);
            m_edit->setFocus();
        }
        // A credit at Banco do Brasil itself goes through no clearing house.
        if (m_bancoPagador == 1 && texto.toInt() == 1 && emEdicao(row))
            row->fieldByName(QStringLiteral("CODIGO_COMPENSACAO")).setValue(QString());
        break;
    }
    }
}

// ---------------------------------------------------------------- sheets

namespace {

// The social-security payment code with its search and description. Left,
// the code is looked up: `conferido` refuses an unknown code with a message
// and clears its key and description; otherwise only the description goes.
QWidget *codigoPagamento(const QString &nome, const QString &pesquisa, const ContextoFolha &c, bool conferido)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    QLineEdit *codigo = edit(nome, c, "CODIGO_PARAMETRO_PAG_INSS", 6, 80);
    auto *botaoPesquisa = botao(pesquisa, QStringLiteral("..."), QStringLiteral("Pesquisa Código de Pagamento"));
    auto *descricao = new payables::DBText(c.linha, QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
    h->addWidget(codigo);
    h->addWidget(botaoPesquisa);
    h->addWidget(descricao, 1);
    Query *row = c.linha;
    // One lambda serves both leaving the edit and the search button, so a picked code goes through
    // the same lookup as a typed one. It holds the row and the edit by pointer and is copied into
    // each handler.
    auto saida = [row, codigo, conferido] {
        if (DataLink *l = DataLink::of(codigo))
            l->commit();
        const QVariant valor = row->fieldByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")).value();
        if (valor.isNull() || valor.toInt() == 0 || !emEdicao(row))
            return;
        CodigoPagamento r;
        // If the guarded lookup ends early, r keeps achou = false, so the code below treats it as
        // a code that was not found.
        platform::ui::guarded([&] { r = ConsultaCodigoPagamento(valor); });
        if (r.achou) {
            row->fieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).setValue(r.id);
            row->fieldByName(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")).setValue(r.descricao);
            return;
        }
        row->fieldByName(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")).clear();
        if (conferido) {
            Messages::error(QStringLiteral("Atenção! \rCódigo de Pagamento não localizado!"), codigo);
            row->fieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).clear();
        }
    };
    platform::ui::ExitHandler::set(codigo, saida);
    // F3 presses the button itself and so shares its handler. isHidden tells whether the button
    // was hidden explicitly; isVisible would also be false while a parent is hidden.
    new TeclaF3(
        codigo, [botaoPesquisa] { return botaoPesquisa->isEnabled() && !botaoPesquisa->isHidden(); },
        [botaoPesquisa] { botaoPesquisa->click(); });
    QObject::connect(botaoPesquisa, &QToolButton::clicked, w, platform::ui::guard([row, codigo, saida] {
                         codigo->setFocus(Qt::OtherFocusReason);
                         const QVariant escolha = PesquisaCodigoPagamento();
                         if (escolha.isNull() || !escolha.isValid())
                             return;
                         garanteEdicao(row);
                         row->fieldByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")).setValue(escolha);
                         saida();
                     }));
    return w;
}

// The payee's bank account.
QWidget *folhaCredito(const PerfilBanco &b, const PerfilFolha &folha, const ContextoFolha &c, QWidget *parent)
{
    // Puts together the fields shared by the banks first and then the blocks that depend on the
    // profile or on the bank number: account type, clearing option, service type, branch, payment
    // code and PIX. The order of these blocks in the code is their order on the sheet.
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    auto *f = new QFormLayout;
    v->addLayout(f);
    const QString &s = b.sufixo;
    // The profile lists the names by position: first the bank's edit, then its search button.
    const QStringList nomesBanco = b.nomes(Controle::BancoFornecedor);
    QLineEdit *banco = edit(nomesBanco[0], c, "CODIGO_BANCO_FORNECEDOR", 5, 60);
    auto *pesquisa = botao(nomesBanco[1], QStringLiteral("..."), QStringLiteral("Pesquisa Banco"));
    auto *nome = new payables::DBText(c.linha, QStringLiteral("BANCO_CREDITO"));
    nome->setObjectName("txtBancoCredito" + s);
    auto *h = new QHBoxLayout;
    h->addWidget(banco);
    h->addWidget(pesquisa);
    h->addWidget(nome, 1);
    f->addRow(QStringLiteral("Banco"), h);
    // The object attaches itself to the edit as its child, so no pointer is kept here.
    new CampoBanco(banco, pesquisa, b.saidaCredito, b.banco, c);
    // Lays out a number and its check digit as two edits with a hyphen between them. The lists of
    // names are read by position, number first; the digit takes up to 2 characters.
    auto par = [&](const QString &rotulo, const QStringList &nomes, const char *c1, int m1, const char *c2) {
        auto *l = new QHBoxLayout;
        l->addWidget(edit(nomes[0], c, c1, m1, 120));
        l->addWidget(new QLabel(QStringLiteral("-")));
        l->addWidget(edit(nomes[1], c, c2, 2, 40));
        l->addStretch();
        f->addRow(rotulo, l);
    };
    par(QStringLiteral("Agência"), b.nomes(Controle::Agencia), "CODIGO_AGENCIA_FORNECEDOR", 10, "DIGITO_AGENCIA_FORNECEDOR");
    par(QStringLiteral("Conta Corrente"), b.nomes(Controle::Conta), "CONTA_CORRENTE_FORNECEDOR", 20,
        "DIGITO_CONTA_FORNECEDOR");

    // Bank 237 without CNAB 240 departs from the common sheet in three places: its DOC sheet takes
    // account types from controlesDocBradesco, its TabSheet_cc gets extra credit controls, and the
    // clearing group is left out.
    const bool bradescoAntigo = b.banco == 237 && !b.cnab240;
    if (bradescoAntigo && folha.nome == b.folhaDoc) {
        // The DOC/TED has account types of its own.
        controlesDocBradesco(v, b, c);
    } else {
        // The sheet's name is part of the object name because this builder can serve several
        // sheets of one bank, whose groups would otherwise share a name.
        auto *tipoConta = grupo("rgTipoConta" + s + folha.nome, QStringLiteral(" Tipo de Conta "),
                                {QStringLiteral("Conta Corrente"), QStringLiteral("Poupança")}, {"1", "2"});
        tipoConta->bind(c.linha, QStringLiteral("TIPO_CONTA"));
        auto *pTipoConta = new QFrame;
        pTipoConta->setObjectName(b.nomes(Controle::PainelTipoConta)[0]);
        (new QVBoxLayout(pTipoConta))->addWidget(tipoConta);
        pTipoConta->layout()->setContentsMargins(0, 0, 0, 0);
        v->addWidget(pTipoConta);
    }
    if (bradescoAntigo && folha.nome == u"TabSheet_cc")
        controlesCreditoBradesco(v, c);

    if (b.banco != 237 || b.cnab240) {
        auto *camara = grupo(b.camaraCompensacao, QStringLiteral(" Câmara de Compensação "), b.opcoesCamara,
                             b.valoresCamara);
        camara->bind(c.linha, QStringLiteral("CODIGO_COMPENSACAO"));
        if (b.banco == 41) {
            // PIX goes through the clearing option "009" of the PIX transfer kind only.
            Query *row = c.linha;
            // Copied, because the handler keeps running long after this builder has returned and
            // captures the names by value.
            const NomesPix pix = b.pix;
            QObject::connect(camara, &payables::DBRadioGroup::clicked, camara, platform::ui::guard([row, camara, pix](int i) {
                                 const bool viaPix = camara->value(i) == u"009";
                                 // The PIX widgets are created further down, after this
                                 // connection. Searching the window by name at the moment of the
                                 // click avoids depending on that order, and a widget that is not
                                 // there is skipped.
                                 QWidget *folha = camara->window();
                                 // The key fields follow the option just while the group itself is
                                 // enabled; a disabled group leaves their state as it is.
                                 if (camara->isEnabled())
                                     for (const QString &nome : {pix.tipoChave, pix.tipoConta, pix.chave})
                                         if (auto *w = folha->findChild<QWidget *>(nome))
                                             w->setEnabled(viaPix);
                                 const bool kindPix = row->fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString().trimmed() == u"45";
                                 // For a payment kind other than 45, a click on any clearing
                                 // option empties the key and its type, so that a key entered
                                 // earlier does not stay in a row that is no PIX transfer.
                                 if (!kindPix && emEdicao(row)) {
                                     row->fieldByName(QStringLiteral("CHAVE_PIX")).clear();
                                     row->fieldByName(QStringLiteral("TIPO_CHAVE")).clear();
                                 }
                                 // With kind 45 option "009" passes; with another kind the user
                                 // gets the message and the step is aborted. By then the key
                                 // columns have already been cleared above.
                                 if (viaPix && !kindPix) {
                                     Messages::information(QStringLiteral("Atenção: Somente é permitido PIX para Forma de "
                                                                          "Lançamento = \"Transferências via PIX\""),
                                                           camara, QStringLiteral(".:: Opção Não Disponível ::."));
                                     platform::ui::abortSilently();
                                 }
                             }));
        }
        auto *pCamara = new QFrame;
        pCamara->setObjectName(b.nomes(Controle::PainelCamaraCompensacao)[0]);
        (new QVBoxLayout(pCamara))->addWidget(camara);
        pCamara->layout()->setContentsMargins(0, 0, 0, 0);
        v->addWidget(pCamara);
    }
    // A profile without service options gets no group at all. The choice goes to FINALIDADE_DOC, a
    // column that the tax sheet and the PIX purpose group also use.
    if (!b.opcoesTipoServico.isEmpty()) {
        auto *servico = grupo(b.nomes(Controle::GrupoTipoServico)[0], QStringLiteral(" Tipo do Serviço "),
                              b.opcoesTipoServico, b.valoresTipoServico);
        servico->bind(c.linha, QStringLiteral("FINALIDADE_DOC"));
        auto *pServico = new QFrame;
        pServico->setObjectName(b.nomes(Controle::PainelTipoServico)[0]);
        (new QVBoxLayout(pServico))->addWidget(servico);
        pServico->layout()->setContentsMargins(0, 0, 0, 0);
        v->addWidget(pServico);
    }
    if (b.banco == 745) {
        auto *caixa = new QWidget;
        auto *hf = new QHBoxLayout(caixa);
        hf->setContentsMargins(0, 0, 0, 0);
        QLineEdit *filial = edit(QStringLiteral("dbeFilialCitiBank"), c, "CODIGO_FILIAL", 3, 60);
        auto *pesquisaFilial = botao(QStringLiteral("psqFilialCitiBank"), QStringLiteral("..."),
                                     QStringLiteral("Pesquisa Filial"));
        auto *nomeFilial = new QLabel;
        nomeFilial->setObjectName(QStringLiteral("lblFilialCitiBank"));
        hf->addWidget(filial);
        hf->addWidget(pesquisaFilial);
        hf->addWidget(nomeFilial, 1);
        Query *row = c.linha;
        QObject::connect(pesquisaFilial, &QToolButton::clicked, caixa, platform::ui::guard([row, filial, nomeFilial] {
                             filial->setFocus(Qt::OtherFocusReason);
                             const QVariant escolha = PesquisaFilialCitibank();
                             if (escolha.isNull() || !escolha.isValid())
                                 return;
                             garanteEdicao(row);
                             row->fieldByName(QStringLiteral("CODIGO_FILIAL")).setValue(escolha.toString());
                             // This handler does not run the leave routine, so it has to refresh
                             // the branch name itself.
                             nomeFilial->setText(FilialCitibank(escolha.toString()));
                         }));
        // Emitting clicked runs the search even if the button is disabled, whereas click() does
        // nothing on a disabled button. The condition is constant, so F3 opens the list whatever
        // the state of the edit.
        new TeclaF3(filial, [] { return true; }, [pesquisaFilial] { emit pesquisaFilial->clicked(); });
        v->addWidget(painel(b.nomes(Controle::PainelFilial)[0], QStringLiteral("Filial"), caixa));
        // The name label is not bound to a column, so it is worked out again from the typed code
        // each time the edit is left.
        platform::ui::ExitHandler::set(filial, [filial, nomeFilial] {
            if (DataLink *l = DataLink::of(filial))
                l->commit();
            nomeFilial->setText(FilialCitibank(filial->text()));
        });
    }
    if (b.banco == 399) {
        v->addWidget(painel(b.nomes(Controle::PainelCodigoPagamento)[0], QStringLiteral("Código de Pagamento"),
                            codigoPagamento(QStringLiteral("DBEdit11"), QStringLiteral("SpeedButton9"), c, false)));
    }
    if (b.banco == 41) {
        // The same PIX sheet that can stand alone is embedded here as a panel. It carries the
        // widget names from b.pix that the clearing handler above searches for.
        auto *pix = new FolhaPix(b, c, w);
        pix->setObjectName(b.nomes(Controle::PainelPix)[0]);
        v->addWidget(pix);
    }
    v->addStretch();
    return w;
}

// Taxes without a bar code: each group of fields a panel the kind table
// shows or hides.
QWidget *folhaTributo(const PerfilBanco &b, const PerfilFolha &, const ContextoFolha &c, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    const QString &s = b.sufixo;
    auto *tipo = grupo("rgTipoContribuinte" + s, QStringLiteral(" Identificação do Contribuinte "),
                       {QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("NIT / PIS / PASEP"),
                        QStringLiteral("CEI")},
                       {"1", "2", "3", "4"});
    tipo->bind(c.linha, QStringLiteral("TIPO_CONTRIBUINTE"));
    v->addWidget(tipo);
    v->addWidget(painel("pnlContribuinte" + s, QStringLiteral("Contribuinte"),
                        edit("dbeIdContribuinte" + s, c, "ID_CONTRIBUINTE", 14)));
    v->addWidget(painel("pnlNomeContribuinte" + s, QStringLiteral("Nome"),
                        edit("dbeNomeContribuinte" + s, c, "NOME_CONTRIBUINTE", 100)));
    // Panels only some banks' tax payments carry.
    const auto tem = [&](Controle p) {
        // Decides which panels exist for the bank; panels not listed exist for all. Bank 341, for
        // example, gets the fee and payment code panels but neither the FGTS nor the document type
        // one. Gross revenue is left out for the newer banks and for 356 and 33.
        switch (p) {
        case Controle::PainelFGTS: return b.banco == 1 || b.banco == 356 || b.banco == 33;
        case Controle::PainelHonorario: return b.banco == 341 || b.banco == 237;
        case Controle::PainelTipoDocumentoTributo: return b.banco == 409;
        case Controle::PainelCodigoPagamento: return b.banco == 341 || b.banco == 237 || b.novo;
        case Controle::PainelReceitaBruta: return !b.novo && b.banco != 356 && b.banco != 33;
        default: return true;
        }
    };
    const auto add = [&](Controle p, const QString &rotulo, QWidget *campo, QLabel **lbl = nullptr) {
        if (tem(p)) {
            v->addWidget(painel(b.nomes(p)[0], rotulo, campo, lbl));
        } else {
            // The field is built as an argument, before tem is asked, and has no parent yet. When
            // the bank does not take the panel nobody else would free it, so it is deleted here.
            delete campo;
        }
    };
    add(Controle::PainelFGTS, QStringLiteral("Identificador FGTS"), edit("dbeIdFGTS" + s, c, "ID_FGTS", 16));
    add(Controle::PainelReceita, QStringLiteral("Código da Receita"), edit("dbeCodigoReceita" + s, c, "CODIGO_RECEITA_TRIBUTO", 6));
    add(Controle::PainelCodigoPagamento, QStringLiteral("Código de Pagamento"),
        codigoPagamento("dbtCodigoPagamento" + s, "psqCodigoPagamento" + s, c, true));
    add(Controle::PainelReferencia, QStringLiteral("Número de Referência"),
        edit(b.nomes(Controle::Referencia)[0], c, "NUMERO_REFERENCIA_TRIBUTO", 20));
    QLabel *rotuloExercicio = nullptr;
    add(Controle::PainelExercicio, QStringLiteral("Exercício"), edit(b.nomes(Controle::Exercicio)[0], c, "EXERCICIO", 8),
        &rotuloExercicio);
    // The pointer is set because PainelExercicio falls under the default branch of tem. Were that
    // panel made optional, add would leave the pointer null and this line would need a test.
    rotuloExercicio->setObjectName(b.nomes(Controle::RotuloExercicio)[0]);
    add(Controle::PainelParcela, QStringLiteral("Parcela / Notificação"),
        edit("dbeParcela" + s, c, "NUMERO_PARCELA_NOTIFICACAO", 13));
    add(Controle::PainelInscricaoEstadual, QStringLiteral("Inscrição Estadual"),
        edit("dbeInscricaoEstadual" + s, c, "INSCRICAO_ESTADUAL", 12));
    add(Controle::PainelDividaAtiva, QStringLiteral("Dívida Ativa / Etiqueta"),
        edit("dbeDividaAtiva" + s, c, "CODIGO_DIVIDA_ATIVA", 13));
    add(Controle::PainelTipoDocumentoTributo, QStringLiteral("Tipo Documento"),
        edit("dbeTipoDoc" + s, c, "TIPO_DOCUMENTO", 2));
    auto numerico = [&](const QString &nome, const char *campo) {
        auto *e = new framework::TNumEdit;
        e->setObjectName(nome);
        e->setDecimals(2);
        e->setMaximumWidth(150);
        DataLink::bind(e, c.linha, QLatin1String(campo));
        return e;
    };
    add(Controle::PainelReceitaBruta, QStringLiteral("Receita Bruta Acumulada"),
        numerico("dbeReceitaBruta" + s, "VALOR_RECEITA_BRUTA_ACUMULADA"));
    add(Controle::PainelOutrasEntidades, QStringLiteral("Outras Entidades"),
        numerico("dbeOutrasEntidades" + s, "VALOR_OUTRAS_ENTIDADES"));
    add(Controle::PainelHonorario, QStringLiteral("Honorários"), numerico("dbeHonorario" + s, "VALOR_HONORARIO"));
    auto *servico = grupo("rgTipoServicoTrib" + s, QStringLiteral(" Tipo do Serviço "),
                          {QStringLiteral("Tributos"), QStringLiteral("Pagamentos Diversos")}, {"22", "98"});
    // Shares FINALIDADE_DOC with the service group of the credit sheet, here with the values "22"
    // and "98".
    servico->bind(c.linha, QStringLiteral("FINALIDADE_DOC"));
    add(Controle::PainelTipoServicoTributo, QString(), servico);
    // campoData can only add its edit to a form layout, so the date gets a small form of its own
    // with an empty caption, and the visible caption comes from the panel.
    auto *vencimento = new QWidget;
    auto *f2 = new QFormLayout(vencimento);
    f2->setContentsMargins(0, 0, 0, 0);
    campoData(f2, c, "dbeVencimento" + s, QString(), "DATA_VENCIMENTO_BOLETO");
    v->addWidget(painel("pnlVencimento" + s, QStringLiteral("Vencimento"), vencimento));
    v->addStretch();
    return w;
}

QWidget *folhaIpva(const PerfilBanco &b, const PerfilFolha &, const ContextoFolha &c, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    auto *f = new QFormLayout;
    v->addLayout(f);
    const QString &s = b.sufixo;
    linha(f, c, "dbeRenavam" + s, QStringLiteral("Renavam"), "RENAVAM", 11);
    linha(f, c, "dbePlaca" + s, QStringLiteral("Placa"), "PLACA", 7);
    linha(f, c, "dbeUF" + s, QStringLiteral("UF"), "UNIDADE_FEDERATIVA", 2);
    linha(f, c, "dbeMunicipio" + s, QStringLiteral("Código do Município"), "CODIGO_MUNICIPIO", 7);
    // The same EXERCICIO column takes up to 8 characters on the tax sheet; here it is held to 4.
    linha(f, c, "dbeExercicioIpva" + s, QStringLiteral("Exercício"), "EXERCICIO", 4);
    // The stored value is the position in the list, not the instalment number: "Parcela Nº 1" is
    // stored as "3" and "Parcela Nº 6" as "8", since the first three places go to DPVAT and the
    // two single payments.
    auto *parcela = grupo("rgParcela" + s, QStringLiteral(" Parcela "),
                          {QStringLiteral("Pagamento de DPVAT"), QStringLiteral("Parcela Única com Desconto"),
                           QStringLiteral("Parcela Única sem Desconto"), QStringLiteral("Parcela Nº 1"),
                           QStringLiteral("Parcela Nº 2"), QStringLiteral("Parcela Nº 3"), QStringLiteral("Parcela Nº 4"),
                           QStringLiteral("Parcela Nº 5"), QStringLiteral("Parcela Nº 6")},
                          {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    parcela->bind(c.linha, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"));
    auto *p = new QFrame;
    p->setObjectName(b.nomes(Controle::PainelParcelaIpva)[0]);
    (new QVBoxLayout(p))->addWidget(parcela);
    p->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(p);
    v->addStretch();
    return w;
}

// Slips issued against the company, tracked through the bank (older Bradesco).
QWidget *folhaDda(const PerfilBanco &, const PerfilFolha &, const ContextoFolha &c, QWidget *parent)
{
    // Object names on this sheet carry no bank suffix, because the profile is not used here. The
    // bank field has a leave routine of its own instead of a CampoBanco, as it also has to show or
    // hide the slip details.
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    auto *f = new QFormLayout;
    v->addLayout(f);
    QLineEdit *banco = edit(QStringLiteral("DBEdit115"), c, "CODIGO_BANCO_FORNECEDOR", 5, 60);
    auto *pesquisa = botao(QStringLiteral("SpeedButton4"), QStringLiteral("..."), QStringLiteral("Pesquisa Banco"));
    auto *nome = new payables::DBText(c.linha, QStringLiteral("BANCO_CREDITO"));
    auto *h = new QHBoxLayout;
    h->addWidget(banco);
    h->addWidget(pesquisa);
    h->addWidget(nome, 1);
    f->addRow(QStringLiteral("Banco"), h);
    auto *detalhes = new QFrame;
    detalhes->setObjectName(QStringLiteral("Panel14"));
    auto *fd = new QFormLayout(detalhes);
    linha(fd, c, QStringLiteral("dbeMoeda"), QStringLiteral("Moeda"), "MOEDA", 1);
    linha(fd, c, QStringLiteral("dbeCampoLivreDDA"), QStringLiteral("Campo Livre"), "CAMPO_LIVRE", 25);
    linha(fd, c, QStringLiteral("dbeDigitoCodBarDDA"), QStringLiteral("Dígito do Código de Barras"), "DIGITO_CODIGO_BARRA", 1);
    linha(fd, c, QStringLiteral("dbeReconhecimentoDivida"), QStringLiteral("Reconhecimento da Dívida"),
          "RECONHECIMENTO_DIVIDA", 2);
    linha(fd, c, QStringLiteral("dbeMotivoAlegacao"), QStringLiteral("Motivo da Alegação"), "CODIGO_MOTIVO_ALEGACAO", 4);
    v->addWidget(detalhes);
    controlesDdaBradesco(v, c);
    Query *row = c.linha;
    // The slip details belong to slips of other banks.
    auto saida = [row, banco, detalhes] {
        if (DataLink *l = DataLink::of(banco))
            l->commit();
        platform::ui::guarded([&] {
            const QVariant codigo = row->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
            const QVariant nome = NomeBanco(codigo);
            if (emEdicao(row))
                row->fieldByName(QStringLiteral("BANCO_CREDITO")).setValue(nome);
            // Works from the committed column, not from the edit's text. An empty code or 237
            // hides the details; 1, for example, shows them.
            detalhes->setVisible(!codigo.isNull() && !codigo.toString().trimmed().isEmpty() && codigo.toInt() != 237);
        });
    };
    platform::ui::ExitHandler::set(banco, saida);
    // A bank locked to the title's payee takes no search.
    new TeclaF3(banco, [banco] { return !banco->isReadOnly(); }, [pesquisa] { emit pesquisa->clicked(); });
    QObject::connect(pesquisa, &QToolButton::clicked, w, platform::ui::guard([row, banco, saida] {
                         banco->setFocus();
                         const QVariant escolha = PesquisaBanco();
                         if (escolha.isNull() || !escolha.isValid())
                             return;
                         garanteEdicao(row);
                         row->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(escolha);
                         saida();
                     }));
    v->addStretch();
    return w;
}

} // namespace

QWidget *criaFolha(const PerfilBanco &banco, const PerfilFolha &folha, const ContextoFolha &contexto, QWidget *parent)
{
    // The switch must cover each sheet kind: a kind without a case would leave w null and
    // setObjectName would then run on a null pointer. The sheet gets its name here, after it is
    // built, so builders need not set it.
    QWidget *w = nullptr;
    switch (folha.tipo) {
    case TipoFolha::CreditoConta:
        w = folhaCredito(banco, folha, contexto, parent);
        break;
    case TipoFolha::Boleto:
        w = new FolhaBoleto(banco, contexto, parent);
        break;
    case TipoFolha::ContaCodigoBarras:
        w = new FolhaContaCodigoBarras(banco, contexto, parent);
        break;
    case TipoFolha::TributoSemCodigo:
        w = folhaTributo(banco, folha, contexto, parent);
        break;
    case TipoFolha::Ipva:
        w = folhaIpva(banco, folha, contexto, parent);
        break;
    case TipoFolha::Pix:
        w = new FolhaPix(banco, contexto, parent);
        break;
    case TipoFolha::Dda:
        w = folhaDda(banco, folha, contexto, parent);
        break;
    }
    w->setObjectName(folha.nome);
    return w;
}

// ---------------------------------------------------------------- slips

FolhaBoleto::FolhaBoleto(const PerfilBanco &perfil, const ContextoFolha &contexto, QWidget *parent)
    : QWidget(parent), m_perfil(perfil), m_contexto(contexto)
{
    // Builds the widgets first and connects them at the end, so no handler can run against a
    // member that is not there yet. The bank and type edits are bound to the row; the code edit
    // and the grid are filled and read by this class.
    const QString &s = perfil.sufixo;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    v->addLayout(f);
    banco = edit("dbtCodBancoForn" + s, contexto, "CODIGO_BANCO_FORNECEDOR", 5, 60);
    auto *psqBanco = botao("psqBanco" + s, QStringLiteral("..."), QStringLiteral("Pesquisa Banco"));
    auto *cadastro = botao("cadBanco" + s, QStringLiteral("+"), QStringLiteral("Cadastrar Bancos"));
    nomeBanco = new QLabel;
    nomeBanco->setObjectName("lblBancoForn" + s);
    auto *hb = new QHBoxLayout;
    hb->addWidget(banco);
    hb->addWidget(psqBanco);
    hb->addWidget(cadastro);
    hb->addWidget(nomeBanco, 1);
    f->addRow(QStringLiteral("Banco do Boleto"), hb);
    tipo = edit("dbtTipoCodBar" + s, contexto, "ID_TIPO_CODBAR", 6, 60);
    auto *psqTipo = botao("psqTipoCodBar" + s, QStringLiteral("..."), QStringLiteral("Pesquisa Tipo de Código de Barras"));
    descricaoTipo = new QLabel;
    descricaoTipo->setObjectName("lblTipoCodBar" + s);
    auto *ht = new QHBoxLayout;
    ht->addWidget(tipo);
    ht->addWidget(psqTipo);
    ht->addWidget(descricaoTipo, 1);
    f->addRow(QStringLiteral("Tipo do Código de Barras"), ht);

    leiaute = grupo(perfil.leiauteBoleto, QStringLiteral(" Tipo Lay-Out "),
                    {QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")}, {"0", "1"});
    // The choice is not bound to the row, so it starts on the bar code here to agree with the
    // caption given to the code edit.
    leiaute->setItemIndex(0);
    v->addWidget(leiaute);
    auto *hc = new QHBoxLayout;
    rotuloCodigo = new QLabel(QStringLiteral("Código de Barra"));
    rotuloCodigo->setObjectName("lblCodBar" + s);
    hc->addWidget(rotuloCodigo);
    // Not bound to a column, because the text may be either form of the code and must be checked
    // before CODIGO_BARRA_BOLETO and LINHA_DIGITAVEL_BOLETO receive anything.
    codigoBarra = new QLineEdit;
    codigoBarra->setObjectName(perfil.codBarBoleto);
    // More than the 47 digits of a typed line, to leave room for the dots and blanks it is often
    // typed with.
    codigoBarra->setMaxLength(60);
    hc->addWidget(codigoBarra, 1);
    auto *limpa = botao("btnApagaCodBar" + s, QStringLiteral("X"), QStringLiteral("Apagar o código"));
    hc->addWidget(limpa);
    v->addLayout(hc);
    v->addWidget(rotuloLeitor(s));
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName("Grid" + s);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid->verticalHeader()->hide();
    v->addWidget(Grid, 1);

    platform::ui::ExitHandler::set(codigoBarra, [this] { codigoBarraExit(); });
    platform::ui::ExitHandler::set(banco, [this] { bancoExit(); });
    platform::ui::ExitHandler::set(tipo, [this] { tipoExit(); });
    banco->installEventFilter(this);
    tipo->installEventFilter(this);
    // Enter goes straight to the check and split, past the bank and payment kind tests that
    // codigoBarraExit makes first.
    connect(codigoBarra, &QLineEdit::returnPressed, this, platform::ui::guard([this] { SetarCodBarraBoleto(); }));
    connect(limpa, &QToolButton::clicked, this, [this] {
        // Empties the edit only; the code already stored in the row stays until another one is
        // accepted.
        codigoBarra->clear();
        codigoBarra->setFocus();
    });
    connect(psqBanco, &QToolButton::clicked, this, platform::ui::guard([this] {
                banco->setFocus(Qt::OtherFocusReason);
                const QVariant escolha = PesquisaBanco();
                if (escolha.isNull() || !escolha.isValid())
                    return;
                garanteEdicao(m_contexto.linha);
                m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(escolha);
                bancoExit();
            }));
    connect(psqTipo, &QToolButton::clicked, this, platform::ui::guard([this] { tipoPesquisa(); }));
    connect(cadastro, &QToolButton::clicked, this, platform::ui::guard([this] {
                if (m_contexto.cadastroBancos)
                    m_contexto.cadastroBancos();
            }));
    // The fields are configured separately for the two forms of the code, so changing the form
    // needs a new caption and a refilled grid.
    connect(leiaute, &payables::DBRadioGroup::clicked, this, platform::ui::guard([this](int i) {
                rotuloCodigo->setText(i == 1 ? QStringLiteral("Linha Digitável") : QStringLiteral("Código de Barra"));
                MostraCamposBoleto();
            }));
    // A value typed in a cell goes to the row of that cell: the cell left by a
    // click on another one commits its text after the other became current.
    connect(Grid, &QTableWidget::itemChanged, this, platform::ui::guard([this](QTableWidgetItem *item) {
                // itemChanged also fires when MostraCamposBoleto puts items in the grid. The flag
                // keeps those from being written back, and column 0 holds just the descriptions.
                if (!m_preenchendo && item->column() == 1)
                    escreveCampoDaGrade(item->row());
            }));
    // A new type of layout shows its fields (on the sheet the user sees).
    connect(contexto.linha, &Query::rowChanged, this, [this](int) {
        if (!isVisible() || m_preenchendo)
            return;
        const int t = m_contexto.linha->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asInteger();
        // The signal may come for a change in any field, so the type on show is remembered and the
        // grid is queried again just when the type differs. Without this, typing in one cell could
        // rebuild the grid under the user.
        if (t == m_tipoMostrado)
            return;
        platform::ui::guarded([this] { MostraCamposBoleto(); });
    });
}

bool FolhaBoleto::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (e == tipo) {
            // The type is searched while its search button is enabled.
            auto *b = findChild<QToolButton *>("psqTipoCodBar" + m_perfil.sufixo);
            if (b && b->isEnabled())
                platform::ui::guarded([this] { tipoPesquisa(); });
            return true;
        }
        if (e == banco) {
            // The bank is searched while its edit takes typing.
            if (e->isEnabled() && !e->isReadOnly())
                if (auto *b = findChild<QToolButton *>("psqBanco" + m_perfil.sufixo))
                    platform::ui::guarded([b] { b->click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int FolhaBoleto::tipoCodBar() const
{
    return m_contexto.linha->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asInteger();
}

void FolhaBoleto::codigoBarraExit()
{
    // The bank is demanded only if the profile asks for it and a code was typed, so the user can
    // still pass through an empty code field.
    if (m_perfil.bancoAntesCodBar && banco->text().trimmed().isEmpty() && !codigoBarra->text().trimmed().isEmpty()) {
        Messages::warning(kInformeBanco, this, kAdvertencia);
        banco->setFocus();
        platform::ui::abortSilently();
    }
    // The code is checked (and split) on leaving for the bank's slip kinds;
    // a typed line is always split, as Enter does.
    const QString kind = m_contexto.linha->fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString().trimmed();
    if (!m_perfil.kindsCodBar.contains(kind) && leiaute->itemIndex() != 1)
        return;
    SetarCodBarraBoleto();
}

// Shows the bank's name, then decides whether the bar-code type must change with the bank, and
// ends in tipoExit, which refreshes the type's description and the grid.
void FolhaBoleto::bancoExit()
{
    Query *row = m_contexto.linha;
    if (!temLinha(row))
        return;
    if (DataLink *l = DataLink::of(banco))
        l->commit();
    const QVariant codigo = row->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
    QString nome;
    // Profiles that need the bank before the code let a failed lookup stop the step. For the
    // others the lookup is guarded, and a failure leaves the name empty and goes on.
    if (m_perfil.bancoAntesCodBar)
        nome = NomeBanco(codigo).toString();
    else
        platform::ui::guarded([&] { nome = NomeBanco(codigo).toString(); });
    nomeBanco->setText(nome);
    const bool temBanco = !banco->text().trimmed().isEmpty();
    // A warning without an abort: the focus goes back, but the type handling below still runs.
    if (m_perfil.saidaBoletoAviso && nome.isEmpty() && temBanco) {
        Messages::error(QStringLiteral("Banco não encontrado. Verifique!"), this);
        banco->setFocus();
    }
    // The last bank whose default type was looked up. It lives outside the sheet and is reached
    // through a pointer in the context, which must not be null here.
    int &novo = *m_contexto.novoCodBanco;
    const int codigoBanco = codigo.toInt();
    const bool tipoDado = !row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).isNull()
        && !row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asString().trimmed().isEmpty();
    // Keeps a type already given while the bank is unchanged. With novo = 341 and a type filled
    // in, leaving with 341 goes right to tipoExit; changing to 237 looks up the default of 237.
    // The same bank with an empty type is looked up as well.
    if (!(temBanco && codigoBanco != novo) && tipoDado) {
        tipoExit();
        return;
    }
    const int padrao = TipoCodBarPadrao(codigoBanco);
    // Recorded whether or not a default exists, and before tipoExit, which may abort.
    novo = codigoBanco;
    if (padrao > 0 && emEdicao(row))
        row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(padrao);
    tipoExit();
}

void FolhaBoleto::tipoExit()
{
    Query *row = m_contexto.linha;
    if (!temLinha(row))
        return;
    if (DataLink *l = DataLink::of(tipo))
        l->commit();
    const QVariant codigoBanco = row->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
    // The type is looked up together with its bank, so without a bank there is nothing to
    // describe. The user is sent to the bank field and the step ends before the grid is touched.
    if (codigoBanco.isNull() || codigoBanco.toString().trimmed().isEmpty()) {
        Messages::warning(kInformeBanco, this, kAdvertencia);
        banco->setFocus();
        platform::ui::abortSilently();
    }
    descricaoTipo->setText(DescricaoTipoCodBar(row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).value(), codigoBanco));
    MostraCamposBoleto();
}

// Limits the search to the bank in the row, then runs tipoExit directly so the description and the
// grid follow the choice at once.
void FolhaBoleto::tipoPesquisa()
{
    tipo->setFocus(Qt::OtherFocusReason);
    const QVariant escolha = PesquisaTipoCodBar(m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value());
    if (escolha.isNull() || !escolha.isValid())
        return;
    garanteEdicao(m_contexto.linha);
    m_contexto.linha->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(escolha);
    tipoExit();
}

void FolhaBoleto::fechaGrade()
{
    // The flag holds back the grid and row handlers while the rows go. Setting the shown type to
    // -1 afterwards makes the next rowChanged see a different type and fill the grid again.
    m_preenchendo = true;
    Grid->setRowCount(0);
    m_preenchendo = false;
    m_tipoMostrado = -1;
}

namespace {

// Maps the column names a layout may use to whether they are numeric. DivideCodigoPorLeiaute gets
// this map together with the layout, and it is read from the database again for each split.
ColunasModalidade colunasDoCatalogo()
{
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ NOME_CAMPO, NUMERICO FROM XARVO_FIN.V_CAMPO_CONFIG_BOLETO")});
    q.open();
    ColunasModalidade colunas;
    for (q.first(); !q.eof(); q.next())
        colunas.insert(q.fieldByName(QStringLiteral("NOME_CAMPO")).asString(),
                       q.fieldByName(QStringLiteral("NUMERICO")).asInteger() != 0);
    return colunas;
}

// Reads the pieces of a code in ORDEM sequence; tipo is 0 for the bar code and 1 for the typed
// line. The COALESCE lets type 0 find the layout rows that have no type of their own.
QList<CampoLeiaute> leiauteDoTipo(int tipoCodBar, int tipo)
{
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ ORDEM, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO"),
              QStringLiteral("  FROM XARVO_FIN.V_CONFIG_BOLETO"),
              QStringLiteral(" WHERE COALESCE(ID_TIPO_CODBAR, 0) = CAST(:ID_TIPO_CODBAR AS integer)"),
              QStringLiteral("   AND TIPO = CAST(:TIPO AS integer)"),
              QStringLiteral(" ORDER BY ORDEM")});
    q.setParam(QStringLiteral("ID_TIPO_CODBAR"), tipoCodBar);
    q.setParam(QStringLiteral("TIPO"), tipo);
    q.open();
    QList<CampoLeiaute> campos;
    for (q.first(); !q.eof(); q.next())
        campos.append({q.fieldByName(QStringLiteral("ORDEM")).asInteger(), q.fieldByName(QStringLiteral("NOME_CAMPO")).asString(),
                       q.fieldByName(QStringLiteral("POSICAO")).asInteger(), q.fieldByName(QStringLiteral("TAMANHO")).asInteger(),
                       q.fieldByName(QStringLiteral("DESCRICAO")).asString()});
    return campos;
}

} // namespace

// Checks the code, stores both of its forms, cuts it into columns by the configured layout and
// redraws the grid. An empty field, or one holding just "!", is left alone.
void FolhaBoleto::SetarCodBarraBoleto()
{
    const QString codigo = codigoBarra->text().trimmed();
    if (codigo.isEmpty() || codigo == u"!")
        return;
    Query *row = m_contexto.linha;
    // The code must be sound before any piece of it reaches the row.
    const bool linhaDigitavel = leiaute->itemIndex() == 1;
    // Removes blanks, dots and hyphens only. Other characters stay in, so the check below refuses
    // the code instead of reading it with digits missing.
    const QString digitos = SemSeparadores(codigo);
    QString erro = linhaDigitavel ? ConfereLinhaDigitavelBoleto(digitos) : ConfereCodigoBarraBoleto(digitos);
    // Makes sure of the exact length before the split, whose positions count from the start of the
    // text: 47 digits for the typed line, 44 for the bar code.
    if (erro.isEmpty() && digitos.size() != (linhaDigitavel ? 47 : 44))
        erro = linhaDigitavel ? msgQuantidadeLinhaDigitavel() : msgQuantidadeCodigoBarra();
    if (!erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    // Redraws the grid on whichever way the function is left from here on: no layout, a refused
    // split or the normal end. The call is guarded because an exception leaving a destructor
    // terminates the program. It is declared after the checks, so a refused code does not redraw
    // anything.
    struct Reconstroi {
        FolhaBoleto *f;
        ~Reconstroi() { platform::ui::guarded([this] { f->MostraCamposBoleto(); }); }
    } reconstroi{this};

    const QList<CampoLeiaute> campos = leiauteDoTipo(tipoCodBar(), leiaute->itemIndex());
    CodigoBoleto boleto;
    // The result is not tested, as the digits and the length were checked above. The date serves
    // to choose the due-date cycle; the row takes just the two forms of the code from this result.
    DecompoeBoleto(digitos, QDate::currentDate(), boleto);
    garanteEdicao(row);
    // Both columns are written whichever form was typed, and also when the type has no layout
    // rows, in which case the function ends just below.
    row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(boleto.codigoBarra);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).setValue(boleto.linhaDigitavel);
    if (campos.isEmpty())
        return;
    // Cuts the digits in the form they were typed, which is why the layout was read with the same
    // index of the form selector.
    const DivisaoCodigo divisao = DivideCodigoPorLeiaute(digitos, campos, colunasDoCatalogo());
    if (!divisao.mensagem.isEmpty()) {
        Messages::error(divisao.mensagem, this);
        platform::ui::abortSilently();
    }
    for (const auto &[nome, valor] : divisao.valores)
        row->fieldByName(nome).setValue(valor);
}

void FolhaBoleto::MostraCamposBoleto()
{
    Query *row = m_contexto.linha;
    // With no row or no type the grid is left as it stands.
    if (!row->isActive() || row->currentRow() < 0 || row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).isNull())
        return;
    Query q(framework::DataBase());
    // Grouping shows a column once when its value is put together from several pieces with the
    // same description. Pieces with ORDEM 3 and 7, for instance, give one line, placed at 3.
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ DISTINCT DESCRICAO, NOME_CAMPO, MIN(ORDEM) AS ORDEM"),
              QStringLiteral("  FROM XARVO_FIN.V_CONFIG_BOLETO"),
              QStringLiteral(" WHERE COALESCE(ID_TIPO_CODBAR, 0) = CAST(:ID_TIPO_CODBAR AS integer)"),
              QStringLiteral("   AND TIPO = CAST(:TIPO AS integer)"),
              QStringLiteral(" GROUP BY DESCRICAO, NOME_CAMPO ORDER BY 3")});
    q.setParam(QStringLiteral("ID_TIPO_CODBAR"), tipoCodBar());
    // An index of -1, meaning no choice, is read as the bar code.
    q.setParam(QStringLiteral("TIPO"), std::max(0, leiaute->itemIndex()));
    q.open();
    m_tipoMostrado = tipoCodBar();
    // Set for as long as the cells are being filled; otherwise each new item would be taken for
    // typing and written back to the row.
    m_preenchendo = true;
    Grid->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed().toUpper();
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        auto *descricao = new QTableWidgetItem(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        // The column name travels with the description item, and escreveCampoDaGrade reads it back
        // from there. The cell text cannot serve for this, as it is the configured description.
        descricao->setData(Qt::UserRole, nome);
        Grid->setItem(r, 0, descricao);
        // findField is used instead of fieldByName because a layout may name a column the row does
        // not have; its cell then stays blank.
        const platform::db::Field campo = row->findField(nome);
        Grid->setItem(r, 1, new QTableWidgetItem(campo.isValid() ? TextoCampoGrade(campo.value()) : QString()));
    }
    m_preenchendo = false;
}

void FolhaBoleto::escreveCampoDaGrade(int linha)
{
    Query *row = m_contexto.linha;
    // The item tests matter because a grid line exists before its two items are set. A browsed row
    // is not put into edit state by this path.
    if (!emEdicao(row) || linha < 0 || linha >= Grid->rowCount() || !Grid->item(linha, 0) || !Grid->item(linha, 1))
        return;
    const QString nome = Grid->item(linha, 0)->data(Qt::UserRole).toString();
    if (nome.isEmpty())
        return;
    const QString valor = Grid->item(linha, 1)->text().trimmed();
    // An emptied cell stores null, not an empty text.
    row->fieldByName(nome).setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
}

void FolhaBoleto::SetaValorCampoBoleto(bool todosCampos)
{
    if (todosCampos) {
        for (int r = 0; r < Grid->rowCount(); ++r)
            escreveCampoDaGrade(r);
    } else {
        // currentRow is -1 when no cell is current; the range test in escreveCampoDaGrade then
        // ignores the call.
        escreveCampoDaGrade(Grid->currentRow());
    }
}

// ---------------------------------------------------------------- bills and taxes

FolhaContaCodigoBarras::FolhaContaCodigoBarras(const PerfilBanco &banco, const ContextoFolha &contexto,
                                               QWidget *parent)
    : QWidget(parent), m_santander(banco.banco == 33), m_contexto(contexto)
{
    const NomesContaCodigoBarras &n = banco.conta;
    auto *v = new QVBoxLayout(this);
    leiaute = grupo(n.leiaute, QStringLiteral(" Tipo Lay-Out "),
                    {QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")}, {"0", "1"});
    leiaute->setItemIndex(0);
    v->addWidget(leiaute);
    auto *f = new QFormLayout;
    v->addLayout(f);
    // Unlike the slip sheet's code edit, this one is bound, and its limit of 44 leaves no room for
    // separators.
    codigoBarra = edit(n.codigoBarra, contexto, "CODIGO_BARRA_BOLETO", 44);
    auto *limpaCodigo = botao("btnLimpaCodBar" + banco.sufixo + "CtaTri", QStringLiteral("X"),
                              QStringLiteral("Apagar o código de barras"));
    auto *hc = new QHBoxLayout;
    hc->addWidget(codigoBarra, 1);
    hc->addWidget(limpaCodigo);
    f->addRow(QStringLiteral("Código de Barras"), hc);
    auto *blocos = new QHBoxLayout;
    // The order matters: position i ties together the edit, its object name and its column, and
    // blocoExit joins the blocks in the same order.
    static const char *campos[4] = {"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                    "LINHA_DIGITAVEL_BLOCO4"};
    for (int i = 0; i < 4; ++i) {
        bloco[i] = new QLineEdit;
        bloco[i]->setObjectName(n.bloco[i]);
        bloco[i]->setMaxLength(12);
        DataLink::bind(bloco[i], contexto.linha, QLatin1String(campos[i]));
        blocos->addWidget(bloco[i]);
        // The index is captured by value, so each block's handler knows its own position after the
        // loop has ended.
        platform::ui::ExitHandler::set(bloco[i], [this, i] { blocoExit(i); });
    }
    auto *limpaLinha = botao("btnLimpaLinhaDigitavel" + banco.sufixo + "CtaTri", QStringLiteral("X"),
                             QStringLiteral("Apagar a linha digitável"));
    blocos->addWidget(limpaLinha);
    f->addRow(QStringLiteral("Linha Digitável"), blocos);
    vencimento = campoData(f, contexto, n.vencimento, QStringLiteral("Vencimento"), "DATA_VENCIMENTO_BOLETO");
    valor = numero(f, contexto, n.valor, QStringLiteral("Valor"), "VALOR");
    campoData(f, contexto, "edtDataPagamento" + banco.sufixo + "CtaTriComCodigoBarra", QStringLiteral("Pagamento"),
              "DATA_PAGAMENTO_BOLETO");
    if (banco.novo) {
        // An FGTS bill of the newer banks: the taxpayer of a new row is a CPF.
        const QString nomeFgts = banco.banco == 756 ? QStringLiteral("CkBPgtoFGTSSicoob")
            : banco.banco == 637                    ? QStringLiteral("cxDBCheckBox1")
                                                    : QStringLiteral("cxDBCheckBox2");
        auto *fgts = new QCheckBox(QStringLiteral("Pagamento de FGTS"));
        fgts->setObjectName(nomeFgts);
        DataLink::bind(fgts, contexto.linha, QStringLiteral("PAGAMENTO_FGTS"));
        DataLink::of(fgts)->setCheckValues(1, 0);
        v->addWidget(fgts);
        connect(fgts, &QCheckBox::clicked, this, platform::ui::guard([this](bool) {
                    Query *row = m_contexto.linha;
                    if (!emEdicao(row))
                        return;
                    // Applies to a new row only; a row already saved keeps the taxpayer type it
                    // has. The callback below is optional and runs for either state of the box.
                    if (row->state() == Query::State::Insert
                        && row->fieldByName(QStringLiteral("PAGAMENTO_FGTS")).asInteger() == 1)
                        row->fieldByName(QStringLiteral("TIPO_CONTRIBUINTE")).setValue(QStringLiteral("2"));
                    if (m_contexto.mostraFormaLancamento)
                        m_contexto.mostraFormaLancamento();
                }));
    }
    v->addWidget(rotuloLeitor(banco.sufixo + "CtaTri"));
    v->addStretch();
    platform::ui::ExitHandler::set(codigoBarra, [this] { codigoBarraExit(); });
    connect(leiaute, &payables::DBRadioGroup::clicked, this, platform::ui::guard([this](int i) {
                AjustaLayoutContasTributos(i == 1 ? QStringLiteral("L") : QStringLiteral("B"));
            }));
    connect(limpaCodigo, &QToolButton::clicked, this, platform::ui::guard([this] {
                codigoBarra->clear();
                codigoBarra->setFocus();
                // The edit is cleared in any case, but the column only while the row is being
                // edited, so a browsed row does not change.
                if (emEdicao(m_contexto.linha))
                    m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).clear();
            }));
    connect(limpaLinha, &QToolButton::clicked, this, platform::ui::guard([this] {
                for (QLineEdit *b : bloco)
                    b->clear();
                // LINHA_DIGITAVEL_BOLETO goes too, as it holds the four blocks joined and would
                // otherwise keep the old line.
                if (emEdicao(m_contexto.linha))
                    for (const char *c : {"LINHA_DIGITAVEL_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                          "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4"})
                        m_contexto.linha->fieldByName(QLatin1String(c)).clear();
            }));
    // Puts the read-only states in line with the form chosen above. It has to come after the edits
    // are created, since it uses the code, the blocks, the due date and the value.
    AjustaLayoutContasTributos(QStringLiteral("B"));
}

// The one place where a collection code is taken apart and stored. A typed line ends up here as
// well, once blocoExit has turned it into a bar code.
void FolhaContaCodigoBarras::codigoBarraExit()
{
    const QString codigo = codigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    TCodBarFEBRABAN r;
    // Without the callback the date is null, which sets no lower limit for the due date in the
    // code.
    const QDate emissao = m_contexto.emissaoTitulo ? m_contexto.emissaoTitulo() : QDate();
    if (const QString erro = DecompoeCodBarFEBRABAN(codigo, emissao, r); !erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    Query *row = m_contexto.linha;
    garanteEdicao(row);
    row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(r.codigoBarra);
    // A code without an accepted date leaves the date in the row as it is, and the setReadOnly at
    // the end then keeps the field open for typing.
    if (r.DataVencimento.isValid())
        row->fieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).setValue(r.DataVencimento);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO1")).setValue(r.linhaDigitavelBloco1);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO2")).setValue(r.linhaDigitavelBloco2);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO3")).setValue(r.linhaDigitavelBloco3);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO4")).setValue(r.linhaDigitavelBloco4);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).setValue(r.linhaDigitavel());
    // Identifiers 7 and 9 carry a reference quantity, not money.
    if (r.valorMonetario()) {
        // Reached for identifiers 6 and 8 with an amount above zero. For 7, 9 or a zero amount
        // VALOR keeps what it had. Bank 33 stores the same amount in VALOR_DOCUMENTO too.
        row->fieldByName(QStringLiteral("VALOR")).setValue(r.Valor);
        if (m_santander)
            row->fieldByName(QStringLiteral("VALOR_DOCUMENTO")).setValue(r.Valor);
    }
    vencimento->setReadOnly(r.DataVencimento.isValid());
}

// Checks one block as it is left and, once the four are complete, builds the bar code and passes
// it on. Nothing is checked while the bar code is the chosen form, because the blocks are
// read-only then.
void FolhaContaCodigoBarras::blocoExit(int indice)
{
    if (leiaute->itemIndex() != 1)
        return;
    const QString texto = bloco[indice]->text().trimmed();
    if (texto.isEmpty())
        return;
    if (texto.size() != 12) {
        Messages::warning(msgBlocoLinhaDigitavel(), this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    const QString primeiro = bloco[0]->text().trimmed();
    // The third digit of block 1 is the value identifier, which decides the modulus for the other
    // blocks: 6 or 7 means modulo 10, otherwise modulo 11. The length test also makes primeiro[2]
    // valid. When block 1 itself is left, its length has just been checked.
    if (primeiro.size() < 12) {
        Messages::warning(QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. "
                                         "Por favor verifique."),
                          this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    if (const QString erro = ConfereBlocoLinhaDigitavel(texto, primeiro[2]); !erro.isEmpty()) {
        Messages::error(erro, this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    QString linhaInteira;
    for (QLineEdit *b : bloco)
        linhaInteira += b->text().trimmed();
    // A block holds at most 12 characters, so 48 is reached only with the four of them full. Until
    // then leaving a block has no further effect.
    if (linhaInteira.size() != 48)
        return;
    QString codigo;
    if (const QString erro = CodBarDaLinhaFEBRABAN(linhaInteira, codigo); !erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    garanteEdicao(m_contexto.linha);
    m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(codigo);
    // codigoBarraExit reads the edit's text, not the column, so the text has to be set before that
    // call. Passing through it keeps the due date, the value and the blocks written in one place.
    codigoBarra->setText(codigo);
    codigoBarraExit();
}

void FolhaContaCodigoBarras::AjustaLayoutContasTributos(const QString &layout)
{
    // A layout other than "B" is taken as the typed line. Just one of the two inputs accepts
    // typing at a time, and the other is filled from it.
    const bool barra = layout == u"B";
    codigoBarra->setReadOnly(!barra);
    for (QLineEdit *b : bloco)
        b->setReadOnly(barra);
    const QDate emissao = m_contexto.emissaoTitulo ? m_contexto.emissaoTitulo() : QDate();
    const Query *row = m_contexto.linha;
    // The row is tested first because the constructor calls this method too, possibly before a row
    // is open. The due date is locked when the stored code yields one.
    const bool fixo = row->isActive() && row->currentRow() >= 0
        && VencimentoCodBarValido(row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).asString(), emissao);
    vencimento->setReadOnly(fixo);
    // Read-only in both layouts: the amount comes from the code.
    valor->setReadOnly(true);
}

// ---------------------------------------------------------------- PIX

FolhaPix::FolhaPix(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent)
    : QWidget(parent), m_contexto(contexto)
{
    const NomesPix &n = banco.pix;
    auto *v = new QVBoxLayout(this);
    QStringList tipos = {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                         QStringLiteral("Chave Aleatória")};
    QStringList valores = {"01", "02", "03", "04"};
    // The fifth key type is offered by bank 41 alone; text and value are added in pairs to keep
    // the two lists parallel.
    if (banco.banco == 41) {
        tipos << QStringLiteral("Dados Bancários");
        valores << QStringLiteral("05");
    }
    tipoChave = grupo(n.tipoChave, QStringLiteral(" Tipo Chave "), tipos, valores);
    tipoChave->bind(contexto.linha, QStringLiteral("TIPO_CHAVE"));
    v->addWidget(tipoChave);
    v->addWidget(new QLabel(QStringLiteral("Chave PIX")));
    chave = new QPlainTextEdit;
    chave->setObjectName(n.chave);
    chave->setMaximumHeight(50);
    // In a plain text edit Tab would otherwise insert a tab character into the key instead of
    // moving on and running the leave check.
    chave->setTabChangesFocus(true);
    DataLink::bind(chave, contexto.linha, QStringLiteral("CHAVE_PIX"));
    chave->installEventFilter(this);
    platform::ui::ExitHandler::set(chave, [this] { chaveExit(); });
    v->addWidget(chave);
    // The profile switches the optional parts on by naming them: an empty name means that the
    // bank's sheet has no such field.
    if (!n.qrCode.isEmpty()) {
        v->addWidget(new QLabel(QStringLiteral("QR-Code")));
        qrCode = new QPlainTextEdit;
        qrCode->setObjectName(n.qrCode);
        qrCode->setMaximumHeight(70);
        qrCode->setTabChangesFocus(true);
        DataLink::bind(qrCode, contexto.linha, QStringLiteral("PIX_QRCODE"));
        v->addWidget(qrCode);
    }
    if (!n.tipoConta.isEmpty()) {
        tipoConta = grupo(n.tipoConta, QStringLiteral(" Tipo de Conta "),
                          {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Pagamento"),
                           QStringLiteral("Conta Poupança")},
                          {"01", "02", "03"});
        tipoConta->bind(contexto.linha, QStringLiteral("TIPO_CONTA"));
        v->addWidget(tipoConta);
    }
    if (!n.tipoPagamento.isEmpty()) {
        auto *pagamento = grupo(n.tipoPagamento, QStringLiteral(" Tipo do Pagamento "),
                                {QStringLiteral("Débito em Conta Corrente"),
                                 QStringLiteral("Débito Empréstimo/Financiamento"),
                                 QStringLiteral("Débito Cartão de Crédito")},
                                {"01", "02", "03"});
        pagamento->bind(contexto.linha, QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"));
        v->addWidget(pagamento);
    }
    if (!banco.finalidadePix.isEmpty()) {
        // Takes the first three service options and their values. Both lists are cut alike, so
        // positions still match.
        auto *finalidade = grupo(banco.finalidadePix, QStringLiteral(" Finalidade "), banco.opcoesTipoServico.mid(0, 3),
                                 banco.valoresTipoServico.mid(0, 3));
        finalidade->bind(contexto.linha, QStringLiteral("FINALIDADE_DOC"));
        v->addWidget(finalidade);
    }
    const bool itau = banco.banco == 341;
    connect(tipoChave, &payables::DBRadioGroup::itemIndexChanged, this, [this](int) { ajustaTamanho(); });
    if (itau)
        // A new key type starts a new key.
        connect(tipoChave, &payables::DBRadioGroup::clicked, this, platform::ui::guard([this](int) {
                    // The edit and the column are both emptied, so a key of the former type is not
                    // left in the row; on a browsed row the column stays.
                    chave->clear();
                    if (emEdicao(m_contexto.linha))
                        m_contexto.linha->fieldByName(QStringLiteral("CHAVE_PIX")).clear();
                }));
    v->addStretch();
}

QString FolhaPix::tipoAtual() const
{
    return tipoChave->value(tipoChave->itemIndex());
}

void FolhaPix::ajustaTamanho()
{
    const QString t = tipoAtual();
    // Types "01" and "03" take 14 characters, "02" takes 77, and the others, as well as no choice,
    // take 40.
    m_maximo = (t == u"01" || t == u"03") ? 14 : t == u"02" ? 77 : 40;
}

bool FolhaPix::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chave && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const QString t = tecla->text();
        // Filters single printable characters only. Keys without such text, like the arrows, go on
        // to the edit, and pasted text is not filtered here but checked in chaveExit.
        if (t.size() == 1 && t[0].isPrint()) {
            if (!AceitaCaractereChavePix(tipoAtual(), t[0]))
                return true;
            // The prefix goes in before the typed character does. setPlainText puts the cursor at
            // the start, so it is moved to the end for the character to land after the prefix.
            const QString prefixada = PrefixaChavePix(tipoAtual(), chave->toPlainText());
            if (prefixada != chave->toPlainText()) {
                chave->setPlainText(prefixada);
                chave->moveCursor(QTextCursor::End);
            }
            // Tested after the prefix, which therefore counts towards the limit: with a limit of
            // 14, the 15th character is dropped. A selection lifts the test, because typing
            // replaces the selected text.
            if (chave->toPlainText().size() >= m_maximo && !chave->textCursor().hasSelection())
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Checks the whole key on leaving, pasted text included. A refused key aborts before the row is
// written.
void FolhaPix::chaveExit()
{
    const ConferenciaChavePix r = ConfereChavePix(tipoAtual(), chave->toPlainText());
    if (!r.mensagem.isEmpty()) {
        Messages::error(r.mensagem, this);
        platform::ui::abortSilently();
    }
    Query *row = m_contexto.linha;
    // The checked form of the key may differ from the typed one, so it is compared with the column
    // and written back only if it differs and the row is being edited. An empty key is stored as
    // null.
    if (r.chave != row->fieldByName(QStringLiteral("CHAVE_PIX")).asString() && emEdicao(row))
        row->fieldByName(QStringLiteral("CHAVE_PIX")).setValue(r.chave.isEmpty() ? QVariant() : QVariant(r.chave));
}

} // namespace modalidade
