#pragma once

#include <QString>

namespace purchase_orders {

// The commission rule of an adviser.
struct TComissaoEspecie {
    int idEspecieComissao = 0;         // the adviser's commission type
    int utiliza = 0;                   // 1: a rate per species
    int permite_alterar_aliquota = 0;  // 1: the rate may be changed in the negotiation
};

// The commission rule of the adviser with that code. An empty code gives
// utiliza and permite_alterar_aliquota 0 and leaves the type as it was.
void ComissaoEspecie(const QString &codigoAssessor, TComissaoEspecie &resultado);

// The rate of a commission type for a species; throws std::runtime_error
// with the user's message when the type has no rate for it.
double aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado);

// True when the adviser's commission is a typed value (method 'F').
bool digitaComissao(const QVariant &idEntidadeAssessor);

} // namespace purchase_orders
