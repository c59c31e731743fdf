/*
 * Answers the yes/no questions that decide what may be done with an order's slaughter lots, and
 * writes a lot's billing situation together with the purchase-limit balance. The existence checks
 * ask for a constant 1, so a null scalar means that no row matched. LancarLoteAbatePreco,
 * VerificaCurralNaoAlocado and ValidaLoteEncerrado show their own warning, which leaves the caller
 * only the answer to act on. Their answers point in different ways: true from
 * VerificaCurralNaoAlocado reports a problem, while true from the other two lets the operation go
 * on.
 */
#include "checagenslote.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

namespace purchase_orders::lotes {

using platform::ui::Messages;

// The receipt is tested before the existing lot, so an order with both gets only the receipt
// warning. The second warning tells the user to wait for the receipt, which would make no sense
// for an order already received.
bool LancarLoteAbatePreco(const QVariant &idOrdemCompraGado, QWidget *pai)
{
    auto &db = framework::DataBase();
    // The query starts from the receipt items, so a receipt header without items does not count as
    // received.
    if (!db.scalar(QStringLiteral("SELECT /*PRG# 3362*/ 1 FROM XARVO_PEC.ITEM_RECEBIMENTO_GADO I"
                                  "  JOIN XARVO_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO"
                                  " WHERE R.ID_ORDEM_COMPRA_GADO = $1 LIMIT 1"),
                   {idOrdemCompraGado})
             .isNull()) {
        Messages::warning(QStringLiteral("Esta Ordem de Compra já foi recebida.\rCaso deseje incluir um novo lote, "
                                         "faça através do programa \"Altera Escala do Abate\""),
                          pai, QStringLiteral("Atenção"));
        return false;
    }
    // The lot's situation is not looked at, so a cancelled lot blocks a new one just as an active
    // lot does.
    if (!db.scalar(QStringLiteral("SELECT /*PRG# 3362*/ 1 FROM XARVO_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = $1 LIMIT 1"),
                   {idOrdemCompraGado})
             .isNull()) {
        Messages::warning(QStringLiteral("Já existe um Lote Abate lançado para esta Ordem de Compra\rCaso deseje incluir "
                                         "um novo lote, somente será possível após o Recebimento do Gado, através do "
                                         "programa \"Altera Escala do Abate\""),
                          pai, QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

// True means that pens were found and the user was warned; false means there was nothing to
// report, and no message appears.
bool VerificaCurralNaoAlocado(const QVariant &idOrdemCompraGado, const QVariant &codigoEmpresa,
                              const QDateTime &dataAbate, QWidget *pai)
{
    platform::db::Query q(framework::DataBase());
    // Both sides of the day comparison are cast to date, so an order stored at 14:30 matches a
    // parameter of 00:00 on the same day. The owners and the farm are left joins, so a receipt
    // without them still lists its pens.
    q.setSql({"SELECT /*PRG# 3362*/ L.NUMERO_CURRAL || ' - ' || '( ' || E.DESCRICAO || ' )' AS CurralNaoAlocado",
              "  FROM XARVO_PEC.LOTE_ABATE_CURRAL L",
              "  JOIN XARVO_PEC.ITEM_RECEBIMENTO_GADO I ON I.ID_ITEM_RECEBIMENTO_GADO = L.ID_ITEM_RECEBIMENTO_GADO",
              "  JOIN XARVO_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO",
              "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO",
              "  LEFT JOIN XARVO_VEN.ENTIDADE EO ON EO.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO",
              "  LEFT JOIN XARVO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO",
              "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO",
              "  LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = R.ID_PROPRIEDADE_RURAL",
              " WHERE CAST(O.DATA_ABATE AS date) = CAST(:DATA_ABATE AS date)",
              "   AND L.ID_LOTE_ABATE IS NULL",
              "   AND O.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)",
              "   AND O.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
              " ORDER BY L.NUMERO_CURRAL"});
    q.setParam(QStringLiteral("DATA_ABATE"), dataAbate);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), idOrdemCompraGado);
    q.open();
    if (q.isEmpty())
        return false;
    QStringList currais;
    // One line per pen in pen-number order; pen 12 of a species described as X reads "12 - ( X )".
    for (q.first(); !q.eof(); q.next())
        currais << q.field(0).asString();
    Messages::warning(QStringLiteral("Atenção!\r\rExiste Curral não alocado para o Abate:\r") + currais.join(QLatin1Char('\r'))
                          + QStringLiteral("\r\rVerifique a Escala do Abate!"),
                      pai, QStringLiteral("Atenção"));
    return true;
}

// A lot counts as closed only when both the closing date and the closing user are filled in.
bool ValidaLoteEncerrado(const QVariant &idLoteAbate, QWidget *pai)
{
    const QVariant encerrado = framework::DataBase().scalar(
        QStringLiteral("SELECT /*PRG# 3362*/ DISTINCT 1 AS encerrado FROM XARVO_PEC.LOTE_ABATE"
                       " WHERE ID_LOTE_ABATE = $1 AND DATA_ENCERRAMENTO IS NOT NULL AND USUARIO_ENCERRAMENTO IS NOT NULL"),
        {idLoteAbate});
    // A null scalar converts to 0, so an unknown lot number is refused with the same warning as an
    // open lot.
    if (encerrado.toInt() != 1) {
        Messages::warning(QStringLiteral("Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi "
                                         "encerrado no Abate."),
                          pai, QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

// Cancelled settlements are filtered out by the query, so an order with only those, or with none,
// answers true.
bool despesaAcessoriaHabilitada(const QVariant &idOrdemCompraGado)
{
    return framework::DataBase()
        .scalar(QStringLiteral("SELECT /*PRG# 3362*/ 1 FROM XARVO_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = $1"
                               " AND CANCELADO = 0 LIMIT 1"),
                {idOrdemCompraGado})
        .isNull();
}

// Only the exact value 1 turns the limit on. With 1 and "PE" or "CA" the answer is false; with 1
// and another situation, even an empty one, it is true.
bool reprocessaAlcada(int ativaAlcadaCompra, const QString &situacaoOrdem)
{
    return ativaAlcadaCompra == 1 && situacaoOrdem != QLatin1String("PE") && situacaoOrdem != QLatin1String("CA");
}

void reprocessaSaldoAlcada(const QVariant &codigoEmpresa, const QVariant &idOrdemCompraGado)
{
    auto &db = framework::DataBase();
    platform::db::Transaction t(db);
    db.exec(QStringLiteral("SELECT XARVO_PEC.PKG_ALCADA_COMPRA_DIARIA_REPROCESSA_SALDO_PELA_OC($1, $2)"),
            {codigoEmpresa, idOrdemCompraGado});
    t.commit();
}

void gravaSituacaoLote(const QVariant &idLoteAbate, const QString &situacao, bool reprocessa,
                       const QVariant &codigoEmpresa, const QVariant &idOrdemCompraGado)
{
    auto &db = framework::DataBase();
    // This transaction spans both writes; the one opened inside reprocessaSaldoAlcada joins it, so
    // the balance is not committed on its own.
    platform::db::Transaction t(db);
    db.exec(QStringLiteral("UPDATE XARVO_PEC.LOTE_ABATE SET SITUACAO_LOTE_ABATE = $2 WHERE ID_LOTE_ABATE = $1"),
            {idLoteAbate, situacao});
    // The balance comes after the update, so that the recalculation already sees the lot's new
    // situation. The caller decides whether it runs; reprocessaAlcada holds the rule for that.
    if (reprocessa)
        reprocessaSaldoAlcada(codigoEmpresa, idOrdemCompraGado);
    t.commit();
}

} // namespace purchase_orders::lotes
