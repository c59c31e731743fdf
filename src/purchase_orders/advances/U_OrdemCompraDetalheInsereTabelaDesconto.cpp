/*
 * Copies discount tables into a purchase order in bulk, chosen by four optional filters: species,
 * classification, typification and carcass quality. Each filter is a code edit with a search
 * button and a label, built from one table and handled by the same two methods, saiFiltro() and
 * pesquisa(), which tell them apart by a ChaveDesconto. Confirming counts the matching tables,
 * asks the user, and copies them in a single transaction while the progress bar advances.
 */
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"

#include "pesquisaeditor.h"
#include "tabeladesconto.h"

#include "NumEdit.h"
#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

TF_OrdemCompraDetalheInsereTabelaDesconto::TF_OrdemCompraDetalheInsereTabelaDesconto(const QVariant &empresa,
                                                                                     const QVariant &ordem, QWidget *parent)
    : framework::TF_Single_Form5(parent)
    , m_empresa(empresa)
    , m_ordem(ordem)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalheInsereTabelaDesconto"));
    setWindowTitle(QStringLiteral("Ordem Compra Inserir Tabela Desconto"));
    btnConfirma = addToolButton("btnConfirma", "TF_OrdemCompraDetalheInsereTabelaDesconto", "&Confirma", "Confirma");
    platform::ui::connectGuarded(btnConfirma, &QToolButton::clicked, this, [this] { btnConfirmaClick(); });

    auto *layout = new QVBoxLayout(clientArea());
    txtEmpresa = new QLabel(this);
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    layout->addWidget(txtEmpresa);
    auto *g = new QGridLayout;
    layout->addLayout(g);
    // One row of the form. The last three members point at the dialog's own widget pointers, so
    // the loop below can fill them in as it creates the widgets.
    struct Linha {
        ChaveDesconto chave;
        const char *rotulo, *edit, *botao, *texto;
        framework::TNumEdit **e;
        QToolButton **b;
        QLabel **t;
    };
    // The order here only sets the position on screen. edit() and descricao() go by the numeric
    // value of the key instead.
    const Linha linhas[] = {
        {ChaveDesconto::Especie, "Espécie", "nedtEspecie", "btnEspecie", "txtEspecie", &nedtEspecie, &btnEspecie, &txtEspecie},
        {ChaveDesconto::Classificacao, "Classificação", "nedtClassificacao", "btnClassificacao", "txtClassificacao",
         &nedtClassificacao, &btnClassificacao, &txtClassificacao},
        {ChaveDesconto::Tipificacao, "Tipificação", "nedtTipificacao", "btnTipificacao", "txtTipificacao",
         &nedtTipificacao, &btnTipificacao, &txtTipificacao},
        {ChaveDesconto::Qualidade, "Qualidade", "nedtQualidade", "btnQualidade", "txtQualidade", &nedtQualidade,
         &btnQualidade, &txtQualidade},
    };
    int linha = 0;
    for (const Linha &l : linhas) {
        g->addWidget(new QLabel(QString::fromUtf8(l.rotulo), this), linha, 0);
        auto *e = new framework::TNumEdit(this);
        e->setObjectName(QString::fromLatin1(l.edit));
        e->setDecimals(0);
        e->setShowSeparator(true);
        e->setMaximumWidth(100);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(l.botao));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Pesquisa Acessores"));
        b->setFocusPolicy(Qt::NoFocus);
        auto *t = new QLabel(QStringLiteral("< Todas >"), this);
        t->setObjectName(QString::fromLatin1(l.texto));
        *l.e = e;
        *l.b = b;
        *l.t = t;
        // Copied into a local because the lambdas capture it by value and run long after the loop
        // variable is gone.
        const ChaveDesconto chave = l.chave;
        platform::ui::connectGuarded(b, &QToolButton::clicked, this, [this, chave] { pesquisa(chave); });
        platform::ui::ExitHandler::set(e, [this, chave] { saiFiltro(chave); });
        auto *f3 = new QAction(e);
        f3->setShortcut(QKeySequence(Qt::Key_F3));
        // Limits F3 to the focused edit, so four identical shortcuts can live in one window.
        f3->setShortcutContext(Qt::WidgetShortcut);
        e->addAction(f3);
        platform::ui::connectGuarded(f3, &QAction::triggered, this, [b] { b->click(); });
        g->addWidget(e, linha, 1);
        g->addWidget(b, linha, 2);
        g->addWidget(t, linha, 3);
        ++linha;
    }
    g->setColumnStretch(3, 1);
    barraDeProgresso = new QProgressBar(this);
    barraDeProgresso->setObjectName(QStringLiteral("barraDeProgresso"));
    barraDeProgresso->setRange(0, 100);
    layout->addWidget(barraDeProgresso);
    layout->addStretch();
    resize(560, 260);
}

// Uses the key as an array index, so the array must follow the numeric order of ChaveDesconto. A
// key added to the enum needs an entry here and in descricao().
framework::TNumEdit *TF_OrdemCompraDetalheInsereTabelaDesconto::edit(ChaveDesconto chave) const
{
    framework::TNumEdit *const edits[] = {nedtEspecie, nedtClassificacao, nedtTipificacao, nedtQualidade};
    return edits[static_cast<int>(chave)];
}

QLabel *TF_OrdemCompraDetalheInsereTabelaDesconto::descricao(ChaveDesconto chave) const
{
    QLabel *const textos[] = {txtEspecie, txtClassificacao, txtTipificacao, txtQualidade};
    return textos[static_cast<int>(chave)];
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::showEvent(QShowEvent *event)
{
    framework::TF_Single_Form5::showEvent(event);
    nedtEspecie->setFocus(Qt::OtherFocusReason);
    // The FM09 pattern writes the code with at least two digits and no padding blank, so company 5
    // is shown as "05 - " followed by its name.
    txtEmpresa->setText(framework::DataBase()
                            .scalar(QStringLiteral("SELECT /*PRG# 8968*/ to_char(CODIGO_EMPRESA, 'FM09') || ' - ' ||"
                                                   " RAZAO_SOCIAL FROM XARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = CAST($1 AS integer)"),
                                    {m_empresa})
                            .toString());
    // Clears the progress that an earlier run may have left on the bar.
    barraDeProgresso->setValue(0);
}

// Checks a filter when its edit is left and shows the description of the code. Zero or less, which
// includes an empty edit, means no filter and needs no lookup.
void TF_OrdemCompraDetalheInsereTabelaDesconto::saiFiltro(ChaveDesconto chave)
{
    const double codigo = edit(chave)->Value();
    if (codigo <= 0) {
        descricao(chave)->setText(QStringLiteral("< Todas > "));
        return;
    }
    const QVariant texto = descricaoChave(chave, static_cast<qint64>(codigo));
    descricao(chave)->setText(texto.toString());
    // A code without a description is not accepted: the label is emptied, the cursor goes back to
    // the edit, and the silent abort stops whatever was to follow.
    if (texto.isNull()) {
        edit(chave)->setFocus();
        platform::ui::abortSilently();
    }
}

// Picks a filter code from a list and then runs it through the same check as a typed one.
void TF_OrdemCompraDetalheInsereTabelaDesconto::pesquisa(ChaveDesconto chave)
{
    // The species typed above is a parameter of the search, so a list of classifications is opened
    // only after the species edit has been filled.
    if (chave == ChaveDesconto::Classificacao && nedtEspecie->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("É necessário informar a Espécie Gado!"), this);
        nedtEspecie->setFocus();
        return;
    }
    const QVariant escolhido =
        pesquisaGlobal(sqlPesquisaChave(chave, "8968"),
                       parametrosPesquisa(chave, m_empresa, static_cast<qint64>(nedtEspecie->Value())));
    if (escolhido.isNull())
        return;
    edit(chave)->setValue(escolhido.toDouble());
    // Setting the value from code does not leave the edit, so the label would keep its old text
    // without this call.
    saiFiltro(chave);
}

// Nothing is written until the user has agreed to the number of copies. With no matches, or when
// the answer is not yes, the dialog stays open and the filters can be changed.
void TF_OrdemCompraDetalheInsereTabelaDesconto::btnConfirmaClick()
{
    auto &db = framework::DataBase();
    Query consulta(db);
    consulta.setObjectName(QStringLiteral("Q_Consulta"));
    consulta.setSql(sqlConsultaFiltro());
    consulta.setParam(QStringLiteral("CODIGO_EMPRESA"), m_empresa);
    // Filters go to the query as whole numbers, also when unused: an edit that shows "< Todas >"
    // because it is empty is sent as 0, not as null.
    consulta.setParam(QStringLiteral("ID_ESPECIE_GADO"), static_cast<qint64>(nedtEspecie->Value()));
    consulta.setParam(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"), static_cast<qint64>(nedtClassificacao->Value()));
    consulta.setParam(QStringLiteral("ID_TIPIFICACAO_GADO"), static_cast<qint64>(nedtTipificacao->Value()));
    consulta.setParam(QStringLiteral("ID_QUALIDADE_CARCACA"), static_cast<qint64>(nedtQualidade->Value()));
    consulta.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), m_ordem);
    consulta.open();
    const int total = consulta.recordCount();
    if (total == 0) {
        Messages::warning(QStringLiteral("Não existem registros a serem gerado(s)."), this);
        return;
    }
    if (Messages::confirmation(QStringLiteral("Existem %1 registro(s) a ser(em) gerados. Deseja continuar?").arg(total),
                               platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    // One step per table: with 8 matches the bar runs from 0 to 8, and each copy adds 1.
    barraDeProgresso->setRange(0, total);
    barraDeProgresso->setValue(0);
    // All the copies or none.
    platform::db::Transaction transacao(db);
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        copiaTabelaDesconto(db, consulta.fieldByName(QStringLiteral("ID_TABELA_DESCONTO")).value(),
                            consulta.fieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).value(), m_ordem);
        barraDeProgresso->setValue(barraDeProgresso->value() + 1);
    }
    // Reached only when each copy returned without an exception. The mrOk that follows therefore
    // tells the caller that the new rows are already committed.
    transacao.commit();
    done(platform::ui::mrOk);
}

} // namespace purchase_orders
