#pragma once

// The planner's state buttons (TF_OrdemCompra::operacaoEstado) live in
// estadosplanner.cpp; the steps themselves in operacoesordem.h.
#include "operacoesordem.h"
