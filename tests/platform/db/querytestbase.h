/*
 * Rebuilds q_ordem and q_item with the same known rows before a test runs, and offers a read over
 * a second connection to check what was really saved. SetUp and committed() both connect through
 * the shared s_db, so it has to exist before the first SetUp and outlive the sessions.
 */
#pragma once

#include "platform/db/session.h"

#include "testdatabase.h"

#include <gtest/gtest.h>

#include <memory>

// One scratch database per suite; each test gets its own session and fresh tables.
class QueryTestBase : public testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("platform_db_query"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        m_session = platform::db::Session::open(s_db->dsn());
        // The rows hold the edge cases: obs is NULL in row 1, dia is NULL in row 3, and ordem 3
        // has no items.
        m_session->execScript(QStringLiteral(
            "DROP TABLE IF EXISTS q_item; DROP TABLE IF EXISTS q_ordem;"
            "CREATE TABLE q_ordem (id integer PRIMARY KEY, nome text, valor numeric(14,2), dia date, obs text);"
            "CREATE TABLE q_item (id integer PRIMARY KEY, ordem_id integer NOT NULL, descricao text);"
            "INSERT INTO q_ordem VALUES (1, 'Fazenda Boa Vista', 1234.5, '2024-01-05', NULL),"
            " (2, 'Sítio Alegre', 10, '2024-01-06', ''), (3, 'Estância Sul', 0.1, NULL, 'x');"
            "INSERT INTO q_item VALUES (11, 1, 'Boi'), (12, 1, 'Vaca'), (21, 2, 'Novilha');"));
    }

    // What another connection sees (committed data only).
    QVariant committed(const QString &sql)
    {
        auto other = platform::db::Session::open(s_db->dsn());
        return other->scalar(sql);
    }

    static inline xarvo::test::TestDatabase *s_db = nullptr;
    std::unique_ptr<platform::db::Session> m_session;
};
