/*
 * Drives the search and filter dialogs as a user would, against a database table of eight items,
 * and checks what they show, run and return. Dialog steps and message answers are queued before
 * Open or Filtro is called, because the call blocks until the dialog closes and the steps run
 * inside it. Checks after the call therefore see the finished dialog. Some tests enter SQL as the
 * word, the field or the condition, and count the rows of a second table through sentinelRows to
 * show that none of it was executed.
 */
#include "framework/database.h"
#include "framework/search/tf_filtroglobal.h"
#include "framework/search/tf_filtroglobal2.h"
#include "framework/search/tf_pesquisaglobal.h"
#include "framework/search/tf_pesquisaglobal2.h"
#include "framework/search/tf_pesquisaglobal5.h"
#include "framework/search/tf_pesquisaglobal5report.h"
#include "framework/sqlmarkers.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "searchtestdata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace framework;
using namespace platform::ui;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

namespace {

class SearchDialogs : public searchtest::ItemsTest<SearchDialogs> {
public:
    static constexpr const char *DatabaseName = "searchdialogs";

protected:
    void SetUp() override
    {
        // The application object must exist before a test body builds its first widget.
        uitest::ensureApplication();
        ItemsTest::SetUp();
    }

    // Clears the edit and then sends real key events, so the dialog reacts as it does to a user's
    // typing and not to a value set from code.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

};

const QString Items = QString::fromLatin1(searchtest::ItemsSql);

} // namespace

TEST_F(SearchDialogs, a_word_search_that_finds_one_row_chooses_it_at_once)
{
    TF_PesquisaGlobal5 dialog;
    ScriptedModalRunner runner;
    int rowsShown = -1;
    runner.then([&](QDialog &) {
        rowsShown = dialog.Query->recordCount();
        EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"codigo\"");
        // The query still counts ROWID as its column 0, which makes codigo column 1 here. The grid
        // model leaves ROWID out, so there nome is column 1. Mixing the two numberings would read
        // the wrong column.
        EXPECT_EQ(dialog.Query->valueAt(7, 1).toInt(), 8);
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo"); // operator 3
        EXPECT_EQ(dialog.ComboBox1->currentText(), "nome");     // field 2
        EXPECT_EQ(dialog.ComboBox1->findText("ROWID"), -1);
        EXPECT_EQ(dialog.DBGrid1->queryModel()->columnOf("ROWID"), -1);
        EXPECT_EQ(dialog.DBGrid1->queryModel()->columnOf("nome"), 1);
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        EXPECT_FALSE(dialog.B_Localiza()->isEnabled());
        // The quote in the word must reach the database as data. It matches only O'Brien, in spite
        // of the lower case, and that single row closes the dialog without a further click.
        type(dialog.Word_Search, "o'b");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    });
    // The sort column is given in capitals, yet the statement orders by "codigo": the name is
    // matched to the result's column whatever its case.
    const QVariant chosen = dialog.Open("SELECT ctid::text AS rowid, codigo, nome FROM public.busca_item", 2, 3, 3,
                                        pgWordSearch, "CODIGO");
    EXPECT_EQ(rowsShown, 8);
    EXPECT_EQ(chosen.toInt(), 3);
    // The query is closed when Open returns, so the chosen value has to come from the return value
    // and not from the dialog's rows.
    EXPECT_FALSE(dialog.Query->isActive());
    EXPECT_TRUE(runner.allRun());
}

TEST_F(SearchDialogs, a_search_with_several_rows_stays_open_on_the_first_and_a_title_click_sorts)
{
    TF_PesquisaGlobal5 dialog;
    ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        dialog.ComboBox1->setCurrentText("valor");
        dialog.ComboBox2->setCurrentText(">=");
        // The decimal comma is read as 99.9, which keeps the amounts 99.90, 100 and 1234.50.
        type(dialog.Word_Search, "99,9");
        dialog.B_Localiza()->click();
        ASSERT_EQ(dialog.Query->recordCount(), 3);
        EXPECT_TRUE(dialog.isVisible());
        // Sending the grid's signal directly avoids having to find the title's position on the
        // screen.
        emit dialog.DBGrid1->titleClicked("valor");
        EXPECT_EQ(dialog.Query->valueAt(0, 0).toInt(), 3); // 99.90, then 100, 1234.50
        EXPECT_EQ(dialog.Query->recordCount(), 3);        // the condition stays
        // Sorted by valor, row 0 is item 3 and row 1 is item 4. Enter in the grid chooses the
        // current row, hence the 4 that Open returns.
        dialog.Query->setCurrentRow(1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(Items, 1, 1, 1, pgWordSearch).toInt(), 4);
}

TEST_F(SearchDialogs, a_word_that_is_no_number_is_refused_with_a_message_and_nothing_runs)
{
    TF_PesquisaGlobal5 dialog;
    ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        dialog.ComboBox1->setCurrentText("valor");
        dialog.ComboBox2->setCurrentText("=");
        // A number column accepts only a number, so the text is refused before any statement is
        // built from it. The eight rows of the first search stay on show.
        type(dialog.Word_Search, "1; DELETE FROM public.sentinela");
        dialog.B_Localiza()->click();
        EXPECT_EQ(dialog.Query->recordCount(), 8);
        // A column that is not one of the result's is refused too.
        dialog.ComboBox1->setEditable(true);
        dialog.ComboBox1->setEditText("valor\" OR 1=1 --");
        dialog.B_Localiza()->click();
        dialog.B_Cancela->click();
    });
    ScriptedMessages second;
    // Two refusals need two answers, one for the word and one for the column. They are queued
    // after the step is written but before Open runs it.
    second.answer(mrOk).answer(mrOk);
    // Cancelling gives an invalid QVariant, which a caller can tell apart from a chosen value.
    EXPECT_FALSE(dialog.Open(Items, 1, 1, 1, pgWordSearch).isValid());
    ASSERT_EQ(second.shown().size(), 2u);
    EXPECT_TRUE(second.shown()[0].text.contains("não é um número válido"));
    EXPECT_EQ(sentinelRows(), 3);
}

TEST_F(SearchDialogs, the_older_twin_offers_its_own_operator_order_and_never_chooses_by_itself)
{
    TF_PesquisaGlobal2 dialog;
    ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        // The same operator number 3 that selects "Contendo" in TF_PesquisaGlobal5 selects
        // "Finalizado" here, so the numbers cannot be carried from one dialog to the other.
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Finalizado");
        dialog.RadioIdentico->setChecked(true);
        type(dialog.Word_Search, "magro");
        dialog.B_Pesquisa()->click();
        // The word finds only boi magro, item 2. Unlike TF_PesquisaGlobal5, this dialog stays open
        // on a single row and waits for the user to choose it.
        EXPECT_EQ(dialog.Query->recordCount(), 1);
        EXPECT_TRUE(dialog.isVisible());
        // A double click is a press and release, then the double click.
        const QPoint cell = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(0, 1)).center();
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell);
    });
    EXPECT_EQ(dialog.Open(Items, 1, 2, 3, pgWordSearch).toInt(), 2);
}

TEST_F(SearchDialogs, a_statement_error_surfaces_before_the_dialog_is_shown)
{
    TF_PesquisaGlobal5 dialog;
    ScriptedModalRunner runner;
    EXPECT_ANY_THROW(dialog.Open("SELECT nada FROM public.busca_item", 1, 1, 1, pgSingle));
    // With no step run, no dialog was opened: the unknown column made Open throw while it was
    // still preparing the query.
    EXPECT_TRUE(runner.ran().empty());
}

TEST_F(SearchDialogs, the_ready_query_dialog_binds_the_word_and_remembers_the_last_chosen_row)
{
    TF_PesquisaGlobal dialog;
    // The caller writes the whole statement here and the dialog only supplies the value of
    // :WordSearch. Since the statement compares with upper(nome), the word has to be bound in
    // capitals to match at all.
    dialog.Query->setSqlText("SELECT codigo, nome, valor FROM public.busca_item WHERE upper(nome) LIKE :WordSearch");
    // Fields are counted from 1, so 2 is nome, and GetResults below uses 1 for codigo and 3 for
    // valor.
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    ScriptedModalRunner runner;
    runner
        .then([&](QDialog &) {
            // One of the eight items has no name. A null is not LIKE anything, not even "%%",
            // which leaves seven.
            EXPECT_EQ(dialog.Query->recordCount(), 7); // "%%": every named item
            type(dialog.Word_Search, "100%");
            dialog.RadioButton2->setChecked(true);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            EXPECT_EQ(dialog.Query->recordCount(), 1);
            dialog.B_OK->click();
        })
        .then([&](QDialog &) { dialog.B_Cancela->click(); });
    EXPECT_EQ(dialog.Open().toString(), "100% puro");
    EXPECT_EQ(dialog.GetResults(1).toInt(), 4);
    // Each Open uses up one queued step, and this second one is cancelled. GetResults still
    // answers with item 4 from the first run, so a cancel does not wipe the earlier choice.
    EXPECT_FALSE(dialog.Open().isValid());
    EXPECT_EQ(dialog.GetResults(3).toDouble(), 100.0);
}

TEST_F(SearchDialogs, the_ready_query_title_click_toggles_and_a_failing_sort_falls_back)
{
    TF_PesquisaGlobal dialog;
    // The second column's name contains a double quote, which the dialog has to cope with when it
    // handles column names. The parameter keeps items 1 to 3 and must survive each new sort.
    dialog.Query->setSqlText("SELECT codigo, nome AS \"o\"\"x\" FROM public.busca_item WHERE codigo < :limite");
    dialog.Query->setParam("limite", 4);
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    messages.answer(mrOk);
    runner.then([&](QDialog &) {
        dialog.DBGrid1TitleClick("codigo");
        // The first click sorts upwards and the second turns the order round, so row 0 holds item
        // 3, the largest code below 4.
        dialog.DBGrid1TitleClick("codigo");
        EXPECT_EQ(dialog.Query->valueAt(0, 0).toInt(), 3);
        const QString before = dialog.Query->sqlText();
        // Sorting by a column that does not exist shows one message and throws Abort. By then the
        // earlier statement must be back and open again, which the next two checks confirm.
        EXPECT_THROW(dialog.DBGrid1TitleClick("nada"), Abort);
        EXPECT_EQ(dialog.Query->sqlText(), before);
        EXPECT_EQ(dialog.Query->recordCount(), 3);
        dialog.B_Cancela->click();
    });
    dialog.Open();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Erro no filtro!");
}

TEST_F(SearchDialogs, the_multi_select_dialog_returns_the_marked_rows_and_filters_by_active)
{
    TF_PesquisaGlobal5Report dialog;
    // The parameter limits the list to six items: 1, 2, 4 and 6 are active, 3 and 5 are not.
    dialog.parametrosPesquisa.Sql = "SELECT sel, codigo, nome, ativo FROM public.busca_item WHERE codigo <= :ate";
    dialog.parametrosPesquisa.params = {{"ate", 6}};
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The two settings count differently. ResultField counts every column, so sel, codigo, nome
    // makes 3 the name. DefaultField skips sel and ativo, so there nome is 2.
    dialog.parametrosPesquisa.ResultField = 3;
    dialog.parametrosPesquisa.DefaultField = 2;
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    messages.answer(mrOk);
    runner.then([&](QDialog &) {
        EXPECT_EQ(dialog.ComboBox1->currentText(), "nome");
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dialog.ComboBox1->findText("ativo"), -1);
        EXPECT_EQ(dialog.ComboBox1->findText("sel"), -1);
        EXPECT_EQ(dialog.Query->recordCount(), 4); // active ones: 1, 2, 4, 6
        // With chkInativos still off, this click would leave no situation chosen. It is answered
        // with a message and the four active rows remain.
        dialog.chkAtivos->click();                 // neither box: refused
        EXPECT_EQ(dialog.Query->recordCount(), 4);
        dialog.chkInativos->click();               // inactive only: 3, 5
        EXPECT_EQ(dialog.Query->recordCount(), 2);
        // Only inactive items are listed at this point, and their text is red.
        EXPECT_EQ(dialog.cellColours(0).text, QColor(Qt::red));
        dialog.chkAtivos->click();                 // both: all six
        EXPECT_EQ(dialog.Query->recordCount(), 6);
        type(dialog.Word_Search, "b");
        dialog.B_Localiza()->click();              // Boi Gordo, boi magro, O'Brien, A_B, AxB
        ASSERT_EQ(dialog.Query->recordCount(), 5);
        // Marking all five and then inverting leaves none marked, so the two clicks that follow
        // decide the result alone. Inverting must also leave the current row where it was.
        dialog.b_SelecionarTodos->click();
        dialog.Query->setCurrentRow(1);
        dialog.b_InverterSelecao->click();         // none marked
        EXPECT_EQ(dialog.Query->currentRow(), 1);
        const QModelIndex sel = dialog.DBGrid1->model()->index(0, 0);
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, dialog.DBGrid1->visualRect(sel).center());
        const QModelIndex fifth = dialog.DBGrid1->model()->index(4, 0);
        // The click falls in the sel column, which marks the row. Rows 0 and 4 are now marked, Boi
        // Gordo and AxB, and those are the names Open returns.
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, dialog.DBGrid1->visualRect(fifth).center());
        // Row 0 is marked and takes the highlight colour; row 1 is not marked and is active, so
        // its text stays black.
        EXPECT_EQ(dialog.cellColours(0).background, QColor(0x0A, 0x24, 0x6A));
        EXPECT_EQ(dialog.cellColours(1).text, QColor(Qt::black));
        dialog.B_OK->click();
    });
    const std::optional<QStringList> chosen = dialog.Open();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (QStringList{"Boi Gordo", "AxB"}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    // Parameters go back to their defaults after every use.
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator.toInt(), 3);
}

TEST_F(SearchDialogs, the_multi_select_grid_marks_with_a_check_box_or_space_and_keeps_its_widths)
{
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = "SELECT sel, codigo, nome, ativo, data FROM public.busca_item";
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog.parametrosPesquisa.nomeCampoAtivo = "ativo";
    // Counted once "sel" and "ativo" are out of the list: codigo, nome, data.
    dialog.parametrosPesquisa.DefaultField = 3;
    dialog.parametrosPesquisa.ResultField = 2;
    ScriptedModalRunner runner;
    runner.then([&](QDialog &) {
        EXPECT_EQ(dialog.ComboBox1->currentText(), "data");
        platform::ui::QueryGrid *grid = dialog.DBGrid1;
        auto columnOf = [&](const char *field) { return grid->queryModel()->columnOf(field); };
        EXPECT_TRUE(dialog.isSelectionColumn(columnOf("sel")));
        EXPECT_FALSE(dialog.isSelectionColumn(columnOf("nome")));
        // The search run on show left the widths sized to the contents.
        auto contentWidth = [&](int column) {
            // The cast is needed because QTableView makes sizeHintForColumn protected, while
            // QAbstractItemView has it public. The width expected is the larger of what the cells
            // and the title need.
            return std::max(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column),
                            grid->horizontalHeader()->sectionSizeHint(column));
        };
        QMap<int, int> widths;
        for (const char *field : {"codigo", "nome", "data"}) {
            const int column = columnOf(field);
            EXPECT_EQ(grid->columnWidth(column), contentWidth(column)) << field;
            widths[column] = grid->columnWidth(column);
        }
        // A width the user set survives the next search too.
        grid->setColumnWidth(columnOf("nome"), 250);
        // The expected widths are changed along with the grid, so the loop after the search checks
        // both the untouched columns and the one set by hand.
        widths[columnOf("nome")] = 250;
        type(dialog.Word_Search, "o");
        dialog.ComboBox1->setCurrentText("nome");
        dialog.ComboBox2->setCurrentText("Contendo");
        dialog.B_Localiza()->click();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            EXPECT_EQ(grid->columnWidth(it.key()), it.value()) << it.key();

        // Space marks and unmarks the current row.
        dialog.Query->setCurrentRow(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_TRUE(dialog.isMarked(1));
        EXPECT_FALSE(dialog.isMarked(0));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_FALSE(dialog.isMarked(1));
        QTest::keyClick(grid, Qt::Key_Space);
        // With this environment variable set, a picture of the dialog is kept for looking at by
        // eye.
        if (!qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"))
            dialog.grab().save("/tmp/tf_pesquisaglobal5report.png");
        dialog.B_OK->click();
    });
    const std::optional<QStringList> chosen = dialog.Open();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->size(), 1);
}

TEST_F(SearchDialogs, the_criteria_filter_rewrites_the_list_or_leaves_it_alone)
{
    Query list(*m_session);
    // The statement carries the two marker lines that the filter fills in. The outer select gives
    // the conditions plain column names to work on.
    list.setSql({"SELECT * FROM (SELECT codigo, nome, data FROM public.busca_item) L", WhereMarker, OrderByMarker,
                 "ORDER BY codigo"});
    list.open();
    TF_FiltroGlobal2 dialog;
    dialog.setCriterios({{"E", "data", "ENTRE", "01/02/2024", "15/02/2024"}});
    ScriptedModalRunner runner;
    runner
        .then([&](QDialog &) {
            dialog.appendCriterio();
            // Row 0 is the criterion set beforehand, so the appended one is row 1. Its editors are
            // cell widgets that are reached by column number.
            auto *op = static_cast<QComboBox *>(dialog.DBCtrlGrid1->cellWidget(1, TF_FiltroGlobal2::ColOperador));
            auto *campo = static_cast<QComboBox *>(dialog.DBCtrlGrid1->cellWidget(1, TF_FiltroGlobal2::ColCampo));
            auto *conector = static_cast<QComboBox *>(dialog.DBCtrlGrid1->cellWidget(1, TF_FiltroGlobal2::ColConector));
            EXPECT_EQ(campo->currentText(), "codigo");
            EXPECT_EQ(op->currentText(), "IGUAL");
            // OU joins this criterion to the date range with an or. Items 7 and 8 are named by the
            // list "7,8", so 3 and 4 in the result can come only from the range.
            conector->setCurrentText("OU");
            op->setCurrentText("DENTRO");
            type(static_cast<QLineEdit *>(dialog.DBCtrlGrid1->cellWidget(1, TF_FiltroGlobal2::ColValor1)), "7,8");
            dialog.B_OK->click();
        })
        .then([&](QDialog &) {
            // 31 February has the right shape but is no date. It is refused with a message, and
            // the list must keep its statement and its four rows from the first call.
            dialog.setCriterios({{"E", "data", "IGUAL", "31/02/2024", ""}});
            dialog.B_OK->click();
        });
    ScriptedMessages messages;
    messages.answer(mrOk);
    dialog.Filtro(list);
    EXPECT_TRUE(dialog.OK);
    std::vector<int> codes;
    for (int r = 0; r < list.recordCount(); ++r)
        codes.push_back(list.valueAt(r, 0).toInt());
    EXPECT_EQ(codes, (std::vector<int>{3, 4, 7, 8}));
    const QStringList filtered = list.sql();
    dialog.Filtro(list);
    EXPECT_FALSE(dialog.OK);
    EXPECT_EQ(list.sql(), filtered);
    EXPECT_EQ(list.recordCount(), 4);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Data Inválida!\nFormato válido : DD/MM/AAAA");
}

TEST_F(SearchDialogs, the_condition_filter_builds_with_buttons_and_refuses_free_sql)
{
    Query list(*m_session);
    list.setSqlText("SELECT codigo, nome, valor FROM public.busca_item WHERE codigo <> :fora");
    list.setParam("fora", 1);
    list.open();
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = list.sqlText();
    ScriptedModalRunner runner;
    ScriptedMessages messages;
    messages.answer(mrOk);
    auto answer = [](const char *text) {
        // The text pointer is captured by value because answer() has long returned by the time the
        // runner calls the step.
        return [text](QDialog &box) {
            static_cast<QInputDialog &>(box).setTextValue(QString::fromUtf8(text));
            box.accept();
        };
    };
    // The input boxes the buttons open take the answers queued after the
    // dialog's own step, in order.
    runner
        .then([&](QDialog &) {
            // The refused text is typed in freely. After SpeedButton1 the condition is built
            // afresh, and the final text checked below contains nothing of it.
            dialog.MemoWhere->setPlainText("\"codigo\" = 2; DELETE FROM public.sentinela");
            dialog.B_OK->click(); // refused, the dialog stays open
            EXPECT_TRUE(dialog.isVisible());
            dialog.SpeedButton1->click();
            dialog.ListFieldWhere->setCurrentRow(1); // nome
            // This click opens an input box and waits for it, so the first queued answer, O'Brien,
            // is used here and the second, Boi, goes to "Iniciado por". Swapping the clicks would
            // swap the values.
            dialog.operatorButtons[0]->click();      // "=", asks the value
            dialog.operatorButtons[5]->click();      // OU
            dialog.operatorButtons[4]->click();      // Iniciado por, asks the value
            dialog.PageControl1->setCurrentIndex(1);
            dialog.ckDesc->setChecked(true);
            dialog.ListFieldOrder->setCurrentRow(0); // "codigo"
            dialog.B_adiciona->click();
            dialog.B_OK->click();
        })
        .then(answer("O'Brien"))
        .then(answer("Boi"));
    // Filtro hands back the statement as text and does not put it into the list; the values of its
    // parameters are kept apart in ParametersValues.
    const QString command = dialog.Filtro(list, false);
    // The quote inside O'Brien is doubled, so it stays part of the text value and does not end it.
    EXPECT_EQ(dialog.MemoWhere->toPlainText(), " \"nome\" = 'O''Brien' OR  \"nome\" like 'Boi%'");
    EXPECT_EQ(dialog.ListFieldOrderSelect->item(0)->text(), "\"codigo\" desc");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n"));

    Query result(*m_session);
    result.setSqlText(command);
    // The returned text still contains :fora, so its type and value have to be set on the new
    // query before it is opened.
    for (const FilterParameter &p : dialog.ParametersValues) {
        result.paramByName(p.name).setType(p.type);
        result.paramByName(p.name).setValue(p.value);
    }
    result.open();
    std::vector<int> codes;
    for (int r = 0; r < result.recordCount(); ++r)
        codes.push_back(result.valueAt(r, 0).toInt());
    // Boi Gordo fits the second half of the condition, yet code 1 stays out. The user's OR is
    // therefore kept together as one condition; since AND binds tighter than OR, a loose one would
    // have let item 1 back in. The lower-case boi magro does not match, because LIKE respects
    // case.
    EXPECT_EQ(codes, (std::vector<int>{3})); // Boi Gordo is the excluded code 1
    EXPECT_EQ(sentinelRows(), 3);

    // Hidden, a refused condition tells the user and ends the caller's operation.
    dialog.MemoWhere->setPlainText("1 = 1");
    ScriptedMessages hidden;
    hidden.answer(mrOk);
    EXPECT_THROW(dialog.Filtro(list, true), Abort);
    EXPECT_EQ(hidden.shown().size(), 1u);
}
