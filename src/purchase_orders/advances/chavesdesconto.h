#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace purchase_orders {

// The four keys of a discount table: species, weight classification,
// typification and carcass quality.
enum class ChaveDesconto { Especie, Classificacao, Tipificacao, Qualidade };

// The search list of a key. The classification list is of the company and
// species given (bound as numbers; species 0 lists every species).
QString sqlPesquisaChave(ChaveDesconto chave, const char *tag);
QVariantMap parametrosPesquisa(ChaveDesconto chave, const QVariant &empresa, const QVariant &especie);

// The description of a key's code; null when the code is unknown.
QVariant descricaoChave(ChaveDesconto chave, const QVariant &codigo);

} // namespace purchase_orders
