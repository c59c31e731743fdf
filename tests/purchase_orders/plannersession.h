#pragma once

#include "operatorsession.h"

#include "U_OrdemCompra.h"

#include "platform/db/session.h"

#include <memory>

// An operator suite that also holds an administrator's session (for the
// rows each test sets up and reads back) and the purchase planner, shown.
template <class Suite>
class PlannerSessionTest : public OperatorSessionTest<Suite> {
protected:
    void SetUp() override
    {
        OperatorSessionTest<Suite>::SetUp();
        m_admin = platform::db::Session::open(this->s_db->dsn());
        antesDoPlanejador();
        m_planner = std::make_unique<purchase_orders::TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
    }
    void TearDown() override
    {
        m_planner.reset();
        m_admin.reset();
        OperatorSessionTest<Suite>::TearDown();
    }

    // What a suite sets up before the planner opens (it reads the settings
    // when it is built).
    virtual void antesDoPlanejador() {}

    std::unique_ptr<platform::db::Session> m_admin;
    std::unique_ptr<purchase_orders::TF_OrdemCompra> m_planner;
};
