/*
 * Runs the planner's order query against a PostgreSQL database, checking what it reads for a line
 * or a search and what an insert, an edit and a delete made through it leave stored. Two sessions
 * take part: the buyer's carries the query under test, the other plants rows and reads back what
 * has been committed. Parameters go in while the query is closed, and edits wait in its cache
 * until applyUpdates() sends them. The orders numbered from 900000 up are planted anew before each
 * test, so one test's changes to them do not reach the next.
 */
#include "ordemcomprarecord.h"
#include "ordemcomprasql.h"
#include "pesquisaordens.h"

#include "database.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include "operatorsession.h"

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;

class OrdemCompraRecord : public OperatorSessionTest<OrdemCompraRecord> {
public:
    static constexpr const char *DatabaseName = "ordem_compra_record";

protected:
    // The base SetUp() comes first because the query is built on the session it opens. The suite
    // shares one database, so the orders of the previous test are still there and must go before
    // the same numbers are inserted again.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_admin = Session::open(s_db->dsn());
        m_admin->execScript(
            "DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado >= 900000;"
            "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, situacao,"
            " data_abate, data_compra, id_entidade_proprietario, id_entidade_acessor, cabeca, negociacao_mercado_futuro,"
            " id_propriedade_rural)"
            " VALUES (900120, 1, 2, 'PE', DATE '2030-03-15', DATE '2030-03-01', 101, 201, 20, 1, 11),"
            "        (900095, 1, 2, 'FE', DATE '2030-03-15', DATE '2030-03-02', 102, NULL, 35, 0, NULL),"
            "        (900096, 1, 1, 'AP', DATE '2030-03-15', DATE '2030-03-02', 103, NULL, 10, 0, NULL),"
            "        (900200, 1, 2, 'CA', DATE '2030-03-20', DATE '2030-02-10', 104, 202, 5, 0, NULL);"
            "INSERT INTO xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, id_ordem_compra_gado,"
            " id_propriedade_rural, situacao_solicitacao, situacao_monitoramento)"
            " VALUES (nextval('xarvo_pec.sq_ordem_compra_monitoramento'), 900120, 11, 2, 3);");
        m_orders = std::make_unique<Query>(*m_session);
        m_orders->setSql(ordensCompraSql());
        m_orders->setUpdateSql(ordensCompraUpdateSql());
        // With cached updates, post() only keeps a change in memory. The update SQL runs at
        // applyUpdates(), so the caller chooses the transaction around it.
        m_orders->setCachedUpdates(true);
    }
    void TearDown() override
    {
        // The query was built on m_session, so it goes before the base class takes that session
        // away from the library.
        m_orders.reset();
        OperatorSessionTest::TearDown();
    }

    // Reads company 1's orders of one line afresh. The query is closed first, so the new
    // parameters count when it is opened again.
    void openLine(int linha, const QDate &base = QDate(2030, 3, 15))
    {
        m_orders->close();
        PesquisaOrdens::doPlanejador(1, linha, base).aplicar(*m_orders);
        m_orders->open();
    }

    std::unique_ptr<Session> m_admin;
    std::unique_ptr<Query> m_orders;
};

TEST_F(OrdemCompraRecord, orders_of_a_line_with_positions_item_text_and_names)
{
    openLine(2);
    ASSERT_EQ(m_orders->recordCount(), 3);
    // Same day: the lower number takes position 0; the order of line 1 does not count.
    ASSERT_TRUE(m_orders->locate("Número Ordem Compra", 900095));
    EXPECT_EQ(m_orders->fieldByName("CAMPO_RESOURCE").asInteger(), 0);
    EXPECT_EQ(m_orders->fieldByName("Descrição Situação").asString(), "Fechada");
    EXPECT_EQ(m_orders->fieldByName("CPF_CNPJ").asString(), "083.016.613-05");
    EXPECT_EQ(m_orders->fieldByName("PREVIDENCIA").asString(), "Contribuinte Individual");
    // 900095 has no monitoring row and reads as not requested; 900120 has one and reads as blocked
    // below.
    EXPECT_TRUE(m_orders->fieldByName("NUMERO_DESCRICAO_OC").asString().contains("Não Solicitado"));

    ASSERT_TRUE(m_orders->locate("Número Ordem Compra", 900120));
    EXPECT_EQ(m_orders->fieldByName("CAMPO_RESOURCE").asInteger(), 1);
    const QString item = m_orders->fieldByName("NUMERO_DESCRICAO_OC").asString();
    EXPECT_TRUE(item.contains("<font color=\"red\">Bloqueado</font>")) << item.toStdString();
    EXPECT_TRUE(item.contains("O.C: Nº 900120\r\n")) << item.toStdString();
    EXPECT_TRUE(item.contains("Pec: José Aparecido da Si\r\n")) << item.toStdString();   // 25 characters
    EXPECT_TRUE(item.contains("Cabeças: 20")) << item.toStdString();
    EXPECT_TRUE(item.contains("#FFF493")) << "a null negotiation state is pending: yellow band";
    EXPECT_EQ(m_orders->fieldByName("Distância Total").asDouble(), 32.0 + 140.0);

    // The period is base ± 14 days by slaughter date: from 03/04 it starts on 20/03.
    openLine(2, QDate(2030, 4, 3));
    // Only 900200, slaughtered on 20 March, is still inside. One day later the period starts on 21
    // March and loses it too.
    EXPECT_EQ(m_orders->recordCount(), 1);
    openLine(2, QDate(2030, 4, 4));
    EXPECT_EQ(m_orders->recordCount(), 0);
}

TEST_F(OrdemCompraRecord, search_conditions_narrow_the_orders)
{
    PesquisaOrdens p = PesquisaOrdens::doPlanejador(1, 0, QDate(2030, 3, 15));
    auto count = [&](const PesquisaOrdens &pesquisa) {
        m_orders->close();
        pesquisa.aplicar(*m_orders);
        m_orders->open();
        int n = 0;
        // Other orders of the database may fall in the same search, so only the planted numbers
        // are counted.
        for (m_orders->first(); !m_orders->eof(); m_orders->next())
            n += m_orders->fieldByName("Número Ordem Compra").asInteger() >= 900000 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(p), 4);
    PesquisaOrdens q = p;
    // Six blank states match no order; they do not switch the state filter off.
    q.situacoes = {"", "", "", "", "", ""};
    EXPECT_EQ(count(q), 0);
    q = p;
    q.assessor = 201;
    EXPECT_EQ(count(q), 1);
    q = p;
    q.porAbate = false;
    q.porCompra = true;
    // Both ends belong to the period: a single day still finds 900120, bought on 1 March, and
    // leaves out the two bought on the 2nd.
    q.dataInicio = QDate(2030, 3, 1);
    q.dataFim = QDate(2030, 3, 1);
    EXPECT_EQ(count(q), 1);
    q = p;
    q.proprietario = 104;
    EXPECT_EQ(count(q), 1);
    q.proprietarioNota = true;   // nobody invoiced these orders
    EXPECT_EQ(count(q), 0);
}

TEST_F(OrdemCompraRecord, a_new_order_takes_the_defaults_and_is_stored)
{
    // The day is the server's, as in the checks below; the client's clock could already be on
    // another date.
    openLine(2, m_session->scalar("SELECT current_date").toDate());
    const int before = m_orders->recordCount();
    m_orders->append();
    MainTableAfterInsert(*m_orders, 1, 2);
    const int numero = m_orders->fieldByName("Número Ordem Compra").asInteger();
    EXPECT_GT(numero, 0);
    EXPECT_EQ(m_orders->fieldByName("VALOR_ICMS").asDouble(), 1.0);
    EXPECT_EQ(m_orders->fieldByName("Comprador").asString(), "COMPRADOR");
    EXPECT_EQ(m_orders->fieldByName("Data Abate").asDateTime().date(),
              m_session->scalar("SELECT current_date").toDate());
    // Positions start at 0, so with n orders stored for the day the new one takes n. The count is
    // read before applyUpdates(), while the new order is still only in the cache.
    const int esperado = m_session->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE codigo_empresa = 1 "
                                           "AND id_linha_producao = 2 AND data_abate::date = current_date").toInt();
    EXPECT_EQ(m_orders->fieldByName("CAMPO_RESOURCE").asInteger(), esperado);
    m_orders->fieldByName("ID_ENTIDADE_PROPRIETARIO").setValue(105);
    m_orders->post();
    {
        platform::db::Transaction tx(*m_session);
        m_orders->applyUpdates();
        tx.commit();
    }
    // Called after tx.commit(), so the cache treats the order as saved only once the database has
    // kept it.
    m_orders->commitUpdates();
    EXPECT_EQ(m_admin->scalar(QString("SELECT situacao || '|' || valor_icms || '|' || id_linha_producao || '|' || "
                                      "usuario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = %1")
                                  .arg(numero)).toString(),
              "PE|1.00|2|COMPRADOR");
    openLine(2, m_session->scalar("SELECT current_date").toDate());
    EXPECT_EQ(m_orders->recordCount(), before + 1);
}

TEST_F(OrdemCompraRecord, moving_the_slaughter_date_and_deleting_with_modification_requests)
{
    openLine(2);
    ASSERT_TRUE(m_orders->locate("Número Ordem Compra", 900120));
    m_orders->edit();
    m_orders->fieldByName("Data Abate").setValue(QDateTime(QDate(2030, 3, 17), QTime(0, 0)));
    m_orders->post();
    // No Transaction is opened here, yet the other session must see the new date: applyUpdates()
    // on its own commits what it writes.
    m_orders->applyUpdates();
    m_orders->commitUpdates();
    EXPECT_EQ(m_admin->scalar("SELECT data_abate::date FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 900120")
                  .toDate(),
              QDate(2030, 3, 17));

    // A row changed by someone else since it was read is not overwritten.
    ASSERT_TRUE(m_orders->locate("Número Ordem Compra", 900095));
    // The competing change is a delete, so the update finds no row 900095. applyUpdates() has to
    // throw then, not pass as a save that stored nothing.
    m_admin->exec("DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 900095");
    m_orders->edit();
    m_orders->fieldByName("CABECA").setValue(99);
    m_orders->post();
    EXPECT_THROW(m_orders->applyUpdates(), platform::db::DbError);
    // Drops the refused edit, which would otherwise still be pending when the delete below calls
    // applyUpdates().
    m_orders->cancelUpdates();

    m_admin->execScript("INSERT INTO xarvo_pec.modifica_oc VALUES (77, 900200, NULL, NULL, NULL, 'P');"
                        "INSERT INTO xarvo_pec.modifica_oc_item VALUES (1, 77, 900200, 1, 3);"
                        "INSERT INTO xarvo_pec.modifica_oc_prazo VALUES (1, 77, 900200, 30);");
    ASSERT_TRUE(m_orders->locate("Número Ordem Compra", 900200));
    {
        platform::db::Transaction tx(*m_session);
        // Called while 900200 is still the current row, and inside the transaction, so that its
        // modification request and the order disappear together or not at all.
        MainTableBeforeDelete(*m_orders);
        m_orders->deleteRecord();
        m_orders->applyUpdates();
        tx.commit();
    }
    // No count can be negative, so a total of 0 means that each of the three is 0.
    EXPECT_EQ(m_admin->scalar("SELECT (SELECT count(*) FROM xarvo_pec.modifica_oc) + "
                              "(SELECT count(*) FROM xarvo_pec.modifica_oc_item) + "
                              "(SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 900200)")
                  .toInt(),
              0);
}
