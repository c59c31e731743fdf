#pragma once

#include "situacaoordem.h"

#include <QString>

#include <optional>

namespace purchase_orders {

// What the order editor's button rules depend on.
struct EntradaBotoesDetalhe {
    QString situacao;
    // ID_MODIFICA_OC of the order: nothing when it is empty.
    std::optional<double> idModificaOc;
    bool podeCancelar = false;           // CANCELAR_ORDEM_COMPRA_GADO of the user
    bool podeAprovar = false;            // approval on and the user listed for the company
    bool podeAlterarDesconto = false;    // ALTERA_TAB_DESCONTO_GADO of the user
    bool aprovacaoOrdemCompra = false;   // APROVACAO_ORDEM_COMPRA of the company
    bool bloqueiaNegociacaoAprovada = false;   // BLOQ_NEGOCIACAO_OC_APROVADA = 1
    bool habilitaBotaoInclui = false;    // items may still be added to an AP or RE order
};

// The editor's controls as the order's state and the user's rights leave
// them: nothing in an optional means the control is left as it is.
struct RegrasBotoesDetalhe {
    EstadoBotao fechar, cancelar, aprovar;
    std::optional<bool> modificar;
    std::optional<bool> descontoInclui, descontoAltera;
    std::optional<bool> mercadoFuturo;
    std::optional<bool> itemInclui, itemAltera, itemExclui;
    std::optional<bool> precoNegociadoEditavel, alteraPrecoNegociado;
    std::optional<bool> pagamentoIncluiExclui, pagamentoEditavel;
    // Adviser, producer, property and slaughter-responsible codes and searches.
    std::optional<bool> partes;
    // Shipping and slaughter dates.
    std::optional<bool> datas;
    // Slaughter type, "Pesar no Balanção", the negotiation radio, the currency.
    std::optional<bool> negociacao;
};

// AtivaBotoes of the order editor: the table of the states, then the lock
// of an order under approval. An unknown state leaves the state buttons and
// the table's controls as they are.
RegrasBotoesDetalhe regrasBotoesDetalhe(const EntradaBotoesDetalhe &entrada);

} // namespace purchase_orders
