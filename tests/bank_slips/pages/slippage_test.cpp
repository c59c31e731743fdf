// The filled page model of the four layouts, read without rendering.

#include "bankslipserror.h"
#include "slipfiller.h"
#include "slipoutput.h"
#include "slipsamples.h"

#include <gtest/gtest.h>

#include <functional>

namespace bank_slips::test {
namespace {

using platform::report::ElementKind;

// Passed as today's date to each page built here, so the processing date printed on the slip is
// the fixed text 02/04/2024, whatever day the tests run.
const QDate kHoje(2024, 4, 2);

// Returns the names of the visible bank marks of one band, in the order elements() gives them. The
// match is a case-insensitive prefix, so "imgNomeBanco" also finds "imgNomeBancoEntregaItau", and
// one helper serves the receipt and the delivery band. Other custom elements, such as
// "imgCodigoBarras3", fall out by name.
QStringList marcasVisiveis(const SlipPage &p, const char *banda)
{
    QStringList nomes;
    for (const auto &e : p.band(QLatin1String(banda)).elements())
        if (e.kind() == ElementKind::Custom && e.name().startsWith(QLatin1String("imgNomeBanco"), Qt::CaseInsensitive)
            && e.isVisible())
            nomes += e.name();
    return nomes;
}

// One row of the page test: a bank, an optional change to its sample title, the bands to print and
// the texts expected on them. In the text fields an empty string and a null pointer mean different
// things, so don't swap one for the other.
struct PageCase
{
    const char *nome;
    const char *banco;
    // Runs on the sample before the band flags and the guarantor are set, so whatever it does to
    // those flags is overwritten.
    std::function<void(TbsTitulo &)> ajuste;
    SlipLayout layout;
    bool entrega, ficha, avalista;
    // Receipt band: its visible mark (empty: none), whether that mark is in
    // front of the others, the name label, the place-of-payment caption and
    // the bank-code label.
    const char *marca;
    // Read only when marca is not empty.
    bool frente;
    // Empty means the label exists without text; null means the page must not have the element at
    // all, as for bank 021.
    const char *nomeBanco;
    // Null skips the check of the caption.
    const char *localPagamento;
    const char *codigoBanco;
    // Read only when entrega is true; empty then means the delivery band shows no mark, as for
    // bank 707.
    const char *marcaEntrega; // the delivery band's mark
};

// The test calls ajuste without looking, and an empty std::function would throw, so rows without a
// change point here.
void nada(TbsTitulo &) {}

// The layout of a row must be the one layoutDoTitulo picks after ajuste has run, and the bank
// needs a row in the bank cases. The first field is more than a label: the test compares it with
// "237 for correspondent 707" to know that the bar code differs, so renaming that row needs the
// same change there.
const PageCase kCasos[] = {
    {"001 plain", "001", nada, SlipLayout::Boleto, false, false, false, "", false, "Banco do Brasil SA",
     "Local de Pagamento", "001-9", ""},
    {"341 all bands, guarantor", "341", nada, SlipLayout::Boleto, true, true, true, "imgNomeBancoItau", false, "",
     "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)", "341-7", "imgNomeBancoEntregaItau"},
    {"748 mark in front", "748", nada, SlipLayout::Boleto, true, false, false, "imgNomeBancoSicredi", true, "",
     "Local de Pagamento (Pagável preferencialmente em qualquer Agência )", "748-X", "imgNomeBancoEntregaSicredi"},
    {"399 registered keeps its name", "399", nada, SlipLayout::Boleto, false, true, true, "imgNomeBanco", false, "HSBC",
     "Local de Pagamento (Pagar preferencialmente em agência do HSBC)", "399-9", ""},
    {"399 unregistered", "399", [](TbsTitulo &t) { t.CobrancaRegistrada = 0; t.DataJuliana = "1234"; },
     SlipLayout::BoletoSemRegistro, true, true, false, "imgNomeBanco", false, "HSBC",
     "Local de Pagamento (Pagar preferencialmente em agência do HSBC)", "399-9", "imgNomeBancoEntrega"},
    // (the layouts of banks 104 and 021 have one mark per band: it is in front)
    {"104", "104", nada, SlipLayout::Boleto104, true, true, true, "imgNomeBanco", true, "", "Local de Pagamento",
     "104-0", "imgNomeBancoEntrega"},
    {"021", "021", nada, SlipLayout::Boleto021, false, true, false, "imgNomeBancoBanestes1", true, nullptr, nullptr,
     "021-3", ""},
    {"707 without delivery mark", "707", nada, SlipLayout::Boleto, true, false, true, "imgNomeBancoDaycoval1", true,
     "", "Local de Pagamento (Pagável preferencialmente em qualquer Agência )", "707-2", ""},
    {"237 for correspondent 707", "237",
     [](TbsTitulo &t) {
         // With a correspondent bank the slip still carries the name and code of bank 237, and no
         // mark is visible. The new assignor code takes the title away from its row, so the stored
         // bar code no longer applies.
         t.Cedente.ContaBancaria.BancoCorrespondente = "707";
         t.Cedente.CodigoCedente = "7654321";
     },
     SlipLayout::Boleto, false, false, false, "", false, "BRADESCO S.A.", "Local de Pagamento", "237-4", ""},
    {"004 small name", "004", nada, SlipLayout::Boleto, false, false, true, "", false, "BANCO DO NORDESTE",
     "Local de Pagamento (Pagável preferencialmente em qualquer Agência BANCO DO NORDESTE)", "004-3", ""},
};

// GoogleTest finds this overload through the namespace of PageCase and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.nome;
}

class SlipPageModel : public testing::TestWithParam<PageCase>
{
};

// Builds the page for one row and reads it back element by element. The flow is sample, row
// change, band flags, guarantor, layout check, page; each step relies on the ones before it.
TEST_P(SlipPageModel, BandsFieldsMarksAndCode)
{
    const PageCase &c = GetParam();
    SlipSample s = amostra(QLatin1String(c.banco));
    c.ajuste(s.titulo);
    // Both flags are set either way, so the result does not depend on what the sample holds.
    s.titulo.ImprimeComprovanteEntrega = c.entrega ? aSim : aNao;
    s.titulo.ImprimeFichaRegistro = c.ficha ? tSim : tNao;
    if (c.avalista) {
        s.titulo.SacadoAvalista.Nome = "Cooperativa do Norte";
        s.titulo.SacadoAvalista.NumeroCPFCGC = "11222333000181";
        s.titulo.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
    }
    // An assertion that ends the test: with another layout the element names and texts expected
    // below would not apply.
    ASSERT_EQ(layoutDoTitulo(s.titulo), c.layout);
    const auto page = montarBoleto(s.titulo, c.layout, kHoje);
    const SlipPage &p = *page;
    // Own number and agency code are worked out from the same title and compared with the page.
    // This shows that the page carries these texts into the bands, not that the texts themselves
    // are right.
    const TextosBanco textos = textosBanco(s.titulo, c.layout);
    // Titles changed from their row of bank_cases.tsv have another bar code.
    const bool mesmoCodigo = QByteArray(c.nome) != "237 for correspondent 707" && c.layout != SlipLayout::BoletoSemRegistro;

    EXPECT_EQ(p.isBandEnabled(Bandas::ComprovanteEntrega), c.entrega);
    EXPECT_EQ(p.isBandEnabled(Bandas::FichaRegistro), c.ficha);
    // The receipt and the compensation slip are expected in each row; the other two bands follow
    // their flags.
    EXPECT_TRUE(p.isBandEnabled(Bandas::ReciboPagador));
    EXPECT_TRUE(p.isBandEnabled(Bandas::FichaCompensacao));

    // The receipt's bank identification.
    const QStringList marcas = marcasVisiveis(p, Bandas::ReciboPagador);
    // Comparing the whole list also catches a second mark left visible beside the expected one.
    EXPECT_EQ(marcas, *c.marca ? QStringList{QLatin1String(c.marca)} : QStringList{});
    if (*c.marca) {
        EXPECT_EQ(p.isInFront(QLatin1String(c.marca)), c.frente);
    }
    if (c.nomeBanco) {
        EXPECT_EQ(p.text("txtNomeBanco"), QString::fromUtf8(c.nomeBanco));
    } else {
        EXPECT_FALSE(p.has("txtNomeBanco"));
    }
    if (c.localPagamento) {
        EXPECT_EQ(p.text("lblLocalPagamento"), QString::fromUtf8(c.localPagamento));
    }
    if (c.entrega) {
        EXPECT_EQ(marcasVisiveis(p, Bandas::ComprovanteEntrega),
                  *c.marcaEntrega ? QStringList{QLatin1String(c.marcaEntrega)} : QStringList{});
    }

    // The same data in every printed band.
    QStringList sufixos{"", "3"};
    // The suffix of an element name selects its band: none for the receipt, "3" for the
    // compensation slip, "2" for the registration card and "Entrega" for the delivery receipt. The
    // last two are added only when their band is printed.
    if (c.ficha)
        sufixos += "2";
    if (c.entrega)
        sufixos += "Entrega";
    // For example, "txtNossoNumero" with "Entrega" reads txtNossoNumeroEntrega. The trace names
    // the suffix when a check fails.
    for (const QString &suf : sufixos) {
        SCOPED_TRACE(suf.toStdString());
        EXPECT_EQ(p.text("txtCodigoBanco" + suf), QString::fromUtf8(c.codigoBanco));
        EXPECT_EQ(p.text("txtNossoNumero" + suf), textos.nossoNumero);
        EXPECT_EQ(p.text("txtAgenciaCodigoCedente" + suf), textos.agenciaCodigoCedente);
        EXPECT_EQ(p.text("txtValorDocumento" + suf), "1.234,56");
        EXPECT_EQ(p.text("txtDataVencimento" + suf), "17/05/2024");
        EXPECT_EQ(p.text("txtSacadoNome" + suf), "AÇOUGUE CENTRAL DE GURUPI");
        EXPECT_EQ(p.text("txtNumeroDocumento" + suf), "NF4711");
        // The unregistered layout leaves the processing date blank; the others print kHoje.
        EXPECT_EQ(p.text("txtDataProcessamento" + suf), c.layout == SlipLayout::BoletoSemRegistro ? "" : "02/04/2024");
    }
    // Guarantor and payer details are compared in the receipt and the compensation slip.
    for (const QString &suf : {QString(), QStringLiteral("3")}) {
        SCOPED_TRACE(suf.toStdString());
        EXPECT_EQ(p.text("txtSacadoAvalistaNome" + suf), c.avalista ? "COOPERATIVA DO NORTE" : "");
        EXPECT_EQ(p.text("txtSacadoAvalistaCPFCGC" + suf), c.avalista ? "CNPJ: 11.222.333/0001-81" : "");
        // The trailing space belongs to the expected caption.
        EXPECT_EQ(p.text("lblSacadoAvalista" + suf), c.avalista ? "Sacador / Avalista " : "");
        EXPECT_EQ(p.text("txtSacadoCPFCGC" + suf), "CPF: 123.456.789-09");
        // The sample's postal code 77403010 gains its hyphen, the names turn to upper case and
        // four spaces separate the parts.
        EXPECT_EQ(p.text("txtSacadoCEPBairroCidadeEstado" + suf), "77403-010    CENTRO    GURUPI    TO");
    }

    // The compensation slip's typed line and bars.
    if (mesmoCodigo) {
        EXPECT_EQ(p.text("txtLinhaDigitavel3"), s.linhaDigitavel);
        EXPECT_EQ(p.text("imgCodigoBarras3"), s.codigoBarra);
    } else {
        // For a changed title the expected bar code comes from the title itself, since the stored
        // one belongs to the unchanged row.
        EXPECT_EQ(p.text("imgCodigoBarras3"), s.titulo.CodigoBarra().Codigo);
    }
    EXPECT_TRUE(p.element("imgCodigoBarras3").paint());
}

INSTANTIATE_TEST_SUITE_P(Titles, SlipPageModel, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<PageCase> &info) {
                             QString n = QString::fromUtf8(info.param.nome);
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names and needs them unique. "341 all bands, guarantor" becomes
                             // 341_all_bands__guarantor, so two rows that differ only in
                             // punctuation would clash.
                             for (QChar &ch : n)
                                 if (!ch.isLetterOrNumber())
                                     ch = u'_';
                             return n.toStdString();
                         });

// Sets up all four standard lines plus one free line, then changes the bank and the mode to see
// their order and whether they appear.
TEST(SlipFilling, InstructionLinesInOrder)
{
    SlipSample s = amostra(QStringLiteral("341"));
    TbsTitulo &t = s.titulo;
    t.Instrucoes = QStringList{"Linha livre"};
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = QDate(2024, 6, 1);
    // A negative rebate is still printed, sign included, as "R$ -10,00".
    t.ValorAbatimento = Currency::fromString(u"-10");
    t.ValorDesconto = Currency::fromString(u"1234.5");
    t.DataDesconto = QDate(2024, 5, 10);
    t.ValorMoraJuros = Currency::fromString(u"0.41");
    // The rebate line carries the due date, 17/05/2024, while the discount line carries
    // DataDesconto, 10/05/2024.
    const QStringList padrao = {
        "Protestar em 01/06/2024",
        "Conceder abatimento de R$ -10,00 para pagamento até 17/05/2024",
        "Conceder desconto de R$ 1.234,50 para pagamento até 10/05/2024",
        "Cobrar juros de R$ 0,41 por dia de atraso",
    };
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::Boleto), padrao + QStringList{"Linha livre"});

    // Bank 329 puts the free text before the standard lines; bank 341 puts it after them.
    t.Cedente.ContaBancaria.Banco.setCodigo("329");
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::Boleto), QStringList{"Linha livre"} + padrao);

    // Mode 2 drops the standard lines although their dates and amounts are still set.
    t.GeraObsevacaoPadraoVariaveis = 2;
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::Boleto), QStringList{"Linha livre"});

    // The page prints them in every instruction box.
    t.Cedente.ContaBancaria.Banco.setCodigo("341");
    // Bank and mode go back to their first values, because the title is shared by the steps of
    // this test and the page must match the first order.
    t.GeraObsevacaoPadraoVariaveis = 1;
    const auto page = montarBoleto(t, SlipLayout::Boleto, kHoje);
    EXPECT_EQ(page->text("txtInstrucoes3"), (padrao + QStringList{"Linha livre"}).join('\n'));
}

TEST(SlipFilling, FiduciaryAssignmentLinesByLayout)
{
    SlipSample s = amostra(QStringLiteral("341"));
    TbsTitulo &t = s.titulo;
    // Without the sample's own instruction, the lines that remain are those caused by the
    // correspondent bank.
    t.Instrucoes.clear();
    t.Cedente.ContaBancaria.BancoCorrespondente = "320";
    // Put together from the separate address fields, with the postal code 77800-000 reduced to
    // digits. It differs from the one-line EnderecoCedente, which the sample also fills.
    const QString endereco = "Rodovia BR 153, km 12 - 77800000 Zona Rural Araguaína TO";
    const QString cnpj = "Frigorífico Boa Vista Ltda CNPJ: 12345678000195";
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::Boleto),
              (QStringList{"Titulo cedido fiduciariamente, não pagar diretamente a Frigorífico Boa Vista Ltda", cnpj,
                           endereco}));
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::Boleto104), linhasInstrucao(t, SlipLayout::Boleto));
    // This layout leaves out the warning line but keeps the tax number and address; the layout of
    // bank 021 prints none of the three.
    EXPECT_EQ(linhasInstrucao(t, SlipLayout::BoletoSemRegistro), (QStringList{cnpj, endereco}));
    EXPECT_TRUE(linhasInstrucao(t, SlipLayout::Boleto021).isEmpty());
}

TEST(SlipFilling, AssignorAddressMovesTheName)
{
    SlipSample s = amostra(QStringLiteral("021"));
    s.titulo.ImprimeFichaRegistro = tSim;
    // The pass with the address must come first: the second pass clears it in the shared sample
    // and nothing restores it.
    for (bool comEndereco : {true, false}) {
        SCOPED_TRACE(comEndereco);
        if (!comEndereco)
            s.titulo.Cedente.EnderecoCedente.clear();
        const auto page = montarBoleto(s.titulo, SlipLayout::Boleto021, kHoje);
        // Top left corner of the assignor's name with and without an address. On the receipt it
        // goes from (48, 61) to (8, 71); on the compensation slip it stays at (8, 72).
        struct Pos { const char *suf; QPointF com, sem; };
        for (const Pos &pos : {Pos{"", {48, 61}, {8, 71}}, Pos{"2", {48, 59}, {8, 68}}, Pos{"3", {8, 72}, {8, 72}}}) {
            const QString suf = QLatin1String(pos.suf);
            // The compensation slip of bank 021 never shows the address.
            const bool mostra = comEndereco && suf != "3";
            EXPECT_EQ(page->element("txtNomeCedente" + suf).rect().topLeft(), comEndereco ? pos.com : pos.sem) << pos.suf;
            EXPECT_EQ(page->isVisible("txtEnderecoCedente" + suf), mostra) << pos.suf;
            EXPECT_EQ(page->text("txtEnderecoCedente" + suf), mostra ? s.titulo.Cedente.EnderecoCedente : "") << pos.suf;
        }
        EXPECT_EQ(page->text("txtChaveASBACE1"), "CHAVE ASBACE: " + s.titulo.ChaveASBACE);
        // The key is the bar code without its first 19 characters.
        EXPECT_EQ(s.titulo.ChaveASBACE, s.codigoBarra.mid(19));
    }
}

TEST(SlipFilling, TypedLineOnTheReceiptWhenAsked)
{
    SlipSample s = amostra(QStringLiteral("001"));
    // The flag is text, not a number. With "1" the typed line and the "Recibo Pagador" caption
    // show and lblReciboSacado is hidden; with "0" it is the other way round, and the hidden
    // elements must also be empty.
    for (const char *flag : {"1", "0"}) {
        s.titulo.Cedente.LinhaDigitavelRecibPagador = QLatin1String(flag);
        const auto page = montarBoleto(s.titulo, SlipLayout::Boleto, kHoje);
        const bool mostra = QByteArray(flag) == "1";
        EXPECT_EQ(page->isVisible("txtLinhaDigitavel"), mostra);
        EXPECT_EQ(page->text("txtLinhaDigitavel"), mostra ? s.linhaDigitavel : "");
        EXPECT_EQ(page->isVisible("lblReciboSacado"), !mostra);
        EXPECT_EQ(page->isVisible("lblReciboPagador"), mostra);
        EXPECT_EQ(page->text("lblReciboPagador"), mostra ? "Recibo Pagador" : "");
    }
    // On the layout of bank 104 the receipt's typed line has its own element, and this test sets
    // no flag for it.
    SlipSample caixa = amostra(QStringLiteral("104"));
    const auto page104 = montarBoleto(caixa.titulo, SlipLayout::Boleto104, kHoje);
    EXPECT_EQ(page104->text("txtLinhaDigitavel4"), caixa.linhaDigitavel);
    EXPECT_EQ(page104->text("lblInstrucoes"), "Instruções (Texto de Responsabilidade do Beneficiário)");
}

TEST(SlipFilling, AmountsWalletAndBankRules)
{
    SlipSample s = amostra(QStringLiteral("341"));
    TbsTitulo &t = s.titulo;
    t.DescontoAbatimento = Currency::fromString(u"5");
    // A negative charged amount leaves its field blank, unlike the negative rebate in the
    // instruction lines.
    t.ValorCobrado = Currency::fromString(u"-1");
    // Other credits end up in the txtValorMoraMultaB fields, here as 2,50.
    t.ValorOutrosCreditos = Currency::fromString(u"2.5");
    auto page = montarBoleto(t, SlipLayout::Boleto, kHoje);
    EXPECT_EQ(page->text("txtValorDescontoAbatimento3"), "5,00");
    EXPECT_EQ(page->text("txtValorCobrado3"), "");
    EXPECT_EQ(page->text("txtValorMoraMultaB3"), "2,50");
    EXPECT_EQ(page->text("txtCarteira3"), "109");
    EXPECT_EQ(page->text("lblOutrosAcrescimos3"), "(+) Outros Acréscimos");
    // The leading space and the two spaces after the document number are part of the title; the
    // unregistered layout builds its title differently.
    EXPECT_EQ(page->report().title(), " Cobrança - NF4711  Banco Itaú S.A. - Sacado: Açougue Central de Gurupi");

    // Unregistered collection of bank 341 prints no amounts and no wallet.
    t.CobrancaRegistrada = 0;
    page = montarBoleto(t, SlipLayout::Boleto, kHoje);
    // The captions go blank together with the amounts, so both kinds of element are read.
    for (const char *campo : {"txtValorDescontoAbatimento", "txtValorMoraMultaB", "txtCarteira", "lblOutrasDeducoes",
                              "lblOutrosAcrescimos"})
        EXPECT_EQ(page->text(QLatin1String(campo) + "3"), "") << campo;

    SlipSample santander = amostra(QStringLiteral("033"));
    page = montarBoleto(santander.titulo, SlipLayout::Boleto, kHoje);
    EXPECT_EQ(page->text("txtCarteira"), "RCR");
}

TEST(SlipFilling, UnregisteredLayoutFields)
{
    SlipSample s = amostra(QStringLiteral("399"));
    TbsTitulo &t = s.titulo;
    t.CobrancaRegistrada = 0;
    t.DataJuliana = "1234";
    t.Parcela = "3";
    // In this layout the complement supplies the postal code and state line, so the sample's own
    // CEP and Estado are not what txtCedenteCEPEstado shows.
    t.Cedente.Endereco.Complemento = "77800-000 TO";
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    const auto page = montarBoleto(t, SlipLayout::BoletoSemRegistro, kHoje);
    EXPECT_EQ(page->report().title(), "Cobrança - NF4711 - HSBC - Sacado: Açougue Central de Gurupi");
    EXPECT_EQ(page->text("txtNossoNumero3"), "1234567890");
    EXPECT_EQ(page->text("txtAgenciaCodigoCedente"), "654321");
    EXPECT_EQ(page->text("txtParcela3"), "3");
    EXPECT_EQ(page->text("txtEspecieMoeda"), "REAL");
    EXPECT_EQ(page->text("txtEspecieDocumento"), "");
    EXPECT_EQ(page->text("txtAceite3"), "");
    EXPECT_EQ(page->text("txtCodigoBaixa3"), "");
    // The assignor's name is in upper case here and its CNPJ follows without a mask.
    EXPECT_EQ(page->text("txtNomeCedente3"), "FRIGORÍFICO BOA VISTA LTDA CNPJ: 12345678000195");
    EXPECT_EQ(page->text("txtCedenteRuaNumeroComplementoBairro"), "Rodovia BR 153");
    EXPECT_EQ(page->text("txtCedenteCEPEstado"), "77800-000 TO");
    // These two elements are absent from the layout, which is not the same as being present and
    // empty like txtAceite3.
    EXPECT_FALSE(page->has("txtCIP"));
    EXPECT_FALSE(page->has("txtLinhaDigitavel"));
}

TEST(SlipFilling, BankWithoutRuleHasNoSlip)
{
    SlipSample s = amostra(QStringLiteral("001"));
    s.titulo.Cedente.ContaBancaria.Banco.setCodigo("998");
    // The page is created empty and filled directly, so the error of preencherBoleto is tested
    // without montarBoleto.
    SlipPage page(SlipLayout::Boleto);
    try {
        preencherBoleto(page, s.titulo, kHoje);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // and fails the test too.
        FAIL() << "a bank without rules printed a slip";
    } catch (const BankSlipError &e) {
        EXPECT_EQ(e.message(), "O banco 998 não está disponível");
    }
}

// Every band, the registration card included, shows the mark of the
// title's own bank and no other.
TEST(SlipPage, every_band_shows_only_the_mark_of_the_titles_bank)
{
    // Covers each code the library lists, so a newly listed bank also needs a row in the bank
    // cases or amostra reports a failure.
    for (const QString &banco : codigosBancos()) {
        SCOPED_TRACE(banco.toStdString());
        SlipSample s = amostra(banco);
        // Both optional bands are switched on so that all four can be inspected.
        s.titulo.ImprimeComprovanteEntrega = aSim;
        s.titulo.ImprimeFichaRegistro = tSim;
        const auto page = montarBoleto(s.titulo, layoutDoTitulo(s.titulo), kHoje);
        for (const char *banda : {Bandas::ComprovanteEntrega, Bandas::ReciboPagador, Bandas::FichaRegistro,
                                  Bandas::FichaCompensacao}) {
            SCOPED_TRACE(banda);
            const QStringList marcas = marcasVisiveis(*page, banda);
            // None is allowed, because some banks, such as 001, print their name instead of a
            // mark.
            EXPECT_LE(marcas.size(), 1) << marcas.join(' ').toStdString();
            // The text of a mark element holds the code of the bank it stands for, which ties the
            // picture to the title.
            for (const QString &m : marcas)
                EXPECT_EQ(page->element(m).text(), banco) << m.toStdString();
        }
    }
}

// A guarantor who is a person prints its CPF under the CPF mask; a company
// or another kind of party keeps "CNPJ: " and its mask.
TEST(SlipPage, guarantor_prints_the_taxpayer_number_of_its_kind)
{
    // The kind of party decides the prefix and mask: 12345678901 with tiPessoaFisica gives
    // 123.456.789-01, while tiOutro is treated like a company.
    const struct { TTipoInscricao tipo; const char *numero, *impresso; } casos[] = {
        {tiPessoaFisica, "12345678901", "CPF: 123.456.789-01"},
        {tiPessoaJuridica, "11222333000181", "CNPJ: 11.222.333/0001-81"},
        {tiOutro, "11222333000181", "CNPJ: 11.222.333/0001-81"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.impresso);
        SlipSample s = amostra(QStringLiteral("341"));
        s.titulo.SacadoAvalista.Nome = "Joana Prado";
        s.titulo.SacadoAvalista.TipoInscricao = c.tipo;
        s.titulo.SacadoAvalista.NumeroCPFCGC = QLatin1String(c.numero);
        const auto page = montarBoleto(s.titulo, SlipLayout::Boleto, kHoje);
        // The number is read on the receipt and again on the compensation slip, which have
        // separate elements.
        EXPECT_EQ(page->text("txtSacadoAvalistaCPFCGC"), c.impresso);
        EXPECT_EQ(page->text("txtSacadoAvalistaCPFCGC3"), c.impresso);
    }
}

} // namespace
} // namespace bank_slips::test
