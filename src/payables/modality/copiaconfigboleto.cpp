/*
 * Counts and copies the bar-code layout rows of a bank, limited to the chosen TIPO values. Both
 * functions turn the flags into one array parameter, so the count, the delete and the insert
 * select by the same rule.
 */
#include "copiaconfigboleto.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace modalidade {

namespace {

// The TIPO values chosen, as a bound array.
QString tiposComoArray(TiposLeiaute tipos)
{
    // Both flags give {0,1}, the typed line alone gives {1} and no flag gives {}, which matches no
    // row: the count is then 0 and a copy changes nothing.
    QStringList t;
    if (tipos.codigoBarra)
        t << QStringLiteral("0");
    if (tipos.linhaDigitavel)
        t << QStringLiteral("1");
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

int QuantidadeConfigBoleto(platform::db::Session &sessao, int banco, TiposLeiaute tipos)
{
    return sessao
        .scalar(QStringLiteral("SELECT /*PRG #6018 */ COUNT(*) FROM xarvo_fin.config_boleto"
                               " WHERE codigo_banco = $1 AND tipo = ANY (CAST($2 AS integer[]))"),
                {banco, tiposComoArray(tipos)})
        .toInt();
}

int CopiaConfigBoleto(platform::db::Session &sessao, int origem, int destino, TiposLeiaute tipos)
{
    platform::db::Transaction transacao(sessao);
    const QString escolhidos = tiposComoArray(tipos);
    // The delete has to come before the insert, or it would remove the fresh copies as well. For
    // the same reason origem must be another bank than destino.
    sessao.exec(QStringLiteral("DELETE /*PRG #6018 */ FROM xarvo_fin.config_boleto"
                               " WHERE codigo_banco = $1 AND tipo = ANY (CAST($2 AS integer[]))"),
                {destino, escolhidos});
    const int copiadas = int(sessao
                                 .exec(QStringLiteral("INSERT /*PRG #6018 */ INTO xarvo_fin.config_boleto"
                                                      " (codigo_banco, ordem, nome_campo, posicao, tamanho, descricao, tipo)"
                                                      " SELECT $1, ordem, nome_campo, posicao, tamanho, descricao, tipo"
                                                      "   FROM xarvo_fin.config_boleto"
                                                      "  WHERE codigo_banco = $2 AND tipo = ANY (CAST($3 AS integer[]))"
                                                      "  ORDER BY tipo, ordem"),
                                       {destino, origem, escolhidos})
                                 .affectedRows());
    // Reached once both statements have run; an exception in either one leaves the function before
    // the commit.
    transacao.commit();
    return copiadas;
}

} // namespace modalidade
