/*
 * Runs the framework's free functions against a real database and compares their answers with what
 * the server holds. The suite shares one TestDatabase, while each test gets a new session that
 * setDataBase() registers globally; the functions under test are not handed a session. Where a
 * test needs an outside view, it opens a second session. What such a session writes stays for the
 * following tests, so several checks work with differences or with keys of their own.
 */
#include "database.h"
#include "globalroutines.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <gtest/gtest.h>

using namespace framework;
using platform::db::Query;
using platform::db::Session;

class GlobalRoutines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("globalroutines"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        // A new session for each test keeps state bound to the session, such as the chosen
        // company, from reaching the next test.
        m_session = Session::open(s_db->dsn("comprador"));
        setDataBase(m_session.get());
        // A global flag that the audit test sets to true, so it is reset before each test.
        FormularioListaCriado = false;
    }
    void TearDown() override
    {
        // The global holds a plain pointer, so it is cleared before the session it points to is
        // destroyed.
        setDataBase(nullptr);
        m_session.reset();
    }

    // Uses a connection of its own and so sees only what m_session has committed. Some tests also
    // pass it UPDATE or DELETE statements and ignore the result.
    QVariant adminScalar(const QString &sql)
    {
        auto admin = Session::open(s_db->dsn());
        return admin->scalar(sql);
    }

    static xarvo::test::TestDatabase *s_db;
    std::unique_ptr<Session> m_session;
};

xarvo::test::TestDatabase *GlobalRoutines::s_db = nullptr;

TEST_F(GlobalRoutines, session_user_company_and_clock_come_from_the_server)
{
    EXPECT_EQ(RetornaUsuario(), "COMPRADOR");
    EXPECT_GT(RetornaCodigoUsuario(), 0);
    EXPECT_EQ(RetornaEmpresa(), 1);
    // The company belongs to the session on the server: it is 1 at the start and 2 after this
    // call.
    m_session->exec("SELECT xarvo.pkg_xarvo_set_empresa(2)");
    EXPECT_EQ(RetornaEmpresa(), 2);
    // Either clock may be ahead, hence the absolute value; a gap of up to four whole seconds
    // passes.
    EXPECT_LT(std::llabs(DataHoraServidor().secsTo(QDateTime::currentDateTime())), 5);
    // Code 0 names all companies, and an unknown code such as 99 gives an empty text instead of an
    // error.
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(1), "FRIGORÍFICO VALE DO BOI LTDA");
    EXPECT_EQ(RetornaNomeEmpresa(99), "");
    EXPECT_TRUE(RetornaLogotipo().isNull());
}

TEST_F(GlobalRoutines, hand_over_rows_are_read_in_order_once_and_only_the_sessions_own)
{
    // The same user in another session, so a function that selected rows by user instead of by
    // session would be caught.
    auto other = Session::open(s_db->dsn("comprador"));
    other->exec("INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)");
    // The rows go in with n_value 2 before 1, and the result must follow n_value. The "*BDE*"
    // prefix is cut off, so "*BDE*USER NAME" with "abc" reads "USER NAME=abc". "XBDE*OTHER" does
    // not start with the prefix and must stay in the table.
    m_session->exec("INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES "
                    "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER NAME', 'abc', 1), ('XBDE*OTHER', 'x', 0)");
    EXPECT_EQ(LeParametrosSessao(), "USER NAME=abc\nLANGUAGE=3");
    EXPECT_EQ(LeParametrosSessao(), "");
    // Only "XBDE*OTHER" is left. The row of the other session is not visible here, or the count
    // would be 2.
    EXPECT_EQ(m_session->scalar("SELECT count(*) FROM xarvo.xarvo_session").toInt(), 1);
    EXPECT_EQ(other->scalar("SELECT c_value FROM xarvo.xarvo_session").toString(), "2");
}

TEST_F(GlobalRoutines, lookups_bind_values_and_accept_only_names)
{
    // The arguments are table, wanted column, key column, extra condition and key value.
    EXPECT_EQ(BuscaValor("xarvo_fis.empresa", "razao_social", "codigo_empresa", "", 2).toString(),
              "Frigorífico Serra Azul S.A.");
    // A plain function call is allowed as the column. The 11 counts characters, not bytes, so the
    // accented word comes back whole.
    EXPECT_EQ(BuscaValor("xarvo_fis.empresa", "substr(razao_social, 1, 11)", "codigo_empresa", "ativa = 1", 1)
                  .toString(),
              "Frigorífico");
    EXPECT_TRUE(BuscaValor("xarvo_fis.empresa", "razao_social", "codigo_empresa", "", 42).isNull());
    // The value is bound as data and matches no cnpj. Pasted into the statement, it would make the
    // condition true for each row.
    EXPECT_TRUE(BuscaValor("xarvo_fis.empresa", "razao_social", "cnpj", "", "1' OR '1'='1").isNull());
    EXPECT_THROW(BuscaValor("xarvo_fis.empresa; drop table x", "razao_social", "codigo_empresa", "", 1),
                 std::invalid_argument);
    EXPECT_THROW(BuscaValor("xarvo_fis.empresa", "razao_social", "codigo_empresa", "1=1; delete from t", 1),
                 std::invalid_argument);
    EXPECT_THROW(BuscaValor("xarvo_fis.empresa", "(select 1)", "codigo_empresa", "", 1), std::invalid_argument);

    auto registro = BuscaRegistro("xarvo_fis.empresa", {"codigo_empresa", "razao_social", "logotipo"},
                                  "codigo_empresa", "", 1);
    ASSERT_TRUE(registro.has_value());
    ASSERT_EQ(registro->size(), 3);
    // Values come back as text: the number 1 as "1", and the logotipo without content as an empty
    // string.
    EXPECT_EQ(registro->at(0).valor, "1");
    EXPECT_EQ(registro->at(1).nome, "razao_social");
    EXPECT_EQ(registro->at(2).valor, "");
    // A missing row gives an empty optional, which keeps it apart from a row whose fields are
    // empty.
    EXPECT_FALSE(BuscaRegistro("xarvo_fis.empresa", {"codigo_empresa"}, "codigo_empresa", "", 7).has_value());
    EXPECT_THROW(BuscaRegistro("xarvo_fis.empresa", {"codigo_empresa, pg_sleep(1)"}, "codigo_empresa", "", 1),
                 std::invalid_argument);
}

TEST_F(GlobalRoutines, sequences_by_name_only)
{
    auto admin = Session::open(s_db->dsn());
    // PostgreSQL lets a role call nextval only with USAGE or UPDATE on the sequence, hence the
    // grant.
    admin->execScript("CREATE SEQUENCE IF NOT EXISTS xarvo.sq_teste; GRANT USAGE ON xarvo.sq_teste TO xarvo_user;");
    // Blanks around the name are ignored. The second call is compared with first + 1, so the
    // sequence may stand at any number.
    const double first = ProximoSequencial(" xarvo.sq_teste ");
    EXPECT_EQ(ProximoSequencial("xarvo.sq_teste"), first + 1);
    // An unknown sequence and a name with SQL in it must end in the same message, which quotes the
    // trimmed name.
    for (const char *bad : {"xarvo.sq_nenhuma", "sq_teste'); drop table x; --"}) {
        try {
            ProximoSequencial(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString("Sequence %1 não existe!").arg(QString(bad).trimmed()));
        }
    }
}

TEST_F(GlobalRoutines, in_list_values_go_to_their_typed_column_of_the_sessions_own_rows)
{
    ApagaClausulaIn(7);
    // The type of the value picks the column: 12.5 goes to numero, the date to data and the string
    // to caracter. A bool or a null value has no column and is refused, so three rows remain.
    GravaClausulaIn(7, 12.5);
    GravaClausulaIn(7, QDate(2026, 2, 28));
    GravaClausulaIn(7, QString("O'Brien"));
    EXPECT_THROW(GravaClausulaIn(7, true), std::invalid_argument);
    EXPECT_THROW(GravaClausulaIn(7, QVariant()), std::invalid_argument);
    const auto r = m_session->exec("SELECT numero, data, caracter FROM xarvo.clausula_in WHERE chave = 7 "
                                   "ORDER BY numero NULLS LAST, data NULLS LAST");
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(m_session->scalar("SELECT numero FROM xarvo.clausula_in WHERE chave = 7 AND numero IS NOT NULL")
                  .toDouble(),
              12.5);
    EXPECT_EQ(m_session->scalar("SELECT data::date FROM xarvo.clausula_in WHERE data IS NOT NULL").toDate(),
              QDate(2026, 2, 28));
    EXPECT_EQ(m_session->scalar("SELECT caracter FROM xarvo.clausula_in WHERE caracter IS NOT NULL").toString(),
              "O'Brien");
    // Another session of the same user must see none of these rows.
    auto other = Session::open(s_db->dsn("comprador"));
    EXPECT_EQ(other->scalar("SELECT count(*) FROM xarvo.clausula_in").toInt(), 0);
    ApagaClausulaIn(7);
    EXPECT_EQ(m_session->scalar("SELECT count(*) FROM xarvo.clausula_in").toInt(), 0);
}

TEST_F(GlobalRoutines, audit_row_is_written_apart_from_the_callers_transaction)
{
    // Counts over a separate connection, so an audit row shows up only once it is committed.
    const auto auditRows = [&] { return adminScalar("SELECT count(*) FROM xarvo.log_xarvo").toInt(); };
    const int before = auditRows();

    GravaLogAuditoria("antes", "Inclusão", "F_Teste");   // no list form yet
    EXPECT_EQ(auditRows(), before);

    FormularioListaCriado = true;
    // The rollback must drop the 'pendente' row and still leave the audit row. That works only if
    // the log is written outside this transaction, which must also remain open after the call.
    m_session->begin();
    m_session->exec("SELECT xarvo.pkg_xarvo_set_empresa(2)");
    m_session->exec("INSERT INTO xarvo.xarvo_session (name, c_value) VALUES ('pendente', 'x')");
    GravaLogAuditoria("Chave: 10", "Alteração", "F_Teste");
    EXPECT_TRUE(m_session->inTransaction());
    m_session->rollback();
    EXPECT_EQ(auditRows(), before + 1);
    EXPECT_EQ(m_session->scalar("SELECT count(*) FROM xarvo.xarvo_session WHERE name = 'pendente'").toInt(), 0);
    // The call passes observation, action and form, while this text lists user, form, action and
    // observation.
    EXPECT_EQ(adminScalar("SELECT usuario || '|' || form || '|' || action || '|' || observacao FROM xarvo.log_xarvo "
                          "ORDER BY data DESC LIMIT 1")
                  .toString(),
              "COMPRADOR|F_Teste|Alteração|Chave: 10");

    // With the setting at 1 no row is written, whatever the column name suggests, and the same
    // holds when the configuration table is empty.
    adminScalar("UPDATE xarvo.config_xarvo SET ativa_log_auditoria = 1");
    GravaLogAuditoria("x", "y", "z");
    EXPECT_EQ(auditRows(), before + 1);
    adminScalar("DELETE FROM xarvo.config_xarvo");
    EXPECT_TRUE(ValorConfiguracao("ativa_log_auditoria").isNull());
    GravaLogAuditoria("x", "y", "z");
    EXPECT_EQ(auditRows(), before + 1);
    // Puts a configuration row back, because the database is shared with the other tests of the
    // suite.
    adminScalar("INSERT INTO xarvo.config_xarvo (ativa_log_auditoria) VALUES (0)");
    EXPECT_THROW(ValorConfiguracao("ativa_log_auditoria from xarvo.usuario --"), std::invalid_argument);
}

TEST_F(GlobalRoutines, a_row_counts_as_changed_only_when_its_values_differ)
{
    Query q(*m_session);
    q.setSqlText("SELECT codigo_empresa, razao_social, cidade FROM xarvo_fis.empresa ORDER BY 1");
    // A query that is not open and a null pointer both count as unchanged.
    EXPECT_FALSE(RegistroAlterado(&q));
    EXPECT_FALSE(RegistroAlterado(nullptr));
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    // Writing the same text back is not a change; the values are compared, not the fact that
    // setValue() was called.
    q.fieldByName("cidade").setValue(q.fieldByName("cidade").asString());
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("cidade").setValue("Dourados");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    q.append();
    // A new row counts as changed only once a field has received a value.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("razao_social").setValue("Nova");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
}

TEST_F(GlobalRoutines, entity_and_api_lookups)
{
    auto admin = Session::open(s_db->dsn());
    admin->execScript("INSERT INTO xarvo_ven.entidade (id_entidade, nome, ativa) VALUES (501, 'Fazenda', 1);"
                      "INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url) VALUES "
                      " (1, 'API MONITORAMENTO GADO', 'https://127.0.0.1:1/api'), (2, 'WEBHOOK', NULL);"
                      "INSERT INTO xarvo_mat.integracao_recurso (id_integracao_api, nome_recurso) VALUES "
                      " (1, 'autenticacao'), (2, 'ordem_compra');");
    EXPECT_EQ(EntidadeAtiva(501), 1);
    // An unknown id answers 0 instead of failing.
    EXPECT_EQ(EntidadeAtiva(502), 0);
    // The API is found by part of its name and both names ignore case: "monitoramento" matches
    // "API MONITORAMENTO GADO".
    EXPECT_TRUE(RecursoApiHabilitado("monitoramento", "AUTENTICACAO"));
    EXPECT_FALSE(RecursoApiHabilitado("monitoramento", "outro"));
    EXPECT_FALSE(RecursoApiHabilitado("webhook", "ordem_compra"));   // no URL
    EXPECT_EQ(LiberacaoVencimentoPagar(1, 2, "NF-1", "comprador", QDateTime(QDate(2027, 1, 5), QTime())), 0);
}
