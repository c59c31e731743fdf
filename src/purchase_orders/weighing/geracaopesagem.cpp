/*
 * Generates the carcass weighings of a slaughter lot and can take a run back. A run locks the lot,
 * settles its mode from what the lot already holds, draws and classifies one weighing per head,
 * marks part of them with a quality and commits all of it together. It returns an ExecucaoGeracao,
 * which is all the undo has to go on: the inserted ids, the former values of overwritten rows and
 * the text of each row as the run left it. The undo compares that text with the table before it
 * touches anything. One column list, Colunas, fixes the order of values in the reads, the writes
 * and the restore.
 */
#include "geracaopesagem.h"

#include "recusa.h"

#include "platform/db/displayformat.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QStringList>

#include <algorithm>

using platform::db::Result;
using platform::db::Session;

namespace purchase_orders::weighing {

namespace {

// The columns a run writes, in the order the prior values are kept.
const QString Colunas = QStringLiteral("id_classificacao_pesagem, carcaca1, carcaca2, peso1, peso2,"
                                       " id_qualidade_carcaca, id_tipificacao_gado, id_especie_gado, origem, modificado");

// Joins the ids with commas so that a whole list travels as one text parameter; the queries split
// it again with string_to_array. Ids 4, 7 and 9 become "4,7,9".
QString listaIds(const std::vector<int> &ids)
{
    QStringList texto;
    for (int id : ids)
        texto << QString::number(id);
    return texto.join(QLatin1Char(','));
}

// Maps each id to the text PostgreSQL gives for the row of Colunas. Two texts are compared for
// equality and never parsed, so both sides must be built from the same columns in the same order,
// as desfazGeracao does.
std::map<int, QString> assinaturas(Session &db, const std::vector<int> &ids)
{
    std::map<int, QString> linhas;
    // An empty list needs no query; the result is an empty map.
    if (ids.empty())
        return linhas;
    const Result r = db.exec(QStringLiteral("SELECT id_carcaca_pesagem, ROW(%1)::text FROM xarvo_pec.carcaca_pesagem"
                                            " WHERE id_carcaca_pesagem = ANY (string_to_array($1, ',')::integer[])")
                                 .arg(Colunas),
                             {listaIds(ids)});
    for (int i = 0; i < r.rowCount(); ++i)
        linhas[r.value(i, 0).toInt()] = r.value(i, 1).toString();
    return linhas;
}

struct Lote {
    QVariant empresa;
    QVariant dataInicio;
};

// Takes the row lock that makes runs and undos of the same lot wait for each other. FOR UPDATE OF
// l locks the lot only, not the purchase order joined for its company. The lock lasts until the
// transaction ends, so the caller must have opened one first.
Lote travaLote(Session &db, int idLote)
{
    const Result r = db.exec(QStringLiteral("SELECT o.codigo_empresa, l.data_inicio"
                                            "  FROM xarvo_pec.lote_abate l"
                                            "  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"
                                            " WHERE l.id_lote_abate = $1 FOR UPDATE OF l"),
                             {idLote});
    if (r.rowCount() == 0)
        throw Recusa(QStringLiteral("Lote de abate %1 não encontrado.").arg(idLote));
    return {r.value(0, 0), r.value(0, 1)};
}

} // namespace

QString mensagemSemClassificacao(const QString &especie, double peso, const QVariant &empresa)
{
    // Twelve significant digits in 'g' format drop trailing zeros, and the point becomes a comma:
    // 245.50 is shown as 245,5.
    return QStringLiteral("Atenção! Classificação Pesagem não localizada! Espécie: ") + especie
        + QStringLiteral(" Peso: ") + QString::number(peso, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','))
        + QStringLiteral(" Empresa: ") + empresa.toString();
}

PesagensDoLote lePesagensDoLote(Session &db, int idLote)
{
    // An aggregate without GROUP BY gives one row even for a lot without weighings, so row 0 can
    // be read unchecked; COALESCE turns the null minimum and maxima of that case into 0.
    const Result r = db.exec(QStringLiteral("SELECT count(*), COALESCE(min(id_carcaca_pesagem), 0),"
                                            "       COALESCE(max(id_carcaca_pesagem), 0), COALESCE(max(carcaca1), 0),"
                                            "       COALESCE(max(carcaca2), 0), count(*) FILTER (WHERE origem <> 'M')"
                                            "  FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"),
                             {idLote});
    PesagensDoLote p;
    p.quantidade = r.value(0, 0).toInt();
    p.primeira = r.value(0, 1).toInt();
    p.ultima = r.value(0, 2).toInt();
    p.ultimaCarcaca1 = r.value(0, 3).toInt();
    p.ultimaCarcaca2 = r.value(0, 4).toInt();
    p.naoGeradas = r.value(0, 5).toInt();
    return p;
}

// Each Recusa is thrown before the commit at the end, so heads already written by the loop go away
// with the transaction. The lot is locked first, and the counts that decide mode and limits are
// read only after that.
ExecucaoGeracao executaGeracao(Session &db, const PedidoGeracao &pedido, const Sorteio &sorteio)
{
    platform::db::Transaction tx(db);
    ExecucaoGeracao execucao;
    execucao.idLote = pedido.idLote;
    const Lote lote = travaLote(db, pedido.idLote);
    const PesagensDoLote existentes = lePesagensDoLote(db, pedido.idLote);
    // An empty lot has nothing to overwrite or add to, so the requested mode is replaced by Nova;
    // the checks and the numbering below use this mode, not the requested one.
    const ModoGeracao modo = existentes.quantidade == 0 ? ModoGeracao::Nova : pedido.modo;
    if (excedeCabecas(modo, pedido.cabecas, existentes.quantidade, pedido.quantidadePrevista))
        throw Recusa(QStringLiteral("Valor ultrapassa a Quantidade de Cabeças existente no Lote!"));
    if (modo == ModoGeracao::Sobrepoe && existentes.naoGeradas > 0)
        throw Recusa(QStringLiteral("Existem pesagens da balança neste Lote! Somente pesagens geradas podem ser "
                                    "substituídas."));
    // The start is written only when the lot has none. The flag and the value are both kept, as
    // the undo clears the date only if this run set it.
    if (lote.dataInicio.isNull()) {
        db.exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET data_inicio = $2 WHERE id_lote_abate = $1"),
                {pedido.idLote, pedido.dataInicio});
        execucao.definiuDataInicio = true;
        execucao.dataInicio = pedido.dataInicio;
    }

    // The weighings an overwrite writes over, in id order, with their former values.
    std::vector<int> sobrepor;
    // Holds the last carcass number used. Each head takes the next two, one per band, so from 0
    // the first head gets 1 and 2 and the second 3 and 4.
    int numeroCarcaca = 0;
    if (modo == ModoGeracao::Sobrepoe) {
        // The rows are locked as they are read, so the former values kept for the undo are still
        // the current ones when the loop writes over them.
        const Result r = db.exec(QStringLiteral("SELECT id_carcaca_pesagem, %1 FROM xarvo_pec.carcaca_pesagem"
                                                " WHERE id_lote_abate = $1 ORDER BY id_carcaca_pesagem FOR UPDATE")
                                     .arg(Colunas),
                                 {pedido.idLote});
        for (int i = 0; i < r.rowCount(); ++i) {
            const int id = r.value(i, 0).toInt();
            sobrepor.push_back(id);
            QVariantList valores;
            // Starts at 1 to skip the id, leaving the values in the order of Colunas, which is the
            // order the undo binds them in.
            for (int c = 1; c < r.columnCount(); ++c)
                valores << r.value(i, c);
            execucao.anteriores[id] = valores;
        }
        // Steps back one pair so that the first head reuses the numbers of the lowest id: with 7
        // and 8 there, it starts from 6 and gives 7 and 8 again. Row 0 exists because this mode is
        // kept only for a lot that has weighings.
        numeroCarcaca = std::max(r.value(0, 2).toInt(), r.value(0, 3).toInt()) - 2;
    } else if (modo == ModoGeracao::Adiciona) {
        // Continues after the higher of the two bands: with maxima 11 and 12 the next head gets 13
        // and 14.
        numeroCarcaca = std::max(existentes.ultimaCarcaca1, existentes.ultimaCarcaca2);
    }

    const QString especie = db.scalar(QStringLiteral("SELECT descricao FROM xarvo_pec.especie_gado"
                                                     " WHERE id_especie_gado = $1"),
                                      {pedido.especie})
                                .toString();
    // Ids written by this run, inserted or overwritten; the quality marking and the final row
    // texts are limited to them.
    std::vector<int> daExecucao;
    for (int cabeca = 0; cabeca < pedido.cabecas; ++cabeca) {
        const PesagemSorteada p = sorteiaPesagem(pedido.media, pedido.cabecas, sorteio);
        // BETWEEN includes both ends, so a total on a shared limit fits two ranges. The ordering
        // settles it: with ranges 180 to 210 and 210 to 240, a total of 210 takes the first.
        const QVariant classificacao = db.scalar(
            QStringLiteral("SELECT id_classificacao_pesagem FROM xarvo_pec.classificacao_pesagem"
                           " WHERE $1 BETWEEN peso_inicial AND peso_final AND id_especie_gado = $2 AND ativo = 1"
                           "   AND codigo_empresa = $3"
                           " ORDER BY peso_inicial, id_classificacao_pesagem LIMIT 1"),
            {p.totalClassificacao, pedido.especie, lote.empresa});
        if (classificacao.isNull())
            throw Recusa(mensagemSemClassificacao(especie, p.totalClassificacao, lote.empresa));
        const int carcaca1 = ++numeroCarcaca;
        const int carcaca2 = ++numeroCarcaca;
        // These eight values fill $2 to $9 in both statements below; only $1 differs, being the
        // weighing's id in the update and the lot's id in the insert. Changing the order here
        // means changing both.
        const QVariantList valores{classificacao, carcaca1, carcaca2, p.peso1, p.peso2,
                                   QualidadeGerada, TipificacaoGerada, pedido.especie};
        // Existing rows are used up first and the remaining heads are inserted: 10 heads over 8
        // weighings give 8 updates and 2 inserts. In the other modes the list is empty and each
        // head is inserted.
        if (cabeca < static_cast<int>(sobrepor.size())) {
            const int id = sobrepor[cabeca];
            db.exec(QStringLiteral("UPDATE xarvo_pec.carcaca_pesagem"
                                   "   SET id_classificacao_pesagem = $2, carcaca1 = $3, carcaca2 = $4, peso1 = $5,"
                                   "       peso2 = $6, id_qualidade_carcaca = $7, id_tipificacao_gado = $8,"
                                   "       id_especie_gado = $9, origem = 'M', modificado = 0"
                                   " WHERE id_carcaca_pesagem = $1"),
                    QVariantList{id} + valores);
            daExecucao.push_back(id);
        } else {
            const Result r = db.exec(
                QStringLiteral("INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, %1)"
                               " VALUES (nextval('xarvo_pec.sq_carcaca_pesagem'), $1, $2, $3, $4, $5, $6, $7, $8, $9,"
                               "         'M', 0)"
                               " RETURNING id_carcaca_pesagem")
                    .arg(Colunas),
                QVariantList{pedido.idLote} + valores);
            const int id = r.value(0, 0).toInt();
            execucao.inseridas.push_back(id);
            daExecucao.push_back(id);
        }
    }
    // The run's weighings no longer covered by an overwrite keep their values.
    for (auto it = execucao.anteriores.begin(); it != execucao.anteriores.end();) {
        // With 5 heads over 8 weighings, 3 entries are dropped here. The undo restores whatever
        // this map holds, and its change check does not cover rows outside the run, so keeping
        // them could revert later edits.
        if (std::find(daExecucao.begin(), daExecucao.end(), it->first) == daExecucao.end())
            it = execucao.anteriores.erase(it);
        else
            ++it;
    }

    // Quality marking: the lightest band B first, among the run's weighings only.
    const int marcar = quantidadeComQualidade(pedido.cabecas);
    if (marcar > 0 && !daExecucao.empty()) {
        const Result qualidades = db.exec(QStringLiteral("SELECT id_qualidade_carcaca FROM xarvo_pec.qualidade_carcaca"
                                                         " WHERE id_qualidade_carcaca <> $1"
                                                         " ORDER BY id_qualidade_carcaca"),
                                          {QualidadeGerada});
        // Ties on the band B weight are settled by id, so the same weights give the same choice.
        const Result leves = db.exec(QStringLiteral("SELECT id_carcaca_pesagem FROM xarvo_pec.carcaca_pesagem"
                                                    " WHERE id_carcaca_pesagem = ANY (string_to_array($1, ',')::integer[])"
                                                    " ORDER BY peso2, id_carcaca_pesagem LIMIT $2"),
                                     {listaIds(daExecucao), marcar});
        for (int i = 0; i < leves.rowCount() && qualidades.rowCount() > 0; ++i) {
            // The lightest weighing gets the lowest quality id, the next one the following id, and
            // the last id repeats once the list runs out: five weighings and qualities 2, 3, 4
            // give 2, 3, 4, 4, 4.
            const QVariant qualidade = qualidades.value(std::min(i, qualidades.rowCount() - 1), 0);
            db.exec(QStringLiteral("UPDATE xarvo_pec.carcaca_pesagem SET id_qualidade_carcaca = $2,"
                                   "       id_tipificacao_gado = $3 WHERE id_carcaca_pesagem = $1"),
                    {leves.value(i, 0), qualidade, TipificacaoGerada});
            ++execucao.marcadasComQualidade;
        }
    }
    // Must come after the quality marking. Texts taken earlier would differ from the marked rows,
    // and the undo would refuse a run nobody had touched.
    execucao.gravadas = assinaturas(db, daExecucao);
    tx.commit();
    return execucao;
}

// All or nothing: the lot and the run's rows are locked and compared before the first write, so a
// refusal leaves the table as it was.
void desfazGeracao(Session &db, const ExecucaoGeracao &execucao)
{
    platform::db::Transaction tx(db);
    travaLote(db, execucao.idLote);
    std::vector<int> ids;
    for (const auto &[id, texto] : execucao.gravadas)
        ids.push_back(id);
    // Builds the same text as assinaturas, but with FOR UPDATE, so no row can change between the
    // comparison and the restore.
    const Result r = db.exec(QStringLiteral("SELECT id_carcaca_pesagem, ROW(%1)::text FROM xarvo_pec.carcaca_pesagem"
                                            " WHERE id_carcaca_pesagem = ANY (string_to_array($1, ',')::integer[])"
                                            " FOR UPDATE")
                                 .arg(Colunas),
                             {listaIds(ids)});
    std::map<int, QString> atuais;
    for (int i = 0; i < r.rowCount(); ++i)
        atuais[r.value(i, 0).toInt()] = r.value(i, 1).toString();
    // Comparing whole maps catches both cases at once: an edited row has another text, and a
    // deleted one is absent from atuais. A change to a column outside Colunas is not noticed.
    if (atuais != execucao.gravadas)
        throw Recusa(QStringLiteral("As pesagens geradas foram alteradas depois da geração. O processo não pode ser "
                                    "desfeito."));
    for (int id : execucao.inseridas)
        db.exec(QStringLiteral("DELETE FROM xarvo_pec.carcaca_pesagem WHERE id_carcaca_pesagem = $1"), {id});
    // The ten kept values fill $2 to $11, including the former origin and modified mark, which the
    // run had set to 'M' and 0.
    for (const auto &[id, valores] : execucao.anteriores)
        db.exec(QStringLiteral("UPDATE xarvo_pec.carcaca_pesagem"
                               "   SET id_classificacao_pesagem = $2, carcaca1 = $3, carcaca2 = $4, peso1 = $5,"
                               "       peso2 = $6, id_qualidade_carcaca = $7, id_tipificacao_gado = $8,"
                               "       id_especie_gado = $9, origem = $10, modificado = $11"
                               " WHERE id_carcaca_pesagem = $1"),
                QVariantList{id} + valores);
    // The date is part of the condition, so a start that was changed after the run stays.
    if (execucao.definiuDataInicio)
        db.exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET data_inicio = NULL"
                               " WHERE id_lote_abate = $1 AND data_inicio = $2"),
                {execucao.idLote, execucao.dataInicio});
    tx.commit();
}

} // namespace purchase_orders::weighing
