#pragma once

// Copies a bank's bar-code field layouts to another bank, in one
// transaction: the destination's rows of the chosen kinds are replaced as a
// whole or not at all.

#include <QString>

namespace platform::db {
class Session;
}

namespace modalidade {

struct TiposLeiaute {
    bool codigoBarra = true;    // TIPO 0
    bool linhaDigitavel = true; // TIPO 1
    bool algum() const { return codigoBarra || linhaDigitavel; }
};

// Rows of a bank's layouts of the chosen kinds.
int QuantidadeConfigBoleto(platform::db::Session &sessao, int banco, TiposLeiaute tipos);
// Deletes the destination's rows of the chosen kinds and copies the
// origin's; returns the rows copied. Commits when it began the transaction.
int CopiaConfigBoleto(platform::db::Session &sessao, int origem, int destino, TiposLeiaute tipos);

} // namespace modalidade
