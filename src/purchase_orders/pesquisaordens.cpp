/*
 * Turns one set of search values into query parameters, so the same object can be applied to the
 * orders query and the totals query and both filter alike.
 */
#include "pesquisaordens.h"

#include "platform/db/query.h"

namespace purchase_orders {

PesquisaOrdens PesquisaOrdens::doPlanejador(int empresa, int linha, const QDate &dataBase)
{
    PesquisaOrdens p;
    p.empresa = empresa;
    p.linha = linha;
    // A base of 15 March gives 1 to 29 March; an invalid base date leaves both limits invalid.
    p.dataInicio = dataBase.addDays(-14);
    p.dataFim = dataBase.addDays(14);
    return p;
}

// Sets every parameter, even those at 0, so a reused query keeps no filter from an earlier search;
// running it is left to the caller.
void PesquisaOrdens::aplicar(platform::db::Query &query) const
{
    query.setParam(QStringLiteral("EMPRESA"), empresa);
    query.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    query.setParam(QStringLiteral("ASSESSOR"), assessor);
    query.setParam(QStringLiteral("PROPRIETARIO"), proprietario);
    query.setParam(QStringLiteral("PROPRIETARIO_NOTA"), proprietarioNota ? 1 : 0);
    query.setParam(QStringLiteral("ID_ESPECIE_GADO"), especie);
    query.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
    query.setParam(QStringLiteral("ORDEM_COMPRA"), porCompra ? 1 : 0);
    query.setParam(QStringLiteral("ABATE"), porAbate ? 1 : 0);
    query.setParam(QStringLiteral("FECHAMENTO"), porFechamento ? 1 : 0);
    query.setParam(QStringLiteral("EMISSAO"), porEmissao ? 1 : 0);
    query.setParam(QStringLiteral("DATA_INICIO"), dataInicio);
    query.setParam(QStringLiteral("DATA_FIM"), dataFim);
    // value() gives an empty string past the end of a shorter list; entries after the sixth are
    // ignored.
    for (int i = 0; i < 6; ++i)
        query.setParam(QStringLiteral("SITUACAO%1").arg(i + 1), situacoes.value(i));
}

} // namespace purchase_orders
