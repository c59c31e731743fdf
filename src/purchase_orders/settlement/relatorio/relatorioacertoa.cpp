/*
 * Builds a complete printable report in its constructor, so a caller only needs report()
 * afterwards. The constructor sets up the page, runs three side queries keyed by the first
 * statement row, then lets montaCabecalho add the header, column and detail bands and montaResumo
 * the summary. The options decide at build time which elements exist, while the closures in the
 * summary fetch their values when the report is printed. The report reaches its rows and
 * sub-reports through pointers, so this object and the statement query must outlive its use.
 */
#include "relatorioacertoa.h"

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

// Titles and detail fields are both laid out from this table, which keeps them aligned. Each left
// edge is the previous edge plus its width, for example 466 + 58 = 524, and the last column ends
// at 638 + 80 = 718. The totals in montaResumo repeat the edges 366, 466, 524, 582 and 638 as
// plain numbers, so a moved column needs the same change there.
const Coluna Colunas[] = {
    {"Espécie", "ESPECIE PESAGEM", "", 0, 66, false},
    {"Classificação", "CLASSIFICACAO", "", 66, 84, false},
    {"Tipificação", "TIPIFICACAO_NORMAL", "", 150, 76, false},
    {"Qualidade", "DESCRICAO", "", 226, 84, false},
    {"Idade", "ID_IDADE", "", 310, 56, false},
    {"Qtde.", "QUANTIDADE", "#,0.0;-#,0.0", 366, 36, true},
    {"Desconto(%)", "DESCONTO EFETUADO", "##,###,###,##0.00", 402, 64, true},
    {"Bruto", "PESO", "##,###,##0.00", 466, 58, true},
    {"Líquido", "PESO_LIQUIDO", "##,###,###,##0.00", 524, 58, true},
    {"Unitário", "VALOR_UNITARIO", "#,0.00;(#,0.00)", 582, 56, true},
    {"Total", "TOTAL", ",#0.00##", 638, 80, true},
};

const QString Valor = QStringLiteral("#,0.00;(#,0.00)");

} // namespace

// linhas must already be open, and its cursor is moved here to the first row. It is kept by
// reference and read again by montaResumo and by the report's data source.
RelatorioAcertoA::RelatorioAcertoA(platform::db::Session &session, Query &linhas, const Opcoes &opcoes)
    : m_opcoes(opcoes), m_linhas(linhas)
{
    m_report.setTitle(QStringLiteral("Acerto"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    const double margem = platform::report::fromMillimetres(10);
    m_report.setMargins(QMarginsF(margem, margem, margem, margem));
    m_report.setDefaultFont(fonte(7.5));
    m_fonte = std::make_unique<framework::QueryDataSource>(&linhas);
    m_report.setDataSource(m_fonte.get());

    m_qFeto = std::make_unique<Query>(session);
    m_qFeto->setSql(sqlPesagemFeto());
    m_qContas = std::make_unique<Query>(session);
    m_qContas->setObjectName(QStringLiteral("Q_ContasBancariasEntidade"));
    m_qContas->setSql(sqlContasBancarias());
    m_qAcertoContas = std::make_unique<Query>(session);
    m_qAcertoContas->setObjectName(QStringLiteral("Q_AcertoContasBancarias"));
    m_qAcertoContas->setSql(sqlAcertoContasBancarias());
    // The side queries take their keys from the first row, so the cursor is placed there before
    // any field is read. montaResumo relies on the same position for the bonus test.
    linhas.first();
    const bool temLinhas = !linhas.isEmpty();
    // With no statement rows there is no field to read, so the keys become 0 and the side queries
    // can still be opened with a parameter set.
    auto coluna = [&](const char *nome) { return temLinhas ? linhas.fieldByName(QLatin1String(nome)).value() : QVariant(0); };
    m_qFeto->setParam(QStringLiteral("ID_LOTE_ABATE"), coluna("ID_LOTE_ABATE"));
    m_qContas->setParam(QStringLiteral("id_entidade"), coluna("ID_PECUARISTA"));
    m_qAcertoContas->setParam(QStringLiteral("id_ordem_compra_gado"), coluna("ID_ORDEM_COMPRA_GADO"));
    // The parameters have to be set before this point, and m_qAcertoContas has to be open before
    // its isEmpty() test below can choose the source of the closing accounts.
    m_qFeto->open();
    m_qContas->open();
    m_qAcertoContas->open();
    m_fonteFeto = std::make_unique<framework::QueryDataSource>(m_qFeto.get());
    m_fonteContas = std::make_unique<framework::QueryDataSource>(m_qContas.get());
    m_fonteAcertoContas = std::make_unique<framework::QueryDataSource>(m_qAcertoContas.get());
    m_feto.setDataSource(m_fonteFeto.get());
    // At the end: the order's payee accounts, or the producer's when it has none.
    m_contas.setDataSource(m_qAcertoContas->isEmpty() ? m_fonteContas.get() : m_fonteAcertoContas.get());
    // The header variant has no fallback: it lists the producer's own accounts even when the order
    // has payee accounts.
    m_contasCabecalho.setDataSource(m_fonteContas.get());
    montaPesagemFeto(m_feto);
    montaSubRelatorio(m_contas, QStringLiteral("Contas Bancárias:"),
                      {{QStringLiteral("Banco"), QStringLiteral("BANCO_DESCRICAO"), QString(), 0, 170},
                       {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), QString(), 172, 50},
                       {QStringLiteral("DV"), QStringLiteral("DIGITO_AGENCIA"), QString(), 224, 20},
                       {QStringLiteral("Conta"), QStringLiteral("CONTA"), QString(), 246, 70},
                       {QStringLiteral("DV"), QStringLiteral("DIGITO_CONTA"), QString(), 318, 20},
                       {QStringLiteral("Tipo"), QStringLiteral("TIPO_CONTA"), QString(), 340, 46},
                       {QStringLiteral("Favorecido"), QStringLiteral("FAVORECIDO"), QString(), 392, 202},
                       {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ_CPF_FAVORECIDO"), QString(), 596, 110}});
    montaSubRelatorio(m_contasCabecalho, QStringLiteral("CONTAS BANCÁRIAS"),
                      {{QStringLiteral("Banco:"), QStringLiteral("BANCO_DESCRICAO"), QString(), 0, 200},
                       {QStringLiteral("Agência:"), QStringLiteral("CODIGO_DIGITO_AGENCIA"), QString(), 204, 80},
                       {QStringLiteral("Conta Corrente:"), QStringLiteral("CODIGO_DIGITO_CONTA"), QString(), 288, 120}});
    // Both methods put the addresses of the member sub-reports into m_report, which is why those
    // are members and not locals of the constructor.
    montaCabecalho();
    montaResumo();
}

RelatorioAcertoA::~RelatorioAcertoA() = default;

// Adds the bands that come before the summary, plus the page footer. The header texts are fixed
// strings from the options, not data fields, so they do not change with the row being printed.
void RelatorioAcertoA::montaCabecalho()
{
    auto &h = m_report.addBand(BandKind::PageHeader, 108, QStringLiteral("ppHeaderBand1"));
    h.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 110, 36}, m_opcoes.logotipo));
    ReportElement t = ReportElement::label(QStringLiteral("ppLabelTitulo"), {200, 4, 318, 26}, QStringLiteral("Acerto"));
    t.setFont(fonte(16, true));
    t.setAlignment(Qt::AlignCenter);
    h.add(t);
    struct Par {
        const char *nome, *rotulo;
        QString valor;
        double x, y, wr, wv;
    };
    // Rows are 13 apart, from y 40 to 92, and the last ends at 104 inside the band's height of
    // 108. The right-hand block leaves y 79 free for the currency. A value starts 2 after its
    // label, so the order number stands at 0 + 100 + 2 = 102.
    const Par pares[] = {
        {"OrdemCompra", "Ordem Compra:", m_opcoes.ordem, 0, 40, 100, 120},
        {"Assessor", "Assessor Pecuário:", m_opcoes.assessor, 0, 53, 100, 320},
        {"Pecuarista", "Pecuarista:", m_opcoes.pecuarista, 0, 66, 100, 320},
        {"Propriedade", "Propriedade:", m_opcoes.propriedade, 0, 79, 100, 320},
        {"Cidade", "Cidade:", m_opcoes.cidade, 0, 92, 100, 200},
        {"Data", "Data:", m_opcoes.data, 460, 40, 50, 120},
        {"UF", "UF:", m_opcoes.uf, 320, 92, 30, 120},
        {"Lote", "Lote:", m_opcoes.lote, 460, 53, 50, 200},
        {"Hora", "Hora:", m_opcoes.hora, 460, 66, 50, 120},
    };
    for (const Par &p : pares) {
        h.add(rotulo(QStringLiteral("ppLabel") + QLatin1String(p.nome), {p.x, p.y, p.wr, 12}, QString::fromUtf8(p.rotulo), true));
        h.add(rotulo(QStringLiteral("ppValor") + QLatin1String(p.nome), {p.x + p.wr + 2, p.y, p.wv, 12}, p.valor));
    }
    // Fills the free row under the hour, with the value at 460 + 50 + 2 = 512. Unlike its
    // neighbours the currency is a data field, so the statement query must supply DESCRICAO_MOEDA.
    if (m_opcoes.mostraMoeda) {
        h.add(rotulo(QStringLiteral("ppLabelMoeda"), {460, 79, 50, 12}, QStringLiteral("Moneda:"), true));
        h.add(campo(QStringLiteral("ppDBTextMoeda"), {512, 79, 200, 12}, QStringLiteral("DESCRICAO_MOEDA")));
    }

    // The same option suppresses the accounts at the end in montaResumo, so the two lists do not
    // appear together.
    if (m_opcoes.contasNoCabecalho) {
        // The producer's accounts above the columns.
        auto &contas = m_report.addBand(BandKind::Title, 30, QStringLiteral("ppTitleContas"));
        contas.add(ReportElement::subReport(QStringLiteral("ppSubReportContasCabecalho"), {0, 2, 420, 26}, &m_contasCabecalho));
    }
    auto &colunas = m_report.addBand(BandKind::ColumnHeader, 16, QStringLiteral("ppColumnHeaderBand1"));
    auto &d = m_report.addBand(BandKind::Detail, 13, QStringLiteral("ppDetailBand1"));
    for (const Coluna &c : Colunas) {
        // Skipping the age drops its title and its field together. The other columns keep their
        // places, which leaves the strip from 310 to 366 blank.
        if (!m_opcoes.agruparPorIdade && std::string_view(c.campo) == "ID_IDADE")
            continue;
        // Blanks in a field name become underscores in the element name only: "ESPECIE PESAGEM"
        // gives ppTitulo_ESPECIE_PESAGEM, while the data field is still looked up with its blank.
        // The width is cut by 2 to leave a gap before the next column.
        ReportElement e = rotulo(QStringLiteral("ppTitulo_") + QString::fromUtf8(c.campo).replace(QLatin1Char(' '), QLatin1Char('_')),
                                 {c.esquerda, 1, c.largura - 2, 13}, QString::fromUtf8(c.titulo), true,
                                 c.numero ? Qt::AlignRight : Qt::AlignLeft);
        e.setBorders(platform::report::Border::Bottom);
        colunas.add(e);
        const QString nome = QStringLiteral("ppDBText_") + QString::fromUtf8(c.campo).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QRectF r{c.esquerda, 0, c.largura - 2, 13};
        if (c.numero) {
            // TOTAL takes its mask from the options, the one montaResumo uses for the sum of that
            // column, so rows and total show the same number format.
            d.add(campo(nome, r, QString::fromUtf8(c.campo),
                        std::string_view(c.campo) == "TOTAL" ? m_opcoes.formatoTotalGeral : QString::fromUtf8(c.mascara),
                        Qt::AlignRight));
        } else {
            // Descriptions may be longer than their column, so they wrap and stretch where a
            // number stays on one line.
            ReportElement e = ReportElement::memoField(nome, r, QString::fromUtf8(c.campo));
            e.setFont(fonte(7.5));
            e.setWordWrap(true);
            e.setAutoStretch(true);
            d.add(e);
        }
    }

    auto &p = m_report.addBand(BandKind::PageFooter, 18, QStringLiteral("ppFooterBand1"));
    p.add(ReportElement::line(QStringLiteral("ppLineRodape"), {0, 1}, {Largura, 1}));
    p.add(rotulo(QStringLiteral("ppLabelMarca"), {0, 3, 160, 13}, QStringLiteral("CORVANTA Software")));
    ReportElement emissao = ReportElement::system(QStringLiteral("ppSystemVariableEmissao"), {170, 3, 200, 13},
                                                  SystemData::PrintDateTime, QStringLiteral("Emissão: "));
    emissao.setMask(QStringLiteral("DD/MM/YYYY HH:NN:SS"));
    emissao.setFont(fonte(7.5));
    p.add(emissao);
    p.add(rotulo(QStringLiteral("ppLabelUsuario"), {380, 3, 180, 13}, m_opcoes.usuario));
    ReportElement pagina = ReportElement::system(QStringLiteral("ppSystemVariablePagina"), {600, 3, 118, 13},
                                                 SystemData::PageNumber, QStringLiteral("Pag.: "));
    pagina.setFont(fonte(7.5));
    pagina.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.add(pagina);
}

// Stacks the summary from top to bottom with a running y, because the bonus lines, several
// deductions and the accounts are optional. Every block must advance y by its own height, or the
// next one prints over it.
void RelatorioAcertoA::montaResumo()
{
    auto &s = m_report.addBand(BandKind::Summary, 20, QStringLiteral("ppSummaryBand1"));
    // Returns a closure that looks the value up at print time. The column name is copied into the
    // closure, and without a data source or rows the result is an empty QVariant, which later
    // conversions read as 0.
    auto ultima = [](const char *coluna) {
        // The summary prints the values of the statement's last row.
        return [c = QString::fromUtf8(coluna)](const ReportContext &ctx) {
            const auto *fonte = ctx.dataSource();
            if (!fonte || ctx.lastRow() < 0)
                return QVariant();
            return fonte->value(ctx.lastRow(), c);
        };
    };
    // Used for the weights, which are added up over the rows. The quantity, average price and
    // grand total come from the query as finished figures and are taken from one row through
    // ultima instead.
    auto soma = [](const char *coluna) {
        return [c = QString::fromUtf8(coluna)](const ReportContext &ctx) { return ctx.sum(c); };
    };
    double y = 2;
    s.add(ReportElement::line(QStringLiteral("ppLineTotais"), {0, y - 1}, {Largura, y - 1}));
    s.add(rotulo(QStringLiteral("ppLabelTotais"), {0, y, 100, 13}, QStringLiteral("Totais"), true));
    s.add(calculado(QStringLiteral("ppDBTextQuantidadeTotal"), {366, y, 34, 13}, ultima("QUANTIDADE_TOTAL"), QStringLiteral("#,0.0;-#,0.0"), true));
    s.add(calculado(QStringLiteral("ppDBCalcPeso"), {466, y, 56, 13}, soma("PESO"), QStringLiteral(",#0.00##"), true));
    s.add(calculado(QStringLiteral("ppDBCalcPesoLiquido"), {524, y, 56, 13}, soma("PESO_LIQUIDO"), QStringLiteral(",#0.00##"), true));
    s.add(calculado(QStringLiteral("ppDBTextUnitarioMedio"), {582, y, 54, 13}, ultima("VALOR_UNITARIO_MEDIO"), QStringLiteral(",#0.00##"), true));
    s.add(calculado(QStringLiteral("ppDBTextTotalGeral"), {638, y, 80, 13}, ultima("TOTAL_GERAL"), m_opcoes.formatoTotalGeral, true));
    // The fetus block starts at y 20 and the right-hand amounts at 64. With a bonus programme
    // three lines of 14 come first, and the deductions then start at 106.
    y += 18;
    s.add(ReportElement::subReport(QStringLiteral("ppSubReportFeto"), {0, y, 360, 40}, &m_feto));
    y += 44;
    // PROGRAMA_BONUS is read while building, from the row the constructor moved to, because it
    // decides whether elements are created at all. The emptiness test keeps the field from being
    // read without a row.
    if (m_linhas.isActive() && !m_linhas.isEmpty() && m_linhas.fieldByName(QStringLiteral("PROGRAMA_BONUS")).value().toInt() == 1) {
        const char *bonus[][3] = {{"BONUS_FIDELIDADE", "Bônus Fidelidade", "PERC_BONUS_FIDELIDADE"},
                                  {"BONUS_UE", "Bônus U.E.", "PERC_BONUS_UE"},
                                  {"BONUS_QUALIDADE", "Bônus Qualidade", "PERC_BONUS_QUALIDADE"}};
        for (const auto &b : bonus) {
            s.add(rotulo(QStringLiteral("ppLabel_") + QLatin1String(b[0]), {440, y, 110, 13}, QString::fromUtf8(b[1]), true));
            // The percentage is formatted here in Brazilian style, so 2.5 prints as "2,50 %" and a
            // missing value as "0,00 %". The mask stays empty because the text is already
            // complete.
            s.add(calculado(QStringLiteral("ppDBText_") + QLatin1String(b[2]), {552, y, 50, 13},
                            [v = ultima(b[2])](const ReportContext &ctx) {
                                return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v(ctx).toDouble(), 'f', 2)
                                       + QStringLiteral(" %");
                            },
                            QString()));
            s.add(calculado(QStringLiteral("ppDBText_") + QLatin1String(b[0]), {618, y, 100, 13}, ultima(b[0]), Valor));
            y += 14;
        }
    }
    // A line whose mostra is false takes no space, and the lines after it move up. A shown line
    // stays even when its amount is zero.
    struct Linha {
        const char *nome;
        QString rotulo;
        const char *coluna;
        bool mostra;
    };
    const QString fundepec = m_opcoes.descricaoFundepec;
    // Six lines are fixed and four depend on options, so the block is between 6 x 14 = 84 and 10 x
    // 14 = 140 high. The FUNDEPEC label is left empty because the loop below computes it.
    const std::vector<Linha> deducoes = {
        {"IRRF", QStringLiteral("IRRF"), "VALOR_IRRF", true},
        {"CSLL", QStringLiteral("CSLL"), "VALOR_CSLL", true},
        {"DESPESAS", m_opcoes.digitaFunrural ? QStringLiteral("Descontos") : QStringLiteral("Despesas"), "DESPESAS", true},
        {"ADIANTAMENTO", QStringLiteral("Adiantamento"), "VALOR_ADIANTAMENTO", true},
        {"FUNRURAL", m_opcoes.descricaoFunrural, "VALOR_FUNRURAL", m_opcoes.imprimeInss},
        {"FUNDEPEC", QString(), "VALOR_FUNDEPEC", true},
        {"FUNDEINFRA", m_opcoes.descricaoFundeinfra, "VALOR_FUNDEINFRA", true},
        {"FRETE", QStringLiteral("Valor Frete"), "VALOR_FRETE", m_opcoes.imprimeFreteComissaoGta},
        {"GTA", QStringLiteral("Valor GTA"), "VALOR_GTA", m_opcoes.imprimeFreteComissaoGta},
        {"COMISSAO", QStringLiteral("Valor Comissão"), "VALOR_COMISSAO", m_opcoes.imprimeFreteComissaoGta},
    };
    for (const Linha &l : deducoes) {
        if (!l.mostra)
            continue;
        // string_view compares the characters; == between the two char pointers would compare
        // addresses. This label is computed because it depends on a statement column that is
        // looked up at print time.
        if (std::string_view(l.nome) == "FUNDEPEC") {
            // "Fundesa" when the lots pay Fundesa.
            ReportElement c = ReportElement::computed(
                QStringLiteral("ppLabel_FUNDEPEC"), {440, y, 170, 13},
                [fundepec, valor = ultima("VALOR_FUNDESA")](const ReportContext &ctx) {
                    return valor(ctx).toDouble() > 0 ? QStringLiteral("Fundesa") : fundepec;
                });
            c.setFont(fonte(7.5, true));
            c.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            s.add(c);
        } else {
            s.add(rotulo(QStringLiteral("ppLabel_") + QLatin1String(l.nome), {440, y, 170, 13}, l.rotulo, true));
        }
        s.add(calculado(QStringLiteral("ppDBText_") + QLatin1String(l.coluna), {618, y, 100, 13}, ultima(l.coluna), Valor));
        y += 14;
    }
    const bool bonus = m_linhas.isActive() && !m_linhas.isEmpty()
                       && m_linhas.fieldByName(QStringLiteral("PROGRAMA_BONUS")).value().toInt() == 1;
    // Only the rule and its caption depend on the bonus programme. The net amount below is added
    // in either case.
    if (bonus) {
        s.add(ReportElement::line(QStringLiteral("ppLineTotalGeral"), {440, y}, {Largura, y}));
        s.add(rotulo(QStringLiteral("ppLabelTotalGeral"), {440, y + 1, 170, 13}, QStringLiteral("Total Geral"), true));
    }
    s.add(calculado(QStringLiteral("ppDBTextValorTotalGeral"), {618, y + 1, 100, 13}, ultima("VALOR_TOTAL_GERAL"), Valor, true));
    y += 20;
    s.add(rotulo(QStringLiteral("ppLabelVencimentos"), {0, y, 80, 13}, QStringLiteral("Vencimento(s):"), true));
    ReportElement venc = ReportElement::memo(QStringLiteral("ppMemoVencimentos"), {82, y, 636, 13}, m_opcoes.vencimentos);
    venc.setFont(fonte(7.5));
    s.add(venc);
    y += 16;
    s.add(rotulo(QStringLiteral("ppLabelObservacoes"), {0, y, 80, 13}, QStringLiteral("Observações:"), true));
    ReportElement obs = ReportElement::computed(QStringLiteral("ppDBMemoObservacoes"), {82, y, 636, 13}, ultima("OBSERVACOES_ACERTO"));
    obs.setFont(fonte(7.5));
    s.add(obs);
    y += 18;
    // The accounts print here only when they are not in the header and the company's option asks
    // for them, so a statement can also have no account list.
    if (!m_opcoes.contasNoCabecalho && m_opcoes.contaBancariaFavorecido) {
        s.add(ReportElement::subReport(QStringLiteral("ppSubReportContas"), {0, y, Largura, 30}, &m_contas));
        y += 34;
    }
    // Replaces the provisional height of 20 by the space really used. With ten deductions, no
    // bonus and no accounts, y goes 64 + 140 + 20 + 16 + 18 = 258; the accounts add 34 and give
    // 292.
    s.setHeight(y);
}

} // namespace purchase_orders::settlement
