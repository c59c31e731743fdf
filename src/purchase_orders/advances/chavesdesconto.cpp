/*
 * Builds the search lists for the keys of a discount table and looks up the description of a code.
 * One table of names drives both, and the weight classification has its own statement because its
 * list depends on company and species.
 */
#include "chavesdesconto.h"

#include "globalroutines.h"

namespace purchase_orders {

namespace {

struct Chave {
    const char *tabela, *campo, *alias;
};

// The enum value is the index, so the rows must stay in the order of ChaveDesconto: Tipificacao is
// 2 and picks the TG row. A new key needs its row at the same position.
const Chave &dados(ChaveDesconto c)
{
    static const Chave tabela[] = {{"XARVO_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO", "EG"},
                                   {"XARVO_PEC.CLASSIFICACAO_PESAGEM", "ID_CLASSIFICACAO_PESAGEM", "CP"},
                                   {"XARVO_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", "TG"},
                                   {"XARVO_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", "QC"}};
    return tabela[static_cast<int>(c)];
}

} // namespace

QString sqlPesquisaChave(ChaveDesconto chave, const char *tag)
{
    const Chave &c = dados(chave);
    if (chave == ChaveDesconto::Classificacao)
        return QStringLiteral("SELECT /*PRG# %1*/ CP.ID_CLASSIFICACAO_PESAGEM \"Código\", CP.DESCRICAO \"Descrição\","
                              "       CP.PESO_INICIAL \"Peso Inicial\", CP.PESO_FINAL \"Peso Final\""
                              "  FROM XARVO_PEC.CLASSIFICACAO_PESAGEM CP"
                              " WHERE CP.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)"
                              "   AND (CAST(:ID_ESPECIE_GADO AS integer) = 0"
                              "        OR CP.ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS integer))"
                              " ORDER BY CP.DESCRICAO")
            .arg(QLatin1String(tag));
    // For Especie this becomes a select of EG.ID_ESPECIE_GADO and EG.DESCRICAO from
    // XARVO_PEC.ESPECIE_GADO EG, sorted by description.
    return QStringLiteral("SELECT /*PRG# %1*/ %2.%3 \"Código\", %2.DESCRICAO \"Descrição\" FROM %4 %2 ORDER BY %2.DESCRICAO")
        .arg(QLatin1String(tag), QLatin1String(c.alias), QLatin1String(c.campo), QLatin1String(c.tabela));
}

// Goes with sqlPesquisaChave(): the names here are the placeholders of the classification
// statement, and the other lists have none, hence the empty map. A null species becomes 0, which
// turns the species filter off.
QVariantMap parametrosPesquisa(ChaveDesconto chave, const QVariant &empresa, const QVariant &especie)
{
    if (chave != ChaveDesconto::Classificacao)
        return {};
    return {{QStringLiteral("CODIGO_EMPRESA"), empresa},
            {QStringLiteral("ID_ESPECIE_GADO"), especie.isNull() ? QVariant(0) : QVariant(especie.toLongLong())}};
}

QVariant descricaoChave(ChaveDesconto chave, const QVariant &codigo)
{
    const Chave &c = dados(chave);
    return framework::BuscaValor(QLatin1String(c.tabela), QStringLiteral("DESCRICAO"), QLatin1String(c.campo), QString(),
                                 codigo);
}

} // namespace purchase_orders
