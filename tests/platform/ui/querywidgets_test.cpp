/*
 * Checks the widgets that show and edit a database query: the table model, the grid with its
 * footer, and the links between single editors and fields. Each test starts from the same three
 * rows in a real database, opened through a query with cached updates, so edits and posts stay in
 * memory until applyUpdates sends them. Control goes both ways: moving or changing the query
 * updates the widgets, and leaving or committing an editor writes to the field. Refused values,
 * failing handlers and failing calculated fields are covered too.
 */
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "suitedatabase.h"
#include "testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include "platform/ui/gridtexts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace platform::ui;
using platform::db::Query;
using platform::db::Session;

namespace {

class QueryWidgets : public uitest::SuiteDatabaseTest<QueryWidgets> {
public:
    static constexpr const char *DatabaseName = "ui_query_widgets";
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        uitest::ensureApplication();
        db.exec("CREATE TABLE public.lote (codigo int PRIMARY KEY, nome text, valor numeric(12,2),"
                " data date, ativo int)");
    }

protected:

    void SetUp() override
    {
        // The rows are rebuilt for each test because one test's applied changes would otherwise
        // reach the next. They include a null date and a null name on purpose, to cover empty
        // values.
        s_db->exec("DELETE FROM public.lote;"
                   "INSERT INTO public.lote VALUES"
                   " (1, 'Nelore', 1234.5, '2024-03-01', 1),"
                   " (2, 'Angus', 10.25, NULL, 0),"
                   " (3, NULL, 0.25, '2024-12-31', 1)");
        session = Session::open(s_db->dsn());
        query = std::make_unique<Query>(*session);
        query->setSql({"SELECT codigo, nome, valor, data, ativo FROM public.lote", "ORDER BY codigo"});
        // With cached updates a post changes just the query's own rows. The three statements below
        // are used later, when the updates are applied.
        query->setCachedUpdates(true);
        // The key in the WHERE clause is the OLD_ value, so the row is still found if the key
        // itself was edited.
        query->setUpdateSql({{"INSERT INTO public.lote VALUES (:codigo, :nome, :valor, :data, :ativo)"},
                             {"UPDATE public.lote SET nome = :nome, valor = :valor, data = :data,"
                              " ativo = :ativo WHERE codigo = :OLD_codigo"},
                             {"DELETE FROM public.lote WHERE codigo = :OLD_codigo"}});
        query->open();
        query->fieldByName("valor").setDisplayFormat("##,###,##0.00");
        query->fieldByName("nome").setDisplayLabel("Nome");
    }

    // Focus events reach a widget only while its window is active, so tests that type or move the
    // focus must call this first. A failed ASSERT here leaves just this helper; the test itself
    // goes on and fails later.
    void activate(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // The query uses the session, so it is declared after it: members are destroyed in reverse
    // order and the query goes first.
    std::unique_ptr<Session> session;
    std::unique_ptr<Query> query;
};

TEST_F(QueryWidgets, model_shows_rows_with_labels_and_masks_and_follows_changes)
{
    QueryTableModel model(query.get());
    // Field names are matched without regard to case. The first column has a display label and
    // shows it; the second has none and falls back to the field name.
    model.setColumns({"NOME", "valor"});
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "valor");
    // The mask is written with a comma for thousands and a point for decimals, but the output uses
    // the local signs: 1234.5 appears as "1.234,50". The edit role gives the plain number.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1.234,50");
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 1), Qt::EditRole).toDouble(), 1234.5);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "");

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    query->append();
    query->fieldByName("codigo").setValue(4);
    query->fieldByName("valor").setValue(5.0);
    query->post();
    // Appending, filling in and posting a record must reach the view as one inserted row. A second
    // signal would make the view count a row that does not exist.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "5,00");

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    query->setCurrentRow(0);
    query->deleteRecord();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Angus");

    query->close();
    // Closing the query empties the model without destroying it, and the same model fills again on
    // reopening.
    EXPECT_EQ(model.rowCount(), 0);
    query->open();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(QueryWidgets, editable_model_writes_through_the_query)
{
    QueryTableModel model(query.get());
    model.setEditable(true);
    const int nome = model.columnOf("nome");
    ASSERT_TRUE(model.setData(model.index(1, nome), "Brahman"));
    // Editing a cell moves the query to that row first, because field values are written to the
    // current record. Nothing is posted yet, as the Edit state below shows.
    EXPECT_EQ(query->currentRow(), 1);
    EXPECT_EQ(query->state(), Query::State::Edit);
    query->post();
    EXPECT_EQ(model.data(model.index(1, nome)).toString(), "Brahman");
    EXPECT_TRUE(query->updatesPending());

    // A field handler that refuses the value: the view is told false, the
    // error goes to the error handler and nothing is thrown at the view.
    QStringList errors;
    // The error handler is global, and this one refers to a local list. The previous handler has
    // to be put back before the test ends.
    const ErrorHandler previous =
        setErrorHandler([&](std::exception_ptr e) { errors << exceptionMessage(e); });
    query->events().fieldChanged = [](Query &, const platform::db::Field &) {
        throw std::runtime_error("Nome recusado");
    };
    bool written = true;
    EXPECT_NO_THROW(written = model.setData(model.index(2, nome), "Gir"));
    EXPECT_FALSE(written);
    EXPECT_EQ(errors, QStringList{"Nome recusado"});
    query->events().fieldChanged = nullptr;
    setErrorHandler(previous);
}

TEST_F(QueryWidgets, grid_current_row_follows_the_query_both_ways)
{
    QueryGrid grid(query.get());
    activate(grid);
    query->setCurrentRow(2);
    // Model rows and query rows share the same numbering from 0, so the two positions can be
    // compared directly.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(query->currentRow(), 1);
}

TEST_F(QueryWidgets, an_open_query_without_rows_says_so_in_the_installations_words)
{
    // The condition matches no row, since the codes start at 1. That gives a query which is open
    // and yet empty, a different state from one not opened.
    Query vazia(*session);
    vazia.setSql({"SELECT codigo, nome FROM public.lote WHERE codigo < 0"});
    QueryGrid grid(&vazia);
    grid.resize(400, 200);
    EXPECT_EQ(grid.emptyText(), ""); // not open yet
    vazia.open();
    EXPECT_EQ(grid.emptyText(), "<No data to display>");

    // The text is painted in the data area.
    auto inkInTopLines = [&grid] {
        const QImage image = grid.viewport()->grab().toImage();
        // A pixel near the bottom left corner serves as the background colour. Each pixel in the
        // top 60 lines that differs from it counts as ink, so the check depends neither on the
        // font nor on the theme.
        const QColor base = image.pixelColor(2, image.height() - 2);
        int ink = 0;
        for (int y = 0; y < std::min(image.height(), 60); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y) != base;
        return ink;
    };
    EXPECT_GT(inkInTopLines(), 20);

    // These texts are shared by all grids, so the empty map below restores the built-in wording
    // for the tests that follow.
    setGridTexts({{"scxGridNoDataInfoText", "<Nenhum registro>"}});
    EXPECT_EQ(grid.emptyText(), "<Nenhum registro>");
    setGridTexts({});
    EXPECT_EQ(grid.emptyText(), "<No data to display>");

    // A grid with rows shows them, not the text.
    QueryGrid cheia(query.get());
    EXPECT_EQ(cheia.emptyText(), "");
}

TEST_F(QueryWidgets, grid_reports_title_clicks_by_field_name)
{
    QueryGrid grid(query.get());
    activate(grid);
    QSignalSpy clicked(&grid, &QueryGrid::titleClicked);
    QHeaderView *header = grid.horizontalHeader();
    const int column = grid.queryModel()->columnOf("valor");
    // The point is given in the header's viewport, five pixels inside the section, clear of the
    // border where a press would start resizing the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "valor");
}

TEST_F(QueryWidgets, footer_totals_follow_the_rows)
{
    QueryGrid grid(query.get());
    grid.setSummary("codigo", {QueryGrid::SummaryKind::Count, "0", "Total:"});
    grid.setSummary("valor", {QueryGrid::SummaryKind::Sum, "##,###,##0.00", ""});
    EXPECT_EQ(grid.footerText("codigo"), "Total:3");
    // 1234.50 + 10.25 + 0.25 = 1245.00. Field names are found here without regard to case, and a
    // column with no summary gives an empty text.
    EXPECT_EQ(grid.footerText("VALOR"), "1.245,00");
    EXPECT_EQ(grid.footerText("nome"), "");
    query->setCurrentRow(1);
    query->edit();
    query->fieldByName("valor").setValue(1000.0);
    query->post();
    // Row 1 went from 10.25 to 1000, so the sum is 1234.50 + 1000 + 0.25 = 2234.75. Deleting that
    // row leaves 1234.75 and a count of 2.
    EXPECT_EQ(grid.footerText("valor"), "2.234,75");
    query->deleteRecord();
    EXPECT_EQ(grid.footerText("codigo"), "Total:2");
    EXPECT_EQ(grid.footerText("valor"), "1.234,75");
}

struct Editors {
    // Must stay the first member: the editors below are created as its children while the struct
    // is being initialised. The form deletes them when it is destroyed.
    QWidget form;
    QLineEdit *nome = new QLineEdit(&form);
    QPlainTextEdit *memo = new QPlainTextEdit(&form);
    QComboBox *combo = new QComboBox(&form);
    QDateEdit *data = new QDateEdit(&form);
    QCheckBox *ativo = new QCheckBox(&form);
    // Bound to no field; it gives the focus somewhere to go when a bound editor is left.
    QLineEdit *other = new QLineEdit(&form);
    Editors()
    {
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *w : std::initializer_list<QWidget *>{nome, memo, combo, data, ativo, other})
            layout->addWidget(w);
    }
};

TEST_F(QueryWidgets, editors_show_the_current_row)
{
    Editors e;
    DataLink::bind(e.nome, query.get(), "NOME");
    DataLink::bind(e.memo, query.get(), "nome");
    // The two lists are matched by position: "Sim" stands for the stored 1 and "Não" for 0.
    DataLink::bind(e.combo, query.get(), "ativo")->setChoices({"Sim", "Não"}, {1, 0});
    DataLink::bind(e.data, query.get(), "data");
    DataLink::bind(e.ativo, query.get(), "ativo")->setCheckValues(1, 0);

    struct { int row; QString nome; QString combo; QDate data; bool ativo; } rows[] = {
        {0, "Nelore", "Sim", QDate(2024, 3, 1), true},
        {1, "Angus", "Não", QDate(), false},
        {2, "", "Sim", QDate(2024, 12, 31), true},
    };
    for (const auto &r : rows) {
        query->setCurrentRow(r.row);
        EXPECT_EQ(e.nome->text(), r.nome);
        EXPECT_EQ(e.memo->toPlainText(), r.nome);
        EXPECT_EQ(e.combo->currentText(), r.combo);
        // A date editor always holds some date, so a null field cannot be seen in its own value.
        // The link's editorValue turns the blank state back into an empty date.
        EXPECT_EQ(DataLink::of(e.data)->editorValue().toDate(), r.data);
        EXPECT_EQ(e.ativo->isChecked(), r.ativo);
        // Filling an editor from the query must not count as typing; otherwise merely moving
        // through the rows would mark records as changed.
        EXPECT_FALSE(DataLink::of(e.nome)->isModified());
    }
}

TEST_F(QueryWidgets, leaving_an_editor_writes_its_value_into_the_field)
{
    Editors e;
    DataLink::bind(e.nome, query.get(), "nome");
    DataLink::bind(e.memo, query.get(), "nome");
    activate(e.form);

    e.nome->setFocus();
    QTest::keyClicks(e.nome, " PO");
    EXPECT_EQ(query->state(), Query::State::Browse); // nothing written while typing
    // Losing the focus is what writes the value. The query changes from Browse to Edit at this
    // moment and not at the first key.
    e.other->setFocus();
    EXPECT_EQ(query->state(), Query::State::Edit);
    EXPECT_EQ(query->fieldByName("nome").asString(), "Nelore PO");
    EXPECT_EQ(e.memo->toPlainText(), "Nelore PO"); // the other editor of the field follows

    e.memo->setFocus();
    e.memo->selectAll();
    QTest::keyClick(e.memo, Qt::Key_Delete);
    e.other->setFocus();
    EXPECT_TRUE(query->fieldByName("nome").isNull()); // an empty text is null
}

TEST_F(QueryWidgets, commit_writes_the_text_still_being_typed)
{
    Editors e;
    // The second way to write a value, for actions that run while the focus stays in the editor.
    // The focused widget leads to its link through DataLink::of, so a caller need not know which
    // field is being edited.
    DataLink *link = DataLink::bind(e.nome, query.get(), "nome");
    activate(e.form);
    e.nome->setFocus();
    QTest::keyClicks(e.nome, "X");
    EXPECT_TRUE(link->isModified());
    EXPECT_EQ(DataLink::of(QApplication::focusWidget()), link);
    link->commit();
    EXPECT_EQ(query->fieldByName("nome").asString(), "NeloreX");
    EXPECT_FALSE(link->isModified());
}

TEST_F(QueryWidgets, typing_survives_a_change_of_another_field)
{
    Editors e;
    DataLink::bind(e.nome, query.get(), "nome");
    activate(e.form);
    e.nome->setFocus();
    QTest::keyClicks(e.nome, "!");
    query->edit();
    query->fieldByName("valor").setValue(1.0); // the row changes, not this field
    // The link compares its own field and ignores changes elsewhere in the row. Refreshing on each
    // change would wipe out the unfinished text.
    EXPECT_EQ(e.nome->text(), "Nelore!");
    query->fieldByName("nome").setValue("Gir"); // this field changed: shown
    // A new value for the same field wins over what was typed, so the exclamation mark is gone.
    EXPECT_EQ(e.nome->text(), "Gir");
}

TEST_F(QueryWidgets, choices_dates_and_checks_reach_the_database)
{
    Editors e;
    DataLink::bind(e.combo, query.get(), "ativo")->setChoices({"Sim", "Não"}, {1, 0});
    DataLink::bind(e.data, query.get(), "data");
    DataLink::bind(e.ativo, query.get(), "ativo")->setCheckValues(1, 0);
    activate(e.form);

    query->setCurrentRow(1);
    e.ativo->click();
    // A click on the check box writes at once, without waiting for the focus to leave, and the
    // combo box bound to the same field follows.
    EXPECT_EQ(query->fieldByName("ativo").asInteger(), 1);
    EXPECT_EQ(e.combo->currentText(), "Sim");
    e.data->setDate(QDate(2025, 1, 15));
    DataLink::of(e.data)->commit();
    query->post();

    query->setCurrentRow(0);
    e.combo->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user. Setting the index from code does not,
    // so the signal is sent by hand to imitate one.
    emit e.combo->activated(1);
    EXPECT_EQ(query->fieldByName("ativo").asInteger(), 0);
    // The minimum date stands for "no date", so committing it stores null, as the check on the
    // database row confirms.
    e.data->setDate(e.data->minimumDate()); // blank
    DataLink::of(e.data)->commit();
    query->post();

    // The cached changes are sent first and then accepted.
    query->applyUpdates();
    query->commitUpdates();
    // A separate session reads the table, so the values come from the database and not from the
    // query's own memory.
    auto check = Session::open(s_db->dsn());
    const auto r = check->exec("SELECT codigo, ativo, data FROM public.lote WHERE codigo IN (1, 2) ORDER BY codigo");
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, 1).toInt(), 0);
    EXPECT_TRUE(r.isNull(0, 2));
    EXPECT_EQ(r.value(1, 1).toInt(), 1);
    EXPECT_EQ(r.value(1, 2).toDate(), QDate(2025, 1, 15));
}

} // namespace

namespace {

TEST_F(QueryWidgets, a_refusing_exit_handler_keeps_the_focus_without_ping_pong)
{
    Editors e;
    DataLink::bind(e.nome, query.get(), "nome");
    int nomeChecks = 0, otherChecks = 0;
    // The exit check of the first editor refuses an empty name. The second editor refuses an empty
    // text as well, and with both refusing, each could send the focus back to the other without
    // end.
    ExitHandler::set(e.nome, [&] {
        ++nomeChecks;
        if (query->fieldByName("nome").asString().isEmpty())
            abortSilently();
    });
    ExitHandler::set(e.other, [&] {
        ++otherChecks;
        if (e.other->text().isEmpty())
            abortSilently(); // refuses too: must not take the focus back from nome
    });
    activate(e.form);
    e.nome->setFocus();
    e.nome->clear();
    e.other->setFocus();
    // Several rounds of events give any repeated focus change time to show up before the counts
    // are checked.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(e.nome->hasFocus());
    EXPECT_EQ(nomeChecks, 1);
    // The second editor loses the focus only because the first takes it back, so its own check
    // must not run.
    EXPECT_EQ(otherChecks, 0);
    // The value is written before the exit handler runs, so a handler can read the field instead
    // of the widget.
    EXPECT_TRUE(query->fieldByName("nome").isNull()); // written before the check

    QTest::keyClicks(e.nome, "Gir");
    e.other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(e.other->hasFocus());
    // Exactly one more check after the valid name: being sent back did not add any.
    EXPECT_EQ(nomeChecks, 2);
}

TEST_F(QueryWidgets, an_error_of_a_calculated_field_while_painting_goes_to_the_error_window)
{
    Query calc(*session);
    calc.setSql({"SELECT codigo, valor FROM public.lote ORDER BY codigo"});
    // The function runs for each row when its value is needed, including from inside painting,
    // where an exception must not pass through Qt. Row 2 always fails; the others divide the value
    // by 15.
    calc.addCalculatedField("preco_kg", [](const Query &q) -> QVariant {
        if (q.fieldByName("codigo").asInteger() == 2)
            throw std::runtime_error("divisão por zero no preço por quilo");
        return q.fieldByName("valor").asDouble() / 15;
    });
    calc.open();
    QStringList erros;
    const auto previous = platform::ui::setErrorHandler(
        [&](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
    {
        QueryGrid grid(&calc);
        grid.resize(500, 200);
        grid.show();
        for (int i = 0; i < 3; ++i) {
            grid.grab();  // paints every cell, the failing one too
            QApplication::processEvents();
        }
        // The grid is painted three times and the cell fails each time, but a repeated report
        // would open one error window after another. The failing cell stays blank while the other
        // rows are shown as usual.
        EXPECT_EQ(erros, QStringList{"divisão por zero no preço por quilo"});  // once, not at every paint
        EXPECT_EQ(grid.queryModel()->data(grid.queryModel()->index(1, 2)).toString(), "");
        EXPECT_EQ(grid.queryModel()->data(grid.queryModel()->index(0, 0)).toString(), "1");
    }
    // Put back after the grid is gone, so that a late paint cannot reach another handler, and
    // before the local list the handler refers to is destroyed.
    platform::ui::setErrorHandler(previous);
}

} // namespace

namespace {

TEST_F(QueryWidgets, a_decimal_field_takes_the_workstations_comma_and_stores_the_c_locale_number)
{
    QWidget form;
    auto *valor = new QLineEdit(&form);
    DataLink *link = DataLink::bind(valor, query.get(), "valor");
    // The editor leaves out the display mask set on this field: no thousands separator and no
    // padded decimals, just the number in a form that can be typed back.
    EXPECT_EQ(valor->text(), "1234,5");   // shown with the workstation's separator
    EXPECT_FALSE(link->isModified());

    // typed -> stored (null: refused, the field keeps its value)
    struct Case { const char *digitado; std::optional<double> gravado; };
    const Case cases[] = {
        {"285,5", 285.5}, {"285.5", 285.5}, {" -0,25 ", -0.25}, {"7", 7.0},
        {"1.234,5", std::nullopt}, {"2,5,1", std::nullopt}, {"abc", std::nullopt},
    };
    // A point and a comma are both taken as the decimal sign, and spaces around the number are
    // ignored. Two separators in one text are refused, so "1.234,5" is not read as a thousands
    // form.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.digitado);
        const double antes = query->fieldByName("valor").asDouble();
        valor->setText(QString::fromUtf8(k.digitado));
        if (k.gravado) {
            link->commit();
            EXPECT_DOUBLE_EQ(query->fieldByName("valor").asDouble(), *k.gravado);
            EXPECT_FALSE(link->isModified());
        } else {
            EXPECT_THROW(link->commit(), platform::db::DbError);
            // The refused texts come after the accepted ones, so the value that has to survive is
            // the last one stored, 7.
            EXPECT_DOUBLE_EQ(query->fieldByName("valor").asDouble(), antes);
        }
    }
    valor->setText("285,5");
    link->commit();
    query->post();
    query->applyUpdates();
    query->commitUpdates();
    auto check = Session::open(s_db->dsn());
    // The column has two decimals, so 285.5 is stored as 285.50. Reading it as text shows the
    // database's own form, with a point whatever the workstation uses.
    EXPECT_EQ(check->scalar("SELECT valor::text FROM public.lote WHERE codigo = 1").toString(), "285.50");
    // Text fields are not touched: a comma in a name stays a comma.
    QLineEdit nome;
    DataLink *texto = DataLink::bind(&nome, query.get(), "nome");
    nome.setText("Nelore, PO");
    texto->commit();
    EXPECT_EQ(query->fieldByName("nome").asString(), "Nelore, PO");
    // The edit of the name was not posted; cancelling drops it, so the query is not left in the
    // middle of an edit.
    query->cancel();
}

} // namespace
