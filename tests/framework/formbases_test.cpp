/*
 * Exercises the keyboard, closing and caption behaviour that the dialog base forms give to
 * whatever controls are put on them. fill() places the same edits, memo and grid in a form's
 * client area, so one test body can run against several form classes through the tables of
 * FormKind and EndingCase. Tests that need a modal loop first queue a callback that plays the
 * user, then call ModalRunner::run and compare the modal result it returns. The language test
 * switches a process-wide dispatcher and therefore ends by setting language 1 again.
 */
#include "framework/tf_consult_form5.h"
#include "framework/tf_single_form.h"
#include "framework/tf_single_form5.h"
#include "framework/tfilter.h"
#include "framework/tfilter5.h"
#include "framework/translations.h"

#include "platform/ui/languagedispatcher.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include "qtestapp.h"
#include "scriptedmodalrunner.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace framework;
using namespace platform::ui;

namespace {

// The controls a data-entry dialog typically holds, in tab order.
struct Controls {
    // Plain pointers, because adding a widget to the layout makes it a child of the client area,
    // which then deletes it.
    QLineEdit *first;
    QPlainTextEdit *memo;
    QLineEdit *second;
    QTableView *grid;
    QLineEdit *third;
    // Owned here because setModel() takes no ownership. The tests declare Controls after the form,
    // so the model goes first and the view simply falls back to having none.
    std::unique_ptr<QStandardItemModel> model;
};

Controls fill(FormBase &form)
{
    Controls c;
    auto *layout = new QVBoxLayout(form.clientArea());
    c.first = new QLineEdit;
    c.memo = new QPlainTextEdit;
    c.second = new QLineEdit;
    c.grid = new QTableView;
    c.third = new QLineEdit;
    c.model = std::make_unique<QStandardItemModel>(2, 3);
    c.grid->setModel(c.model.get());
    // Each widget joins the focus chain as it is added, so this order is the tab order that the
    // Enter tests count on.
    for (QWidget *w : std::initializer_list<QWidget *>{c.first, c.memo, c.second, c.grid, c.third})
        layout->addWidget(w);
    return c;
}

// Keyboard focus exists only in an active window, so hasFocus() checks need this call first. It
// returns void because a fatal gtest assertion can only be used in a void function.
void activate(QWidget &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Holds a factory instead of a form, because the parameters are built when the tests are
// registered and a widget must not be constructed before the application object.
struct FormKind {
    const char *name;
    std::function<std::unique_ptr<FormBase>()> make;
    // True when Enter in the memo inserts a line break, false when it moves on to the next control
    // as in a line edit.
    bool memoKeepsEnter;
};

// gtest finds this overload by argument-dependent lookup and prints the name in failure reports
// instead of the bytes of the struct.
void PrintTo(const FormKind &c, std::ostream *os)
{
    *os << c.name;
}

class EnterKey : public ::testing::TestWithParam<FormKind> {
protected:
    void SetUp() override { uitest::ensureApplication(); }
};

TEST_P(EnterKey, moves_to_the_next_control_and_through_grid_columns)
{
    const FormKind &kind = GetParam();
    std::unique_ptr<FormBase> form = kind.make();
    Controls c = fill(*form);
    activate(*form);

    // A QLineEdit does not pass the focus on at Return by itself, so the move to the memo has to
    // come from the form.
    c.first->setFocus();
    QTest::keyClick(c.first, Qt::Key_Return);
    EXPECT_TRUE(c.memo->hasFocus());

    // Typing first makes both outcomes visible in the text: a kept Enter gives "linha\n", one
    // turned into a move leaves "linha".
    QTest::keyClicks(c.memo, "linha");
    QTest::keyClick(c.memo, Qt::Key_Return);
    if (kind.memoKeepsEnter) {
        EXPECT_TRUE(c.memo->hasFocus());
        EXPECT_EQ(c.memo->toPlainText(), "linha\n");
    } else {
        EXPECT_TRUE(c.second->hasFocus());
        EXPECT_EQ(c.memo->toPlainText(), "linha");
    }

    // The model has 2 rows and 3 columns. From row 1, column 1 the first Return reaches column 2,
    // the last one, and the second goes back to column 0 of the same row without leaving the grid.
    c.grid->setFocus();
    c.grid->setCurrentIndex(c.model->index(1, 1));
    QTest::keyClick(c.grid, Qt::Key_Return);
    EXPECT_EQ(c.grid->currentIndex(), c.model->index(1, 2));
    QTest::keyClick(c.grid, Qt::Key_Return);
    EXPECT_EQ(c.grid->currentIndex(), c.model->index(1, 0)); // wraps to the first column
    EXPECT_TRUE(c.grid->hasFocus());

    // Other keys reach the control untouched.
    c.third->setFocus();
    QTest::keyClicks(c.third, "abc");
    EXPECT_EQ(c.third->text(), "abc");
}

// The name also becomes the suffix of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bases, EnterKey,
    ::testing::Values(
        FormKind{"TF_Single_Form5", [] { return std::make_unique<TF_Single_Form5>(); }, true},
        FormKind{"TF_Consult_Form5", [] { return std::make_unique<TF_Consult_Form5>(); }, true},
        FormKind{"TFilter", [] { return std::make_unique<TFilter>(); }, true},
        FormKind{"TF_Single_Form", [] { return std::make_unique<TF_Single_Form>(); }, false},
        FormKind{"TFilter5", [] { return std::make_unique<TFilter5>(); }, false}),
    [](const ::testing::TestParamInfo<FormKind> &info) { return std::string(info.param.name); });

// Escape typed in an inner control must arrive as exactly one click of B_Sair, so that code
// attached to the button also runs for the key. If QDialog handled Escape by itself the dialog
// would still close, but the count would stay at 0.
template<typename Form>
void escapeClosesThroughTheExitButton()
{
    uitest::ensureApplication();
    Form form;
    Controls c = fill(form);
    QSignalSpy exitClicked(form.B_Sair, &QToolButton::clicked);
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        c.second->setFocus();
        QTest::keyClick(c.second, Qt::Key_Escape);
    });
    EXPECT_EQ(ModalRunner::run(form), mrCancel);
    EXPECT_EQ(exitClicked.count(), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(SingleForms, escape_closes_through_sair1_and_b_sair)
{
    escapeClosesThroughTheExitButton<TF_Single_Form5>();
    escapeClosesThroughTheExitButton<TF_Single_Form>();
    escapeClosesThroughTheExitButton<TF_Consult_Form5>();
}

TEST(SingleForms, texts_of_the_components)
{
    uitest::ensureApplication();
    TF_Consult_Form5 consult;
    EXPECT_EQ(consult.windowTitle(), "<Inserir um Título>");
    struct { QToolButton *button; const char *name, *text, *hint; } buttons[] = {
        {consult.B_Sair, "B_Sair", "&Sair", "Fechar a tela"},
        {consult.B_Localiza, "B_Localiza", "&Localizar", "Localiza um registro"},
        {consult.b_detalhe, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado"},
        {consult.b_imprime, "b_imprime", "&Imprime", "Imprimir os dados da consulta"},
        {consult.b_grafico, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta"},
    };
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
    }
    // This base carries Spanish texts where the form above has Portuguese ones, and Escape is
    // bound to it as the shortcut of Sair1.
    TF_Single_Form older;
    EXPECT_EQ(older.B_Sair->toolTip(), "Cerra la pantalla");
    EXPECT_EQ(older.Sair1->text(), "&Salir");
    EXPECT_EQ(older.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
}

// A button that ends the dialog must first commit the field still being typed.
struct EndingCase {
    const char *name;
    std::function<std::unique_ptr<FormBase>()> make;
    // Fetches the button from the form that make() built. The static_cast in an entry is valid
    // only while both of its lambdas name the same class.
    std::function<QToolButton *(FormBase &)> button;
    int result;
};

void PrintTo(const EndingCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommitsPendingEdit : public ::testing::TestWithParam<EndingCase> {
protected:
    void SetUp() override { uitest::ensureApplication(); }
};

// Records the order of two signals: the edit must report its text before the dialog reports its
// end. By default a QToolButton takes no focus on a mouse click, so the edit would not finish
// merely by being left. Comparing the whole list also rejects a second posting.
TEST_P(CommitsPendingEdit, before_the_dialog_ends)
{
    const EndingCase &c = GetParam();
    std::unique_ptr<FormBase> form = c.make();
    Controls controls = fill(*form);
    QStringList events;
    QObject::connect(controls.first, &QLineEdit::editingFinished,
                     [&] { events << "posted " + controls.first->text(); });
    QObject::connect(form.get(), &QDialog::finished, [&](int) { events << "finished"; });
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        controls.first->setFocus();
        QTest::keyClicks(controls.first, "BOI");
        QTest::mouseClick(c.button(*form), Qt::LeftButton);
    });
    EXPECT_EQ(ModalRunner::run(*form), c.result);
    EXPECT_EQ(events, (QStringList{"posted BOI", "finished"}));
}

// Cancelling must post the edit just as confirming does. B_OK of TFilter is expected to end with
// mrCancel, whereas the ok button of TFilter5 gives mrOk.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CommitsPendingEdit,
    ::testing::Values(
        EndingCase{"TFilter5_ok", [] { return std::make_unique<TFilter5>(); },
                   [](FormBase &f) { return static_cast<TFilter5 &>(f).SpeedButton2; }, mrOk},
        EndingCase{"TFilter5_cancel", [] { return std::make_unique<TFilter5>(); },
                   [](FormBase &f) { return static_cast<TFilter5 &>(f).SpeedButton1; }, mrCancel},
        EndingCase{"TFilter_ok_closes", [] { return std::make_unique<TFilter>(); },
                   [](FormBase &f) { return static_cast<TFilter &>(f).B_OK; }, mrCancel}),
    [](const ::testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

TEST(SingleForms, localiza_commits_the_pending_edit_and_keeps_the_form_open)
{
    uitest::ensureApplication();
    TF_Consult_Form5 form;
    Controls c = fill(form);
    activate(form);
    QString posted;
    QObject::connect(c.first, &QLineEdit::editingFinished, [&] { posted = c.first->text(); });
    c.first->setFocus();
    QTest::keyClicks(c.first, "123");
    // click() never moves the focus, so "123" can only be posted if the form finishes the edit
    // itself.
    form.B_Localiza->click();
    EXPECT_EQ(posted, "123");
    EXPECT_TRUE(form.isVisible());
}

// A form whose buttons carry texts of the list base's catalog context.
class TranslatedForm : public TF_Single_Form5 {
public:
    TranslatedForm()
    {
        B_Altera = addToolButton("B_Altera", "TF_EntryGrid5", "&Altera", nullptr);
        setCaption("TF_EntryGrid5", "&Novo");
    }
    QToolButton *B_Altera;
};

// The form is already open when the language changes, so its button and title must be translated
// again in place. Events are processed after each switch, before the texts are read. "&Altera"
// becomes "&Edit" under 3 and "&Edita" under 2.
TEST(SingleForms, open_forms_follow_the_language)
{
    uitest::ensureApplication();
    registerTranslations();
    TranslatedForm form;
    form.show();
    LanguageDispatcher::instance().setActiveLanguage(3);
    QApplication::processEvents();
    EXPECT_EQ(form.B_Altera->text(), "&Edit");
    EXPECT_EQ(form.windowTitle(), "&New");
    LanguageDispatcher::instance().setActiveLanguage(2);
    QApplication::processEvents();
    EXPECT_EQ(form.B_Altera->text(), "&Edita");
    // Language 1 shows the source texts again, which other tests in this process compare with.
    LanguageDispatcher::instance().setActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(form.B_Altera->text(), "&Altera");
    EXPECT_EQ(form.B_Sair->text(), "&Sair");
}

} // namespace
