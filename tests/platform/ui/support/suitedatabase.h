#pragma once

#include "testdatabase.h"

#include <gtest/gtest.h>

namespace uitest {

// A fixture whose tests share one database, made before the suite's first
// test and dropped after its last. The suite names the database and may
// fill it (tables its tests need):
//
//   class Lots : public uitest::SuiteDatabaseTest<Lots> {
//   public:
//       static constexpr const char *DatabaseName = "lots";
//       static void prepareDatabase(const xarvo::test::TestDatabase &db);
//   };
template <class Suite>
class SuiteDatabaseTest : public ::testing::Test {
public:
    static void prepareDatabase(const xarvo::test::TestDatabase &) {}

protected:
    static void SetUpTestSuite()
    {
        s_db = new xarvo::test::TestDatabase(Suite::DatabaseName);
        Suite::prepareDatabase(*s_db);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    static inline xarvo::test::TestDatabase *s_db = nullptr;
};

} // namespace uitest
