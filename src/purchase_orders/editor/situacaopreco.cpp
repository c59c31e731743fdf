/*
 * Classifies an item's unit price, against a price table or against the quota of the day, and
 * returns a code with its text or a refusal. Both classifiers work on the values passed in and do
 * not touch the database. Their price comparisons all go through acima, so differences lost in
 * rounding to four decimals do not change the outcome.
 */
#include "situacaopreco.h"

#include "platform/db/displayformat.h"
#include "platform/db/numeric.h"

namespace purchase_orders {

namespace {

SituacaoPreco com(const QString &situacao)
{
    return {situacao, descricaoSituacaoItem(situacao), std::nullopt};
}

SituacaoPreco recusa(const QString &mensagem)
{
    // Code and text stay empty, so a caller has to look at recusa before it uses situacao.
    return {QString(), QString(), mensagem};
}

// Prices are compared as typed: to the fourth decimal of the unit price.
bool acima(double preco, double limite)
{
    return platform::db::roundHalfEven(preco, 4) > platform::db::roundHalfEven(limite, 4);
}

} // namespace

QString descricaoSituacaoItem(const QString &situacao)
{
    if (situacao == QLatin1String("O"))
        return QStringLiteral("Ok");
    if (situacao == QLatin1String("L"))
        return QStringLiteral("Liberado");
    if (situacao == QLatin1String("PO"))
        return QStringLiteral("Preço Ok");
    if (situacao == QLatin1String("DM"))
        return QStringLiteral("Preço Dentro da Margem");
    if (situacao == QLatin1String("AM"))
        return QStringLiteral("Preço Acima da Margem");
    // Codes not listed above end here, "A" and an empty code included.
    return QStringLiteral("Ag. Liberação");
}

SituacaoPreco situacaoPorTabela(double preco, double valorBase, double margem)
{
    // The order of the tests matters, as the first match wins: with base 10 and margin 0.5, 10
    // gives PO, 10.5 gives DM and 10.51 gives AM.
    if (!acima(preco, valorBase))
        return com(QStringLiteral("PO"));
    if (!acima(preco, valorBase + margem))
        return com(QStringLiteral("DM"));
    return com(QStringLiteral("AM"));
}

SituacaoPreco situacaoPorCota(const CotaDoDia &cota, const QString &metodo, const QString &formaPagamento,
                              double preco)
{
    const bool aVista = formaPagamento == QLatin1String("VI");
    // A release replaces the quota price as the limit of its payment form, even when it is the
    // lower of the two.
    const double limiteAvista = cota.liberadoAvista.value_or(cota.precoAvista);
    const double limiteAprazo = cota.liberadoAprazo.value_or(cota.precoAprazo);
    const double limite = aVista ? limiteAvista : limiteAprazo;
    const double precoCota = aVista ? cota.precoAvista : cota.precoAprazo;
    // With a quota price of 10 and a release of 11, 10.5 gives L and 10 gives O. The value is used
    // only once the limit tests below have passed.
    const QString situacaoDentro = acima(preco, precoCota) ? QStringLiteral("L") : QStringLiteral("O");

    if (metodo != QLatin1String("G")) {
        // Without a quota the item waits even if a release exists.
        if (!cota.existe || acima(preco, limite))
            return com(QStringLiteral("A"));
        return com(situacaoDentro);
    }
    if (!cota.existe)
        return recusa(QStringLiteral("Não existe Cota para esta data! "));
    if (acima(preco, limite))
        return recusa((aVista ? QStringLiteral("Valor ultrapassa a Cota! O Valor à Vista permitido é ")
                              : QStringLiteral("Valor ultrapassa a Cota! O Valor à Prazo permitido é "))
                      + platform::db::formatDisplay(limite, QStringLiteral("###,###0.00")));
    return com(situacaoDentro);
}

} // namespace purchase_orders
