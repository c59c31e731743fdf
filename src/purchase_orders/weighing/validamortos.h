#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Session;
}

namespace purchase_orders::weighing {

// What the confirmation of a lot's dead animals is checked against: the
// company's typifications of dead-in-transit and sequestered carcasses, the
// lot's weighings of each (counted) and the heads its pens received (alive
// plus dead).
struct DadosMortos {
    QVariant tipificacaoMortos;
    QVariant tipificacaoSequestro;
    int qtdeMortosViagem = 0;
    int qtdeMortosSequestro = 0;
    int qtdeRecebida = 0;
};
DadosMortos leDadosMortos(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa);

// The first check the typed counts fail, as its message; nothing when they pass.
std::optional<QString> validaMortos(const DadosMortos &dados, int mortosViagem, int mortosSequestro, int pesadas);

} // namespace purchase_orders::weighing
