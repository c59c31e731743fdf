/*
 * Runs a list form that owns its query and refreshes its buttons whenever that query opens, posts
 * or deletes. The constructor builds MainTable and the criteria table and wires their events;
 * FormShow opens the criteria table first and the list after it. B_FiltroClick passes the criteria
 * from that table to the dialog and back, so they survive from one filter to the next until
 * closeEvent closes the table.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/database.h"
#include "framework/gridsort.h"
#include "framework/print/tf_listagem5.h"
#include "framework/search/tf_filtroglobal2.h"
#include "framework/sqlmarkers.h"

#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QToolButton>

namespace framework {

using platform::db::Query;

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : EntryGridBase("TF_EntryGrid5", "Fechar a janela", true, parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    // These public members point at the base's own buttons and must be set before B_Localiza is
    // connected below.
    B_Localiza = m_localiza;
    B_Pesquisa_Principal = m_pesquisaPrincipal;
    platform::ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                                 [this] { B_LocalizaClick(); });
    platform::ui::connectGuarded(B_Filtro, &QToolButton::clicked, this,
                                 [this] { B_FiltroClick(); });
    platform::ui::connectGuarded(B_Print, &QToolButton::clicked, this,
                                 [this] { B_PrintClick(); });

    // DataBase() throws when no session has been set, so the session must exist before such a form
    // is constructed.
    MainTable = new Query(DataBase(), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    // The lambdas call virtual methods, so a descendant changes the reaction by overriding the
    // method. An override that does not call this class's version also loses the button refresh.
    MainTable->events().afterOpen = [this](Query &) { MainTableAfterOpen(); };
    MainTable->events().afterPost = [this](Query &) { MainTableAfterPost(); };
    MainTable->events().afterDelete = [this](Query &) { MainTableAfterDelete(); };

    // An in-memory table: it opens empty, and its statements are comments,
    // so rows can be added and changed and never reach the database.
    Q_Criterio_Filtro2 = new Query(DataBase(), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setSql(
        {"SELECT rpad(' ', 2) AS conector, rpad(' ', 30) AS campo, rpad(' ', 15) AS operador,",
         "       rpad(' ', 40) AS valor1, rpad(' ', 40) AS valor2",
         "WHERE 1 = 0"});
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Q_Criterio_Filtro2->setUpdateSql({{"/* inserido para permitir inserir */"},
                                      {"/* inserido para permitir alterar */"},
                                      {"/* inserido para permitir excluir */"}});
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // Closing the list drops whatever it still holds.
    MainTable->close();
}

void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2->open();
    QApplication::processEvents();
    readRestrictions();
    MainTable->open();
    // Runs once more after the open, so the buttons are right even if a descendant's
    // MainTableAfterOpen leaves them alone.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    // A closed or empty list has no current row. With a row and NO_Delete set, B_Altera and
    // B_Print are enabled and B_Exclui is not.
    const bool row = MainTable->isActive() && MainTable->currentRow() >= 0;
    // A hidden button keeps its state.
    if (isToolButtonShown(B_Altera))
        B_Altera->setEnabled(row);
    if (isToolButtonShown(B_Exclui))
        B_Exclui->setEnabled(row && !NO_Delete);
    if (isToolButtonShown(B_Print))
        B_Print->setEnabled(row);
    // Has to come last, once the button states that the menus follow are settled.
    menusFollowButtons();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_FiltroClick()
{
    TF_FiltroGlobal2 dialog(this);
    F_FiltroGlobal2 = &dialog;
    // Clears F_FiltroGlobal2 on every way out, exceptions included. Being declared after dialog,
    // release is destroyed first, so the pointer is already null when the dialog goes away.
    struct Release {
        TF_FiltroGlobal2 *&dialog;
        ~Release() { dialog = nullptr; }
    } release{F_FiltroGlobal2};
    // The criteria are loaded before the dialog runs and stored only on OK, so a cancelled dialog
    // leaves the previous ones in place.
    dialog.loadCriterios(*Q_Criterio_Filtro2);
    dialog.Filtro(*MainTable);
    // The next filter starts from these criteria.
    if (dialog.OK)
        dialog.storeCriterios(*Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    ImprimeListagemGrid(Grid, windowTitle(), this);
}

void TF_EntryGrid5::B_LocalizaClick()
{
    clearActiveControl();
}

// Rewrites the query of the grid that was clicked, which need not be MainTable.
void TF_EntryGrid5::CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field)
{
    reSortQuery(*grid->query(), [&](const QStringList &sql) {
        return sortByColumn(sql, field, WhereMarkerRule::WhenTextHasNone);
    });
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    // The criteria end with the form: the next FormShow opens the table again, and its WHERE 1 = 0
    // brings no rows.
    Q_Criterio_Filtro2->close();
    EntryGridBase::closeEvent(event);
}

} // namespace framework
