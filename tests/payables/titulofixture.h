#pragma once

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "suitedatabase.h"

#include <QStringList>

#include <memory>

// A suite sharing one database (cloned from the demo template); each test
// logs in as a demo operator under the application role and gets a fresh
// host form with its editor.
template <class Suite>
class TituloTest : public uitest::SuiteDatabaseTest<Suite> {
protected:
    void entra(const char *usuario)
    {
        uitest::ensureApplication();
        m_session = platform::db::Session::open(this->s_db->dsn(usuario));
        m_session->exec(QStringLiteral("SET ROLE xarvo_user"));
        framework::setDataBase(m_session.get());
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
        lista = std::make_unique<payables::TF_Titulo_Pagar>();
    }
    void TearDown() override
    {
        lista.reset();
        platform::ui::setErrorHandler(m_previous);
        framework::setDataBase(nullptr);
        m_session.reset();
    }

    payables::TF_Titulo_Pagar_Detalhe &editor() { return lista->editor(); }
    platform::db::Query &titulos() { return lista->Q_TituloPagar(); }

    // One value of the database, read by the administrator's own connection.
    QVariant guardado(const QString &sql)
    {
        auto s = platform::db::Session::open(this->s_db->dsn());
        return s->scalar(sql);
    }

    std::unique_ptr<platform::db::Session> m_session;
    std::unique_ptr<payables::TF_Titulo_Pagar> lista;
    QStringList erros;

private:
    platform::ui::ErrorHandler m_previous;
};
