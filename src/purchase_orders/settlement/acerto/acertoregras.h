#pragma once

// The rules of a settlement's payment lines, without windows.

#include <QString>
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

// The first field a payment line needs and lacks, in the editor's order:
// the payment form, the title species, the commitment (an account under the
// unified chart). A code counts as missing when empty or 0, as the editor
// treats it. Nothing when the line can be written.
struct CampoFaltando {
    QString coluna;   // CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO or CODIGO_EMPENHO
    QString mensagem; // what the user is told
};
std::optional<CampoFaltando> campoFaltando(const QVariant &formaPagamento, const QVariant &especieTitulo,
                                           const QVariant &empenho, bool planoContasUnificado);

} // namespace purchase_orders::settlement
