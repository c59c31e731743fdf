/*
 * Builds the report pieces that statement layouts share. The small factories at the top each
 * return one element with its font and alignment already set; the larger functions put them
 * together into bands. A listing gets a title band and a detail band through montaSubRelatorio,
 * and a caller may then add a summary band, as montaPesagemFeto does. Only layout is made here:
 * the caller attaches the data source, whose column names must match the ones given.
 */
#include "relatoriocomum.h"

namespace purchase_orders::settlement::relatorio {

using platform::report::BandKind;
using platform::report::ReportContext;
using platform::report::ReportElement;


QFont fonte(double pontos, bool negrito)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

ReportElement rotulo(const QString &nome, const QRectF &r, const QString &texto, bool negrito,
                     Qt::Alignment alinhamento)
{
    ReportElement e = ReportElement::label(nome, r, texto);
    e.setFont(fonte(7.5, negrito));
    // Vertical centring is added here, so callers pass only the horizontal part of the alignment.
    e.setAlignment(alinhamento | Qt::AlignVCenter);
    return e;
}

ReportElement campo(const QString &nome, const QRectF &r, const QString &coluna, const QString &mascara,
                    Qt::Alignment alinhamento)
{
    ReportElement e = ReportElement::field(nome, r, coluna, mascara);
    e.setFont(fonte(7.5));
    e.setAlignment(alinhamento | Qt::AlignVCenter);
    return e;
}

ReportElement calculado(const QString &nome, const QRectF &r, platform::report::ComputeFunction f,
                        const QString &mascara, bool negrito)
{
    ReportElement e = ReportElement::computed(nome, r, std::move(f), mascara);
    e.setFont(fonte(7.5, negrito));
    // Computed values are right-aligned whatever the mask, so they stand under the numeric columns
    // they total.
    e.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// A small listing printed inside a band: its column titles in the title band
// and one detail row per row of its query.
void montaSubRelatorio(platform::report::Report &r, const QString &titulo, const std::vector<ColunaListagem> &colunas)
{
    // A listing is printed inside a band of another report, so margins of its own would shift its
    // columns within the space given to it.
    r.setMargins({});
    // `topo` is where the column titles start: with a title they sit at 15 in a band 30 high,
    // without one at 0 in a band 15 high.
    const double topo = titulo.isEmpty() ? 0 : 15;
    auto &t = r.addBand(BandKind::Title, topo + 15, r.name() + QStringLiteral("_Titulo"));
    if (!titulo.isEmpty())
        t.add(rotulo(r.name() + QStringLiteral("_Nome"), {0, 0, 360, 14}, titulo, true));
    auto &d = r.addBand(BandKind::Detail, 13, r.name() + QStringLiteral("_Detalhe"));
    // Names combine the report's name with the column, so two listings that both show ESPECIE keep
    // distinct element names. The title band `t` is still used after the detail band was added,
    // which relies on addBand leaving earlier bands in place.
    for (const auto &[tit, col, mascara, x, w] : colunas) {
        const bool numero = !mascara.isEmpty();
        t.add(rotulo(r.name() + QStringLiteral("_T_") + col, {x, topo, w, 14}, tit, true,
                     numero ? Qt::AlignRight : Qt::AlignLeft));
        d.add(campo(r.name() + QStringLiteral("_") + col, {x, 0, w, 13}, col, mascara,
                    numero ? Qt::AlignRight : Qt::AlignLeft));
    }
}


void montaPesagemFeto(platform::report::Report &r)
{
    const QString peso = QStringLiteral("#,0.000;-#,0.000");
    montaSubRelatorio(r, QStringLiteral("Pesagem Feto"),
                      {{QStringLiteral("Sequência Carcaça"), QStringLiteral("SEQUENCIA_ABATE"), QStringLiteral("0"), 0, 100},
                       {QStringLiteral("Peso Líquido"), QStringLiteral("PESO"), peso, 104, 76},
                       {QStringLiteral("Tara"), QStringLiteral("TARA"), peso, 190, 70},
                       {QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"), peso, 270, 80}});
    // Each total repeats the left edge and width of its column above (104 and 76, 270 and 80), so
    // a column that moves must take its total along. Tara gets no total.
    auto &total = r.addBand(BandKind::Summary, 14, r.name() + QStringLiteral("_Totais"));
    total.add(calculado(QStringLiteral("TotalPesoFeto"), {104, 0, 76, 13},
                        [](const ReportContext &c) { return c.sum(QStringLiteral("PESO")); }, peso, true));
    total.add(calculado(QStringLiteral("TotalPesoBrutoFeto"), {270, 0, 80, 13},
                        [](const ReportContext &c) { return c.sum(QStringLiteral("PESO_BRUTO")); }, peso, true));
}

void adicionaCamposRotulados(platform::report::ReportBand &banda, const std::vector<CampoRotulado> &campos)
{
    for (const CampoRotulado &p : campos) {
        // Titles are decoded as UTF-8 because they may carry accents, as in "Endereço:"; column
        // names are read as Latin-1, which suits plain ASCII identifiers.
        banda.add(rotulo(QStringLiteral("ppLabel_") + QLatin1String(p.coluna), {p.x, p.y, p.larguraRotulo, 12},
                         QString::fromUtf8(p.rotulo), true));
        // The field starts 2 units after its label: a label at 450 that is 90 wide puts the field
        // at 542. Its name comes from the column, so binding one column twice in a report would
        // repeat the name.
        banda.add(campo(QStringLiteral("ppDBText_") + QLatin1String(p.coluna),
                        {p.x + p.larguraRotulo + 2, p.y, p.larguraCampo, 12}, QLatin1String(p.coluna),
                        QString::fromUtf8(p.mascara)));
    }
}

// Only the user's width, the left edge of the printing time and the page box vary; the user text
// starts at 170, so 170 + `larguraUsuario` has to stay at or below `xEmissao` to avoid overlap.
void montaRodape(platform::report::Report &r, const QString &usuario, double larguraUsuario, double xEmissao,
                 const QRectF &pagina, platform::report::SystemData tipoPagina, const QString &prefixoPagina)
{
    auto &p = r.addBand(BandKind::PageFooter, 18, QStringLiteral("ppFooterBand1"));
    p.add(ReportElement::line(QStringLiteral("ppLineRodape"), {0, 1}, {Largura, 1}));
    p.add(rotulo(QStringLiteral("ppLabelMarca"), {0, 3, 160, 13}, QStringLiteral("CORVANTA Software")));
    p.add(rotulo(QStringLiteral("ppLabelUsuario"), {170, 3, larguraUsuario, 13}, usuario));
    ReportElement emissao = ReportElement::system(QStringLiteral("ppSystemVariableEmissao"), {xEmissao, 3, 160, 13},
                                                  platform::report::SystemData::PrintDateTime, QStringLiteral("Emissão: "));
    // NN stands for the minutes, since MM is already the month in this mask.
    emissao.setMask(QStringLiteral("DD/MM/YYYY HH:NN"));
    emissao.setFont(fonte(7.5));
    p.add(emissao);
    ReportElement numero = ReportElement::system(QStringLiteral("ppSystemVariablePagina"), pagina, tipoPagina, prefixoPagina);
    numero.setFont(fonte(7.5));
    numero.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.add(numero);
}

} // namespace purchase_orders::settlement::relatorio
