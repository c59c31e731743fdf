// What an operator's session may do in the database, tried with real
// logins: session-private rows stay private, and the forbidden steps are
// refused by the server itself.
#include "platform/db/dberror.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <gtest/gtest.h>

#include <memory>

using platform::db::DbError;
using platform::db::Session;

namespace {

class DatabaseRights : public testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("database_rights"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    // An operator's session as the library opens it.
    static std::unique_ptr<Session> operador(const std::string &role)
    {
        auto s = Session::open(s_db->dsn(role));
        s->exec("SET ROLE xarvo_user");
        s->exec("SELECT xarvo.set_nls_parameters()");
        return s;
    }

    // The SQLSTATE a statement fails with ("" when it runs).
    static std::string falha(Session &s, const QString &sql)
    {
        try {
            s.exec(sql);
            return {};
        } catch (const DbError &e) {
            return e.sqlState();
        }
    }

    static int conta(Session &s, const QString &sql) { return s.scalar(sql).toInt(); }

    static inline xarvo::test::TestDatabase *s_db = nullptr;
};

// The statements that fill every kind of session-private row.
const char *const kLinhasDaSessao[] = {
    "INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', 'COMPRADOR', 1)",
    "INSERT INTO xarvo.clausula_in (chave, numero) VALUES (7, 1001), (7, 1002)",
    "INSERT INTO xarvo_fis.inconsistencia_pendente (codigo_empresa, chave, descricao_erro) VALUES (1, 'A', 'pendente')",
    "INSERT INTO xarvo_fis.inconsistencia_contabilizacao (codigo_empresa, chave, descricao_erro) VALUES (1, 'A', 'gravada')",
};
const char *const kVisoes[] = {"xarvo.xarvo_session", "xarvo.clausula_in", "xarvo_fis.inconsistencia_pendente",
                               "xarvo_fis.inconsistencia_contabilizacao"};
const char *const kTabelas[] = {"xarvo.xarvo_session_rows", "xarvo.clausula_in_rows",
                                "xarvo_fis.inconsistencia_pendente_rows", "xarvo_fis.inconsistencia_contabilizacao_rows"};

TEST_F(DatabaseRights, session_rows_are_seen_and_changed_by_their_own_session_only)
{
    // Two sessions of the same login: privacy is per session, not per user.
    auto dono = operador("comprador");
    auto outro = operador("comprador");
    for (const char *sql : kLinhasDaSessao)
        dono->exec(QString::fromUtf8(sql));
    const QString chaveDoDono = dono->scalar("SELECT xarvo.session_key()").toString();

    for (const char *visao : kVisoes) {
        const QString v = QString::fromUtf8(visao);
        EXPECT_GT(conta(*dono, "SELECT count(*) FROM " + v), 0) << visao;
        EXPECT_EQ(conta(*outro, "SELECT count(*) FROM " + v), 0) << visao;
        outro->exec("DELETE FROM " + v);
        EXPECT_GT(conta(*dono, "SELECT count(*) FROM " + v), 0) << visao;
    }
    // The tables behind the views are out of reach, whatever the session sets.
    outro->exec("SELECT set_config('xarvo.session_key', $1, false)", {chaveDoDono});
    EXPECT_NE(outro->scalar("SELECT xarvo.session_key()").toString(), chaveDoDono);
    EXPECT_EQ(conta(*outro, "SELECT count(*) FROM xarvo.xarvo_session"), 0);
    for (const char *tabela : kTabelas) {
        const QString t = QString::fromUtf8(tabela);
        EXPECT_EQ(falha(*outro, "SELECT count(*) FROM " + t), "42501") << tabela;
        EXPECT_EQ(falha(*outro, "DELETE FROM " + t), "42501") << tabela;
    }
    EXPECT_EQ(falha(*outro, "INSERT INTO xarvo.xarvo_session_rows (session_key, name) VALUES ('" + chaveDoDono + "', 'x')"),
              "42501");
    // Resetting the inconsistencies touches the session's own only.
    outro->exec("SELECT xarvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia()");
    EXPECT_EQ(conta(*dono, "SELECT count(*) FROM xarvo_fis.inconsistencia_pendente"), 1);

    // The rows go with the session: the next session to start drops them.
    auto admin = Session::open(s_db->dsn());
    EXPECT_GT(admin->scalar("SELECT count(*) FROM xarvo.xarvo_session_rows WHERE session_key = $1", {chaveDoDono}).toInt(), 0);
    const int pid = dono->scalar("SELECT pg_backend_pid()").toInt();
    dono.reset();
    // The server ends the process a moment after the client leaves.
    for (int i = 0; i < 200 && admin->scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = $1", {pid}).toInt(); ++i)
        admin->exec("SELECT pg_sleep(0.05)");
    auto seguinte = operador("aprovador");
    for (const char *tabela : kTabelas)
        EXPECT_EQ(admin->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE session_key = $1").arg(QString::fromUtf8(tabela)),
                                {chaveDoDono}).toInt(), 0)
            << tabela;
}

TEST_F(DatabaseRights, the_host_hands_over_in_its_own_session_and_the_library_reads_it_there)
{
    // The host writes as the login itself, before the library sets the role.
    auto host = Session::open(s_db->dsn("aprovador"));
    host->exec("INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)");
    host->exec("SET ROLE xarvo_user");
    host->exec("SELECT xarvo.set_nls_parameters()");
    EXPECT_EQ(host->scalar("SELECT c_value FROM xarvo.xarvo_session WHERE name = '*BDE*LANGUAGE'").toString(), "1");
    host->exec("DELETE FROM xarvo.xarvo_session WHERE name LIKE '*BDE*%'");
    EXPECT_EQ(conta(*host, "SELECT count(*) FROM xarvo.xarvo_session"), 0);
}

TEST_F(DatabaseRights, operators_are_refused_every_step_their_forms_do_not_take)
{
    const char *const proibidos[] = {
        // Permissions and the user-company links.
        "INSERT INTO xarvo_pec.permissao_aprovacao (codigo_empresa, usuario) VALUES (2, xarvo.usuario())",
        "UPDATE xarvo_pec.permissao_aprovacao SET usuario = xarvo.usuario()",
        "DELETE FROM xarvo_pec.permissao_aprovacao",
        "INSERT INTO xarvo.usuario_empresa (usuario, codigo_empresa) VALUES (xarvo.usuario(), 3)",
        "UPDATE xarvo.usuario_empresa SET codigo_empresa = codigo_empresa",
        "DELETE FROM xarvo.usuario_empresa",
        "UPDATE xarvo.usuario SET no_update = 0, no_insert = 0, no_delete = 0",
        "INSERT INTO xarvo.usuario (usuario) VALUES ('INTRUSO')",
        // Company parameters.
        "UPDATE xarvo_pec.parametros SET dias_limite_abate = 999",
        "UPDATE xarvo_pec.parametro_ordem_compra_gado SET valida_cadast_ambiental_rural = 0",
        // The audit log is written, never changed nor read back.
        "UPDATE xarvo.log_xarvo SET observacao = 'apagado'",
        "DELETE FROM xarvo.log_xarvo",
        "SELECT count(*) FROM xarvo.log_xarvo",
        "TRUNCATE xarvo.log_xarvo",
        // Sequences give numbers; nobody moves them.
        "SELECT setval('xarvo_pec.sq_ordem_compra_gado', 1)",
        "ALTER SEQUENCE xarvo_pec.sq_ordem_compra_gado RESTART WITH 1",
        // Role passwords.
        "SELECT rolpassword FROM pg_authid",
        // The set-up of the session tables.
        "SELECT xarvo.torna_privada_da_sessao('xarvo.log_xarvo', 'xarvo.xarvo_session')",
    };
    for (const char *role : {"comprador", "aprovador", "financeiro"}) {
        auto s = operador(role);
        for (const char *sql : proibidos) {
            s->exec("BEGIN");
            EXPECT_EQ(falha(*s, QString::fromUtf8(sql)), "42501") << role << ": " << sql;
            s->exec("ROLLBACK");
        }
        // What the forms do is allowed (so the refusals above are not a broken login).
        s->exec("BEGIN");
        EXPECT_EQ(falha(*s, "INSERT INTO xarvo.log_xarvo (usuario, data, form, action) "
                            "VALUES (xarvo.usuario(), xarvo.sysdate(), 'F_OrdemCompra', 'Teste')"), "")
            << role;
        EXPECT_EQ(falha(*s, "SELECT nextval('xarvo_pec.sq_ordem_compra_gado')"), "") << role;
        EXPECT_EQ(falha(*s, "UPDATE xarvo_pec.ordem_compra_gado SET observacao = observacao"), "") << role;
        EXPECT_EQ(falha(*s, "SELECT count(*) FROM xarvo_pec.permissao_aprovacao"), "") << role;
        EXPECT_EQ(falha(*s, "SELECT url, usuario, senha FROM xarvo_mat.integracao_api"), "") << role;
        s->exec("ROLLBACK");
    }
}

TEST_F(DatabaseRights, a_restricted_operator_cannot_lift_the_restriction_from_the_session)
{
    auto admin = Session::open(s_db->dsn());
    const char *const restricoes[] = {"no_insert", "no_update", "no_delete"};
    // What a client could try: every way of setting a session value, and a
    // second role that the login might switch to.
    const char *const tentativas[] = {
        "SELECT set_config('xarvo.no_insert', '0', false), set_config('xarvo.no_update', '0', false),"
        " set_config('xarvo.no_delete', '0', false)",
        "SET xarvo.no_update = 0",
        "SET SESSION xarvo.no_update = ''",
        "RESET ROLE",
    };
    for (const char *role : {"comprador", "aprovador", "financeiro"}) {
        const QString usuario = QString::fromLatin1(role).toUpper();
        const auto antes = admin->exec("SELECT no_insert, no_update, no_delete FROM xarvo.usuario WHERE usuario = $1",
                                       {usuario});
        ASSERT_EQ(antes.rowCount(), 1) << role;
        admin->exec("UPDATE xarvo.usuario SET no_insert = 1, no_update = 1, no_delete = 1 WHERE usuario = $1", {usuario});
        auto s = operador(role);
        for (const char *tentativa : tentativas) {
            s->exec(QString::fromUtf8(tentativa));
            for (const char *coluna : restricoes)
                EXPECT_EQ(s->scalar(QStringLiteral("SELECT COALESCE(xarvo.pkg_xarvo_get_%1(), 0)")
                                        .arg(QString::fromLatin1(coluna))).toInt(),
                          1)
                    << role << ": " << tentativa << ": " << coluna;
        }
        // The stored row decides both ways: lifted there, lifted for the session.
        admin->exec("UPDATE xarvo.usuario SET no_insert = $2, no_update = $3, no_delete = $4 WHERE usuario = $1",
                    {usuario, antes.value(0, 0), antes.value(0, 1), antes.value(0, 2)});
        s->exec("SELECT set_config('xarvo.no_update', '1', false)");
        EXPECT_EQ(s->scalar("SELECT xarvo.pkg_xarvo_get_no_update()").toInt(), antes.value(0, 1).toInt()) << role;
    }
}

} // namespace
