/*
 * Prints the slaughter ticket of a cattle purchase order: one row per carcass with its two
 * weighings, the totals, and two summaries by species. Three statements share the `carcacas`
 * subquery, so listing and summaries cover the same carcasses. The constructor does all the work
 * in order: it opens the queries, wraps them in data sources, then lays out the main report and
 * the two sub-reports that its summary band embeds. The reports read from those queries through
 * plain pointers, so queries and sources must live as long as the reports are used. temDados tells
 * whether there is anything to print.
 */
#include "romaneioabateh.h"

#include "relatoriocomum.h"

#include "framework/print/querydatasource.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/reportunits.h"

namespace purchase_orders::settlement {

using platform::db::Query;
using platform::report::BandKind;
using platform::report::ReportContext;
using platform::report::ReportElement;
using platform::report::SystemData;
using namespace relatorio;

namespace {

// The carcasses of the ticket: the lot asked for, or the lot list's lots of the order.
const char *const Carcacas = R"SQL(
WITH lotes AS (
    SELECT l.* FROM xarvo_pec.lote_abate l
     WHERE l.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS integer)
       AND (l.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer)
            OR (CAST(:ID_LOTE_ABATE AS integer) = 0
                AND l.id_lote_abate IN (SELECT c.numero FROM xarvo.clausula_in c WHERE c.chave = 1)))),
carcacas AS (
    SELECT w.*, l.numero_lote, l.data_abate AS data_lote,
           row_number() OVER (ORDER BY l.numero_lote, w.id_carcaca_pesagem, w.carcaca1) AS n
      FROM xarvo_pec.carcaca_pesagem w JOIN lotes l ON l.id_lote_abate = w.id_lote_abate)
)SQL";

// Species in the order the ticket lists them; the others after, by name.
const char *const OrdemEspecie =
    "CASE upper(e.descricao) WHEN 'NOVILLOS' THEN 1 WHEN 'TOROS' THEN 2 WHEN 'VAQUILLAS' THEN 3"
    " WHEN 'VACAS' THEN 4 ELSE 5 END";

// One row per carcass, in the order of `n`. Each carcass owns two consecutive band numbers: n = 5
// gives 0009 and 0010. The lookups are left joins, so a carcass without typification or species
// still prints, and the owner's name falls back to that of id_entidade_acessor. The totals are
// window sums over the whole result, repeated on every row, so header and summary can read them as
// ordinary fields. An upper weight limit above 999.98 is returned as 0, meaning no limit.
QStringList sqlRomaneio()
{
    // The species of a carcass is its own id_especie_gado and, if that is null, the one of its
    // weight class; the summaries use the same rule, so a change here belongs in all three
    // statements.
    QString sql = QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(Carcacas) + QStringLiteral(R"SQL(
SELECT c.n AS "NUMERO", COALESCE(pe.nome, ac.nome) AS "PECUARISTA", pr.descricao AS "PROPRIEDADE",
       cp.logradouro AS "ENDERECO", ci.descricao AS "CIDADE", c.data_lote AS "DATA_ABATE",
       o.id_ordem_compra_gado AS "ID_ORDEM_COMPRA_GADO", ix.descricao AS "MOEDA",
       (SELECT string_agg(DISTINCT CAST(c2.numero_lote AS text), ', ') FROM carcacas c2) AS "NUMERO_LOTE",
       (SELECT string_agg(DISTINCT lc.numero_curral, ', ') FROM xarvo_pec.lote_abate_curral lc
         WHERE lc.id_lote_abate IN (SELECT c3.id_lote_abate FROM carcacas c3)) AS "CURRAL",
       CASE o.codigo_empresa WHEN 50 THEN 'CENTRAL' WHEN 54 THEN 'PLANTA 4' WHEN 55 THEN 'PLANTA 5'
                             WHEN 56 THEN 'PLANTA 35' ELSE '' END AS "ESTABELECIMENTO",
       c.peso1 AS "PESO", c.peso2 AS "PESO2", COALESCE(c.peso1, 0) + COALESCE(c.peso2, 0) AS "TOTAL",
       t.sigla AS "TIPIFICACAO", e.descricao AS "DESCRICAO_ESPECIE",
       cl.peso_inicial AS "PESO_INICIAL", CASE WHEN cl.peso_final > 999.98 THEN 0 ELSE cl.peso_final END AS "PESO_FINAL",
       lpad(CAST(c.n * 2 - 1 AS text), 4, '0') AS "SEQBANDA1", lpad(CAST(c.n * 2 AS text), 4, '0') AS "SEQBANDA2",
       COUNT(*) OVER () AS "QUANTIDADE_CABECA",
       SUM(COALESCE(c.peso1, 0)) OVER () AS "PESO_TOTAL1", SUM(COALESCE(c.peso2, 0)) OVER () AS "PESO_TOTAL2",
       SUM(COALESCE(c.peso1, 0) + COALESCE(c.peso2, 0)) OVER () AS "TOTAL_GERAL"
  FROM carcacas c
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = c.id_ordem_compra_gado_lote
  LEFT JOIN xarvo_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
  LEFT JOIN xarvo_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_fin.indice ix ON ix.codigo_indice = o.codigo_indice
  LEFT JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
  LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = COALESCE(c.id_especie_gado, cl.id_especie_gado)
 ORDER BY c.n
)SQL");
    // The name in the join is swapped for the bound order number before the text is split into
    // lines, so it never reaches the database. The replacement looks for this exact text: if the
    // join is reworded, this call has to follow.
    return sql.replace(QStringLiteral("c.id_ordem_compra_gado_lote"), QStringLiteral("CAST(:ID_ORDEM_COMPRA_GADO AS integer)"))
        .split(QLatin1Char('\n'));
}

// Per species, class, typification and quality. With both bands graded each
// band is half an animal under its own typification and quality, with its
// own weight; otherwise a carcass counts one with both bands' weight.
QStringList sqlResumo()
{
    // The comma at the start continues the WITH list that the shared text leaves open. Take a
    // carcass with bands of 100 and 96 kg. With BANDA = 1 it gives two rows of 0.5 head, with
    // averages 100 / 0.5 = 200 and 192; otherwise one row of 1 head and 196 kg under the first
    // band's grading. The species average divides by distinct carcasses, so it is 196 both ways.
    // Species are joined with IS NOT DISTINCT FROM because a plain equals would drop the rows
    // whose species is null.
    return (QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(Carcacas) + QStringLiteral(R"SQL(,
bandas AS (
    SELECT c.id_carcaca_pesagem, COALESCE(c.id_especie_gado, cl.id_especie_gado) AS especie, c.id_classificacao_pesagem,
           c.id_tipificacao_gado AS tipificacao, c.id_qualidade_carcaca AS qualidade,
           CASE WHEN CAST(:BANDA AS integer) = 1 THEN 0.5 ELSE 1 END AS quantidade,
           CASE WHEN CAST(:BANDA AS integer) = 1 THEN COALESCE(c.peso1, 0)
                ELSE COALESCE(c.peso1, 0) + COALESCE(c.peso2, 0) END AS peso
      FROM carcacas c LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
    UNION ALL
    SELECT c.id_carcaca_pesagem, COALESCE(c.id_especie_gado, cl.id_especie_gado), c.id_classificacao_pesagem,
           c.id_tipificacao_gado_b, c.id_qualidade_carcaca_b, 0.5, COALESCE(c.peso2, 0)
      FROM carcacas c LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
     WHERE CAST(:BANDA AS integer) = 1),
linhas AS (
    SELECT b.especie, b.id_classificacao_pesagem, b.tipificacao, b.qualidade,
           SUM(b.quantidade) AS quantidade, SUM(b.peso) AS peso
      FROM bandas b GROUP BY b.especie, b.id_classificacao_pesagem, b.tipificacao, b.qualidade),
especies AS (
    SELECT b.especie, SUM(b.quantidade) AS quantidade, SUM(b.peso) AS peso,
           COUNT(DISTINCT b.id_carcaca_pesagem) AS carcacas
      FROM bandas b GROUP BY b.especie)
SELECT e.descricao AS "ESPECIE",
       to_char(cl.peso_inicial, 'FM999990.00') || ' - '
         || to_char(CASE WHEN cl.peso_final > 999.98 THEN 0 ELSE cl.peso_final END, 'FM999990.00') AS "CLASSIFICACAO",
       t.sigla AS "TIPIFICACAO", q.descricao AS "QUALIDADE",
       x.quantidade AS "QUANTIDADE", x.peso AS "PESO",
       CASE WHEN x.quantidade = 0 THEN 0 ELSE ROUND(x.peso / x.quantidade, 2) END AS "MEDIA",
       s.quantidade AS "QUANTIDADE_ESPECIE", s.peso AS "PESO_ESPECIE",
       CASE WHEN s.carcacas = 0 THEN 0 ELSE ROUND(s.peso / s.carcacas, 2) END AS "MEDIA_ESPECIE"
  FROM linhas x
  JOIN especies s ON s.especie IS NOT DISTINCT FROM x.especie
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = x.especie
  LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = x.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = x.tipificacao
  LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = x.qualidade
 ORDER BY )SQL") + QString::fromUtf8(OrdemEspecie) + QStringLiteral(", e.descricao, t.sigla, cl.peso_inicial DESC, q.descricao"))
        .split(QLatin1Char('\n'));
}

// One row per species, with whole carcasses and both bands' weight, whatever the band grading, so
// it needs no BANDA parameter. A group holds at least one carcass, so the average cannot divide by
// zero. Carcasses with no species form a group of their own and sort with the species outside the
// fixed list.
QStringList sqlResumo2()
{
    return (QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(Carcacas) + QStringLiteral(R"SQL(
SELECT e.descricao AS "ESPECIE", COUNT(*) AS "QUANTIDADE",
       SUM(COALESCE(c.peso1, 0) + COALESCE(c.peso2, 0)) AS "PESO",
       ROUND(SUM(COALESCE(c.peso1, 0) + COALESCE(c.peso2, 0)) / COUNT(*), 2) AS "MEDIA"
  FROM carcacas c
  LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = COALESCE(c.id_especie_gado, cl.id_especie_gado)
 GROUP BY e.descricao
 ORDER BY )SQL") + QString::fromUtf8(OrdemEspecie) + QStringLiteral(", e.descricao")).split(QLatin1Char('\n'));
}

} // namespace

// Runs the three queries at once, so the parameters in `pedido` are fixed at construction; another
// lot or order needs a new object.
RomaneioAbateH::RomaneioAbateH(platform::db::Session &session, const Pedido &pedido) : m_pedido(pedido)
{
    // The SQL has to be set before the parameters, since findParam looks for a name that comes
    // from the statement's text.
    auto abre = [&](std::unique_ptr<Query> &q, const QStringList &sql, const char *nome) {
        q = std::make_unique<Query>(session);
        q->setObjectName(QLatin1String(nome));
        q->setSql(sql);
        q->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), pedido.ordem);
        // With lot 0 the statements take the lots listed in xarvo.clausula_in under key 1, so that
        // list must be filled before this constructor runs. Any other number selects that lot
        // alone and ignores the list. Lots of another order are left out in both cases.
        q->setParam(QStringLiteral("ID_LOTE_ABATE"), pedido.lote);
        // Only the summary by quality has this parameter; the test lets the same lambda serve all
        // three statements.
        if (q->findParam(QStringLiteral("BANDA")))
            q->setParam(QStringLiteral("BANDA"), pedido.desclassificacaoBanda ? 1 : 0);
        q->open();
    };
    abre(m_romaneio, sqlRomaneio(), "Q_RomaneioAbate");
    abre(m_resumo, sqlResumo(), "Q_ResumoRomaneioAbate");
    abre(m_resumo2, sqlResumo2(), "Q_ResumoRomaneioAbate2");
    // The sources borrow the queries, which stay owned by this object.
    m_fonte = std::make_unique<framework::QueryDataSource>(m_romaneio.get());
    m_fonteResumo = std::make_unique<framework::QueryDataSource>(m_resumo.get());
    m_fonteResumo2 = std::make_unique<framework::QueryDataSource>(m_resumo2.get());

    m_report.setTitle(QStringLiteral("Romaneio de Abate"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    // A4 is 210 mm wide, so two margins of 10 mm leave 190 mm, the 718 units of `Largura`. Rules,
    // sub-reports and footer count on that width.
    const double margem = platform::report::fromMillimetres(10);
    m_report.setMargins(QMarginsF(margem, margem, margem, margem));
    m_report.setDefaultFont(fonte(7.5));
    m_report.setDataSource(m_fonte.get());
    const QString kg = QStringLiteral("##,###,##0.00");

    // Header: the lot, its producer and the column titles.
    auto &h = m_report.addBand(BandKind::PageHeader, 116, QStringLiteral("ppHeaderBand1"));
    h.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 110, 36}, pedido.logotipo));
    // The box runs from 180 to 538, so its centre at 359 is the middle of the 718 units and the
    // title stays centred on the page whatever the logo's width.
    ReportElement titulo = ReportElement::label(QStringLiteral("ppLabelTitulo"), {180, 4, 358, 26}, QStringLiteral("Romaneio de Abate"));
    titulo.setFont(fonte(16, true));
    titulo.setAlignment(Qt::AlignCenter);
    h.add(titulo);
    // Rows are 13 units apart in two blocks, at 0 and 450. The values come from the carcass query,
    // where they are the same on every row or, like the lot numbers, already joined into one text,
    // so any row can fill the header.
    adicionaCamposRotulados(h, {
        {"Pecuarista:", "PECUARISTA", "", 0, 40, 70, 300},       {"Propriedade:", "PROPRIEDADE", "", 0, 53, 70, 300},
        {"Endereço:", "ENDERECO", "", 0, 66, 70, 300},            {"Cidade:", "CIDADE", "", 0, 79, 70, 300},
        {"Quantidade:", "QUANTIDADE_CABECA", "0", 0, 92, 70, 100}, {"Lote:", "NUMERO_LOTE", "", 450, 40, 90, 178},
        {"Curral:", "CURRAL", "", 450, 53, 90, 178},               {"OC:", "ID_ORDEM_COMPRA_GADO", "0", 450, 66, 90, 178},
        {"Moeda:", "MOEDA", "", 450, 79, 90, 178},                 {"Data de Abate:", "DATA_ABATE", "DD/MM/YYYY", 450, 92, 90, 178},
        {"Estabelecimento:", "ESTABELECIMENTO", "", 450, 105, 90, 178},
    });
    // Inside the constructor this type hides relatorio::Coluna, which the using directive also
    // makes visible and which has other field names.
    struct Coluna {
        const char *titulo, *coluna, *mascara;
        double x, w;
        bool numero;
    };
    // "Kilos" stands twice, once for each band's weight. The last mask has a third section for
    // zero, so the 0 that the query returns for an open upper limit shows as a dash.
    const Coluna colunas[] = {
        {"Categoria", "DESCRICAO_ESPECIE", "", 0, 120, false}, {"CG", "TIPIFICACAO", "", 122, 40, false},
        {"Banda Um", "SEQBANDA1", "", 164, 60, false},         {"Kilos", "PESO", "##,###,##0.00", 226, 70, true},
        {"Banda Dois", "SEQBANDA2", "", 300, 60, false},       {"Kilos", "PESO2", "##,###,##0.00", 362, 70, true},
        {"Total", "TOTAL", "##,###,##0.00", 436, 80, true},    {"Desde", "PESO_INICIAL", "#0.00", 520, 60, true},
        {"Até", "PESO_FINAL", "#0.00;;  -    ", 584, 60, true},
    };
    auto &colunasBanda = m_report.addBand(BandKind::ColumnHeader, 16, QStringLiteral("ppColumnHeaderBand1"));
    auto &d = m_report.addBand(BandKind::Detail, 13, QStringLiteral("ppDetailBand1"));
    // Title and field take the same left edge and width from one entry, so a column is moved or
    // resized in a single place.
    for (const Coluna &c : colunas) {
        ReportElement t = rotulo(QStringLiteral("ppTitulo_") + QLatin1String(c.coluna) + QString::number(c.x),
                                 {c.x, 1, c.w, 13}, QString::fromUtf8(c.titulo), true, c.numero ? Qt::AlignRight : Qt::AlignLeft);
        // The bottom borders of the titles form the rule between them and the rows; gaps between
        // columns stay open.
        t.setBorders(platform::report::Border::Bottom);
        colunasBanda.add(t);
        d.add(campo(QStringLiteral("ppDBText_") + QLatin1String(c.coluna), {c.x, 0, c.w, 13}, QLatin1String(c.coluna),
                    QString::fromUtf8(c.mascara), c.numero ? Qt::AlignRight : Qt::AlignLeft));
    }

    // The totals and the two summaries.
    montaSubRelatorio(m_subResumo, QStringLiteral("Resumo"),
                      {{QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), QString(), 0, 120},
                       {QStringLiteral("Classificação Kg"), QStringLiteral("CLASSIFICACAO"), QString(), 122, 110},
                       {QStringLiteral("CG"), QStringLiteral("TIPIFICACAO"), QString(), 234, 40},
                       {QStringLiteral("Qualidade"), QStringLiteral("QUALIDADE"), QString(), 276, 110},
                       {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), QStringLiteral("#,0.0;-#,0.0"), 388, 60},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), QStringLiteral("#,0.00;-#,0.00"), 450, 80},
                       {QStringLiteral("Média"), QStringLiteral("MEDIA"), QStringLiteral("#,0.00;-#,0.00"), 532, 70}});
    // The subtotals of each species after its rows.
    auto &grupo = m_subResumo.addGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("ESPECIE"));
    // Grouping on ESPECIE works because the query sorts by species first; with another leading
    // sort key a species would split into several groups, each printing the same full subtotal.
    auto &rodape = grupo.footer();
    rodape.setHeight(15);
    // The species figures are already complete on every row, so the footer reads the value instead
    // of summing. A species of 10 head spread over 3 rows carries 10 on each, and a sum would
    // print 30.
    rodape.add(calculado(QStringLiteral("QUANTIDADE_ESPECIE"), {388, 1, 60, 13},
                         [](const ReportContext &c) { return c.value(QStringLiteral("QUANTIDADE_ESPECIE")); },
                         QStringLiteral("#,0.0;-#,0.0"), true));
    rodape.add(calculado(QStringLiteral("PESO_ESPECIE"), {450, 1, 80, 13},
                         [](const ReportContext &c) { return c.value(QStringLiteral("PESO_ESPECIE")); },
                         QStringLiteral("#,0.00;-#,0.00"), true));
    // This average is taken from the query too: the row averages cannot be combined into it
    // without weighting them by head.
    rodape.add(calculado(QStringLiteral("MEDIA_ESPECIE"), {532, 1, 70, 13},
                         [](const ReportContext &c) { return c.value(QStringLiteral("MEDIA_ESPECIE")); },
                         QStringLiteral("#,0.00;-#,0.00"), true));
    // The listing's columns are looked up by name in this source, so the names given above must
    // match the aliases in sqlResumo.
    m_subResumo.setDataSource(m_fonteResumo.get());

    montaSubRelatorio(m_subResumo2, QStringLiteral("Resumo por Espécie"),
                      {{QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), QString(), 0, 160},
                       {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), QStringLiteral("#,0;-#,0"), 162, 70},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), QStringLiteral("#,0.00;-#,0.00"), 234, 90},
                       {QStringLiteral("Média"), QStringLiteral("MEDIA"), QStringLiteral("#,0.00;-#,0.00"), 326, 70}});
    auto &totais2 = m_subResumo2.addBand(BandKind::Summary, 15, QStringLiteral("ppSummaryResumo2"));
    totais2.add(rotulo(QStringLiteral("ppLabelQuantidadeAnimais"), {0, 1, 160, 13}, QStringLiteral("Quantidade de Animais"), true));
    // Each carcass falls in exactly one species row, so adding the rows gives the number of
    // animals.
    totais2.add(calculado(QStringLiteral("ppTotalAnimais"), {162, 1, 70, 13},
                          [](const ReportContext &c) { return c.sum(QStringLiteral("QUANTIDADE")); }, QStringLiteral("#,0;-#,0"), true));
    // Returns finished text in Brazilian format, 1234.5 as "1.234,50 Kg", which is why the two
    // elements using it pass an empty mask.
    auto kgTexto = [](double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2) + QStringLiteral(" Kg"); };
    totais2.add(calculado(QStringLiteral("ppTotalKg"), {234, 1, 90, 13},
                          [kgTexto](const ReportContext &c) { return kgTexto(c.sum(QStringLiteral("PESO"))); }, QString(), true));
    totais2.add(calculado(QStringLiteral("ppMediaKg"), {326, 1, 70, 13},
                          [kgTexto](const ReportContext &c) {
                              // The overall mean is total weight over total head, not the mean of
                              // the species means: 10 head with 2000 kg and 30 with 7500 kg give
                              // 9500 / 40 = 237.50, where averaging 200 and 250 would give 225.
                              // With no rows the count is 0 and the text shows 0,00 Kg.
                              const double n = c.sum(QStringLiteral("QUANTIDADE"));
                              return kgTexto(n == 0 ? 0.0 : c.sum(QStringLiteral("PESO")) / n);
                          },
                          QString(), true));
    m_subResumo2.setDataSource(m_fonteResumo2.get());

    auto &s = m_report.addBand(BandKind::Summary, 120, QStringLiteral("ppSummaryBand1"));
    s.add(ReportElement::line(QStringLiteral("ppLineTotal"), {0, 1}, {Largura, 1}));
    s.add(rotulo(QStringLiteral("ppLabelTotal"), {0, 3, 100, 13}, QStringLiteral("TOTAL"), true));
    // The three totals sit at 226, 362 and 436, the left edges of PESO, PESO2 and TOTAL in the
    // column table above; they are written out again here, so both places change together.
    s.add(campo(QStringLiteral("ppDBTextPesoTotal1"), {226, 3, 70, 13}, QStringLiteral("PESO_TOTAL1"), kg, Qt::AlignRight));
    s.add(campo(QStringLiteral("ppDBTextPesoTotal2"), {362, 3, 70, 13}, QStringLiteral("PESO_TOTAL2"), kg, Qt::AlignRight));
    s.add(campo(QStringLiteral("ppDBTextTotalGeral"), {436, 3, 80, 13}, QStringLiteral("TOTAL_GERAL"), kg, Qt::AlignRight));
    // The element keeps the address of a member report, so this object must not be moved in memory
    // while the main report is in use. The two boxes start at 22 and 70 and are 40 high, which
    // leaves 8 units between them and 10 below.
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportResumo"), {0, 22, Largura, 40}, &m_subResumo));
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportResumo2"), {0, 70, Largura, 40}, &m_subResumo2));

    // The user text ends at 170 + 200 = 370, before the printing time at 380, and the page box
    // ends at 560 + 158 = 718, flush with the right edge.
    montaRodape(m_report, QStringLiteral("Usuário: ") + pedido.usuario, 200, 380, {560, 3, 158, 13},
                SystemData::PageNumberOfCount, QStringLiteral("Página "));
}

// Defined here because Query and QueryDataSource are complete types in this file, which unique_ptr
// needs in order to delete them.
RomaneioAbateH::~RomaneioAbateH() = default;

// Looks at the carcass query alone, already open since construction. It is false when no lot
// matches, when the lots have no weighed carcass, or when the order itself is not found, as that
// join is an inner one.
bool RomaneioAbateH::temDados() const
{
    return !m_romaneio->isEmpty();
}

} // namespace purchase_orders::settlement
