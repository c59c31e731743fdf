#pragma once

#include "librarytest.h"
#include "testdatabase.h"

#include <string>

namespace searchtest {

// A small table of items with awkward names (quotes, wildcards, SQL
// comment and statement markers) and a sentinel table that must survive
// every search.
inline void createItems(const xarvo::test::TestDatabase &db)
{
    db.exec(R"SQL(
CREATE TABLE public.busca_item (
    codigo  integer PRIMARY KEY,
    nome    varchar(60),
    valor   numeric(12,2),
    data    date,
    momento timestamp,
    ativo   integer,
    sel     varchar(1) NOT NULL DEFAULT '0'
);
INSERT INTO public.busca_item (codigo, nome, valor, data, momento, ativo) VALUES
 (1, 'Boi Gordo',          1234.50, '2024-01-10', '2024-01-10 08:30', 1),
 (2, 'boi magro',            10.00, '2024-01-31', '2024-01-31 23:59', 1),
 (3, 'O''Brien',             99.90, '2024-02-01', '2024-02-01 00:00', 0),
 (4, '100% puro',           100.00, '2024-02-15', '2024-02-15 12:00', 1),
 (5, 'A_B',                   5.00, '2024-03-01', NULL,               0),
 (6, 'AxB',                   6.00, NULL,         NULL,               1),
 (7, 'x; DROP TABLE public.sentinela; --', 7.00, '2024-03-02', NULL, 1),
 (8, NULL,                    8.00, '2024-03-03', NULL,               1);
CREATE TABLE public.sentinela (n integer);
INSERT INTO public.sentinela VALUES (1), (2), (3);
GRANT SELECT ON public.busca_item, public.sentinela TO comprador, aprovador;
)SQL");
}

inline const char *ItemsSql = "SELECT codigo, nome, valor, data, momento, ativo, sel FROM public.busca_item";

// The suites over the items: their database, and per test a buyer's
// session as the library's database.
template <class Suite>
class ItemsTest : public frameworktest::LibraryTest<Suite> {
public:
    static void prepareDatabase(const xarvo::test::TestDatabase &db) { createItems(db); }

protected:
    void SetUp() override { this->openLibrarySession("comprador"); }

    // The sentinel's rows, three while no search ran anything it should not.
    int sentinelRows() { return this->m_session->scalar("SELECT count(*) FROM public.sentinela").toInt(); }
};

} // namespace searchtest
