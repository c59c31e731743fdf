#pragma once

#include "platform/db/updatesql.h"

#include <vector>

namespace platform::db {
class Query;
}

#include <QStringList>

namespace payables {

// The statement of the title data set: one row per title with its stored
// columns and the computed ones, only titles whose company and billing
// place the user may use, and the optional criteria blocks
// ("CRITERIO-01" the key, "CRITERIO-E" the company, "CRITERIO-U" titles the
// user created, "CRITERIO-U2" species allowed to the user, "CRITERIO-A"
// open, "CRITERIO-B" not yet due, "CRITERIO-R" waiting for the bank's
// return, "CRITERIO-00" the title number), all switched on.
QStringList sqlTituloPagar();

// Names of the optional blocks of sqlTituloPagar().
QStringList blocosTituloPagar();

// How a stored column is written.
enum class Escrita {
    Livre,             // as it is
    Data,              // without its time part
    NuloZero,          // an empty value is written as 0
    NuloZeroAlteracao, // ... on update only
    NuloZeroInclusao,  // ... on insert only
    Ponto,             // an empty text is written as "."
};

struct ColunaTitulo {
    const char *nome;
    bool inclusao;
    bool alteracao;
    Escrita escrita;
};

// The stored columns the data set writes, in table order.
const std::vector<ColunaTitulo> &colunasTituloPagar();

// The rules of writing applied to the row about to be stored: empty amounts
// become 0, dates lose their time, an empty bank number becomes ".".
void aplicaRegrasDeEscrita(platform::db::Query &titulo);

// Insert and update statements of the title (no title is ever deleted here).
platform::db::UpdateSql updateSqlTituloPagar();

} // namespace payables
