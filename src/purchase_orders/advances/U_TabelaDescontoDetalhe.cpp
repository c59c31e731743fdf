/*
 * Edits one discount row through the query the caller passes in, with line edits bound to its
 * fields. The four keys share one route: leaving an edit runs saiChave, which looks the code up
 * and fills in its description, and a search writes the chosen code and then calls saiChave too.
 * HabilitaChaves opens the keys only while the query is inserting; otherwise just the percentage
 * is open, and saiChave does nothing.
 */
#include "U_TabelaDescontoDetalhe.h"

#include "pesquisaeditor.h"

#include "controls.h"
#include "database.h"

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
#include <QToolButton>

namespace purchase_orders {

using platform::db::Query;

namespace {

// Both arrays are indexed by ChaveDesconto cast to int, as is the list in edit(), so the three
// must keep the enum's order.
const char *const kCampos[] = {"ID_ESPECIE_GADO", "ID_CLASSIFICACAO_PESAGEM", "ID_TIPIFICACAO_GADO",
                               "ID_QUALIDADE_CARCACA"};
const char *const kDescricoes[] = {"DESC_ESPECIE_GADO", "DESC_CLASSIFICACAO_PESAGEM", "DESC_TIPIFICACAO_GADO",
                                   "DESC_QUALIDADE_CARCACA"};

} // namespace

// MainTable points at the caller's query, which has to outlive the form.
TF_TabelaDescontoDetalhe::TF_TabelaDescontoDetalhe(Query &tabela, QWidget *parent)
    : framework::TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_TabelaDescontoDetalhe"));
    setCaption("TF_TabelaDescontoDetalhe", "Tabela Desconto Detalhe");
    MainTable = &tabela;
    auto *g = new QGridLayout(clientArea());
    auto liga = [&](const char *nome, const char *campo, bool leitura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        platform::ui::DataLink::bind(e, &tabela, QString::fromUtf8(campo));
        if (leitura) {
            framework::HabilitaEdicao(e, false);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    g->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    g->addWidget(liga("txtEmpresa", "DESC_EMPRESA", true), 0, 1, 1, 3);
    // Holds the addresses of the member pointers, so that one loop can build the widgets and store
    // them in edtEspecie, btnEspecie and the rest.
    struct Linha {
        ChaveDesconto chave;
        const char *rotulo, *edit, *botao;
        QLineEdit **e;
        QToolButton **b;
    };
    const Linha linhas[] = {
        {ChaveDesconto::Especie, "Espécie", "edtEspecie", "btnEspecie", &edtEspecie, &btnEspecie},
        {ChaveDesconto::Classificacao, "Classificação", "edtClassificacao", "btnClassificacao", &edtClassificacao,
         &btnClassificacao},
        {ChaveDesconto::Tipificacao, "Tipificação", "edtTipificacao", "btnTipificacao", &edtTipificacao, &btnTipificacao},
        {ChaveDesconto::Qualidade, "Qualidade", "edtQualidade", "btnQualidade", &edtQualidade, &btnQualidade},
    };
    int linha = 1;
    for (const Linha &l : linhas) {
        const int i = static_cast<int>(l.chave);
        g->addWidget(new QLabel(QString::fromUtf8(l.rotulo), this), linha, 0);
        auto *e = liga(l.edit, kCampos[i], false);
        e->setMaximumWidth(90);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(l.botao));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Pesquisa Acessores"));
        // A click must not take the focus from the edit, or its exit handler would run saiChave on
        // the old code before the search opens.
        b->setFocusPolicy(Qt::NoFocus);
        *l.e = e;
        *l.b = b;
        // Copied because the handlers outlive linhas, a local array; capturing l by reference
        // would leave them with a dangling one.
        const ChaveDesconto chave = l.chave;
        platform::ui::connectGuarded(b, &QToolButton::clicked, this, [this, chave] { pesquisa(chave); });
        platform::ui::ExitHandler::set(e, [this, chave] { saiChave(chave); });
        auto *f3 = new QAction(e);
        f3->setShortcut(QKeySequence(Qt::Key_F3));
        // Four actions share F3; limiting each to its own edit avoids an ambiguous shortcut and
        // opens the search for the key that has the focus.
        f3->setShortcutContext(Qt::WidgetShortcut);
        e->addAction(f3);
        platform::ui::connectGuarded(f3, &QAction::triggered, this, [b] {
            if (b->isEnabled())
                b->click();
        });
        g->addWidget(e, linha, 1);
        g->addWidget(b, linha, 2);
        g->addWidget(liga(qPrintable(QStringLiteral("txt") + QString::fromLatin1(l.edit).mid(3)), kDescricoes[i], true),
                     linha, 3);
        ++linha;
    }
    g->addWidget(new QLabel(QStringLiteral("Peso Inicial"), this), linha, 0);
    g->addWidget(liga("txtPesoInicial", "PESO_INICIAL", true), linha, 1);
    g->addWidget(new QLabel(QStringLiteral("Peso Final"), this), linha, 2);
    g->addWidget(liga("txtPesoFinal", "PESO_FINAL", true), linha, 3);
    ++linha;
    g->addWidget(new QLabel(QStringLiteral("% Desconto"), this), linha, 0);
    edtDesconto = liga("edtDesconto", "PERCENTUAL_DESCONTO", false);
    edtDesconto->setMaximumWidth(120);
    g->addWidget(edtDesconto, linha, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(linha + 1, 1);
    resize(600, 300);
}

QLineEdit *TF_TabelaDescontoDetalhe::edit(ChaveDesconto chave) const
{
    QLineEdit *const edits[] = {edtEspecie, edtClassificacao, edtTipificacao, edtQualidade};
    return edits[static_cast<int>(chave)];
}

// Assigning needs an editing state, so a browsing query is put into edit first; one already
// inserting or editing is left as it is.
void TF_TabelaDescontoDetalhe::define(const char *campo, const QVariant &valor)
{
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
    MainTable->fieldByName(QString::fromUtf8(campo)).setValue(valor);
}

void TF_TabelaDescontoDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    vCodigoEmpresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    HabilitaChaves(MainTable->state() == Query::State::Insert);
}

void TF_TabelaDescontoDetalhe::B_NovoClick()
{
    TF_DetailGrid5::B_NovoClick();
    HabilitaChaves(MainTable->state() == Query::State::Insert);
}

// The four edits and buttons change together, which is why saiChave can test btnEspecie alone. The
// focus goes to a field that is open: the first key, or the percentage when the keys are locked.
void TF_TabelaDescontoDetalhe::HabilitaChaves(bool Habilita)
{
    for (QLineEdit *e : {edtEspecie, edtClassificacao, edtTipificacao, edtQualidade})
        framework::HabilitaEdicao(e, Habilita);
    for (QToolButton *b : {btnEspecie, btnClassificacao, btnTipificacao, btnQualidade})
        b->setEnabled(Habilita);
    (Habilita ? edtEspecie : edtDesconto)->setFocus(Qt::OtherFocusReason);
}

void TF_TabelaDescontoDetalhe::saiChave(ChaveDesconto chave)
{
    if (!btnEspecie->isEnabled())
        return;
    const int i = static_cast<int>(chave);
    const QVariant codigo = MainTable->fieldByName(QString::fromLatin1(kCampos[i])).value();
    // Zero quality on a new row stands for all qualities and skips the lookup, so only the label
    // is written. The test is on the text: a 0 with spaces around it matches after trimming, while
    // 00 does not and goes on to the lookup.
    if (chave == ChaveDesconto::Qualidade && MainTable->state() == Query::State::Insert
        && edtQualidade->text().trimmed() == QLatin1String("0")) {
        define(kDescricoes[i], QStringLiteral("< Todas >"));
        return;
    }
    // Looked up here and not through descricaoChave because it also brings the weight range. When
    // nothing is found, code, description and both weights are cleared together so none is left
    // from an earlier classification, then the focus goes back and the action is aborted.
    if (chave == ChaveDesconto::Classificacao) {
        const auto r = framework::DataBase().exec(
            QStringLiteral("SELECT /*PRG# 8970*/ CP.ID_CLASSIFICACAO_PESAGEM, CP.DESCRICAO, CP.PESO_INICIAL, CP.PESO_FINAL"
                           "  FROM XARVO_PEC.CLASSIFICACAO_PESAGEM CP WHERE CP.ID_CLASSIFICACAO_PESAGEM = CAST($1 AS integer)"),
            {codigo});
        const bool achou = r.rowCount() > 0;
        if (!achou)
            define(kCampos[i], QVariant());
        define(kDescricoes[i], achou ? r.value(0, 1) : QVariant());
        define("PESO_INICIAL", achou ? r.value(0, 2) : QVariant());
        define("PESO_FINAL", achou ? r.value(0, 3) : QVariant());
        if (!achou) {
            edit(chave)->setFocus();
            platform::ui::abortSilently();
        }
        return;
    }
    // An empty code gives a null description and is refused like an unknown one: the field is
    // cleared and the focus returned before the abort.
    const QVariant descricao = codigo.isNull() ? QVariant() : descricaoChave(chave, codigo);
    define(kDescricoes[i], descricao);
    if (descricao.isNull()) {
        define(kCampos[i], QVariant());
        edit(chave)->setFocus();
        platform::ui::abortSilently();
    }
}

void TF_TabelaDescontoDetalhe::pesquisa(ChaveDesconto chave)
{
    const QVariant especie = MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value();
    if (chave == ChaveDesconto::Classificacao && especie.isNull()) {
        platform::ui::Messages::warning(QStringLiteral("É necessário informar a Espécie Gado!"), this);
        edtEspecie->setFocus();
        return;
    }
    const QVariant escolhido =
        pesquisaGlobal(sqlPesquisaChave(chave, "8970"), parametrosPesquisa(chave, vCodigoEmpresa, especie));
    // Nothing chosen leaves the row untouched.
    if (escolhido.isNull())
        return;
    define(kCampos[static_cast<int>(chave)], escolhido);
    saiChave(chave);
}

} // namespace purchase_orders
