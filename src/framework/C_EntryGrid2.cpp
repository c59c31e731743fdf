/*
 * Runs a list whose statement can be filtered and sorted again while it is shown. FormShow keeps
 * the starting statement, and filtra gives it to the filter dialog together with the last
 * criteria, order and extra condition, then puts the resulting text and values into
 * MainTableFiltro and reopens it. B_FiltroClick and AplicaFiltro both end in filtra and differ
 * only in the pointer they pass. FormShow has to run before a filter or AtualizaValueFields, since
 * both build on SQL_INICIAL_Filtro.
 */
#include "framework/C_EntryGrid2.h"

#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/gridsort.h"
#include "framework/search/tf_filtroglobal.h"
#include "framework/sqlmarkers.h"

#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace framework {

using platform::db::Query;

TF_EntryGrid2::TF_EntryGrid2(QWidget *parent)
    : EntryGridBase("TF_EntryGrid2", "Fechar a tela", false, parent)
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setEnterRule(EnterRule::Always);
    platform::ui::connectGuarded(B_Filtro, &QToolButton::clicked, this,
                                 [this] { B_FiltroClick(); });
}

TF_EntryGrid2::~TF_EntryGrid2()
{
    if (MainTable)
        MainTable->close();
}

void TF_EntryGrid2::FormShow()
{
    // The fallback must come before the next statement, which dereferences MainTableFiltro. A
    // descendant that filters another query has to set it before the form is shown.
    if (MainTableFiltro == nullptr)
        SetMaintableFiltro(MainTable);
    // Taken before any filter is applied. Each filter is built from this text and not from the
    // current one, so an earlier condition is not carried along inside the statement.
    SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    QApplication::processEvents();
    readRestrictions();
    B_Novo->setEnabled(!NO_Insert);
    B_Altera->setText(NO_Update ? QCoreApplication::translate("TF_EntryGrid2", "&Visualiza")
                                : QCoreApplication::translate("TF_EntryGrid2", "&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu actions copy the buttons' states, so they are set after the buttons.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    MainTable->open();
}

void TF_EntryGrid2::B_FiltroClick()
{
    filtra(nullptr);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao)
{
    filtra(&Condicao);
}

// A null condicaoExtra means the user pressed the filter button, and the remembered extra
// condition applies again. A non-null one comes from AplicaFiltro and takes its place, even when
// the string is empty.
void TF_EntryGrid2::filtra(const QString *condicaoExtra)
{
    const QString before = MainTableFiltro->sqlText();
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialog.MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
    dialog.CONDICAO_EXTRA = condicaoExtra ? *condicaoExtra : ULTIMA_CONDICAO_EXTRA;
    // The order is kept as one comma-separated text: "NOME, CODIGO" becomes the two entries NOME
    // and CODIGO, and an empty text adds none.
    for (const QString &entry : ULTIMO_ORDER_BY_Filtro.split(QLatin1Char(','), Qt::SkipEmptyParts))
        dialog.ListFieldOrderSelect->addItem(entry.trimmed());
    const QString after = dialog.Filtro(*MainTableFiltro, condicaoExtra != nullptr);
    // The values of a condition are bound, not written into the statement:
    // the same statement with another value is still a new filter.
    const bool sameValues = std::all_of(
        dialog.ParametersValues.cbegin(), dialog.ParametersValues.cend(),
        [this](const FilterParameter &p) {
            // A parameter that the current statement lacks counts as a change. With no parameters
            // at all, all_of gives true and the text comparison alone decides.
            const platform::db::Param *current = MainTableFiltro->findParam(p.name);
            return current != nullptr && current->value() == p.value;
        });
    if (after.compare(before, Qt::CaseInsensitive) == 0 && sameValues)
        return; // nothing changes, the last criteria stay
    QStringList order;
    for (int i = 0; i < dialog.ListFieldOrderSelect->count(); ++i)
        order << dialog.ListFieldOrderSelect->item(i)->text();
    // The remembered criteria are replaced only past the return above, so they change together
    // with the statement.
    ULTIMO_CRITERIO_Filtro = dialog.MemoWhere->toPlainText();
    ULTIMO_ORDER_BY_Filtro = order.join(QLatin1Char(','));
    if (condicaoExtra)
        ULTIMA_CONDICAO_EXTRA = dialog.CONDICAO_EXTRA;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out, also when open throws.
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // The text goes in before the values because findParam must look among the parameters of the
    // new statement. Names it does not find there are skipped.
    MainTableFiltro->setSqlText(after);
    for (const FilterParameter &p : std::as_const(dialog.ParametersValues)) {
        platform::db::Param *param = MainTableFiltro->findParam(p.name);
        if (param == nullptr)
            continue;
        param->setType(p.type);
        param->setValue(p.value);
    }
    MainTableFiltro->open();
}

void TF_EntryGrid2::retranslateUi()
{
    // The base goes first, so the view-only caption is the one that remains when NO_Update is set.
    EntryGridBase::retranslateUi();
    if (NO_Update)
        B_Altera->setText(QCoreApplication::translate("TF_EntryGrid2", "&Visualiza"));
}

void TF_EntryGrid2::OnCliqueTitulo(platform::ui::QueryGrid *grid, const QString &field)
{
    Query *query = grid->query();
    reSortQuery(*query, [&](const QStringList &sql) { return toggleSortByColumn(sql, field); });
    // The filter dialog opens with that order.
    if (query == MainTableFiltro)
        ULTIMO_ORDER_BY_Filtro = quoteIdentifier(field);
}

// Reads the row through a separate query, so the list itself stays open. The starting statement
// becomes a derived table: for the key CODIGO the text is SELECT * FROM ( starting statement ) X
// WHERE CODIGO = :pChaveUnica.
void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    // The key column is spliced into the statement: it must be a plain name.
    if (!isSqlName(pChaveUnica))
        throw std::invalid_argument("Nome de coluna inválido: " + pChaveUnica.toStdString());
    Query current(MainTable->session());
    current.setSql({QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" ) X"),
                    QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
    const QStringList own = MainTable->paramNames();
    const QStringList names = current.paramNames();
    // Values other than the key are carried over by position, not by name. If names holds one
    // parameter of the starting statement followed by pChaveUnica, index 0 takes the value of
    // MainTable's first parameter and index 1 the key of the current row.
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0)
            current.setParam(names.at(i), MainTable->fieldByName(pChaveUnica).value());
        else if (i < own.size())
            current.setParam(names.at(i), MainTable->paramByName(own.at(i)).value());
    }
    current.open();
    if (!current.isEmpty())
        MainTable->refreshCurrentRowFrom(current);
}

} // namespace framework
