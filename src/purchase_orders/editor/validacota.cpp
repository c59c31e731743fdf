/*
 * Checks the price rows of a lot one by one against the day's quota and the price releases, and
 * sets the situation of the order's items to match. The order's payment form and the reference day
 * are settled first, since both the quota and the release lookups depend on them. The first row
 * that fails ends the whole check through recusa, which does not return; the items become 'L' only
 * after the loop has gone through every row.
 */
#include "validacota.h"

#include "itensordem.h"

#include "database.h"

#include "platform/db/displayformat.h"
#include "platform/db/numeric.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

#include <optional>

using platform::db::Query;

namespace purchase_orders {

namespace {

QVariant campo(const Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).value();
}

// Rounding both sides first means that 10.00004 does not count as above 10.
bool acima(double a, double b)
{
    return platform::db::roundHalfEven(a, 4) > platform::db::roundHalfEven(b, 4);
}

QString preco(double valor)
{
    return platform::db::formatDisplay(valor, QStringLiteral("###,###0.00"));
}

// The refusal of a price: every item of the order waits for a release.
[[noreturn]] void recusa(const QVariant &ordem, const QString &mensagem)
{
    // The abort has to come last because it leaves the function: the items are marked before it,
    // and the remaining price rows are not examined.
    platform::ui::Messages::warning(mensagem);
    AtualizaSituacaoItens(ordem, QStringLiteral("A"));
    platform::ui::abortSilently();
}

} // namespace

void ValidaCotaOrdemCompra(Query &lotePrecos, const ContextoCota &c)
{
    // The use of releases is enough by itself to go on, whatever the method; the quota test inside
    // the loop then still depends on validarCotaOc.
    if (!(c.utilizaLiberacaoPreco == 1 || (c.validarCotaOc == 1 && c.metodoCota == QLatin1String("F"))))
        return;
    auto &db = framework::DataBase();
    const Query &o = *c.ordem;
    const QVariant ordem = campo(o, "Número Ordem Compra");

    // Folds the order's payment forms into one row of two flags; COALESCE turns the null of an
    // order without forms into 0.
    const auto formas = db.exec(QStringLiteral("SELECT COALESCE(max(CASE WHEN FORMA_PAGAMENTO = 'VI' THEN 1 END), 0),"
                                               "       COALESCE(max(CASE WHEN FORMA_PAGAMENTO = 'PR' THEN 1 END), 0)"
                                               "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                                               " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                                {ordem});
    const bool aVista = formas.value(0, 0).toInt() == 1;
    const bool aPrazo = formas.value(0, 1).toInt() == 1;
    if (!aVista && !aPrazo) {
        platform::ui::Messages::warning(
            QStringLiteral("É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!"));
        platform::ui::abortSilently();
    }
    // The same day selects the quota and the releases: the order's own date when
    // cotaAbateDataDigitacao is set, otherwise its slaughter date.
    const QVariant dia = c.cotaAbateDataDigitacao != 0 ? campo(o, "Data") : campo(o, "Data Abate");
    // An order with both forms is checked on cash terms, because VI takes precedence here and in
    // the choice of the quota price.
    const QString forma = aVista ? QStringLiteral("VI") : QStringLiteral("PR");

    for (lotePrecos.first(); !lotePrecos.eof(); lotePrecos.next()) {
        const QVariant especie = campo(lotePrecos, "ID_ESPECIE_GADO");
        const double original = campo(lotePrecos, "VALOR_UNITARIO_ORIGINAL").toDouble();
        const double unitario = campo(lotePrecos, "VALOR_UNITARIO").toDouble();
        const double calculado = campo(lotePrecos, "UNITARIO_CALCULADO").toDouble();
        // Stays 0 when the quota is not checked, so any positive unit price then counts as above
        // it and the release tests decide.
        double cota = 0;
        if (c.validarCotaOc == 1) {
            // If the company has several quotas for the day, the one with the highest id is used.
            const auto q = db.exec(QStringLiteral("SELECT IT.PRECO_AVISTA, IT.PRECO_APRAZO"
                                                  "  FROM XARVO_PEC.COTA_COMPRA_GADO C"
                                                  "  JOIN XARVO_PEC.ITEM_COTA_COMPRA_GADO IT"
                                                  "    ON IT.ID_COTA_COMPRA_GADO = C.ID_COTA_COMPRA_GADO"
                                                  " WHERE C.DATA = CAST($1 AS date) AND C.CODIGO_EMPRESA = $2"
                                                  "   AND IT.ID_ESPECIE_GADO = $3 AND IT.UF = $4"
                                                  " ORDER BY C.ID_COTA_COMPRA_GADO DESC LIMIT 1"),
                                   {dia, c.empresaLinha, especie, campo(o, "UF")});
            if (q.rowCount() == 0)
                recusa(ordem, QStringLiteral("Não Existe Cota Cadastrada para esta Data!"));
            cota = aVista ? q.value(0, 0).toDouble() : q.value(0, 1).toDouble();
            // The negotiated price is held to the quota before releases are read, so a release
            // does not lift this limit.
            if (acima(original, cota))
                recusa(ordem, QStringLiteral("O Valor Negociado Ultrapassa o valor da cota %1 !").arg(preco(cota)));
        }
        // Two sources of releases are merged and the highest id wins. Those of LIBERACAO_COTA must
        // match company, order, species, payment form and day; those of LOTE_ABATE_PRECO_LIBERADO
        // are tied to this price row alone.
        const auto liberacao = db.exec(
            QStringLiteral("SELECT VALOR_ARROBA_LIBERADO FROM ("
                           " SELECT L.ID_LIBERACAO_COTA AS ID, L.VALOR_ARROBA_LIBERADO FROM XARVO_PEC.LIBERACAO_COTA L"
                           "  WHERE L.CODIGO_EMPRESA = $1 AND L.ID_ORDEM_COMPRA_GADO = $2 AND L.ID_ESPECIE_GADO = $3"
                           "    AND L.FORMA_PAGAMENTO = $4 AND L.DATA_VENCIMENTO = CAST($5 AS date)"
                           " UNION ALL"
                           " SELECT P.ID_LOTE_ABATE_PRECO_LIBERADO, P.PRECO_LIBERADO FROM XARVO_PEC.LOTE_ABATE_PRECO_LIBERADO P"
                           "  WHERE P.ID_LOTE_ABATE_PRECO = $6) AS X"
                           " ORDER BY ID DESC LIMIT 1"),
            {c.empresaLinha, ordem, especie, forma, dia, campo(lotePrecos, "ID_LOTE_ABATE_PRECO")});
        const bool liberado = liberacao.rowCount() > 0;
        double liberadoValor = liberado ? liberacao.value(0, 0).toDouble() : 0;
        // A unit price no higher than the calculated one needs no release. With quota 10,
        // calculated 10 and unit price 10.5, the row is refused unless a release was found.
        if (acima(unitario, cota) && calculado < unitario && !liberado)
            recusa(ordem, QStringLiteral("É Necessário Fazer a Liberação de Preço para este Lote!"));
        // Reached without a release only when the unit price is within the quota. With quota 10,
        // calculated 9.5 and unit price 9.8 the limit becomes 10 and the row passes; left at 0,
        // the next test would refuse it.
        if (!liberado && calculado < unitario)
            liberadoValor = cota;
        if (acima(unitario, liberadoValor) && calculado < unitario)
            recusa(ordem, (aVista ? QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é ")
                                  : QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é "))
                              + preco(liberadoValor));
    }
    AtualizaSituacaoItens(ordem, QStringLiteral("L"));
}

} // namespace purchase_orders
