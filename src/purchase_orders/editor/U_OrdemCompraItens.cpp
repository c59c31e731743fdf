/*
 * Builds the form for one cattle purchase item and keeps its derived fields in step with the codes
 * typed. The inputs are bound to the editor's item query, so the form holds no copy of the item:
 * the handlers read and write fields of MainTable, and the bound inputs show them. FormShow loads
 * the commission settings into m_comissao and decides what may be edited, so it has to run before
 * DBEdit1Exit relies on those settings. The searches write the chosen code into the row and then
 * call the same exit handler that leaving the field calls. Both ways of entering a code therefore
 * pass the same checks.
 */
#include "U_OrdemCompraItens.h"

#include "U_OrdemCompraDetalhe.h"
#include "gruporadio.h"

#include "U_OrdemCompra.h"
#include "situacaoordem.h"

#include "controls.h"
#include "database.h"
#include "globalforms.h"
#include "globalroutines.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

using platform::db::Query;

namespace purchase_orders {

namespace {

// Uses the application's shared search window when there is one; otherwise a temporary window is
// created that lives until this function returns. Callers take a null result as nothing chosen and
// leave the row alone.
QVariant pesquisa(const QString &sql)
{
    std::unique_ptr<framework::TF_PesquisaGlobal5> local;
    framework::TF_PesquisaGlobal5 *dialogo = framework::F_PesquisaGlobal5;
    if (!dialogo) {
        local = std::make_unique<framework::TF_PesquisaGlobal5>();
        dialogo = local.get();
    }
    return dialogo->Open(sql, 1, 2, 3, framework::pgWordSearch);
}

} // namespace

TF_OrdemCompraItens::TF_OrdemCompraItens(TF_OrdemCompraDetalhe *detalhe)
    : framework::TF_DetailGrid5(detalhe)
    , m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("F_OrdemCompraItens"));
    setCaption("TF_OrdemCompraItens", "Itens da Compra de Gado");
    Query *itens = &detalhe->Q_Item_Ordem_Compra_Gado();
    MainTable = itens;
    auto *g = new QGridLayout(clientArea());
    g->setHorizontalSpacing(6);
    // A width of 0 leaves the input free to grow with its column; a positive one caps it.
    auto liga = [&](const char *nome, const char *campo, int largura = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(e, itens, QString::fromUtf8(campo));
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    auto rotulo = [&](const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Pairs a "..." button with its code input. The button takes no focus, so clicking it does not
    // by itself make the user leave the field and set off its exit handler.
    auto botao = [&](const char *nome, const char *dica, QLineEdit *codigo, std::function<void()> acao) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromUtf8(dica));
        b->setFocusPolicy(Qt::NoFocus);
        platform::ui::connectGuarded(b, &QToolButton::clicked, this, acao);
        // F3 works only while this code input has the focus, and it goes through the button.
        // Disabling the button in FormShow therefore blocks the key as well.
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

    g->addWidget(rotulo("Raça"), 0, 0);
    DBEdit5 = liga("DBEdit5", "CODIGO_RACA", 80);
    b_raca = botao("b_raca", "Pesquisa Raça", DBEdit5, [this] {
        DBEdit5->setFocus();
        const QVariant escolhido = pesquisa(QStringLiteral(
            " select codigo_raca \"Código\", descricao \"Descrição\" from xarvo_pec.raca"));
        if (escolhido.isNull())
            return;
        // A browsing row has to be put into edit before a field is written; a row being inserted
        // or edited already takes the value.
        if (MainTable->state() == Query::State::Browse)
            MainTable->edit();
        MainTable->fieldByName(QStringLiteral("CODIGO_RACA")).setValue(escolhido);
        // Setting the field from code is not leaving the input, so the exit handler is called by
        // hand to fetch the description.
        DBEdit5Exit();
    });
    g->addWidget(DBEdit5, 0, 1);
    g->addWidget(b_raca, 0, 2);
    auto *raca = liga("DBEdit6", "DESCRICAO_RACA");
    // Display only: DBEdit5Exit fills the description from the code.
    framework::HabilitaEdicao(raca, false);
    g->addWidget(raca, 0, 3, 1, 2);

    g->addWidget(rotulo("Espécie"), 1, 0);
    DBEdit1 = liga("DBEdit1", "Código", 80);
    // The list offers active species only, but a code can also be typed, so DBEdit1Exit checks for
    // inactive ones again.
    SpeedButton12 = botao("SpeedButton12", "Pesquisa Espécie", DBEdit1, [this] {
        DBEdit1->setFocus();
        const QVariant escolhido = pesquisa(QStringLiteral(
            " select id_especie_gado \"Código\", descricao \"Descrição\" from xarvo_pec.especie_gado where ativo = 1"));
        if (escolhido.isNull())
            return;
        if (MainTable->state() == Query::State::Browse)
            MainTable->edit();
        MainTable->fieldByName(QStringLiteral("Código")).setValue(escolhido);
        DBEdit1Exit();
    });
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(SpeedButton12, 1, 2);
    auto *especie = liga("DBEdit7", "Espécie do Gado");
    framework::HabilitaEdicao(especie, false);
    g->addWidget(especie, 1, 3, 1, 2);

    g->addWidget(rotulo("Quantidade"), 2, 0);
    DBEdit2 = liga("DBEdit2", "Quantidade", 100);
    g->addWidget(DBEdit2, 2, 1);
    g->addWidget(rotulo("Média de Peso"), 3, 0);
    DBEdit3 = liga("DBEdit3", "Média de Peso", 100);
    g->addWidget(DBEdit3, 3, 1);
    lblUnidade = new QLabel(this);
    lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
    g->addWidget(lblUnidade, 3, 2);
    g->addWidget(rotulo("Valor Unitário"), 4, 0);
    DBEdit4 = liga("DBEdit4", "Valor Arroba", 100);
    g->addWidget(DBEdit4, 4, 1);
    lblComissao = rotulo("Comissáo (%)");
    g->addWidget(lblComissao, 4, 3);
    edtComissao = liga("edtComissao", "ALIQUOTA_COMISSAO", 80);
    g->addWidget(edtComissao, 4, 4);

    // The labels and the stored codes run in parallel: "A vista" goes with VI and "A prazo" with
    // PR. An option added to one list needs its partner at the same position in the other.
    rgFormaPagamento = new GrupoRadio(QStringLiteral("Forma de Pagamento"), {QStringLiteral("A vista"), QStringLiteral("A prazo")},
                                      {QStringLiteral("VI"), QStringLiteral("PR")}, itens,
                                      QStringLiteral("FORMA_PAGAMENTO"), this);
    rgFormaPagamento->setObjectName(QStringLiteral("rgFormaPagamento"));
    g->addWidget(rgFormaPagamento, 5, 0, 1, 5);

    lblJustificativa = rotulo("Justificativa");
    lblJustificativa->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(lblJustificativa, 6, 0, 1, 5);
    DBMemoJustificativa = new QPlainTextEdit(this);
    DBMemoJustificativa->setObjectName(QStringLiteral("DBMemoJustificativa"));
    platform::ui::DataLink::bind(DBMemoJustificativa, itens, QStringLiteral("JUSTIFICATIVA"));
    g->addWidget(DBMemoJustificativa, 7, 0, 1, 5);
    g->setColumnStretch(4, 1);
    // Row 8 lies below the last used row and takes the spare height, which keeps the fields
    // together at the top.
    g->setRowStretch(8, 1);

    platform::ui::ExitHandler::set(DBEdit1, [this] { DBEdit1Exit(); });
    platform::ui::ExitHandler::set(DBEdit5, [this] { DBEdit5Exit(); });
    FirstTabField = DBEdit5;
    setMinimumWidth(560);
    resize(600, 256);
}

TF_OrdemCompraItens::~TF_OrdemCompraItens()
{
    // The editor outlives this form, so the flag FormShow set there is cleared when the
    // justification input goes away.
    m_detalhe->justificativaVisivel = false;
}

void TF_OrdemCompraItens::FormShow()
{
    framework::TF_DetailGrid5::FormShow();
    Query &compra = m_detalhe->planejador().Q_Parametro_Compra();
    lblUnidade->setText(compra.isActive() && !compra.isEmpty()
                            ? compra.fieldByName(QStringLiteral("UNIDADE_COMPRA")).asString()
                            : QString());

    Query &ordem = *m_detalhe->MainTable;
    // Fills m_comissao for the order's assessor. DBEdit1Exit reads it later to propose a rate, and
    // the lines below use it to show or hide the commission.
    ComissaoEspecie(ordem.fieldByName(QStringLiteral("Código Assessor")).asString(), m_comissao);
    lblComissao->setVisible(m_comissao.utiliza == 1);
    edtComissao->setVisible(m_comissao.utiliza == 1);

    const bool editando = MainTable->state() == Query::State::Edit;
    // A closed order that carries a modification id is one being modified.
    const bool modificacao = ordem.fieldByName(QStringLiteral("Situação")).asString() == Situacao::Fechada
                             && ordem.fieldByName(QStringLiteral("ID_MODIFICA_OC")).asDouble() > 0;
    Query &parametros = m_detalhe->Q_Parametros();
    const bool especieNegociada = parametros.isActive() && !parametros.isEmpty()
                                  && parametros.fieldByName(QStringLiteral("VALIDAR_ESPECIE_NEGOCIADA_OC")).asInteger() == 1;
    const bool inclui = m_detalhe->habilitaBotaoInclui();
    // Both terms need an item in edit, so an item being added is never locked. For example,
    // changing an item of a closed order under modification locks it, while inserting one into the
    // same order does not. The second term locks existing items when the editor allows inclusion
    // and the negotiated species check is off.
    const bool travado = (editando && modificacao) || (inclui && !especieNegociada && editando);
    for (QLineEdit *e : {DBEdit5, DBEdit1, DBEdit3})
        framework::HabilitaEdicao(e, !travado);
    for (QWidget *w : std::initializer_list<QWidget *>{b_raca, SpeedButton12, B_Novo})
        w->setEnabled(!travado);
    Novo1->setEnabled(!travado);
    // The quantity stays open even on a locked item; the lock covers breed, species, average
    // weight, commission and the new-item commands.
    framework::HabilitaEdicao(DBEdit2, true);
    framework::HabilitaEdicao(edtComissao, !travado && m_comissao.utiliza == 1 && m_comissao.permite_alterar_aliquota == 1);

    // The justification is shown for an item being added, or for an existing one that already has
    // text. Blanks alone do not count as text.
    const bool justificativa =
        inclui && (MainTable->state() == Query::State::Insert
                   || !MainTable->fieldByName(QStringLiteral("JUSTIFICATIVA")).asString().trimmed().isEmpty());
    lblJustificativa->setVisible(justificativa);
    DBMemoJustificativa->setVisible(justificativa);
    m_detalhe->justificativaVisivel = justificativa;
    // The extra 88 pixels of height make room for the justification label and memo.
    resize(width(), justificativa ? 344 : 256);

    // With prices taken from the negotiated table, DBEdit1Exit writes the unit price, so it cannot
    // be typed. The condition must stay the same in both places. It is independent of the lock
    // above.
    const bool precoNegociado = m_detalhe->validarCotaOc() == 2 && m_detalhe->informarPrecoTabelaOc() == 1;
    framework::HabilitaEdicao(DBEdit4, !precoNegociado);
}

void TF_OrdemCompraItens::B_NovoClick()
{
    // The focus moves before the base class acts, so the input being left loses it while the
    // current item is still the one shown. A locked or disabled breed input is passed over.
    if (DBEdit5->isEnabled() && !DBEdit5->isReadOnly())
        DBEdit5->setFocus();
    framework::TF_DetailGrid5::B_NovoClick();
}

void TF_OrdemCompraItens::DBEdit1Exit()
{
    const QVariant codigo = MainTable->fieldByName(QStringLiteral("Código")).value();
    // Null, blank and "0" all count as no species. The description is cleared only if the row is
    // already being changed, so passing through the empty field does not start an edit.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty() || codigo.toString().trimmed() == QLatin1String("0")) {
        if (MainTable->state() != Query::State::Browse)
            MainTable->fieldByName(QStringLiteral("Espécie do Gado")).setValue(QVariant());
        return;
    }
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
    const auto especie = framework::DataBase().exec(
        QStringLiteral("select descricao, ativo from XARVO_PEC.ESPECIE_GADO where id_especie_gado = $1"),
        {codigo.toString().trimmed().toLongLong()});
    const QString descricao = especie.rowCount() > 0 ? especie.value(0, 0).toString() : QString();
    // A code without a row and an inactive species are refused alike: the description is cleared,
    // the user is sent back to the code, and the abort keeps the commission and price steps below
    // from running.
    if (especie.rowCount() == 0 || especie.value(0, 1).toInt() == 0) {
        MainTable->fieldByName(QStringLiteral("Espécie do Gado")).setValue(QVariant());
        platform::ui::Messages::information(
            QStringLiteral("Atenção! Esta espécie %1 está inativado no sistema!").arg(descricao), this);
        DBEdit1->setFocus();
        platform::ui::abortSilently();
    }
    MainTable->fieldByName(QStringLiteral("Espécie do Gado")).setValue(descricao);
    const QVariant aliquota = MainTable->fieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).value();
    // The species rate is only a default. A rate of 2.5 already on the item is kept, while null or
    // 0 is replaced.
    if (m_comissao.utiliza == 1 && (aliquota.isNull() || aliquota.toDouble() == 0))
        MainTable->fieldByName(QStringLiteral("ALIQUOTA_COMISSAO"))
            .setValue(aliquotaComissaoEspecie(m_comissao.idEspecieComissao, codigo.toInt()));
    // The negotiated price follows the species and overwrites the item's price each time this
    // point is reached. A species absent from the negotiation ends the handler, so the price is
    // not touched.
    if (m_detalhe->validarCotaOc() == 2 && m_detalhe->informarPrecoTabelaOc() == 1) {
        Query &negociacao = m_detalhe->QNegociacaoEspecie();
        if (!negociacao.isActive() || !negociacao.locate(QStringLiteral("ID_ESPECIE_GADO"), codigo.toInt())) {
            platform::ui::Messages::warning(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""), this);
            platform::ui::abortSilently();
        }
        MainTable->fieldByName(QStringLiteral("Valor Arroba"))
            .setValue(negociacao.fieldByName(QStringLiteral("Negociado")).value());
    }
}

// Looks the description up again on each exit, so a browsing row enters edit even when the code
// did not change. A null code skips the lookup and clears the description; unlike the species, a
// breed is not checked for being active.
void TF_OrdemCompraItens::DBEdit5Exit()
{
    const QVariant codigo = MainTable->fieldByName(QStringLiteral("CODIGO_RACA")).value();
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
    const QVariant descricao = codigo.isNull() ? QVariant()
                                               : framework::BuscaValor(QStringLiteral("XARVO_PEC.RACA"),
                                                                       QStringLiteral("DESCRICAO"),
                                                                       QStringLiteral("CODIGO_RACA"), QString(),
                                                                       codigo.toString().trimmed());
    MainTable->fieldByName(QStringLiteral("DESCRICAO_RACA")).setValue(descricao);
}

} // namespace purchase_orders
