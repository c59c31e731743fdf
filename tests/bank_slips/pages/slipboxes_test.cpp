// Every text of a slip page inside its box, read from the laid-out page
// model: within its band, within its column, and small enough for its
// rectangle in the type it prints in; instructions that do not fit even in
// the smallest type are told apart. Long names, addresses and instructions
// of every bank and layout.

#include "banklogo.h"
#include "slipoutput.h"
#include "slippage.h"
#include "slipsamples.h"

#include "platform/report/reportdocument.h"
#include "platform/report/reportpainter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

namespace bank_slips::test {
namespace {

using platform::report::LayoutItem;
using platform::report::ReportDocument;

// A fixed processing date, so the pages do not change with the day the tests run.
const QDate kHoje(2024, 4, 2);

// Fonts measured at the report's 96 units per inch.
const QPaintDevice *a96()
{
    // A font sized in points is measured at the resolution of its device, so the image carries it:
    // 96 / 0.0254 rounds to 3780 dots per metre. Being static, it is built once and the returned
    // pointer stays valid.
    static const QImage i = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(96 / 0.0254));
        img.setDotsPerMeterY(qRound(96 / 0.0254));
        return img;
    }();
    return &i;
}

double tamanho(const QFont &f)
{
    // pixelSize() is -1 for a font set in points; that size is converted, 12 points giving 12 * 96
    // / 72 = 16 units.
    return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96 / 72;
}

// Overwrites the sample's texts with long ones and leaves its bank data alone. It has to run
// before a case's own adjustment, which may clear or switch off what is set here.
void alongar(TbsTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Frigorífico Boa Vista Indústria e Comércio de Carnes e Derivados do Tocantins Ltda");
    t.Cedente.EnderecoCedente = QStringLiteral(
        "Rodovia BR 153, quilômetro 1.234, margem direita, Lote 17 da Gleba Santa Luzia - Zona Rural - Araguaína/TO - "
        "CEP 77800-000");
    t.Cedente.Endereco.Rua = QStringLiteral("Rodovia BR 153, quilômetro 1.234, margem direita, Lote 17 da Gleba");
    t.Cedente.Endereco.Complemento = QStringLiteral("Zona Rural, Araguaína, Tocantins, Brasil - CEP 77800-000 - Caixa Postal 1234");
    t.Sacado.Nome = QStringLiteral("Açougue e Casa de Carnes Central de Gurupi e Região Sul do Tocantins Comércio Varejista");
    t.Sacado.Endereco.Rua = QStringLiteral("Avenida Governador José Wilson Siqueira Campos, esquina com a Rua 7");
    t.Sacado.Endereco.Complemento = QStringLiteral("Galpão 2, fundos, Setor Industrial Norte");
    t.Sacado.Endereco.Bairro = QStringLiteral("Setor Industrial Norte Expansão");
    t.Sacado.Endereco.Cidade = QStringLiteral("Gurupi");
    t.SacadoAvalista.Nome = QStringLiteral("Cooperativa Agroindustrial dos Produtores Rurais do Norte do Tocantins");
    t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
    t.SacadoAvalista.NumeroCPFCGC = QStringLiteral("11222333000181");
    t.LocalPagamento = QStringLiteral("Pagável em qualquer banco ou casa lotérica até o vencimento; após, somente no banco emissor");
    t.NumeroDocumento = QStringLiteral("NF-000123456789/2024");
    t.GeraObsevacaoPadraoVariaveis = 1;
    // Counted from the sample's due date, so that date must already be set.
    t.DataProtesto = t.DataVencimento.addDays(10);
    t.ValorAbatimento = Currency::fromString(u"12.34");
    t.ValorDesconto = Currency::fromString(u"5.00");
    t.ValorMoraJuros = Currency::fromString(u"0.41");
    t.Instrucoes = QStringList{
        QStringLiteral("Não receber após 30 dias do vencimento. Após o vencimento cobrar multa de 2% e juros de mora de 1% ao mês."),
        QStringLiteral("Título sujeito a protesto em cartório após 10 dias corridos do vencimento."),
        QStringLiteral("Em caso de dúvidas, procure o setor de contas a receber pelo telefone (63) 3411-0000."),
    };
    // Both optional bands are switched on here; callers then turn one off, since all four do not
    // fit on one page.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
}

// The rectangle of each band on the page: one after the other from the top
// margin, the disabled ones left out.
QHash<QString, QRectF> areasDasBandas(const SlipPage &page)
{
    // Rebuilds the positions from the band heights, so the margins 38 and 19 and the width 718
    // have to match the layout's. A first band 100 high puts the next at 119; a disabled band
    // takes no height and gets no entry.
    QHash<QString, QRectF> areas;
    double topo = 19;
    for (const auto &b : page.report().bands()) {
        if (!b.isEnabled())
            continue;
        areas.insert(b.name(), QRectF(38, topo, 718, b.height()));
        topo += b.height();
    }
    return areas;
}

// What is wrong with the page's texts, one line per fault.
QStringList faltas(const SlipPage &page, const ReportDocument &doc)
{
    // Collects the faults instead of asserting, so one run names all those of a page. An empty
    // list means that each text fits.
    QStringList erros;
    const QHash<QString, QRectF> areas = areasDasBandas(page);
    // Half a unit of play for rounding, and a little more so that exactly half still passes.
    constexpr double folga = 0.51;
    for (const LayoutItem &item : doc.pages.value(0).items) {
        // Custom items are held to the band and column checks only; they carry no text to measure
        // and drop out further down.
        if (item.kind != LayoutItem::Kind::Text && item.kind != LayoutItem::Kind::Custom)
            continue;
        if (item.kind == LayoutItem::Kind::Text && item.text.isEmpty())
            continue;
        // An item whose band has no entry gets an empty rectangle and is therefore reported as
        // leaving its band, not passed over.
        const QRectF banda = areas.value(item.band);
        const QRectF &r = item.rect;
        // Items without an element name are reported by their text.
        const QString nome = item.element.isEmpty() ? QStringLiteral("\"%1\"").arg(item.text) : item.element;
        if (!banda.adjusted(-folga, -folga, folga, folga).contains(r))
            erros << QStringLiteral("%1 leaves its band %2").arg(nome, item.band);
        // The two columns of the boxes between the header and the foot.
        const double y0 = r.top() - banda.top(), y1 = r.bottom() - banda.top();
        // Only items lying wholly between 34 and 312 from the band's top are held to the columns;
        // the delivery receipt is exempt.
        if (item.band != QLatin1String(Bandas::ComprovanteEntrega) && y0 >= 34 - folga && y1 <= 312 + folga) {
            // The border lies at 578. An item from 500 to 600 crosses it, while one that ends or
            // begins there does not.
            const double coluna = 38 + 540;
            if (r.left() < coluna - folga && r.right() > coluna + folga)
                erros << QStringLiteral("%1 crosses into the right column").arg(nome);
        }
        if (item.kind != LayoutItem::Kind::Text)
            continue;
        const QFontMetricsF m(item.font, a96());
        if (item.flags & Qt::TextWordWrap) {
            // The height is left practically open so that the result tells how much the text
            // needs. The width can still be exceeded, because wrapping breaks between words and a
            // single long word sticks out.
            const QRectF b = m.boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::TextWordWrap, item.text);
            if (b.height() > r.height() + folga || b.width() > r.width() + folga)
                erros << QStringLiteral("%1 wraps to %2 x %3 in %4 x %5")
                             .arg(nome).arg(b.width()).arg(b.height()).arg(r.width()).arg(r.height());
        } else {
            // Text that does not wrap keeps its own line breaks, so each line is measured alone.
            for (const QString &linha : item.text.split(u'\n'))
                if (m.horizontalAdvance(linha) > r.width() + folga)
                    erros << QStringLiteral("%1 is %2 wide in %3").arg(nome).arg(m.horizontalAdvance(linha)).arg(r.width());
        }
        // 7 units is the smallest type allowed on the page. Without this check, shrinking a text
        // until it fits would always pass.
        if (tamanho(item.font) < 7 - 0.01)
            erros << QStringLiteral("%1 prints at %2 units").arg(nome).arg(tamanho(item.font));
    }
    return erros;
}

// A bank and the change that brings out one of its variants.
struct Caso
{
    QString banco;
    std::function<void(TbsTitulo &)> ajuste;
};

// Each known bank once as it is, then the variants: the unregistered title of bank 399, which
// takes another layout, and titles with a correspondent bank.
QList<Caso> casos()
{
    QList<Caso> c;
    for (const QString &banco : codigosBancos())
        c.append({banco, [](TbsTitulo &) {}});
    c.append({QStringLiteral("399"), [](TbsTitulo &t) { t.CobrancaRegistrada = 0; t.DataJuliana = "1234"; }});
    c.append({QStringLiteral("237"), [](TbsTitulo &t) { t.Cedente.ContaBancaria.BancoCorrespondente = "707"; }});
    c.append({QStringLiteral("399"), [](TbsTitulo &t) {
                  t.Cedente.ContaBancaria.BancoCorrespondente = "637";
                  // Takes effect only because the adjustment runs after alongar, which fills this
                  // address.
                  t.Cedente.EnderecoCedente.clear();
              }});
    c.append({QStringLiteral("341"), [](TbsTitulo &t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; }});
    return c;
}

TEST(SlipBoxes, every_text_of_every_layout_stays_in_its_box)
{
    // (the four bands together are taller than an A4 page: the delivery
    // receipt and the registration card are checked one at a time)
    QList<std::pair<Caso, bool>> paginas;
    // Each case is laid out twice, once with each optional band.
    for (const Caso &c : casos())
        paginas << std::pair{c, true} << std::pair{c, false};
    for (const auto &[c, entrega] : paginas) {
        SCOPED_TRACE(c.banco.toStdString() + (entrega ? " with the delivery receipt" : " with the registration card"));
        SlipSample s = amostra(c.banco);
        alongar(s.titulo);
        c.ajuste(s.titulo);
        // Set last, so the pair decides which band prints whatever alongar or the case chose.
        s.titulo.ImprimeComprovanteEntrega = entrega ? aSim : aNao;
        s.titulo.ImprimeFichaRegistro = entrega ? tNao : tSim;
        // Asked for after all the changes, since they can alter the layout.
        const SlipLayout layout = layoutDoTitulo(s.titulo);
        // The page supplies the band heights and the document the item positions, so both must
        // come from the same title, layout and date.
        const auto page = montarBoleto(s.titulo, layout, kHoje);
        const ReportDocument doc = paginasDoBoleto(s.titulo, layout, kHoje);
        // faltas looks at the first page only; a text pushed onto a second one would go unseen.
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList erros = faltas(*page, doc);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        // The bar code clear of the 5 mm at the paper's foot that printers
        // leave blank.
        const auto &itens = doc.pages.value(0).items;
        const auto barras = std::find_if(itens.begin(), itens.end(), [](const LayoutItem &i) {
            return i.element == QLatin1String("imgCodigoBarras3");
        });
        // Stops here if the bars are missing, as the next line reads through the iterator.
        ASSERT_NE(barras, itens.end());
        // 297 mm at 96 units per inch are 1122.5 and 5 mm are 18.9, so the bars must end by
        // 1103.6.
        EXPECT_LE(barras->rect.bottom(), 1122.5 - 18.9);
    }
}

TEST(SlipBoxes, the_default_slips_keep_their_type_sizes)
{
    // Short values print in the layout's own sizes: nothing shrinks that fits.
    SlipSample s = amostra(QStringLiteral("237"));
    // The counterpart of the test above: a layout that shrank all its texts would pass there and
    // fail here.
    const auto page = montarBoleto(s.titulo, SlipLayout::Boleto, kHoje);
    EXPECT_EQ(page->element(QStringLiteral("txtSacadoNome3")).font().pixelSize(), 11);
    EXPECT_EQ(page->element(QStringLiteral("txtInstrucoes3")).font().pixelSize(), 9);
    EXPECT_EQ(page->element(QStringLiteral("lblNomeCedente3")).font().pixelSize(), 8);
    EXPECT_TRUE(faltas(*page, paginasDoBoleto(s.titulo, SlipLayout::Boleto, kHoje)).isEmpty());
}

TEST(SlipBoxes, marks_set_their_bank_name_in_a_type_that_fits)
{
    for (const QString &nome : {QStringLiteral("Banco Indusval S. A. - Voiter"), QStringLiteral("BANCO INDUSTRIAL DO BRASIL"),
                                QStringLiteral("Banco Real ABN AMRO"), QStringLiteral("HSBC")}) {
        // A usual mark, a very narrow one and a lower one. The name has 6 units less than the
        // width and 10 less than the height, so the narrow mark leaves it 34 x 20.
        for (const QRectF &r : {QRectF(0, 2, 148, 30), QRectF(0, 2, 40, 30), QRectF(0, 2, 148, 26)}) {
            SCOPED_TRACE(nome.toStdString());
            const QFont f = fonteMarca(nome, r);
            const QFontMetricsF m(f, a96());
            const QRectF b = m.boundingRect(QRectF(0, 0, r.width() - 6, 1e6), Qt::TextWordWrap, nome);
            EXPECT_LE(b.height(), r.height() - 10 + 0.51);
            EXPECT_LE(b.width(), r.width() - 6 + 0.51);
            // Marks may go down to 5 units, below the 7 required of the page's texts.
            EXPECT_GE(tamanho(f), 5);
        }
    }
}

// Instructions that do not fit even in the smallest type are left off the
// page and told apart; the caller still receives every line.
TEST(SlipBoxes, instructions_beyond_the_box_are_told_apart)
{
    SlipSample s = amostra(QStringLiteral("341"));
    QStringList linhas;
    // Thirty numbered lines, enough to overflow the box; the numbers make a lost or swapped line
    // visible.
    for (int i = 1; i <= 30; ++i)
        linhas << QStringLiteral("Instrução %1 ao banco: cobrar juros de mora de 1% ao mês a partir do vencimento").arg(i);
    s.titulo.Instrucoes = linhas;
    const auto page = montarBoleto(s.titulo, SlipLayout::Boleto, kHoje);
    EXPECT_EQ(page->instrucoes(), linhas);
    const QStringList fora = page->instrucoesNaoImpressas();
    ASSERT_FALSE(fora.isEmpty());
    // Some lines must print and some must not, otherwise the comparison below would prove nothing
    // about where the cut falls.
    ASSERT_LT(fora.size(), linhas.size());
    // What printed and what did not make up the lines, in order.
    EXPECT_EQ(page->text(QStringLiteral("txtInstrucoes")).split(u'\n') + fora, linhas);
    // Lines are dropped only once the type has reached its smallest size.
    EXPECT_NEAR(tamanho(page->element(QStringLiteral("txtInstrucoes")).font()), 7, 0.01);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList mensagens, naoImpressas;
    // The same split has to reach the caller of the PDF: mensagens receives all thirty lines,
    // naoImpressas only those left off.
    GerarPDF(s.titulo, QString(), QString(), mensagens, naoImpressas, dir.path());
    EXPECT_EQ(mensagens, linhas);
    EXPECT_EQ(naoImpressas, fora);

    // A few lines more than the type of the layout holds only shrink.
    s.titulo.Instrucoes = linhas.mid(0, 11);
    // Eleven lines still print in full, in a type below the 9 units that short instructions keep.
    const auto menor = montarBoleto(s.titulo, SlipLayout::Boleto, kHoje);
    EXPECT_TRUE(menor->instrucoesNaoImpressas().isEmpty());
    EXPECT_LT(tamanho(menor->element(QStringLiteral("txtInstrucoes")).font()), 9);
}

// The reference pictures kept with the tests
// (tests/fixtures/bank_slips/pages/caixas_*.png) are these pages; with
// XARVO_SLIP_PNG_DIR set, they are written there again to be looked at.
TEST(SlipBoxes, reference_pictures_of_long_values)
{
    // Unset or empty, nothing is written, but the pages are still laid out, painted and checked
    // for size.
    const QString pasta = qEnvironmentVariable("XARVO_SLIP_PNG_DIR");
    const auto semRegistro = [](TbsTitulo &t) {
        t.CobrancaRegistrada = 0;
        t.DataJuliana = "1234";
    };
    // Swaps the delivery receipt that alongar switched on for the registration card, keeping the
    // slip on one page.
    const auto comFicha = [](TbsTitulo &t) {
        t.ImprimeComprovanteEntrega = aNao;
        t.ImprimeFichaRegistro = tSim;
    };
    struct Referencia
    {
        const char *arquivo;
        Caso caso;
    };
    const QList<Referencia> referencias = {
        {"caixas_341", {QStringLiteral("341"), [](TbsTitulo &) {}}},
        {"caixas_399_sem_registro", {QStringLiteral("399"), semRegistro}},
        {"caixas_001", {QStringLiteral("001"), comFicha}},
        {"caixas_104_ficha", {QStringLiteral("104"), comFicha}},
        {"caixas_399_sem_registro_ficha", {QStringLiteral("399"), [=](TbsTitulo &t) {
                                               semRegistro(t);
                                               comFicha(t);
                                           }}},
    };
    for (const Referencia &r : referencias) {
        SCOPED_TRACE(r.arquivo);
        SlipSample s = amostra(r.caso.banco);
        alongar(s.titulo);
        // alongar switched on both optional bands. The card goes off before the adjustment, so
        // that comFicha can put it back and take the receipt away.
        s.titulo.ImprimeFichaRegistro = tNao;
        r.caso.ajuste(s.titulo);
        const ReportDocument doc = paginasDoBoleto(s.titulo, layoutDoTitulo(s.titulo), kHoje);
        ASSERT_EQ(doc.pageCount(), 1);
        const QImage imagem = platform::report::ReportPainter::renderPage(doc, 0, 96);
        // An A4 page, 210 x 297 mm, is 793.7 x 1122.5 units and rounds to this at 96 dots per
        // inch. Only the size is compared here, not the picture's content.
        EXPECT_EQ(imagem.size(), QSize(794, 1123));
        if (!pasta.isEmpty())
            imagem.save(pasta + u'/' + QLatin1String(r.arquivo) + QStringLiteral(".png"));
    }
}

} // namespace
} // namespace bank_slips::test
