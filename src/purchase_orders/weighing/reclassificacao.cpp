/*
 * Writes the corrected weighings of a lot and closes its weighing through database routines. Both
 * writing functions do all their work in one transaction and commit as the last step, so an
 * exception on the way leaves nothing committed. The confirmation classifies and updates row by
 * row first, because the bonus, release and closing routines run for the whole lot afterwards.
 */
#include "reclassificacao.h"

#include "geracaopesagem.h"
#include "recusa.h"

#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace purchase_orders::weighing {

LoteReclassificacao leLoteReclassificacao(platform::db::Session &db, const QVariant &idLote)
{
    // The join is an inner one, so a lot whose order is missing gives no row and is also reported
    // as not found.
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT O.CODIGO_EMPRESA, L.DATA_ENCERRAMENTO FROM XARVO_PEC.LOTE_ABATE L"
                       "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                       " WHERE L.ID_LOTE_ABATE = $1"),
        {idLote});
    if (r.rowCount() == 0)
        throw Recusa(QStringLiteral("Lote de abate %1 não encontrado.").arg(idLote.toString()));
    return {r.value(0, 0), r.value(0, 1)};
}

void confirmaReclassificacao(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa,
                             const std::vector<PesagemReclassificada> &pesagens)
{
    platform::db::Transaction tx(db);
    // Replication mode covers only the row updates below; it is switched off before the lot
    // routines are called.
    db.exec(QStringLiteral("SELECT xarvo.pkg_rpl_enable_replication_mode()"));
    for (const PesagemReclassificada &p : pesagens) {
        // Both ends of a weight band count. With bands 100 to 200 and 200 to 300, a weight of 200
        // fits both and the ordering picks the band starting at 100. A null species or company
        // matches no row and ends in the refusal below.
        const QVariant classificacao = db.scalar(
            QStringLiteral("SELECT ID_CLASSIFICACAO_PESAGEM FROM XARVO_PEC.CLASSIFICACAO_PESAGEM"
                           " WHERE $1 BETWEEN PESO_INICIAL AND PESO_FINAL AND ATIVO = 1"
                           "   AND ID_ESPECIE_GADO = $2 AND CODIGO_EMPRESA = $3"
                           " ORDER BY PESO_INICIAL, ID_CLASSIFICACAO_PESAGEM LIMIT 1"),
            {p.pesoTotal, p.especie, codigoEmpresa});
        if (classificacao.isNull())
            throw Recusa(mensagemSemClassificacao(p.descricaoEspecie, p.pesoTotal, codigoEmpresa));
        db.exec(QStringLiteral("UPDATE XARVO_PEC.CARCACA_PESAGEM SET ID_CLASSIFICACAO_PESAGEM = $2,"
                               "       ID_QUALIDADE_CARCACA = $3, ID_TIPIFICACAO_GADO = $4, ID_ESPECIE_GADO = $5,"
                               "       ID_TIPIFICACAO_GADO_B = $6, ID_QUALIDADE_CARCACA_B = $7, MODIFICADO = 1"
                               " WHERE ID_CARCACA_PESAGEM = $1"),
                {p.id, classificacao, p.qualidadeA, p.tipificacaoA, p.especie, p.tipificacaoB, p.qualidadeB});
        // The slaughter record is found by the weighing's id. Its parameters come in another order
        // than in the update above, with both qualities ahead of the typifications.
        db.exec(QStringLiteral("UPDATE XARVO_PEC.REGISTRO_ABATE SET ID_ESPECIE = $2, ID_QUALIDADE = $3,"
                               "       ID_QUALIDADE_B = $4, ID_TIPIFICACAO = $5, ID_TIPIFICACAO_B = $6"
                               " WHERE ID_CARCACA_PESAGEM = $1"),
                {p.id, p.especie, p.qualidadeA, p.qualidadeB, p.tipificacaoA, p.tipificacaoB});
    }
    db.exec(QStringLiteral("SELECT xarvo.pkg_rpl_disable_replication_mode()"));
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_carcaca_pesagem_atualiza_bonus_tipificacao($1, $2),"
                           "       xarvo_pec.pkg_lote_abate_liberar_pesagem($1, $2)"),
            {idLote, codigoEmpresa});
    // A separate statement, so that the closing starts after the bonuses and the release are done.
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_encerrar_pesagem($1, $2)"), {idLote, codigoEmpresa});
    tx.commit();
}

// Unlike the confirmation, this neither touches the weighings nor releases them for pricing.
void encerraPesagem(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa)
{
    platform::db::Transaction tx(db);
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_carcaca_pesagem_atualiza_bonus_tipificacao($1, $2)"),
            {idLote, codigoEmpresa});
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_encerrar_pesagem($1, $2)"), {idLote, codigoEmpresa});
    tx.commit();
}

} // namespace purchase_orders::weighing
