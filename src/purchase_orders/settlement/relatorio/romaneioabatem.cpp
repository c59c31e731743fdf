/*
 * Builds the layout M slaughter ticket of one lot: eight queries are opened, wrapped in data
 * sources and bound to a main report with nested sub-reports. The constructor does all of this in
 * a fixed order, because the carcass query supplies the weighing range that the four species
 * queries need, and the data sources must exist before the layout code takes their pointers. The
 * main report walks the carcasses grouped by species, and its summary band hosts the species
 * summary, the value per animal and the condemned list. The three detail lists of the species
 * summary are filled twice, once for the whole lot and again for each species while the report
 * prints.
 */
#include "romaneioabatem.h"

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

// In this ticket an arroba figure is ROUND(TRUNC(kg / 15, 4), 3) and an
// average divides by the number of carcasses.
const char *const SqlLayoutM = R"SQL(/*PRG# 3362*/
WITH carcacas AS (
    SELECT w.*, COALESCE(w.id_especie_gado, cl.id_especie_gado) AS especie,
           COALESCE(w.peso1, 0) + COALESCE(w.peso2, 0) AS total,
           row_number() OVER (ORDER BY w.id_carcaca_pesagem) AS n
      FROM xarvo_pec.carcaca_pesagem w
      LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = w.id_classificacao_pesagem
     WHERE w.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer))
SELECT l.observacoes_acerto AS "OBSERVACOES", d.sigla || ' - ' || d.descricao AS "DESCRICAO_DESTINO",
       COALESCE(xarvo_pec.pkg_lote_abate_nome_pecuarista_lote(l.id_lote_abate),
                xarvo_pec.pkg_lote_abate_nome_pecuarista(o.id_ordem_compra_gado), ac.nome) AS "PECUARISTA", pr.descricao AS "PROPRIEDADE", cp.logradouro AS "ENDERECO",
       ci.descricao AS "CIDADE", ci.uf AS "UF", to_char(l.data_inicio, 'DD/MM/YYYY') AS "DATA_INICIO",
       to_char(l.data_inicio, 'HH24:MI') AS "HORA_INICIO", o.id_ordem_compra_gado AS "ID_ORDEM_COMPRA_GADO",
       LEFT((SELECT string_agg(DISTINCT e2.descricao, ', ') FROM carcacas c2
               JOIN xarvo_pec.especie_gado e2 ON e2.id_especie_gado = c2.especie), 200) AS "ESPECIE",
       c.peso1 AS "PESO", c.peso2 AS "PESO2", e.descricao AS "DESCRICAO_ESPECIE", c.total AS "TOTAL",
       ROUND(TRUNC(c.total / 15, 4), 3) AS "TOTAL_ARROBA", c.id_carcaca_pesagem AS "ID_CARCACA_PESAGEM",
       l.id_lote_abate AS "ID_LOTE_ABATE", l.numero_lote AS "NUMERO_LOTE", c.especie AS "ID_ESPECIE_GADO",
       MIN(c.id_carcaca_pesagem) OVER () AS "PRIMEIRA_CABECA", MAX(c.id_carcaca_pesagem) OVER () AS "ULTIMA_CABECA",
       c.n AS "NUMERO_CARCACA",
       SUM(c.total) OVER () AS "TOTAL_GERAL",
       ROUND(TRUNC(SUM(c.total) OVER () / 15, 4), 3) AS "TOTAL_GERAL_ARROBA",
       ROUND(TRUNC(SUM(c.total) OVER () / 15 / COUNT(*) OVER (), 4), 3) AS "TOTAL_MEDIA_ARROBA",
       to_char(COUNT(*) OVER (), 'FM0000.0') AS "QUANTIDADE_CABECA",
       ROUND(SUM(c.total) OVER () / COUNT(*) OVER (), 2) AS "TOTAL_GERAL_MEDIA",
       COUNT(*) OVER (PARTITION BY c.especie) AS "QTD_ANIMAL_ESP",
       SUM(c.total) OVER (PARTITION BY c.especie) AS "PESO_KG_ESP",
       ROUND(SUM(c.total) OVER (PARTITION BY c.especie) / COUNT(*) OVER (PARTITION BY c.especie), 2) AS "MEDIA_KG_ESP",
       ROUND(TRUNC(SUM(c.total) OVER (PARTITION BY c.especie) / 15, 4), 3) AS "PESO_ARROBA_ESP",
       ROUND(TRUNC(SUM(c.total) OVER (PARTITION BY c.especie) / 15 / COUNT(*) OVER (PARTITION BY c.especie), 4), 3)
         AS "MEDIA_ARROBA_ESP"
  FROM carcacas c
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN xarvo_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate
  LEFT JOIN xarvo_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = c.especie
 ORDER BY c.especie, c.id_carcaca_pesagem)SQL";

// The lot's carcasses of the ticket's range (one species, or every one for
// 0) and its sanitary slaughters, each of these one animal of its average
// weight, as rows of (species, typification A and B, quality A and B, band
// weights); a sanitary slaughter weighs all on band A.
const char *const AnimaisDoLote = R"SQL(
WITH animais AS (
    SELECT COALESCE(w.id_especie_gado, cl.id_especie_gado) AS especie, w.id_classificacao_pesagem,
           w.id_tipificacao_gado AS tipificacao_a, COALESCE(w.id_tipificacao_gado_b, w.id_tipificacao_gado) AS tipificacao_b,
           w.id_qualidade_carcaca AS qualidade_a, COALESCE(w.id_qualidade_carcaca_b, w.id_qualidade_carcaca) AS qualidade_b,
           COALESCE(w.peso1, 0) AS peso_a, COALESCE(w.peso2, 0) AS peso_b, false AS sanitario
      FROM xarvo_pec.carcaca_pesagem w
      LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = w.id_classificacao_pesagem
     WHERE w.id_lote_abate = CAST(:LOTE_ABATE AS integer)
       AND w.id_carcaca_pesagem BETWEEN CAST(:PRIMEIRA_CABECA AS integer) AND CAST(:ULTIMA_CABECA AS integer)
    UNION ALL
    SELECT s.id_especie_gado, NULL, s.id_tipificacao_gado, NULL, s.id_qualidade_carcaca, NULL, s.peso_medio, 0, true
      FROM xarvo_pec.abate_sanitario s
     WHERE s.id_lote_abate = CAST(:LOTE_ABATE AS integer)),
da_especie AS (
    SELECT * FROM animais
     WHERE CAST(:ID_ESPECIE_GADO AS integer) = 0 OR especie = CAST(:ID_ESPECIE_GADO AS integer)),
-- Each band of a carcass is half an animal under its own typification and
-- quality; a sanitary slaughter is one.
bandas AS (
    SELECT especie, tipificacao_a AS tipificacao, qualidade_a AS qualidade, peso_a AS peso,
           CASE WHEN sanitario THEN 1 ELSE 0.5 END AS quantidade
      FROM da_especie
    UNION ALL
    SELECT especie, tipificacao_b, qualidade_b, peso_b, 0.5 FROM da_especie WHERE NOT sanitario)
)SQL";

// Per species: the animals and their weight (Q_TotalGeral).
const char *const SqlTotalGeral = R"SQL(
SELECT a.especie AS "ID_ESPECIE_GADO", e.descricao AS "DESCRICAO", COUNT(*) AS "QUANTIDADE",
       SUM(a.peso_a + a.peso_b) AS "PESO", ROUND(SUM(a.peso_a + a.peso_b) / COUNT(*), 2) AS "MEDIA"
  FROM da_especie a
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = a.especie
 GROUP BY a.especie, e.descricao
 ORDER BY a.especie)SQL";

// Per weight class of a species' carcasses, with the price of its arroba
// in the lot (Q_TotalClassificacao).
const char *const SqlTotalClassificacao = R"SQL(
SELECT cl.descricao AS "CLASSIFICACAO", COUNT(*) AS "QUANTIDADE", SUM(a.peso_a + a.peso_b) AS "PESO",
       ROUND(SUM(a.peso_a + a.peso_b) / COUNT(*), 2) AS "MEDIA",
       ROUND(TRUNC(SUM(a.peso_a + a.peso_b) / 15, 4), 3) AS "ARROBA",
       ROUND(TRUNC(SUM(a.peso_a + a.peso_b) / 15 / COUNT(*), 4), 3) AS "MEDIA_ARROBA",
       (SELECT CASE WHEN SUM(p.peso_liquido) > 0 THEN ROUND(SUM(p.peso_liquido * p.valor_unitario) / SUM(p.peso_liquido), 2) END
          FROM xarvo_pec.lote_abate_preco p
          JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
          JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
         WHERE p.id_lote_abate = CAST(:LOTE_ABATE AS integer)
           AND p.id_classificacao_pesagem = cl.id_classificacao_pesagem
           AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END) AS "VALOR_ARROBA"
  FROM da_especie a
  JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = a.id_classificacao_pesagem
 WHERE NOT a.sanitario
 GROUP BY cl.id_classificacao_pesagem, cl.descricao
 ORDER BY cl.descricao DESC)SQL";

// Per typification of a species' bands (Q_TotalTipificacao).
const char *const SqlTotalTipificacao = R"SQL(
SELECT t.descricao AS "TIPIFICACAO", SUM(b.quantidade) AS "QUANTIDADE", SUM(b.peso) AS "PESO"
  FROM bandas b
  LEFT JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = b.tipificacao
 GROUP BY t.descricao
 ORDER BY t.descricao)SQL";

// Per quality of a species' bands (Q_TotalQualidade).
const char *const SqlTotalQualidade = R"SQL(
SELECT q.descricao AS "QUALIDADE", SUM(b.quantidade) AS "QUANTIDADE", SUM(b.peso) AS "PESO",
       ROUND(SUM(b.peso) / SUM(b.quantidade), 2) AS "MEDIA"
  FROM bandas b
  LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = b.qualidade
 GROUP BY q.descricao
 ORDER BY q.descricao)SQL";

// Per species, the value of the lot's price rows of the order's weight type.
const char *const SqlAnimaisDetalhe = R"SQL(/*PRG# 3362*/
SELECT e.descricao AS "ANIMAL", ROUND(SUM(p.peso_liquido / 15 * p.valor_unitario), 3) AS "VALOR_TOTAL"
  FROM xarvo_pec.lote_abate_preco p
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = p.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = cl.id_especie_gado
 WHERE p.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer)
   AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END
 GROUP BY cl.id_especie_gado, e.descricao
 ORDER BY cl.id_especie_gado)SQL";

// The lot's priced totals of the order's weight type.
const char *const SqlTotalGeralClassi = R"SQL(/*PRG# 3362*/
SELECT COALESCE(SUM(p.quantidade), 0) AS "QUANTIDADE", COALESCE(SUM(p.peso_liquido), 0) AS "PESO",
       ROUND(TRUNC(COALESCE(SUM(p.peso_liquido), 0) / 15, 4), 3) AS "ARROBA"
  FROM xarvo_pec.lote_abate_preco p
  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE p.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer)
   AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END)SQL";

// Carcasses of a rendering typification, per class, species and typification.
const char *const SqlCondenados = R"SQL(/*PRG# 3362*/
SELECT cl.descricao AS "CLASSIFICACAO", e.descricao AS "ESPECIE", t.descricao AS "TIPIFICACAO",
       COUNT(*) AS "QUANTIDADE", SUM(COALESCE(w.peso1, 0) + COALESCE(w.peso2, 0)) AS "PESO",
       ROUND(TRUNC(SUM(COALESCE(w.peso1, 0) + COALESCE(w.peso2, 0)) / 15 / COUNT(*), 4), 3) AS "MEDIA_ARROBA"
  FROM xarvo_pec.carcaca_pesagem w
  JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = w.id_tipificacao_gado AND t.graxaria = 1
  LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = w.id_classificacao_pesagem
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = COALESCE(w.id_especie_gado, cl.id_especie_gado)
 WHERE w.id_lote_abate = CAST(:ID_LOTE_ABATE AS integer)
 GROUP BY cl.descricao, e.descricao, t.descricao
 ORDER BY e.descricao, cl.descricao)SQL";

} // namespace

// Opens the queries first and lays out the bands after, since the layout already reads some
// results, such as the priced totals and the condemned sums, and prints them as fixed text. The
// report elements get addresses of member sub-reports and callbacks hold raw query pointers, so
// the object has to stay in place and alive for as long as its report is in use.
RomaneioAbateM::RomaneioAbateM(platform::db::Session &session, double idLote, const QString &usuario, const QImage &logotipo)
{
    // Creates, names, fills and opens one query that depends on the lot alone. The SQL text is set
    // before the parameter, and the parameter before open(), because the statement cannot run
    // until :ID_LOTE_ABATE has a value.
    auto abre = [&](std::unique_ptr<Query> &q, const char *sql, const char *nome) {
        q = std::make_unique<Query>(session);
        q->setObjectName(QLatin1String(nome));
        q->setSqlText(QString::fromUtf8(sql));
        q->setParam(QStringLiteral("ID_LOTE_ABATE"), idLote);
        q->open();
    };
    // The carcass query has to come first: its first and last weighing feed the range parameters
    // of the species queries below.
    abre(m_layout, SqlLayoutM, "Q_LayoutM");
    // No data source is built for this one; its single row is read directly when the summary band
    // is laid out.
    abre(m_totalClassi, SqlTotalGeralClassi, "Q_TotalGeral_Classi");
    abre(m_animais, SqlAnimaisDetalhe, "Q_Animais_Detalhe");
    abre(m_condenados, SqlCondenados, "Q_Condenados");
    // The sources get plain pointers while the unique_ptr members keep ownership, so a query must
    // not be replaced by a new object after this point. Closing and reopening the same object is
    // fine, and the species lists depend on that.
    m_fonte = std::make_unique<framework::QueryDataSource>(m_layout.get());
    m_fonteCondenados = std::make_unique<framework::QueryDataSource>(m_condenados.get());
    m_fonteAnimais = std::make_unique<framework::QueryDataSource>(m_animais.get());

    // The species totals cover the ticket's carcass range: the lot's first to last weighing.
    m_layout->first();
    // PRIMEIRA_CABECA and ULTIMA_CABECA are window values over the whole result, so each row
    // carries the same pair and the first row is enough. Without rows the range becomes 0 to 0,
    // which keeps the parameters valid. Sanitary slaughters are not filtered by this range, so the
    // totals can have rows even then.
    const QVariant primeira = m_layout->isEmpty() ? QVariant(0) : m_layout->fieldByName(QStringLiteral("PRIMEIRA_CABECA")).value();
    const QVariant ultima = m_layout->isEmpty() ? QVariant(0) : m_layout->fieldByName(QStringLiteral("ULTIMA_CABECA")).value();
    // Joins the shared WITH block of AnimaisDoLote to one of the SELECTs that read it, giving a
    // single statement. It cannot reuse the first helper because these statements name the lot
    // LOTE_ABATE and also need the carcass range and a species.
    auto abreTotais = [&](std::unique_ptr<Query> &q, const char *sql, const char *nome) {
        q = std::make_unique<Query>(session);
        q->setObjectName(QLatin1String(nome));
        q->setSqlText(QStringLiteral("/*PRG# 3362*/") + QString::fromUtf8(AnimaisDoLote) + QString::fromUtf8(sql));
        q->setParam(QStringLiteral("LOTE_ABATE"), idLote);
        q->setParam(QStringLiteral("PRIMEIRA_CABECA"), primeira);
        q->setParam(QStringLiteral("ULTIMA_CABECA"), ultima);
        // 0 switches the species filter off in da_especie. Q_TotalGeral keeps it, since it must
        // list all species; the other three get a real species id just before their block prints.
        q->setParam(QStringLiteral("ID_ESPECIE_GADO"), 0);
        q->open();
    };
    abreTotais(m_totalGeral, SqlTotalGeral, "Q_TotalGeral");
    abreTotais(m_totalClassificacao, SqlTotalClassificacao, "Q_TotalClassificacao");
    abreTotais(m_totalTipificacao, SqlTotalTipificacao, "Q_TotalTipificacao");
    abreTotais(m_totalQualidade, SqlTotalQualidade, "Q_TotalQualidade");
    // Pairs each query with the address of the member that will own its source, so one loop fills
    // all four. It must run before montaResumoEspecies(), which passes these sources on as raw
    // pointers; assigning new ones afterwards would leave the sub-reports with dangling pointers.
    for (auto &[q, f] : {std::pair{m_totalGeral.get(), &m_fonteTotalGeral},
                         std::pair{m_totalClassificacao.get(), &m_fonteClassificacao},
                         std::pair{m_totalTipificacao.get(), &m_fonteTipificacao},
                         std::pair{m_totalQualidade.get(), &m_fonteQualidade}})
        *f = std::make_unique<framework::QueryDataSource>(q);

    m_report.setTitle(QStringLiteral("Romaneio de Abate"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    const double margem = platform::report::fromMillimetres(10);
    m_report.setMargins(QMarginsF(margem, margem, margem, margem));
    m_report.setDefaultFont(fonte(7.5));
    // The main report has one detail row per carcass. Title, group footer and lot totals read from
    // the same rows, which is why SqlLayoutM repeats those values on each row.
    m_report.setDataSource(m_fonte.get());
    // Masks for the condemned list, with as many decimals as the ticket shows for each unit: two
    // for kilograms and three for arrobas.
    const QString kg = QStringLiteral("##,###,##0.00"), arroba = QStringLiteral("##,###,##0.000");

    // The last line of fields starts at 105, so the height of 120 leaves room for it; another line
    // needs a taller band.
    auto &t = m_report.addBand(BandKind::Title, 120, QStringLiteral("ppTitleBand1"));
    t.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 110, 36}, logotipo));
    ReportElement titulo = ReportElement::label(QStringLiteral("ppLabelTitulo"), {180, 4, 358, 26}, QStringLiteral("Romaneio de Abate"));
    titulo.setFont(fonte(16, true));
    titulo.setAlignment(Qt::AlignCenter);
    t.add(titulo);
    // These columns have the same value on each carcass row, or in the case of ESPECIE a joined
    // list of all the lot's species cut at 200 characters. The head count arrives as text already
    // formatted by the SQL, for example 0025.0 for 25 carcasses.
    adicionaCamposRotulados(t, {
        {"Pecuarista:", "PECUARISTA", "0", 0, 40, 70, 330},   {"Propriedade:", "PROPRIEDADE", "0", 0, 53, 70, 330},
        {"Cidade:", "CIDADE", "0", 0, 66, 70, 330},           {"Quantidade:", "QUANTIDADE_CABECA", "0", 0, 79, 70, 100},
        {"Espécie:", "ESPECIE", "0", 0, 92, 70, 330},         {"Destino:", "DESCRICAO_DESTINO", "0", 0, 105, 70, 330},
        {"Lote:", "NUMERO_LOTE", "0", 470, 40, 50, 198},      {"OC:", "ID_ORDEM_COMPRA_GADO", "0", 470, 53, 50, 198},
        {"UF:", "UF", "0", 470, 66, 50, 198},                 {"Data:", "DATA_INICIO", "0", 470, 79, 50, 198},
        {"Hora:", "HORA_INICIO", "0", 470, 92, 50, 198},      {"OBS:", "OBSERVACOES", "0", 470, 105, 50, 198},
    });

    // One group per species: its rows and its totals.
    auto &grupo = m_report.addGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("ID_ESPECIE_GADO"));
    // The break on ID_ESPECIE_GADO relies on SqlLayoutM sorting by species first. With another
    // order a species would open a new group each time it came back, and its full totals would
    // print more than once.
    auto &gh = grupo.header();
    gh.setHeight(32);
    gh.add(campo(QStringLiteral("ppDBTextEspecieGrupo"), {0, 2, 300, 13}, QStringLiteral("DESCRICAO_ESPECIE")));
    // One entry describes both the heading in the group header and the value in the detail band,
    // so the two share x and width and stay aligned.
    struct Coluna {
        const char *titulo, *coluna, *mascara;
        double x, w;
    };
    // NUMERO_CARCACA is numbered over the whole lot by weighing id, before the sort by species, so
    // a group can show gaps: if carcasses 1, 2 and 3 have species 5, 4 and 5, the group of species
    // 4 prints 2 and that of species 5 prints 1 and 3. PRODUTO is not a column of the query but
    // marks the computed entry.
    const Coluna colunas[] = {{"Seq", "NUMERO_CARCACA", "0", 0, 40},        {"Produto", "PRODUTO", "", 44, 200},
                              {"Peso A", "PESO", "##,###,##0.00", 250, 80}, {"Peso B", "PESO2", "##,###,##0.00", 334, 80},
                              {"Peso Liquído", "TOTAL", "##,###,##0.00", 418, 90},
                              {"Peso @", "TOTAL_ARROBA", "##,###,##0.000", 512, 80}};
    auto &d = m_report.addBand(BandKind::Detail, 13, QStringLiteral("ppDetailBand1"));
    for (const Coluna &c : colunas) {
        // Wrapping in string_view compares the characters; a plain != on two const char pointers
        // would compare addresses.
        const bool numero = std::string_view(c.coluna) != "PRODUTO";
        // Starts at 17, below the species name, and ends at 30 within the header's height of 32.
        // The heading takes the alignment of its values, right for numbers and left for the
        // product.
        ReportElement tt = rotulo(QStringLiteral("ppTitulo_") + QLatin1String(c.coluna), {c.x, 17, c.w, 13},
                                  QString::fromUtf8(c.titulo), true, numero ? Qt::AlignRight : Qt::AlignLeft);
        tt.setBorders(platform::report::Border::Bottom);
        gh.add(tt);
        if (!numero) {
            // Joins two fields of the current row at print time, so species 3 named VACA prints as
            // 3-VACA.
            ReportElement p = ReportElement::computed(
                QStringLiteral("ppDBText_PRODUTO"), {c.x, 0, c.w, 13}, [](const ReportContext &ctx) {
                    return ctx.value(QStringLiteral("ID_ESPECIE_GADO")).toString() + QStringLiteral("-")
                           + ctx.value(QStringLiteral("DESCRICAO_ESPECIE")).toString();
                });
            p.setFont(fonte(7.5));
            d.add(p);
        } else {
            d.add(campo(QStringLiteral("ppDBText_") + QLatin1String(c.coluna), {c.x, 0, c.w, 13}, QLatin1String(c.coluna),
                        QString::fromUtf8(c.mascara), Qt::AlignRight));
        }
    }
    // The species totals are window values partitioned by species in the SQL. The footer can
    // therefore read them from a row of the group and needs no running sum in the report.
    auto &gf = grupo.footer();
    gf.setHeight(32);
    // Used for the species footer here and again for the lot's totals in the summary band.
    struct Total {
        const char *rotulo, *coluna, *mascara;
        double x;
    };
    // The average per head is derived from the unrounded weight, not from the printed arroba
    // total: 1000 kg over 4 head is 1000 / 15 / 4 = 16.66666, cut to 16.6666 and shown as 16.667.
    const Total totais[] = {{"Qtd. de Animais:", "QTD_ANIMAL_ESP", "0", 0},     {"Total Kg:", "PESO_KG_ESP", "##,###,##0.00", 140},
                            {"Total @:", "PESO_ARROBA_ESP", "##,###,##0.000", 280}, {"Média Kg:", "MEDIA_KG_ESP", "##,###,##0.00", 420},
                            {"Média por cabeça @:", "MEDIA_ARROBA_ESP", "##,###,##0.000", 560}};
    for (const Total &x : totais) {
        gf.add(rotulo(QStringLiteral("ppLabelGrupo_") + QLatin1String(x.coluna), {x.x, 2, 100, 13}, QString::fromUtf8(x.rotulo), true));
        gf.add(campo(QStringLiteral("ppDBTextGrupo_") + QLatin1String(x.coluna), {x.x, 16, 100, 13}, QLatin1String(x.coluna),
                     QString::fromUtf8(x.mascara)));
    }

    // Called only now because it binds the four totals sources, which have to exist by then. The
    // summary band below embeds the sub-report it fills.
    montaResumoEspecies();

    // The lot's priced totals, the value per animal, the condemned carcasses and the lot's totals.
    montaSubRelatorio(m_subAnimais, QString(),
                      {{QStringLiteral("Animal"), QStringLiteral("ANIMAL"), QString(), 0, 200},
                       {QStringLiteral("Valor T."), QStringLiteral("VALOR_TOTAL"), QStringLiteral("#,0.000"), 204, 110}});
    // Each row is a species with its value from the price rows, where the price applies per
    // arroba: 300 kg at 200 gives 300 / 15 * 200 = 4000.
    m_subAnimais.setDataSource(m_fonteAnimais.get());
    auto &totalRomaneio = m_subAnimais.addBand(BandKind::Summary, 15, QStringLiteral("ppSubReportAnimais_Total"));
    totalRomaneio.add(ReportElement::line(QStringLiteral("ppLineTotalRomaneio"), {0, 0}, {314, 0}));
    totalRomaneio.add(rotulo(QStringLiteral("ppLabelTotalRomaneio"), {0, 1, 200, 13}, QStringLiteral("Total Romaneio"), true));
    // Adds the species values as the query returns them, already rounded to three decimals, so the
    // total agrees with the printed rows. Position and width repeat those of the value column.
    totalRomaneio.add(calculado(QStringLiteral("ppTotalRomaneio"), {204, 1, 110, 13},
                                [](const ReportContext &c) { return c.sum(QStringLiteral("VALOR_TOTAL")); },
                                QStringLiteral("#,0.000"), true));

    // The condemned list looks at the first typification of a carcass only and weighs both bands
    // together, so a carcass counts here as one whole animal.
    montaSubRelatorio(m_subCondenados, QStringLiteral("Condenados"),
                      {{QStringLiteral("Classificação"), QStringLiteral("CLASSIFICACAO"), QString(), 0, 160},
                       {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), QString(), 162, 110},
                       {QStringLiteral("Qtd"), QStringLiteral("QUANTIDADE"), QStringLiteral("0"), 274, 40},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), kg, 316, 80},
                       {QStringLiteral("Media@"), QStringLiteral("MEDIA_ARROBA"), arroba, 398, 70}});
    m_subCondenados.setDataSource(m_fonteCondenados.get());
    // Kept apart from the sums because an empty list prints its own fixed texts further down.
    const bool semCondenados = m_condenados->isEmpty();
    // This query aggregates without GROUP BY, so it returns one row even for a lot without price
    // rows, and COALESCE turns the missing sums into 0. That is why no check for an empty result
    // is needed here.
    const double qtdClassi = m_totalClassi->fieldByName(QStringLiteral("QUANTIDADE")).value().toDouble();
    const double kgClassi = m_totalClassi->fieldByName(QStringLiteral("PESO")).value().toDouble();
    const double arrobaClassi = m_totalClassi->fieldByName(QStringLiteral("ARROBA")).value().toDouble();
    // Adds up a column by row index instead of stepping through the query, and gives 0 when there
    // are no rows. The result is taken once, while the ticket is built.
    auto somaCondenados = [this](const char *coluna) {
        double n = 0;
        for (int i = 0; i < m_condenados->recordCount(); ++i)
            n += m_condenados->valueAt(i, m_condenados->fieldIndex(QLatin1String(coluna))).toDouble();
        return n;
    };
    const double qtdCond = somaCondenados("QUANTIDADE"), kgCond = somaCondenados("PESO");
    // Formats with Brazilian separators whatever the system locale: 1234.5 with two decimals
    // becomes 1.234,50. It serves the figures placed as fixed labels, which no report mask
    // formats.
    auto numero = [](double v, int casas) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas); };

    // The height is provisional; the blocks are stacked with a running y and the final height is
    // set after the last one.
    auto &s = m_report.addBand(BandKind::Summary, 220, QStringLiteral("ppSummaryBand1"));
    // Receives the address of a member sub-report, not a copy, so its content may still change
    // until printing. The next block starts at 46, just past the 42 where this one ends.
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportEspecies"), {0, 2, Largura, 40}, &m_subEspecies));
    double y = 46;
    s.add(ReportElement::line(QStringLiteral("ppLineTotalGeral"), {0, y + 1}, {Largura, y + 1}));
    s.add(rotulo(QStringLiteral("ppLabelTotalGeral"), {0, y + 3, 100, 13}, QStringLiteral("Total Geral:"), true));
    // These three figures come from the price rows of the order's weight type, while the lot
    // totals at the end come from the weighed carcasses, so the two sets need not match.
    s.add(rotulo(QStringLiteral("ppTotalGeralQtd"), {110, y + 3, 80, 13}, numero(qtdClassi, 1), false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalGeralKg"), {200, y + 3, 100, 13}, numero(kgClassi, 2), false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalGeralArroba"), {310, y + 3, 100, 13}, numero(arrobaClassi, 3), false, Qt::AlignRight));
    y += 22;
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportAnimais"), {0, y, 320, 30}, &m_subAnimais));
    y += 34;
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportCondenados"), {0, y, Largura, 40}, &m_subCondenados));
    y += 46;
    s.add(rotulo(QStringLiteral("ppLabelTotalCondenados"), {0, y, 110, 13}, QStringLiteral("Total Condenados:"), true));
    // Quantity and weight reuse x and width of the Qtd and Peso columns in the condemned list, so
    // each total stands under its column. Moving a column there means moving it here too.
    s.add(rotulo(QStringLiteral("ppTotalCondenadosQtd"), {274, y, 40, 13}, semCondenados ? QStringLiteral("0") : numero(qtdCond, 0),
                 false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalCondenadosKg"), {316, y, 80, 13}, semCondenados ? QStringLiteral("0,0") : numero(kgCond, 2),
                 false, Qt::AlignRight));
    y += 24;
    // These are the window totals over the whole lot, equal on each row, so it does not matter
    // which row is current when the summary prints. QUANTIDADE_CABECA has no mask because the SQL
    // already returns it as formatted text.
    const Total lote[] = {{"Qtd. de Animais:", "QUANTIDADE_CABECA", "", 0},   {"Total Kg:", "TOTAL_GERAL", "##,###,##0.00", 140},
                          {"Total @:", "TOTAL_GERAL_ARROBA", "##,###,##0.000", 280}, {"Média Kg:", "TOTAL_GERAL_MEDIA", "##,###,##0.00", 420},
                          {"Média por cabeça @:", "TOTAL_MEDIA_ARROBA", "##,###,##0.000", 560}};
    for (const Total &x : lote) {
        s.add(rotulo(QStringLiteral("ppLabelLote_") + QLatin1String(x.coluna), {x.x, y, 110, 13}, QString::fromUtf8(x.rotulo), true));
        s.add(campo(QStringLiteral("ppDBTextLote_") + QLatin1String(x.coluna), {x.x, y + 14, 110, 13}, QLatin1String(x.coluna),
                    QString::fromUtf8(x.mascara)));
    }
    // With the steps above y ends at 172, so the band becomes 202 high and holds the last values,
    // which run from 186 to 199. A block added above moves this along by itself.
    s.setHeight(y + 30);

    montaRodape(m_report, QStringLiteral("Nome Usuário: ") + usuario, 220, 400, {600, 3, 118, 13},
                SystemData::PageNumber, QStringLiteral("Pag.: "));
}

// Defined here because destroying the unique_ptr members needs the complete types of Query and
// QueryDataSource, which this source file includes.
RomaneioAbateM::~RomaneioAbateM() = default;

// Per species of the lot: its animals, then its classes, typifications and
// qualities, each list re-read for the species before its block prints.
void RomaneioAbateM::montaResumoEspecies()
{
    // Quantities of typifications and qualities need a decimal because each band counts as half an
    // animal: a carcass whose bands are typed differently adds 0.5 to each type. Classes count
    // whole carcasses and use the mask 0.
    const QString kg = QStringLiteral("#,0.00;-#,0.00"), qtd = QStringLiteral("#,0.0;-#,0.0"),
                  arroba = QStringLiteral("#,0.000;-#,0.000");
    // Sanitary slaughters and carcasses without a class are left out of this list, so 10 classed
    // carcasses and 1 sanitary slaughter give 11 in the species line but 10 here. The price per
    // arroba is weighted by net weight: 100 kg at 200 and 300 kg at 220 give 86000 / 400 = 215. It
    // stays empty when the class has no priced weight.
    montaSubRelatorio(m_subClassificacao, QString(),
                      {{QStringLiteral("Classificação"), QStringLiteral("CLASSIFICACAO"), QString(), 0, 180},
                       {QStringLiteral("Qtd"), QStringLiteral("QUANTIDADE"), QStringLiteral("0"), 184, 50},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), kg, 238, 80},
                       {QStringLiteral("Média"), QStringLiteral("MEDIA"), kg, 322, 70},
                       {QStringLiteral("Total@"), QStringLiteral("ARROBA"), arroba, 396, 80},
                       {QStringLiteral("Média@"), QStringLiteral("MEDIA_ARROBA"), arroba, 480, 70},
                       {QStringLiteral("Valor@"), QStringLiteral("VALOR_ARROBA"), kg, 554, 80}});
    auto &produto = m_subClassificacao.addBand(BandKind::Summary, 15, QStringLiteral("ppSubReportClassificacao_Total"));
    produto.add(ReportElement::line(QStringLiteral("ppLineTotalProduto"), {0, 0}, {634, 0}));
    produto.add(rotulo(QStringLiteral("ppLabelTotalProduto"), {0, 1, 180, 13}, QStringLiteral("Total Produto:"), true));
    // Only columns that can be added get a total; averages and price are left out. The arroba
    // total adds rounded rows, so two classes of 100 kg show 6.667 each and 13.334 together,
    // although 200 kg alone would give 13.333. Each x and width repeats its column above.
    const std::tuple<const char *, const char *, double, double, QString> somas[] = {
        {"ppTotalProdutoQtd", "QUANTIDADE", 184, 50, QStringLiteral("0")},
        {"ppTotalProdutoPeso", "PESO", 238, 80, kg},
        {"ppTotalProdutoArroba", "ARROBA", 396, 80, arroba}};
    // The column name is copied into the callback as a view on a string literal, which lives as
    // long as the program, so it is still valid when the sum is evaluated at print time.
    for (const auto &[nome, coluna, x, w, mascara] : somas)
        produto.add(calculado(QLatin1String(nome), {x, 1, w, 13},
                              [c = QLatin1String(coluna)](const ReportContext &ctx) { return ctx.sum(c); }, mascara, true));
    // Bands without a typification are kept by the LEFT JOIN and appear as a row with no name, so
    // the quantities still add up to all animals of the species.
    montaSubRelatorio(m_subTipificacao, QString(),
                      {{QStringLiteral("Tipificação"), QStringLiteral("TIPIFICACAO"), QString(), 0, 180},
                       {QStringLiteral("Qtd"), QStringLiteral("QUANTIDADE"), qtd, 184, 50},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), kg, 238, 80}});
    // The average is per animal, not per band, as the weight is divided by the half counts: bands
    // of 120 and 130 kg with the same quality give 250 / (0.5 + 0.5) = 250.
    montaSubRelatorio(m_subQualidade, QString(),
                      {{QStringLiteral("Qualidade"), QStringLiteral("QUALIDADE"), QString(), 0, 180},
                       {QStringLiteral("Qtd"), QStringLiteral("QUANTIDADE"), qtd, 184, 50},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), kg, 238, 80},
                       {QStringLiteral("Média"), QStringLiteral("MEDIA"), kg, 322, 70}});
    // The sources stay bound to the same Query objects, so the rows read after each reopening for
    // a species reach the lists without binding again.
    m_subClassificacao.setDataSource(m_fonteClassificacao.get());
    m_subTipificacao.setDataSource(m_fonteTipificacao.get());
    m_subQualidade.setDataSource(m_fonteQualidade.get());

    // No margins of its own, because it prints inside a band of the main report, which already has
    // the page margins.
    m_subEspecies.setMargins({});
    m_subEspecies.setDataSource(m_fonteTotalGeral.get());
    // Despite its name this is a detail band, printed once per species row of Q_TotalGeral. The
    // three lists start at 20, 54 and 88 with a height of 30, so the last ends at 118 within the
    // 126.
    auto &d = m_subEspecies.addBand(BandKind::Detail, 126, QStringLiteral("ppGroupHeaderBand2"));
    d.add(ReportElement::line(QStringLiteral("ppLineEspecieResumo"), {0, 1}, {Largura, 1}));
    d.add(campo(QStringLiteral("ppDBTextEspecieResumo"), {0, 3, 300, 13}, QStringLiteral("DESCRICAO")));
    adicionaCamposRotulados(d, {{"Qtd:", "QUANTIDADE", "0", 310, 3, 26, 50},
                                {"Peso:", "PESO", "#,0.00;-#,0.00", 400, 3, 30, 90},
                                {"Média:", "MEDIA", "#,0.00;-#,0.00", 540, 3, 34, 90}});
    // Before each species block its three lists are re-read for the species.
    auto paraEspecie = [](Query *q) {
        // The query pointer is captured by value because the callback outlives this helper call
        // and runs only at print time.
        return [q](const ReportContext &c) {
            // Closed first so that open() runs the statement again with the new species. The lot
            // and the carcass range set in the constructor remain in force; only the species
            // changes.
            q->close();
            // The species is read from the current row of the enclosing sub-report, that is of
            // Q_TotalGeral. Once printing is done the three queries still hold the last species
            // and no longer the whole lot.
            q->setParam(QStringLiteral("ID_ESPECIE_GADO"), c.value(QStringLiteral("ID_ESPECIE_GADO")));
            q->open();
        };
    };
    // Each list gets a callback for its own query, so the classes, typifications and qualities of
    // one block all belong to the species named in its heading.
    d.add(ReportElement::subReport(QStringLiteral("ppSubReportClassificacao"), {0, 20, 640, 30}, &m_subClassificacao,
                                   paraEspecie(m_totalClassificacao.get())));
    d.add(ReportElement::subReport(QStringLiteral("ppSubReportTipificacao"), {0, 54, 320, 30}, &m_subTipificacao,
                                   paraEspecie(m_totalTipificacao.get())));
    d.add(ReportElement::subReport(QStringLiteral("ppSubReportQualidade"), {0, 88, 400, 30}, &m_subQualidade,
                                   paraEspecie(m_totalQualidade.get())));
}

// Looks at weighed carcasses only. A lot that has nothing but sanitary slaughters counts as having
// no data, even though the species totals would contain rows for it.
bool RomaneioAbateM::temDados() const
{
    return !m_layout->isEmpty();
}

} // namespace purchase_orders::settlement
