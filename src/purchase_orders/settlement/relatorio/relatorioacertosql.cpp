/*
 * Builds the SQL texts that feed the cattle settlement statements, the bank account lists, the
 * quality and age summaries and the fetus weighings, each returned as a list of lines. Nothing
 * here runs a query or keeps state; binding the named parameters and opening the query are left to
 * the caller. Both statements start from one shared block of common table expressions, which
 * resolves the order, its chosen lots and the per-lot deductions, and then add their own lines,
 * totals and joins. A change in that block therefore reaches both statements. The summaries and
 * the fetus list stand alone, keyed by order and sequence or by lot.
 */
#include "relatorioacertosql.h"

namespace purchase_orders::settlement {

namespace {

// The order, its weight type and purchase unit, and the chosen lots.
const char *const OrdemELotes = R"SQL(
WITH ordem AS (
    SELECT o.id_ordem_compra_gado, o.codigo_empresa, o.id_entidade_acessor, o.id_entidade_proprietario,
           o.id_propriedade_rural, o.data_abate, o.funrural_livre, o.codigo_indice, o.participa_programa_bonus,
           CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END AS tipo_peso,
           CASE WHEN xarvo_pec.pkg_param_ordem_compra_gado_unidade_compra(o.codigo_empresa) = '@' THEN 15 ELSE 1 END AS divisor
      FROM xarvo_pec.ordem_compra_gado o
     WHERE o.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS integer)),
lotes AS (
    SELECT l.id_lote_abate, l.numero_lote, l.sequencia, l.observacoes_acerto
      FROM xarvo_pec.lote_abate l
      JOIN ordem o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
     WHERE CAST(:FILTRA_LOTE_ABATE AS integer) = 0
        OR l.id_lote_abate IN (SELECT c.numero FROM xarvo.clausula_in c WHERE c.chave = 1)),
-- A price row's amount follows the purchase unit; only rows of the
-- order's weight type count for the deductions.
montantes AS (
    SELECT p.id_lote_abate, SUM(p.peso_liquido * p.valor_unitario / o.divisor) AS montante,
           SUM(p.quantidade) AS quantidade
      FROM xarvo_pec.lote_abate_preco p
      JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
      JOIN ordem o ON p.tipo_peso = o.tipo_peso
     GROUP BY p.id_lote_abate),
funrural_lote AS (
    SELECT l.id_lote_abate,
           COALESCE((SELECT SUM(ROUND(m.montante * a.aliquota_funrural / 100, 2))
                       FROM xarvo_pec.acerto a
                       JOIN xarvo_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                      WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0 AND a.valor_funrural > 0),
                    ROUND(m.montante * CAST(:ALIQUOTA_FUNRURAL AS numeric) / 100, 2), 0) AS valor_funrural,
           COALESCE((SELECT SUM(ROUND(m.quantidade * a.valor_fundesa_cabeca, 2))
                       FROM xarvo_pec.acerto a
                       JOIN xarvo_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                      WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0), 0) AS valor_fundesa
      FROM lotes l
      LEFT JOIN montantes m ON m.id_lote_abate = l.id_lote_abate),
)SQL";

// A fund's contribution to the order: from the order's prices while
// nothing is settled, else from the species items of the settlements'
// invoices (at the invoice's rate, else the state's price list).
QString fundoDaPauta(const QString &fundo)
{
    // The fund's name becomes part of column names, which a bound parameter can't do: "fundepec"
    // turns aliquota_%1 into aliquota_fundepec, and one arg() call replaces each %1. The text is a
    // single CASE expression that reads ordem, parametros and uf_propriedade, so the query around
    // it must define those three. Before settlement, a list value of 2000 for a quantity of 10 at
    // 1.5% gives 300.00. In the settled branch "<> 0" isn't true for NULL either, so absent
    // invoice values also fall back to the price list. With no matching rows the result is NULL,
    // not zero.
    return QStringLiteral(R"SQL(CASE WHEN NOT EXISTS (SELECT 1 FROM xarvo_pec.acerto a, ordem o
                                  WHERE a.id_ordem_compra_gado = o.id_ordem_compra_gado AND a.cancelado = 0)
                THEN (SELECT ROUND(SUM(pc.valor * p.quantidade * pa.aliquota_%1 / 100), 2)
                        FROM xarvo_pec.lote_abate_preco p
                        JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
                        JOIN ordem o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                        JOIN xarvo_pec.pauta_compra_gado pc ON pc.id_especie_gado = p.especie_pauta
                                                           AND pc.uf = (SELECT u.uf FROM uf_propriedade u)
                        CROSS JOIN parametros pa)
                ELSE (SELECT CASE WHEN ROUND(SUM(i.valor_unit_pauta_%1 * i.quantidade * a.aliquota_%1 / 100), 2) <> 0
                                  THEN ROUND(SUM(i.valor_unit_pauta_%1 * i.quantidade * a.aliquota_%1 / 100), 2)
                                  ELSE ROUND(SUM(COALESCE(pc.valor, 0) * i.quantidade * pa.aliquota_%1 / 100), 2) END
                        FROM xarvo_pec.acerto a
                        JOIN ordem o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
                        JOIN xarvo_pec.item_especie_nota i
                          ON (a.acerto_pessoa_juridica = 0 AND i.sequencial_nota_entrada = a.sequencial_nota_entrada)
                          OR (a.acerto_pessoa_juridica = 1 AND i.sequencial_nota_entrada IN
                               (SELECT anf.sequencial_nota_entrada FROM xarvo_pec.acerto_nota_fiscal anf
                                 WHERE anf.id_acerto = a.id_acerto))
                        LEFT JOIN xarvo_pec.pauta_compra_gado pc ON pc.id_especie_gado = i.id_especie_gado
                                                                AND pc.uf = (SELECT u.uf FROM uf_propriedade u)
                        CROSS JOIN parametros pa
                       WHERE a.cancelado = 0) END)SQL").arg(fundo);
}

} // namespace

// Gives one row per price line of the chosen lots, with the lot, order and deduction figures
// repeated on each row. A reader must therefore take those figures once per group and add up only
// the line columns. With IMPRIME_RECIBO_UNICO = 1 each row gets sequence 0, which puts them all in
// one group, and LOTE shows just the lot number; otherwise lot 12 with sequence 3 reads "12 / 3".
// INFORMA_ADTO = 1 makes the typed ADIANTAMENTO replace the sum of the advances in the order's
// settlements that aren't cancelled.
QStringList sqlRelatorioB()
{
    // The shared block ends in a comma, so the text appended to it must open with another table
    // expression. fundos and totais aggregate without GROUP BY and thus give exactly one row even
    // with nothing to sum, so joining them to the lines neither drops nor multiplies any; fundos
    // then holds NULL for fundepec and 0 for fundeinfra. The averages use the totals of the whole
    // statement: 5400 kg over 20 head is 18.00 arrobas each, and 108000 over those 360 arrobas is
    // 300.0000. A zero weight or quantity gives 0 instead of a division error.
    QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(OrdemELotes) + QStringLiteral(R"SQL(
-- The fund contributions of the order's entry invoices, when the owner is a supplier.
fundos AS (
    SELECT CASE WHEN COUNT(*) = 0 THEN NULL
                WHEN ROUND(SUM(i.valor_unit_pauta_fundepec * i.quantidade * a.aliquota_fundepec / 100), 2) <> 0
                THEN ROUND(SUM(i.valor_unit_pauta_fundepec * i.quantidade * a.aliquota_fundepec / 100), 2)
                ELSE ROUND(SUM(COALESCE(pc.valor, 0) * i.quantidade * a.aliquota_fundepec / 100), 2) END AS fundepec,
           CASE WHEN COUNT(*) = 0 THEN 0
                WHEN ROUND(SUM(i.valor_unit_pauta_fundeinfra * i.quantidade * a.aliquota_fundeinfra / 100), 2) <> 0
                THEN ROUND(SUM(i.valor_unit_pauta_fundeinfra * i.quantidade * a.aliquota_fundeinfra / 100), 2)
                ELSE ROUND(SUM(COALESCE(pc.valor, 0) * i.quantidade * a.aliquota_fundeinfra / 100), 2) END AS fundeinfra
      FROM ordem o
      JOIN xarvo_pec.acerto a ON a.id_ordem_compra_gado = o.id_ordem_compra_gado
      JOIN xarvo_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
      JOIN xarvo_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                                    AND COALESCE(ne.situacao, 'A') NOT IN ('C', 'R')
      JOIN xarvo_pec.item_especie_nota i ON i.sequencial_nota_entrada = ne.sequencial_nota_entrada
      LEFT JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
      LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
      LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
      LEFT JOIN xarvo_pec.pauta_compra_gado pc ON pc.uf = ci.uf AND pc.id_especie_gado = i.id_especie_gado
     WHERE EXISTS (SELECT 1 FROM xarvo_mat.fornecedor f WHERE f.id_entidade = o.id_entidade_proprietario)),
adiantamento AS (
    SELECT CASE WHEN CAST(:INFORMA_ADTO AS integer) = 1 THEN CAST(:ADIANTAMENTO AS numeric)
                ELSE COALESCE((SELECT SUM(a.valor_adiantamento) FROM xarvo_pec.acerto a, ordem o
                                WHERE a.id_ordem_compra_gado = o.id_ordem_compra_gado AND a.cancelado = 0), 0)
           END AS valor),
linhas AS (
    SELECT CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1 THEN 0 ELSE l.sequencia END AS sequencia,
           CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1 THEN CAST(l.numero_lote AS text)
                ELSE l.numero_lote || ' / ' || l.sequencia END AS lote,
           l.id_lote_abate, l.observacoes_acerto, e.descricao AS especie, c.descricao AS classificacao,
           c.percentual_desconto, c.peso_inicial, t.descricao AS tipificacao, q.descricao AS qualidade,
           ida.descricao AS id_idade, p.quantidade, p.peso_liquido,
           ROUND(p.peso_liquido / 15, 2) AS arroba,
           CASE WHEN COALESCE(p.quantidade, 0) = 0 THEN 0 ELSE ROUND(p.peso_liquido / 15 / p.quantidade, 2) END AS arroba_media,
           p.valor_unitario,
           ROUND(p.peso_liquido / 15 * p.valor_unitario, 4) AS valor_total
      FROM xarvo_pec.lote_abate_preco p
      JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
      JOIN ordem o ON p.tipo_peso = o.tipo_peso
      LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = p.especie_pauta
      JOIN xarvo_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
      LEFT JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
      LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
      LEFT JOIN xarvo_pec.idade ida ON ida.id_idade = p.id_idade
     WHERE CAST(:GRAXARIA AS integer) = 1 OR t.graxaria <> 1),
totais AS (
    SELECT SUM(x.valor_total) AS valor_total, SUM(x.peso_liquido) AS peso, SUM(x.quantidade) AS quantidade
      FROM linhas x)
SELECT x.sequencia AS "SEQUENCIA", x.lote AS "LOTE", x.especie AS "ESPECIE", x.classificacao AS "CLASSIFICACAO",
       x.percentual_desconto AS "PERCENTUAL_DESCONTO", x.tipificacao AS "TIPIFICACAO", x.qualidade AS "QUALIDADE",
       x.id_idade AS "ID_IDADE", x.quantidade AS "QUANTIDADE", x.peso_liquido AS "PESO_LIQUIDO",
       x.arroba AS "ARROBA", x.arroba_media AS "ARROBA_MEDIA", x.valor_unitario AS "VALOR_UNITARIO",
       x.valor_total AS "VALOR_TOTAL",
       f.valor_funrural AS "VALOR_FUNRURAL",
       CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1
            THEN (SELECT SUM(fl.valor_funrural) FROM funrural_lote fl
                   WHERE fl.id_lote_abate IN (SELECT y.id_lote_abate FROM linhas y))
            ELSE f.valor_funrural END AS "FUNRURAL",
       ad.valor AS "ADIANTAMENTO",
       f.valor_fundesa AS "VALOR_FUNDESA",
       fu.fundepec AS "VALOR_FUNDEPEC_TMP",
       COALESCE(fu.fundeinfra, 0) AS "VALOR_FUNDEINFRA",
       CASE WHEN f.valor_fundesa > 0 THEN f.valor_fundesa ELSE fu.fundepec END AS "VALOR_FUNDEPEC",
       CASE WHEN COALESCE(tt.quantidade, 0) = 0 THEN 0 ELSE ROUND(tt.peso / tt.quantidade / 15, 2) END AS "TOTAL_ARROBA",
       CASE WHEN COALESCE(tt.peso, 0) = 0 THEN 0 ELSE ROUND(tt.valor_total / (tt.peso / 15), 4) END AS "MEDIA_VALOR_UNITARIO",
       ROUND(tt.valor_total, 4) AS "VALOR_TOTAL_BRUTO",
       CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1 THEN tt.valor_total
            ELSE SUM(x.valor_total) OVER (PARTITION BY x.lote) END
         - COALESCE(CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1
                         THEN (SELECT SUM(fl.valor_funrural) FROM funrural_lote fl
                                WHERE fl.id_lote_abate IN (SELECT y.id_lote_abate FROM linhas y))
                         ELSE f.valor_funrural END, 0)
         - COALESCE(fu.fundepec, 0) - COALESCE(f.valor_fundesa, 0) - COALESCE(ad.valor, 0)
         - COALESCE(fu.fundeinfra, 0) AS "VALOR_LIQUIDO",
       o.id_ordem_compra_gado AS "ID_ORDEM_COMPRA_GADO",
       ac.nome AS "ASSESSOR", pe.nome AS "PECUARISTA", pr.descricao AS "PROPRIEDADE",
       ci.descricao AS "CIDADE", ci.uf AS "UF", o.data_abate AS "DATA_ABATE",
       to_char(xarvo.sysdate(), 'HH24:MI:SS') AS "HORA", xarvo.usuario() AS "USER",
       x.observacoes_acerto AS "OBSERVACAO",
       (SELECT MAX(fp.data) FROM xarvo_pec.forma_pagamento_ordem_compra fp
         WHERE fp.id_ordem_compra_gado = o.id_ordem_compra_gado) AS "VENCIMENTO",
       x.id_lote_abate AS "ID_LOTE_ABATE",
       em.nome_fantasia AS "NOME_FANTASIA_EMPRESA", em.cidade AS "CIDADE_EMPRESA", em.uf AS "UF_EMPRESA",
       em.e_mail_comprador AS "E_MAIL_COMPRADOR",
       NULLIF(concat_ws(';', NULLIF(TRIM(pe.email), ''),
                        LEFT((SELECT string_agg(TRIM(ee.email), ';' ORDER BY ee.id_entidade_email)
                                FROM xarvo_ven.entidade_email ee
                               WHERE ee.id_entidade = o.id_entidade_proprietario AND ee.tipo = 'PE'), 200)), '')
         AS "E_MAIL_PECUARISTA"
  FROM linhas x
  JOIN funrural_lote f ON f.id_lote_abate = x.id_lote_abate
 CROSS JOIN ordem o
 CROSS JOIN adiantamento ad
 CROSS JOIN totais tt
  LEFT JOIN fundos fu ON true
  LEFT JOIN xarvo_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
  LEFT JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_fis.empresa em ON em.codigo_empresa = o.codigo_empresa
 ORDER BY x.lote, x.especie, x.peso_inicial DESC, x.qualidade
)SQL");
    // Whoever joins the lines again must put the line breaks back. The text holds "--" comments
    // that run to the end of their line, so joining with spaces would turn the rest of the query
    // into a comment. The split keeps empty parts: the first entry is just the program tag,
    // because the shared block starts with a line break, and the last is empty because the text
    // ends with one. The colons in 'HH24:MI:SS' belong to a quoted time format and aren't
    // parameters.
    return sql.split(QLatin1Char('\n'));
}

// Gives one row per distinct combination of species, class, type, quality, age, discount, unit
// price and settlement note, so equal price lines of different lots merge: 10 head in one lot and
// 15 in another print as 25. Lots with different notes stay apart. Amounts follow the purchase
// unit: 300 kg at 150 come to 3000.0000 when it is '@' (divisor 15) and to 45000.0000 otherwise.
// Lines without a positive quantity are left out; graxaria types are left out only for weight type
// 'M', and only while GRAXARIA isn't 1.
QStringList sqlRelatorioA()
{
    // The settled Funrural is split by lot with each share rounded, and the settlement's lowest
    // lot absorbs the difference. Lots of 100.33 and 200.33 at 1.5% give 1.50 and 3.00; if the
    // settlement fixed 4.51, the lower lot gets 1.51. That lowest lot is sought among all lots of
    // the settlement, so when the lot filter leaves it out, the remaining lots keep their plain
    // rounded shares. The typed rate counts only while the settled sum isn't positive, and
    // funrural_livre = 1 makes both zero. The rate appears as :ALIQUOTA_FUNRURAL and
    // :aliquota_funrural, and both need the same value.
    QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(OrdemELotes) + QStringLiteral(R"SQL(
parametros AS (
    SELECT COALESCE(p.imprime_inss, 0) AS imprime_inss, p.aliquota_fundepec, p.aliquota_fundeinfra,
           COALESCE(p.impr_frete_comiss_despesa_gta, 0) AS impr_frete
      FROM xarvo_pec.parametros p, ordem o WHERE p.codigo_empresa = o.codigo_empresa),
linhas AS (
    SELECT ec.descricao AS especie, c.descricao AS classificacao, t.descricao AS tipificacao, t.sigla,
           q.descricao AS qualidade, ida.descricao AS idade,
           COALESCE(p.desconto, t.desconto) AS desconto, p.valor_unitario, l.observacoes_acerto,
           c.peso_inicial || ' até ' || c.peso_final AS desde_ate,
           p.quantidade, p.peso, p.peso_liquido, ROUND(p.peso_liquido * p.valor_unitario / o.divisor, 4) AS montante,
           l.id_lote_abate
      FROM xarvo_pec.lote_abate_preco p
      JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
      JOIN ordem o ON p.tipo_peso = o.tipo_peso
      JOIN xarvo_pec.lote_abate la ON la.id_lote_abate = l.id_lote_abate
      JOIN xarvo_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
      LEFT JOIN xarvo_pec.especie_gado ec ON ec.id_especie_gado = c.id_especie_gado
      LEFT JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
      LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
      LEFT JOIN xarvo_pec.idade ida ON ida.id_idade = p.id_idade
     WHERE p.quantidade > 0
       AND (COALESCE(t.graxaria, 0) <> 1 OR p.tipo_peso <> 'M' OR CAST(:GRAXARIA AS integer) = 1)
       -- a started slaughter of a carcass order counts only with heads in its pens
       AND NOT (o.tipo_peso = 'M' AND la.data_inicio IS NOT NULL
                AND COALESCE((SELECT SUM(lc.quantidade) FROM xarvo_pec.lote_abate_curral lc
                               WHERE lc.id_lote_abate = la.id_lote_abate), 0) <= 0)),
agrupadas AS (
    SELECT x.especie, x.classificacao, x.tipificacao, x.sigla, x.qualidade, x.idade, x.desconto, x.valor_unitario,
           x.observacoes_acerto, MIN(x.desde_ate) AS desde_ate,
           SUM(x.quantidade) AS quantidade, SUM(x.peso) AS peso, SUM(x.peso_liquido) AS peso_liquido,
           SUM(x.montante) AS total
      FROM linhas x
     GROUP BY x.especie, x.classificacao, x.tipificacao, x.sigla, x.qualidade, x.idade, x.desconto,
              x.valor_unitario, x.observacoes_acerto),
-- The Funrural a settlement fixed for each of its lots; the lowest lot of
-- each settlement takes what rounding left over, so the lots add up to it.
funrural_lotes AS (
    SELECT v.id_lote_abate, SUM(v.valor) AS valor
      FROM (SELECT al.id_lote_abate, a.id_acerto,
                   ROUND(COALESCE(m.montante, 0) * a.aliquota_funrural / 100, 2)
                   + CASE WHEN al.id_lote_abate = (SELECT MIN(a2.id_lote_abate) FROM xarvo_pec.acerto_lote a2
                                                    WHERE a2.id_acerto = a.id_acerto)
                          THEN a.valor_funrural - (SELECT SUM(ROUND(COALESCE(m2.montante, 0) * a.aliquota_funrural / 100, 2))
                                                     FROM xarvo_pec.acerto_lote a3
                                                     LEFT JOIN (SELECT p.id_lote_abate,
                                                                       SUM(p.peso_liquido * p.valor_unitario / o2.divisor) AS montante
                                                                  FROM xarvo_pec.lote_abate_preco p, ordem o2
                                                                 WHERE p.tipo_peso = o2.tipo_peso
                                                                 GROUP BY p.id_lote_abate) m2
                                                       ON m2.id_lote_abate = a3.id_lote_abate
                                                    WHERE a3.id_acerto = a.id_acerto)
                          ELSE 0 END AS valor
              FROM ordem o
              JOIN xarvo_pec.acerto a ON a.id_ordem_compra_gado = o.id_ordem_compra_gado
                                     AND a.cancelado = 0 AND a.valor_funrural > 0 AND COALESCE(o.funrural_livre, 0) = 0
              JOIN xarvo_pec.acerto_lote al ON al.id_acerto = a.id_acerto
              JOIN lotes l ON l.id_lote_abate = al.id_lote_abate
              LEFT JOIN montantes m ON m.id_lote_abate = al.id_lote_abate) v
     GROUP BY v.id_lote_abate),
funrural_acertado AS (
    SELECT COALESCE(SUM(f.valor), 0) AS valor FROM funrural_lotes f),
funrural_digitado AS (
    SELECT CASE WHEN COALESCE(o.funrural_livre, 0) = 1 THEN 0
                ELSE COALESCE(SUM(ROUND(x.montante * CAST(:aliquota_funrural AS numeric) / 100, 2)), 0) END AS valor
      FROM ordem o LEFT JOIN linhas x ON true
     GROUP BY o.funrural_livre),
acertos_lotes AS (
    SELECT DISTINCT a.* FROM xarvo_pec.acerto a
      JOIN xarvo_pec.acerto_lote al ON al.id_acerto = a.id_acerto
      JOIN lotes l ON l.id_lote_abate = al.id_lote_abate
     WHERE a.cancelado = 0),
impostos AS (
    SELECT COALESCE(SUM(CASE WHEN te.codigo_tipo_imposto = 5 THEN te.imposto_creditado END), 0) AS irrf,
           COALESCE(SUM(CASE WHEN te.codigo_tipo_imposto = 11 THEN te.imposto_creditado END), 0) AS csll
      FROM acertos_lotes a
      JOIN xarvo_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto AND COALESCE(anf.tipo_nota, ' ') <> 'C'
      JOIN xarvo_mat.tributacao_entrada te ON te.sequencial_nota_entrada = anf.sequencial_nota_entrada
                                          AND te.codigo_tipo_tributacao = 1),
uf_propriedade AS (
    SELECT ci.uf FROM ordem o
      JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
      JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
      JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade),
-- The fund contributions: from the order's prices while nothing is
-- settled, else from the species items of the settlements' invoices.
fundos AS (
    SELECT )SQL")
          + fundoDaPauta(QStringLiteral("fundepec")) + QStringLiteral(R"SQL( AS fundepec,
           )SQL")
          + fundoDaPauta(QStringLiteral("fundeinfra")) + QStringLiteral(R"SQL( AS fundeinfra),
-- The producer's bonuses, lot by lot: the lot's amount, less its Funrural
-- when the statement deducts it (the settled one, else the typed rate's),
-- at the lot's percentages.
bonus AS (
    SELECT COALESCE(SUM(ROUND(x.base * x.perc_fidelidade / 100, 2)), 0) AS fidelidade,
           COALESCE(SUM(ROUND(x.base * x.perc_ue / 100, 2)), 0) AS ue,
           COALESCE(SUM(ROUND(x.base * x.perc_qualidade / 100, 2)), 0) AS qualidade,
           COALESCE(MAX(x.perc_fidelidade), 0) AS perc_fidelidade, COALESCE(MAX(x.perc_ue), 0) AS perc_ue,
           COALESCE(MAX(x.perc_qualidade), 0) AS perc_qualidade
      FROM (SELECT y.montante - CASE WHEN pa.imprime_inss <> 1 THEN 0
                                     WHEN COALESCE(fl.valor, 0) <> 0 THEN fl.valor
                                     WHEN COALESCE(o.funrural_livre, 0) = 1 THEN 0
                                     ELSE y.digitado END AS base,
                   COALESCE(b.fidelidade, 0) AS perc_fidelidade, COALESCE(b.ue, 0) AS perc_ue,
                   COALESCE(b.qualidade, 0) AS perc_qualidade
              FROM (SELECT z.id_lote_abate, SUM(z.montante) AS montante,
                           SUM(ROUND(z.montante * CAST(:aliquota_funrural AS numeric) / 100, 2)) AS digitado
                      FROM linhas z GROUP BY z.id_lote_abate) y
             CROSS JOIN ordem o
             CROSS JOIN parametros pa
              LEFT JOIN funrural_lotes fl ON fl.id_lote_abate = y.id_lote_abate
              LEFT JOIN LATERAL (
                    SELECT SUM(bp.bonus_fidelidade) AS fidelidade,
                           SUM(CASE WHEN la.habilitado_ue = 1 THEN COALESCE(bl.bonus_ue, 0) ELSE 0 END) AS ue,
                           SUM(COALESCE(bl.bonus_peso, 0) + COALESCE(bl.bonus_acabamento, 0)
                               + COALESCE(bl.bonus_idade, 0)) AS qualidade
                      FROM xarvo_pec.bonus_pecuarista_lote bl
                      JOIN xarvo_pec.bonus_pecuarista bp ON bp.id_bonus_pecuarista = bl.id_bonus_pecuarista
                      JOIN xarvo_pec.lote_abate la ON la.id_lote_abate = bl.id_lote_abate
                     WHERE bl.id_lote_abate = y.id_lote_abate) b ON true
             WHERE (SELECT COALESCE(pco.programa_bonus, 0) FROM xarvo_pec.parametro_ordem_compra_gado pco
                     WHERE pco.codigo_empresa = o.codigo_empresa) = 1
               AND COALESCE(o.participa_programa_bonus, 0) = 1) x),
-- Commission of the order's settlements and freight of its receivings or
-- settled invoices: credits less debits of the entities' current account
-- not yet billed, in companies that print them.
conta_corrente AS (
    SELECT COALESCE(SUM(CASE WHEN cc.id_tipo_entidade = 10 AND cc.tipo = 'CG'
                              AND cc.id_acerto IN (SELECT a.id_acerto FROM xarvo_pec.acerto a, ordem o
                                                    WHERE a.id_ordem_compra_gado = o.id_ordem_compra_gado)
                             THEN CASE ec.operacao WHEN 'C' THEN cc.valor WHEN 'D' THEN -cc.valor ELSE 0 END END), 0)
             AS comissao,
           COALESCE(SUM(CASE WHEN cc.id_tipo_entidade = 7 AND cc.tipo = 'FG'
                              AND (cc.documento IN (SELECT CAST(r.id_recebimento_gado AS text)
                                                      FROM xarvo_pec.recebimento_gado r, ordem o
                                                     WHERE r.id_ordem_compra_gado = o.id_ordem_compra_gado)
                                   OR cc.documento IN (SELECT CAST(ne.numero_nota AS text)
                                                         FROM xarvo_pec.acerto a
                                                         JOIN ordem o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
                                                         JOIN xarvo_pec.acerto_nota_fiscal anf
                                                           ON anf.id_acerto = a.id_acerto AND COALESCE(anf.tipo_nota, ' ') <> 'C'
                                                         JOIN xarvo_mat.nota_entrada ne
                                                           ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                                                        WHERE a.cancelado = 0))
                             THEN CASE ec.operacao WHEN 'C' THEN cc.valor WHEN 'D' THEN -cc.valor ELSE 0 END END), 0)
             AS frete
      FROM xarvo_ven.conta_corrente_entidade cc
      JOIN xarvo_fin.especie_comissao ec ON ec.id_especie_comissao = cc.id_especie_comissao
      JOIN xarvo_pec.parametros pc ON pc.codigo_empresa = cc.codigo_empresa AND pc.impr_frete_comiss_despesa_gta = 1
     WHERE cc.sequencial_nota_saida IS NULL),
gta AS (
    SELECT COALESCE(SUM(g.valor_gta), 0) AS valor
      FROM xarvo_pec.gta g
      JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = g.id_recebimento_gado
      JOIN ordem o ON o.id_ordem_compra_gado = r.id_ordem_compra_gado),
valores AS (
    SELECT (SELECT COALESCE(SUM(g.total), 0) FROM agrupadas g) AS total_geral,
           (SELECT COALESCE(SUM(g.quantidade), 0) FROM agrupadas g) AS quantidade_total,
           (SELECT COALESCE(SUM(g.peso_liquido), 0) FROM agrupadas g) AS peso_liquido_total,
           CASE WHEN fa.valor > 0 THEN fa.valor ELSE fd.valor END AS funrural,
           COALESCE((SELECT MAX(ne.desconto_tfsa) FROM xarvo_pec.acerto a
                       JOIN ordem o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
                       JOIN xarvo_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.sequencial_nota_entrada), 0)
             AS desconto_tfsa,
           COALESCE((SELECT SUM(a.valor_despesas) FROM acertos_lotes a), 0) AS despesas,
           CASE WHEN CAST(:INFORMA_ADTO AS integer) = 1 THEN CAST(:ADIANTAMENTO AS numeric)
                ELSE COALESCE((SELECT SUM(a.valor_adiantamento) FROM xarvo_pec.acerto a, ordem o
                                WHERE a.id_ordem_compra_gado = o.id_ordem_compra_gado AND a.cancelado = 0), 0)
           END AS adiantamento,
           (SELECT COALESCE(SUM(f.valor_fundesa), 0) FROM funrural_lote f) AS fundesa,
           fu.fundepec, fu.fundeinfra, im.irrf, im.csll, pa.imprime_inss,
           CASE WHEN pa.impr_frete = 1 THEN cc.comissao ELSE 0 END AS comissao,
           CASE WHEN pa.impr_frete = 1 THEN cc.frete ELSE 0 END AS frete,
           CASE WHEN pa.impr_frete = 1 THEN gt.valor ELSE 0 END AS gta,
           bo.fidelidade, bo.ue, bo.qualidade, bo.perc_fidelidade, bo.perc_ue, bo.perc_qualidade
      FROM funrural_acertado fa, funrural_digitado fd, fundos fu, impostos im, parametros pa, conta_corrente cc, gta gt,
           bonus bo)
SELECT g.especie AS "ESPECIE PESAGEM", g.classificacao AS "CLASSIFICACAO", g.tipificacao AS "TIPIFICACAO_NORMAL",
       g.qualidade AS "DESCRICAO", g.idade AS "ID_IDADE", g.desconto AS "DESCONTO EFETUADO",
       g.quantidade AS "QUANTIDADE", g.peso AS "PESO", g.peso_liquido AS "PESO_LIQUIDO",
       g.valor_unitario AS "VALOR_UNITARIO", g.total AS "TOTAL", g.desde_ate AS "DESDE_ATE",
       v.total_geral AS "TOTAL_GERAL", v.quantidade_total AS "QUANTIDADE_TOTAL",
       CASE WHEN v.peso_liquido_total = 0 THEN 0
            ELSE ROUND(v.total_geral / v.peso_liquido_total * o.divisor, 4) END AS "VALOR_UNITARIO_MEDIO",
       v.funrural + v.desconto_tfsa AS "VALOR_FUNRURAL", v.desconto_tfsa AS "DESCONTO_TFSA",
       v.despesas AS "DESPESAS", v.adiantamento AS "VALOR_ADIANTAMENTO", v.irrf AS "VALOR_IRRF", v.csll AS "VALOR_CSLL",
       v.fundesa AS "VALOR_FUNDESA",
       CASE WHEN v.fundesa > 0 THEN v.fundesa ELSE v.fundepec END AS "VALOR_FUNDEPEC",
       COALESCE(v.fundeinfra, 0) AS "VALOR_FUNDEINFRA",
       v.comissao AS "VALOR_COMISSAO", v.frete AS "VALOR_FRETE", v.gta AS "VALOR_GTA",
       v.fidelidade AS "BONUS_FIDELIDADE", v.ue AS "BONUS_UE", v.qualidade AS "BONUS_QUALIDADE",
       v.perc_fidelidade AS "PERC_BONUS_FIDELIDADE", v.perc_ue AS "PERC_BONUS_UE",
       v.perc_qualidade AS "PERC_BONUS_QUALIDADE",
       ROUND(v.total_geral - v.despesas - v.adiantamento - CASE WHEN v.imprime_inss = 1 THEN v.funrural ELSE 0 END
             - v.irrf - v.csll + v.fidelidade + v.ue + v.qualidade + v.comissao - v.desconto_tfsa, 2)
         - COALESCE(v.fundepec, 0) - v.fundesa - COALESCE(v.fundeinfra, 0)
         AS "VALOR_TOTAL_GERAL",
       (SELECT string_agg(DISTINCT CAST(l.numero_lote AS text), ', ') FROM lotes l) AS "NUMERO_LOTE",
       ac.nome AS "ASSESSOR",
       COALESCE(NULLIF(xarvo_pec.pkg_lote_abate_nome_pecuarista_lote((SELECT MIN(l.id_lote_abate) FROM lotes l)), ''),
                CASE WHEN o.id_entidade_proprietario IS NULL THEN ac.nome END,
                xarvo_pec.pkg_lote_abate_nome_pecuarista(o.id_ordem_compra_gado), pe.nome) AS "PECUARISTA",
       pr.descricao AS "PROPRIEDADE_RURAL",
       ci.descricao AS "CIDADE", es.descricao AS "NOMEUF",
       to_char((SELECT MIN(la.data_inicio) FROM xarvo_pec.lote_abate la JOIN lotes l ON l.id_lote_abate = la.id_lote_abate),
               'DD/MM/YYYY HH24:MI:SS') AS "DATA_INICIO",
       (SELECT MIN(l.id_lote_abate) FROM lotes l) AS "ID_LOTE_ABATE", o.id_ordem_compra_gado AS "ID_ORDEM_COMPRA_GADO",
       ix.descricao AS "DESCRICAO_MOEDA", o.id_entidade_proprietario AS "ID_PECUARISTA", o.data_abate AS "DATA_ABATE",
       em.nome_fantasia AS "NOME_FANTASIA_EMPRESA", em.cidade AS "CIDADE_EMPRESA", em.uf AS "UF_EMPRESA",
       em.e_mail_comprador AS "E_MAIL_COMPRADOR",
       NULLIF(concat_ws(';', NULLIF(TRIM(pe.email), ''),
                        LEFT((SELECT string_agg(TRIM(ee.email), ';' ORDER BY ee.id_entidade_email)
                                FROM xarvo_ven.entidade_email ee
                               WHERE ee.id_entidade = o.id_entidade_proprietario AND ee.tipo = 'PE'), 200)), '')
         AS "E_MAIL_PECUARISTA",
       COALESCE(pco.programa_bonus, 0) AS "PROGRAMA_BONUS", g.observacoes_acerto AS "OBSERVACOES_ACERTO"
  FROM agrupadas g
 CROSS JOIN valores v
 CROSS JOIN ordem o
  LEFT JOIN xarvo_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
  -- The property of the first receiving that feeds the first lot's pens;
  -- the order's while the lot has no pens.
  LEFT JOIN LATERAL (SELECT r.id_propriedade_rural
                       FROM xarvo_pec.lote_abate_curral c
                       JOIN xarvo_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
                       JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
                      WHERE c.id_lote_abate = (SELECT MIN(l.id_lote_abate) FROM lotes l)
                        AND r.id_propriedade_rural IS NOT NULL
                      ORDER BY r.data_recebimento, r.id_recebimento_gado, c.id_lote_abate_curral
                      LIMIT 1) rp ON true
  LEFT JOIN xarvo_pec.propriedade_rural pr
         ON pr.id_propriedade_rural = COALESCE(rp.id_propriedade_rural, o.id_propriedade_rural)
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_mat.estado es ON es.uf = ci.uf
  LEFT JOIN xarvo_fin.indice ix ON ix.codigo_indice = o.codigo_indice
  LEFT JOIN xarvo_fis.empresa em ON em.codigo_empresa = o.codigo_empresa
  LEFT JOIN xarvo_pec.parametro_ordem_compra_gado pco ON pco.codigo_empresa = o.codigo_empresa
 ORDER BY g.sigla, g.tipificacao, g.especie DESC
)SQL");
    // VALOR_FUNRURAL already contains DESCONTO_TFSA, so adding the two columns would count that
    // discount twice. The net total takes the Funrural off only when imprime_inss is 1, and the
    // bonus base follows the same switch. Take 10000.00 gross, 150.00 Funrural, 5.00 TFSA, a
    // 1000.00 advance and a 2% loyalty bonus: the bonus is 2% of 9850, or 197.00, and the net is
    // 9042.00. Commission enters the net, while freight and GTA are only returned as columns.
    // valores joins parametros without an outer join, so a company with no parametros row yields
    // no statement rows.
    return sql.split(QLatin1Char('\n'));
}

// The account columns both account lists print.
const char *const ColunasConta = R"SQL(C.CODIGO_BANCO, B.NOME AS DESCRICAO, C.AGENCIA, C.DIGITO_AGENCIA,
       C.CONTA, C.DIGITO_CONTA, CASE WHEN C.TIPO_CONTA = 1 THEN 'Corrente' ELSE 'Poupança' END AS TIPO_CONTA, C.TIPO,
       C.TIPO_PESSOA_FAVORECIDO, C.CNPJ_CPF_FAVORECIDO,
       C.AGENCIA || '-' || C.DIGITO_AGENCIA AS CODIGO_DIGITO_AGENCIA,
       C.CONTA || '-' || C.DIGITO_CONTA AS CODIGO_DIGITO_CONTA, C.CODIGO_BANCO || ' - ' || B.NOME AS BANCO_DESCRICAO)SQL";

// Lists all the accounts registered for one entity, whether or not a settlement uses them, in the
// order of their ids so that the list keeps a stable sequence. The payee's name comes from the
// account row itself, unlike the list of accounts attached to an order, which takes it from the
// entity. The bank is an outer join: an account whose bank code has no match still appears, but
// with DESCRICAO and BANCO_DESCRICAO empty, because joining text with NULL gives NULL.
QStringList sqlContasBancarias()
{
    // The shared column list has no comma at its end, so the appended text must begin with one,
    // and it refers to the aliases C and B, which the FROM clause has to keep. Branch 1234 with
    // digit 5 becomes "1234-5"; if the digit is NULL the whole combined column is NULL, though the
    // separate columns still carry their values. Account type 1 reads "Corrente", and any other
    // value, NULL included, reads "Poupança". That word has a non-ASCII letter, which is why the
    // list is decoded with fromUtf8.
    return (QStringLiteral("SELECT /*PRG# 3362*/ ") + QString::fromUtf8(ColunasConta) + QStringLiteral(R"SQL(, C.NOME AS FAVORECIDO
  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE C
  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO
 WHERE C.ID_ENTIDADE = CAST(:id_entidade AS integer)
 ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE)SQL")).split(QLatin1Char('\n'));
}

// Lists the accounts attached to one purchase order through ACERTO_CONTA_BANCARIA, in the order of
// the attachment ids rather than of the account ids. It returns the same column names as the list
// by entity, so both can fill the same layout; a column added for one belongs in the shared list,
// or it will be absent from the other. The key is the order and not a single settlement, so an
// order with several settlements gets one common list, and an account attached twice appears
// twice.
QStringList sqlAcertoContasBancarias()
{
    // The account join is an inner one, since an attachment without its account has nothing to
    // print. Bank and entity are outer joins, so a missing bank or holder leaves the names empty
    // but keeps the account in the list. The payee is the name of the entity that owns the
    // account; the separate columns TIPO_PESSOA_FAVORECIDO and CNPJ_CPF_FAVORECIDO still come from
    // the account row, so name and document are read from two different tables.
    return (QStringLiteral("SELECT /*PRG# 3362*/ ") + QString::fromUtf8(ColunasConta) + QStringLiteral(R"SQL(, E.NOME AS FAVORECIDO
  FROM XARVO_PEC.ACERTO_CONTA_BANCARIA A
  JOIN XARVO_FIN.CONTA_CORRENTE_ENTIDADE C ON C.ID_CONTA_CORRENTE_ENTIDADE = A.ID_CONTA_CORRENTE_ENTIDADE
  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO
  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE A.ID_ORDEM_COMPRA_GADO = CAST(:id_ordem_compra_gado AS integer)
 ORDER BY A.ID_ACERTO_CONTA_BANCARIA)SQL")).split(QLatin1Char('\n'));
}

// Sums the price lines of an order by carcass quality: heads, net weight, share of the heads and
// average weight in kilograms and arrobas. SEQUENCIA = 0 takes all lots of the order, which
// matches the 0 that design B's statement puts on its rows for a single receipt; any other value
// keeps the lots with that sequence. The parameter occurs twice in the condition, so a binding
// that works by position would have to supply it twice. Lines without a quality aren't dropped but
// gather in one group whose name is NULL.
QStringList sqlResumoQualidadeB()
{
    // SUM(SUM(...)) OVER () runs after the grouping: the inner sum is the group's heads and the
    // outer one adds up all groups, so no second query is needed for the share. Groups of 12 and 8
    // heads give 60 and 40. Each share is rounded to a whole number on its own, so three equal
    // groups print 33 each and add up to 99. Only price lines of the order's weight type count;
    // without that condition, an order priced by both live and carcass weight would have its heads
    // counted twice. Zero quantities give 0 instead of a division error.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ q.descricao AS "QUALIDADE", SUM(p.quantidade) AS "QUANTIDADE",
       SUM(p.peso_liquido) AS "PESO_LIQUIDO",
       CASE WHEN SUM(SUM(p.quantidade)) OVER () = 0 THEN 0
            ELSE ROUND(SUM(p.quantidade) / SUM(SUM(p.quantidade)) OVER () * 100) END AS "PERCENTUAL",
       CASE WHEN SUM(p.quantidade) = 0 THEN 0 ELSE ROUND(SUM(p.peso_liquido) / SUM(p.quantidade), 2) END AS "MEDIA_KG",
       CASE WHEN SUM(p.quantidade) = 0 THEN 0 ELSE ROUND(SUM(p.peso_liquido) / 15 / SUM(p.quantidade), 2) END AS "MEDIA_ARROBA"
  FROM xarvo_pec.lote_abate_preco p
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                                    AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END
  JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado AND t.graxaria <> 1
  LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
 WHERE l.id_ordem_compra_gado = CAST(:ORDEM_COMPRA AS integer)
   AND (CAST(:SEQUENCIA AS integer) = 0 OR l.sequencia = CAST(:SEQUENCIA AS integer))
 GROUP BY q.descricao
 ORDER BY q.descricao)SQL").split(QLatin1Char('\n'));
}

// Sums the slaughter records of an order by age. Unlike the quality summary it doesn't read the
// price lines: each record counts as one head and the weight comes from the carcass weighing, so
// its totals can differ from those of the priced lines. SEQUENCIA works as it does there, with 0
// for all lots of the order. A record without a known age is left out by the inner join, so the
// quantities here may add up to fewer heads than were slaughtered.
QStringList sqlResumoIdadeB()
{
    // The weight of a head is peso1 plus peso2, each taken as 0 when NULL, so a carcass with just
    // one of them still counts with that part. Two records of 130 + 125 and 128 + 127 give 510 kg,
    // an average of 255.00 kg or 17.00 arrobas. A record with no weighing stays in through the
    // outer join as a head of 0 kg, which lowers the averages. meses_inicio is in the GROUP BY
    // because the sort needs it: ages then run from youngest to oldest rather than by name.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ i.descricao AS "IDADE", COUNT(*) AS "QUANTIDADE",
       SUM(COALESCE(c.peso1, 0)) + SUM(COALESCE(c.peso2, 0)) AS "PESO_LIQUIDO",
       CASE WHEN COUNT(*) = 0 THEN 0 ELSE ROUND((SUM(COALESCE(c.peso1, 0)) + SUM(COALESCE(c.peso2, 0))) / COUNT(*), 2) END AS "MEDIA_KG",
       CASE WHEN COUNT(*) = 0 THEN 0 ELSE ROUND((SUM(COALESCE(c.peso1, 0)) + SUM(COALESCE(c.peso2, 0))) / COUNT(*) / 15, 2) END AS "MEDIA_ARROBA"
  FROM xarvo_pec.registro_abate r
  JOIN xarvo_pec.idade i ON i.id_idade = r.id_idade
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN xarvo_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = r.id_carcaca_pesagem
 WHERE l.id_ordem_compra_gado = CAST(:ORDEM_COMPRA AS integer)
   AND (CAST(:SEQUENCIA AS integer) = 0 OR l.sequencia = CAST(:SEQUENCIA AS integer))
 GROUP BY i.descricao, i.meses_inicio
 ORDER BY i.meses_inicio)SQL").split(QLatin1Char('\n'));
}

// Lists the fetus weighings of one lot, in slaughter sequence. The key is the lot's id and not its
// sequence, so 0 has no special meaning here as it has in the two summaries, and a caller that
// goes through several lots must bind and open the query again for each. The lot is found through
// the slaughter record that the weighing belongs to, because the condition tests the lot on that
// record and not on the weighing.
QStringList sqlPesagemFeto()
{
    // The stored weight is net, so the gross weight is worked out by adding the tare: 12.5 kg with
    // a tare of 1.5 gives 14.0. A missing tare counts as 0, which makes gross and net equal;
    // without the COALESCE the gross weight would become NULL. Rows with a data_estorno are
    // reversed weighings and must stay out, or a weighing that was reversed and repeated would be
    // listed twice. A lot without fetus weighings gives no rows at all.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ f.peso AS "PESO", COALESCE(f.tara, 0) AS "TARA",
       f.peso + COALESCE(f.tara, 0) AS "PESO_BRUTO", r.sequencia_abate AS "SEQUENCIA_ABATE"
  FROM xarvo_pec.pesagem_feto f
  JOIN xarvo_pec.registro_abate r ON r.id_registro_abate = f.id_registro_abate
 WHERE r.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer) AND f.data_estorno IS NULL
 ORDER BY r.sequencia_abate)SQL").split(QLatin1Char('\n'));
}

} // namespace purchase_orders::settlement
