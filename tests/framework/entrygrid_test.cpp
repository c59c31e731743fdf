/*
 * Tests list forms built on TF_EntryGrid5 and TF_EntryGrid2: button states, sorting, filtering,
 * refreshing a row, printing and captions. Lista5 and Lista2 give each base a query over the lots
 * and a grid on it, and a test shows the form before it looks at rows or buttons. Sorting and
 * filtering rewrite the SQL of MainTable, so the tests compare both the statement and the rows it
 * returns. Filter and preview dialogs are modal, so their steps are queued in a
 * ScriptedModalRunner before the button is clicked.
 */
#include "framework/C_EntryGrid2.h"
#include "framework/C_EntryGrid5.h"
#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_filtroglobal.h"
#include "framework/search/tf_filtroglobal2.h"
#include "framework/translations.h"

#include "platform/db/session.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmodalrunner.h"
#include "librarytest.h"
#include "lots.h"
#include "testdatabase.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace framework;
using namespace platform::ui;
using platform::db::Query;
using platform::db::Session;

namespace {

// The newer base supplies MainTable itself; this class only gives it a statement and a grid.
class Lista5 : public TF_EntryGrid5 {
public:
    explicit Lista5(const QString &where)
    {
        // `where` becomes a line of its own, so a test can choose the rows or leave the place to a
        // comment. The marker lines and the tail after it are what a title click works on.
        MainTable->setSql({"SELECT codigo, nome FROM public.lote", where, "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY codigo"});
        Grid = new QueryGrid(MainTable, clientArea());
        (new QVBoxLayout(clientArea()))->addWidget(Grid);
    }
};

// Unlike the newer base, this one is handed its query: it is created here on the caller's session
// and owned by the form as its Qt parent.
class Lista2 : public TF_EntryGrid2 {
public:
    explicit Lista2(Session &session)
    {
        MainTable = new Query(session, this);
        // The statement has a condition with a parameter and no marker lines, so sorting and
        // filtering must work around it without losing either.
        MainTable->setSql({"SELECT codigo, nome FROM public.lote", "WHERE codigo >= :minimo"});
        // The parameter needs its value before the list is shown and its rows are read; 1 lets all
        // three lots through.
        MainTable->setParam("minimo", 1);
        MainTable->setCachedUpdates(true);
        Grid = new QueryGrid(MainTable, clientArea());
        (new QVBoxLayout(clientArea()))->addWidget(Grid);
    }
};

// Needs no TearDown of its own: the lists are locals of the tests, so their queries are gone
// before the fixture releases the session.
class EntryGrid : public frameworktest::LibraryTest<EntryGrid> {
public:
    static constexpr const char *DatabaseName = "framework_entrygrid";
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        uitest::ensureApplication();
        db.exec("CREATE TABLE public.lote (codigo int PRIMARY KEY, nome text)");
    }

protected:
    void SetUp() override
    {
        // Each test starts again from code 1 Nelore, code 2 Angus and code 3 Gir, whatever the one
        // before deleted or renamed.
        s_db->exec(frameworktest::ThreeLots);
        openLibrarySession();
        collectErrors();
    }

};

// A row condition and three restrictions, with the states they must give to the buttons and to the
// menu actions.
struct ButtonsCase {
    const char *name;
    QString where;
    // "1" withholds the right and "0" grants it, for the three restrictions alike.
    const char *noInsert;
    const char *noUpdate;
    const char *noDelete;
    bool novo, altera, exclui, print;
};

void PrintTo(const ButtonsCase &c, std::ostream *os)
{
    *os << c.name;
}

class EntryGridButtons : public EntryGrid, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(EntryGridButtons, follow_the_rows_and_the_restrictions)
{
    const ButtonsCase &c = GetParam();
    // Set before the list is built, so that the restrictions are already in force when it first
    // works out its buttons.
    restrict("no_insert", c.noInsert);
    restrict("no_update", c.noUpdate);
    restrict("no_delete", c.noDelete);
    Lista5 list(c.where);
    list.show();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(list.B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(list.B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(list.B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(list.B_Print->isEnabled(), c.print);
    // The menu actions must agree with the buttons; otherwise a command disabled in the toolbar
    // could still be run from the menu.
    EXPECT_EQ(list.Novo1->isEnabled(), c.novo);
    EXPECT_EQ(list.Altera1->isEnabled(), c.altera);
    EXPECT_EQ(list.Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(list.Imprime1->isEnabled(), c.print);
}

// An empty list still allows a new row but has nothing to edit, delete or print. Withholding the
// update right leaves Altera enabled, whereas withholding insert or delete disables the matching
// command.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryGridButtons,
    ::testing::Values(
        ButtonsCase{"rows_and_all_rights", "WHERE 1 = 1", "0", "0", "0", true, true, true, true},
        ButtonsCase{"empty_list", "WHERE 1 = 0", "0", "0", "0", true, false, false, false},
        ButtonsCase{"no_insert_only_touches_novo", "WHERE 1 = 1", "1", "0", "0", false, true, true, true},
        ButtonsCase{"no_update_still_edits", "WHERE 1 = 1", "0", "1", "0", true, true, true, true},
        ButtonsCase{"no_delete", "WHERE 1 = 1", "0", "0", "1", true, true, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EntryGrid, creating_a_list_starts_the_audit_log)
{
    // The flag is global and an earlier list may have set it, so it is cleared first. Building the
    // list is enough to set it; it is not shown here.
    FormularioListaCriado = false;
    Lista5 list("WHERE 1 = 1");
    EXPECT_TRUE(FormularioListaCriado);
}

TEST_F(EntryGrid, a_hidden_button_keeps_its_state_and_deleting_the_last_row_disables)
{
    Lista5 list("WHERE codigo = 1");
    // Hiding takes B_Print out of the automatic enabling: a row is present on show, which would
    // otherwise enable it, yet it stays disabled.
    list.setToolButtonShown(list.B_Print, false);
    list.B_Print->setEnabled(false);
    list.show();
    EXPECT_TRUE(list.B_Altera->isEnabled());
    EXPECT_FALSE(list.B_Print->isEnabled());
    // The only row goes, so the buttons must follow the rows held by the query, even though the
    // deletion has not reached the database.
    list.MainTable->deleteRecord(); // cached: the list is empty now
    EXPECT_FALSE(list.B_Altera->isEnabled());
    EXPECT_FALSE(list.Exclui1->isEnabled());
}

// Two sorts by the same column leave one tail: ORDER BY codigo is replaced and the list's own
// WHERE line is kept. Angus comes first by name.
TEST_F(EntryGrid, title_clicks_keep_one_order_tail)
{
    Lista5 list("WHERE 1 = 1");
    list.show();
    list.CliqueTitulo(list.Grid, "nome");
    list.CliqueTitulo(list.Grid, "nome");
    EXPECT_EQ(list.MainTable->sql(),
              (QStringList{"SELECT codigo, nome FROM public.lote", "WHERE 1 = 1", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"nome\""}));
    EXPECT_EQ(list.MainTable->fieldByName("nome").asString(), "Angus");
}

// Sorting wraps the whole statement as a subquery, so the list's own condition stays untouched
// inside it. The trailing comment records the direction: three clicks on the same column give ASC,
// DESC and ASC again.
TEST_F(EntryGrid, older_list_toggles_the_sort_and_remembers_it_for_the_filter)
{
    Lista2 list(*m_session);
    list.show();
    EXPECT_EQ(list.GetSQLPrincipal(), "SELECT codigo, nome FROM public.lote\nWHERE codigo >= :minimo");
    list.OnCliqueTitulo(list.Grid, "nome");
    EXPECT_EQ(list.MainTable->sql().first(), "SELECT * FROM (");
    EXPECT_EQ(list.MainTable->sql().last(), "ORDER BY \"nome\" ASC /* ORDER ASC */");
    EXPECT_EQ(list.MainTable->fieldByName("nome").asString(), "Angus");
    list.OnCliqueTitulo(list.Grid, "nome");
    EXPECT_EQ(list.MainTable->sql().last(), "ORDER BY \"nome\" DESC /* ORDER DESC */");
    EXPECT_EQ(list.MainTable->fieldByName("nome").asString(), "Nelore");
    list.OnCliqueTitulo(list.Grid, "nome");
    EXPECT_EQ(list.MainTable->sql().last(), "ORDER BY \"nome\" ASC /* ORDER ASC */");
    // The column is remembered without its direction.
    EXPECT_EQ(list.ULTIMO_ORDER_BY_Filtro, "\"nome\"");
    // After three clicks there is still a single ORDER BY line, so each click replaces the
    // previous tail.
    EXPECT_EQ(list.MainTable->sql().filter(QRegularExpression("^ORDER BY ")).size(), 1);
}

// Without the update right the edit button stays enabled but offers to view, while the missing
// delete right does disable its button and menu action.
TEST_F(EntryGrid, older_list_captions_the_edit_button_by_the_update_right)
{
    restrict("no_update", "1");
    restrict("no_delete", "1");
    Lista2 list(*m_session);
    list.show();
    EXPECT_EQ(list.B_Altera->text(), "&Visualiza");
    EXPECT_TRUE(list.B_Altera->isEnabled());
    EXPECT_FALSE(list.B_Exclui->isEnabled());
    EXPECT_FALSE(list.Exclui1->isEnabled());
    registerTranslations();
    LanguageDispatcher::instance().setActiveLanguage(3);
    QApplication::processEvents();
    // The view caption stays in Portuguese after the switch to English, so the language change
    // must not put the ordinary edit caption back.
    EXPECT_EQ(list.B_Altera->text(), "&Visualiza");
    LanguageDispatcher::instance().setActiveLanguage(1);
}

// Besides the captions, this checks that the grid really paints its rows, by counting dark pixels
// in a picture of the form.
TEST_F(EntryGrid, list_form_renders_in_portuguese_and_in_english)
{
    registerTranslations();
    Lista5 list("WHERE 1 = 1");
    list.setWindowTitle("Lotes");
    list.resize(640, 360);
    list.show();
    QApplication::processEvents();
    const QImage pt = list.grab().toImage();
    ASSERT_TRUE(pt.save(QDir::temp().filePath("lista5_pt.png")));
    EXPECT_EQ(list.B_Novo->text(), "&Novo");
    EXPECT_EQ(list.Grid->model()->rowCount(), 3);
    // The grid shows its rows: some pixels of the list area are text-dark.
    int dark = 0;
    // The viewport's geometry is relative to the grid, so it is shifted by the grid's position in
    // the form to match the picture's coordinates.
    const QRect area = list.Grid->viewport()->geometry().translated(list.Grid->mapTo(&list, QPoint(0, 0)));
    // Looks at every second pixel in both directions, about a quarter of the area. A pixel counts
    // as dark when its grey value, from 0 to 255, is below 100.
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            dark += qGray(pt.pixel(x, y)) < 100 ? 1 : 0;
    // A low limit: it tells drawn text from a blank area without depending on the font.
    EXPECT_GT(dark, 20);

    LanguageDispatcher::instance().setActiveLanguage(3);
    QApplication::processEvents();
    EXPECT_EQ(list.B_Novo->text(), "&New");
    EXPECT_EQ(list.B_Altera->text(), "&Edit");
    EXPECT_EQ(list.B_Localiza->text(), "&Find");
    ASSERT_TRUE(list.grab().save(QDir::temp().filePath("lista5_en.png")));
    LanguageDispatcher::instance().setActiveLanguage(1);
}

TEST_F(EntryGrid, current_row_is_refreshed_from_the_database_without_reopening)
{
    Lista2 list(*m_session);
    list.show();
    list.MainTable->setCurrentRow(1);
    // Changed through another connection, so the list still holds the old name until it is told to
    // refresh.
    s_db->exec("UPDATE public.lote SET nome = 'Angus Red' WHERE codigo = 2");
    list.AtualizaValueFields("codigo");
    EXPECT_EQ(list.MainTable->fieldByName("nome").asString(), "Angus Red");
    // The refreshed value counts as read from the database and not as an edit, so there is nothing
    // to save.
    EXPECT_FALSE(list.MainTable->updatesPending());

    s_db->exec("DELETE FROM public.lote WHERE codigo = 2");
    // The row no longer exists, so there is nothing to read: the refresh keeps the last known
    // values and raises no error.
    list.AtualizaValueFields("codigo");
    EXPECT_EQ(list.MainTable->fieldByName("nome").asString(), "Angus Red");
    // The argument names the key field. Text that holds more than a field name is refused with an
    // exception.
    EXPECT_THROW(list.AtualizaValueFields("codigo; DROP TABLE x"), std::invalid_argument);
}

// Lists the names the query holds, in its own order, so both filtering and sorting show in the
// result.
QStringList names(Query &query)
{
    QStringList out;
    for (int row = 0; row < query.recordCount(); ++row)
        out << query.valueAt(row, query.fieldIndex("nome")).toString();
    return out;
}

TEST_F(EntryGrid, newer_list_filters_and_keeps_the_criteria_for_the_next_filter)
{
    Lista5 list("-- the list's own lines; the filter adds the WHERE clause");
    list.show();
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        // The cast to a reference throws if a different dialog was opened, so the steps cannot go
        // on with the wrong one.
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        // The list's pointer refers to the dialog while it is open and is null again after it
        // closes, as checked below.
        EXPECT_EQ(list.F_FiltroGlobal2, &filter);
        EXPECT_TRUE(filter.criterios().isEmpty());
        // One criterion, codigo greater than 1, which leaves codes 2 and 3: Angus and Gir.
        filter.setCriterios({{"E", "codigo", "MAIOR", "1", ""}});
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(names(*list.MainTable), (QStringList{"Angus", "Gir"}));
    EXPECT_EQ(list.F_FiltroGlobal2, nullptr);
    // The criterion outlives the dialog in this query, from which the next filter is filled.
    EXPECT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1);

    runner.then([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        const auto rows = filter.criterios();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].campo, "codigo");
        EXPECT_EQ(rows[0].valor1, "1");
        // Cancelling must leave both the filtered rows and the stored criterion as they were.
        filter.B_Cancela->click();
    });
    list.B_Filtro->click();
    EXPECT_EQ(names(*list.MainTable), (QStringList{"Angus", "Gir"}));
    EXPECT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_TRUE(runner.allRun());
}

// Three filters in a row: a new condition with an order, the same one confirmed again, and the
// same statement with another value.
TEST_F(EntryGrid, older_list_filters_by_condition_and_order)
{
    Lista2 list(*m_session);
    list.show();
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal &>(dialog);
        filter.MemoWhere->setPlainText("\"codigo\" <> 1");
        filter.ListFieldOrderSelect->addItem("\"nome\" desc");
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // Code 1 is excluded and the names run downwards, so Gir comes before Angus.
    EXPECT_EQ(names(*list.MainTable), (QStringList{"Gir", "Angus"}));
    EXPECT_EQ(list.GetCriterioFiltro(), "\"codigo\" <> 1");
    EXPECT_EQ(list.ULTIMO_ORDER_BY_Filtro, "\"nome\" desc");

    // The next filter starts from them; OK with the same statement changes nothing.
    const QString statement = list.MainTable->sqlText();
    runner.then([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal &>(dialog);
        EXPECT_EQ(filter.MemoWhere->toPlainText(), "\"codigo\" <> 1");
        ASSERT_EQ(filter.ListFieldOrderSelect->count(), 1);
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    EXPECT_EQ(list.MainTable->sqlText(), statement);

    // Another value gives the same statement (values are bound) and is
    // still a new filter.
    runner.then([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal &>(dialog);
        // Only the number changes. Comparing statement texts alone would miss this and keep the
        // old rows; code 2 must now be missing instead of code 1.
        filter.MemoWhere->setPlainText("\"codigo\" <> 2");
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // Compared without regard to case, so only the wording of the statement has to match.
    EXPECT_EQ(list.MainTable->sqlText().toLower(), statement.toLower());
    // The order chosen in the first filter is still applied: names downwards, Nelore before Gir.
    EXPECT_EQ(names(*list.MainTable), (QStringList{"Nelore", "Gir"}));
    EXPECT_EQ(list.GetCriterioFiltro(), "\"codigo\" <> 2");
    EXPECT_TRUE(runner.allRun());
}

// The condition is combined with the list's own one: codigo >= 1 and codigo = 3 leave only Gir. It
// is remembered as the last extra condition.
TEST_F(EntryGrid, older_list_applies_an_extra_condition_without_showing_the_dialog)
{
    Lista2 list(*m_session);
    list.show();
    uitest::ScriptedModalRunner runner; // any dialog shown fails the test
    list.AplicaFiltro("\"codigo\" = 3");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(names(*list.MainTable), QStringList{"Gir"});
    EXPECT_EQ(list.ULTIMA_CONDICAO_EXTRA, "\"codigo\" = 3");
    // The list's own parameter kept its value through the rewrite.
    EXPECT_EQ(list.MainTable->paramByName("minimo").value().toInt(), 1);
}

TEST_F(EntryGrid, print_previews_a_listing_of_the_grid_and_nothing_without_one)
{
    Lista5 list("WHERE 1 = 1");
    list.setWindowTitle("Lotes");
    list.show();
    {
        uitest::ScriptedModalRunner runner;
        // Closes the preview at once; otherwise the click below would not return.
        runner.then([](QDialog &dialog) { dialog.reject(); });
        list.B_Print->click();
        EXPECT_EQ(runner.ran(), std::vector<QString>{"F_Preview"});
    }
    // Without a grid there is nothing to list, so printing must end quietly, with neither a dialog
    // nor an error.
    list.Grid = nullptr;
    uitest::ScriptedModalRunner none; // any dialog fails the test
    list.Imprime1->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(EntryGrid, newer_list_captions_follow_the_language)
{
    registerTranslations();
    Lista5 list("WHERE 1 = 1");
    // The order matters at the end: language 1 comes last, so the shared dispatcher is back in
    // Portuguese when the test finishes.
    struct { int language; const char *altera, *localiza, *sair, *filtro; } cases[] = {
        {3, "&Edit", "&Find", "E&xit", "&Filter"},
        {2, "&Edita", "En&contra", "&Salir", "&Filtro"},
        {1, "&Altera", "&Localiza", "&Sair", "&Filtro"},
    };
    for (const auto &c : cases) {
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        QApplication::processEvents();
        EXPECT_EQ(list.B_Altera->text(), c.altera);
        // The menu action and the button carry the same caption, so both have to follow the
        // change.
        EXPECT_EQ(list.Altera1->text(), c.altera);
        EXPECT_EQ(list.B_Localiza->text(), c.localiza);
        EXPECT_EQ(list.B_Sair->text(), c.sair);
        EXPECT_EQ(list.B_Filtro->text(), c.filtro);
    }
}

} // namespace
