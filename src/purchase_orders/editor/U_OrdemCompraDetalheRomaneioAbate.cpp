/*
 * Builds the slaughter sheet of one lot, with sub-reports for the slaughter summary, the
 * negotiation and the occurrences, and shows it in a preview. The constructor prepares four
 * queries, opening none, and lays out the report templates once. romaneio() then opens the queries
 * for a lot, connects them to the reports, fills in the logo, user and price unit, and has the
 * layouter make the document. The templates are reused from lot to lot, so what depends on the lot
 * is set again on each run. Elements and bands are found again by name, which ties the print steps
 * to the names given while building.
 */
#include "U_OrdemCompraDetalheRomaneioAbate.h"

#include "database.h"
#include "globalroutines.h"

#include "framework/print/querydatasource.h"
#include "framework/print/tf_preview.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/report/reportcontext.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reportlayouter.h"
#include "platform/ui/modalrunner.h"

#include <QFont>
#include <QPen>

using platform::db::Query;
using platform::report::BandKind;
using platform::report::Border;
using platform::report::ReportBand;
using platform::report::ReportContext;
using platform::report::ReportElement;

namespace purchase_orders {

namespace {

// Geometry of the page (report units, 1/96 inch): A4 with 10 mm margins.
constexpr double Margem = 38;
// The printable width: A4 is 210 mm wide, less 20 mm of margins leaves 190 mm, and 190 / 25.4 * 96
// is about 718. The grids below must keep the sum of their column widths within it.
constexpr double Largura = 718;
const QString Numero = QStringLiteral("#,##0.00");

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Returns the element it was given, so a call can wrap add() directly. The caller passes only the
// horizontal side; vertical centring is added here.
ReportElement &comFonte(ReportElement &e, double pontos, bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    e.setFont(fonte(pontos, negrito));
    e.setAlignment(alinhamento | Qt::AlignVCenter);
    return e;
}

// One column of a grid of the ticket: its head, the column it shows, where
// it sits and how wide it is, and how its values are written.
struct Coluna {
    const char *titulo;
    // The field name also becomes part of the element names in the grid, so using a field twice in
    // one grid would give two elements the same name.
    const char *campo;
    double largura;
    const char *mascara;   // nullptr: as text
    bool total;            // summed in the grid's total line
};

// Lays out a grid: heads in the column-header band, values in the detail
// band, totals (when any column asks for one) in the summary band.
void montaGrade(platform::report::Report &r, const QString &prefixo, const std::vector<Coluna> &colunas,
                ReportBand &cabecalho, ReportBand &detalhe, ReportBand *totais, double pontos)
{
    Q_UNUSED(r);
    // Columns are placed from left to right, x being the left edge of the current one. For the
    // carcass grid "Seq." takes 0 to 26, so "Peso" starts at 26, and its 42 units leave a box from
    // 26 to 62 after the gap of 6.
    double x = 0;
    for (const Coluna &c : colunas) {
        // The mask alone decides whether a column is numeric: with one it is aligned right and
        // formatted, without one it is aligned left and shown as text. A totalled column therefore
        // needs a mask as well.
        const bool numero = c.mascara != nullptr;
        const Qt::Alignment lado = numero ? Qt::AlignRight : Qt::AlignLeft;
        const QString campo = QString::fromLatin1(c.campo);
        // Numbers keep a gap on their right, texts start after a gap.
        const QRectF caixa = numero ? QRectF(x, 0, c.largura - 6, 13) : QRectF(x + 2, 0, c.largura - 4, 13);
        // The head is set 14 units above the bottom of its band, whatever the band's height. In a
        // band of 28 units it lies at 14 to 27, which leaves the upper half free for a second line
        // such as the rates of the negotiation grid.
        auto &t = cabecalho.add(ReportElement::label(prefixo + QStringLiteral("Cab_") + campo,
                                                     caixa.translated(0, cabecalho.height() - 14),
                                                     QString::fromUtf8(c.titulo)));
        comFonte(t, pontos, true, lado);
        // The value is named by the prefix and the field alone, and is as high as the detail band.
        // With an empty prefix, as in the carcass grid, the element bears the bare field name, by
        // which montaRelatorio finds it again.
        auto &v = detalhe.add(ReportElement::field(prefixo + campo, QRectF(caixa.x(), 0, caixa.width(), detalhe.height()),
                                                   campo, numero ? QString::fromLatin1(c.mascara) : QString()));
        comFonte(v, pontos, false, lado);
        if (totais && c.total) {
            // The sum is worked out while the report is laid out, long after this method has
            // returned, so the lambda holds its own copy of the field name.
            auto &s = totais->add(ReportElement::computed(
                prefixo + QStringLiteral("Total_") + campo, QRectF(caixa.x(), 2, caixa.width(), 13),
                [campo](const ReportContext &ctx) { return QVariant(ctx.sum(campo)); }, QString::fromLatin1(c.mascara)));
            comFonte(s, pontos, true, Qt::AlignRight);
        }
        x += c.largura;
    }
    // After the loop x is the full width of the grid, so this rule under the heads and the one
    // over the totals end exactly where the last column ends.
    auto &linha = cabecalho.add(ReportElement::line(prefixo + QStringLiteral("LinhaCab"), {0, cabecalho.height() - 1},
                                                    {x, cabecalho.height() - 1}, 0.8));
    Q_UNUSED(linha);
    if (totais)
        totais->add(ReportElement::line(prefixo + QStringLiteral("LinhaTotal"), {0, 1}, {x, 1}, 0.8));
}

// A titled listing of its own sub-report: the title in bold over a grid
// with its total line.
void montaListagem(platform::report::Report &s, const QString &nomeTitulo, const QString &titulo,
                   const QString &prefixo, const std::vector<Coluna> &colunas)
{
    // Adds the bands in the order title, heads, rows and totals. The sub-report must still be
    // empty when this is called, since the bands are added to whatever it already has.
    s.setDefaultFont(fonte(7));
    comFonte(s.addBand(BandKind::Title, 16).add(ReportElement::label(nomeTitulo, {0, 0, 300, 15}, titulo)), 9, true);
    ReportBand &cab = s.addBand(BandKind::ColumnHeader, 15);
    ReportBand &det = s.addBand(BandKind::Detail, 12);
    ReportBand &tot = s.addBand(BandKind::Summary, 16);
    montaGrade(s, prefixo, colunas, cab, det, &tot, 7);
}

// Gives 0 instead of dividing when the divisor is zero or negative, so a lot without heads shows
// an average of 0.
QVariant divide(double a, double b)
{
    return b > 0 ? QVariant(a / b) : QVariant(0.0);
}

} // namespace

// Writes a percentage with at most two decimals, a comma and no trailing zeros: 52.50 becomes
// "52,5 %", 53.00 becomes "53 %" and 3.25 becomes "3,25 %".
QString textoPercentual(double valor)
{
    QString t = platform::db::roundedDecimal(valor, 2);
    // Zeros are cut only behind a decimal point; without this test a plain "100" would shrink to
    // "1".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A small negative value such as -0.001 can round to a negative zero, whose sign would be
    // misleading on paper.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    // The comma is put in last, because the trimming above looks for a point.
    return t.replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

TF_OrdemCompraDetalheRomaneioAbate::TF_OrdemCompraDetalheRomaneioAbate(QWidget *parent)
    : framework::TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalheRomaneioAbate"));
    setCaption("TF_OrdemCompraDetalheRomaneioAbate", "Romaneio Abate");
    auto &db = framework::DataBase();
    // Creates a query with its object name and SQL but does not open it; abreConsultas binds the
    // lot and opens it. The SQL of the four queries made here takes the same parameter,
    // id_lote_abate, which lets one loop serve them.
    auto nova = [&](const char *nome, const QStringList &sql) {
        auto q = std::make_unique<Query>(db);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    // Gives one row per slaughter record with a weighed carcass, in slaughter order. The lot's own
    // data and the totals of the lateral subquery are repeated on each row, so the title and the
    // summary can read them from whichever row is current. The loss in "quebra" is the farm's
    // gross weight less the plant's, and 0 when no farm weight was entered: 10000 against 9700
    // gives 300. The IS NOT DISTINCT FROM tests let a null destination or quality match a price
    // row where it is null too; a plain equals sign would drop that match.
    m_relatorio = nova("QRelatorio", {
        "SELECT /*PRG# 3362*/ oc.id_ordem_compra_gado, l.data AS data_abate, l.sequencia, l.numero_lote, l.id_lote_abate,",
        "       ep.codigo_entidade AS codigo_fornecedor,",
        "       to_char(ep.codigo_entidade, 'FM00000000') || ' - ' || ep.nome AS nome_fornecedor,",
        "       ea.codigo_entidade AS codigo_assessor,",
        "       to_char(ea.codigo_entidade, 'FM00000000') || ' - ' || ea.nome AS nome_assessor,",
        "       substr(xarvo_pec.pkg_lote_abate_propriedade_rural_lote(l.id_lote_abate), 1, 200) AS procedencia,",
        "       xarvo_pec.pkg_lote_abate_notas_fiscais(l.id_lote_abate) AS notas_produtor,",
        "       xarvo_pec.pkg_registro_abate_gta_lote_abate(oc.id_ordem_compra_gado, l.id_lote_abate, 0) AS gtas,",
        "       r.sequencia_abate,",
        "       CASE WHEN es.sexo = 'F' THEN 'FÊMEA' ELSE 'MACHO' END AS sexo,",
        "       i.codigo || ' - ' || i.descricao AS idade,",
        "       tc.descricao AS tipificacao,",
        "       q.id_qualidade_carcaca || ' - ' || q.descricao AS qualidade,",
        "       cl.descricao AS classificacao_pesagem,",
        "       tg.descricao AS destino,",
        "       CASE WHEN EXISTS (SELECT 1 FROM xarvo_pec.registro_abate_ocorrencia o",
        "                          WHERE o.id_registro_abate = r.id_registro_abate) THEN 'Sim' ELSE 'Não' END AS ocorrencia,",
        "       cam.codigo || ' - ' || cam.descricao AS camara,",
        "       COALESCE(cp.peso1, 0) + COALESCE(cp.peso2, 0) AS peso_carcaca,",
        "       COALESCE(l.peso_fazenda, 0) AS peso_propriedade_bruto,",
        "       COALESCE(l.peso_fazenda, 0) - COALESCE(l.desconto_quilos_lote, 0) AS peso_propriedade_liquido,",
        "       COALESCE(cpb.balancao_lote_bruto, 0) AS peso_frigorifico_bruto,",
        "       COALESCE(cpb.balancao_lote_liquido, 0) AS peso_frigorifico_liquido,",
        "       CASE WHEN COALESCE(l.peso_fazenda, 0) > 0 THEN l.peso_fazenda - COALESCE(cpb.balancao_lote_bruto, 0)",
        "            ELSE 0 END AS quebra,",
        "       t.peso_carcacas, t.peso_carcacas AS peso_carcacas_liquido, t.cabecas, t.peso_graxaria,",
        "       t.peso_carcacas - t.peso_graxaria AS peso_carcacas_venda",
        "  FROM xarvo_pec.lote_abate l",
        "  JOIN xarvo_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = l.id_ordem_compra_gado",
        "  JOIN xarvo_pec.registro_abate r ON r.id_lote_abate = l.id_lote_abate",
        "  JOIN xarvo_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem",
        "  LEFT JOIN xarvo_pec.especie_gado es ON es.id_especie_gado = COALESCE(r.id_especie, cp.id_especie_gado)",
        "  LEFT JOIN xarvo_pec.v_carcaca_pesagem_balancao cpb ON cpb.id_lote_abate = l.id_lote_abate",
        "  LEFT JOIN xarvo_ven.entidade ep ON ep.id_entidade = oc.id_entidade_proprietario",
        "  LEFT JOIN xarvo_ven.entidade ea ON ea.id_entidade = oc.id_entidade_acessor",
        // A record without its own age band has the one its class was priced at.
        "  LEFT JOIN xarvo_pec.idade i ON i.id_idade = COALESCE(r.id_idade,",
        "        (SELECT p.id_idade FROM xarvo_pec.lote_abate_preco p",
        "          WHERE p.id_lote_abate = l.id_lote_abate AND p.tipo_peso = 'M'",
        "            AND p.id_classificacao_pesagem = cp.id_classificacao_pesagem",
        "            AND p.id_tipificacao_gado IS NOT DISTINCT FROM cp.id_tipificacao_gado",
        "            AND p.id_qualidade_carcaca IS NOT DISTINCT FROM cp.id_qualidade_carcaca",
        "          ORDER BY p.id_lote_abate_preco LIMIT 1))",
        "  LEFT JOIN xarvo_pec.tipificacao_carcaca tc ON tc.id_tipificacao_carcaca = r.id_tipificacao_carcaca",
        "  LEFT JOIN xarvo_pec.tipificacao_gado tg",
        "         ON tg.id_tipificacao_gado = COALESCE(r.id_tipificacao, cp.id_tipificacao_gado)",
        "  LEFT JOIN xarvo_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = cp.id_classificacao_pesagem",
        "  LEFT JOIN xarvo_pec.qualidade_carcaca q",
        "         ON q.id_qualidade_carcaca = COALESCE(r.id_qualidade, cp.id_qualidade_carcaca)",
        "  LEFT JOIN xarvo_pec.camara cam ON cam.id_camara = cp.id_camara",
        " CROSS JOIN LATERAL (",
        "        SELECT COALESCE(sum(COALESCE(c2.peso1, 0) + COALESCE(c2.peso2, 0)), 0) AS peso_carcacas,",
        "               count(DISTINCT r2.id_registro_abate) AS cabecas,",
        "               COALESCE(sum(CASE WHEN g2.graxaria = 1 THEN COALESCE(c2.peso1, 0) + COALESCE(c2.peso2, 0) END), 0)",
        "                   AS peso_graxaria",
        "          FROM xarvo_pec.registro_abate r2",
        "          JOIN xarvo_pec.carcaca_pesagem c2 ON c2.id_carcaca_pesagem = r2.id_carcaca_pesagem",
        "          LEFT JOIN xarvo_pec.tipificacao_gado g2",
        "                 ON g2.id_tipificacao_gado = COALESCE(r2.id_tipificacao, c2.id_tipificacao_gado)",
        "         WHERE r2.id_lote_abate = l.id_lote_abate) t",
        " WHERE l.id_lote_abate = CAST(:id_lote_abate AS integer)",
        " ORDER BY l.id_lote_abate, r.sequencia_abate",
    });
    // Reads the lot's price rows of weight type 'M', whatever basis the order was negotiated on.
    // The species on the price row goes before that of its weighing class. Where no net weight is
    // stored it is the weight less the discount, so 500 with a discount of 12 counts as 488.
    m_resumo = nova("Q_ResumoAbate", {
        "SELECT /*PRG# 3362*/ e.id_especie_gado, e.descricao, i.codigo AS codigo_idade, i.descricao AS descricao_idade,",
        "       p.id_qualidade_carcaca, q.descricao AS descricao_qualidade, p.id_classificacao_pesagem,",
        "       c.descricao AS descricao_classificacao, p.id_tipificacao_gado AS id_destino,",
        "       tg.descricao AS descricao_destino, p.quantidade,",
        "       COALESCE(p.peso_liquido, p.peso - p.desconto_peso) AS peso_liquido",
        "  FROM xarvo_pec.lote_abate_preco p",
        "  JOIN xarvo_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem",
        "  JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = COALESCE(p.id_especie_gado_nota, c.id_especie_gado)",
        "  LEFT JOIN xarvo_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca",
        "  LEFT JOIN xarvo_pec.tipificacao_gado tg ON tg.id_tipificacao_gado = p.id_tipificacao_gado",
        "  LEFT JOIN xarvo_pec.idade i ON i.id_idade = p.id_idade",
        " WHERE p.id_lote_abate = CAST(:id_lote_abate AS integer) AND p.tipo_peso = 'M'",
        " ORDER BY e.descricao, tg.descricao, c.descricao, q.descricao, i.codigo",
    });
    // The inner query groups the lot's price rows by species, destination and unit price; the
    // outer one takes off the deductions. Weight is divided by 15 unless the company buys in 'K':
    // 300 kg at 200.00 make 300 / 15 * 200 = 4000.00. With a rate of 1.5 and two heads at 3.00 the
    // net value is 4000.00 - 60.00 - 6.00 = 3934.00. Rows of type 'M' or 'V' are taken according
    // to the order's basis. The query is empty unless the company has agrupar_itens_valor_unitario
    // at 1, and the section is then left out.
    m_negociacao = nova("Q_Negociacao", {
        "SELECT /*PRG# 3362*/ x.*, round(x.valor_bruto * x.aliquota / 100, 2) AS valor_funrural,",
        "       x.quantidade_cabeca * x.fundesa_cabeca AS valor_fundesa,",
        "       x.valor_bruto - round(x.valor_bruto * x.aliquota / 100, 2) - x.quantidade_cabeca * x.fundesa_cabeca",
        "           AS valor_liquido",
        "  FROM (SELECT 'Negociação ' || CASE WHEN oc.peso_morto = 1 THEN 'Peso de Carcaça (Morto)' ELSE 'Peso Vivo' END",
        "                   AS descricao_negociacao,",
        "               CASE pc.unidade_compra WHEN 'A' THEN '@' WHEN 'K' THEN 'KG' ELSE pc.unidade_compra END",
        "                   AS unidade_compra,",
        "               p.id_especie_gado_nota, e.descricao AS descricao_especie, tg.descricao AS destino,",
        "               sum(p.quantidade) AS quantidade_cabeca, sum(p.peso) AS peso_bruto,",
        "               sum(p.desconto_peso) AS desconto_peso,",
        "               sum(COALESCE(p.peso_liquido, p.peso - p.desconto_peso)) AS peso_liquido,",
        "               p.valor_unitario,",
        "               sum(p.valor_unitario * COALESCE(p.peso_liquido, p.peso - p.desconto_peso)",
        "                   / CASE WHEN pc.unidade_compra = 'K' THEN 1 ELSE 15 END) AS valor_bruto,",
        "               COALESCE(xarvo_pec.pkg_parametros_aliquta_funrural_pecuarista(oc.id_ordem_compra_gado), 0)",
        "                   AS aliquota,",
        "               xarvo_pec.pkg_parametros_valor_fundesa_cabeca(oc.id_ordem_compra_gado, p.id_especie_gado_nota)",
        "                   AS fundesa_cabeca",
        "          FROM xarvo_pec.lote_abate_preco p",
        "          JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate",
        "          JOIN xarvo_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = l.id_ordem_compra_gado",
        "          JOIN xarvo_pec.parametros pa ON pa.codigo_empresa = oc.codigo_empresa",
        "          LEFT JOIN xarvo_pec.parametro_ordem_compra_gado pc ON pc.codigo_empresa = oc.codigo_empresa",
        "          LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = p.id_especie_gado_nota",
        "          LEFT JOIN xarvo_pec.tipificacao_gado tg ON tg.id_tipificacao_gado = p.id_tipificacao_gado",
        "         WHERE p.id_lote_abate = CAST(:id_lote_abate AS integer) AND p.peso > 0",
        "           AND p.tipo_peso = CASE WHEN oc.peso_morto = 1 THEN 'M' ELSE 'V' END",
        "           AND pa.agrupar_itens_valor_unitario = 1",
        "         GROUP BY oc.id_ordem_compra_gado, oc.peso_morto, pc.unidade_compra, p.id_especie_gado_nota,",
        "                  e.descricao, tg.descricao, p.valor_unitario) x",
        " ORDER BY x.descricao_especie, x.destino, x.valor_unitario",
    });
    // Each occurrence that took weight off, with the weight it took.
    m_ocorrencias = nova("Q_Ocorrencias", {
        "SELECT /*PRG# 3362*/ r.sequencia_abate, e.descricao AS descricao_especie, t.descricao, o.codigo,",
        "       ro.desconto_quilos",
        "  FROM xarvo_pec.registro_abate r",
        "  JOIN xarvo_pec.registro_abate_ocorrencia ro ON ro.id_registro_abate = r.id_registro_abate",
        "  LEFT JOIN xarvo_pec.ocorrencia_abate o ON o.id_ocorrencia_abate = ro.id_ocorrencia_abate",
        "  LEFT JOIN xarvo_pec.tipo_ocorrencia_abate t ON t.id_tipo_ocorrencia_abate = o.id_tipo_ocorrencia_abate",
        "  LEFT JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = r.id_especie",
        " WHERE r.id_lote_abate = CAST(:id_lote_abate AS integer)",
        "   AND COALESCE(o.desconto_quilo, ro.desconto_quilos) > 0",
        " ORDER BY r.sequencia_abate, o.codigo",
    });
    // These four run once per window, because each of them adds bands to a report member; a second
    // call would double the bands. The last one places the three sub-reports in the main report.
    montaResumoAbate();
    montaNegociacao();
    montaOcorrencias();
    montaRelatorio();
}

TF_OrdemCompraDetalheRomaneioAbate::~TF_OrdemCompraDetalheRomaneioAbate() = default;

// Builds the main report: lot data in the title, one line per carcass, a footer for the page, and
// summary bands for the lot's weights and the sub-reports. No data is read here; fields and
// lambdas are resolved when the report is laid out.
void TF_OrdemCompraDetalheRomaneioAbate::montaRelatorio()
{
    auto &r = m_report;
    r.setTitle(QStringLiteral("Romaneio Abate"));
    r.setPageSize(QPageSize(QPageSize::A4));
    r.setMargins(QMarginsF(Margem, Margem, Margem, Margem));
    r.setDefaultFont(fonte(7));

    ReportBand &titulo = r.addBand(BandKind::Title, 128, QStringLiteral("ppTitleBand"));
    titulo.add(ReportElement::image(QStringLiteral("ppLogo"), {0, 0, 110, 46}));
    comFonte(titulo.add(ReportElement::label(QStringLiteral("lblTitulo"), {120, 4, 470, 26}, QStringLiteral("Romaneio Abate"))),
             14, true, Qt::AlignHCenter);
    // Label and value pairs of the lot.
    struct Par {
        const char *nome;
        const char *rotulo;
        const char *campo;
        QRectF rotuloEm, valorEm;
        // With nullptr the field gets an empty mask.
        const char *mascara;
    };
    const Par pares[] = {
        {"DataAbate", "Data Abate", "data_abate", {0, 54, 66, 14}, {68, 54, 86, 14}, "DD/MM/YYYY"},
        {"OrdemCompra", "Ordem de Compra", "id_ordem_compra_gado", {160, 54, 96, 14}, {258, 54, 70, 14}, nullptr},
        {"Lote", "Lote", "numero_lote", {336, 54, 30, 14}, {368, 54, 76, 14}, nullptr},
        {"Sequencia", "Sequência", "sequencia", {452, 54, 58, 14}, {512, 54, 60, 14}, nullptr},
        {"Fornecedor", "Fornecedor", "nome_fornecedor", {0, 70, 66, 14}, {68, 70, 294, 14}, nullptr},
        {"Assessor", "Assessor Pecuário", "nome_assessor", {366, 70, 98, 14}, {466, 70, 252, 14}, nullptr},
        {"Municipio", "Município", "procedencia", {0, 86, 66, 14}, {68, 86, 650, 14}, nullptr},
        {"NFProdutor", "NF Produtor", "notas_produtor", {0, 102, 66, 14}, {68, 102, 294, 14}, nullptr},
        {"GTA", "GTA", "gtas", {370, 102, 30, 14}, {402, 102, 316, 14}, nullptr},
    };
    // The element names are "lbl" and "db" followed by the pair's name. The replacement of
    // dbMunicipio after the loop depends on this scheme.
    for (const Par &p : pares) {
        comFonte(titulo.add(ReportElement::label(QStringLiteral("lbl") + QLatin1String(p.nome), p.rotuloEm,
                                                 QString::fromUtf8(p.rotulo) + QLatin1Char(':'))),
                 7.5, true);
        auto &v = titulo.add(ReportElement::field(QStringLiteral("db") + QLatin1String(p.nome), p.valorEm,
                                                  QString::fromLatin1(p.campo),
                                                  p.mascara ? QString::fromLatin1(p.mascara) : QString()));
        comFonte(v, 7.5);
    }
    // The place the cattle came from may be long: it wraps instead of being cut.
    if (auto *municipio = titulo.element(QStringLiteral("dbMunicipio"))) {
        *municipio = ReportElement::memoField(QStringLiteral("dbMunicipio"), {68, 86, 650, 14},
                                              QStringLiteral("procedencia"));
        // The new element replaced the whole old one, so the font and alignment given in the loop
        // are gone and have to be set again. Stretching lets the box grow beyond its 14 units when
        // the text wraps.
        municipio->setFont(fonte(7.5));
        municipio->setWordWrap(true);
        municipio->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        municipio->setAutoStretch(true);
    }
    titulo.add(ReportElement::line(QStringLiteral("LinhaTitulo"), {0, 124}, {Largura, 124}, 1.0));

    ReportBand &cabecalho = r.addBand(BandKind::ColumnHeader, 16, QStringLiteral("ppColumnHeaderBand"));
    ReportBand &detalhe = r.addBand(BandKind::Detail, 12, QStringLiteral("ppDetailBand"));
    const std::vector<Coluna> colunas{
        {"Seq.", "sequencia_abate", 26, nullptr, false},
        {"Peso", "peso_carcaca", 42, "#,##0.00", false},
        {"Sexo", "sexo", 38, nullptr, false},
        {"Idade", "idade", 110, nullptr, false},
        {"Tipificação", "tipificacao", 56, nullptr, false},
        {"Qualidade", "qualidade", 106, nullptr, false},
        {"Classificação", "classificacao_pesagem", 110, nullptr, false},
        {"Ocorrência", "ocorrencia", 52, nullptr, false},
        {"Destino", "destino", 84, nullptr, false},
        {"Câmara", "camara", 92, nullptr, false},
    };
    // The widths add up to 716, just inside the 718 available, so a wider column has to take its
    // space from another. No totals band is passed: the only total here, the carcass weight, is
    // placed by hand at the left of the summary band.
    montaGrade(r, QString(), colunas, cabecalho, detalhe, nullptr, 7);
    // The weight is a number shown right of its head; the sequence reads as a number too.
    if (auto *seq = detalhe.element(QStringLiteral("sequencia_abate")))
        seq->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ReportBand &rodape = r.addBand(BandKind::PageFooter, 18, QStringLiteral("ppFooterBand"));
    rodape.add(ReportElement::line(QStringLiteral("LinhaRodape"), {0, 1}, {Largura, 1}, 0.8));
    comFonte(rodape.add(ReportElement::label(QStringLiteral("lblSistema"), {0, 3, 150, 13}, QStringLiteral("CORVANTA Software"))),
             7, true);
    // Left empty on purpose; ppReportBeforePrint finds it by name and writes the current user into
    // it before each layout.
    comFonte(rodape.add(ReportElement::label(QStringLiteral("lblUsuario"), {160, 3, 200, 13}, QString())), 7);
    auto &emissao = rodape.add(ReportElement::system(QStringLiteral("sysEmissao"), {370, 3, 200, 13},
                                                     platform::report::SystemData::PrintDateTime,
                                                     QStringLiteral("Emissão: ")));
    emissao.setMask(QStringLiteral("DD/MM/YYYY HH:NN"));
    comFonte(emissao, 7);
    comFonte(rodape.add(ReportElement::system(QStringLiteral("sysPagina"), {600, 3, 118, 13},
                                              platform::report::SystemData::PageNumber, QStringLiteral("Pag.: "))),
             7, false, Qt::AlignRight);

    // The carcasses' total, then the lot's weights.
    ReportBand &resumo = r.addBand(BandKind::Summary, 118, QStringLiteral("ppSummaryBand"));
    resumo.add(ReportElement::line(QStringLiteral("LinhaTotalPeso"), {0, 1}, {Largura, 1}, 0.8));
    comFonte(resumo.add(ReportElement::label(QStringLiteral("lblTotalPeso"), {0, 3, 34, 13}, QStringLiteral("Total"))), 7, true);
    // Adds up the weights of the carcass rows, unlike the table below it, whose cells take lot
    // values that the query has already totalled.
    comFonte(resumo.add(ReportElement::computed(QStringLiteral("TotalPesoCarcaca"), {34, 3, 50, 13},
                                                [](const ReportContext &c) { return QVariant(c.sum(QStringLiteral("peso_carcaca"))); },
                                                Numero)),
             7, true, Qt::AlignRight);
    comFonte(resumo.add(ReportElement::label(QStringLiteral("lblResumo"), {0, 22, 200, 14}, QStringLiteral("Resumo"))), 9, true);
    // The box is as wide as its contents: 110 for the row labels and five columns of 90 make 560.
    // Adding a column or changing a width means changing the box too.
    resumo.add(ReportElement::shape(QStringLiteral("BoxResumo"), {0, 38, 560, 78}));
    const double rotuloLargura = 110, colunaLargura = 90;
    const char *const cabecas[] = {"Propriedade", "Frigorífico", "Quebra", "Peso Carcaça", "Cabeças"};
    // The columns start at 110, 200, 290, 380 and 470. Each is 86 wide, leaving a gap of 4, and
    // the value cells further down use the same formula so that they line up under their heads.
    for (int i = 0; i < 5; ++i)
        comFonte(resumo.add(ReportElement::label(QStringLiteral("lblResumoCab%1").arg(i),
                                                 {rotuloLargura + i * colunaLargura, 40, colunaLargura - 4, 13},
                                                 QString::fromUtf8(cabecas[i]))),
                 7, true, Qt::AlignRight);
    // Each cell is a value of the lot (the last row's, as every row carries it).
    using Celula = std::function<QVariant(const ReportContext &)>;
    // Cells are evaluated at layout time, when this method has ended. They keep pointers to string
    // literals, which live as long as the program, and copies of the helper lambdas; capturing a
    // local by reference would leave it dangling.
    auto valor = [](const char *campo) -> Celula {
        return [campo](const ReportContext &c) { return c.value(QString::fromLatin1(campo)); };
    };
    // Average per head, through divide(), so zero heads give 0. With 9000 kg and 20 heads the cell
    // shows 450.
    auto porCabeca = [](const char *campo) -> Celula {
        return [campo](const ReportContext &c) {
            return divide(c.value(QString::fromLatin1(campo)).toDouble(), c.value(QStringLiteral("cabecas")).toDouble());
        };
    };
    // The result is finished text with its percent sign, which is why the last row of the table
    // gets no numeric mask.
    auto percentual = [](std::function<double(const ReportContext &)> f) -> Celula {
        return [f](const ReportContext &c) { return QVariant(textoPercentual(f(c))); };
    };
    auto v = [](const ReportContext &c, const char *campo) { return c.value(QString::fromLatin1(campo)).toDouble(); };
    struct Linha {
        const char *rotulo;
        // One entry per column in the order of the heads. An empty function marks a cell that
        // stays blank, and the drawing loop skips it.
        Celula celulas[5];
    };
    const Linha linhas[] = {
        {"Peso Balança", {valor("peso_propriedade_bruto"), valor("peso_frigorifico_bruto"), valor("quebra"), {}, {}}},
        {"Peso Liquido",
         {valor("peso_propriedade_liquido"), valor("peso_frigorifico_liquido"), {}, valor("peso_carcacas_liquido"),
          valor("cabecas")}},
        {"Média Peso Liquido",
         {porCabeca("peso_propriedade_liquido"), porCabeca("peso_frigorifico_liquido"), porCabeca("quebra"),
          porCabeca("peso_carcacas"), {}}},
        {"Rendimento/Quebra",
         {percentual([v](const ReportContext &c) {
              // Yield on the farm's weight: 5300 kg of carcass from 10000 kg net is 53 %. It is 0
              // when either the gross or the net farm weight is missing, since the net one is
              // derived from the gross.
              const double liquido = v(c, "peso_propriedade_liquido");
              return v(c, "peso_propriedade_bruto") > 0 && liquido > 0 ? v(c, "peso_carcacas") / liquido * 100 : 0.0;
          }),
          percentual([v](const ReportContext &c) {
              // The yield on the plant's weight uses the carcass weight without the part classed
              // as graxaria, so its numerator can be lower than that of the farm column.
              const double liquido = v(c, "peso_frigorifico_liquido");
              return liquido > 0 ? v(c, "peso_carcacas_venda") / liquido * 100 : 0.0;
          }),
          percentual([v](const ReportContext &c) {
              // The loss is measured against the farm's gross weight: 300 lost out of 10000 is 3
              // %.
              const double bruto = v(c, "peso_propriedade_bruto");
              return bruto > 0 ? v(c, "quebra") / bruto * 100 : 0.0;
          }),
          {}, {}}},
    };
    for (int l = 0; l < 4; ++l) {
        // Rows lie at 56, 70, 84 and 98. The last one ends at 111, above the lower edge of the box
        // at 116 and within the band's 118; a fifth row would need both enlarged.
        const double y = 56 + l * 14;
        comFonte(resumo.add(ReportElement::label(QStringLiteral("lblResumoLinha%1").arg(l), {4, y, rotuloLargura - 6, 13},
                                                 QString::fromUtf8(linhas[l].rotulo))),
                 7, true);
        for (int c = 0; c < 5; ++c) {
            // Calling an empty std::function would throw, so blank cells are left out of the
            // report altogether.
            if (!linhas[l].celulas[c])
                continue;
            // The percentage row is already text, the head count is a whole number, and the other
            // cells are weights with two decimals.
            const QString mascara = l == 3 ? QString() : (c == 4 ? QStringLiteral("0") : Numero);
            comFonte(resumo.add(ReportElement::computed(QStringLiteral("Resumo_%1_%2").arg(l).arg(c),
                                                        {rotuloLargura + c * colunaLargura, y, colunaLargura - 4, 13},
                                                        linhas[l].celulas[c], mascara)),
                     7, false, Qt::AlignRight);
        }
    }
    // The three sub-reports, one under the other.
    r.addBand(BandKind::Summary, 14, QStringLiteral("ppSummaryResumoAbate"))
        .add(ReportElement::subReport(QStringLiteral("ppSubReportResumo"), {0, 8, Largura, 4}, &m_subResumo));
    // Each sub-report has a named summary band of its own, so that abreConsultas can switch one
    // section off without touching the others. The report holds the address of the sub-report
    // member, not a copy, so data connected to the member later shows up here.
    r.addBand(BandKind::Summary, 14, QStringLiteral("ppSummaryNegociacao"))
        .add(ReportElement::subReport(QStringLiteral("ppSubReportNegociacao"), {0, 8, Largura, 4}, &m_subNegociacao));
    r.addBand(BandKind::Summary, 14, QStringLiteral("ppSummaryOcorrencias"))
        .add(ReportElement::subReport(QStringLiteral("ppSubReportOcorrencias"), {0, 8, Largura, 4}, &m_subOcorrencias));
}

// Lists the price rows of the lot with totals for heads and weight. The widths add up to 714,
// within the page width.
void TF_OrdemCompraDetalheRomaneioAbate::montaResumoAbate()
{
    montaListagem(m_subResumo, QStringLiteral("lblResumoAbate"), QStringLiteral("Resumo do Abate"),
                  QStringLiteral("Resumo_"),
                  {{"Espécie", "descricao", 130, nullptr, false},
                   {"Destino", "descricao_destino", 100, nullptr, false},
                   {"Classificação", "descricao_classificacao", 150, nullptr, false},
                   {"Qualidade", "descricao_qualidade", 130, nullptr, false},
                   {"Idade", "descricao_idade", 88, nullptr, false},
                   {"Cabeças", "quantidade", 46, "#,##0", true},
                   {"Peso", "peso_liquido", 70, "#,##0.00", true}});
}

// Does not use montaListagem, because its title comes from the data (carcass or live weight) and
// its head band needs room for a second line.
void TF_OrdemCompraDetalheRomaneioAbate::montaNegociacao()
{
    auto &s = m_subNegociacao;
    s.setDefaultFont(fonte(7));
    ReportBand &titulo = s.addBand(BandKind::Title, 16, QStringLiteral("ppTitleBand2"));
    comFonte(titulo.add(ReportElement::field(QStringLiteral("dbDescricaoNegociacao"), {0, 0, 400, 15},
                                             QStringLiteral("descricao_negociacao"))),
             9, true);
    // Twice the usual height: the lower 14 units take the column heads and the upper 14 the
    // Funrural rate and the Fundesa amount.
    ReportBand &cab = s.addBand(BandKind::ColumnHeader, 28);
    ReportBand &det = s.addBand(BandKind::Detail, 12);
    ReportBand &tot = s.addBand(BandKind::Summary, 16);
    // The "@" in the head of the unit price is only a starting text; ppTitleBand2BeforePrint
    // writes the company's unit there before each layout. The eleven widths add up to 706.
    montaGrade(s, QStringLiteral("Neg_"),
               {{"Espécie", "descricao_especie", 76, nullptr, false},
                {"Destino", "destino", 76, nullptr, false},
                {"Cabeças", "quantidade_cabeca", 44, "#,##0", true},
                {"Peso Bruto", "peso_bruto", 58, "#,##0.00", true},
                {"Ocorrências (Kg)", "desconto_peso", 80, "#,##0.00", true},
                {"Peso Líquido", "peso_liquido", 62, "#,##0.00", true},
                {"Valor (@)", "valor_unitario", 52, "#,##0.00", false},
                {"Total Bruto", "valor_bruto", 70, "#,##0.00", true},
                {"Funrural", "valor_funrural", 60, "#,##0.00", true},
                {"Fundesa", "valor_fundesa", 52, "#,##0.00", true},
                {"Valor Líquido", "valor_liquido", 76, "#,##0.00", true}},
               cab, det, &tot, 7);
    // The heads' second line: the Funrural rate and the Fundesa per head,
    // over their columns.
    const QRectF funrural = cab.element(QStringLiteral("Neg_Cab_valor_funrural"))->rect().translated(0, -14);
    // Both positions are taken from heads that montaGrade has just placed, moved up by one line.
    // The grid must therefore come first and keep these two columns under the same field names, or
    // the lookup finds no element.
    const QRectF fundesa = cab.element(QStringLiteral("Neg_Cab_valor_fundesa"))->rect().translated(0, -14);
    // The rate is looked up by order, and the rows of one lot share their order, so whichever row
    // is current gives the same rate.
    comFonte(cab.add(ReportElement::computed(QStringLiteral("Neg_AliquotaFunrural"), funrural,
                                             [](const ReportContext &c) {
                                                 return QVariant(platform::db::formatDisplay(
                                                                     c.value(QStringLiteral("aliquota")), QStringLiteral("#0.00"))
                                                                 + QLatin1Char('%'));
                                             })),
             7, false, Qt::AlignRight);
    comFonte(cab.add(ReportElement::computed(QStringLiteral("Neg_FundesaCabeca"), fundesa,
                                             [](const ReportContext &c) {
                                                 return QVariant(QStringLiteral("R$ ")
                                                                 + platform::db::formatDisplay(
                                                                     c.value(QStringLiteral("fundesa_cabeca")),
                                                                     QStringLiteral("#0.00")));
                                             })),
             7, false, Qt::AlignRight);
}

// Lists the occurrences with the kilos they took off and adds up the kilos. Its columns need only
// 550 units of the page width.
void TF_OrdemCompraDetalheRomaneioAbate::montaOcorrencias()
{
    montaListagem(m_subOcorrencias, QStringLiteral("lblOcorrenciasAbate"), QStringLiteral("Ocorrências Abate"),
                  QStringLiteral("Oco_"),
                  {{"Seq.", "sequencia_abate", 50, nullptr, false},
                   {"Espécie", "descricao_especie", 140, nullptr, false},
                   {"Ocorrência", "codigo", 80, nullptr, false},
                   {"Descrição", "descricao", 200, nullptr, false},
                   {"Desconto (Kg)", "desconto_quilos", 80, "#,##0.00", true}});
}

// Loads one lot into the four queries and connects them to the reports. It can be called again for
// another lot, because it closes, binds and reopens the queries and replaces the data sources.
void TF_OrdemCompraDetalheRomaneioAbate::abreConsultas(double id_lote_abate)
{
    for (Query *q : {m_relatorio.get(), m_resumo.get(), m_negociacao.get(), m_ocorrencias.get()}) {
        q->close();
        // Bound between close and open, so that the reopened query reads the rows of the new lot
        // and not those of the previous one.
        q->setParam(QStringLiteral("id_lote_abate"), id_lote_abate);
        q->open();
    }
    // The reports receive plain pointers, while these members own the sources and keep them alive
    // until the layout. Replacing a source destroys the former one, so the setDataSource calls
    // below have to follow before anything is laid out.
    m_dadosRelatorio = std::make_unique<framework::QueryDataSource>(m_relatorio.get());
    m_dadosResumo = std::make_unique<framework::QueryDataSource>(m_resumo.get());
    m_dadosNegociacao = std::make_unique<framework::QueryDataSource>(m_negociacao.get());
    m_dadosOcorrencias = std::make_unique<framework::QueryDataSource>(m_ocorrencias.get());
    m_report.setDataSource(m_dadosRelatorio.get());
    m_subResumo.setDataSource(m_dadosResumo.get());
    m_subNegociacao.setDataSource(m_dadosNegociacao.get());
    m_subOcorrencias.setDataSource(m_dadosOcorrencias.get());
    // A sub-report without rows prints nothing, not even its heads.
    const std::pair<const char *, Query *> secoes[] = {{"ppSummaryResumoAbate", m_resumo.get()},
                                                       {"ppSummaryNegociacao", m_negociacao.get()},
                                                       {"ppSummaryOcorrencias", m_ocorrencias.get()}};
    // Sets the state both ways: a section switched off for one lot must come back for the next lot
    // that has rows. The band names have to match those given in montaRelatorio.
    for (const auto &[banda, consulta] : secoes)
        m_report.band(QString::fromLatin1(banda))->setEnabled(!consulta->isEmpty());
}

// Fills in what does not come from the queries, the logo and the user name. This is done for each
// document, as the elements were created empty.
void TF_OrdemCompraDetalheRomaneioAbate::ppReportBeforePrint()
{
    if (auto *logo = m_report.element(QStringLiteral("ppLogo")))
        logo->setPicture(framework::RetornaLogotipo());
    if (auto *usuario = m_report.element(QStringLiteral("lblUsuario")))
        usuario->setText(framework::RetornaUsuario());
}

// Puts the purchase unit into the head of the unit price: the query turns 'A' into "@" and 'K'
// into "KG", giving "Valor (@)" or "Valor (KG)". It reads the current row of the negotiation
// query, so abreConsultas must have run. Without rows the unit is empty, but the whole section is
// then disabled.
void TF_OrdemCompraDetalheRomaneioAbate::ppTitleBand2BeforePrint()
{
    const QString unidade = m_negociacao->isActive() && !m_negociacao->isEmpty()
                                ? m_negociacao->fieldByName(QStringLiteral("unidade_compra")).asString()
                                : QString();
    if (auto *cabeca = m_subNegociacao.element(QStringLiteral("Neg_Cab_valor_unitario")))
        cabeca->setText(QStringLiteral("Valor (") + unidade + QLatin1Char(')'));
}

// Makes the document for one lot without showing a window. The queries are opened first because
// the unit in the price head comes from them, and the texts are set before the layout because the
// layouter reads the elements as they stand.
platform::report::ReportDocument TF_OrdemCompraDetalheRomaneioAbate::romaneio(double id_lote_abate)
{
    abreConsultas(id_lote_abate);
    ppReportBeforePrint();
    ppTitleBand2BeforePrint();
    return platform::report::ReportLayouter::layout(m_report);
}

// Lays the document out completely before creating the preview, which is a child of this form and
// lasts only for this call.
void TF_OrdemCompraDetalheRomaneioAbate::visualizarRomaneio(double id_lote_abate)
{
    const platform::report::ReportDocument documento = romaneio(id_lote_abate);
    framework::TF_Preview preview(this);
    preview.setObjectName(QStringLiteral("F_Preview"));
    preview.Execute(documento);
}

} // namespace purchase_orders
