#include "acertoregras.h"

#include "platform/db/numeric.h"

namespace purchase_orders::settlement {

double Redonda(unsigned casas, double valor)
{
    return platform::db::roundHalfEven(valor, static_cast<int>(casas));
}

QVariant empenhoDaForma(bool compraTransferencia, const QVariant &diasForma, const EmpenhosConfigurados &empenhos)
{
    if (compraTransferencia)
        return empenhos.transferencia;
    if (!diasForma.isNull() && diasForma.toInt() > 10)
        return empenhos.aPrazo;
    return empenhos.aVista;
}

std::optional<double> valorPelaPercentagem(const QVariant &valorAtual, const QVariant &percentagem,
                                           double valorLiquido)
{
    if (!valorAtual.isNull() && valorAtual.toDouble() != 0)
        return std::nullopt;
    return Redonda(2, percentagem.toDouble() * valorLiquido / 100);
}

} // namespace purchase_orders::settlement
