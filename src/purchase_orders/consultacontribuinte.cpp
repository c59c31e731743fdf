/*
 * Keeps one process-wide pointer to the taxpayer look-up, which callers fetch and replace through
 * two functions; the object itself stays the installer's.
 */
#include "consultacontribuinte.h"

namespace purchase_orders {

namespace {
ConsultaContribuinte *g_consulta = nullptr;
}

ConsultaContribuinte::~ConsultaContribuinte() = default;

ConsultaContribuinte *consultaContribuinte()
{
    return g_consulta;
}

ConsultaContribuinte *setConsultaContribuinte(ConsultaContribuinte *consulta)
{
    ConsultaContribuinte *anterior = g_consulta;
    g_consulta = consulta;
    // The returned pointer lets a caller put the earlier look-up back; nothing is deleted here.
    return anterior;
}

} // namespace purchase_orders
