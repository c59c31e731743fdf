/*
 * Pure decisions for a settlement's payment lines: which commitment a payment form leads to, what
 * value a percentage yields and which required code is still absent. The functions keep no state
 * and touch no window or query, so an answer depends on the arguments alone.
 */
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
    // A form of exactly 10 days still takes the cash commitment, as does one whose term is null.
    if (!diasForma.isNull() && diasForma.toInt() > 10)
        return empenhos.aPrazo;
    return empenhos.aVista;
}

std::optional<double> valorPelaPercentagem(const QVariant &valorAtual, const QVariant &percentagem,
                                           double valorLiquido)
{
    // A typed value wins over the percentage; nullopt tells the caller to leave the field as it
    // is.
    if (!valorAtual.isNull() && valorAtual.toDouble() != 0)
        return std::nullopt;
    // 12.5 percent of 1000.00 gives 125.00, and a null percentage reads as 0 and gives 0.
    return Redonda(2, percentagem.toDouble() * valorLiquido / 100);
}

namespace {

bool codigoVazio(const QVariant &v)
{
    if (v.isNull())
        return true;
    const QString texto = v.toString().trimmed();
    if (texto.isEmpty())
        return true;
    // Text that is no number, such as "A1", counts as filled in, while "0" and "0.00" count as
    // empty.
    bool numero = false;
    const double n = texto.toDouble(&numero);
    return numero && n == 0;
}

} // namespace

std::optional<CampoFaltando> campoFaltando(const QVariant &formaPagamento, const QVariant &especieTitulo,
                                           const QVariant &empenho, bool planoContasUnificado)
{
    if (codigoVazio(formaPagamento))
        return CampoFaltando{QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QStringLiteral("Informe a Forma de Pagamento!")};
    if (codigoVazio(especieTitulo))
        return CampoFaltando{QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("Informe a Espécie do Título!")};
    if (codigoVazio(empenho))
        return CampoFaltando{QStringLiteral("CODIGO_EMPENHO"), planoContasUnificado
                                                                   ? QStringLiteral("Informe a Conta Contábil!")
                                                                   : QStringLiteral("Informe o Empenho!")};
    return std::nullopt;
}

} // namespace purchase_orders::settlement
