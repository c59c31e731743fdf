/*
 * Gives each test a session under the operator's role, set as the framework's database, and
 * gathers handled errors as text in erros. Tests act through that session and read results back
 * through new ones, which see committed data only. TearDown undoes SetUp, so nothing global keeps
 * pointing at a finished test.
 */
#pragma once

// The bank registry's tests: a database of their own, the operator's role,
// and the errors that reach the error window collected.

#include "framework/database.h"

#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "suitedatabase.h"

#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

class Banco : public uitest::SuiteDatabaseTest<Banco> {
public:
    static constexpr const char *DatabaseName = "payables_modalidade_banco";

public:
    void SetUp() override
    {
        uitest::ensureApplication();
        m_session = platform::db::Session::open(s_db->dsn("aprovador"));
        m_session->exec(QStringLiteral("SET ROLE xarvo_user"));
        framework::setDataBase(m_session.get());
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
    }
    void TearDown() override
    {
        platform::ui::setErrorHandler(m_previous);
        // The framework holds a plain pointer, so it is cleared before the session is destroyed.
        framework::setDataBase(nullptr);
        m_session.reset();
    }
    QVariant guardado(const QString &sql)
    {
        auto s = platform::db::Session::open(s_db->dsn());
        return s->scalar(sql);
    }
    QString guardadoPorBanco(const QString &sql, int banco)
    {
        auto s = platform::db::Session::open(s_db->dsn());
        return s->scalar(sql, {banco}).toString();
    }
    static void escreve(QLineEdit *e, const QString &texto)
    {
        // In Qt setText does not count as typing, so the link must be told to commit the text.
        e->setText(texto);
        platform::ui::DataLink::of(e)->commit();
    }

    std::unique_ptr<platform::db::Session> m_session;
    QStringList erros;

private:
    platform::ui::ErrorHandler m_previous;
};
