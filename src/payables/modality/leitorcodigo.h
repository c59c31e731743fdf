#pragma once

// The bar-code reader's port as the workstation's parameter row sets it
// (xarvo_pcp.parametro_balanca): values outside the listed ones leave the
// port's setting as it was, except stop bits (two) and parity (space).

#include "platform/serial/leitorserial.h"

#include <QVariant>

namespace modalidade {

struct ParametrosLeitor {
    QVariant porta, bitsSegundos, bitsDados, bitsParada, paridade, controleFluxo;
};

platform::serial::Configuracao ConfiguraLeitor(platform::serial::Configuracao porta, const ParametrosLeitor &p);

} // namespace modalidade
