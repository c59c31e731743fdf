/*
 * Checks the typed numbers of dead animals of a lot against its stored weighings and pens.
 * leDadosMortos gathers all the stored figures in one query, and validaMortos compares them
 * without touching the database, returning the message of the first failed check.
 */
#include "validamortos.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace purchase_orders::weighing {

namespace {

bool semValor(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0;
}

} // namespace

DadosMortos leDadosMortos(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa)
{
    // The company code is made into a one-row table and the parameters are left-joined to it, so a
    // row comes back even for a company without parameters. Its typifications are then null and
    // both weighing counts 0, because nothing equals null.
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT P.TIPIFICACAO_MORTOS, P.TIPIFICACAO_SEQUESTRO,"
                       "       (SELECT count(*) FROM XARVO_PEC.CARCACA_PESAGEM W"
                       "         WHERE W.ID_LOTE_ABATE = $1 AND W.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_MORTOS),"
                       "       (SELECT count(*) FROM XARVO_PEC.CARCACA_PESAGEM W"
                       "         WHERE W.ID_LOTE_ABATE = $1 AND W.ID_TIPIFICACAO_GADO = P.TIPIFICACAO_SEQUESTRO),"
                       "       (SELECT COALESCE(sum(COALESCE(C.QUANTIDADE_MORTO, 0) + COALESCE(C.QUANTIDADE, 0)), 0)"
                       "          FROM XARVO_PEC.LOTE_ABATE_CURRAL C WHERE C.ID_LOTE_ABATE = $1)"
                       "  FROM (SELECT CAST($2 AS integer) AS CODIGO_EMPRESA) E"
                       "  LEFT JOIN XARVO_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
        {idLote, codigoEmpresa});
    DadosMortos d;
    d.tipificacaoMortos = r.value(0, 0);
    d.tipificacaoSequestro = r.value(0, 1);
    d.qtdeMortosViagem = r.value(0, 2).toInt();
    d.qtdeMortosSequestro = r.value(0, 3).toInt();
    d.qtdeRecebida = r.value(0, 4).toInt();
    return d;
}

std::optional<QString> validaMortos(const DadosMortos &d, int mortosViagem, int mortosSequestro, int pesadas)
{
    // The typifications are tested before the counts: without them the stored counts are 0, and a
    // typed 2 would be reported as a mismatch instead of as the missing parameter.
    if (semValor(d.tipificacaoMortos))
        return QStringLiteral("Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos "
                              "Parametros de Compra Gado! Verifique!");
    if (semValor(d.tipificacaoSequestro))
        return QStringLiteral("Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos "
                              "Parametros de Compra Gado! Verifique!");
    if (mortosSequestro != d.qtdeMortosSequestro)
        return QStringLiteral("\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens "
                              "cadastradas para este Lote! Verifique!");
    if (mortosViagem != d.qtdeMortosViagem)
        return QStringLiteral("\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens "
                              "cadastradas para este Lote! Verifique!");
    // Equal numbers pass: with 50 heads received, 50 weighed are accepted and 51 are refused.
    if (d.qtdeRecebida < pesadas)
        return QStringLiteral("\"Operação não permitida! Quantidade de animais Pesadas(%1) ultrapassou a quantidade "
                              "Recebida(%2)!")
            .arg(pesadas)
            .arg(d.qtdeRecebida);
    return std::nullopt;
}

} // namespace purchase_orders::weighing
