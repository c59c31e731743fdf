#pragma once

#include <QString>

#include <optional>

namespace purchase_orders {

// The price situation of an item (SITUACAO) with its text, or the refusal
// of the price.
struct SituacaoPreco {
    QString situacao;
    QString descricao;
    std::optional<QString> recusa;
};

// "Ok", "Liberado", "Ag. Liberação", "Preço Ok"... for a code.
QString descricaoSituacaoItem(const QString &situacao);

// Against a price table: at or below the base "PO", at or below base plus
// margin "DM", above "AM".
SituacaoPreco situacaoPorTabela(double preco, double valorBase, double margem);

// The purchase quota of the day for the item's species and state, with the
// releases of the order for that day.
struct CotaDoDia {
    bool existe = false;
    double precoAvista = 0;
    double precoAprazo = 0;
    std::optional<double> liberadoAvista;
    std::optional<double> liberadoAprazo;
};

// Against the quota. metodo 'G' refuses a price above the limit of its
// payment form (the release of that form, or the quota price); any other
// method marks it "A" (waiting for a release). Within the limit, a price
// above the quota price of its form is "L" (released), else "O".
SituacaoPreco situacaoPorCota(const CotaDoDia &cota, const QString &metodo, const QString &formaPagamento,
                              double preco);

} // namespace purchase_orders
