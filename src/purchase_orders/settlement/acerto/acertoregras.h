#pragma once

// The rules of a settlement's payment lines, without windows.

#include <QVariant>

#include <optional>

namespace purchase_orders::settlement {

// valor rounded to casas decimals, ties to the even neighbour.
double Redonda(unsigned casas, double valor);

// The commitment a payment line takes from its payment form: a transfer
// purchase always the company's transfer commitment; otherwise the term
// commitment for a form of more than 10 days, else the cash one.
struct EmpenhosConfigurados {
    QVariant transferencia; // PARAMETROS.EMPENHO_TRANSFERENCIA
    QVariant aPrazo;        // CONFIG_XARVO.EMPENHO_A_PRAZO
    QVariant aVista;        // CONFIG_XARVO.EMPENHO_A_VISTA
};
QVariant empenhoDaForma(bool compraTransferencia, const QVariant &diasForma, const EmpenhosConfigurados &empenhos);

// The value a line takes when its percentage is left: the share of the
// settlement's net value, only while no value was typed (empty or 0).
std::optional<double> valorPelaPercentagem(const QVariant &valorAtual, const QVariant &percentagem,
                                           double valorLiquido);

} // namespace purchase_orders::settlement
