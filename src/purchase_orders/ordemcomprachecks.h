#pragma once

namespace platform::db {
class Query;
}

namespace purchase_orders {

// What the checks need to know of the order editor, when one is open.
struct ContextoChecagem {
    bool atualizandoSituacao = false;   // a state operation is writing the state: no checks
};

// The checks before an order row is posted (from the planner's drag, the
// editor or a state operation). A refusal shows its message and aborts the
// post silently (platform::ui::Abort), leaving the row in edit with its
// values. The planner position of the row is set here too.
//
// What runs: the stored state against the database's, producer and property
// present, the property belonging to the producer, billed orders, blocked
// properties, the slaughter-date window of the company, the parameters of
// the company, the environmental registry and buyer requirements, inactive
// agent or producer, and the receiving property.
void MainTableBeforePost(platform::db::Query &mainTable, const ContextoChecagem &contexto = {});

// True when the property belongs to the producer; otherwise shows
// "ATENÇÃO! A proriedade rural informada não pertence a este produtor." and
// returns false.
bool ValidaPropriedade(double idPropriedade, double idProprietario);

} // namespace purchase_orders
