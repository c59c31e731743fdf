/*
 * Drives record editors built on TF_DetailGrid5 and TF_DetailGrid2 against a test database, and
 * checks what reaches the table, what stays in the query and what the user is asked. An editor
 * edits the current row of `lote`, a query with cached updates, while its grid shows the separate
 * query `lista`. NovoRegistro, AlteraRegistro and ConsultaRegistro run the editor as a modal
 * dialog, so a test queues its steps in a ScriptedModalRunner, and its answers in a
 * ScriptedMessages, before making the call. The expectations after the call then compare the
 * committed rows, the query state and the collected errors.
 */
#include "framework/C_DetailGrid2.h"
#include "framework/C_DetailGrid5.h"
#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/translations.h"

#include "platform/db/dberror.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "librarytest.h"
#include "lots.h"
#include "testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace framework;
using namespace platform::ui;
using platform::db::Query;
using platform::db::Session;

namespace {

// An editor of the kind the library builds on the bases: two bound fields
// and a grid of another query.
template<typename Base>
class LoteEditor : public Base {
public:
    // The queries are taken by reference and stay the caller's, so they must outlive the editor.
    LoteEditor(Query &lote, Query &lista)
    {
        // The base depends on the template parameter, so its members are found only through
        // `this->`; a bare clientArea() would not compile.
        auto *layout = new QVBoxLayout(this->clientArea());
        E_Codigo = new QLineEdit(this);
        E_Codigo->setObjectName("E_Codigo");
        E_Nome = new QLineEdit(this);
        E_Nome->setObjectName("E_Nome");
        // The grid reads `lista`, not the edited query, so sorting it by a title click leaves the
        // current row of `lote` alone.
        Grid = new QueryGrid(&lista, this);
        layout->addWidget(E_Codigo);
        layout->addWidget(E_Nome);
        layout->addWidget(Grid);
        DataLink::bind(E_Codigo, &lote, "codigo");
        DataLink::bind(E_Nome, &lote, "nome");
        // The editor puts the focus here when it is shown; the tests check this on opening and
        // again after B_Novo starts another row.
        this->FirstTabField = E_Codigo;
        // Qt does not support exceptions leaving a slot, so the sort runs inside guarded().
        // Passing `this` as context ends the connection together with the editor.
        QObject::connect(Grid, &QueryGrid::titleClicked, this, [this](const QString &field) {
            guarded([&] { this->CliqueTitulo(Grid, field); });
        });
    }
    // Plain pointers suffice for these three: the widgets have the editor as ancestor, and Qt
    // deletes them with it.
    QLineEdit *E_Codigo;
    QLineEdit *E_Nome;
    QueryGrid *Grid;
};

// The fixture passes itself as the template argument, which lets the base reach the static
// DatabaseName and prepareDatabase() below without virtual calls.
class DetailGrid : public frameworktest::LibraryTest<DetailGrid> {
public:
    static constexpr const char *DatabaseName = "framework_detailgrid";
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        // Qt needs an application object before the first widget is built, and the tests build
        // their editors after this point.
        uitest::ensureApplication();
        // The primary key on codigo is what makes the duplicate-code test fail in the database.
        // The table nota belongs to no editor; it only shows whether a caller's own transaction
        // was committed.
        db.exec("CREATE TABLE public.lote (codigo int PRIMARY KEY, nome text);"
                "CREATE TABLE public.nota (texto text)");
    }

protected:
    void SetUp() override
    {
        // Restores the rows the tests count on: code 1 Nelore, code 2 Angus, code 3 Gir. Without
        // this, rows saved by one test would change the expectations of the next.
        s_db->exec(std::string("DELETE FROM public.nota;") + frameworktest::ThreeLots);
        // The session has to be open first, because both queries are constructed on *m_session.
        openLibrarySession();
        lote = std::make_unique<Query>(*m_session);
        // Ordering by codigo makes row numbers predictable: setCurrentRow(1) is code 2, Angus.
        lote->setSql({"SELECT codigo, nome FROM public.lote", "/* Clausula WHERE */",
                      "/* Clausula ORDER BY */", "ORDER BY codigo"});
        // With cached updates a posted change stays in the query until it is applied. The tests
        // rely on this to tell a posted row from a saved one, through updatesPending().
        lote->setCachedUpdates(true);
        // The statements for insert, update and delete, in that order. :OLD_codigo carries the key
        // as it was read, so the key itself can be edited: changing 3 to 1234 still updates the
        // row WHERE codigo = 3.
        lote->setUpdateSql({{"INSERT INTO public.lote VALUES (:codigo, :nome)"},
                            {"UPDATE public.lote SET codigo = :codigo, nome = :nome WHERE codigo = :OLD_codigo"},
                            {"DELETE FROM public.lote WHERE codigo = :OLD_codigo"}});
        lote->open();
        lista = std::make_unique<Query>(*m_session);
        lista->setSql({"SELECT codigo, nome FROM public.lote"});
        lista->open();
        // A failure inside a button handler does not reach the test as an exception. It is
        // gathered in `errors`, which the tests compare after the dialog has closed.
        collectErrors();
    }

    // The queries were built on the fixture's session, so they are destroyed before the base takes
    // its part down.
    void TearDown() override
    {
        lista.reset();
        lote.reset();
        LibraryTest::TearDown();
    }

    // Reads through a second session, which sees committed rows only. A change still cached in
    // `lote`, or written in an open transaction of m_session, does not show up here.
    QStringList namesInDatabase()
    {
        auto check = Session::open(s_db->dsn());
        const auto r = check->exec("SELECT nome FROM public.lote ORDER BY codigo");
        QStringList names;
        for (int i = 0; i < r.rowCount(); ++i)
            names << r.value(i, 0).toString();
        return names;
    }

    // Types as a user would. Selecting the text first makes the keys replace the old value instead
    // of adding to it, and real key events respect a read-only field, which setText() would not.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<Query> lote;
    std::unique_ptr<Query> lista;
};

TEST_F(DetailGrid, a_new_row_typed_and_saved_reaches_the_database)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedModalRunner runner;
    // Queued before NovoRegistro because that call returns only once the dialog has closed; the
    // lambda runs while the dialog is open.
    runner.then([&](QDialog &) {
        EXPECT_TRUE(editor.E_Codigo->hasFocus()); // FirstTabField
        type(editor.E_Codigo, "4");
        type(editor.E_Nome, "Brahman"); // still focused: the save commits it
        // click() does not move the focus in Qt, so E_Nome has not lost it when the save starts.
        editor.B_Grava->click();
        EXPECT_FALSE(editor.isVisible());
    });
    editor.NovoRegistro(*lote);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(namesInDatabase(), (QStringList{"Nelore", "Angus", "Gir", "Brahman"}));
    // A finished save leaves nothing behind: no row in edit, no cached change and no open
    // transaction.
    EXPECT_EQ(lote->state(), Query::State::Browse);
    EXPECT_FALSE(lote->updatesPending());
    EXPECT_FALSE(m_session->inTransaction());
}

// Opens one editor in Portuguese, switches it to English while it is visible, and writes a picture
// of each to the temporary directory.
TEST_F(DetailGrid, record_editor_renders_in_portuguese_and_in_english)
{
    registerTranslations();
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    editor.setWindowTitle("Lote");
    editor.resize(520, 360);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        editor.show();
        // Lets pending layout and paint events run, so that the captions and the picture show the
        // finished window.
        QApplication::processEvents();
        EXPECT_EQ(editor.E_Nome->text(), "Nelore");
        EXPECT_EQ(editor.B_Grava->text(), "&Grava");
        ASSERT_TRUE(editor.grab().save(QDir::temp().filePath("detailgrid5_pt.png")));
        // Language 3 gives the English captions and 1 the Portuguese ones.
        LanguageDispatcher::instance().setActiveLanguage(3);
        QApplication::processEvents();
        EXPECT_EQ(editor.B_Novo->text(), "&New");
        EXPECT_EQ(editor.B_Sair->text(), "E&xit");
        ASSERT_TRUE(editor.grab().save(QDir::temp().filePath("detailgrid5_en.png")));
        // The dispatcher is one instance for the whole process, so the language goes back to 1 for
        // the tests that follow.
        LanguageDispatcher::instance().setActiveLanguage(1);
        editor.B_Sair->click();
    });
    lote->setCurrentRow(0);
    editor.AlteraRegistro(*lote);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// B_Novo saves code 4 and leaves the query inserting a second, empty row. Closing drops that row,
// so the count is the three original lots plus Brahman, 4 and not 5.
TEST_F(DetailGrid, b_novo_saves_and_starts_another_row)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        type(editor.E_Codigo, "4");
        type(editor.E_Nome, "Brahman");
        editor.B_Novo->click();
        EXPECT_EQ(lote->state(), Query::State::Insert);
        EXPECT_TRUE(editor.E_Codigo->hasFocus()); // the show handler ran again
        EXPECT_EQ(editor.E_Nome->text(), "");
    });
    editor.NovoRegistro(*lote);
    EXPECT_EQ(namesInDatabase(), (QStringList{"Nelore", "Angus", "Gir", "Brahman"}));
    EXPECT_EQ(lote->recordCount(), 4); // the second new row was cancelled on closing
}

// Code 1 already belongs to Nelore, so the primary key refuses the insert when the save applies
// it.
TEST_F(DetailGrid, a_failed_save_keeps_the_editor_open_with_the_row_in_edit)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        type(editor.E_Codigo, "1"); // duplicate key
        type(editor.E_Nome, "Repetido");
        editor.B_Grava->click();
        EXPECT_TRUE(editor.isVisible());
        // Edit, not Insert, is expected although the row began as a new one. The typed values are
        // still on it, so the user can correct the code and save again.
        EXPECT_EQ(lote->state(), Query::State::Edit);
        EXPECT_EQ(lote->fieldByName("nome").asString(), "Repetido");
        EXPECT_FALSE(m_session->inTransaction());
    });
    editor.NovoRegistro(*lote);
    // Exactly one error: the failed save is reported once, and closing the editor afterwards adds
    // no second one.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(namesInDatabase(), (QStringList{"Nelore", "Angus", "Gir"}));
}

TEST_F(DetailGrid, an_exit_handler_refusal_stops_the_save)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    int checks = 0;
    // The handler belongs to E_Nome and refuses an empty name. It warns first and then calls
    // abortSilently(), which ends the save without another report; that is why `errors` stays
    // empty below.
    ExitHandler::set(editor.E_Nome, [&] {
        ++checks;
        if (lote->fieldByName("nome").isNull()) {
            Messages::warning("Informe o nome!");
            abortSilently();
        }
    });
    uitest::ScriptedMessages messages;
    messages.answer(mrOk);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        // Only the code is typed, so nome is still null when the handler looks at it. Moving on to
        // E_Nome leaves E_Codigo, which has no handler in this test.
        type(editor.E_Codigo, "5");
        editor.E_Nome->setFocus();
        // The focus is still in E_Nome at this point, so it is the save that has to run the
        // handler before it writes anything.
        editor.B_Grava->click();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.E_Nome->hasFocus());
    });
    editor.NovoRegistro(*lote);
    EXPECT_EQ(checks, 1); // run once by the save, not again by the focus change
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Informe o nome!");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(namesInDatabase().size(), 3);
}

// One way of calling ExcluiRegistro on the newer base, with its expected outcome.
struct DeleteCase {
    const char *name;
    // Whether the user is asked at all.
    bool pergunta;
    // The result taken as the answer when the user is not asked; mrYes is the one that deletes. It
    // has no effect when pergunta is true.
    int retorno;
    int answer;  // 0: no question expected
    bool deleted;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const DeleteCase &c, std::ostream *os)
{
    *os << c.name;
}

class DetailGridDelete : public DetailGrid, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DetailGridDelete, newer_base_asks_only_when_told)
{
    const DeleteCase &c = GetParam();
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedMessages messages;
    // An answer is queued only for the cases that expect a question, and the count of shown
    // messages below confirms both kinds.
    if (c.answer)
        messages.answer(c.answer);
    // Row 1 is Angus, so a deletion leaves Nelore and Gir.
    lote->setCurrentRow(1);
    editor.ExcluiRegistro(*lote, c.pergunta, c.retorno);
    EXPECT_EQ(messages.shown().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(messages.shown()[0].text, "Deseja excluir registro?");
    }
    const QStringList expected = c.deleted ? QStringList{"Nelore", "Gir"}
                                           : QStringList{"Nelore", "Angus", "Gir"};
    EXPECT_EQ(namesInDatabase(), expected);
    // Holds for both outcomes: a confirmed deletion is applied at once instead of waiting in the
    // cache, and a declined one leaves no trace.
    EXPECT_FALSE(lote->updatesPending());
}

// In the two cases with a question, retorno is the opposite of the answer. With retorno mrNo and
// answer mrYes, the row disappears only if the answer decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailGridDelete,
    ::testing::Values(DeleteCase{"without_question_yes_deletes", false, mrYes, 0, true},
                      DeleteCase{"without_question_no_keeps", false, mrNo, 0, false},
                      DeleteCase{"without_question_cancel_keeps", false, mrCancel, 0, false},
                      DeleteCase{"question_yes_ignores_retorno", true, mrNo, mrYes, true},
                      DeleteCase{"question_no_ignores_retorno", true, mrYes, mrNo, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The older base takes no pergunta or retorno. The first round answers No and keeps Nelore, the
// second answers Yes and deletes it, so two lots remain.
TEST_F(DetailGrid, older_base_always_asks_before_deleting)
{
    LoteEditor<TF_DetailGrid2> editor(*lote, *lista);
    for (int answer : {mrNo, mrYes}) {
        // A new object for each round starts with an empty list of shown messages, so the count of
        // 1 belongs to this round alone.
        uitest::ScriptedMessages messages;
        messages.answer(answer);
        lote->setCurrentRow(0);
        editor.ExcluiRegistro(*lote);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(namesInDatabase(), (QStringList{"Angus", "Gir"}));
}

// ExcluiRegistro finds a transaction already open and must join it. If it committed by itself, the
// note inserted beforehand would become permanent and the rollback could no longer bring Gir back.
TEST_F(DetailGrid, a_transaction_the_caller_began_stays_the_callers)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    m_session->begin();
    m_session->command("INSERT INTO public.nota VALUES ('antes da exclusão')");
    lote->setCurrentRow(2);
    editor.ExcluiRegistro(*lote, false, mrYes);
    EXPECT_TRUE(m_session->inTransaction());
    // A second session is needed, because m_session would see its own uncommitted note and count
    // 1.
    auto check = Session::open(s_db->dsn());
    EXPECT_EQ(check->scalar("SELECT count(*) FROM public.nota").toInt(), 0);   // nothing committed yet
    m_session->rollback();
    EXPECT_EQ(check->scalar("SELECT count(*) FROM public.nota").toInt(), 0);
    EXPECT_EQ(namesInDatabase(), (QStringList{"Nelore", "Angus", "Gir"}));
}

// Row 0 carries a posted but unsaved change when the deletion of row 1 fails. Recovering by
// dropping the whole cache would lose that change as well.
TEST_F(DetailGrid, a_failed_delete_reverts_only_the_deletion)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    lote->setCurrentRow(0);
    lote->edit();
    lote->fieldByName("nome").setValue("Alterado");
    lote->post();
    // Done through another connection, so `lote` still holds code 2. The later DELETE for that
    // code finds no row, and this counts as a failure.
    s_db->exec("DELETE FROM public.lote WHERE codigo = 2"); // someone else deleted it
    lote->setCurrentRow(1);
    // Called directly and not from a button, so the exception reaches the test instead of ending
    // up in `errors`.
    EXPECT_THROW(editor.ExcluiRegistro(*lote, false, mrYes), platform::db::DbError);
    EXPECT_FALSE(m_session->inTransaction());
    // The refused row is back, and the other row keeps its pending change.
    EXPECT_EQ(lote->recordCount(), 3);
    EXPECT_EQ(lote->fieldByName("nome").asString(), "Angus");
    EXPECT_TRUE(lote->updatesPending());
    lote->setCurrentRow(0);
    EXPECT_EQ(lote->fieldByName("nome").asString(), "Alterado");
}

// One answer to the question asked when a changed row is closed, with the window state and the
// committed names that must follow.
struct CloseCase {
    const char *name;
    int answer;
    bool stillOpen;
    QStringList inDatabase;
};

void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.name;
}

class DetailGridClose : public DetailGrid, public ::testing::WithParamInterface<CloseCase> {};

// Angus is retyped as Senepol and the editor is left with Escape, without saving first. The typed
// text must count as a change although the field still has the focus.
TEST_P(DetailGridClose, a_changed_row_asks_before_closing)
{
    const CloseCase &c = GetParam();
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedMessages messages;
    messages.answer(c.answer);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        type(editor.E_Nome, "Senepol");
        QTest::keyClick(editor.E_Nome, Qt::Key_Escape); // Sair1 -> B_Sair
        // Checked inside the steps, right after the answer, because the editor is closed in all
        // three cases once AlteraRegistro returns.
        EXPECT_EQ(editor.isVisible(), c.stillOpen);
    });
    lote->setCurrentRow(1);
    editor.AlteraRegistro(*lote);
    // One question in all, also for Cancel, where the editor is still open when the steps end.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(namesInDatabase(), c.inDatabase);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DetailGridClose,
    ::testing::Values(CloseCase{"yes_saves", mrYes, false, {"Nelore", "Senepol", "Gir"}},
                      CloseCase{"no_discards", mrNo, false, {"Nelore", "Angus", "Gir"}},
                      CloseCase{"cancel_stays_open", mrCancel, true, {"Nelore", "Angus", "Gir"}}),
    [](const auto &info) { return std::string(info.param.name); });

// AlteraRegistro puts the row in edit as soon as it opens. That state alone must not bring up the
// question, and closing has to return the query to Browse.
TEST_F(DetailGrid, an_unchanged_row_closes_without_a_question)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedMessages messages; // any question fails the test
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) { editor.B_Sair->click(); });
    editor.AlteraRegistro(*lote);
    EXPECT_EQ(lote->state(), Query::State::Browse);
}

TEST_F(DetailGrid, a_new_row_with_a_default_counts_as_changed)
{
    // Runs as the row is inserted, before the user touches it, so the default is the only change
    // in the row. It is enough to make closing ask, and answering No removes the row again.
    lote->events().afterInsert = [](Query &q) { q.fieldByName("nome").setValue("Padrão"); };
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    uitest::ScriptedMessages messages;
    messages.answer(mrNo);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) { editor.B_Sair->click(); });
    editor.NovoRegistro(*lote);
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(lote->recordCount(), 3);
}

TEST_F(DetailGrid, a_user_without_the_update_right_gets_a_locked_editor_until_a_new_row)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    // Made editable first, so that the lock has something to change and the return to the earlier
    // state can be seen.
    editor.Grid->queryModel()->setEditable(true);
    // "1" withholds the update right and "0", further down, gives it back. The same editor object
    // is used throughout, so it has to look at the right again on each opening.
    restrict("no_update", "1");
    uitest::ScriptedMessages messages; // a locked editor asks nothing on closing
    uitest::ScriptedModalRunner runner;
    // Two view-only openings in a row: the second locks what the first
    // already locked, and the new row still gets the states of before.
    for (int opening = 0; opening < 2; ++opening) {
        runner.then([&](QDialog &) {
            EXPECT_FALSE(editor.B_Novo->isEnabled());
            EXPECT_FALSE(editor.B_Grava->isEnabled());
            EXPECT_TRUE(editor.B_Sair->isEnabled());
            EXPECT_FALSE(editor.Novo1->isEnabled());
            EXPECT_FALSE(editor.Grava1->isEnabled());
            EXPECT_FALSE(editor.Adiciona1->isEnabled());
            EXPECT_TRUE(editor.Sair1->isEnabled());
            EXPECT_FALSE(editor.Grid->queryModel()->isEditable());
            EXPECT_TRUE(editor.E_Nome->isReadOnly());
            EXPECT_TRUE(editor.E_Codigo->isReadOnly());
            // Sends real keys to the read-only field; the text must not change and the row must
            // stay unmodified, which is why closing asks nothing.
            type(editor.E_Nome, "Mudado");
            EXPECT_NE(editor.E_Nome->text(), "Mudado");  // nothing can be typed in
            EXPECT_EQ(lote->state(), Query::State::Edit);
            EXPECT_FALSE(lote->isModified());
            editor.B_Sair->click();
            EXPECT_FALSE(editor.isVisible());
        });
        editor.AlteraRegistro(*lote);
        EXPECT_TRUE(editor.NO_Update);
        EXPECT_EQ(namesInDatabase(), (QStringList{"Nelore", "Angus", "Gir"}));
    }

    restrict("no_update", "0");
    runner.then([&](QDialog &) {
        EXPECT_TRUE(editor.B_Novo->isEnabled());
        EXPECT_TRUE(editor.B_Grava->isEnabled());
        EXPECT_TRUE(editor.Novo1->isEnabled());
        EXPECT_TRUE(editor.Grava1->isEnabled());
        EXPECT_TRUE(editor.Adiciona1->isEnabled());
        EXPECT_TRUE(editor.Grid->queryModel()->isEditable());
        EXPECT_FALSE(editor.E_Nome->isReadOnly());
        EXPECT_FALSE(editor.E_Codigo->isReadOnly());
        EXPECT_TRUE(editor.E_Codigo->hasFocus()); // the show handler is back
    });
    messages.answer(mrNo);
    editor.NovoRegistro(*lote);
    // Expectations inside a queued step count only if its dialog really opened; this confirms that
    // the three steps ran.
    EXPECT_TRUE(runner.allRun());
}

// The two bases differ in what they give back after a consultation. The newer one returns B_Novo
// to the state Novo1 had before, here disabled, while the older one leaves both enabled whatever
// they were.
TEST_F(DetailGrid, consulting_disables_the_save_and_gives_it_back)
{
    LoteEditor<TF_DetailGrid5> newer(*lote, *lista);
    newer.Novo1->setEnabled(false); // as a descendant may have left it
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        EXPECT_FALSE(newer.B_Grava->isEnabled());
        EXPECT_FALSE(newer.Grava1->isEnabled());
        newer.B_Sair->click();
    });
    newer.ConsultaRegistro(*lote);
    EXPECT_TRUE(newer.B_Grava->isEnabled());
    EXPECT_FALSE(newer.B_Novo->isEnabled()); // Novo1's earlier state

    LoteEditor<TF_DetailGrid2> older(*lote, *lista);
    older.Novo1->setEnabled(false);
    runner.then([&](QDialog &) { older.B_Sair->click(); });
    older.ConsultaRegistro(*lote);
    EXPECT_TRUE(older.B_Novo->isEnabled());
    EXPECT_TRUE(older.Novo1->isEnabled());
}

// A descendant of the older base that replaces the save, as the payment
// modality editor does: the base's buttons and close question reach it.
class OwnSave : public LoteEditor<TF_DetailGrid2> {
public:
    using LoteEditor::LoteEditor;
    // The save is virtual, so B_Grava and the closing question of the base arrive here. Counting
    // comes first, so a save that throws would still be counted.
    void Grava() override
    {
        ++saves;
        TF_DetailGrid2::Grava();
    }
    int saves = 0;
};

TEST_F(DetailGrid, older_base_calls_a_replaced_save)
{
    OwnSave editor(*lote, *lista);
    uitest::ScriptedMessages messages;
    // One answer is enough: the first opening saves through B_Grava without a question, and only
    // the second, closed by B_Sair, asks.
    messages.answer(mrYes);
    uitest::ScriptedModalRunner runner;
    // Steps run in the order they were queued, one for each dialog opened: this one for row 0, the
    // next for row 2.
    runner.then([&](QDialog &) {
        type(editor.E_Nome, "Caracu");
        editor.B_Grava->click();
    });
    runner.then([&](QDialog &) {
        type(editor.E_Nome, "Tabapua");
        editor.B_Sair->click();
    });
    lote->setCurrentRow(0);
    editor.AlteraRegistro(*lote);
    lote->setCurrentRow(2);
    editor.AlteraRegistro(*lote);
    EXPECT_EQ(editor.saves, 2);
    EXPECT_EQ(namesInDatabase(), (QStringList{"Caracu", "Angus", "Tabapua"}));
}

TEST_F(DetailGrid, a_title_click_sorts_the_grid_query_with_one_order_tail)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    // The header needs its real geometry before a mouse position inside a section can be computed.
    editor.show();
    QHeaderView *header = editor.Grid->horizontalHeader();
    const int column = editor.Grid->queryModel()->columnOf("nome");
    // Two clicks, because it is the second that shows whether the old ORDER BY is replaced or a
    // further one is appended.
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    // `lista` began with the SELECT line alone, so the two marker lines and the tail were added by
    // sorting. The second click does not reverse the order.
    EXPECT_EQ(lista->sql(), (QStringList{"SELECT codigo, nome FROM public.lote", "/* Clausula WHERE */",
                                         "/* Clausula ORDER BY */", "ORDER BY \"nome\""}));
    QStringList shown;
    for (int row = 0; row < editor.Grid->model()->rowCount(); ++row)
        shown << editor.Grid->model()->index(row, column).data().toString();
    EXPECT_EQ(shown, (QStringList{"Angus", "Gir", "Nelore"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DetailGrid, a_numeric_edit_is_bound_through_its_value)
{
    LoteEditor<TF_DetailGrid5> editor(*lote, *lista);
    auto *codigo = new TNumEdit(editor.clientArea());
    codigo->setObjectName("E_CodigoNumerico");
    // Without decimals the typed digits are the whole number: 1234 means 1234.
    codigo->setDecimals(0);
    editor.clientArea()->layout()->addWidget(codigo);
    DataLink::bind(codigo, lote.get(), "codigo");
    lote->setCurrentRow(2);
    // Row 2 is code 3, so the bound edit already follows the current row before the editor opens.
    EXPECT_DOUBLE_EQ(codigo->Value(), 3.0);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        codigo->setFocus();
        // Nothing is selected first, unlike in type(); the digits still replace the 3, giving 1234
        // and not 31234.
        QTest::keyClicks(codigo, "1234");
        editor.B_Grava->click();
    });
    editor.AlteraRegistro(*lote);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The painted text groups the thousands with a dot, while the field receives the plain number
    // 1234.
    EXPECT_EQ(codigo->paintedText(), "1.234");
    auto check = Session::open(s_db->dsn());
    EXPECT_EQ(check->scalar("SELECT nome FROM public.lote WHERE codigo = 1234").toString(), "Gir");
}

TEST_F(DetailGrid, captions_and_questions_follow_the_language)
{
    registerTranslations();
    LoteEditor<TF_DetailGrid5> newer(*lote, *lista);
    LoteEditor<TF_DetailGrid2> older(*lote, *lista);
    LanguageDispatcher::instance().setActiveLanguage(3);
    QApplication::processEvents();
    EXPECT_EQ(newer.B_Novo->text(), "&New");
    EXPECT_EQ(newer.B_Sair->text(), "E&xit");
    EXPECT_EQ(newer.Sair1->text(), "E&xit");
    // This caption stays the same in English, while its neighbours change.
    EXPECT_EQ(newer.B_Grava->text(), "&Grava");
    EXPECT_EQ(newer.Adiciona1->text(), "&Adds");
    EXPECT_EQ(newer.Exclui1->text(), "&Delete");
    EXPECT_EQ(older.B_Novo->text(), "&New");
    {
        uitest::ScriptedMessages messages;
        // Answers are used in order: the first for the newer editor, the second for the older one.
        messages.answer(mrNo).answer(mrNo);
        newer.ExcluiRegistro(*lote, true, mrNo);
        older.ExcluiRegistro(*lote);
        EXPECT_EQ(messages.shown()[0].text, "Do you delete record?");
        EXPECT_EQ(messages.shown()[1].text, "Deseja excluir registro?"); // fixed text
    }
    LanguageDispatcher::instance().setActiveLanguage(2);
    QApplication::processEvents();
    EXPECT_EQ(newer.B_Sair->text(), "&Salir");
    // Checks the way back to Portuguese and also leaves the shared dispatcher as the other tests
    // expect it.
    LanguageDispatcher::instance().setActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(newer.B_Novo->text(), "&Novo");
}

} // namespace
