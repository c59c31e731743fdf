/*
 * Lets the user generate carcass weighings for one lot, from a head count, a species, an average
 * weight and a start time, and undo the last generation. The dialog collects and checks the input;
 * executaGeracao and desfazGeracao do the work on the database, and their refusals reach the user
 * as Recusa messages. m_execucao ties the two together: a successful generation fills it and
 * enables SpeedButton2, and a successful undo empties it and disables the button. showEvent has to
 * run before B_SairClick, since it fills in the head count and makes sure m_sorteio, the draw
 * handed to executaGeracao, is set.
 */
#include "U_GeraPesagemCarcaca.h"

#include "recusa.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using platform::ui::Messages;

namespace purchase_orders::weighing {

namespace {

const char *const Contexto = "TF_GeraPesagemCarcaca";

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *valor(const char *nome, const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(110);
    return l;
}

framework::TNumEdit *numero(const char *nome, int decimais, bool separador, QWidget *pai)
{
    auto *e = new framework::TNumEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDecimals(decimais);
    e->setShowSeparator(separador);
    e->setMaximumWidth(110);
    return e;
}

} // namespace

TF_GeraPesagemCarcaca::TF_GeraPesagemCarcaca(const LoteGeracao &lote, QWidget *parent)
    : TF_Single_Form5(parent)
    , m_lote(lote)
{
    setObjectName(QStringLiteral("F_GeraPesagemCarcaca"));
    setCaption(Contexto, "Gera Pesagem das Carcaças");
    translateText(B_Sair, Contexto, "&Executa", "Executa a geração das pesagens");
    SpeedButton2 = addToolButton("SpeedButton2", Contexto, "&Desfazer", "Desfaz a última geração");
    ToolBar1->addSeparator();
    SpeedButton1 = addToolButton("SpeedButton1", Contexto, "&Sair", "Sair do programa");
    SpeedButton2->setEnabled(false);
    platform::ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    platform::ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    auto *layout = new QGridLayout(clientArea());
    auto *cabecalho = new QGroupBox(clientArea());
    auto *c = new QGridLayout(cabecalho);
    c->addWidget(rotulo(tr("Ordem de Compra"), cabecalho), 0, 0);
    lblOrdemCompra = valor("lblOrdemCompra", lote.ordem.toString(), cabecalho);
    c->addWidget(lblOrdemCompra, 0, 1);
    c->addWidget(rotulo(tr("Data Abate"), cabecalho), 0, 2);
    lblDataAbate = valor("lblDataAbate", lote.dataAbate.toString(QStringLiteral("dd/MM/yyyy")), cabecalho);
    c->addWidget(lblDataAbate, 0, 3);
    c->addWidget(rotulo(tr("Lote"), cabecalho), 0, 4);
    lblLote = valor("lblLote", QString::number(lote.idLote), cabecalho);
    c->addWidget(lblLote, 0, 5);
    layout->addWidget(cabecalho, 0, 0, 1, 4);

    layout->addWidget(rotulo(tr("Quantidade Cabeças"), clientArea()), 1, 0);
    NumEdit1 = numero("NumEdit1", 0, false, clientArea());
    layout->addWidget(NumEdit1, 1, 1);

    layout->addWidget(rotulo(tr("Espécie"), clientArea()), 2, 0);
    NumEdit3 = numero("NumEdit3", 0, false, clientArea());
    layout->addWidget(NumEdit3, 2, 1);
    SpeedButton12 = new QToolButton(clientArea());
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton12->setText(QStringLiteral("..."));
    SpeedButton12->setToolTip(tr("Pesquisa Espécie Gado"));
    // A click on this button leaves the keyboard focus where it was, so the click itself does not
    // end the editing of NumEdit3.
    SpeedButton12->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(SpeedButton12, 2, 2);
    lblEspecie = new QLabel(clientArea());
    lblEspecie->setObjectName(QStringLiteral("lblEspecie"));
    lblEspecie->setMinimumWidth(180);
    layout->addWidget(lblEspecie, 2, 3);
    auto *f3 = new QAction(NumEdit3);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // F3 answers only while NumEdit3 has the focus, so the key stays free elsewhere in the dialog.
    f3->setShortcutContext(Qt::WidgetShortcut);
    NumEdit3->addAction(f3);
    platform::ui::connectGuarded(f3, &QAction::triggered, this, [this] { SpeedButton12Click(); });
    platform::ui::connectGuarded(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });

    layout->addWidget(rotulo(tr("Média"), clientArea()), 3, 0);
    NumEdit2 = numero("NumEdit2", 2, true, clientArea());
    layout->addWidget(NumEdit2, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Kg"), clientArea()), 3, 2);

    layout->addWidget(rotulo(tr("Data Abate"), clientArea()), 4, 0);
    AdrockDateTimeEdit1 = new QDateTimeEdit(clientArea());
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    // An invalid slaughter date falls back to today. Either way the start is proposed at 07:00 and
    // the user may change it; B_SairClick uses the edited value, not the lot's date.
    AdrockDateTimeEdit1->setDateTime(QDateTime(lote.dataAbate.isValid() ? lote.dataAbate : QDate::currentDate(),
                                               QTime(7, 0)));
    layout->addWidget(AdrockDateTimeEdit1, 4, 1, 1, 2);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(5, 1);

    platform::ui::connectGuarded(NumEdit1, &QLineEdit::editingFinished, this, [this] { NumEdit1Exit(); });
    platform::ui::connectGuarded(NumEdit3, &QLineEdit::editingFinished, this, [this] { NumEdit3Exit(); });
    resize(520, 260);
}

void TF_GeraPesagemCarcaca::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    // Runs on every show, so a head count typed earlier is replaced by the lot's planned quantity
    // when the window is shown again.
    NumEdit1->setValue(m_lote.quantidadePrevista);
    m_gerador.seed(std::random_device{}());
    // A draw function already in place is kept, which allows a fixed sequence to be supplied
    // instead of the random one.
    if (!m_sorteio)
        m_sorteio = [this](int n) {
            // uniform_int_distribution needs its lower bound not above the upper one; n = 0 would
            // ask for 0 to -1. With n = 6 the result is 0 to 5.
            if (n <= 0)
                return 0;
            return std::uniform_int_distribution<int>(0, n - 1)(m_gerador);
        };
}

void TF_GeraPesagemCarcaca::NumEdit1Exit()
{
    // The limit itself is accepted: for a lot of 40 heads, 40 passes and 41 is refused. Weighings
    // already stored are not looked at here; B_SairClick passes their count to excedeCabecas.
    if (NumEdit1->Value() > m_lote.quantidadePrevista) {
        Messages::error(QStringLiteral("Valor ultrapassa a Quantidade de Cabeças existente no Lote!"), this);
        NumEdit1->setFocus();
        platform::ui::abortSilently();
    }
}

void TF_GeraPesagemCarcaca::NumEdit3Exit()
{
    if (NumEdit3->Value() == 0) {
        lblEspecie->clear();
        return;
    }
    lblEspecie->setText(framework::DataBase()
                            .scalar(QStringLiteral("SELECT descricao FROM xarvo_pec.especie_gado"
                                                   " WHERE id_especie_gado = $1"),
                                    {static_cast<int>(NumEdit3->Value())})
                            .toString());
}

void TF_GeraPesagemCarcaca::SpeedButton12Click()
{
    // Owns a dialog only when the shared F_PesquisaGlobal5 does not exist. It is declared at
    // function level so that the dialog outlives the block that creates it and is still there for
    // Open.
    std::unique_ptr<framework::TF_PesquisaGlobal5> local;
    framework::TF_PesquisaGlobal5 *dialogo = framework::F_PesquisaGlobal5;
    if (!dialogo) {
        local = std::make_unique<framework::TF_PesquisaGlobal5>();
        dialogo = local.get();
    }
    const QVariant escolhido = dialogo->Open(
        QStringLiteral("select id_especie_gado \"Código\", Descricao \"Descrição\", Sexo \"Sexo\""
                       " from xarvo_pec.especie_gado"),
        1, 2, 3, framework::pgWordSearch);
    if (escolhido.isNull())
        return;
    NumEdit3->setValue(escolhido.toDouble());
    // Setting a value from code does not make a QLineEdit emit editingFinished, so the description
    // is refreshed by calling the handler directly.
    NumEdit3Exit();
}

void TF_GeraPesagemCarcaca::B_SairClick()
{
    const int cabecas = static_cast<int>(NumEdit1->Value());
    const double media = NumEdit2->Value();
    const int especie = static_cast<int>(NumEdit3->Value());
    // Zero counts as not filled in, and one such field is enough to stop before the database is
    // touched.
    if (cabecas == 0 || media == 0 || especie == 0) {
        Messages::error(QStringLiteral("É necessário informar os parâmetros!"), this);
        return;
    }
    auto &db = framework::DataBase();
    const PesagensDoLote existentes = lePesagensDoLote(db, m_lote.idLote);
    if (Messages::confirmation(QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?"),
                               platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    ModoGeracao modo = ModoGeracao::Nova;
    // Asked only when the lot already has weighings. Answering anything but Yes adds to them; it
    // does not cancel the run.
    if (existentes.quantidade > 0)
        modo = Messages::confirmation(QStringLiteral("Já existem Pesagens para o Lote selecionado, deseja substituí-las?"),
                                      platform::ui::MessageButtons::YesNo, this)
                == platform::ui::mrYes
            ? ModoGeracao::Sobrepoe
            : ModoGeracao::Adiciona;
    // Comes after the questions because the check takes the chosen mode as well as the stored
    // count.
    if (excedeCabecas(modo, cabecas, existentes.quantidade, m_lote.quantidadePrevista)) {
        Messages::error(QStringLiteral("Valor ultrapassa a Quantidade de Cabeças existente no Lote!"), this);
        NumEdit1->setFocus();
        return;
    }
    PedidoGeracao pedido;
    pedido.idLote = m_lote.idLote;
    pedido.especie = especie;
    pedido.cabecas = cabecas;
    pedido.media = media;
    pedido.quantidadePrevista = m_lote.quantidadePrevista;
    pedido.dataInicio = AdrockDateTimeEdit1->dateTime();
    pedido.modo = modo;
    try {
        // A throw skips the assignment, so a refused run leaves the previous m_execucao, and with
        // it the earlier undo, in place. After a success the older record is overwritten and only
        // the latest run can be undone.
        m_execucao = executaGeracao(db, pedido, m_sorteio);
    } catch (const Recusa &recusa) {
        Messages::error(recusa.mensagem(), this);
        return;
    }
    SpeedButton2->setEnabled(true);
    Messages::information(QStringLiteral("Processamento Concluído com Sucesso! "), this);
}

void TF_GeraPesagemCarcaca::SpeedButton2Click()
{
    if (!m_execucao)
        return;
    if (Messages::confirmation(QStringLiteral("Deseja Desfazer o Processo? "), platform::ui::MessageButtons::YesNo,
                               this)
        != platform::ui::mrYes)
        return;
    try {
        desfazGeracao(framework::DataBase(), *m_execucao);
    } catch (const Recusa &recusa) {
        Messages::error(recusa.mensagem(), this);
        return;
    }
    // Reached only after the undo went through. On a Recusa the record and the enabled button
    // stay, so the user can try again.
    m_execucao.reset();
    SpeedButton2->setEnabled(false);
    Messages::information(QStringLiteral("Processamento Concluído com Sucesso! "), this);
}

void TF_GeraPesagemCarcaca::SpeedButton1Click()
{
    close();
}

void abreGeracaoPesagem(const LoteGeracao &lote, QWidget *parent)
{
    // The dialog lives on the stack and its undo record goes with it: once this function returns,
    // a new dialog starts with nothing to undo.
    TF_GeraPesagemCarcaca dialogo(lote, parent);
    platform::ui::ModalRunner::run(dialogo);
}

} // namespace purchase_orders::weighing
