/*
 * Reads from the database what the slaughter tickets print: lot headers, carcass lists, totals by
 * group and the summaries of some layouts. A method turns the real keys it is given into whole
 * numbers, binds them to an SQL text kept here as a constant, runs it on the session and copies
 * the cells by column name into plain structs. Several texts come in two halves, a shared WITH
 * clause that picks the carcasses and a body that lists or sums them, so a list and its totals
 * start from the same rows. Weights, averages, rounding and order are settled in the SQL; the C++
 * side does no arithmetic on them. Nothing is cached between calls and the session is the only
 * shared state, so the methods can be called in any order.
 */
#include "purchase_orders/settlement/tickets/dbticketsource.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

#include <QDateTime>

#include <cmath>

namespace purchase_orders::tickets {

using platform::db::Result;

namespace {

// The keys are whole numbers the layouts carry as reals.
qint64 key(double value)
{
    // Rounding, not truncating, matters here: a key that arrives as 41.9999999 must become 42,
    // where a plain cast would give 41 and address another record.
    return std::llround(value);
}

/// The cells of one result row by column name.
class Row {
public:
    Row(const Result& result, int row) : m_result(result), m_row(row) {}
    QVariant value(const char* column) const
    {
        // The names hold accented letters, as in "Média", so they are decoded as UTF-8. A column
        // that the result lacks yields an invalid QVariant instead of an error, which then reads
        // as 0, empty text or an invalid date. An alias changed in the SQL must therefore be
        // changed in the reader too.
        const int c = m_result.columnIndex(QString::fromUtf8(column));
        return c < 0 ? QVariant() : m_result.value(m_row, c);
    }
    // Null and zero both come out as 0. Where the difference matters, the caller has to test
    // value() for null first, as carcacaOrdemAbate does.
    double number(const char* column) const { return value(column).toDouble(); }
    QString text(const char* column) const { return value(column).toString(); }
    QDate date(const char* column) const
    {
        // A date column arrives as a QDate, a timestamp as a date and time whose time part is
        // dropped. Null gives an invalid QDate.
        const QVariant v = value(column);
        return v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    }

private:
    // A reference, so a Row must not outlive the Result it was built on. The readers below copy
    // the cells out and keep no Row.
    const Result& m_result;
    int m_row;
};

// Builds one T per result row, in the order the SQL gave them. T appears in no parameter, so
// callers name it, while Read is deduced from the lambda or function passed. An empty result gives
// an empty vector.
template <typename T, typename Read>
std::vector<T> rows(const Result& result, Read read)
{
    std::vector<T> out;
    out.reserve(std::size_t(result.rowCount()));
    // The Row is a temporary that dies after the call, so read must return a complete value and
    // hold no reference to it.
    for (int r = 0; r < result.rowCount(); ++r)
        out.push_back(read(Row(result, r)));
    return out;
}

// The weighings of the lot in the ticket's range ($1 lot, $2 species or 0
// for every species, $3 and $4 the range) and the lot's animals slaughtered
// under sanitary rules, which no range limits.
const char* const CarcacasDoRomaneio = R"SQL(
WITH carcacas AS (
    SELECT c.id_carcaca_pesagem, c.id_especie_gado, c.id_classificacao_pesagem, c.id_tipificacao_gado,
           c.id_qualidade_carcaca, COALESCE(c.id_tipificacao_gado_b, c.id_tipificacao_gado) AS id_tipificacao_b,
           COALESCE(c.id_qualidade_carcaca_b, c.id_qualidade_carcaca) AS id_qualidade_b,
           COALESCE(c.peso1, 0) AS peso1, COALESCE(c.peso2, 0) AS peso2
      FROM xarvo_pec.carcaca_pesagem c
     WHERE c.id_lote_abate = $1
       AND (CAST($2 AS bigint) = 0 OR c.id_especie_gado = $2)
       AND c.id_carcaca_pesagem BETWEEN $3 AND $4),
sanitarios AS (
    SELECT s.id_especie_gado, s.id_tipificacao_gado, s.id_qualidade_carcaca, s.peso_medio
      FROM xarvo_pec.abate_sanitario s
     WHERE s.id_lote_abate = $1
       AND (CAST($2 AS bigint) = 0 OR s.id_especie_gado = $2))
)SQL";

// Puts the carcacas and sanitarios clauses in front of a body. The body either starts with SELECT
// or, when it needs clauses of its own, with a comma that carries on the same WITH list. The
// shared part already uses $1 to $4, so a further parameter of a body starts at $5.
QString sqlComCarcacas(const char* corpo)
{
    return QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasDoRomaneio) + QString::fromUtf8(corpo);
}

// The order of this list is the numbering of $1 to $4 in the shared clauses. Species 0 switches
// the species filter off. The range is applied with BETWEEN, so the carcasses with the first and
// the last id both belong to it.
QVariantList parametros(double lotId, double speciesId, CarcassRange range)
{
    return {key(lotId), key(speciesId), key(range.first), key(range.last)};
}

// Q_PesagemCarcaca: one row per lot. The producer and the property are the
// settlement's (its entry note's supplier) when the lot has one, else those
// of the receiving of the lot's pens, else the order's.
const char* const Q_PesagemCarcaca = R"SQL(
SELECT /*PRG# 3362*/ L.ID_LOTE_ABATE AS "Lote",
       substr(xarvo_pec.pkg_lote_abate_currais(L.ID_LOTE_ABATE), 1, 40) AS "Curral",
       L.ID_ORDEM_COMPRA_GADO AS "Ordem Compra", L.OBSERVACOES,
       D.SIGLA || ' - ' || D.DESCRICAO AS DESCRICAO_DESTINO,
       P.CODIGO_ENTIDADE AS "Código Pecuarista", PR.ID_PROPRIEDADE_RURAL, PR.DESCRICAO AS "Propriedade Rural",
       CI.DESCRICAO AS "Cidade", CI.UF, P.NOME AS "Pecuarista",
       to_char(L.DATA_INICIO, 'HH24:MI') AS HORA_INICIO, to_char(L.DATA_FIM, 'HH24:MI') AS HORA_FIM,
       to_char(L.DATA_INICIO, 'DD/MM/YYYY') AS DATA_INICIO, to_char(L.DATA_FIM, 'DD/MM/YYYY') AS DATA_FIM,
       substr(xarvo_pec.pkg_especie_gado_especie_gado(L.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200) AS "Espécie",
       (SELECT sum(I2.QUANTIDADE)
          FROM xarvo_pec.item_recebimento_gado I2
          JOIN xarvo_pec.recebimento_gado R2 ON R2.ID_RECEBIMENTO_GADO = I2.ID_RECEBIMENTO_GADO
         WHERE R2.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
           AND R2.ID_PROPRIEDADE_RURAL IS NOT DISTINCT FROM R.ID_PROPRIEDADE_RURAL
           AND EXISTS (SELECT 1 FROM xarvo_pec.lote_abate_curral LC2
                        WHERE LC2.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                          AND LC2.ID_ITEM_RECEBIMENTO_GADO = I2.ID_ITEM_RECEBIMENTO_GADO)) AS "Cabeças",
       L.SEQUENCIA AS "Sequência", O.DATA_ABATE,
       (SELECT count(DISTINCT W.ID_CARCACA_PESAGEM) FROM xarvo_pec.carcaca_pesagem W
         WHERE W.ID_LOTE_ABATE = L.ID_LOTE_ABATE) AS "Pesadas",
       L.NUMERO_LOTE, L.SEQUENCIA
  FROM xarvo_pec.lote_abate L
  JOIN xarvo_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  LEFT JOIN xarvo_pec.destino_abate D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
  LEFT JOIN LATERAL (
        SELECT RG.* FROM xarvo_pec.lote_abate_curral LC
          JOIN xarvo_pec.item_recebimento_gado IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO
          JOIN xarvo_pec.recebimento_gado RG ON RG.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO
         WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE
         ORDER BY LC.ID_LOTE_ABATE_CURRAL LIMIT 1) R ON true
  LEFT JOIN LATERAL (
        SELECT A.ID_PROPRIEDADE_RURAL, NE.ID_ENTIDADE_FORNECEDOR
          FROM xarvo_pec.acerto_lote AL
          JOIN xarvo_pec.acerto A ON A.ID_ACERTO = AL.ID_ACERTO
          LEFT JOIN xarvo_pec.acerto_nota_fiscal ANF ON ANF.ID_ACERTO = A.ID_ACERTO
          LEFT JOIN xarvo_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA
         WHERE AL.ID_LOTE_ABATE = L.ID_LOTE_ABATE
           AND COALESCE(ANF.TIPO_NOTA, 'X') <> 'C' AND COALESCE(NE.SITUACAO, 'A') <> 'C'
         ORDER BY A.ID_ACERTO DESC LIMIT 1) AC ON true
  LEFT JOIN xarvo_ven.entidade P
         ON P.ID_ENTIDADE = COALESCE(AC.ID_ENTIDADE_FORNECEDOR, R.ID_ENTIDADE_PROPRIETARIO, O.ID_ENTIDADE_PROPRIETARIO)
  LEFT JOIN xarvo_pec.propriedade_rural PR
         ON PR.ID_PROPRIEDADE_RURAL = COALESCE(AC.ID_PROPRIEDADE_RURAL, R.ID_PROPRIEDADE_RURAL, O.ID_PROPRIEDADE_RURAL)
  LEFT JOIN xarvo_fin.cep CE ON CE.CEP = PR.CEP
  LEFT JOIN xarvo_fin.cidade CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE
 WHERE L.ID_LOTE_ABATE = $1
 ORDER BY L.ID_ORDEM_COMPRA_GADO
)SQL";

// Q_Principal: the lot's weighings, numbered in the order of their ids. With
// ticket layout I only the carcasses with a slaughter record, in the second
// branch; any other layout (none configured included) takes the first.
const char* const Q_Principal = R"SQL(
SELECT /*PRG# 3362*/ row_number() OVER (ORDER BY TMP.ID_CARCACA_PESAGEM) AS "Item", TMP.*
  FROM (SELECT DISTINCT E.DESCRICAO AS "Espécie", C.CARCACA1 AS "Número Carcaça1", C.PESO1 AS "Peso",
               C.CARCACA2 AS "Número Carcaça2", C.PESO2 AS "Peso2",
               COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS "Total",
               round((COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)) / 15, 2) AS "Peso@",
               T.SIGLA, T.DESCRICAO AS "Tipificação", Q.DESCRICAO AS "Qualidade", CL.DESCRICAO AS "Classificação",
               C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO,
               C.ID_LOTE_ABATE, C.ID_ESPECIE_GADO, E.PESAGEM AS PESAGEM_UNICA, 0 AS "Sequência Abate",
               RA.SEQUENCIA_ABATE AS SEQUENCIA_ABATE_REGISTRO
          FROM xarvo_pec.carcaca_pesagem C
          JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
          LEFT JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM
          LEFT JOIN xarvo_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA
          LEFT JOIN xarvo_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO
          LEFT JOIN LATERAL (SELECT min(R1.SEQUENCIA_ABATE) AS SEQUENCIA_ABATE FROM xarvo_pec.registro_abate R1
                              WHERE R1.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM) RA ON true
         WHERE C.ID_LOTE_ABATE = $1
           AND (SELECT upper(X.LAYOUT_ROMANEIO_ORDEM_COMPRA) FROM xarvo.config_xarvo X LIMIT 1)
               IS DISTINCT FROM 'LAYOUT_I'
        UNION ALL
        SELECT DISTINCT E.DESCRICAO, C.CARCACA1, C.PESO1, C.CARCACA2, C.PESO2,
               COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0),
               round((COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0)) / 15, 2),
               T.SIGLA, T.DESCRICAO, Q.DESCRICAO, CL.DESCRICAO,
               C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO,
               C.ID_LOTE_ABATE, C.ID_ESPECIE_GADO, E.PESAGEM, R.SEQUENCIA_ABATE, 0
          FROM xarvo_pec.carcaca_pesagem C
          JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
          JOIN xarvo_pec.registro_abate R ON R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM
          LEFT JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM
          LEFT JOIN xarvo_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA
          LEFT JOIN xarvo_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO
         WHERE C.ID_LOTE_ABATE = $1
           AND (SELECT upper(X.LAYOUT_ROMANEIO_ORDEM_COMPRA) FROM xarvo.config_xarvo X LIMIT 1) = 'LAYOUT_I') TMP
 ORDER BY TMP.ID_CARCACA_PESAGEM
)SQL";

// Q_Totalizacao: carcasses with both bands, sanitary animals with their
// average weight as band A.
const char* const Q_Totalizacao = R"SQL(
, pesos AS (
    SELECT peso1 + peso2 AS peso, 1 AS carcaca FROM carcacas
    UNION ALL
    SELECT peso_medio, 0 FROM sanitarios),
somas AS (
    SELECT COALESCE(sum(peso), 0) AS total, count(*) AS cabecas, sum(carcaca) AS cabecas_itens,
           COALESCE(sum(peso) FILTER (WHERE carcaca = 1), 0) AS total_itens
      FROM pesos),
medias AS (
    SELECT s.*, round(s.total / NULLIF(s.cabecas, 0), 2) AS media,
           round(s.total_itens / CASE WHEN COALESCE(s.cabecas_itens, 0) = 0 THEN 1 ELSE s.cabecas_itens END, 2) AS media_itens
      FROM somas s)
SELECT total AS "Total Final", cabecas AS "Qtde Cabeças", COALESCE(media, 0) AS "Média",
       COALESCE(round(media / 15, 2), 0) AS "Média Arroba", COALESCE(cabecas_itens, 0) AS QTDE_CABECAS_ITENS,
       total_itens AS TOTAL_FINAL_ITENS, media_itens AS MEDIA_ITENS, round(media_itens / 15, 2) AS MEDIA_ARROBA_ITEM,
       trunc(total / 15, 2) AS "TOTAL@"
  FROM medias
)SQL";

// Q_TotalEspecie
const char* const Q_TotalEspecie = R"SQL(
SELECT DISTINCT E.ID_ESPECIE_GADO, E.DESCRICAO
  FROM (SELECT id_especie_gado FROM carcacas UNION SELECT id_especie_gado FROM sanitarios) X
  JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = X.id_especie_gado
 ORDER BY E.DESCRICAO, E.ID_ESPECIE_GADO
)SQL";

// Q_CalcTotalClassif: carcasses only.
const char* const Q_CalcTotalClassif = R"SQL(
SELECT CL.DESCRICAO, count(*) AS "Quantidade", sum(C.peso1 + C.peso2) AS "Peso",
       round(sum(C.peso1 + C.peso2) / count(*), 2) AS "Média"
  FROM carcacas C
  JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.id_classificacao_pesagem
 GROUP BY CL.DESCRICAO
 ORDER BY CL.DESCRICAO DESC
)SQL";

// Q_TotalTipificacao and Q_TotalQualidade: each band half an animal under its
// own typification (quality), or each carcass one animal under the carcass's
// (the ticket files); a sanitary animal is one with its average weight.
const char* const Q_TotalPorBanda = R"SQL(
, partes AS (
    SELECT %1 AS id, 0.5 AS quantidade, peso1 AS peso FROM carcacas WHERE $5 = 0
    UNION ALL
    SELECT %2, 0.5, peso2 FROM carcacas WHERE $5 = 0
    UNION ALL
    SELECT %1, 1, peso1 + peso2 FROM carcacas WHERE $5 = 1
    UNION ALL
    SELECT %3, 1, peso_medio FROM sanitarios)
SELECT G.DESCRICAO, sum(P.quantidade) AS "Quantidade", sum(P.peso) AS "Peso",
       round(sum(P.peso) / NULLIF(sum(P.quantidade), 0), 2) AS "Média"
  FROM partes P
  JOIN %4 G ON G.%5 = P.id
 GROUP BY G.%5, G.DESCRICAO
 ORDER BY G.DESCRICAO, G.%5
)SQL";

// Q_TotalLayout_D: band A half an animal under the carcass's typification,
// band B half under its own typification (else the carcass's), both with
// the carcass's quality; or whole carcasses (the ticket files). Sanitary
// animals have no classification.
const char* const Q_TotalLayout_D = R"SQL(
, partes AS (
    SELECT id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado AS id_tipificacao, id_qualidade_carcaca,
           0.5 AS quantidade, peso1 AS peso FROM carcacas WHERE $5 = 0
    UNION ALL
    SELECT id_especie_gado, id_classificacao_pesagem, id_tipificacao_b, id_qualidade_carcaca, 0.5, peso2
      FROM carcacas WHERE $5 = 0
    UNION ALL
    SELECT id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, 1, peso1 + peso2
      FROM carcacas WHERE $5 = 1
    UNION ALL
    SELECT id_especie_gado, NULL, id_tipificacao_gado, id_qualidade_carcaca, 1, peso_medio FROM sanitarios)
SELECT E.DESCRICAO AS "Espécie", CL.DESCRICAO AS "Classificação", T.DESCRICAO AS "Tipificação",
       Q.DESCRICAO AS "Qualidade", sum(P.quantidade) AS "Quantidade", sum(P.peso) AS "Peso",
       round(sum(P.peso) / CASE WHEN sum(P.quantidade) = 0.5 THEN 1 ELSE NULLIF(sum(P.quantidade), 0) END, 2) AS "Média"
  FROM partes P
  JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = P.id_especie_gado
  LEFT JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = P.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = P.id_tipificacao
  LEFT JOIN xarvo_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = P.id_qualidade_carcaca
 GROUP BY E.DESCRICAO, CL.DESCRICAO, T.DESCRICAO, Q.DESCRICAO
 ORDER BY E.DESCRICAO, CL.DESCRICAO, T.DESCRICAO, Q.DESCRICAO
)SQL";

// Layout L's classification table priced with the lot's prices: one row per
// price of a classification, each with all the classification's carcasses.
const char* const Q_ClassificacaoPrecificada = R"SQL(
SELECT CL.DESCRICAO, L.VALOR_UNITARIO, count(*) AS "Quantidade", sum(C.peso1 + C.peso2) AS "Peso",
       round(sum(C.peso1 + C.peso2) / count(*), 2) AS "Média",
       trunc((sum(C.peso1 + C.peso2) / 15) / count(*), 3) AS "Média@", L.VALOR_UNITARIO AS "Valor@"
  FROM carcacas C
  JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.id_classificacao_pesagem
  JOIN (SELECT DISTINCT P.ID_CLASSIFICACAO_PESAGEM, P.VALOR_UNITARIO FROM xarvo_pec.lote_abate_preco P
         WHERE P.ID_LOTE_ABATE = $1) L ON L.ID_CLASSIFICACAO_PESAGEM = CL.ID_CLASSIFICACAO_PESAGEM
 GROUP BY CL.DESCRICAO, L.VALOR_UNITARIO
 ORDER BY CL.DESCRICAO, L.VALOR_UNITARIO
)SQL";

// Header of layouts I and J.
const char* const Q_CabecalhoOrdemAbate = R"SQL(
SELECT /*PRG# 3362*/ EM.RAZAO_SOCIAL AS RAZAO_EMPRESA, L.NUMERO_LOTE AS LOTE,
       CAST(xarvo.sysdate() AS date) AS DATA_IMPRESSA, O.DATA_ABATE, PE.NOME AS PECUARISTA,
       trim(xarvo.usuario()) AS USUARIO, AS1.NOME AS ASSESSOR, PR.DESCRICAO AS FAZENDA, CI.DESCRICAO AS CIDADE,
       O.ID_ORDEM_COMPRA_GADO AS CONTRATO
  FROM xarvo_pec.lote_abate L
  JOIN xarvo_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN xarvo_fis.empresa EM ON EM.CODIGO_EMPRESA = O.CODIGO_EMPRESA
  LEFT JOIN xarvo_ven.entidade PE ON PE.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
  LEFT JOIN xarvo_ven.entidade AS1 ON AS1.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR
  LEFT JOIN xarvo_pec.propriedade_rural PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL
  LEFT JOIN xarvo_fin.cep CE ON CE.CEP = PR.CEP
  LEFT JOIN xarvo_fin.cidade CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE
 WHERE L.ID_LOTE_ABATE = $1
)SQL";

// The carcasses of layouts I and J with their weights after the weighing's
// own discount; those without a slaughter record last.
const char* const CarcacasOrdemAbate = R"SQL(
WITH carcacas AS (
    SELECT RA.SEQUENCIA_ABATE, E.DESCRICAO AS ESPECIE, COALESCE(C.PESO1, 0) AS PESO1, COALESCE(C.PESO2, 0) AS PESO2,
           COALESCE(C.PESO2, 0) + COALESCE(C.PESO1, 0) AS PESO_TOTAL, C.PERCENTUAL_DESCONTO_PESO AS DESCONTO,
           T.DESCRICAO AS CLASSIFICACAO, CL.DESCRICAO AS FAIXA_PESO, C.ID_CARCACA_PESAGEM
      FROM xarvo_pec.carcaca_pesagem C
      JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
      LEFT JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM
      LEFT JOIN xarvo_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA
      LEFT JOIN xarvo_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO
      LEFT JOIN LATERAL (SELECT min(R1.SEQUENCIA_ABATE) AS SEQUENCIA_ABATE FROM xarvo_pec.registro_abate R1
                          WHERE R1.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM) RA ON true
     WHERE C.ID_LOTE_ABATE = $1)
)SQL";

// Bands and total are discounted and rounded each on its own, so the discounted bands need not add
// up to the discounted total. With bands of 100.25 and 2 percent, each loses 2.005, rounded to
// 2.01, and becomes 98.24, together 196.48; the total of 200.50 loses 4.01 and becomes 196.49. The
// arrobas come from the discounted total: 196.49 / 15 gives 13.10. The id settles the order of
// carcasses with equal sequences.
const char* const Q_CarcacasOrdemAbate = R"SQL(
SELECT SEQUENCIA_ABATE, ESPECIE, PESO1, PESO2, PESO_TOTAL,
       PESO1 - round(PESO1 * DESCONTO / 100, 2) AS PESO1_DESCONTADO,
       PESO2 - round(PESO2 * DESCONTO / 100, 2) AS PESO2_DESCONTADO,
       PESO_TOTAL - round(PESO_TOTAL * DESCONTO / 100, 2) AS PESO_TOTAL_DESCONTADO,
       round((PESO_TOTAL - round(PESO_TOTAL * DESCONTO / 100, 2)) / 15, 2) AS PESO_ARROBA,
       CLASSIFICACAO, FAIXA_PESO
  FROM carcacas
 ORDER BY SEQUENCIA_ABATE NULLS LAST, ID_CARCACA_PESAGEM
)SQL";

// Starts with a comma because it continues the WITH list of CarcacasOrdemAbate. The names shift
// here: the weight band becomes CLASSIFICACAO and the typification becomes DESTINO. The discount
// is part of the grouping, so one percentage holds for a whole group and its loss is rounded once.
// Two carcasses of 200.25 at 1 percent lose 4.005, rounded to 4.01, while the carcass list takes
// 2.00 from each. A group has at least one carcass, so the averages never divide by zero.
const char* const Q_ResumoOrdemAbate = R"SQL(
, grupos AS (
    SELECT ESPECIE, FAIXA_PESO AS CLASSIFICACAO, CLASSIFICACAO AS DESTINO, DESCONTO,
           count(*) AS QTDE_CABECAS, sum(PESO_TOTAL) AS PESO_BRUTO,
           round(sum(PESO_TOTAL) * DESCONTO / 100, 2) AS QUEBRA_PESO
      FROM carcacas
     GROUP BY ESPECIE, FAIXA_PESO, CLASSIFICACAO, DESCONTO),
linhas AS (
    SELECT G.*, PESO_BRUTO - QUEBRA_PESO AS PESO_LIQUIDO,
           round((PESO_BRUTO - QUEBRA_PESO) / QTDE_CABECAS, 2) AS MEDIA_KG
      FROM grupos G)
SELECT L.*, round(MEDIA_KG / 15, 2) AS MEDIA_KG_ARROBA,
       sum(QTDE_CABECAS) OVER () AS QTDE_CABECAS_TOTAL, sum(PESO_BRUTO) OVER () AS PESO_BRUTO_TOTAL,
       sum(PESO_BRUTO) OVER () - sum(PESO_LIQUIDO) OVER () AS QUEBRA_PESO_TOTAL,
       sum(PESO_LIQUIDO) OVER () AS PESO_LIQUIDO_TOTAL,
       round(sum(PESO_LIQUIDO) OVER () / sum(QTDE_CABECAS) OVER (), 2) AS MEDIA_KG_TOTAL
  FROM linhas L
 ORDER BY ESPECIE, CLASSIFICACAO, DESTINO, DESCONTO
)SQL";

// Header of layout G.
const char* const Q_CabecalhoPesagens = R"SQL(
SELECT /*PRG# 3362*/ O.DATA_ABATE, AS1.NOME AS ASSESSOR, PE.NOME AS PECUARISTA, L.NUMERO_LOTE AS LOTE,
       to_char(L.DATA_INICIO, 'HH24:MI') AS HORA_INICIO, to_char(L.DATA_FIM, 'HH24:MI') AS HORA_FIM
  FROM xarvo_pec.lote_abate L
  JOIN xarvo_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  LEFT JOIN xarvo_ven.entidade AS1 ON AS1.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR
  LEFT JOIN xarvo_ven.entidade PE ON PE.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
 WHERE L.ID_LOTE_ABATE = $1
)SQL";

// The carcasses of layout G with their class (the weight class of a normal
// carcass, else its quality), the condemning typification and the order of
// the list: normal, regular, weak, then condemned ones.
const char* const CarcacasPesagens = R"SQL(
WITH carcacas AS (
    SELECT C.ID_CARCACA_PESAGEM, E.DESCRICAO AS ESPECIE,
           CASE WHEN Q.DESCRICAO = 'NORMAL' THEN CL.DESCRICAO ELSE Q.DESCRICAO END AS CLASSE,
           T.DESCRICAO AS TIPIFICACAO, C.ID_TIPIFICACAO_GADO,
           CASE WHEN T.CONDENACAO = 1 AND T.DESCONTO > 0 THEN 1 ELSE 0 END AS CONDENADO,
           CASE WHEN T.CONDENACAO = 1 AND T.DESCONTO <> 0 THEN T.DESCRICAO END AS CONDENACAO,
           CASE WHEN COALESCE(T.CONDENACAO, 0) = 0 OR COALESCE(T.DESCONTO, 0) = 0 THEN
                     CASE Q.DESCRICAO WHEN 'NORMAL' THEN 0 WHEN 'REGULAR' THEN 1 WHEN 'FRACO' THEN 2 ELSE 5 END
                WHEN T.DESCONTO > 0 AND T.DESCRICAO = 'TF' THEN 3
                WHEN T.DESCONTO > 0 AND T.DESCRICAO = 'CONSERVA' THEN 4
                ELSE 5 END AS ORDENACAO,
           COALESCE(C.PESO1, 0) AS PESO, COALESCE(C.PESO2, 0) AS PESO2,
           COALESCE(C.PESO1, 0) + COALESCE(C.PESO2, 0) AS TOTAL
      FROM xarvo_pec.carcaca_pesagem C
      JOIN xarvo_pec.especie_gado E ON E.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
      LEFT JOIN xarvo_pec.classificacao_pesagem CL ON CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM
      LEFT JOIN xarvo_pec.qualidade_carcaca Q ON Q.ID_QUALIDADE_CARCACA = C.ID_QUALIDADE_CARCACA
      LEFT JOIN xarvo_pec.tipificacao_gado T ON T.ID_TIPIFICACAO_GADO = C.ID_TIPIFICACAO_GADO
     WHERE C.ID_LOTE_ABATE = $1)
)SQL";

// The number follows the print order: ORDENACAO, then the label, then the heaviest first, with the
// id to make ties repeatable. The label is padded or cut to exactly 20 characters. A species name
// of 18 characters or more fills 18, the blank is the 19th, and just one letter of the class still
// fits.
const char* const Q_CarcacasPesagens = R"SQL(
SELECT row_number() OVER (ORDER BY X.ORDENACAO, X."Espécie", X.TOTAL DESC, X.ID_CARCACA_PESAGEM) AS NUMERO_CARCACA,
       X.*, count(*) OVER () AS MAIOR_CARCACA
  FROM (SELECT rpad(substr(ESPECIE, 1, 18) || ' ' || COALESCE(CLASSE, '') || ' ' || COALESCE(CONDENACAO, ''), 20)
                   AS "Espécie",
               ORDENACAO, PESO AS "Peso", PESO2 AS "Peso2", TOTAL, ID_CARCACA_PESAGEM
          FROM carcacas) X
 ORDER BY NUMERO_CARCACA
)SQL";

// The summary of layout G: weighings (CONDENADO 0) and condemned carcasses
// (CONDENADO 1) by class, with the totals of each group and of the lot.
const char* const Q_ResumoPesagens = R"SQL(
, linhas AS (
    SELECT substr(ESPECIE || CASE WHEN CONDENADO = 1 THEN '-' || TIPIFICACAO ELSE '' END, 1, 18)
               || ' ' || COALESCE(CLASSE, '') AS ESPECIE,
           CONDENADO, ORDENACAO, ID_TIPIFICACAO_GADO, count(*) AS QUANTIDADE, sum(TOTAL) AS PESO_EXATO
      FROM carcacas
     WHERE CONDENADO = 1 OR COALESCE(CONDENACAO, '') = ''
     GROUP BY 1, CONDENADO, ORDENACAO, ID_TIPIFICACAO_GADO)
SELECT ESPECIE, CONDENADO, QUANTIDADE, round(PESO_EXATO, 1) AS PESO, round(PESO_EXATO / QUANTIDADE, 1) AS MEDIA,
       count(*) OVER (PARTITION BY CONDENADO) AS TOTAL_LINHA,
       sum(QUANTIDADE) OVER (PARTITION BY CONDENADO) AS QUANTIDADE_GRUPO,
       round(sum(PESO_EXATO) OVER (PARTITION BY CONDENADO), 1) AS PESO_GRUPO,
       round(sum(PESO_EXATO) OVER (PARTITION BY CONDENADO) / sum(QUANTIDADE) OVER (PARTITION BY CONDENADO), 1)
           AS MEDIA_GRUPO,
       sum(QUANTIDADE) OVER () AS QUANTIDADE_TOTAL, round(sum(PESO_EXATO) OVER (), 1) AS PESO_TOTAL,
       round(sum(PESO_EXATO) OVER () / sum(QUANTIDADE) OVER (), 1) AS MEDIA_TOTAL,
       count(*) OVER () AS ULTIMA_LINHA
  FROM linhas
 ORDER BY CONDENADO, ORDENACAO, ESPECIE
)SQL";

// Shared reader of the classification, typification and quality totals, whose queries must all
// deliver these four aliases. The values are placed by position, so they follow the order of the
// fields in GroupTotal. The quantity stays a real number because a single band counts as 0.5 of an
// animal.
GroupTotal grupo(const Row& r)
{
    return {r.text("DESCRICAO"), r.number("Quantidade"), r.number("Peso"), r.number("Média")};
}

SlaughterOrderCarcass carcacaOrdemAbate(const Row& r)
{
    SlaughterOrderCarcass c;
    // Without a slaughter record the sequence is null, and number() would turn that into a
    // sequence 0. The field is assigned just when there is a value and otherwise keeps its initial
    // state.
    if (!r.value("SEQUENCIA_ABATE").isNull())
        c.sequenciaAbate = r.number("SEQUENCIA_ABATE");
    c.especie = r.text("ESPECIE");
    c.peso1 = r.number("PESO1");
    c.peso2 = r.number("PESO2");
    c.pesoTotal = r.number("PESO_TOTAL");
    c.peso1Descontado = r.number("PESO1_DESCONTADO");
    c.peso2Descontado = r.number("PESO2_DESCONTADO");
    c.pesoTotalDescontado = r.number("PESO_TOTAL_DESCONTADO");
    c.pesoArroba = r.number("PESO_ARROBA");
    // In this query CLASSIFICACAO holds the description of the typification, and the description
    // of the weighing classification comes as FAIXA_PESO.
    c.classificacao = r.text("CLASSIFICACAO");
    c.faixaPeso = r.text("FAIXA_PESO");
    return c;
}

}  // namespace

DbTicketSource::DbTicketSource(platform::db::Session& session) : m_session(session) {}

// Reads the layout setting for the carcass weighing, which is not the column that Q_Principal
// tests for 'LAYOUT_I'. The query has no ORDER BY, so it counts on the configuration table holding
// one row. A null setting becomes an empty string.
QString DbTicketSource::weighingVariant()
{
    return m_session
        .scalar(QStringLiteral("SELECT /*PRG# 3362*/ LAYOUT_PESAGEM_CARCACA FROM xarvo.config_xarvo LIMIT 1"))
        .toString();
}

QString DbTicketSource::companyName(double companyCode)
{
    return m_session
        .scalar(QStringLiteral("SELECT substr(RAZAO_SOCIAL,1,30) RAZAO_SOCIAL FROM XARVO_FIS.EMPRESA"
                               " WHERE CODIGO_EMPRESA = $1"),
                {key(companyCode)})
        .toString();
}

// Producer and property are each looked up on their own through settlement, receiving and order,
// so they may come from different places. A settlement that has a property but no entry note gives
// the property, while the producer is then taken from the receiving.
std::optional<LotHeader> DbTicketSource::lotHeader(double lotId)
{
    const Result r = m_session.exec(QString::fromUtf8(Q_PesagemCarcaca), {key(lotId)});
    // No row means that the lot, or the order it must join to, does not exist. Missing producers,
    // properties, cities or destinations do not lose the lot, since they are outer joins and just
    // leave their texts empty.
    if (r.rowCount() == 0)
        return std::nullopt;
    const Row row(r, 0);
    LotHeader h;
    h.pecuarista = row.text("Pecuarista");
    h.numeroLote = row.text("NUMERO_LOTE");
    h.propriedade = row.text("Propriedade Rural");
    h.sequencia = row.text("SEQUENCIA");
    h.ordemCompra = row.text("Ordem Compra");
    h.cidade = row.text("Cidade");
    h.uf = row.text("UF");
    // Sums the received items that the lot's pens refer to, limited to the order and to the
    // property of the receiving behind the lot's first pen. The query tests the pens with EXISTS,
    // so an item spread over two pens is counted once. Read as text, a lot without such items
    // shows an empty field and not 0.
    h.cabecas = row.text("Cabeças");
    h.especie = row.text("Espécie");
    // Start date and time are already formatted by the SQL, as DD/MM/YYYY and HH:MM, and are kept
    // as text. The slaughter date below comes as a real date, still to be formatted.
    h.dataInicio = row.text("DATA_INICIO");
    h.horaInicio = row.text("HORA_INICIO");
    h.dataAbate = row.date("DATA_ABATE");
    h.descricaoDestino = row.text("DESCRICAO_DESTINO");
    h.observacoes = row.text("OBSERVACOES");
    return h;
}

// Takes the whole lot, with no species or range. The two branches of the query test the configured
// ticket layout in opposite ways, so one of them is always empty and the UNION ALL cannot bring a
// carcass from both.
std::vector<CarcassWeighing> DbTicketSource::carcasses(double lotId)
{
    const Result r = m_session.exec(QString::fromUtf8(Q_Principal), {key(lotId)});
    return rows<CarcassWeighing>(r, [](const Row& row) {
        CarcassWeighing c;
        c.id = row.number("ID_CARCACA_PESAGEM");
        // Numbered over the whole lot in the order of the ids, so the count does not start again
        // when the species changes.
        c.item = row.value("Item").toInt();
        c.especie = row.text("Espécie");
        c.idEspecie = row.number("ID_ESPECIE_GADO");
        // A null carcass number or band weight reads as 0 here. The total does not depend on that,
        // because the SQL replaces a null band by 0 before adding; otherwise one missing band
        // would make the whole sum null.
        c.numeroCarcaca1 = row.number("Número Carcaça1");
        c.peso = row.number("Peso");
        c.numeroCarcaca2 = row.number("Número Carcaça2");
        c.peso2 = row.number("Peso2");
        c.total = row.number("Total");
        // Band weights of 137.4 and 139.2 make a total of 276.6, and 276.6 / 15 gives 18.44.
        c.pesoArroba = row.number("Peso@");
        c.idTipificacao = row.number("ID_TIPIFICACAO_GADO");
        c.pesagemUnica = row.text("PESAGEM_UNICA");
        c.sequenciaAbateRegistro = row.number("SEQUENCIA_ABATE_REGISTRO");
        return c;
    });
}

// Tells two cases apart: no value when the typification does not exist, and an empty string when
// it exists without an abbreviation.
std::optional<QString> DbTicketSource::typificationAbbreviation(double idTipificacao)
{
    const Result r = m_session.exec(QStringLiteral("select sigla, descricao from xarvo_pec.tipificacao_gado "
                                                   "where id_tipificacao_gado = $1 "),
                                    {key(idTipificacao)});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Row(r, 0).text("sigla");
}

// Gives two sets of figures, one with the sanitary animals and one, the Itens fields, for weighed
// carcasses alone. Carcasses of 240 and 260 with a sanitary animal of 220 give 720 over 3 heads,
// average 240 or 16 arrobas; the Itens fields give 500 over 2, average 250 or 16.67 arrobas.
LotTotals DbTicketSource::lotTotals(double lotId, double speciesId, CarcassRange range)
{
    const Result r = m_session.exec(sqlComCarcacas(Q_Totalizacao), parametros(lotId, speciesId, range));
    // Row 0 is read without a check because a sum without GROUP BY returns one row even when
    // nothing matches. The query guards its divisions as well, so an empty selection gives zeros
    // throughout.
    const Row row(r, 0);
    LotTotals t;
    t.totalFinal = row.number("Total Final");
    t.qtdeCabecas = row.number("Qtde Cabeças");
    t.media = row.number("Média");
    t.mediaArroba = row.number("Média Arroba");
    t.qtdeCabecasItens = row.number("QTDE_CABECAS_ITENS");
    t.totalFinalItens = row.number("TOTAL_FINAL_ITENS");
    t.mediaItens = row.number("MEDIA_ITENS");
    t.mediaArrobaItem = row.number("MEDIA_ARROBA_ITEM");
    // Truncated to two decimals, while the averages above are rounded: a total of 250 gives 16.66
    // here and not 16.67.
    t.totalArroba = row.number("TOTAL@");
    return t;
}

// Passes species 0 to get all of them. Species known just from sanitary slaughters are listed too,
// and since the range does not limit those, the list can hold species even when no carcass lies in
// the range.
std::vector<SpeciesRow> DbTicketSource::species(double lotId, CarcassRange range)
{
    const Result r = m_session.exec(sqlComCarcacas(Q_TotalEspecie), parametros(lotId, 0, range));
    return rows<SpeciesRow>(r, [](const Row& row) {
        return SpeciesRow{row.number("ID_ESPECIE_GADO"), row.text("DESCRICAO")};
    });
}

// The inner join drops carcasses without a classification, so the quantities may add up to less
// than the heads in lotTotals. Grouping is by description, which merges classifications of the
// same name into one row, and the order is descending.
std::vector<GroupTotal> DbTicketSource::classificationTotals(double lotId, double speciesId, CarcassRange range)
{
    const Result r = m_session.exec(sqlComCarcacas(Q_CalcTotalClassif), parametros(lotId, speciesId, range));
    return rows<GroupTotal>(r, grupo);
}

// With a carcass of 130 in band A and 134 in band B under another typification, counting by band
// gives half an animal of 130 to the first and half of 134 to the second, with averages of 260 and
// 268. Counting whole carcasses gives one animal of 264 to the first. Band B without a
// typification of its own takes the carcass's. Parts that end up with none are left out by the
// join.
std::vector<GroupTotal> DbTicketSource::typificationTotals(double lotId, double speciesId, CarcassRange range,
                                                           BandCounting counting)
{
    QVariantList p = parametros(lotId, speciesId, range);
    // Becomes $5, so it must be appended after the four shared parameters. It switches the band
    // branches of the query off and the whole carcass branch on, or the reverse; the sanitary
    // branch runs either way.
    p << (counting == BandCounting::WholeCarcasses ? 1 : 0);
    // Column and table names cannot be bound as parameters, so they are put into the text, and
    // they are fixed literals here. In order they are the column for band A or the whole carcass,
    // the one for band B, the one for sanitary animals, the lookup table and its key. The shared
    // clauses pass through arg() as well, so a percent sign followed by a digit added there would
    // be taken for a placeholder.
    const QString sql = sqlComCarcacas(Q_TotalPorBanda)
                            .arg(QStringLiteral("id_tipificacao_gado"), QStringLiteral("id_tipificacao_b"),
                                 QStringLiteral("id_tipificacao_gado"), QStringLiteral("xarvo_pec.tipificacao_gado"),
                                 QStringLiteral("ID_TIPIFICACAO_GADO"));
    return rows<GroupTotal>(m_session.exec(sql, p), grupo);
}

// Same query and counting as typificationTotals, with the quality columns and table put in.
// Grouping includes the id, so two qualities with the same description stay two rows, unlike in
// classificationTotals.
std::vector<GroupTotal> DbTicketSource::qualityTotals(double lotId, double speciesId, CarcassRange range,
                                                      BandCounting counting)
{
    QVariantList p = parametros(lotId, speciesId, range);
    p << (counting == BandCounting::WholeCarcasses ? 1 : 0);
    const QString sql = sqlComCarcacas(Q_TotalPorBanda)
                            .arg(QStringLiteral("id_qualidade_carcaca"), QStringLiteral("id_qualidade_b"),
                                 QStringLiteral("id_qualidade_carcaca"), QStringLiteral("xarvo_pec.qualidade_carcaca"),
                                 QStringLiteral("ID_QUALIDADE_CARCACA"));
    return rows<GroupTotal>(m_session.exec(sql, p), grupo);
}

// Covers all species at once and groups by the four descriptions together. Classification,
// typification and quality are outer joins, so animals that lack one stay in the sums and show an
// empty text in its place.
std::vector<CombinedTotal> DbTicketSource::combinedTotals(double lotId, CarcassRange range, BandCounting counting)
{
    QVariantList p = parametros(lotId, 0, range);
    p << (counting == BandCounting::WholeCarcasses ? 1 : 0);
    const Result r = m_session.exec(sqlComCarcacas(Q_TotalLayout_D), p);
    return rows<CombinedTotal>(r, [](const Row& row) {
        CombinedTotal t;
        t.especie = row.text("Espécie");
        t.classificacao = row.text("Classificação");
        t.tipificacao = row.text("Tipificação");
        t.qualidade = row.text("Qualidade");
        t.quantidade = row.number("Quantidade");
        t.peso = row.number("Peso");
        // A group made of a single band is divided by 1 and not by its quantity of 0.5, so a lone
        // band of 130 shows an average of 130. The typification and quality totals would show 260
        // for it.
        t.media = row.number("Média");
        return t;
    });
}

// A classification with 10 carcasses and two prices comes back as two rows of 10 each, so
// quantities and weights must not be added up over the rows. Classifications without a price for
// the lot do not appear. The prices are those of the whole lot, whatever the range.
std::vector<PricedClassification> DbTicketSource::pricedClassificationTotals(double lotId, double speciesId,
                                                                             CarcassRange range)
{
    const Result r = m_session.exec(sqlComCarcacas(Q_ClassificacaoPrecificada), parametros(lotId, speciesId, range));
    return rows<PricedClassification>(r, [](const Row& row) {
        PricedClassification c;
        c.descricao = row.text("DESCRICAO");
        c.quantidade = row.number("Quantidade");
        c.peso = row.number("Peso");
        c.media = row.number("Média");
        // Worked out from the exact weight, not from the rounded average above, and cut to three
        // decimals: one carcass of 250 gives 16.666.
        c.mediaArroba = row.number("Média@");
        c.valorArroba = row.number("Valor@");
        return c;
    });
}

// Counts the species of the weighed carcasses and ignores sanitary slaughters, so it can be lower
// than the number of rows from species() for the same range.
int DbTicketSource::speciesCount(double lotId, CarcassRange range)
{
    return m_session
        .scalar(QStringLiteral("SELECT /*PRG# 3362*/ COUNT(DISTINCT ID_ESPECIE_GADO) QTDE "
                               "   FROM XARVO_PEC.CARCACA_PESAGEM "
                               "  WHERE ID_LOTE_ABATE = $1 "
                               "    AND ID_CARCACA_PESAGEM BETWEEN $2 AND $3 "),
                {key(lotId), key(range.first), key(range.last)})
        .toInt();
}

// Producer, property and city are taken from the purchase order alone. They can differ from those
// of lotHeader, which prefers the settlement and the receiving.
SlaughterOrderHeader DbTicketSource::slaughterOrderHeader(double lotId)
{
    const Result r = m_session.exec(QString::fromUtf8(Q_CabecalhoOrdemAbate), {key(lotId)});
    SlaughterOrderHeader h;
    // An unknown lot gives a header with its initial values and no signal, unlike lotHeader, which
    // returns no value.
    if (r.rowCount() == 0)
        return h;
    const Row row(r, 0);
    h.razaoEmpresa = row.text("RAZAO_EMPRESA");
    h.lote = row.number("LOTE");
    // Print date and user are worked out inside the query, not handed in by the caller.
    h.dataImpressa = row.date("DATA_IMPRESSA");
    h.dataAbate = row.date("DATA_ABATE");
    h.pecuarista = row.text("PECUARISTA");
    h.usuario = row.text("USUARIO");
    h.assessor = row.text("ASSESSOR");
    h.fazenda = row.text("FAZENDA");
    h.cidade = row.text("CIDADE");
    h.contrato = row.text("CONTRATO");
    return h;
}

// The shared clause and the list are joined into one statement, with the comment tag in front of
// the WITH. The lot is the sole parameter, so every carcass of the lot is listed, in order of
// slaughter.
std::vector<SlaughterOrderCarcass> DbTicketSource::slaughterOrderCarcasses(double lotId)
{
    const QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasOrdemAbate)
                        + QString::fromUtf8(Q_CarcacasOrdemAbate);
    return rows<SlaughterOrderCarcass>(m_session.exec(sql, {key(lotId)}), carcacaOrdemAbate);
}

// One row per species, weight band, typification and discount. The query also puts the lot's
// totals on every row; they are skipped here and read by slaughterOrderTotals.
std::vector<SlaughterOrderSummaryRow> DbTicketSource::slaughterOrderSummary(double lotId)
{
    const QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasOrdemAbate)
                        + QString::fromUtf8(Q_ResumoOrdemAbate);
    return rows<SlaughterOrderSummaryRow>(m_session.exec(sql, {key(lotId)}), [](const Row& row) {
        SlaughterOrderSummaryRow s;
        s.especie = row.text("ESPECIE");
        s.classificacao = row.text("CLASSIFICACAO");
        // Holds the description of the typification, and classificacao above holds the weight
        // band, as renamed in Q_ResumoOrdemAbate.
        s.destino = row.text("DESTINO");
        s.desconto = row.number("DESCONTO");
        s.qtdeCabecas = row.number("QTDE_CABECAS");
        s.pesoBruto = row.number("PESO_BRUTO");
        s.quebraPeso = row.number("QUEBRA_PESO");
        s.pesoLiquido = row.number("PESO_LIQUIDO");
        s.mediaKg = row.number("MEDIA_KG");
        s.mediaKgArroba = row.number("MEDIA_KG_ARROBA");
        return s;
    });
}

// Runs the same statement as slaughterOrderSummary. The two must keep using the same text, or the
// totals would no longer match the rows printed above them.
SlaughterOrderSummaryTotals DbTicketSource::slaughterOrderTotals(double lotId)
{
    const QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasOrdemAbate)
                        + QString::fromUtf8(Q_ResumoOrdemAbate);
    const Result r = m_session.exec(sql, {key(lotId)});
    SlaughterOrderSummaryTotals t;
    // A lot without carcasses has no groups and so no row to carry the totals, which then keep
    // their initial values.
    if (r.rowCount() == 0)
        return t;
    // The totals are window sums repeated on every row, so the first row is enough.
    const Row row(r, 0);
    t.qtdeCabecasTotal = row.number("QTDE_CABECAS_TOTAL");
    t.pesoBrutoTotal = row.number("PESO_BRUTO_TOTAL");
    // Gross minus net over all groups, so it is the sum of the losses as rounded per group.
    t.quebraPesoTotal = row.number("QUEBRA_PESO_TOTAL");
    t.pesoLiquidoTotal = row.number("PESO_LIQUIDO_TOTAL");
    // Weighted by heads: 2 heads with 500 net and 1 head with 220 give 720 / 3 = 240, not 235, the
    // mean of the two group averages.
    t.mediaKgTotal = row.number("MEDIA_KG_TOTAL");
    return t;
}

// Producer and adviser come from the purchase order. The times are text formatted as HH:MM and are
// empty when the lot has no start or end. An unknown lot gives a header with its initial values.
WeighingReportHeader DbTicketSource::weighingReportHeader(double lotId)
{
    const Result r = m_session.exec(QString::fromUtf8(Q_CabecalhoPesagens), {key(lotId)});
    WeighingReportHeader h;
    if (r.rowCount() == 0)
        return h;
    const Row row(r, 0);
    h.dataAbate = row.date("DATA_ABATE");
    h.assessor = row.text("ASSESSOR");
    h.pecuarista = row.text("PECUARISTA");
    h.lote = row.number("LOTE");
    h.horaInicio = row.text("HORA_INICIO");
    h.horaFim = row.text("HORA_FIM");
    return h;
}

// Lists every carcass of the lot, condemned ones included. The label in especie joins the species,
// the class and, for a condemned carcass, its typification.
std::vector<WeighingReportCarcass> DbTicketSource::weighingReportCarcasses(double lotId)
{
    const QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasPesagens)
                        + QString::fromUtf8(Q_CarcacasPesagens);
    return rows<WeighingReportCarcass>(m_session.exec(sql, {key(lotId)}), [](const Row& row) {
        WeighingReportCarcass c;
        // The position in the printed list starting at 1, not the number given to the carcass at
        // weighing. It changes when a weight or a quality changes the order.
        c.numero = row.value("NUMERO_CARCACA").toInt();
        c.especie = row.text("Espécie");
        c.peso = row.number("Peso");
        c.peso2 = row.number("Peso2");
        c.total = row.number("TOTAL");
        return c;
    });
}

// A condemning typification with a positive discount puts a carcass in group 1, and one with no
// discount leaves it in group 0. One with a negative discount fits neither and is left out of the
// summary, though the carcass list has it. Typifications are grouped apart without being shown in
// group 0, so a label may occur on more than one row there.
std::vector<WeighingReportSummaryRow> DbTicketSource::weighingReportSummary(double lotId)
{
    const QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(CarcacasPesagens)
                        + QString::fromUtf8(Q_ResumoPesagens);
    return rows<WeighingReportSummaryRow>(m_session.exec(sql, {key(lotId)}), [](const Row& row) {
        WeighingReportSummaryRow s;
        s.especie = row.text("ESPECIE");
        s.condenado = row.value("CONDENADO").toInt();
        s.quantidade = row.number("QUANTIDADE");
        // Rounded to one decimal for display, while group and lot figures are rounded from the
        // exact sums. Two rows of 250.04 show 250.0 each, and their group shows 500.1.
        s.peso = row.number("PESO");
        s.media = row.number("MEDIA");
        // The number of rows in the row's own group, while ultimaLinha counts those of the whole
        // result. With 3 rows of weighings and 2 of condemned carcasses, the first three carry 3,
        // the others 2, and all five have 5 in ultimaLinha. The group and lot figures between them
        // are repeated on the rows in the same way, so any row of a group can supply its footer.
        s.totalLinha = row.value("TOTAL_LINHA").toInt();
        s.quantidadeGrupo = row.number("QUANTIDADE_GRUPO");
        s.pesoGrupo = row.number("PESO_GRUPO");
        s.mediaGrupo = row.number("MEDIA_GRUPO");
        s.quantidadeTotal = row.number("QUANTIDADE_TOTAL");
        s.pesoTotal = row.number("PESO_TOTAL");
        s.mediaTotal = row.number("MEDIA_TOTAL");
        s.ultimaLinha = row.value("ULTIMA_LINHA").toInt();
        return s;
    });
}

}  // namespace purchase_orders::tickets
