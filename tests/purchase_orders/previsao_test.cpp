// Closing and reopening a day's slaughter forecast and moving an order to a
// new date: the checks and routines on a fresh database, then the planner's
// buttons with their dialogs.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraFecharPrevisaoEscala.h"
#include "U_OrdemCompraReprogramar.h"
#include "previsaoescala.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalresult.h"

#include "operatorsession.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;

namespace {

class Previsao : public OperatorSessionTest<Previsao> {
public:
    static constexpr const char *DatabaseName = "order_forecast";

protected:
    // Runs before each test and once more inside the move test, after a case that changed rows.
    // Each statement here must therefore give the same starting point when it is repeated.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_admin = platform::db::Session::open(s_db->dsn());
        // Today is the database's date and not the local clock's, so the dates built from it agree
        // with current_date in the SQL.
        m_hoje = m_admin->scalar("SELECT current_date").toDate();
        m_dia = m_hoje.addDays(6);   // a day of the first line with orders in several states
        // previsao() reads a day that has no row in this table as 'P', so emptying it leaves the
        // days open.
        m_admin->exec("DELETE FROM xarvo_pec.escala_previsao");
        // A slaughter record makes a move refused as already started, which would hide the refusal
        // another case is after.
        m_admin->exec("DELETE FROM xarvo_pec.registro_abate");
        m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_fechamento = NULL");
        // min() over no rows gives NULL, which toInt() turns into 0. That is why the first test
        // asserts that m_ordem is greater than 0 before it relies on it.
        m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                                  " WHERE id_linha_producao = 1 AND data_abate::date = $1", {m_dia}).toInt();
        // One order in 'PE' is enough to keep the day from closing. Clearing the future deal flag
        // also undoes the last case of the move test.
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE', negociacao_mercado_futuro = 0"
                      " WHERE id_ordem_compra_gado = $1", {m_ordem});
    }
    void todasFechadas()
    {
        // Only 'PE' orders change. Orders of the day in other states stay as they are, so the
        // closing check still meets a mix of states.
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE'"
                      " WHERE id_linha_producao = 1 AND data_abate::date = $1 AND situacao = 'PE'", {m_dia});
    }
    QString previsao()
    {
        // The inner query gives NULL when the day has no row, and COALESCE turns that into 'P'. It
        // is used as a single value, so more than one row for the same line and day would be an
        // SQL error.
        return m_admin->scalar("SELECT COALESCE((SELECT situacao FROM xarvo_pec.escala_previsao"
                               " WHERE id_linha_producao = 1 AND data_abate = $1), 'P')", {m_dia}).toString();
    }
    // The slaughter date comes first and the shipping date second. The pairs the tests compare
    // with must keep that order.
    std::pair<QDate, QDate> datas()
    {
        const auto r = m_admin->exec("SELECT data_abate::date, data_embarque::date FROM xarvo_pec.ordem_compra_gado"
                                     " WHERE id_ordem_compra_gado = $1", {m_ordem});
        return {r.value(0, 0).toDate(), r.value(0, 1).toDate()};
    }

    uitest::ScriptedMessages m_messages;
    std::unique_ptr<platform::db::Session> m_admin;
    QDate m_hoje, m_dia;
    int m_ordem = 0;
};

// The day goes from refused to closed, to refused reopening and to open again, so each step
// depends on the state the one before left. The recusa functions return the message, or nullopt
// when the step is allowed; value_or("") makes a missing refusal fail the comparison instead of
// throwing.
TEST_F(Previsao, a_day_closes_only_when_every_order_is_settled_and_reopens_until_its_lots_close)
{
    ASSERT_GT(m_ordem, 0);
    auto &s = *m_session;
    EXPECT_EQ(recusaFecharPrevisao(s, 1, m_dia).value_or(""),
              "É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! ");
    // The routine repeats the check itself, so a caller that skips recusaFecharPrevisao still
    // cannot close the day. The state read next shows that the failed call wrote nothing.
    EXPECT_THROW(fecharPrevisaoEscala(s, 1, m_dia), std::exception);
    EXPECT_EQ(previsao(), "P");
    // 300 days ahead lies beyond the orders of the data. A day with no orders has its own message
    // and does not count as one whose orders are all settled.
    EXPECT_EQ(recusaFecharPrevisao(s, 1, m_hoje.addDays(300)).value_or(""),
              "Não possui ordem de compra para esta data informada!");
    EXPECT_EQ(recusaReabrirPrevisao(s, 1, m_hoje.addDays(300)).value_or(""),
              "Não possui ordem de compra para esta data informada!");

    todasFechadas();
    EXPECT_EQ(recusaFecharPrevisao(s, 1, m_dia), std::nullopt);
    fecharPrevisaoEscala(s, 1, m_dia);
    EXPECT_EQ(previsao(), "F");

    // A lot of the order with a closing date is what blocks reopening. $2 serves as both its
    // slaughter date and its closing date.
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, data_abate,"
                  " data_fechamento) VALUES (990001, $1, 1, $2, $2)", {m_ordem, m_dia});
    EXPECT_EQ(recusaReabrirPrevisao(s, 1, m_dia).value_or(""),
              "Não é permitido reabrir a previsão de abate, pois a escala já está fechada! ");
    EXPECT_THROW(reabrirPrevisaoEscala(s, 1, m_dia), std::exception);
    EXPECT_EQ(previsao(), "F");
    // Nothing but the lot is removed, so the reopening that now passes shows that the lot alone
    // caused the refusal.
    m_admin->exec("DELETE FROM xarvo_pec.lote_abate WHERE id_lote_abate = 990001");
    EXPECT_EQ(recusaReabrirPrevisao(s, 1, m_dia), std::nullopt);
    reabrirPrevisaoEscala(s, 1, m_dia);
    EXPECT_EQ(previsao(), "P");
}

TEST_F(Previsao, a_move_is_checked_in_order_and_refused_ones_change_nothing)
{
    const QDate ontem = m_hoje.addDays(-1), amanha = m_hoje.addDays(1);
    struct Caso {
        const char *nome;
        // In the first four cases one date is missing or past and the other is tomorrow, so only
        // one rule is broken. The last two have valid dates and are refused for the rows that sql
        // prepares.
        std::optional<QDate> abate, embarque;
        const char *sql;
        QString mensagem;
    } casos[] = {
        {"no slaughter date", std::nullopt, amanha, nullptr, "É obrigatório informar a Nova Data de Abate!"},
        {"slaughter yesterday", ontem, amanha, nullptr, "A Nova Data de Abate não pode ser menor que HOJE!"},
        {"no shipping date", amanha, std::nullopt, nullptr, "É obrigatório informar a Data Embarque!"},
        {"shipping yesterday", amanha, ontem, nullptr, "A Data Embarque não pode ser menor que HOJE!"},
        {"slaughter started", amanha, amanha,
         "INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote) VALUES (990002, $1, 1);"
         "INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate) VALUES (990002, 990002);"
         "INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, sequencia_abate)"
         " VALUES (990002, 990002, 990002, 1)",
         "Operação não permitida! O Abate da Ordem de Compra já foi iniciado!"},
        {"future deal accepted", amanha, amanha,
         "UPDATE xarvo_pec.ordem_compra_gado SET negociacao_mercado_futuro = 1, situacao_negociacao_m_futuro = 'A'"
         " WHERE id_ordem_compra_gado = $1",
         "Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!"},
    };
    // Read once before the loop: the cases must all leave these same dates, including those
    // followed by a new SetUp().
    const auto antes = datas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The script is cut at each semicolon and run piece by piece, with the order bound only
        // where $1 appears. The slaughter case gives three pieces, of which the first alone takes
        // the order. A semicolon inside a quoted value would break the cut.
        if (c.sql)
            for (const QString &sql : QString(c.sql).split(';'))
                sql.contains("$1") ? m_admin->exec(sql, {m_ordem}) : m_admin->exec(sql);
        EXPECT_EQ(recusaReprogramacao(*m_session, m_ordem, c.abate, c.embarque, m_hoje).value_or(""), c.mensagem);
        if (c.sql) {
            // The routine refuses the same on its own.
            EXPECT_THROW(reprogramaOrdem(*m_session, m_ordem, amanha, amanha), std::exception);
            // Takes back the rows of this case. Otherwise the slaughter record would still be
            // there when the future deal case runs, and its message could come from the wrong
            // rule.
            SetUp();
        }
        EXPECT_EQ(datas(), antes);
    }
    // Today passes; the order moves.
    EXPECT_EQ(recusaReprogramacao(*m_session, m_ordem, m_hoje, m_hoje, m_hoje), std::nullopt);
    // Slaughter moves to today + 3 and shipping to today + 2. The two differ so that swapped
    // arguments would show in datas().
    reprogramaOrdem(*m_session, m_ordem, m_hoje.addDays(3), m_hoje.addDays(2));
    EXPECT_EQ(datas(), std::make_pair(m_hoje.addDays(3), m_hoje.addDays(2)));
}

TEST_F(Previsao, the_planner_buttons_open_the_dialogs_and_show_the_result)
{
    // Done before the planner is built, so the list it loads already shows the day's orders as
    // closed and the closing is not refused.
    todasFechadas();
    TF_OrdemCompra planner;
    planner.resize(1400, 800);
    planner.show();
    // The buttons act on the current row. Without this the dialog could open for another order and
    // another date.
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", m_ordem));
    auto *previsaoBotao = planner.findChild<QToolButton *>("btnFecharPrevisao");
    ASSERT_TRUE(previsaoBotao->isVisible());
    EXPECT_EQ(previsaoBotao->text(), "&Fechar Previsão Abate");

    uitest::ScriptedModalRunner runner;
    // The step is queued before the click because the click opens a modal dialog, and the step has
    // to run while that dialog is open. The cast to a reference throws if a different dialog
    // appears.
    runner.then([this](QDialog &d) {
        auto &dialogo = dynamic_cast<TF_OrdemCompraFecharPrevisaoEscala &>(d);
        EXPECT_EQ(dialogo.windowTitle(), "Fechar Previsão de Abate");
        EXPECT_EQ(dialogo.edtDataAbate->text(), m_dia.toString("dd/MM/yyyy"));
        EXPECT_EQ(dialogo.btnFechar->text().toStdString(), "&Fechar Previsão Abate");
        dialogo.grab().save(QDir::temp().filePath("order_forecast_dialog.png"));
        dialogo.btnFechar->click();
    });
    // The answer must also be waiting before the click, since the question is asked from inside
    // the dialog's own button.
    m_messages.answer(platform::ui::mrYes);
    previsaoBotao->click();
    EXPECT_EQ(m_messages.shown().back().text, "Deseja Fechar a Previsão da Escala de Abate?");
    EXPECT_EQ(previsao(), "F");
    // The planner searched again: the day now reopens.
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", m_ordem));
    EXPECT_EQ(planner.MainTable->fieldByName("SITUACAO_ESCALA_OC").asString(), "F");

    // The order leaves today + 6 for today + 4, with shipping a day earlier at today + 3, so both
    // dates typed below can be told apart in the result.
    const QDate nova = m_hoje.addDays(4);
    runner.then([nova](QDialog &d) {
        auto &dialogo = dynamic_cast<TF_OrdemCompraReprogramar &>(d);
        EXPECT_EQ(dialogo.windowTitle(), "Reprogramar para Nova Data de Abate");
        dialogo.edtDataAbate->setText(nova.toString("dd/MM/yyyy"));
        dialogo.edtDataEmbarque->setText(nova.addDays(-1).toString("dd/MM/yyyy"));
        dialogo.grab().save(QDir::temp().filePath("order_reprogram_dialog.png"));
        dialogo.btnReprogramar->click();
    });
    m_messages.answer(platform::ui::mrYes);
    planner.findChild<QToolButton *>("btnReprogramar")->click();
    EXPECT_EQ(m_messages.shown().back().text, "Deseja mover a ordem de compra para nova data informada?");
    EXPECT_EQ(datas(), std::make_pair(nova, nova.addDays(-1)));
    // The search has been repeated after the move, so the order has to be found again before its
    // row is read.
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", m_ordem));
    EXPECT_EQ(planner.MainTable->fieldByName("Data Abate").value().toDateTime().date(), nova);
    // Expectations inside a step count only if its dialog opened; this fails the test when one
    // never did.
    EXPECT_TRUE(runner.allRun());
}

TEST_F(Previsao, the_planner_reloads_the_negotiated_prices_of_its_order_from_its_table)
{
    // An order the planner shows; it negotiated species 1 at 300 when the
    // table said 305; the table now says 310 for it and has species the
    // order never had.
    m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_linha_producao = 1 AND data_abate::date BETWEEN current_date - 7"
                              " AND current_date + 7").toInt();
    ASSERT_GT(m_ordem, 0);
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET id_preco_originacao = 1, codigo_empresa = 1"
                  " WHERE id_ordem_compra_gado = $1", {m_ordem});
    // Leaves the order with exactly one negotiated price, the one inserted next, so the later row
    // count depends on the reload alone.
    m_admin->exec("DELETE FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1", {m_ordem});
    // The key is the highest one plus 1, and COALESCE makes it 1 when the table is empty.
    m_admin->exec("INSERT INTO xarvo_pec.preco_originacao_item_oc (id_preco_originacao_item_oc, id_preco_originacao_item,"
                  " id_ordem_compra_gado, valor_tabela, valor_negociado)"
                  " VALUES ((SELECT COALESCE(max(id_preco_originacao_item_oc), 0) + 1 FROM xarvo_pec.preco_originacao_item_oc),"
                  " 11, $1, 305, 300)", {m_ordem});
    const int especies = m_admin->scalar("SELECT count(*) FROM xarvo_pec.preco_originacao_item"
                                         " WHERE id_preco_originacao = 1").toInt();
    // With a single species in the table the loop over the new ones at the end would check
    // nothing.
    ASSERT_GT(especies, 1);

    TF_OrdemCompra planner;
    planner.show();
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", m_ordem));
    planner.AtualizaPrecosNegociacao();

    const auto precos = m_admin->exec("SELECT id_preco_originacao_item, valor_tabela, valor_negociado"
                                      " FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1"
                                      " ORDER BY 1", {m_ordem});
    // One row for each item of the price table: item 11 was updated in place and not added a
    // second time.
    ASSERT_EQ(precos.rowCount(), especies);
    EXPECT_EQ(precos.value(0, 0).toInt(), 11);
    EXPECT_EQ(precos.value(0, 1).toDouble(), 310);   // the table's value now
    EXPECT_EQ(precos.value(0, 2).toDouble(), 300);   // the negotiated value kept
    for (int i = 1; i < precos.rowCount(); ++i)      // new species at the table's value
        EXPECT_EQ(precos.value(i, 1), precos.value(i, 2));
    // Committed: another session sees it.
    auto outra = platform::db::Session::open(s_db->dsn());
    EXPECT_EQ(outra->scalar("SELECT count(*) FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1",
                            {m_ordem}).toInt(), especies);
}

} // namespace
