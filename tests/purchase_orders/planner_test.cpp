// The planner window driven offscreen on the demo data of a fresh database.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraPesquisa.h"

#include "NumEdit.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "operatorsession.h"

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
using platform::db::Session;
using platform::planner::DayPlanner;

namespace {

QStringList textos(const uitest::ScriptedMessages &messages)
{
    QStringList texts;
    for (const auto &request : messages.shown())
        texts << request.text;
    return texts;
}

class Planner : public OperatorSessionTest<Planner> {
public:
    static constexpr const char *DatabaseName = "planner_window";

protected:
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_today = m_session->scalar("SELECT current_date").toDate();
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
    }
    void TearDown() override
    {
        m_planner.reset();
        OperatorSessionTest::TearDown();
    }

    DayPlanner &grid() { return m_planner->DBPlanner2(); }
    int itemOf(int ordem) { return grid().findItem(ordem); }

    // Drags an item with the mouse onto another day, both columns in view.
    void drag(int item, const QDate &day)
    {
        const int de = grid().columnOf(grid().item(item).day);
        const int para = grid().columnOf(day);
        grid().setLeftColumn(std::max(0, std::min(de, para) - 1));
        const QRect origem = grid().itemRect(item);
        const QRect destino = grid().cellRect({day, grid().item(item).position});
        ASSERT_FALSE(origem.isEmpty());
        ASSERT_TRUE(grid().viewport()->rect().contains(destino.center()))
            << destino.center().x() << "," << destino.center().y();
        QWidget *viewport = grid().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, origem.center());
        QTest::mouseMove(viewport, origem.center() + QPoint(12, 12));
        QTest::mouseMove(viewport, destino.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, destino.center());
    }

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
    EXPECT_EQ(grid().periodStart(), m_today.addDays(-14));
    EXPECT_EQ(grid().periodEnd(), m_today.addDays(14));
    EXPECT_EQ(grid().leftColumn(), 14);

    const int orders = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                         "AND data_abate::date BETWEEN current_date - 14 AND current_date + 14").toInt();
    EXPECT_GT(orders, 10);
    EXPECT_EQ(grid().itemCount(), orders);
    // Every item sits on its slaughter day, coloured by its state.
    for (int i = 0; i < grid().itemCount(); ++i) {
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
    // The forecast of two days ago is closed: grey background, and the button shows.
    bool grey = false;
    for (int i = 0; i < grid().itemCount(); ++i)
        grey = grey || (grid().item(i).day == m_today.addDays(-2) && grid().item(i).backgroundColor.isValid());
    EXPECT_TRUE(grey || m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                          "AND data_abate::date = current_date - 2").toInt() == 0);
    EXPECT_TRUE(m_planner->findChild<QToolButton *>("btnFecharPrevisao")->isVisibleTo(m_planner.get()));

    // Money and weights carry their display masks.
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", grid().item(0).tag));
    EXPECT_EQ(m_planner->MainTable->fieldByName("Valor Total").displayFormat(), "##,###,##0.00");
    EXPECT_EQ(m_planner->MainTable->fieldByName("PESO_ORIGEM").displayFormat(), "##,###,##0.000");
    EXPECT_TRUE(m_planner->MainTable->fieldByName("Valor Total").displayText().contains(','));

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
    ASSERT_GT(fechada, 0);
    grid().setSelectedItem(itemOf(fechada));
    auto *fechar = m_planner->findChild<QToolButton *>("SpeedButton1");
    auto *aprovar = m_planner->findChild<QToolButton *>("SpeedButton4");
    EXPECT_TRUE(fechar->isEnabled());
    EXPECT_EQ(fechar->toolTip(), "Desfazer fechamento");
    EXPECT_TRUE(aprovar->isEnabled());   // COMPRADOR may approve company 1's orders
}

TEST_F(Planner, dragging_an_order_stores_its_new_day_after_the_checks)
{
    const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                        "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                        "AND data_abate::date BETWEEN current_date + 2 AND current_date + 12").toInt();
    ASSERT_GT(ordem, 0);
    const QDate before = storedDay(ordem);
    const QDate target = before == m_today.addDays(13) ? m_today.addDays(12) : m_today.addDays(13);
    drag(itemOf(ordem), target);
    EXPECT_EQ(storedDay(ordem), target);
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
    admin->exec("UPDATE xarvo_pec.parametros SET dias_limite_abate = 3 WHERE codigo_empresa = 1");
    m_messages.answer(platform::ui::mrOk);
    drag(itemOf(ordem), m_today.addDays(10));
    admin->exec("UPDATE xarvo_pec.parametros SET dias_limite_abate = 30 WHERE codigo_empresa = 1");
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text,
              QString("A Data do Abate deve estar entre: %1 A %2")
                  .arg(m_today.addDays(-3).toString("dd/MM/yyyy"), m_today.addDays(3).toString("dd/MM/yyyy")));
    EXPECT_EQ(storedDay(ordem), before);
    EXPECT_EQ(grid().item(itemOf(ordem)).day, before);
    EXPECT_FALSE(m_planner->MainTable->updatesPending());

    // A blocked property refuses too.
    m_messages.answer(platform::ui::mrOk);
    const int propriedade = m_session->scalar("SELECT id_propriedade_rural FROM xarvo_pec.ordem_compra_gado "
                                              "WHERE id_ordem_compra_gado = $1", {ordem}).toInt();
    admin->exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade VALUES (1, $1, now(), 'B', NULL, 'Embargo')",
                {propriedade});
    drag(itemOf(ordem), m_today.addDays(5) == before ? m_today.addDays(6) : m_today.addDays(5));
    admin->exec("DELETE FROM xarvo_pec.historico_bloqueio_propriedade");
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
    outro->exec("UPDATE xarvo_pec.ordem_compra_gado SET observacao = 'Conferir brincos', cabeca = 77,"
                " id_entidade_acessor = NULL WHERE id_ordem_compra_gado = $1", {ordem});
    const QDate target = storedDay(ordem) == m_today.addDays(12) ? m_today.addDays(13) : m_today.addDays(12);
    drag(itemOf(ordem), target);
    EXPECT_EQ(storedDay(ordem), target);
    EXPECT_EQ(m_session->scalar("SELECT observacao || '|' || cabeca || '|' || coalesce(id_entidade_acessor::text, '-')"
                                " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "Conferir brincos|77|-");
    // The planner shows the order as stored, the other user's head count too.
    const int item = itemOf(ordem);
    EXPECT_EQ(grid().item(item).day, target);
    EXPECT_TRUE(grid().itemText(item).contains("Cabeças: 77")) << grid().itemText(item).toStdString();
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
    outro->exec("UPDATE xarvo_pec.ordem_compra_gado SET data_abate = current_date + 10 WHERE id_ordem_compra_gado = $1",
                {ordem});
    m_messages.answer(platform::ui::mrOk);
    drag(itemOf(ordem), m_today.addDays(11));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_TRUE(m_messages.shown()[0].text.contains("O registro foi alterado ou excluído por outro usuário."))
        << m_messages.shown()[0].text.toStdString();
    EXPECT_EQ(storedDay(ordem), m_today.addDays(10));
    EXPECT_EQ(grid().item(itemOf(ordem)).day, m_today.addDays(10));
    EXPECT_FALSE(m_planner->MainTable->updatesPending());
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
    const int porSituacao = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_linha_producao = 1 "
                                              "AND situacao IN ('PE', 'FE', 'RE')").toInt();
    EXPECT_EQ(m_planner->MainTable->recordCount(), porSituacao);

    const int ordem = grid().item(0).tag.toInt();
    numero->setValue(ordem);
    dialogo.SpeedButton1Click();
    ASSERT_EQ(m_planner->MainTable->recordCount(), 1);
    EXPECT_EQ(m_planner->MainTable->fieldByName("Número Ordem Compra").asInteger(), ordem);
    EXPECT_EQ(m_planner->Q_TotalOrdemCompra().fieldByName("QUANTIDADE").asInteger(), 1);
    numero->setValue(0);

    // Every state box unticked: nothing.
    for (int i = 1; i <= 6; ++i)
        dialogo.findChild<QCheckBox *>(QString("CheckBox%1").arg(i))->setChecked(false);
    dialogo.SpeedButton1Click();
    EXPECT_EQ(m_planner->MainTable->recordCount(), 0);
    EXPECT_EQ(grid().itemCount(), 0);

    // A producer code disables the invoice-supplier field; an agent code is refused there.
    pecuarista->setValue(1003);
    dialogo.NumEdit5Exit();
    EXPECT_FALSE(pecuaristaNota->isEnabled());
    EXPECT_EQ(dialogo.proprietario, 103);
    EXPECT_EQ(dialogo.findChild<QLabel *>("Label7")->text(), "Agropecuária Santa Fé Ltda");
    pecuarista->setValue(2001);
    m_messages.answer(platform::ui::mrOk);
    dialogo.NumEdit5Exit();
    EXPECT_EQ(textos(m_messages), QStringList{"O Código selecionado não é um pecuarista válido! "});
    EXPECT_EQ(pecuarista->Value(), 0);
    pecuarista->setValue(0);
    dialogo.NumEdit5Exit();
    EXPECT_TRUE(pecuaristaNota->isEnabled());
    EXPECT_EQ(dialogo.findChild<QLabel *>("Label7")->text(), "<Todos>");
}

} // namespace
