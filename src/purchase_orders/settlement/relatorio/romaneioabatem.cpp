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
       COALESCE(pe.nome, ac.nome) AS "PECUARISTA", pr.descricao AS "PROPRIEDADE", cp.logradouro AS "ENDERECO",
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
  LEFT JOIN xarvo_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
  LEFT JOIN xarvo_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN xarvo_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = c.especie
 ORDER BY c.especie, c.id_carcaca_pesagem)SQL";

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

RomaneioAbateM::RomaneioAbateM(platform::db::Session &session, double idLote, const QString &usuario, const QImage &logotipo)
{
    auto abre = [&](std::unique_ptr<Query> &q, const char *sql, const char *nome) {
        q = std::make_unique<Query>(session);
        q->setObjectName(QLatin1String(nome));
        q->setSqlText(QString::fromUtf8(sql));
        q->setParam(QStringLiteral("ID_LOTE_ABATE"), idLote);
        q->open();
    };
    abre(m_layout, SqlLayoutM, "Q_LayoutM");
    abre(m_totalClassi, SqlTotalGeralClassi, "Q_TotalGeral_Classi");
    abre(m_condenados, SqlCondenados, "Q_Condenados");
    m_fonte = std::make_unique<framework::QueryDataSource>(m_layout.get());
    m_fonteCondenados = std::make_unique<framework::QueryDataSource>(m_condenados.get());

    m_report.setTitle(QStringLiteral("Romaneio de Abate"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    const double margem = platform::report::fromMillimetres(10);
    m_report.setMargins(QMarginsF(margem, margem, margem, margem));
    m_report.setDefaultFont(fonte(7.5));
    m_report.setDataSource(m_fonte.get());
    const QString kg = QStringLiteral("##,###,##0.00"), arroba = QStringLiteral("##,###,##0.000");

    auto &t = m_report.addBand(BandKind::Title, 120, QStringLiteral("ppTitleBand1"));
    t.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 110, 36}, logotipo));
    ReportElement titulo = ReportElement::label(QStringLiteral("ppLabelTitulo"), {180, 4, 358, 26}, QStringLiteral("Romaneio de Abate"));
    titulo.setFont(fonte(16, true));
    titulo.setAlignment(Qt::AlignCenter);
    t.add(titulo);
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
    auto &gh = grupo.header();
    gh.setHeight(32);
    gh.add(campo(QStringLiteral("ppDBTextEspecieGrupo"), {0, 2, 300, 13}, QStringLiteral("DESCRICAO_ESPECIE")));
    struct Coluna {
        const char *titulo, *coluna, *mascara;
        double x, w;
    };
    const Coluna colunas[] = {{"Seq", "NUMERO_CARCACA", "0", 0, 40},        {"Produto", "PRODUTO", "", 44, 200},
                              {"Peso A", "PESO", "##,###,##0.00", 250, 80}, {"Peso B", "PESO2", "##,###,##0.00", 334, 80},
                              {"Peso Liquído", "TOTAL", "##,###,##0.00", 418, 90},
                              {"Peso @", "TOTAL_ARROBA", "##,###,##0.000", 512, 80}};
    auto &d = m_report.addBand(BandKind::Detail, 13, QStringLiteral("ppDetailBand1"));
    for (const Coluna &c : colunas) {
        const bool numero = std::string_view(c.coluna) != "PRODUTO";
        ReportElement tt = rotulo(QStringLiteral("ppTitulo_") + QLatin1String(c.coluna), {c.x, 17, c.w, 13},
                                  QString::fromUtf8(c.titulo), true, numero ? Qt::AlignRight : Qt::AlignLeft);
        tt.setBorders(platform::report::Border::Bottom);
        gh.add(tt);
        if (!numero) {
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
    auto &gf = grupo.footer();
    gf.setHeight(32);
    struct Total {
        const char *rotulo, *coluna, *mascara;
        double x;
    };
    const Total totais[] = {{"Qtd. de Animais:", "QTD_ANIMAL_ESP", "0", 0},     {"Total Kg:", "PESO_KG_ESP", "##,###,##0.00", 140},
                            {"Total @:", "PESO_ARROBA_ESP", "##,###,##0.000", 280}, {"Média Kg:", "MEDIA_KG_ESP", "##,###,##0.00", 420},
                            {"Média por cabeça @:", "MEDIA_ARROBA_ESP", "##,###,##0.000", 560}};
    for (const Total &x : totais) {
        gf.add(rotulo(QStringLiteral("ppLabelGrupo_") + QLatin1String(x.coluna), {x.x, 2, 100, 13}, QString::fromUtf8(x.rotulo), true));
        gf.add(campo(QStringLiteral("ppDBTextGrupo_") + QLatin1String(x.coluna), {x.x, 16, 100, 13}, QLatin1String(x.coluna),
                     QString::fromUtf8(x.mascara)));
    }

    // The lot's priced totals, the condemned carcasses and the lot's totals.
    montaSubRelatorio(m_subCondenados, QStringLiteral("Condenados"),
                      {{QStringLiteral("Classificação"), QStringLiteral("CLASSIFICACAO"), QString(), 0, 160},
                       {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), QString(), 162, 110},
                       {QStringLiteral("Qtd"), QStringLiteral("QUANTIDADE"), QStringLiteral("0"), 274, 40},
                       {QStringLiteral("Peso"), QStringLiteral("PESO"), kg, 316, 80},
                       {QStringLiteral("Media@"), QStringLiteral("MEDIA_ARROBA"), arroba, 398, 70}});
    m_subCondenados.setDataSource(m_fonteCondenados.get());
    const bool semCondenados = m_condenados->isEmpty();
    const double qtdClassi = m_totalClassi->fieldByName(QStringLiteral("QUANTIDADE")).value().toDouble();
    const double kgClassi = m_totalClassi->fieldByName(QStringLiteral("PESO")).value().toDouble();
    const double arrobaClassi = m_totalClassi->fieldByName(QStringLiteral("ARROBA")).value().toDouble();
    const double qtdCond = semCondenados ? 0 : [this] {
        double n = 0;
        for (int i = 0; i < m_condenados->recordCount(); ++i)
            n += m_condenados->valueAt(i, m_condenados->fieldIndex(QStringLiteral("QUANTIDADE"))).toDouble();
        return n;
    }();
    const double kgCond = semCondenados ? 0 : [this] {
        double n = 0;
        for (int i = 0; i < m_condenados->recordCount(); ++i)
            n += m_condenados->valueAt(i, m_condenados->fieldIndex(QStringLiteral("PESO"))).toDouble();
        return n;
    }();
    auto numero = [](double v, int casas) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas); };

    auto &s = m_report.addBand(BandKind::Summary, 150, QStringLiteral("ppSummaryBand1"));
    s.add(ReportElement::line(QStringLiteral("ppLineTotalGeral"), {0, 1}, {Largura, 1}));
    s.add(rotulo(QStringLiteral("ppLabelTotalGeral"), {0, 3, 100, 13}, QStringLiteral("Total Geral:"), true));
    s.add(rotulo(QStringLiteral("ppTotalGeralQtd"), {110, 3, 80, 13}, numero(qtdClassi, 1), false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalGeralKg"), {200, 3, 100, 13}, numero(kgClassi, 2), false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalGeralArroba"), {310, 3, 100, 13}, numero(arrobaClassi, 3), false, Qt::AlignRight));
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportCondenados"), {0, 22, Largura, 40}, &m_subCondenados));
    s.add(rotulo(QStringLiteral("ppLabelTotalCondenados"), {0, 68, 110, 13}, QStringLiteral("Total Condenados:"), true));
    s.add(rotulo(QStringLiteral("ppTotalCondenadosQtd"), {274, 68, 40, 13}, semCondenados ? QStringLiteral("0") : numero(qtdCond, 0),
                 false, Qt::AlignRight));
    s.add(rotulo(QStringLiteral("ppTotalCondenadosKg"), {316, 68, 80, 13}, semCondenados ? QStringLiteral("0,0") : numero(kgCond, 2),
                 false, Qt::AlignRight));
    const Total lote[] = {{"Qtd. de Animais:", "QUANTIDADE_CABECA", "", 0},   {"Total Kg:", "TOTAL_GERAL", "##,###,##0.00", 140},
                          {"Total @:", "TOTAL_GERAL_ARROBA", "##,###,##0.000", 280}, {"Média Kg:", "TOTAL_GERAL_MEDIA", "##,###,##0.00", 420},
                          {"Média por cabeça @:", "TOTAL_MEDIA_ARROBA", "##,###,##0.000", 560}};
    for (const Total &x : lote) {
        s.add(rotulo(QStringLiteral("ppLabelLote_") + QLatin1String(x.coluna), {x.x, 92, 110, 13}, QString::fromUtf8(x.rotulo), true));
        s.add(campo(QStringLiteral("ppDBTextLote_") + QLatin1String(x.coluna), {x.x, 106, 110, 13}, QLatin1String(x.coluna),
                    QString::fromUtf8(x.mascara)));
    }

    montaRodape(m_report, QStringLiteral("Nome Usuário: ") + usuario, 220, 400, {600, 3, 118, 13},
                SystemData::PageNumber, QStringLiteral("Pag.: "));
}

RomaneioAbateM::~RomaneioAbateM() = default;

bool RomaneioAbateM::temDados() const
{
    return !m_layout->isEmpty();
}

} // namespace purchase_orders::settlement
