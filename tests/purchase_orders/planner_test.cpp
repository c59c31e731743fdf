// The planner window driven offscreen on the demo data of a fresh database.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraPesquisa.h"

#include "NumEdit.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "operatorsession.h"
#include "operatorhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using platform::planner::DayPlanner;

using ordertest::textos;

namespace {

// Each test gets its own planner window over one operator session and works it as a user would,
// through the mouse, the buttons and the search dialog. What the window shows is then compared
// with what plain SQL on m_session reads from the tables. Tests needing a second user or a changed
// setting open another Session, so the planner's own connection never makes that change itself.
class Planner : public OperatorSessionTest<Planner> {
public:
    static constexpr const char *DatabaseName = "planner_window";

protected:
    void SetUp() override
    {
        // The base goes first because m_session, used on the next line and by the window, is ready
        // only after it.
        OperatorSessionTest::SetUp();
        // The day comes from the server because the test queries count from current_date. That way
        // m_today.addDays(10) in C++ and current_date + 10 in SQL name the same day, whatever the
        // client's clock says.
        m_today = m_session->scalar("SELECT current_date").toDate();
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        // The window has to be laid out at a known size, since drag() turns items and cells into
        // pixel positions and sends mouse events to the viewport.
        m_planner->show();
    }
    void TearDown() override
    {
        // The window goes before the base takes its session down. Left to the unique_ptr alone, it
        // would live until the fixture object is destroyed, which is after TearDown.
        m_planner.reset();
        OperatorSessionTest::TearDown();
    }

    DayPlanner &grid() { return m_planner->DBPlanner2(); }
    // Gives an index into the grid's items, not an order number. The tests ask for it again after
    // a drag or a reload instead of keeping an old index.
    int itemOf(int ordem) { return grid().findItem(ordem); }

    // Drags an item with the mouse onto another day, both columns in view.
    void drag(int item, const QDate &day)
    {
        const int de = grid().columnOf(grid().item(item).day);
        const int para = grid().columnOf(day);
        // Scrolls one column left of the earlier day, and not below column 0. With today in column
        // 14, a move from today+3 to today+13 joins columns 17 and 27 and asks for left column 16.
        // This must precede the two rectangles below, because scrolling shifts what they return.
        grid().setLeftColumn(std::max(0, std::min(de, para) - 1));
        const QRect origem = grid().itemRect(item);
        // The target cell keeps the item's own position within the day, so the drag changes the
        // day and nothing else.
        const QRect destino = grid().cellRect({day, grid().item(item).position});
        // A failed ASSERT here leaves only drag(), not the test that called it. The test goes on
        // and its own checks on the stored day run as well.
        ASSERT_FALSE(origem.isEmpty());
        ASSERT_TRUE(grid().viewport()->rect().contains(destino.center()))
            << destino.center().x() << "," << destino.center().y();
        QWidget *viewport = grid().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, origem.center());
        // A short first step turns the press into a drag before the long jump. It is 24 pixels in
        // Manhattan length, above Qt's default start distance of 10.
        QTest::mouseMove(viewport, origem.center() + QPoint(12, 12));
        QTest::mouseMove(viewport, destino.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, destino.center());
    }

    // Reads the table and not the planner's dataset, so it tells what was really written. The cast
    // drops any time of day, which lets the result be compared with a QDate.
    QDate storedDay(int ordem)
    {
        return m_session
            ->scalar("SELECT data_abate::date FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem})
            .toDate();
    }

    uitest::ScriptedMessages m_messages;   // an unexpected message box fails the test
    std::unique_ptr<TF_OrdemCompra> m_planner;
    QDate m_today;
};

TEST_F(Planner, opens_on_the_session_companys_first_line_around_the_servers_date)
{
    EXPECT_EQ(m_planner->form, "O");
    auto *linha = m_planner->findChild<QComboBox *>("DBLookupComboBox1");
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->currentText(), "Abate Bovino - Campo Grande");
    EXPECT_EQ(linha->count(), 3);   // active slaughter lines of the allowed companies
    EXPECT_EQ(m_planner->dataBase(), m_today);
    // Fourteen days on each side of the base date make 29 columns, with today at index 14. That is
    // why 14 serves below both as the left column and as the column whose heading is today's date.
    EXPECT_EQ(grid().periodStart(), m_today.addDays(-14));
    EXPECT_EQ(grid().periodEnd(), m_today.addDays(14));
    EXPECT_EQ(grid().leftColumn(), 14);
    // Each day is headed by its date alone.
    EXPECT_FALSE(grid().showDayNames());
    EXPECT_EQ(grid().columnDateText(14), m_today.toString("dd/MM/yyyy"));

    const int orders = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                         "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    // Guards the loops that follow: with no items they would pass without checking anything.
    EXPECT_GT(orders, 10);
    EXPECT_EQ(grid().itemCount(), orders);
    // Every item sits on its slaughter day, coloured by its state.
    for (int i = 0; i < grid().itemCount(); ++i) {
        // The tag carries the order number, which is what ties a grid item to its row in the
        // table.
        const int ordem = grid().item(i).tag.toInt();
        EXPECT_EQ(grid().item(i).day, storedDay(ordem));
        const QString situacao = m_session->scalar("SELECT situacao FROM xarvo_pec.ordem_compra_gado "
                                                   "WHERE id_ordem_compra_gado = $1", {ordem}).toString();
        if (situacao == "FE") {
            EXPECT_EQ(grid().item(i).fontColor, QColor(Qt::red));
        } else if (situacao == "AP") {
            EXPECT_EQ(grid().item(i).fontColor, QColor(Qt::blue));
        }
    }
    // The monitoring band of each order is what the monitoring package says of it.
    int monitoradas = 0;
    // Rows and items are matched by order number, not by position. locate() makes the item's order
    // the current row, and only then do the field reads belong to it.
    for (int i = 0; i < grid().itemCount(); ++i) {
        const QVariant ordem = grid().item(i).tag;
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        // The expected value is asked from the database function itself. A NULL turns into an
        // empty string in toString(), so an order without a status compares equal to an empty
        // field.
        const QVariant esperado = m_session->scalar(
            "SELECT xarvo_pec.pkg_ordem_compra_monitoramento_status_monitoramento($1)", {ordem});
        EXPECT_EQ(m_planner->MainTable->fieldByName("STATUS_MONITORAMENTO").asString(), esperado.toString()) << ordem.toInt();
        // Adds 1 for each order that has a status. The check after the loop thus proves that real
        // values were compared, not just empty against empty.
        monitoradas += !esperado.isNull();
    }
    EXPECT_GT(monitoradas, 2);
    // The forecast of two days ago is closed: grey background, and the button shows.
    bool grey = false;
    // One item on that day with a valid background is enough. The count after the loop makes sure
    // the day has orders at all, so a failure means a missing colour and not missing data.
    for (int i = 0; i < grid().itemCount(); ++i)
        grey = grey || (grid().item(i).day == m_today.addDays(-2) && grid().item(i).backgroundColor.isValid());
    ASSERT_GT(m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                "AND data_abate::date = current_date - 2").toInt(), 0);
    EXPECT_TRUE(grey);
    // isVisibleTo() asks whether the button itself has been hidden within the planner, regardless
    // of whether the window is on screen.
    EXPECT_TRUE(m_planner->findChild<QToolButton *>("btnFecharPrevisao")->isVisibleTo(m_planner.get()));

    // Money and weights carry their display masks.
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", grid().item(0).tag));
    EXPECT_EQ(m_planner->MainTable->fieldByName("Valor Total").displayFormat(), "##,###,##0.00");
    EXPECT_EQ(m_planner->MainTable->fieldByName("PESO_ORIGEM").displayFormat(), "##,###,##0.000");
    // The mask writes the decimal separator as a point, but the text shows a comma in its place,
    // as in 181.884,00.
    EXPECT_TRUE(m_planner->MainTable->fieldByName("Valor Total").displayText().contains(','));

    // Rendering to a file and loading it back shows that the window can be painted offscreen. The
    // picture stays in the temporary directory and the next run writes over it.
    const QString png = QDir::temp().filePath("planner_window.png");
    ASSERT_TRUE(m_planner->grab().save(png));
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(Planner, line_and_date_change_the_columns_and_the_orders)
{
    auto *linha = m_planner->findChild<QComboBox *>("DBLookupComboBox1");
    m_planner->selecionaLinha(3);   // the other company's line
    EXPECT_EQ(linha->currentText(), "Abate Bovino - Cuiabá");
    const int orders = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 3 "
                                         "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    EXPECT_EQ(grid().itemCount(), orders);
    // Company 2 keeps its forecast open: the button is hidden.
    EXPECT_FALSE(m_planner->findChild<QToolButton *>("btnFecharPrevisao")->isVisibleTo(m_planner.get()));

    // The base date is set first and the search click then loads the period around it. From
    // today+40 the columns start at 40 - 14 = 26 days ahead, where the demo data has no order for
    // this line.
    m_planner->setDataBase(m_today.addDays(40));
    m_planner->B_LocalizaClick();
    EXPECT_EQ(grid().periodStart(), m_today.addDays(26));
    EXPECT_EQ(grid().itemCount(), 0);
}

TEST_F(Planner, state_buttons_follow_the_selected_order)
{
    const int fechada = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                          "WHERE id_linha_producao = 1 AND situacao = 'FE' "
                                          "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    // min() over no rows gives NULL, which toInt() turns into 0. Order selections in this and
    // later tests use this check to stop before working on an order that does not exist.
    ASSERT_GT(fechada, 0);
    grid().setSelectedItem(itemOf(fechada));
    auto *fechar = m_planner->findChild<QToolButton *>("SpeedButton1");
    auto *aprovar = m_planner->findChild<QToolButton *>("SpeedButton4");
    EXPECT_TRUE(fechar->isEnabled());
    // On a closed order this button undoes the closing, which is why it stays enabled and only its
    // hint changes.
    EXPECT_EQ(fechar->toolTip(), "Desfazer fechamento");
    EXPECT_TRUE(aprovar->isEnabled());   // COMPRADOR may approve company 1's orders
}

TEST_F(Planner, dragging_an_order_stores_its_new_day_after_the_checks)
{
    // A pending order is needed because other states are refused. It starts at most 12 days ahead,
    // so the target at today+13 is a real change of day and still lies inside the 14 days the grid
    // shows.
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 12").toInt();
    ASSERT_GT(ordem, 0);
    const QDate before = storedDay(ordem);
    const QDate target = before == m_today.addDays(13) ? m_today.addDays(12) : m_today.addDays(13);
    drag(itemOf(ordem), target);
    EXPECT_EQ(storedDay(ordem), target);
    // The grid is checked apart from the table: the item has to follow the stored day, not just
    // stay where the mouse dropped it.
    EXPECT_EQ(grid().item(itemOf(ordem)).day, target);
}

TEST_F(Planner, a_refused_move_shows_its_message_and_stores_nothing)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date AND current_date + 12").toInt();
    const QDate before = storedDay(ordem);

    // The company allows slaughter dates up to 3 days away only.
    auto admin = Session::open(s_db->dsn());
    // The limit changes after the planner has opened, so the refusal appears only if the move
    // reads the setting afresh.
    admin->exec("UPDATE xarvo_pec.parametros SET dias_limite_abate = 3 WHERE codigo_empresa = 1");
    // The answer is queued before the drag because the box opens and closes inside it. A box
    // without a queued answer fails the test.
    m_messages.answer(platform::ui::mrOk);
    drag(itemOf(ordem), m_today.addDays(10));
    // Put back before the ASSERT below, which may leave the test, and before the second drag. With
    // a limit of 3 days, a move to today+5 would stop at the date check and never reach the
    // blocked property.
    admin->exec("UPDATE xarvo_pec.parametros SET dias_limite_abate = 30 WHERE codigo_empresa = 1");
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text,
              QString("A Data do Abate deve estar entre: %1 A %2")
                  .arg(m_today.addDays(-3).toString("dd/MM/yyyy"), m_today.addDays(3).toString("dd/MM/yyyy")));
    EXPECT_EQ(storedDay(ordem), before);
    EXPECT_EQ(grid().item(itemOf(ordem)).day, before);
    // A refusal has to undo the edit in the dataset too. A change left pending could be written
    // along with a later one.
    EXPECT_FALSE(m_planner->MainTable->updatesPending());

    // A blocked property refuses too.
    m_messages.answer(platform::ui::mrOk);
    const int propriedade = m_session->scalar("SELECT id_propriedade_rural FROM xarvo_pec.ordem_compra_gado "
                                              "WHERE id_ordem_compra_gado = $1", {ordem}).toInt();
    admin->exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade VALUES (1, $1, now(), 'B', NULL, 'Embargo')",
                {propriedade});
    // Five days ahead, or six if the order is already there, so the drop is always a change of day
    // and within the restored limit.
    drag(itemOf(ordem), m_today.addDays(5) == before ? m_today.addDays(6) : m_today.addDays(5));
    admin->exec("DELETE FROM xarvo_pec.historico_bloqueio_propriedade");
    // shown() keeps the earlier messages, so the second refusal makes two and its text is at index
    // 1.
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_messages.shown()[1].text, "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo");
    EXPECT_EQ(storedDay(ordem), before);
}

TEST_F(Planner, a_move_keeps_what_another_user_changed_in_the_same_order)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 11").toInt();
    ASSERT_GT(ordem, 0);
    // Another buyer edits the order after the planner read it.
    auto outro = Session::open(s_db->dsn("comprador"));
    outro->exec("SET ROLE xarvo_user");
    // From here the planner's copy of the row is stale in three columns. A move that wrote the
    // whole row back would restore the old note, head count and adviser, so this passes only if
    // the update touches what the move changed.
    outro->exec("UPDATE xarvo_pec.ordem_compra_gado SET observacao = 'Conferir brincos', cabeca = 77,"
                " id_entidade_acessor = NULL WHERE id_ordem_compra_gado = $1", {ordem});
    const QDate target = storedDay(ordem) == m_today.addDays(12) ? m_today.addDays(13) : m_today.addDays(12);
    drag(itemOf(ordem), target);
    EXPECT_EQ(storedDay(ordem), target);
    // Joins the three columns into one string to compare them at once. In SQL, joining with NULL
    // gives NULL, so coalesce puts '-' in place of the emptied adviser.
    EXPECT_EQ(m_session->scalar("SELECT observacao || '|' || cabeca || '|' || coalesce(id_entidade_acessor::text, '-')"
                                " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "Conferir brincos|77|-");
    // The planner shows the order as stored, the other user's head count too.
    const int item = itemOf(ordem);
    EXPECT_EQ(grid().item(item).day, target);
    // The head count of 77 was never typed in this window, so it can appear only if the row is
    // read again after the move.
    EXPECT_TRUE(grid().itemText(item).contains("Cabeças: 77")) << grid().itemText(item).toStdString();
    // Reading the order again must not lose the selection, since the state buttons act on the
    // selected order.
    EXPECT_EQ(grid().selectedItem(), item);
}

TEST_F(Planner, a_move_over_another_users_move_is_refused_and_shows_the_order_as_it_is)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 9").toInt();
    ASSERT_GT(ordem, 0);
    auto outro = Session::open(s_db->dsn("comprador"));
    outro->exec("SET ROLE xarvo_user");
    // Unlike the test before, the other user changes the very column the move writes. Three
    // different days are in play: at most today+9 in the planner's copy, today+10 in the table and
    // today+11 under the mouse, so the checks can tell which one won.
    outro->exec("UPDATE xarvo_pec.ordem_compra_gado SET data_abate = current_date + 10 WHERE id_ordem_compra_gado = $1",
                {ordem});
    m_messages.answer(platform::ui::mrOk);
    drag(itemOf(ordem), m_today.addDays(11));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_TRUE(m_messages.shown()[0].text.contains("O registro foi alterado ou excluído por outro usuário."))
        << m_messages.shown()[0].text.toStdString();
    // The other user's day stays. Neither the old day nor the drop target may be stored.
    EXPECT_EQ(storedDay(ordem), m_today.addDays(10));
    // The item does not go back to where the drag began but to the day now in the table, so the
    // user sees the change that caused the refusal.
    EXPECT_EQ(grid().item(itemOf(ordem)).day, m_today.addDays(10));
    EXPECT_FALSE(m_planner->MainTable->updatesPending());
}

TEST_F(Planner, an_order_that_may_not_change_cannot_be_moved)
{
    struct Caso {
        const char *situacao, *mensagem;
    };
    // Counts the messages over all cases, because shown() is not emptied between them. It is
    // raised inside the check, so each case must add exactly one.
    size_t vistas = 0;
    for (const Caso &c : {Caso{"AP", "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!"},
                          Caso{"CA", "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!"},
                          Caso{"RE", "ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois "
                                     "já foi recebida!"}}) {
        // Twelve days either way leaves room for the one-day move: an order at today+12 goes to
        // today+13, still a column of the grid.
        const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                            "WHERE id_linha_producao = 1 AND situacao = $1 "
                                            "AND data_abate::date BETWEEN current_date - 12 AND current_date + 12",
                                            {c.situacao}).toInt();
        ASSERT_GT(ordem, 0) << c.situacao;
        const QDate antes = storedDay(ordem);
        m_messages.answer(platform::ui::mrOk);
        drag(itemOf(ordem), antes.addDays(1));
        ASSERT_EQ(m_messages.shown().size(), ++vistas) << c.situacao;
        EXPECT_EQ(m_messages.shown().back().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(m_messages.shown().back().title, "Atenção");
        EXPECT_EQ(storedDay(ordem), antes);
        EXPECT_EQ(grid().item(itemOf(ordem)).day, antes);
    }
}

TEST_F(Planner, the_update_restriction_refuses_a_move)
{
    auto admin = Session::open(s_db->dsn());
    // Set before the second planner is built, so that this one opens under the restriction, unlike
    // the planner from SetUp.
    admin->exec("UPDATE xarvo.usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
    // A setting of the operator's own session does not lift the stored restriction.
    m_session->exec("SELECT set_config('xarvo.no_update', '0', false)");
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist on the same session.
    m_planner = std::make_unique<TF_OrdemCompra>();
    m_planner->resize(1400, 800);
    m_planner->show();
    // The stored restriction is lifted before the drag. The refusal below therefore rests on what
    // the planner took in while opening, not on a fresh look at the user's row.
    admin->exec("UPDATE xarvo.usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 11").toInt();
    ASSERT_GT(ordem, 0);
    const QDate antes = storedDay(ordem);
    m_messages.answer(platform::ui::mrOk);
    drag(itemOf(ordem), antes == m_today.addDays(12) ? m_today.addDays(13) : m_today.addDays(12));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text,
              QString("ATENÇÃO! Operação não permitida! Usuário sem permissão para alterar Ordens de Compra."));
    EXPECT_EQ(storedDay(ordem), antes);
}

TEST_F(Planner, a_move_runs_the_warehouse_and_origin_checks)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 11").toInt();
    ASSERT_GT(ordem, 0);
    const QDate antes = storedDay(ordem);
    const QDate alvo = antes == m_today.addDays(12) ? m_today.addDays(13) : m_today.addDays(12);
    auto admin = Session::open(s_db->dsn());
    // Builds the "code - name" text that the warehouse message ends with, from the producer who
    // owns the chosen order.
    const QString pecuarista = admin->scalar("SELECT e.codigo_entidade || ' - ' || e.nome FROM xarvo_ven.entidade e "
                                             "JOIN xarvo_pec.ordem_compra_gado o ON o.id_entidade_proprietario = e.id_entidade "
                                             "WHERE o.id_ordem_compra_gado = $1", {ordem}).toString();
    // Each case holds a statement that makes the order fail one check, the statement that undoes
    // it, and the message expected in between. Both statements take the order number as $1.
    struct Caso {
        const char *prepara, *desfaz;
        QString mensagem;
    };
    const Caso casos[] = {
        {"UPDATE xarvo_pec.ordem_compra_gado SET tipo_abate = 'T' WHERE id_ordem_compra_gado = $1",
         "UPDATE xarvo_pec.ordem_compra_gado SET tipo_abate = NULL WHERE id_ordem_compra_gado = $1",
         "É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista " + pecuarista},
        {"UPDATE xarvo_pec.ordem_compra_gado SET rastreado = 1, id_destino_abate = NULL WHERE id_ordem_compra_gado = $1",
         "UPDATE xarvo_pec.ordem_compra_gado SET rastreado = 0, id_destino_abate = 1 WHERE id_ordem_compra_gado = $1",
         "Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é obrigatório informar a "
         "procedência para todas as compras efetuadas, mesmo não sendo animais Rastreados!"},
    };
    size_t vistas = 0;
    for (const Caso &c : casos) {
        admin->exec(c.prepara, {ordem});
        // The change was made on another connection, so the planner has to load the row again
        // before the drag for its checks to work on the prepared values.
        m_planner->B_LocalizaClick();
        m_messages.answer(platform::ui::mrOk);
        drag(itemOf(ordem), alvo);
        // Undone before the checks, so that the next case starts from an order with a single thing
        // wrong and gets its own message.
        admin->exec(c.desfaz, {ordem});
        ASSERT_EQ(m_messages.shown().size(), ++vistas) << c.prepara;
        EXPECT_EQ(m_messages.shown().back().text, c.mensagem);
        EXPECT_EQ(storedDay(ordem), antes);
    }
    // With the warehouse of the producer's stock, the slaughter by another party moves.
    admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET tipo_abate = 'T' WHERE id_ordem_compra_gado = $1", {ordem});
    // The warehouse takes its owner from the order itself, so it belongs to the same producer the
    // first case complained about. Only this and its address differ from that case, yet the move
    // now goes through.
    admin->exec("INSERT INTO xarvo_mat.almoxarifado SELECT 1, 'Estoque do pecuarista', 2, id_entidade_proprietario "
                "FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem});
    admin->exec("INSERT INTO xarvo_mat.endereco_almoxarifado VALUES (1, 1, 'Curral 3')");
    m_planner->B_LocalizaClick();
    drag(itemOf(ordem), alvo);
    EXPECT_EQ(storedDay(ordem), alvo);
    // The count is still the two refusals from the loop, so the accepted move brought up no
    // message.
    EXPECT_EQ(m_messages.shown().size(), vistas);
}

TEST_F(Planner, the_approval_right_is_the_one_of_the_chosen_lines_company)
{
    // COMPRADOR approves company 1's orders, not company 2's.
    auto *aprovar = m_planner->findChild<QToolButton *>("SpeedButton4");
    EXPECT_TRUE(m_planner->podeAprovar());
    m_planner->selecionaLinha(3);
    // The permission query is bound to the company of the line, not to that of the session, and
    // has to be run again at each change of line.
    EXPECT_EQ(m_planner->Q_Permissao().paramByName("EMPRESA").value().toInt(), 2);
    EXPECT_FALSE(m_planner->podeAprovar());
    const int fechada = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                          "WHERE id_linha_producao = 3 AND situacao = 'FE' "
                                          "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    ASSERT_GT(fechada, 0);
    grid().setSelectedItem(itemOf(fechada));
    // A closed order of company 1 has this button enabled in the test of the state buttons. The
    // state is the same here, so it is the missing right that disables it.
    EXPECT_FALSE(aprovar->isEnabled());
    m_planner->selecionaLinha(1);
    EXPECT_TRUE(m_planner->podeAprovar());
}

TEST_F(Planner, the_planner_shows_whatever_rows_the_orders_query_holds)
{
    // A criteria filter re-opens the orders query with its own condition.
    Query &q = *m_planner->MainTable;
    const int pendentes = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                            "AND situacao = 'PE' AND data_abate::date BETWEEN current_date - 14 "
                                            "AND current_date + 14").toInt();
    ASSERT_GT(pendentes, 0);
    q.close();
    // sql() is a list of lines: indexOf() finds the line equal to the marker and replace() puts
    // the condition there. The text must match the whole line, and the query is closed while it
    // changes.
    q.sql().replace(q.sql().indexOf("/* Clausula WHERE */"), "WHERE X.\"Situação\" = 'PE'");
    q.open();
    EXPECT_EQ(grid().itemCount(), pendentes);
    // The current order is the selected item, wherever it moves.
    EXPECT_EQ(grid().item(grid().selectedItem()).tag, q.fieldByName("Número Ordem Compra").value());
    // Only the dataset's cursor moves here, with no call to the grid, so the selection has to
    // follow the current row by itself.
    q.last();
    EXPECT_EQ(grid().item(grid().selectedItem()).tag, q.fieldByName("Número Ordem Compra").value());
    EXPECT_TRUE(m_planner->findChild<QToolButton *>("SpeedButton1")->isEnabled());

    // No row: no item, and no state button for no order.
    q.close();
    // Looks for the condition put in above, because the original marker line is gone by now.
    q.sql().replace(q.sql().indexOf("WHERE X.\"Situação\" = 'PE'"), "WHERE 1 = 0");
    q.open();
    EXPECT_EQ(grid().itemCount(), 0);
    // -1 means that no item is selected, the state in which the four buttons below must be
    // disabled.
    EXPECT_EQ(grid().selectedItem(), -1);
    for (const char *botao : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
        EXPECT_FALSE(m_planner->findChild<QToolButton *>(botao)->isEnabled()) << botao;
}

} // namespace

namespace {

TEST_F(Planner, the_search_dialog_narrows_the_orders)
{
    auto &dialogo = m_planner->F_OrdemCompraPesquisa();
    dialogo.show();
    auto *numero = dialogo.findChild<framework::TNumEdit *>("NumEdit6");
    auto *pecuarista = dialogo.findChild<framework::TNumEdit *>("NumEdit5");
    auto *pecuaristaNota = dialogo.findChild<framework::TNumEdit *>("NumEdit1");
    ASSERT_TRUE(numero && pecuarista && pecuaristaNota);

    // Received, pending and closed by default (boxes 1 to 3), over the server's date only... unless a date is chosen:
    // without "Selecionar Data" no date limits the search.
    dialogo.SpeedButton1Click();
    // The count has no date condition on purpose. It covers the whole line, beyond the days the
    // planner showed before the search.
    const int porSituacao = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                              "AND situacao IN ('PE', 'FE', 'RE')").toInt();
    EXPECT_EQ(m_planner->MainTable->recordCount(), porSituacao);

    const int ordem = grid().item(0).tag.toInt();
    numero->setValue(ordem);
    dialogo.SpeedButton1Click();
    ASSERT_EQ(m_planner->MainTable->recordCount(), 1);
    EXPECT_EQ(m_planner->MainTable->fieldByName("Número Ordem Compra").asInteger(), ordem);
    // The totals query follows the same criteria as the orders, so one order found means a
    // quantity of one.
    EXPECT_EQ(m_planner->Q_TotalOrdemCompra().fieldByName("QUANTIDADE").asInteger(), 1);
    // Zero in a code field means no condition. Without this, the order number would go on limiting
    // the searches below.
    numero->setValue(0);

    // Every state box unticked: nothing.
    for (int i = 1; i <= 6; ++i)
        dialogo.findChild<QCheckBox *>(QString("CheckBox%1").arg(i))->setChecked(false);
    dialogo.SpeedButton1Click();
    EXPECT_EQ(m_planner->MainTable->recordCount(), 0);
    EXPECT_EQ(grid().itemCount(), 0);

    // A producer code disables the invoice-supplier field; an agent code is refused there.
    pecuarista->setValue(1003);
    // The exit handler is called directly, as setValue() moves no focus. It turns the typed code
    // 1003 into the entity id 103, which is what the dialog keeps and searches by.
    dialogo.NumEdit5Exit();
    EXPECT_FALSE(pecuaristaNota->isEnabled());
    EXPECT_EQ(dialogo.proprietario, 103);
    EXPECT_EQ(dialogo.findChild<QLabel *>("Label7")->text(), "Agropecuária Santa Fé Ltda");
    pecuarista->setValue(2001);
    m_messages.answer(platform::ui::mrOk);
    dialogo.NumEdit5Exit();
    EXPECT_EQ(textos(m_messages), QStringList{"O Código selecionado não é um pecuarista válido! "});
    // A refused code is cleared, so the dialog cannot go on to search by an entity that is not a
    // producer.
    EXPECT_EQ(pecuarista->Value(), 0);
    pecuarista->setValue(0);
    dialogo.NumEdit5Exit();
    EXPECT_TRUE(pecuaristaNota->isEnabled());
    EXPECT_EQ(dialogo.findChild<QLabel *>("Label7")->text(), "<Todos>");
}

TEST_F(Planner, order_values_are_weight_times_price_times_head_count)
{
    // A demo order of 18 head: 12 steers of 36 arrobas at 310.00 and 6 cows
    // of 28 arrobas at 285.50: 12 x 36 x 310 + 6 x 28 x 285.5 = 133,920 + 47,964.
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND cabeca = 18 AND situacao IN ('PE', 'FE', 'RE') "
                                        "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    ASSERT_GT(ordem, 0);
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    // Both parts add up to 133,920 + 47,964 = 181,884, so the weight must be taken per head:
    // without the head counts the sum would be only 11,160 + 7,994 = 19,154.
    EXPECT_DOUBLE_EQ(m_planner->MainTable->fieldByName("Valor Total").asDouble(), 181884.00);
    EXPECT_EQ(m_planner->MainTable->fieldByName("Valor Total").displayText(), "181.884,00");

    auto &dialogo = m_planner->F_OrdemCompraPesquisa();
    dialogo.show();
    dialogo.findChild<framework::TNumEdit *>("NumEdit6")->setValue(ordem);
    dialogo.SpeedButton1Click();
    // With the search narrowed to this one order, the total in money has to equal the order's own
    // value, and the two head counts have to add up to its 18.
    EXPECT_DOUBLE_EQ(m_planner->Q_TotalOrdemCompra().fieldByName("TOTAL REAIS").asDouble(), 181884.00);
    EXPECT_EQ(m_planner->Q_TotalOrdemCompra().fieldByName("TOTAL BOI").asInteger()
                  + m_planner->Q_TotalOrdemCompra().fieldByName("TOTAL VACA").asInteger(),
              18);
}

TEST_F(Planner, the_search_takes_a_code_typed_and_not_left_and_reopens_with_every_field_enabled)
{
    auto &dialogo = m_planner->F_OrdemCompraPesquisa();
    dialogo.show();
    // setFocus() takes effect only in the active window, so the dialog is made active before the
    // field gets the focus.
    QApplication::setActiveWindow(&dialogo);
    auto *pecuarista = dialogo.findChild<framework::TNumEdit *>("NumEdit5");
    auto *pecuaristaNota = dialogo.findChild<framework::TNumEdit *>("NumEdit1");
    pecuarista->setFocus();
    QTest::keyClicks(pecuarista, "1003");
    // F9 arrives while the cursor is still in the field, so nothing has left it and no focus
    // change has looked the code up. The search has to do that itself, or it would run without the
    // producer.
    QTest::keyClick(&dialogo, Qt::Key_F9);
    // Only the orders of producer 1003 (entity 103), whatever their day.
    const int doProdutor = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                             "AND situacao IN ('PE', 'FE', 'RE') AND id_entidade_proprietario = 103").toInt();
    ASSERT_GT(doProdutor, 0);
    EXPECT_EQ(m_planner->MainTable->recordCount(), doProdutor);
    EXPECT_EQ(grid().itemCount(), doProdutor);
    // Shows that the search did all that leaving the field does, the disabling of the other field
    // included.
    EXPECT_FALSE(pecuaristaNota->isEnabled());

    dialogo.hide();
    // Opening the dialog again is what resets it: the code goes back to zero and the fields it had
    // locked are free.
    dialogo.show();
    EXPECT_TRUE(pecuaristaNota->isEnabled());
    EXPECT_TRUE(dialogo.findChild<QToolButton *>("SpeedButton4")->isEnabled());
    EXPECT_EQ(pecuarista->Value(), 0);
}

TEST_F(Planner, the_entity_look_up_opens_above_the_search_dialog)
{
    auto &dialogo = m_planner->F_OrdemCompraPesquisa();
    dialogo.show();
    ASSERT_TRUE(dialogo.windowFlags() & Qt::WindowStaysOnTopHint);
    uitest::ScriptedModalRunner runner;
    bool acima = false;
    // The step is registered before the click, because the click does not return until the modal
    // dialog is closed.
    runner.then([&](QDialog &pesquisa) {
        // Both conditions matter. The search dialog stays on top, so a look-up without the same
        // flag, or without it as parent, could open behind it and block the input unseen.
        acima = (pesquisa.windowFlags() & Qt::WindowStaysOnTopHint) && pesquisa.parentWidget() == &dialogo;
        // Ends the modal dialog without a choice, so that click() returns.
        pesquisa.reject();
    });
    dialogo.findChild<QToolButton *>("SpeedButton2")->click();
    // Tells a look-up that opened in the wrong place from one that never opened, since either
    // would leave acima false.
    EXPECT_TRUE(runner.allRun());
    EXPECT_TRUE(acima);
}

} // namespace

namespace {

TEST_F(Planner, a_code_too_large_for_its_field_is_refused_with_a_message)
{
    auto &dialogo = m_planner->F_OrdemCompraPesquisa();
    dialogo.show();
    auto *numero = dialogo.findChild<framework::TNumEdit *>("NumEdit6");
    auto *pecuarista = dialogo.findChild<framework::TNumEdit *>("NumEdit5");
    ASSERT_TRUE(numero && pecuarista);
    const QString noves(10000, QLatin1Char('9'));

    pecuarista->setText(noves);
    m_messages.answer(platform::ui::mrOk);
    dialogo.NumEdit5Exit();
    EXPECT_EQ(textos(m_messages), QStringList{framework::TNumEdit::codeTooLargeMessage()});
    EXPECT_EQ(pecuarista->Value(), 0);
    // The refused text must not leave a producer behind, so both the field and the stored id are
    // zero, which is no condition.
    EXPECT_EQ(dialogo.proprietario, 0);

    // A valid search first, so there is a known result to compare with after the refused one.
    dialogo.SpeedButton1Click();
    const int antes = m_planner->MainTable->recordCount();
    // Eleven digits, well above the 2,147,483,647 that a 32-bit integer holds.
    numero->setText(QStringLiteral("99999999999"));
    m_messages.answer(platform::ui::mrOk);
    // The exception ends the click before the orders query is touched, which is why the earlier
    // result is still there below.
    EXPECT_THROW(dialogo.SpeedButton1Click(), platform::ui::Abort);
    EXPECT_EQ(textos(m_messages).size(), 2);
    EXPECT_EQ(textos(m_messages).last(), framework::TNumEdit::codeTooLargeMessage());
    EXPECT_EQ(m_planner->MainTable->recordCount(), antes);
    // The typed text stays for the user to correct, unlike the producer field, which was cleared
    // when it was left.
    EXPECT_EQ(numero->text(), QStringLiteral("99999999999"));
}

TEST_F(Planner, names_in_an_item_are_cut_then_shown_as_text)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 "
                                        "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    ASSERT_GT(ordem, 0);
    auto admin = Session::open(s_db->dsn());
    admin->exec("UPDATE xarvo_ven.entidade SET nome = 'Boi & <b>Cia</b> Agropecuária' WHERE id_entidade = "
                "(SELECT id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)",
                {ordem});
    // The name was changed on another connection, so the item shows it only after the orders are
    // loaded again.
    m_planner->B_LocalizaClick();
    // "Pec: " takes 5 characters and leaves 20 for the name, which end at "Agr". The cut has to
    // come before the escaping: done the other way round, the entities would count too, and the 25
    // characters would end at the C of Cia.
    const QString html = grid().itemText(itemOf(ordem));
    // 25 characters of "Pec: " and the name, then escaped: no tag of the name survives.
    EXPECT_TRUE(html.contains("Pec: Boi &amp; &lt;b&gt;Cia&lt;/b&gt; Agr")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>Cia")) << html.toStdString();
}

} // namespace
