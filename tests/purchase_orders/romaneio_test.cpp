// The slaughter ticket of a lot on the demo slaughter floor of a fresh
// database: written to PDF and read back with pdftotext, its figures checked
// against the rows they come from, every text inside its box, the cases of
// a lot without farm weight, a company that does not group its negotiation
// and a live-weight order, and the preview it opens.
#include "editor/U_OrdemCompraDetalheRomaneioAbate.h"

#include "database.h"
#include "framework/print/tf_preview.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/layoutitem.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reportpainter.h"

#include "operatorsession.h"
#include "qtestapp.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::db::Session;
using platform::report::LayoutItem;
using platform::report::ReportDocument;

namespace {

// Expected amounts are compared with the ticket as text, so both sides have to carry the same
// grouping and the same two decimals; a difference that disappears in that rounding does not fail
// a test.
QString moeda(double v)
{
    return platform::db::formatDisplay(v, QStringLiteral("#,##0.00"));
}

// Needs the pdftotext program on the path. The final "-" sends the text to standard output, and
// -layout keeps columns side by side as on the page. The checks are EXPECT because a function that
// returns a value cannot use ASSERT, so after a failure the caller still gets whatever was read,
// possibly an empty string.
QString pdfTexto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Font metrics depend on the resolution of the device they are made for. This one-pixel image
// fixes it at 96 dots per inch (96 / 0.0254 rounds to 3780 dots per metre), so the measurements do
// not vary with the screen the test runs on.
const QPaintDevice *a96()
{
    // Static, because callers keep the returned pointer after the function ends.
    static const QImage i = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(96 / 0.0254));
        img.setDotsPerMeterY(qRound(96 / 0.0254));
        return img;
    }();
    return &i;
}

// Texts wider than their box or outside the page's body, one line each.
QStringList foraDaCaixa(const ReportDocument &doc)
{
    QStringList erros;
    // The body is the paper less a margin of 38 on each side, widened by half a unit all round so
    // that rounding does not count as leaving it. The left edge is 37.5 and the right edge 37.5 +
    // 719 = 756.5.
    const QRectF corpo(38 - 0.5, 38 - 0.5, 718 + 1, doc.paperSize.height() - 76 + 1);
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const LayoutItem &item : doc.pages[p].items) {
            if (item.kind != LayoutItem::Kind::Text || item.text.isEmpty())
                continue;
            const QFontMetricsF m(item.font, a96());
            const QString nome = item.element + QStringLiteral(" \"") + item.text + QLatin1Char('"');
            if (!corpo.contains(item.rect))
                erros << nome + QStringLiteral(" leaves the page body");
            // A wrapped text is laid out at the width of its box with practically unlimited
            // height, and the height it then needs is compared with the box. A text of 30.2 in a
            // box of 30 passes, one of 31 is reported. Text that does not wrap is checked by its
            // width alone.
            if (item.flags & Qt::TextWordWrap) {
                const QRectF b = m.boundingRect(QRectF(0, 0, item.rect.width(), 1e6), Qt::TextWordWrap, item.text);
                if (b.height() > item.rect.height() + 0.5)
                    erros << nome + QStringLiteral(" needs %1 of %2 high").arg(b.height()).arg(item.rect.height());
            } else if (m.horizontalAdvance(item.text) > item.rect.width() + 0.5) {
                erros << nome + QStringLiteral(" is %1 wide in %2").arg(m.horizontalAdvance(item.text)).arg(item.rect.width());
            }
        }
    return erros;
}

// Collects the texts of one named element in page order. Comparing the result with a one-entry
// list therefore also checks that the element is printed exactly once in the whole document; an
// element that is absent gives an empty list.
QStringList textosDe(const ReportDocument &doc, const QString &elemento)
{
    QStringList t;
    for (const auto &page : doc.pages)
        for (const LayoutItem *i : page.findAll(elemento))
            t << i->text;
    return t;
}

class Romaneio : public OperatorSessionTest<Romaneio> {
public:
    static constexpr const char *DatabaseName = "slaughter_ticket";

    // What the slaughter floor noted of the demo lots' carcasses: their
    // chambers and typifications, a bruise on every seventh animal and an
    // abscess on every eleventh, with the weight each took off.
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        // The first matching WHEN wins: animal 77, divisible by both 7 and 11, gets occurrence 1
        // and not 2. Animal 2 gets occurrence 3. For the others the CASE is NULL, the join finds
        // no partner and no row is inserted. Chambers alternate by key, so weighing 10 goes to
        // chamber 1 and weighing 11 to chamber 2.
        auto admin = Session::open(db.dsn());
        admin->execScript(
            "UPDATE xarvo_pec.carcaca_pesagem SET id_camara = 1 + id_carcaca_pesagem % 2;"
            " UPDATE xarvo_pec.registro_abate r SET id_tipificacao_carcaca = CASE WHEN e.sexo = 'F' THEN 3 ELSE 1 END"
            "   FROM xarvo_pec.especie_gado e WHERE e.id_especie_gado = r.id_especie;"
            " INSERT INTO xarvo_pec.registro_abate_ocorrencia (id_registro_abate_ocorrencia, id_registro_abate,"
            "   id_ocorrencia_abate, desconto_quilos)"
            " SELECT nextval('xarvo_pec.sq_registro_abate_ocorrencia'), r.id_registro_abate, o.id_ocorrencia_abate,"
            "        o.desconto_quilo"
            "   FROM xarvo_pec.registro_abate r"
            "   JOIN xarvo_pec.ocorrencia_abate o ON o.id_ocorrencia_abate ="
            "        CASE WHEN r.sequencia_abate % 7 = 0 THEN 1 WHEN r.sequencia_abate % 11 = 0 THEN 2"
            "             WHEN r.sequencia_abate = 2 THEN 3 END;");
    }

protected:
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_admin = Session::open(s_db->dsn());
    }
    void TearDown() override
    {
        // Closed in the reverse order of SetUp, so this extra connection is gone before the base
        // class tears down.
        m_admin.reset();
        OperatorSessionTest::TearDown();
    }
    // A demo lot with its farm weight declared (or not).
    int lote(bool comPesoFazenda)
    {
        // The argument turns the condition into IS NOT NULL or IS NULL. The EXISTS passes over
        // lots without slaughtered animals, whose ticket would have no lines. When no lot
        // qualifies, min() is NULL and the result 0, which is why callers assert that it is
        // positive.
        return m_admin->scalar(QStringLiteral("SELECT min(id_lote_abate) FROM xarvo_pec.lote_abate WHERE peso_fazenda IS %1 NULL"
                                              "   AND EXISTS (SELECT 1 FROM xarvo_pec.registro_abate r"
                                              "                WHERE r.id_lote_abate = lote_abate.id_lote_abate)")
                                   .arg(comPesoFazenda ? QStringLiteral("NOT") : QString()))
            .toInt();
    }
    // A sum over no rows is NULL and reads as 0 here, so a figure that must not be missing needs
    // its own check in the test.
    double numero(const QString &sql, int lote)
    {
        return m_admin->scalar(sql, {lote}).toDouble();
    }

    // Reads the expected figures and changes rows directly in the database, without going through
    // the form under test.
    std::unique_ptr<Session> m_admin;
};

TEST(TextoPercentual, writes_ratios_with_two_decimals_at_most)
{
    // The two ties fix the rounding: 2.675 gives 2,68 and 2.665 gives 2,66, so a half goes to the
    // even digit. Trailing zeros are dropped (53,2 and 100), and -0.001 rounds to a zero without a
    // minus sign.
    const std::pair<double, const char *> casos[] = {
        {0, "0 %"}, {53.2, "53,2 %"}, {99.874999, "99,87 %"}, {2.675, "2,68 %"}, {2.665, "2,66 %"}, {-0.001, "0 %"},
        {100, "100 %"},
    };
    for (const auto &[valor, texto] : casos)
        EXPECT_EQ(textoPercentual(valor), QString::fromUtf8(texto)) << valor;
}

TEST_F(Romaneio, the_ticket_of_a_weighed_lot_reads_back_from_its_pdf_with_its_figures)
{
    const int l = lote(true);
    ASSERT_GT(l, 0);
    // The expected figures are computed in SQL from the stored rows, so the form's own arithmetic
    // is checked against a second calculation.
    const double cabecas = numero("SELECT count(*) FROM xarvo_pec.registro_abate WHERE id_lote_abate = $1", l);
    const double carcacas = numero("SELECT sum(c.peso1 + c.peso2) FROM xarvo_pec.carcaca_pesagem c"
                                   "  JOIN xarvo_pec.registro_abate r ON r.id_carcaca_pesagem = c.id_carcaca_pesagem"
                                   " WHERE r.id_lote_abate = $1", l);
    const double fazenda = numero("SELECT peso_fazenda FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", l);
    const double balancaoBruto = numero("SELECT sum(peso_bruto - peso_tara) FROM xarvo_pec.pesagem_balancao"
                                        " WHERE id_lote_abate = $1", l);
    // Net weight on the scale takes off the weighing's discount as well as the tare. The gross
    // figure above feeds the shrinkage, this one the yield.
    const double balancaoLiquido = numero("SELECT sum(peso_bruto - peso_tara - desconto_peso)"
                                          "  FROM xarvo_pec.pesagem_balancao WHERE id_lote_abate = $1", l);
    // The farm yield is measured against the farm weight less the lot's discount, not against the
    // declared weight itself.
    const double fazendaLiquido = fazenda - numero("SELECT desconto_quilos_lote FROM xarvo_pec.lote_abate"
                                                   " WHERE id_lote_abate = $1", l);
    // Prices are per arroba of 15 kg while weights are in kilos, hence the division: 300 kg at
    // 200.00 is 20 arrobas, or 4,000.00. Rows of type M with a positive weight are the ones that
    // count.
    const double bruto = numero("SELECT sum(valor_unitario * peso_liquido / 15) FROM xarvo_pec.lote_abate_preco"
                                " WHERE id_lote_abate = $1 AND tipo_peso = 'M' AND peso > 0", l);
    const double descontoOcorrencias = numero("SELECT COALESCE(sum(o.desconto_quilos), 0)"
                                              "  FROM xarvo_pec.registro_abate_ocorrencia o"
                                              "  JOIN xarvo_pec.registro_abate r ON r.id_registro_abate = o.id_registro_abate"
                                              " WHERE r.id_lote_abate = $1", l);
    ASSERT_GT(cabecas, 0);
    // Guards the comparison further down: with no occurrences, a total that was never added up
    // could pass as zero.
    ASSERT_GT(descontoOcorrencias, 0);

    TF_OrdemCompraDetalheRomaneioAbate form;
    const ReportDocument doc = form.romaneio(l);
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(foraDaCaixa(doc), QStringList{});

    // The page model's figures.
    EXPECT_EQ(textosDe(doc, "TotalPesoCarcaca"), QStringList{moeda(carcacas)});
    EXPECT_EQ(textosDe(doc, "Resumo_1_4"), QStringList{QString::number(cabecas)});
    // Shrinkage is the declared farm weight less the gross scale weight, with no discount on
    // either side.
    EXPECT_EQ(textosDe(doc, "Resumo_0_2"), QStringList{moeda(fazenda - balancaoBruto)});
    // For example, 5,300 kg of carcass from 10,000 kg of net farm weight prints as "53 %". The
    // next line takes the same carcasses against the net scale weight.
    EXPECT_EQ(textosDe(doc, "Resumo_3_0"), QStringList{textoPercentual(carcacas / fazendaLiquido * 100)});
    EXPECT_EQ(textosDe(doc, "Resumo_3_1"), QStringList{textoPercentual(carcacas / balancaoLiquido * 100)});
    EXPECT_EQ(textosDe(doc, "Resumo_2_3"), QStringList{moeda(carcacas / cabecas)});
    EXPECT_EQ(textosDe(doc, "Resumo_Total_quantidade"), QStringList{QString::number(cabecas)});
    EXPECT_EQ(textosDe(doc, "Neg_Total_valor_bruto"), QStringList{moeda(bruto)});
    EXPECT_EQ(textosDe(doc, "Oco_Total_desconto_quilos"), QStringList{moeda(descontoOcorrencias)});
    EXPECT_EQ(textosDe(doc, "Neg_Cab_valor_unitario"), QStringList{"Valor (@)"});
    // Net value: gross less Funrural and Fundesa, as printed.
    auto valor = [&](const char *e) {
        // The thousands dots have to go before the comma becomes a point, or the decimal point
        // would be removed with them: "1.234,56" becomes "1234,56" and then 1234.56. An element
        // that is not on the ticket reads as 0.
        return textosDe(doc, QString::fromLatin1(e)).value(0).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    // The tolerance is below one cent, so the four totals have to add up as a reader of the paper
    // would add them, after each has been rounded.
    EXPECT_NEAR(valor("Neg_Total_valor_liquido"),
                valor("Neg_Total_valor_bruto") - valor("Neg_Total_valor_funrural") - valor("Neg_Total_valor_fundesa"), 0.005);
    // Without this the subtraction above would also hold for a ticket that deducts no Funrural.
    EXPECT_GT(valor("Neg_Total_valor_funrural"), 0);
    // One detail line for each slaughtered animal, over all pages together.
    EXPECT_EQ(textosDe(doc, "sequencia_abate").size(), static_cast<int>(cabecas));
    EXPECT_EQ(textosDe(doc, "lblUsuario").value(0), "COMPRADOR");

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath("romaneio.pdf");
    QString erro;
    ASSERT_TRUE(platform::report::ReportPainter::writePdf(doc, pdf, &erro)) << erro.toStdString();
    const QString texto = pdfTexto(pdf);
    // These are searched anywhere in the PDF's text, which shows that they reach the file; where
    // and how often they appear was checked on the page model above.
    for (const QString &esperado :
         {QStringLiteral("Romaneio Abate"), QStringLiteral("Resumo do Abate"),
          QStringLiteral("Negociação Peso de Carcaça (Morto)"), QStringLiteral("Ocorrências Abate"),
          QStringLiteral("CORVANTA Software"), QStringLiteral("Pag.: 1"), moeda(carcacas), moeda(bruto),
          textoPercentual(carcacas / fazendaLiquido * 100), QStringLiteral("Peso Balança"),
          QStringLiteral("Rendimento/Quebra")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();

    // What the ticket looks like.
    const QString pastaImagens = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    // The pictures stay in the working directory after the run for someone to look at, unlike the
    // PDF, whose temporary folder is removed with the test.
    QDir().mkpath(pastaImagens);
    for (int p = 0; p < doc.pageCount(); ++p)
        EXPECT_TRUE(platform::report::ReportPainter::renderPage(doc, p, 110)
                        .save(pastaImagens + QStringLiteral("/romaneio_%1.png").arg(p + 1)));
}

TEST_F(Romaneio, a_lot_without_farm_weight_shows_no_shrinkage_and_no_farm_yield)
{
    const int l = lote(false);
    ASSERT_GT(l, 0);
    TF_OrdemCompraDetalheRomaneioAbate form;
    const ReportDocument doc = form.romaneio(l);
    EXPECT_EQ(textosDe(doc, "Resumo_0_0"), QStringList{"0,00"});
    // A missing farm weight must not be calculated with as zero: the difference would then come
    // out as minus the whole scale weight.
    EXPECT_EQ(textosDe(doc, "Resumo_0_2"), QStringList{"0,00"});
    EXPECT_EQ(textosDe(doc, "Resumo_3_0"), QStringList{"0 %"});
    EXPECT_EQ(textosDe(doc, "Resumo_3_2"), QStringList{"0 %"});
    EXPECT_EQ(foraDaCaixa(doc), QStringList{});
}

TEST_F(Romaneio, negotiation_follows_the_companys_grouping_and_the_orders_weight_kind)
{
    const int l = lote(true);
    // The weight kind is a property of the purchase order, so the test needs the order behind the
    // lot.
    const int ordem = m_admin->scalar("SELECT id_ordem_compra_gado FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", {l}).toInt();
    // A company that does not group by unit price prints no negotiation.
    m_admin->exec("UPDATE xarvo_pec.parametros SET agrupar_itens_valor_unitario = 0 WHERE codigo_empresa = 1");
    {
        TF_OrdemCompraDetalheRomaneioAbate form;
        const ReportDocument doc = form.romaneio(l);
        EXPECT_TRUE(textosDe(doc, "Neg_valor_bruto").isEmpty());
        EXPECT_TRUE(textosDe(doc, "dbDescricaoNegociacao").isEmpty());
        // The slaughter summary is still there, so the missing negotiation is not the effect of an
        // empty ticket.
        EXPECT_FALSE(textosDe(doc, "Resumo_quantidade").isEmpty());
    }
    m_admin->exec("UPDATE xarvo_pec.parametros SET agrupar_itens_valor_unitario = 1 WHERE codigo_empresa = 1");
    // A live-weight order negotiates its live-weight prices; the slaughter
    // summary stays on the carcasses.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET peso_morto = 0 WHERE id_ordem_compra_gado = $1", {ordem});
    // Copies one carcass price row of the lot so that the classification columns hold valid keys,
    // and replaces the weights and the price: 4321 gross less 21 gives 4300 net, at 150.
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                  " id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade, peso,"
                  " desconto_peso, peso_liquido, valor_unitario, id_especie_gado_nota)"
                  " SELECT nextval('xarvo_pec.sq_lote_abate_preco'), id_lote_abate, 'V', id_classificacao_pesagem,"
                  "        id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade, 4321, 21, 4300, 150,"
                  "        id_especie_gado_nota"
                  "   FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"
                  "  ORDER BY id_lote_abate_preco LIMIT 1",
                  {l});
    // Counts the heads of the M rows alone; the copied V row repeats one of their quantities and
    // would raise the total if the summary included it.
    const double cabecasM = m_admin->scalar("SELECT sum(quantidade) FROM xarvo_pec.lote_abate_preco"
                                            " WHERE id_lote_abate = $1 AND tipo_peso = 'M'", {l}).toDouble();
    {
        TF_OrdemCompraDetalheRomaneioAbate form;
        const ReportDocument doc = form.romaneio(l);
        EXPECT_EQ(textosDe(doc, "dbDescricaoNegociacao"), QStringList{"Negociação Peso Vivo"});
        EXPECT_EQ(textosDe(doc, "Neg_peso_bruto"), QStringList{"4.321,00"});
        // 4300 × 150 / 15 = 43,000.00. The single entry also shows that the lot's M rows are left
        // out of the negotiation.
        EXPECT_EQ(textosDe(doc, "Neg_valor_bruto"), QStringList{moeda(4300 * 150 / 15.0)});
        EXPECT_EQ(textosDe(doc, "Resumo_Total_quantidade"), QStringList{QString::number(cabecasM)});
    }
    // Puts the lot and its order back, since the other tests pick the same lot through lote(true).
    m_admin->exec("DELETE FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'V'", {l});
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET peso_morto = 1 WHERE id_ordem_compra_gado = $1", {ordem});
}

TEST_F(Romaneio, the_ticket_opens_in_the_preview)
{
    const int l = lote(true);
    uitest::ScriptedModalRunner runner;
    int paginas = 0;
    // The step is registered before the preview opens, because visualizarRomaneio does not return
    // while the dialog is up. The page count is copied out to be checked afterwards, and the cast
    // throws if another dialog appears.
    runner.then([&](QDialog &d) {
        auto &preview = dynamic_cast<framework::TF_Preview &>(d);
        paginas = preview.document().pageCount();
        EXPECT_EQ(preview.document().pages.value(0).find("lblTitulo")->text, "Romaneio Abate");
    });
    TF_OrdemCompraDetalheRomaneioAbate form;
    EXPECT_EQ(form.windowTitle(), "Romaneio Abate");
    form.visualizarRomaneio(l);
    EXPECT_TRUE(runner.allRun());
    EXPECT_GE(paginas, 1);
}

} // namespace
