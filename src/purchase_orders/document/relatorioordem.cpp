/*
 * Builds the printed order, in two models, as a tree of bands, groups and sub-reports over the
 * loaded tables. The constructor assembles everything in a fixed order, and layout then only turns
 * the finished tree into pages. All groups break on the order number, which is the same on each
 * row, so each opens once and closes after the last item; their nesting is what sets the print
 * order. The Anexo model adds the justification, table prices, negotiated prices and payment
 * terms. Positions are fixed numbers measured against kLargura, so widths and heights have to be
 * changed together.
 */
#include "relatorioordem.h"

#include "dadosordem.h"

#include "platform/report/reportlayouter.h"
#include "platform/report/reportunits.h"

#include <vector>

namespace purchase_orders {

using namespace platform::report;

namespace {

// The width each set of columns below adds up to; A4's 210 mm less both margins leaves 197.3 mm
// for it.
constexpr double kLargura = 745;   // A4 inside margins of 6.35 mm
constexpr double kLinha = 14;
// Thousands separator and two decimals, for totals and distances outside the column tables.
const QString kNumero = QStringLiteral("#,##0.00");

QFont arial(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    return f;
}

// The font is set here on each label, so callers that want another size replace it afterwards, as
// the titles do.
ReportElement rotulo(const QString &nome, const QRectF &r, const QString &texto, bool negrito = true)
{
    ReportElement e = ReportElement::label(nome, r, texto);
    e.setFont(arial(8, negrito));
    return e;
}

// One column of a grid of rows: title, column, width, mask.
struct Coluna {
    const char *titulo;
    // Has to match a column name of the data source exactly, accents included.
    const char *campo;
    double largura;
    // A null mask means text: the value prints as it is, aligned left.
    const char *mascara;
};

// Titles into one band and fields into another, left to right; numbers
// (columns with a number mask) aligned right.
void colunas(ReportBand &titulos, double topo, ReportBand &linhas, const std::vector<Coluna> &cols,
             const QString &prefixo)
{
    // The running left edge of the current column, shared by title and field so that they stay in
    // line although they belong to different bands.
    double x = 0;
    int n = 0;
    for (const Coluna &c : cols) {
        ++n;
        // A number mask contains a 0 and no slash: #,##0.00 and 0.00 % align right, while
        // DD/MM/YYYY and a null mask align left.
        const bool numero = c.mascara && QByteArray(c.mascara).contains('0') && !QByteArray(c.mascara).contains('/');
        const Qt::Alignment alinhamento = (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Two units are left free on each side: a column of 230 at x = 0 holds text from 2 to 228,
        // and the next one starts its text at 232.
        ReportElement &t = titulos.add(rotulo(prefixo + QStringLiteral("Titulo%1").arg(n),
                                              {x + 2, topo, c.largura - 4, kLinha}, QString::fromUtf8(c.titulo)));
        t.setAlignment(alinhamento);
        ReportElement &f = linhas.add(ReportElement::field(prefixo + QStringLiteral("Campo%1").arg(n),
                                                           {x + 2, 1, c.largura - 4, kLinha},
                                                           QString::fromUtf8(c.campo),
                                                           c.mascara ? QString::fromUtf8(c.mascara) : QString()));
        f.setAlignment(alinhamento);
        x += c.largura;
    }
    // The rule sits one unit under the titles: with topo at 4 they end at 18 and the line is at
    // 19, inside the 22 units of the items' header.
    titulos.add(ReportElement::line(prefixo + QStringLiteral("LinhaTitulos"), {0, topo + kLinha + 1},
                                    {kLargura, topo + kLinha + 1}));
}

// A block printed inside a group footer: its title and column titles once,
// one line per row and, when given, a summary line.
std::unique_ptr<Report> bloco(const QString &nome, const DataSource &dados, const QString &titulo,
                              const std::vector<Coluna> &cols)
{
    // The block keeps only the address of its data, so the tables must outlive it. The caller
    // holds the returned report in a member, because the sub-report element refers to it by
    // pointer.
    auto r = std::make_unique<Report>(nome);
    r->setDefaultFont(arial(8));
    r->setDataSource(&dados);
    // The height is 40: the title runs from 6 to 20, the column titles from 20 to 34 and their
    // line is at 35. Moving one of them means adjusting this sum.
    ReportBand &cabecalho = r->addBand(BandKind::Title, 8 + 2 * kLinha + 4, nome + QStringLiteral("Titulo"));
    ReportBand &linhas = r->addBand(BandKind::Detail, kLinha + 2, nome + QStringLiteral("Detalhe"));
    ReportElement &t = cabecalho.add(rotulo(nome + QStringLiteral("Label"), {0, 6, kLargura, kLinha}, titulo));
    t.setFont(arial(9, true));
    colunas(cabecalho, 6 + kLinha, linhas, cols, nome);
    return r;
}

} // namespace

// The report points into dados, so the caller must keep it alive until the last layout call. Texts
// taken from it here, such as the order number, are fixed from this moment, while fields are read
// during layout.
RelatorioOrdem::RelatorioOrdem(ModeloOrdem modelo, const DadosOrdem &dados, const QImage &logo)
    : m_modelo(modelo)
    , m_dados(dados)
    , m_report(std::make_unique<Report>(modelo == ModeloOrdem::Ordem ? QStringLiteral("ppReport1")
                                                                      : QStringLiteral("ppReportAnexo")))
{
    Report &r = *m_report;
    r.setTitle(QStringLiteral("Ordem de Compra ") + dados.campo(QStringLiteral("id_ordem_compra_gado")).toString());
    r.setPageSize(QPageSize(QPageSize::A4));
    const double margem = fromMillimetres(6.35);
    r.setMargins(QMarginsF(margem, margem, margem, margem));
    r.setDefaultFont(arial(8));
    r.setDataSource(&dados.Q_Relatorio);
    // The two header methods come first so that the groups holding the order's data and the
    // justification are the outermost, and their headers print above the items.
    cabecalhoPagina(logo);
    cabecalhoOrdem();
    // Groups nest in the order they are added and footers print innermost
    // first: the blocks go outside the items, so they follow the totals.
    blocos();
    itens();
    rodape();
}

RelatorioOrdem::~RelatorioOrdem() = default;

ReportDocument RelatorioOrdem::layout() const
{
    return ReportLayouter::layout(*m_report);
}

void RelatorioOrdem::cabecalhoPagina(const QImage &logo)
{
    ReportBand &b = m_report->addBand(BandKind::PageHeader, 112, QStringLiteral("ppHeaderBand1"));
    ReportElement &imagem = b.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 120, 64}, logo));
    // Hidden when there is no logo; the company data keeps its place because its positions do not
    // depend on the picture.
    imagem.setVisible(!logo.isNull());
    // Spans 130 to 495, which leaves ten units before the document title starting at 505.
    ReportElement &nome = b.add(ReportElement::field(QStringLiteral("ppDBText1"), {130, 0, kLargura - 380, 18},
                                                     QStringLiteral("razao_social")));
    nome.setFont(arial(11, true));
    // Placed in a plain label, so it is read once here. For an order without items it is empty and
    // the title ends after its fixed words.
    const QString numero = m_dados.campo(QStringLiteral("id_ordem_compra_gado")).toString();
    ReportElement &titulo = b.add(rotulo(QStringLiteral("ppLabelTitulo"), {kLargura - 240, 0, 240, 20},
                                         m_modelo == ModeloOrdem::Ordem
                                             ? QStringLiteral("Ordem de Compra ") + numero
                                             : QStringLiteral("Ordem de Compra Nº ") + numero));
    titulo.setFont(arial(13, true));
    titulo.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        const char *rotulo;
        const char *campo;
    } linhas[] = {{"Empresa:", "fornecedor"},
                  {"Endereço:", "enderecoempresa"},
                  {"Município:", "cidadeempresa"},
                  {"Fone/Fax:", "fonefax"},
                  {"CNPJ / I.E.", "cnpj_inscricao"}};
    // Five lines of 14 from 26 end at 96, above the rule at 106. A sixth would reach 110 and cross
    // it, so a new line needs the rule and the band height of 112 moved too.
    double y = 26;
    int n = 0;
    for (const auto &l : linhas) {
        ++n;
        b.add(rotulo(QStringLiteral("ppLabelEmpresa%1").arg(n), {130, y, 80, kLinha}, QString::fromUtf8(l.rotulo)));
        b.add(ReportElement::field(QStringLiteral("ppDBTextEmpresa%1").arg(n), {212, y, kLargura - 212, kLinha},
                                   QString::fromUtf8(l.campo)));
        y += kLinha;
    }
    b.add(ReportElement::line(QStringLiteral("ppLine1"), {0, 106}, {kLargura, 106}, 1.5));
}

void RelatorioOrdem::cabecalhoOrdem()
{
    // The same key serves ppGroup1 and ppGroup2; two groups are used so that the justification can
    // be switched off without touching the order's data.
    const QString chave = QStringLiteral("id_ordem_compra_gado");
    ReportGroup &ordem = m_report->addGroup(QStringLiteral("ppGroup1"), chave);
    ReportBand &b = ordem.header();
    // Two columns of label and value.
    const auto par = [&b](const QString &comp, double x, double y, double largRotulo, double largValor,
                          const char *texto, ComputeFunction valor, const QString &mascara = QString()) {
        b.add(rotulo(QStringLiteral("ppLabel") + comp, {x, y, largRotulo, kLinha}, QString::fromUtf8(texto)));
        // The value is a function run during layout on the current row, not a text fixed now. This
        // lets one helper serve single columns, code and name pairs, and the joined city.
        b.add(ReportElement::computed(QStringLiteral("ppDBText") + comp, {x + largRotulo + 2, y, largValor, kLinha},
                                      std::move(valor), mascara));
    };
    // The returned function keeps just the pointer to the name and runs after this method has
    // ended. It must be given string literals, which live as long as the program.
    const auto campo = [](const char *c) {
        return [c](const ReportContext &ctx) { return ctx.value(QString::fromUtf8(c)); };
    };
    // Joins code and name with a dash, for instance 00000012 - Silva. If one is missing the other
    // stands alone, so no loose dash prints, and an order without an adviser or a carrier shows an
    // empty value.
    const auto codigoNome = [](const char *codigo, const char *nome) {
        return [codigo, nome](const ReportContext &ctx) -> QVariant {
            const QString cod = ctx.value(QString::fromUtf8(codigo)).toString();
            const QString nom = ctx.value(QString::fromUtf8(nome)).toString();
            if (cod.isEmpty())
                return nom;
            return nom.isEmpty() ? cod : cod + QStringLiteral(" - ") + nom;
        };
    };
    const double e = 0, d = 400;          // left and right columns
    const double re = 78, rd = 92;        // their label widths
    // With these numbers the left values are 310 wide, from 80 to 390, and the right ones 251
    // wide, from 494 to the page edge at 745.
    const double ve = d - e - re - 12, vd = kLargura - d - rd - 2;
    double y = 4;
    par(QStringLiteral("Emissao"), e, y, re, ve, "Emissão:", campo("data_emissao"), QStringLiteral("DD/MM/YYYY"));
    par(QStringLiteral("Transportadora"), d, y, rd, vd, "Transportadora:",
        codigoNome("sequencial_transportadora", "razao_transportadora"));
    y += kLinha;
    par(QStringLiteral("Assessor"), e, y, re, ve, "Assessor:", codigoNome("id_entidade_acessor", "nome_assessor"));
    par(QStringLiteral("Veiculos"), d, y, rd, vd, "Qtde. Veículos:", campo("quantidade_caminhao"));
    y += kLinha;
    par(QStringLiteral("Pecuarista"), e, y, re, ve, "Pecuarista:",
        codigoNome("id_entidade_proprietario", "nome_pecuarista"));
    par(QStringLiteral("Frete"), d, y, rd, vd, "Frete:", campo("tipofrete"));
    y += kLinha;
    par(QStringLiteral("Propriedade"), e, y, re, ve, "Propriedade:",
        codigoNome("id_propriedade_rural", "descricao_propriedade_rural"));
    par(QStringLiteral("KmTotal"), d, y, rd, vd, "KM Total:", campo("km_frete"), kNumero);
    y += kLinha;
    par(QStringLiteral("Endereco"), e, y, re, ve, "Endereço:", campo("endereco"));
    // The state comes from the same optional city row, so the dash is added only when there is
    // one.
    par(QStringLiteral("Cidade"), d, y, rd, vd, "Cidade:", [](const ReportContext &ctx) -> QVariant {
        const QString cidade = ctx.value(QStringLiteral("descricao_cidade")).toString();
        const QString uf = ctx.value(QStringLiteral("uf")).toString();
        return uf.isEmpty() ? cidade : cidade + QStringLiteral(" - ") + uf;
    });
    y += kLinha;
    par(QStringLiteral("Cnpj"), e, y, re, ve, "CNPJ:", campo("cpf_cnpj"));
    par(QStringLiteral("Ie"), d, y, rd, vd, "I.E.:", campo("inscricao_produtor"));
    y += kLinha;
    par(QStringLiteral("Cep"), e, y, re, ve, "Cep:", campo("cep"));
    par(QStringLiteral("Fone"), d, y, rd, vd, "Fone:", campo("fone"));
    y += kLinha;
    par(QStringLiteral("Fax"), e, y, re, ve, "Fax:", campo("fax"));
    par(QStringLiteral("Peso"), d, y, rd, vd, "Peso:", campo("tipopeso"));
    // Eight lines have been placed from y = 4, the last at 102; with the gap of 8 the boxes start
    // at 124.
    y += kLinha + 8;

    // The two observation boxes, side by side, growing with their texts.
    const double meia = (kLargura - 8) / 2;
    // Each box is (745 - 8) / 2 = 368.5 wide; the second starts at 376.5 and ends exactly at 745.
    const struct {
        const char *titulo;
        const char *campo;
        double x;
    } caixas[] = {{"Observações Gerais", "observacao", 0}, {"Observações Recebimento", "observacao_recebimento", meia + 8}};
    int n = 0;
    for (const auto &c : caixas) {
        ++n;
        b.add(rotulo(QStringLiteral("ppLabelObservacao%1").arg(n), {c.x, y, meia, kLinha}, QString::fromUtf8(c.titulo)));
        ReportElement &memo = b.add(ReportElement::memoField(QStringLiteral("ppDBMemo%1").arg(n),
                                                             {c.x, y + kLinha + 2, meia, 44},
                                                             QString::fromUtf8(c.campo)));
        memo.setBorders(Border::All);
        memo.setAutoStretch(true);
    }
    // Set last, since it depends on the y reached above: 124 + 14 + 2 + 44 + 6 = 190. A line added
    // to the columns above is thus counted by itself.
    b.setHeight(y + kLinha + 2 + 44 + 6);

    // The approval attachment's box for prices above the table's tolerance,
    // only when the order has a justification.
    ReportGroup &justificativa = m_report->addGroup(QStringLiteral("ppGroup2"), chave);
    ReportBand &j = justificativa.header();
    // Zero marks the box as absent. Only the branch below gives it a height, and that height
    // decides at the end whether the band is enabled.
    j.setHeight(0);
    // A justification made of blanks counts as none, and so does the null of an order without
    // items.
    if (m_modelo == ModeloOrdem::Anexo
        && !m_dados.campo(QStringLiteral("justificativa_acima_tabela")).toString().trimmed().isEmpty()) {
        j.add(rotulo(QStringLiteral("ppLabelJustificativa"), {0, 2, kLargura, kLinha},
                     QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços")));
        ReportElement &memo = j.add(ReportElement::memoField(QStringLiteral("ppDBMemoJustificativa"),
                                                             {0, kLinha + 4, kLargura, 30},
                                                             QStringLiteral("justificativa_acima_tabela")));
        memo.setBorders(Border::All);
        memo.setAutoStretch(true);
        // Makes the height 54: the label, four units, the memo's 30 and a gap of 6.
        j.setHeight(kLinha + 4 + 30 + 6);
    }
    j.setEnabled(j.height() > 0);
}

// Adds the innermost group and the detail band, one line per item. Its footer holds the totals, so
// they print straight after the last item and before the footers of the blocks.
void RelatorioOrdem::itens()
{
    // The widths add up to the page: 230 + 90 + 100 + 100 + 100 + 125 = 745. Widening one column
    // means narrowing another, or the last would run past the margin.
    const std::vector<Coluna> ordem = {{"Espécie do Gado", "descricao_especie", 230, nullptr},
                                       {"Quantidade", "quantidade", 90, "#,##0.00"},
                                       {"Média de Peso", "peso_medio", 100, "#,##0.00"},
                                       {"Valor Pauta", "valor_pauta", 100, "#,##0.00"},
                                       {"Valor Arroba", "valor_arroba", 100, "#,##0.00"},
                                       {"Valor Item", "valoritem", 125, "#,##0.00"}};
    // Also 745 in all. It leaves out the Valor Pauta column and adds the table price and
    // tolerance, so an approver can compare them with the negotiated price of the same item.
    const std::vector<Coluna> anexo = {{"Espécie do Gado", "descricao_especie", 200, nullptr},
                                       {"Quantidade", "quantidade", 75, "#,##0.00"},
                                       {"Média de Peso", "peso_medio", 85, "#,##0.00"},
                                       {"Valor Unitário", "valor_arroba", 90, "#,##0.00"},
                                       {"Valor Item", "valoritem", 110, "#,##0.00"},
                                       {"Valor Tabela", "valor_tabela_preco", 90, "#,##0.00"},
                                       {"Tolerância", "valor_tabela_tolerancia", 95, "#,##0.00"}};
    const auto &cols = m_modelo == ModeloOrdem::Ordem ? ordem : anexo;
    ReportGroup &grupo = m_report->addGroup(QStringLiteral("ppGroup3"), QStringLiteral("id_ordem_compra_gado"));
    // The column titles appear again when the items run on to another page.
    grupo.setReprintHeaderOnNewPage(true);
    ReportBand &detalhe = m_report->addBand(BandKind::Detail, kLinha + 2, QStringLiteral("ppDetailBand1"));
    // Must hold what colunas places in it: titles from 4 to 18 and the line at 19, within 22.
    grupo.header().setHeight(kLinha + 8);
    colunas(grupo.header(), 4, detalhe, cols, QStringLiteral("ppItem"));

    // Totals: heads under the quantity, the order's value under the item value.
    ReportBand &totais = grupo.footer();
    totais.setHeight(kLinha + 8);
    totais.add(ReportElement::line(QStringLiteral("ppLineTotais"), {0, 2}, {kLargura, 2}));
    totais.add(rotulo(QStringLiteral("ppLabelTotais"), {2, 5, 120, kLinha}, QStringLiteral("Totais")));
    // Walks the same widths as colunas, so each total lands under its column in either model: the
    // quantity total starts at 232 in the order and at 202 in the attachment.
    double x = 0;
    for (const Coluna &c : cols) {
        const QString campo = QString::fromUtf8(c.campo);
        // Totals are not summed here. The query repeats them on each row, so whichever row is
        // current in the footer gives the right figure; columns without a total get null and are
        // passed over.
        const char *total = campo == QLatin1String("quantidade") ? "quantidade_cabecas"
                            : campo == QLatin1String("valoritem") ? "valor_total" : nullptr;
        if (total) {
            ReportElement &t = totais.add(ReportElement::field(QStringLiteral("ppDBTextTotal_") + campo,
                                                               {x + 2, 5, c.largura - 4, kLinha},
                                                               QString::fromUtf8(total), kNumero));
            t.setFont(arial(8, true));
            t.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        x += c.largura;
    }
}

// Creates the sub-reports, then one group for each, whose footer carries it. The sub-reports are
// kept in members because the footers refer to them by address until layout is done.
void RelatorioOrdem::blocos()
{
    const QString chave = QStringLiteral("id_ordem_compra_gado");
    // Innermost footers print first: advances, then (attachment only)
    // negotiated prices, then payment terms.
    m_adiantamentos = bloco(QStringLiteral("ppSubAdiantamentos"), m_dados.Q_RelatorioAdiantamento,
                            QStringLiteral("Adiantamentos"),
                            {{"Data", "data_pagamento", 75, "DD/MM/YYYY"},
                             {"Tipo", "tipo", 85, nullptr},
                             {"Favorecido", "favorecido", 195, nullptr},
                             {"Banco", "nome_banco", 150, nullptr},
                             {"Agência", "agencia", 60, nullptr},
                             {"Conta Corrente", "conta_corrente", 90, nullptr},
                             {"Valor", "valor", 90, "#,##0.00"}});
    // This band belongs to the sub-report, so it prints once after the last advance and not at the
    // end of the order.
    ReportBand &soma = m_adiantamentos->addBand(BandKind::Summary, kLinha + 6, QStringLiteral("ppSubAdiantamentosTotal"));
    soma.add(rotulo(QStringLiteral("ppLabelTotalAdiantamento"), {kLargura - 300, 3, 200, kLinha},
                    QStringLiteral("Total Adiantamento")));
    // Adds up valor over the advances read, whatever their deduzir value. It runs from 657 to 743,
    // the same span as the Valor column, whose left edge is 655; a change to that column's width
    // has to be repeated here.
    ReportElement &total = soma.add(ReportElement::computed(
        QStringLiteral("ppDBCalcTotalAdiantamento"), {kLargura - 90 + 2, 3, 86, kLinha},
        [](const ReportContext &c) { return c.sum(QStringLiteral("valor")); }, kNumero));
    total.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total.setFont(arial(8, true));

    // Wraps a sub-report in a group of its own. The order of the calls matters: a group added
    // later lies further inside, and its footer prints earlier.
    const auto rodapeCom = [&](const char *grupo, const char *banda, const Report &filho, const DataSource &dados) {
        ReportGroup &g = m_report->addGroup(QString::fromUtf8(grupo), chave);
        // The group exists for its footer alone, so its header takes no room.
        g.header().setHeight(0);
        g.header().setEnabled(false);
        ReportBand &b = g.footer();
        b.setHeight(40);
        b.add(ReportElement::subReport(QString::fromUtf8(banda) + QStringLiteral("Sub"), {0, 4, kLargura, 30}, &filho));
        // A block without rows is left out as a whole, so no title stands over an empty grid. The
        // count is taken now, which is why the data must be loaded before the report is built.
        b.setEnabled(dados.rowCount() > 0);
        return &b;
    };

    if (m_modelo == ModeloOrdem::Anexo) {
        // The label carries the minimum term and is the same on each row, so the first is enough.
        // The plain title keeps the code from reading row 0 of an empty table; the block is not
        // printed in that case.
        const QString titulo = m_dados.QNegociacaoEspecie.rowCount() > 0
                                   ? m_dados.QNegociacaoEspecie.value(0, QStringLiteral("label_precos_negociados")).toString()
                                   : QStringLiteral("Preços Negociados");
        m_negociacao = bloco(QStringLiteral("ppSubNegociacao"), m_dados.QNegociacaoEspecie, titulo,
                             {{"Espécie", "id_especie_gado", 70, nullptr},
                              {"Descrição", "descricao", 255, nullptr},
                              {"Valor Tabela", "valor_tabela", 140, "#,##0.00"},
                              {"Valor Negociado", "valor_negociado", 140, "#,##0.00"},
                              {"Tolerância", "valor_margem_negociacao", 140, "#,##0.00"}});
        // Código, Descrição, Data and Percentual are the quoted aliases of the payment query and
        // must keep that spelling. The widths again add up to 745.
        m_formas = bloco(QStringLiteral("ppSubFormasPagamento"), m_dados.Q_Forma_Pagamento,
                         QStringLiteral("Formas de Pagamento"),
                         {{"Código", "Código", 70, nullptr},
                          {"Descrição", "Descrição", 215, nullptr},
                          {"Espécie", "especie_titulo", 150, nullptr},
                          {"Vencimento Prev.", "Data", 100, "DD/MM/YYYY"},
                          {"Valor Parcela", "valor_parcela", 110, "#,##0.00"},
                          {"Percentual", "Percentual", 100, "0.00 %"}});
        // The outermost (payment terms) first: it prints last.
        rodapeCom("ppGroup4", "ppGroupFooterBand3", *m_formas, m_dados.Q_Forma_Pagamento);
        // Added after the payment terms and before the advances, so it prints between them.
        rodapeCom("ppGroup5", "ppGroupFooterBand2", *m_negociacao, m_dados.QNegociacaoEspecie);
    }
    // Added in both models. In the attachment the footers then follow as totals, advances,
    // negotiated prices and payment terms.
    rodapeCom("ppGroup6", "ppGroupFooterBand1", *m_adiantamentos, m_dados.Q_RelatorioAdiantamento);
}

// Adds the closing summary, which prints once after all group footers, and the page footer, which
// repeats on each page.
void RelatorioOrdem::rodape()
{
    // The acceptance terms close the order.
    const QString termo = m_dados.campo(QStringLiteral("termo_de_aceite")).toString();
    ReportBand &resumo = m_report->addBand(BandKind::Summary, 40, QStringLiteral("ppSummaryBand1"));
    // The text is passed as a fixed memo rather than a field, so it does not depend on which row
    // is current at the end. Auto stretch lets long terms grow beyond the 24 units given here.
    ReportElement &memo = resumo.add(ReportElement::memo(QStringLiteral("ppMemoTermo"), {0, 8, kLargura, 24}, termo));
    memo.setAutoStretch(true);
    memo.setWordWrap(true);
    // A company without a parameter row, or with blank terms, gets no summary band and so no empty
    // space at the end.
    resumo.setEnabled(!termo.trimmed().isEmpty());

    ReportBand &b = m_report->addBand(BandKind::PageFooter, 22, QStringLiteral("ppFooterBand1"));
    b.add(ReportElement::line(QStringLiteral("ppLineRodape"), {0, 2}, {kLargura, 2}));
    // The font is set before the element is moved into the band. The pointer returned is to the
    // stored element, so a mask or an alignment set later acts on what is printed.
    const auto pequeno = [&b](ReportElement e) {
        e.setFont(arial(7));
        return &b.add(std::move(e));
    };
    // The footer's parts share one line: 0 to 150, 180 to 290, 415 to 465, 467 to 557 and 565 to
    // 745. A longer text has only the gap to its neighbour to grow into.
    pequeno(ReportElement::label(QStringLiteral("ppLabelProduto"), {0, 6, 150, 12},
                                 m_modelo == ModeloOrdem::Ordem ? QStringLiteral("CORVANTA Software")
                                                                : QStringLiteral("Corvanta SOFTWARE")));
    // The page count is known only once the pages are laid out, so this is a system element filled
    // in then, not a text built here.
    pequeno(ReportElement::system(QStringLiteral("ppSystemVariablePagina"), {180, 6, 110, 12},
                                  SystemData::PageNumberOfCount, QStringLiteral("Página: ")));
    pequeno(ReportElement::label(QStringLiteral("ppLabelEmissao"), {kLargura - 330, 6, 50, 12}, QStringLiteral("Emissão")));
    ReportElement *quando = pequeno(ReportElement::system(QStringLiteral("ppSystemVariableData"),
                                                          {kLargura - 278, 6, 90, 12}, SystemData::PrintDateTime));
    quando->setMask(QStringLiteral("MM/DD/YYYY HH:NN"));
    // The user comes from the database session through the order's query, so it is whoever loaded
    // the data and is empty for an order without items.
    ReportElement *usuario = pequeno(ReportElement::label(QStringLiteral("ppLabelUsuario"), {kLargura - 180, 6, 180, 12},
                                                          m_dados.campo(QStringLiteral("usuario")).toString()));
    usuario->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

} // namespace purchase_orders
