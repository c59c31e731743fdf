/*
 * Releases a slaughter lot of a purchase order for billing, or takes the release back, after the
 * checks that may forbid it. The click handler posts the price row being typed and calls the
 * release or the undo. The release checks pens and lot closing, asks the user, then opens a
 * transaction in which the pending prices are written, the remaining rules are checked with SQL
 * against them and a database function does the release. A refusal shows its message and leaves by
 * a silent abort, while answering no is an ordinary return value. Callbacks in the context can
 * replace the pen and closing checks and add a quota check.
 */
#include "liberacaofaturamento.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include <QStringList>

using platform::db::Result;
using platform::db::Session;
using platform::ui::Messages;

namespace purchase_orders::weighing {

namespace {

const QString Atencao = QStringLiteral("Atenção");

// Adds the closing line shared by most refusals; '\r' is the line break used in these messages.
QString interrompido(const QString &texto)
{
    return texto + QStringLiteral("\rProcesso Interrompido");
}

// Posts a price row being typed without writing it: the data set's own
// after-post (which writes a posted row at once) is held off, so the row
// stays pending until the release's transaction applies it.
void postaSemGravar(platform::db::Query *precos)
{
    // The price data set is optional: without one, or with a closed one, there is no typed row to
    // post.
    if (!precos || !precos->isActive())
        return;
    // Only a row being edited or inserted waits for a post; in other states the handler is left
    // alone.
    if (precos->state() != platform::db::Query::State::Edit && precos->state() != platform::db::Query::State::Insert)
        return;
    // Gives the handler back in its destructor, so the data set gets it again even when post()
    // throws.
    struct Devolve {
        platform::db::Query &q;
        platform::db::Query::Handler depois;
        ~Devolve() { q.events().afterPost = std::move(depois); }
    } devolve{*precos, std::move(precos->events().afterPost)};
    // Cleared explicitly, since moving the handler out does not promise to leave it empty.
    precos->events().afterPost = nullptr;
    precos->post();
}

// Does not return: the message is shown first, then the abort unwinds the caller.
// liberaFaturamento relies on this and has no return after the call.
[[noreturn]] void recusa(const QString &mensagem, QWidget *parent)
{
    Messages::warning(mensagem, parent, Atencao);
    platform::ui::abortSilently();
}

} // namespace

// True means there is a problem, the reverse of ValidaLoteEncerrado: at least one pen of the
// order, for this company and slaughter date, is not assigned to a lot. The warning is shown here,
// so the caller only has to stop.
bool VerificaCurralNaoAlocado(const QVariant &idOrdemCompraGado, int codigoEmpresa, const QDate &dataAbate,
                              QWidget *parent)
{
    // The slaughter date is cast to a date so that a time of day stored with it does not prevent
    // the match.
    const Result r = framework::DataBase().exec(
        QStringLiteral("SELECT L.NUMERO_CURRAL || ' - ' || '( ' || E.DESCRICAO || ' )' AS CurralNaoAlocado"
                       "  FROM XARVO_PEC.LOTE_ABATE_CURRAL L"
                       "  JOIN XARVO_PEC.ITEM_RECEBIMENTO_GADO I ON I.ID_ITEM_RECEBIMENTO_GADO = L.ID_ITEM_RECEBIMENTO_GADO"
                       "  JOIN XARVO_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO"
                       "  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO"
                       "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO"
                       " WHERE O.DATA_ABATE::date = $3 AND L.ID_LOTE_ABATE IS NULL AND O.CODIGO_EMPRESA = $2"
                       "   AND O.ID_ORDEM_COMPRA_GADO = $1"
                       " ORDER BY L.NUMERO_CURRAL"),
        {idOrdemCompraGado, codigoEmpresa, dataAbate});
    if (r.rowCount() == 0)
        return false;
    // One line per row found, such as "12 - ( Boi )" for pen 12.
    QStringList currais;
    for (int i = 0; i < r.rowCount(); ++i)
        currais << r.value(i, 0).toString();
    Messages::warning(QStringLiteral("Atenção!\r\rExiste Curral não alocado para o Abate:\r") + currais.join(QLatin1Char('\r'))
                          + QStringLiteral("\r\rVerifique a Escala do Abate!"),
                      parent, Atencao);
    return true;
}

// True means the release may go on. On false the user has already been told why.
bool ValidaLoteEncerrado(const QVariant &idLoteAbate, QWidget *parent)
{
    // Closed means that both the closing date and the closing user are filled; a lot with only one
    // of them is refused. When no row matches, the null result converts to 0 and is refused too.
    const QVariant encerrado = framework::DataBase().scalar(
        QStringLiteral("SELECT DISTINCT 1 AS encerrado FROM XARVO_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = $1"
                       "   AND DATA_ENCERRAMENTO IS NOT NULL AND USUARIO_ENCERRAMENTO IS NOT NULL"),
        {idLoteAbate});
    if (encerrado.toInt() == 1)
        return true;
    Messages::warning(QStringLiteral("Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi "
                                     "encerrado no Abate."),
                      parent, Atencao);
    return false;
}

// Returns the text of the first rule broken, or nothing when the release may go on. It only reads
// and shows no message, so the caller can roll back before talking to the user. It has to run in
// the transaction that wrote the pending prices, or it would judge the old ones. The order of the
// checks decides which message appears when several rules fail.
std::optional<QString> recusaLiberacao(Session &db, const ContextoLiberacao &c)
{
    // 4. Discount negotiation of every classification, typification and quality priced.
    if (c.controleDesconto == 1) {
        // Covers the prices of all lots of the order, not just the one being released. A price
        // without typification or quality equals no discount row, so it is reported as well, with
        // an empty name in the message. Only the first case by name is returned.
        const Result r = db.exec(
            QStringLiteral("SELECT E.DESCRICAO AS ESPECIE, C.DESCRICAO AS CLASSIFICACAO,"
                           "       COALESCE(T.DESCRICAO, '') AS TIPIFICACAO, COALESCE(Q.DESCRICAO, '') AS QUALIDADE"
                           "  FROM XARVO_PEC.LOTE_ABATE_PRECO P"
                           "  JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE"
                           "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
                           "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                           "  LEFT JOIN XARVO_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO"
                           "  LEFT JOIN XARVO_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA"
                           " WHERE L.ID_ORDEM_COMPRA_GADO = $1"
                           "   AND NOT EXISTS (SELECT 1 FROM XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD"
                           "                     JOIN XARVO_PEC.TABELA_DESCONTO TD ON TD.ID_TABELA_DESCONTO = OTD.ID_TABELA_DESCONTO"
                           "                    WHERE OTD.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                           "                      AND TD.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
                           "                      AND TD.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO"
                           "                      AND TD.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA)"
                           " ORDER BY 1, 2, 3, 4 LIMIT 1"),
            {c.idOrdem});
        if (r.rowCount() > 0)
            return QStringLiteral("Operação não permitida! Não existe negociação de desconto cadastrada para a \r"
                                  "Espécie: ")
                + r.value(0, 0).toString() + QStringLiteral("\rClassificação: ") + r.value(0, 1).toString()
                + QStringLiteral("\rTipificação: ") + r.value(0, 2).toString() + QStringLiteral("\rQualidade: ")
                + r.value(0, 3).toString() + QStringLiteral("\rProcesso Interrompido");
    }

    // 5. The prices of the order's weight kind (rendering rows aside).
    const QString tipoPeso = c.pesoMorto != 0 ? QStringLiteral("M") : QStringLiteral("V");
    // One row with a count per rule. DT adds the row's own discount to the classification's, the
    // latter only when it is a percentage; a row reaching 100, say 60 + 40, pays nothing and is
    // excused from the price, species and weight counts, though not from the one for a missing
    // discount. Rounding decides what counts as zero: a price of 0.004 rounds to 0.00 and a weight
    // of 0.9 truncates to 0, so both are refused. The outer join keeps a lot without price rows,
    // with all counts at 0.
    const Result precos = db.exec(
        // The lot's billing situation ('C' cancelled) is read by name from the
        // row, as the lot table has carried it under two names.
        QStringLiteral("SELECT (SELECT COALESCE(to_jsonb(X) ->> 'situacao', to_jsonb(X) ->> 'situacao_lote_abate', 'A')"
                       "          FROM XARVO_PEC.LOTE_ABATE X WHERE X.ID_LOTE_ABATE = $1),"
                       "       count(P.ID_LOTE_ABATE_PRECO) FILTER (WHERE (P.VALOR_UNITARIO IS NULL"
                       "             OR round(P.VALOR_UNITARIO, 2) <= 0) AND P.DT < 100) AS VALOR_UN_NULL,"
                       "       count(P.ID_LOTE_ABATE_PRECO) FILTER (WHERE P.ID_ESPECIE_GADO_NOTA IS NULL AND P.DT < 100),"
                       "       count(P.ID_LOTE_ABATE_PRECO) FILTER (WHERE P.ESPECIE_PAUTA IS NULL AND P.DT < 100),"
                       "       count(P.ID_LOTE_ABATE_PRECO) FILTER (WHERE P.DESCONTO IS NULL),"
                       "       count(P.ID_LOTE_ABATE_PRECO) FILTER (WHERE (P.PESO_LIQUIDO IS NULL"
                       "             OR trunc(P.PESO_LIQUIDO) <= 0) AND P.DT < 100)"
                       "  FROM XARVO_PEC.LOTE_ABATE L"
                       "  LEFT JOIN (SELECT X.*, CASE WHEN COALESCE(C.TIPO_DESCONTO, 'P') = 'P'"
                       "                              THEN C.PERCENTUAL_DESCONTO ELSE 0 END + COALESCE(X.DESCONTO, 0) AS DT"
                       "               FROM XARVO_PEC.LOTE_ABATE_PRECO X"
                       "               JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = X.ID_CLASSIFICACAO_PESAGEM"
                       "               LEFT JOIN XARVO_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = X.ID_TIPIFICACAO_GADO"
                       "              WHERE X.TIPO_PESO = $2 AND X.QUANTIDADE > 0 AND COALESCE(T.GRAXARIA, 0) <> 1) P"
                       "    ON P.ID_LOTE_ABATE = L.ID_LOTE_ABATE"
                       " WHERE L.ID_LOTE_ABATE = $1"
                       " GROUP BY L.ID_LOTE_ABATE"),
        {c.idLote, tipoPeso});
    // The grouping by lot gives at most one row, and none when the lot id does not exist.
    if (precos.rowCount() > 0) {
        const bool cancelado = precos.value(0, 0).toString() == QLatin1String("C");
        if (precos.value(0, 1).toInt() > 0)
            return interrompido(QStringLiteral("Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário "
                                               "menor ou igual a zero."));
        if (precos.value(0, 2).toInt() > 0 && cancelado)
            return interrompido(QStringLiteral("Existe Classificação sem Espécie Nota Preenchida."));
        if (precos.value(0, 3).toInt() > 0)
            return interrompido(QStringLiteral("Existe Classificação sem Espécie Pauta Preenchida."));
        if (precos.value(0, 4).toInt() > 0)
            return interrompido(QStringLiteral("Existe Classificação sem Desconto Preenchido."));
        if (precos.value(0, 5).toInt() > 0)
            return interrompido(QStringLiteral("Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor "
                                               "ou igual a zero."));
    }

    // 6. Every price row of the lot as the price grid lists them.
    const Result linha = db.exec(
        QStringLiteral("SELECT P.ESPECIE_PAUTA IS NOT NULL AND P.ESPECIE_PAUTA <> C.ID_ESPECIE_GADO,"
                       "       P.ID_TIPIFICACAO_GADO IS NULL"
                       "  FROM XARVO_PEC.LOTE_ABATE_PRECO P"
                       "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM"
                       "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                       " WHERE P.ID_LOTE_ABATE = $1 AND P.TIPO_PESO = $2 AND P.QUANTIDADE > 0"
                       "   AND ((P.ESPECIE_PAUTA IS NOT NULL AND P.ESPECIE_PAUTA <> C.ID_ESPECIE_GADO)"
                       "        OR P.ID_TIPIFICACAO_GADO IS NULL)"
                       " ORDER BY E.DESCRICAO, P.ID_LOTE_ABATE_PRECO LIMIT 1"),
        {c.idLote, tipoPeso});
    // The query returns only offending rows, so any row is a refusal. If the row breaks both
    // rules, the species message wins because its column is tested first.
    if (linha.rowCount() > 0)
        return linha.value(0, 0).toBool()
            ? interrompido(QStringLiteral("Existe Espécie Pauta diferente da Espécie Abatida."))
            : interrompido(QStringLiteral("Tipificação das Pesagens não informada."));

    // 7. A live-weight order pays no more carcasses than live heads, per invoice species.
    if (c.pesoMorto == 0) {
        // Carcass rows count only with a weight above zero, and COALESCE makes a missing side 0.
        // With 10 carcasses against 9 live heads the species is refused; 9 against 10 passes.
        // Prices without an invoice species form a group of their own.
        const Result r = db.exec(
            QStringLiteral("SELECT E.DESCRICAO"
                           "  FROM XARVO_PEC.LOTE_ABATE_PRECO P"
                           "  LEFT JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO_NOTA"
                           " WHERE P.ID_LOTE_ABATE = $1"
                           " GROUP BY P.ID_ESPECIE_GADO_NOTA, E.DESCRICAO"
                           " HAVING COALESCE(sum(P.QUANTIDADE) FILTER (WHERE P.TIPO_PESO = 'M' AND P.PESO > 0), 0)"
                           "      > COALESCE(sum(P.QUANTIDADE) FILTER (WHERE P.TIPO_PESO = 'V'), 0)"
                           " ORDER BY E.DESCRICAO LIMIT 1"),
            {c.idLote});
        if (r.rowCount() > 0)
            return QStringLiteral("Quantidades divergentes entre peso vivo e peso morto da Espécie ")
                + r.value(0, 0).toString() + QStringLiteral(".\rProcesso Interrompido");
    }

    // 8. The commission, where the order shows it.
    if (c.comissaoVisivel && (c.valorComissao.isNull() || c.valorComissao.toString().trimmed().isEmpty()))
        return interrompido(QStringLiteral("É necessário informar o Valor da Comissão para poder liberar a Ordem de "
                                           "Compra para Faturamento!"));
    // Reached only when no check refused. A commission of 0 counts as informed, since only a null
    // or blank value is turned down above.
    return std::nullopt;
}

// Returns Desistiu when the user answers no and Liberado after the commit; refusals leave by
// exception instead. The pen and closing checks come before the question, so the user is not asked
// about a lot that cannot be released on those grounds.
ResultadoLiberacao liberaFaturamento(const ContextoLiberacao &c, QWidget *parent)
{
    Session &db = framework::DataBase();
    // Needed for a direct call; coming from the click handler, the row has already been posted and
    // nothing is left to do.
    postaSemGravar(c.precosLote);
    // A callback in the context takes the place of the standard check and must keep its meaning:
    // true stops the release.
    const bool curral = c.verificaCurralNaoAlocado
        ? c.verificaCurralNaoAlocado()
        : VerificaCurralNaoAlocado(c.idOrdem, c.empresaLinha, c.dataAbate, parent);
    if (curral)
        platform::ui::abortSilently();
    // Here the meaning is reversed: a replacement callback must return true for a closed lot.
    const bool encerrado = c.validaLoteEncerrado ? c.validaLoteEncerrado() : ValidaLoteEncerrado(c.idLote, parent);
    if (!encerrado)
        platform::ui::abortSilently();
    // Asked before the transaction opens, so it is not held open while the user decides.
    if (Messages::confirmation(QStringLiteral("Deseja liberar a ordem de compra para o faturamento?"),
                               platform::ui::MessageButtons::YesNo, parent)
        != platform::ui::mrYes)
        return ResultadoLiberacao::Desistiu;

    // Carries a quota refusal out of the block below. The first transaction has to end before the
    // second one is opened.
    bool recusaCota = false;
    {
        platform::db::Transaction tx(db);
        // Writes the pending price rows inside the transaction, so the SQL checks and the release
        // function see what the user typed, and a refusal takes those writes back.
        if (c.precosLote && c.precosLote->isActive())
            c.precosLote->applyUpdates();
        if (const auto motivo = recusaLiberacao(db, c)) {
            // Rolled back by hand before the message, which would otherwise keep the transaction
            // open until the user closes it.
            tx.rollback();
            recusa(*motivo, parent);
        }
        // The quota check refuses by throwing Abort. Only that is caught; a database error or any
        // other exception passes through and ends the release.
        if (c.validaCota) {
            try {
                c.validaCota();
            } catch (const platform::ui::Abort &) {
                recusaCota = true;
            }
        }
        if (!recusaCota) {
            // The release runs in the transaction that wrote the prices, so both are committed or
            // neither is.
            db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_liberar_faturamento($1)"), {c.idLote});
            tx.commit();
        }
    }
    if (recusaCota) {
        // The release is rolled back; what the quota check writes on a refusal stays.
        if (c.aposRecusaCota) {
            // A transaction of its own, because the first one ended without a commit and would
            // have taken these writes with it.
            platform::db::Transaction tx(db);
            c.aposRecusaCota();
            tx.commit();
        }
        // Aborts even after the second commit, so the caller does not take the refusal for a
        // release and run its effects.
        platform::ui::abortSilently();
    }
    // Comes after the database commit. Each refusal leaves before this point, so the data set is
    // not told its updates are final when they were rolled back.
    if (c.precosLote && c.precosLote->isActive())
        c.precosLote->commitUpdates();
    return ResultadoLiberacao::Liberado;
}

// Applies none of the release's checks: after the user's yes, a database function does the whole
// undo in one transaction.
ResultadoLiberacao desfazLiberacaoFaturamento(const ContextoLiberacao &c, QWidget *parent)
{
    if (Messages::confirmation(QStringLiteral("Deseja desfazer a liberação da ordem de compra para o faturamento?"),
                               platform::ui::MessageButtons::YesNo, parent)
        != platform::ui::mrYes)
        return ResultadoLiberacao::Desistiu;
    Session &db = framework::DataBase();
    platform::db::Transaction tx(db);
    db.exec(QStringLiteral("SELECT xarvo_pec.pkg_lote_abate_desfazer_liberacao_faturamento($1)"), {c.idLote});
    tx.commit();
    return ResultadoLiberacao::Desfeito;
}

// Runs one click from start to end and calls the effect that matches the outcome. The flag stays
// true during the whole call, effects included, so other code can tell that a release or undo is
// in progress.
void b_LiberaFaturamentoClick(bool liberar, const ContextoLiberacao &contexto, const EfeitosLiberacao &efeitos,
                              bool &vLiberandoFaturamento, QWidget *parent)
{
    // Clears the flag in the destructor because refusals leave by exception; a plain assignment at
    // the end would be skipped and the flag would stay true. It ends as false whatever its value
    // was before.
    struct Sinal {
        bool &valor;
        explicit Sinal(bool &v) : valor(v) { valor = true; }
        ~Sinal() { valor = false; }
    } sinal(vLiberandoFaturamento);
    // Also done ahead of an undo, which has no posting of its own; there the row is posted but not
    // applied.
    postaSemGravar(contexto.precosLote);
    if (liberar) {
        // The effect is optional and runs only after a committed release, not when the user
        // answered no.
        if (liberaFaturamento(contexto, parent) == ResultadoLiberacao::Liberado && efeitos.liberado)
            efeitos.liberado();
    } else if (desfazLiberacaoFaturamento(contexto, parent) == ResultadoLiberacao::Desfeito && efeitos.desfeito) {
        efeitos.desfeito();
    }
    // Runs after a success and also after the user answers no, but not after a refusal, whose
    // exception skips it.
    if (efeitos.aoFinal)
        efeitos.aoFinal();
}

} // namespace purchase_orders::weighing
