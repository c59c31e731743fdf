/*
 * Lists the discount rows of the purchase order held by m_detalhe and lets the user add or change
 * them through two dialogs. abre loads the list for the order's current number and has to be
 * called again when the order changes; after either dialog it runs by itself. ligaItem is a second
 * route that bypasses the list: it hooks into the commit of an item dialog and copies or removes
 * the discount rows of the item's species.
 */
#include "abatabeladesconto.h"

#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "U_TabelaDescontoDetalhe.h"
#include "tabeladesconto.h"

#include "U_OrdemCompraDetalhe.h"

#include "database.h"
#include "detailgridbase.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::db::Query;

// Only prepares the query and the widgets; no row is read until abre opens it. m_detalhe is kept
// as a reference, so the detail form must outlive the tab's use of it.
AbaTabelaDesconto::AbaTabelaDesconto(TF_OrdemCompraDetalhe &detalhe, QWidget *parent)
    : QWidget(parent)
    , m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("tabTabelaDesconto"));
    m_tabela = std::make_unique<Query>(framework::DataBase());
    m_tabela->setObjectName(QStringLiteral("Q_TabelaDesconto"));
    m_tabela->setSql(sqlTabelaDescontoOrdem());
    m_tabela->setCachedUpdates(true);
    m_tabela->setUpdateSql(updateSqlTabelaDescontoOrdem());
    // Runs after each open, so the formats and captions are set again whenever abre reloads.
    m_tabela->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        q.fieldByName(QStringLiteral("PESO_INICIAL")).setDisplayFormat(QStringLiteral("##,###,##0.000"));
        q.fieldByName(QStringLiteral("PESO_FINAL")).setDisplayFormat(QStringLiteral("##,###,##0.000"));
        for (const char *data : {"DATA_ALTERACAO", "DATA_CRIACAO"})
            q.fieldByName(QString::fromLatin1(data)).setDisplayFormat(QStringLiteral("DD/MM/YYYY HH:NN"));
        const std::pair<const char *, const char *> rotulos[] = {
            {"DESC_ESPECIE_GADO", "Espécie"}, {"DESC_CLASSIFICACAO_PESAGEM", "Classificação"},
            {"ID_TIPIFICACAO_GADO", "Tipificação"}, {"DESC_TIPIFICACAO_GADO", "Descrição Tipificação"},
            {"DESC_QUALIDADE_CARCACA", "Qualidade"}, {"PERCENTUAL_DESCONTO", "% Desconto"},
            {"PESO_INICIAL", "Peso Inicial"}, {"PESO_FINAL", "Peso Final"}, {"DATA_ALTERACAO", "Data Alteração"},
            {"USUARIO_ALTERACAO", "Usuário Alteração"}, {"DATA_CRIACAO", "Data Criação"},
            {"USUARIO_CRIACAO", "Usuário Criação"}};
        for (const auto &[campo, rotulo] : rotulos)
            q.fieldByName(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    };

    auto *layout = new QHBoxLayout(this);
    tbvTabelaDesconto = new platform::ui::QueryGrid(m_tabela.get(), this);
    tbvTabelaDesconto->setObjectName(QStringLiteral("tbvTabelaDesconto"));
    tbvTabelaDesconto->queryModel()->setColumns(
        {QStringLiteral("DESC_ESPECIE_GADO"), QStringLiteral("DESC_CLASSIFICACAO_PESAGEM"),
         QStringLiteral("ID_TIPIFICACAO_GADO"), QStringLiteral("DESC_TIPIFICACAO_GADO"),
         QStringLiteral("DESC_QUALIDADE_CARCACA"), QStringLiteral("PERCENTUAL_DESCONTO"), QStringLiteral("PESO_INICIAL"),
         QStringLiteral("PESO_FINAL"), QStringLiteral("DATA_ALTERACAO"), QStringLiteral("USUARIO_ALTERACAO"),
         QStringLiteral("DATA_CRIACAO"), QStringLiteral("USUARIO_CRIACAO")});
    tbvTabelaDesconto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbvTabelaDesconto->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbvTabelaDesconto->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tbvTabelaDesconto, 1);
    auto *botoes = new QVBoxLayout;
    btnIncluirTabelaDesconto = new QToolButton(this);
    btnIncluirTabelaDesconto->setObjectName(QStringLiteral("btnIncluirTabelaDesconto"));
    btnIncluirTabelaDesconto->setToolTip(QStringLiteral("Incluir Itens Tabela Desconto"));
    btnIncluirTabelaDesconto->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnAlterarTabelaDesconto = new QToolButton(this);
    btnAlterarTabelaDesconto->setObjectName(QStringLiteral("btnAlterarTabelaDesconto"));
    btnAlterarTabelaDesconto->setToolTip(QStringLiteral("Altera Itens Tabela Desconto"));
    btnAlterarTabelaDesconto->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    botoes->addWidget(btnIncluirTabelaDesconto);
    botoes->addWidget(btnAlterarTabelaDesconto);
    botoes->addStretch();
    layout->addLayout(botoes);
    platform::ui::connectGuarded(btnIncluirTabelaDesconto, &QToolButton::clicked, this,
                                 [this] { btnIncluirTabelaDescontoClick(); });
    platform::ui::connectGuarded(btnAlterarTabelaDesconto, &QToolButton::clicked, this,
                                 [this] { btnAlterarTabelaDescontoClick(); });
    // Goes through the button so that a disabled button also blocks the double click; click() does
    // nothing on a disabled one.
    platform::ui::connectGuarded(tbvTabelaDesconto, &QAbstractItemView::doubleClicked, this,
                                 [this](const QModelIndex &) { btnAlterarTabelaDesconto->click(); });
}

AbaTabelaDesconto::~AbaTabelaDesconto() = default;

QVariant AbaTabelaDesconto::ordem(const char *campo) const
{
    return m_detalhe.MainTable->fieldByName(QString::fromUtf8(campo)).value();
}

bool AbaTabelaDesconto::fechadaPeloFaturamento() const
{
    return primeiroLoteLiberado(framework::DataBase(), ordem("Número Ordem Compra"));
}

void AbaTabelaDesconto::abre()
{
    m_tabela->close();
    m_tabela->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem("Número Ordem Compra"));
    m_tabela->open();
}

void AbaTabelaDesconto::btnIncluirTabelaDescontoClick()
{
    if (!btnIncluirTabelaDesconto->isEnabled())
        return;
    // Reloads the list on any way out, an exception included. guarded is there to keep a failing
    // reload from throwing out of the destructor, which would end the program.
    struct Sempre {
        AbaTabelaDesconto *aba;
        ~Sempre() { platform::ui::guarded([this] { aba->abre(); }); }
    } sempre{this};
    TF_OrdemCompraDetalheInsereTabelaDesconto dialogo(ordem("Empresa"), ordem("Número Ordem Compra"), &m_detalhe);
    platform::ui::ModalRunner::run(dialogo);
}

void AbaTabelaDesconto::btnAlterarTabelaDescontoClick()
{
    // The editor needs a current row, so a closed or empty list is ignored.
    if (!btnAlterarTabelaDesconto->isEnabled() || !m_tabela->isActive() || m_tabela->isEmpty())
        return;
    // The editor is bound to m_tabela, so it must be gone before abre closes that query. sempre is
    // declared first and therefore destroyed last.
    struct Sempre {
        AbaTabelaDesconto *aba;
        ~Sempre() { platform::ui::guarded([this] { aba->abre(); }); }
    } sempre{this};
    TF_TabelaDescontoDetalhe editor(*m_tabela, &m_detalhe);
    editor.Grava1->setVisible(false);
    // Hidden before the editor opens: this path changes the selected row, and new ones come from
    // the other button's dialog.
    editor.setToolButtonShown(editor.B_Novo, false);
    editor.AlteraRegistro(*m_tabela);
}

// Must be called before the item dialog changes anything, because the old species and item are
// captured now and used at commit. As the code uses modo, 0 has no earlier item, 1 may change the
// species and 2 only removes. itens is captured by reference and has to live as long as OnCommit
// can be called.
void AbaTabelaDesconto::ligaItem(framework::DetailGridBase &dialogo, int modo, Query &itens, bool controleDesconto)
{
    if (!controleDesconto)
        return;
    const QVariant empresa = ordem("Empresa");
    const QVariant numero = ordem("Número Ordem Compra");
    QVariant especieAntes, itemAntes;
    if (modo != 0 && !itens.isEmpty()) {
        especieAntes = itens.fieldByName(QStringLiteral("Código")).value();
        itemAntes = itens.fieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).value();
    }
    // The handler already set is kept and run first, so hooking in does not replace it.
    const auto anterior = dialogo.OnCommit;
    // Inside the item's save or delete transaction: a refused item leaves
    // no copied or removed rows.
    dialogo.OnCommit = [this, anterior, modo, empresa, numero, especieAntes, itemAntes, &itens](int acao) {
        if (anterior)
            anterior(acao);
        auto &db = framework::DataBase();
        // Removal goes by the captured species and item, not by the row as it stands at commit;
        // with no species captured there is nothing to remove.
        if (acao == 1 || modo == 2) {
            if (!especieAntes.isNull())
                ExcluiTabelaDescontoEspecie(db, empresa, especieAntes, numero, itemAntes);
            return;
        }
        const QVariant especie = itens.fieldByName(QStringLiteral("Código")).value();
        // A change from species 3 to 5 removes the rows of 3 here and copies those of 5 below; 3
        // to 3 does neither, so the order's rows stay as they are. A null old species counts as 0
        // in toLongLong, so in modo 1 nothing is removed but a nonzero new species is still
        // copied.
        if (modo == 1 && !especieAntes.isNull() && especieAntes.toLongLong() != especie.toLongLong())
            ExcluiTabelaDescontoEspecie(db, empresa, especieAntes, numero, itemAntes);
        if (modo == 0 || especieAntes.toLongLong() != especie.toLongLong())
            InsereTabelaDescontoEspecie(db, empresa, especie, numero);
    };
}

} // namespace purchase_orders
