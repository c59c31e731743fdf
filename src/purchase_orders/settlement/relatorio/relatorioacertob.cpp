/*
 * Builds a report with one group per SEQUENCIA value, each starting on a new page with its own
 * heading, price rows and footer of totals. The constructor prepares the side queries, lays out
 * the sub-reports and then adds the bands. While the report prints, callbacks in the group footer
 * reopen the fetus, quality and age queries for the group at hand. The invoice query is different:
 * it runs once during building, and only for layout C. Callbacks hold this object and the report
 * holds pointers into it, so it must live as long as the report is used.
 */
#include "relatorioacertob.h"

#include "relatorioacertosql.h"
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

// The group header and the detail band both use this table. Left edges add up, for example 394 +
// 36 = 430, and the last column ends at 688 + 30 = 718. montaRodapeGrupo repeats the edges 394,
// 430, 486, 536, 586 and 644 for its totals, so a change of width has to be carried over there.
const Coluna Colunas[] = {
    {"Espécie", "ESPECIE", "", 0, 70, false},
    {"Classificação", "CLASSIFICACAO", "", 70, 96, false},
    {"Tipificação", "TIPIFICACAO", "", 166, 80, false},
    {"Qualidade", "QUALIDADE", "", 246, 88, false},
    {"Idade", "ID_IDADE", "", 334, 60, false},
    {"Qtde.", "QUANTIDADE", "#,0.0;-#,0.0", 394, 36, true},
    {"Líquido", "PESO_LIQUIDO", "#,0.00;-#,0.00", 430, 56, true},
    {"Unitário", "VALOR_UNITARIO", "#,0.0000;-#,0.0000", 486, 50, true},
    {"@ Total", "ARROBA", "#,0.00;-#,0.00", 536, 50, true},
    {"Total", "VALOR_TOTAL", "#,0.00;-#,0.00", 586, 58, true},
    {"@ Média", "ARROBA_MEDIA", "#,0.00;-#,0.00", 644, 44, true},
    {"Desc.", "PERCENTUAL_DESCONTO", "0 %", 688, 30, true},
};

} // namespace

// linhas is not kept as a member, but the data source made here points to it, so the caller must
// keep the query alive and open while the report is in use.
RelatorioAcertoB::RelatorioAcertoB(platform::db::Session &session, Query &linhas, const Opcoes &opcoes)
    : m_opcoes(opcoes)
{
    m_report.setTitle(QStringLiteral("Acerto"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    const double margem = platform::report::fromMillimetres(10);
    m_report.setMargins(QMarginsF(margem, margem, margem, margem));
    m_report.setDefaultFont(fonte(7.5));
    m_fonte = std::make_unique<framework::QueryDataSource>(&linhas);
    m_report.setDataSource(m_fonte.get());

    // Creates the query and sets its SQL without opening it. The keys of the first three queries
    // are known only when a group footer prints, and the invoice query is needed only for layout
    // C.
    auto abre = [&session](std::unique_ptr<Query> &q, const QStringList &sql, const char *nome) {
        q = std::make_unique<Query>(session);
        q->setObjectName(QLatin1String(nome));
        q->setSql(sql);
    };
    abre(m_qFeto, sqlPesagemFeto(), "Q_PesagemFeto");
    abre(m_qQualidade, sqlResumoQualidadeB(), "Q_ResumoQualidadeB");
    abre(m_qIdade, sqlResumoIdadeB(), "Q_ResumoIdadeB");
    // An aggregate without GROUP BY returns exactly one row even when the order has no invoices,
    // so its fields can be read without testing for an empty result. COALESCE turns the missing
    // sum into 0.
    abre(m_qNotas, {QStringLiteral("SELECT /*PRG# 3362*/ string_agg(n.numero_nota, ', ' ORDER BY n.numero_nota) AS notas,"),
                    QStringLiteral("       COALESCE(SUM(n.valor_total), 0) AS valor"),
                    QStringLiteral("  FROM xarvo_pec.nota_fiscal_produtor n"),
                    QStringLiteral(" WHERE n.id_ordem_compra_gado = CAST(:ORDEM AS integer)")},
         "Q_NotasProdutor");

    // The fetus weighings, the quality and the age summaries read the
    // footer's row: the lot for the first, the lot sequence for the others.
    montaPesagemFeto(m_feto);
    const QString qtde = QStringLiteral("#,0.0;-#,0.0"), kg = QStringLiteral("#,0.00;-#,0.00");
    montaSubRelatorio(m_qualidade, QStringLiteral("Resumo por Acabamento de Carcaça"),
                      {{QStringLiteral("Qualidade"), QStringLiteral("QUALIDADE"), QString(), 0, 150},
                       {QStringLiteral("Qtde."), QStringLiteral("QUANTIDADE"), qtde, 150, 50},
                       {QStringLiteral("Líquido"), QStringLiteral("PESO_LIQUIDO"), kg, 200, 70},
                       {QStringLiteral("%"), QStringLiteral("PERCENTUAL"), QStringLiteral("0"), 270, 40},
                       {QStringLiteral("Média kg"), QStringLiteral("MEDIA_KG"), kg, 310, 60},
                       {QStringLiteral("Média @"), QStringLiteral("MEDIA_ARROBA"), kg, 370, 60}});
    montaSubRelatorio(m_idade, QStringLiteral("Resumo por Idade do Animal"),
                      {{QStringLiteral("Idade"), QStringLiteral("IDADE"), QString(), 0, 150},
                       {QStringLiteral("Qtde."), QStringLiteral("QUANTIDADE"), QStringLiteral("#,0;-#,0"), 150, 50},
                       {QStringLiteral("Líquido"), QStringLiteral("PESO_LIQUIDO"), kg, 200, 70},
                       {QStringLiteral("Média kg"), QStringLiteral("MEDIA_KG"), kg, 310, 60},
                       {QStringLiteral("Média @"), QStringLiteral("MEDIA_ARROBA"), kg, 370, 60}});

    // montaCabecalho must come first because it creates the group whose footer montaRodapeGrupo
    // then fills.
    montaCabecalho();
    montaDetalhe();
    montaRodapeGrupo();
    montaRodape();
}

RelatorioAcertoB::~RelatorioAcertoB() = default;

// Adds the page header with logo and title, then the group with its heading. The order's data
// stand in the group header and not in the page header because they are read from the group's rows
// and can differ from one sequence to the next.
void RelatorioAcertoB::montaCabecalho()
{
    auto &titulo = m_report.addBand(BandKind::PageHeader, 40, QStringLiteral("ppHeaderBand1"));
    ReportElement logo = ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 110, 36}, m_opcoes.logotipo);
    titulo.add(logo);
    ReportElement t = ReportElement::label(QStringLiteral("ppLabelTitulo"), {200, 4, 318, 26}, QStringLiteral("Acerto"));
    t.setFont(fonte(16, true));
    t.setAlignment(Qt::AlignCenter);
    titulo.add(t);
    titulo.add(ReportElement::line(QStringLiteral("ppLineTitulo"), {0, 39}, {Largura, 39}));

    // The footer callbacks pass this same column to the quality and age queries, so those
    // summaries cover the sequence whose rows stand above them.
    auto &grupo = m_report.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("SEQUENCIA"));
    grupo.setNewPageBefore(true);
    auto &h = grupo.header();
    h.setHeight(84);
    struct Par {
        const char *nome, *rotulo, *coluna, *mascara;
        double x, y, wRotulo, wValor;
    };
    // Label and value share a row, with the value starting 2 after the label: 102 on the left and
    // 440 + 90 + 2 = 532 on the right. The lowest row ends at 54 + 12 = 66, just above the column
    // titles.
    const Par pares[] = {
        {"ID_ORDEM_COMPRA_GADO", "Ordem Compra:", "ID_ORDEM_COMPRA_GADO", "0", 0, 2, 100, 120},
        {"ASSESSOR", "Assessor Pecuário:", "ASSESSOR", "", 0, 15, 100, 320},
        {"PECUARISTA", "Pecuarista:", "PECUARISTA", "", 0, 28, 100, 320},
        {"PROPRIEDADE", "Propriedade:", "PROPRIEDADE", "", 0, 41, 100, 320},
        {"CIDADE", "Cidade:", "CIDADE", "", 0, 54, 100, 320},
        {"DATA_ABATE", "Data:", "DATA_ABATE", "DD/MM/YYYY", 440, 2, 90, 188},
        {"LOTE", "Lote / Sequencia:", "LOTE", "", 440, 15, 90, 188},
        {"UF", "UF:", "UF", "", 440, 28, 90, 188},
        {"HORA", "Hora:", "HORA", "", 440, 41, 90, 188},
    };
    for (const Par &p : pares) {
        h.add(rotulo(QStringLiteral("ppLabel_") + QLatin1String(p.nome), {p.x, p.y, p.wRotulo, 12},
                     QString::fromUtf8(p.rotulo), true));
        h.add(campo(QStringLiteral("ppDBText_") + QLatin1String(p.nome), {p.x + p.wRotulo + 2, p.y, p.wValor, 12},
                    QLatin1String(p.coluna), QString::fromUtf8(p.mascara)));
    }
    // The titles belong to the group header, so they come with each new sequence. At y 70 with a
    // height of 13 they end at 83, inside the header's 84.
    for (const Coluna &c : Colunas) {
        // montaDetalhe makes the same test. If only one of them changed, a title would stand over
        // nothing or an age would print without its title. The space from 334 to 394 stays blank
        // when the age is left out.
        if (!m_opcoes.agruparPorIdade && std::string_view(c.campo) == "ID_IDADE")
            continue;
        ReportElement e = rotulo(QStringLiteral("ppTitulo_") + QLatin1String(c.campo), {c.esquerda, 70, c.largura - 2, 13},
                                 QString::fromUtf8(c.titulo), true, c.numero ? Qt::AlignRight : Qt::AlignLeft);
        e.setBorders(platform::report::Border::Bottom);
        h.add(e);
    }
}

// Adds the price row, with the fields at the same edges and widths as the titles in the group
// header.
void RelatorioAcertoB::montaDetalhe()
{
    auto &d = m_report.addBand(BandKind::Detail, 13, QStringLiteral("ppDetailBand1"));
    for (const Coluna &c : Colunas) {
        if (!m_opcoes.agruparPorIdade && std::string_view(c.campo) == "ID_IDADE")
            continue;
        const QString nome = QStringLiteral("ppDBText_") + QLatin1String(c.campo);
        const QRectF r{c.esquerda, 0, c.largura - 2, 13};
        // Numbers use the mask from the table and are right-aligned so that they line up with the
        // totals of the footer.
        if (c.numero) {
            d.add(campo(nome, r, QLatin1String(c.campo), QString::fromUtf8(c.mascara), Qt::AlignRight));
        } else {
            // Descriptions wrap within their column; the row grows.
            ReportElement e = ReportElement::memoField(nome, r, QLatin1String(c.campo));
            e.setFont(fonte(7.5));
            e.setWordWrap(true);
            e.setAutoStretch(true);
            d.add(e);
        }
    }
}

// Fills the footer in fixed positions: totals at the top, the fetus weighings on the left beside
// the deductions on the right, then the quality summary, the age summary and, for layout C, the
// invoices. The sub-reports have a callback each that loads their rows for the current group.
void RelatorioAcertoB::montaRodapeGrupo()
{
    // The reference is valid only because montaCabecalho has already added the group; on an empty
    // list front() would be undefined.
    auto &grupo = m_report.groups().front();
    auto &f = grupo.footer();
    f.setHeight(300);
    const QString kg = QStringLiteral("#,0.00;-#,0.00");
    // soma adds a column over the rows, while valor reads it once from the row the footer stands
    // on. Amounts that the query already gives as totals go through valor, since adding them per
    // row would multiply them.
    auto soma = [](const char *coluna) {
        return [c = QString::fromLatin1(coluna)](const ReportContext &ctx) { return ctx.sum(c); };
    };
    auto valor = [](const char *coluna) {
        return [c = QString::fromLatin1(coluna)](const ReportContext &ctx) { return ctx.value(c); };
    };
    f.add(ReportElement::line(QStringLiteral("ppLineTotais"), {0, 1}, {Largura, 1}));
    f.add(calculado(QStringLiteral("ppDBCalcQuantidade"), {394, 3, 34, 13}, soma("QUANTIDADE"), QStringLiteral("#,0.0;-#,0.0"), true));
    f.add(calculado(QStringLiteral("ppDBCalcPeso"), {430, 3, 54, 13}, soma("PESO_LIQUIDO"), kg, true));
    // Dividing the sum by the row count gives the shared value back: three rows of 10.5 sum to
    // 31.5, and 31.5 / 3 is 10.5. The count test avoids a division by zero in a group without
    // rows.
    f.add(calculado(QStringLiteral("ppDBCalcMediaUnitario"), {486, 3, 48, 13},
                    [](const ReportContext &ctx) {
                        // The average of a value all rows share.
                        return ctx.count() == 0 ? QVariant(0.0)
                                                : QVariant(ctx.sum(QStringLiteral("MEDIA_VALOR_UNITARIO")) / ctx.count());
                    },
                    QStringLiteral("#,0.0000;-#,0.0000"), true));
    f.add(calculado(QStringLiteral("ppDBCalcArroba"), {536, 3, 48, 13}, soma("ARROBA"), kg, true));
    f.add(calculado(QStringLiteral("ppDBCalcTotal"), {586, 3, 56, 13}, soma("VALOR_TOTAL"), kg, true));
    // The figure under the average column is TOTAL_ARROBA from the footer's row, because averages
    // of single rows cannot simply be added.
    f.add(calculado(QStringLiteral("ppDBTextTotalArroba"), {644, 3, 42, 13}, valor("TOTAL_ARROBA"), kg, true));

    // The fetus weighings of the footer row's lot.
    f.add(ReportElement::subReport(QStringLiteral("ppSubReportFeto"), {0, 20, 360, 40}, &m_feto,
                                   [this](const ReportContext &ctx) {
                                       // The query is closed so that it can run again with the new
                                       // lot. Assigning m_fonteFeto destroys the previous source,
                                       // so the sub-report must be given the new pointer right
                                       // after, or it would keep one to a deleted object.
                                       m_qFeto->close();
                                       m_qFeto->setParam(QStringLiteral("ID_LOTE_ABATE"), ctx.value(QStringLiteral("ID_LOTE_ABATE")));
                                       m_qFeto->open();
                                       m_fonteFeto = std::make_unique<framework::QueryDataSource>(m_qFeto.get());
                                       m_feto.setDataSource(m_fonteFeto.get());
                                   }));
    struct Deducao {
        const char *nome, *rotulo, *coluna;
    };
    // The order here is the printing order. The lines sit at y 20, 34, 48, 62 and 76 and end
    // before 90, so a sixth line would run past y 100, where the quality summary begins, though
    // further to the right.
    const Deducao deducoes[] = {{"VALOR_LIQUIDO", "Valor Líquido:", "VALOR_LIQUIDO"},
                                {"FUNRURAL", "Funrural:", "FUNRURAL"},
                                {"ADIANTAMENTO", "Adiantamento", "ADIANTAMENTO"},
                                {"VALOR_FUNDEPEC", "FundePec:", "VALOR_FUNDEPEC"},
                                {"VALOR_FUNDEINFRA", "FundeInfra", "VALOR_FUNDEINFRA"}};
    double y = 20;
    for (const Deducao &d : deducoes) {
        ReportElement r = rotulo(QStringLiteral("ppLabel_") + QLatin1String(d.nome), {500, y, 110, 13}, QString::fromUtf8(d.rotulo), true);
        // The comparison goes through string_view to compare text and not pointers. Only the
        // caption is chosen at print time; the amount beside it comes from VALOR_FUNDEPEC either
        // way.
        if (std::string_view(d.nome) == "VALOR_FUNDEPEC") {
            // "Fundesa" when the group's lot pays Fundesa.
            ReportElement c = ReportElement::computed(
                QStringLiteral("ppLabel_VALOR_FUNDEPEC"), {500, y, 110, 13},
                [](const ReportContext &ctx) {
                    return ctx.value(QStringLiteral("VALOR_FUNDESA")).toDouble() > 0 ? QStringLiteral("Fundesa")
                                                                                      : QStringLiteral("FundePec:");
                });
            c.setFont(fonte(7.5, true));
            c.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            f.add(c);
        } else {
            f.add(r);
        }
        // Only the net value is bold, which sets it apart from the deductions listed below it.
        f.add(calculado(QStringLiteral("ppDBText_") + QLatin1String(d.nome), {612, y, 104, 13},
                        valor(d.coluna), kg, std::string_view(d.nome) == "VALOR_LIQUIDO"));
        y += 14;
    }
    f.add(ReportElement::subReport(QStringLiteral("ppSubReportQualidade"), {0, 100, 440, 40}, &m_qualidade,
                                   [this](const ReportContext &ctx) {
                                       // The order number is the same for the whole report and
                                       // comes from the options; the sequence comes from the
                                       // footer's row. As with the fetus weighings, the new source
                                       // must replace the old one in the sub-report at once.
                                       m_qQualidade->close();
                                       m_qQualidade->setParam(QStringLiteral("ORDEM_COMPRA"), m_opcoes.ordem);
                                       m_qQualidade->setParam(QStringLiteral("SEQUENCIA"), ctx.value(QStringLiteral("SEQUENCIA")));
                                       m_qQualidade->open();
                                       m_fonteQualidade = std::make_unique<framework::QueryDataSource>(m_qQualidade.get());
                                       m_qualidade.setDataSource(m_fonteQualidade.get());
                                   }));
    f.add(ReportElement::subReport(QStringLiteral("ppSubReportIdade"), {0, 150, 440, 40}, &m_idade,
                                   [this](const ReportContext &ctx) {
                                       // Takes the same two keys as the quality summary but has
                                       // its own query and source, so reloading one does not
                                       // disturb the other.
                                       m_qIdade->close();
                                       m_qIdade->setParam(QStringLiteral("ORDEM_COMPRA"), m_opcoes.ordem);
                                       m_qIdade->setParam(QStringLiteral("SEQUENCIA"), ctx.value(QStringLiteral("SEQUENCIA")));
                                       m_qIdade->open();
                                       m_fonteIdade = std::make_unique<framework::QueryDataSource>(m_qIdade.get());
                                       m_idade.setDataSource(m_fonteIdade.get());
                                   }));
    // The invoices depend only on the order, so they are read once here and their two lines become
    // fixed text. The block runs from y 200 to 241, which is why the footer keeps its height of
    // 300 in this layout.
    if (m_opcoes.layoutC) {
        // The producer invoices received, and what the statement adds to or takes back from them.
        m_qNotas->setParam(QStringLiteral("ORDEM"), m_opcoes.ordem);
        m_qNotas->open();
        const QString notas = m_qNotas->fieldByName(QStringLiteral("notas")).asString();
        const double recebido = m_qNotas->fieldByName(QStringLiteral("valor")).value().toDouble();
        // Formats in Brazilian style with two decimals, so 1234.5 becomes "1.234,50".
        auto moeda = [](double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); };
        f.add(rotulo(QStringLiteral("ppLabelNotasRecebidas"), {0, 200, 716, 13},
                     QStringLiteral("Notas Recebidas: ") + notas));
        f.add(rotulo(QStringLiteral("ppLabelValorNotas"), {0, 214, 716, 13},
                     QStringLiteral("Valor Notas Recebidas: ") + moeda(recebido)));
        // This line is computed at print time because the gross value comes from the footer's row.
        // recebido and moeda are captured by value, since both are locals that are gone by then.
        ReportElement c = ReportElement::computed(
            QStringLiteral("ppLabelComplemento"), {0, 228, 716, 13},
            [recebido, moeda](const ReportContext &ctx) {
                const double bruto = ctx.value(QStringLiteral("VALOR_TOTAL_BRUTO")).toDouble();
                // The difference is always shown as a positive amount and the word tells its
                // direction. With 800 received, a gross of 1000 gives "200,00 (Complemento)" and a
                // gross of 700 gives "100,00 (Devolução)"; equal amounts give "0,00
                // (Complemento)".
                return bruto >= recebido
                           ? QStringLiteral("Complemento / Devolução: ") + moeda(bruto - recebido) + QStringLiteral(" (Complemento)")
                           : QStringLiteral("Complemento / Devolução: ") + moeda(recebido - bruto) + QStringLiteral(" (Devolução)");
            });
        c.setFont(fonte(7.5));
        f.add(c);
    } else {
        // Without the invoices the age summary is the last element and ends at 150 + 40 = 190, so
        // the footer can be shorter.
        f.setHeight(200);
    }
}

// Adds the closing summary and the page footer. The due date and the notes are in the summary
// band, outside the group, so they are not part of each sequence's footer.
void RelatorioAcertoB::montaRodape()
{
    auto &s = m_report.addBand(BandKind::Summary, 32, QStringLiteral("ppSummaryBand1"));
    s.add(rotulo(QStringLiteral("ppLabelVencimento"), {0, 2, 70, 13}, QStringLiteral("Vencimento:"), true));
    s.add(campo(QStringLiteral("ppDBTextVencimento"), {72, 2, 120, 13}, QStringLiteral("VENCIMENTO"), QStringLiteral("DD/MM/YYYY")));
    s.add(rotulo(QStringLiteral("ppLabelObservacoes"), {0, 16, 70, 13}, QStringLiteral("Observações:"), true));
    // A memo field is used because the notes are free text; the due date above is a plain field
    // with a date mask.
    ReportElement obs = ReportElement::memoField(QStringLiteral("ppDBMemoObservacao"), {72, 16, 644, 13}, QStringLiteral("OBSERVACAO"));
    obs.setFont(fonte(7.5));
    s.add(obs);

    auto &p = m_report.addBand(BandKind::PageFooter, 18, QStringLiteral("ppFooterBand1"));
    p.add(ReportElement::line(QStringLiteral("ppLineRodape"), {0, 1}, {Largura, 1}));
    p.add(rotulo(QStringLiteral("ppLabelMarca"), {0, 3, 200, 13}, QStringLiteral("CORVANTA Software")));
    // The user name is a column of the statement rows, so the query has to supply USER along with
    // the prices.
    p.add(campo(QStringLiteral("ppDBTextUser"), {210, 3, 150, 13}, QStringLiteral("USER")));
    ReportElement data = ReportElement::system(QStringLiteral("ppSystemVariableData"), {380, 3, 150, 13}, SystemData::PrintDateTime);
    data.setMask(QStringLiteral("DD/MM/YYYY HH:NN"));
    data.setFont(fonte(7.5));
    p.add(data);
    ReportElement pagina = ReportElement::system(QStringLiteral("ppSystemVariablePagina"), {620, 3, 96, 13},
                                                 SystemData::PageNumber, QStringLiteral("Pag.: "));
    pagina.setFont(fonte(7.5));
    pagina.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.add(pagina);
}

} // namespace purchase_orders::settlement
