/*
 * Fills the elements of a slip page from one title, choosing texts, bank marks and positions by
 * the page's layout and the bank's code. preencherBoleto makes a short-lived object whose run()
 * first gathers the bank's texts, the instruction lines and the bar code into members, then fills
 * the bands from them, and at the end fits the texts to their boxes. The delivery and Ficha bands
 * are filled only when the title asks for them. textosBanco and linhasInstrucao keep no state and
 * depend only on the title and the layout.
 */
#include "slipfiller.h"

#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "banklogo.h"
#include "routines.h"
#include "slipformat.h"
#include "slipfit.h"
#include "sliplayout.h"

#include "platform/report/interleaved2of5.h"

#include <QFont>

namespace bank_slips {

using namespace platform::report;

namespace {

// The sections that camposCompletos fills. Entrega is not among them because it takes a shorter
// set of fields from camposEntrega.
constexpr Secao kSecoesCompletas[] = {Secao::Recibo, Secao::Ficha, Secao::Compensacao};

// A zero or negative amount gives an empty text, so its box prints blank instead of showing a
// zero.
QString valorSePositivo(Currency v)
{
    return v > Currency() ? formatarValor(v) : QString();
}

// The backslashes mark the punctuation as literal, so 12345678000195 is laid out as
// 12.345.678/0001-95.
QString mascaraCnpj(const QString &numero)
{
    return AplicarMascara(u"!00\\.000\\.000\\/0000\\-00;0; ", numero);
}

// A person or a company gets a caption and a mask; for tiOutro the number is returned just as it
// was entered, with no caption.
QString cpfCnpj(const TbsPessoa &p)
{
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        return QStringLiteral("CPF: ") + AplicarMascara(u"!000\\.000\\.000\\-00;0; ", p.NumeroCPFCGC);
    case tiPessoaJuridica:
        return QStringLiteral("CNPJ: ") + mascaraCnpj(p.NumeroCPFCGC);
    case tiOutro:
        break;
    }
    return p.NumeroCPFCGC;
}

// A guarantor who is a person prints the CPF under its own mask; companies
// and others keep "CNPJ: " and its mask.
QString avalistaCpfCnpj(const TbsPessoa &p)
{
    return p.TipoInscricao == tiPessoaFisica ? cpfCnpj(p) : QStringLiteral("CNPJ: ") + mascaraCnpj(p.NumeroCPFCGC);
}

// Gives one line in the order street, number, CEP, district, city, state. The separators are
// fixed, so an empty part still leaves its comma, dash or space.
QString enderecoCedente(const TbsCedente &c)
{
    const TbsEndereco &e = c.Endereco;
    return e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral(" - ") + e.CEP() + u' ' + e.Bairro + u' '
        + e.Cidade + u' ' + e.Estado();
}

// One filling: the title, its page and what every band shares.
class Preenchimento
{
public:
    // Page and title are held by reference and must outlive the object. The layout and the bank
    // code are read once here, and every later choice is made from these copies.
    Preenchimento(SlipPage &page, TbsTitulo &titulo, const QDate &hoje)
        : m_page(page)
        , m_t(titulo)
        , m_layout(page.layout())
        , m_banco(titulo.Cedente.ContaBancaria.Banco.Codigo())
        , m_hoje(hoje)
    {
    }

    // textosBanco comes first because it raises an error for a bad Nosso Número, and at that point
    // nothing on the page has been changed. The members it and the next calls fill are read by all
    // the band methods below.
    void run()
    {
        m_textos = textosBanco(m_t, m_layout);
        m_instrucoes = linhasInstrucao(m_t, m_layout);
        m_nomeBanco = m_t.Cedente.ContaBancaria.Banco.Nome();
        m_page.report().setTitle(
            m_layout == SlipLayout::BoletoSemRegistro
                ? QStringLiteral("Cobrança - ") + m_t.NumeroDocumento + QStringLiteral(" - ") + m_nomeBanco
                      + QStringLiteral(" - Sacado: ") + m_t.Sacado.Nome
                : QStringLiteral(" Cobrança - ") + m_t.NumeroDocumento + QStringLiteral("  ") + m_nomeBanco
                      + QStringLiteral(" - Sacado: ") + m_t.Sacado.Nome);
        // The bar code first: it refreshes the key that bank 021 prints.
        const TbsCobCodBar codigo = m_t.CodigoBarra();
        m_codigoBarra = codigo.Codigo;
        m_linhaDigitavel = codigo.LinhaDigitavel();

        const bool entrega = m_t.ImprimeComprovanteEntrega == aSim;
        // The band is switched on or off explicitly each time, so a page filled before for another
        // title does not keep its old state.
        m_page.band(QLatin1String(Bandas::ComprovanteEntrega)).setEnabled(entrega);
        if (entrega) {
            identificarBanco(Secao::Entrega);
            camposEntrega();
        }
        const bool ficha = m_t.ImprimeFichaRegistro == tSim;
        m_page.band(QLatin1String(Bandas::FichaRegistro)).setEnabled(ficha);
        for (Secao s : kSecoesCompletas) {
            if (s == Secao::Ficha && !ficha)
                continue;
            identificarBanco(s);
            camposCompletos(s);
        }
        linhaDigitavelRecibo();
        set(QStringLiteral("txtLinhaDigitavel3"), m_linhaDigitavel);
        ReportElement &barras = m_page.element(QStringLiteral("imgCodigoBarras3"));
        barras.setText(m_codigoBarra);
        // The paint function can run after this object is gone, so it captures its own copy of the
        // digits and not the member.
        const QString digitos = m_codigoBarra;
        barras.setPaint([digitos](QPainter &painter, const QRectF &rect) {
            Interleaved2of5::paint(painter, rect, digitos);
        });

        // Every text in its box: the instructions shrink to the legible
        // minimum, and what still does not fit is told apart; the other
        // texts shrink too.
        QStringList deFora;
        for (Secao s : kSecoesCompletas) {
            if (s == Secao::Ficha && !ficha)
                continue;
            // The same lines go into each section, but the boxes may hold different amounts. The
            // longest list of lines left out is kept: with 0, 2 and 1 lines over, the section with
            // 2 is reported.
            const QStringList fora = ajustarInstrucoes(el(QStringLiteral("txtInstrucoes") + sufixoSecao(s)));
            if (fora.size() > deFora.size())
                deFora = fora;
        }
        m_page.setInstrucoes(m_instrucoes, deFora);
        // Must stay last: it measures the texts, fonts and rectangles that the steps above have
        // set, and a text changed afterwards would not be fitted.
        ajustarTextos(m_page);
    }

private:
    // Codes are compared as text, so leading zeros count: "001" is not "1".
    bool banco(const char *codigo) const { return m_banco == QLatin1String(codigo); }
    QString correspondente() const { return m_t.Cedente.ContaBancaria.BancoCorrespondente; }

    ReportElement &el(const QString &nome) { return m_page.element(nome); }
    void set(const QString &nome, const QString &texto) { el(nome).setText(texto); }
    // Builds the element's name from a stem and the section's suffix, which lets the same field
    // code serve several bands.
    void set(const QString &haste, Secao s, const QString &texto) { set(haste + sufixoSecao(s), texto); }

    // Hides the marks of the section's band, then shows the one that layout and bank call for, and
    // sets the bank's name, the payment caption and the code box to match. Hiding first means a
    // mark from an earlier filling cannot remain beside the new one.
    void identificarBanco(Secao s)
    {
        const QString suf = sufixoSecao(s);
        // Stays null when the section has no such element. The 021 layout does not use it, but the
        // other three dereference it, so their sections must have a txtNomeBanco element.
        ReportElement *nome = m_page.has(QStringLiteral("txtNomeBanco") + suf)
            ? &el(QStringLiteral("txtNomeBanco") + suf)
            : nullptr;
        ReportBand &band = m_page.band(QLatin1String(s == Secao::Entrega ? Bandas::ComprovanteEntrega
                                                     : s == Secao::Recibo ? Bandas::ReciboPagador
                                                     : s == Secao::Ficha  ? Bandas::FichaRegistro
                                                                          : Bandas::FichaCompensacao));
        // Every mark of the band is put away first (one of them is spelt
        // "imgNomebanco").
        for (ReportElement &e : band.elements())
            if (e.kind() == ElementKind::Custom
                && e.name().startsWith(QLatin1String("imgNomeBanco"), Qt::CaseInsensitive))
                e.setVisible(false);

        // A mark shows the bank's name in it.
        auto mostrar = [&](const QString &imagem, bool frente) {
            // The mark's own text serves as its bank code here, and marcaBanco paints nothing for
            // an empty code.
            ReportElement &logo = el(imagem);
            logo.setPaint(marcaBanco(logo.text(), m_nomeBanco));
            logo.setVisible(true);
            if (frente)
                band.bringToFront(imagem);
        };
        // The general mark is not tied to one bank, so it is given this title's code before it is
        // painted.
        auto mostrarGeral = [&](const QString &imagem) {
            ReportElement &logo = el(imagem);
            logo.setText(m_banco);
            logo.setPaint(marcaBanco(m_banco, m_nomeBanco));
            logo.setVisible(true);
        };

        switch (m_layout) {
        // This layout has only its mark set here; the name and the payment caption stay as the
        // page defines them.
        case SlipLayout::Boleto021:
            mostrar(imagensBanco021().de(s), false);
            break;
        case SlipLayout::BoletoSemRegistro:
            mostrarGeral(imagensGerais(m_layout).de(s));
            nome->setText(m_nomeBanco);
            set(QStringLiteral("lblLocalPagamento"), s,
                QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)"));
            break;
        case SlipLayout::Boleto104:
            mostrarGeral(imagensGerais(m_layout).de(s));
            nome->setText(QString());
            set(QStringLiteral("lblLocalPagamento"), s, QStringLiteral("Local de Pagamento"));
            break;
        case SlipLayout::Boleto:
            // Runs before the caption is set, because legendaLocalPagamento is given the name text
            // that this call leaves in the element, not m_nomeBanco.
            marcaGeral(s, *nome, mostrar, mostrarGeral);
            set(QStringLiteral("lblLocalPagamento"), s, legendaLocalPagamento(nome->text()));
            break;
        }
        set(QStringLiteral("txtCodigoBanco"), s, m_layout == SlipLayout::Boleto ? codigoBanco()
                                                   : m_banco + u'-' + m_t.Cedente.ContaBancaria.Banco.Digito());
    }

    // Chooses in three steps: bank 399 takes the general mark and keeps its name, a bank in the
    // table takes its own mark, and a bank found in neither shows just its name in type. It is a
    // template so that the caller's two lambdas can be passed directly.
    template<typename Mostrar, typename MostrarGeral>
    void marcaGeral(Secao s, ReportElement &nome, Mostrar mostrar, MostrarGeral mostrarGeral)
    {
        nome.setText(m_nomeBanco);
        if (banco("399")) {
            mostrarGeral(imagensGerais(m_layout).de(s));
            return;
        }
        // The first row with the bank's code decides and ends the search, so a second row for the
        // same code would have no effect.
        for (const MarcaBanco &m : marcasBoleto()) {
            if (m.codigo != m_banco)
                continue;
            // The four names must be given in the order entrega, recibo, ficha, compensacao. The
            // row may have an empty name for this section, and then no mark is shown.
            const QString imagem = NomesSecoes{m.entrega, m.recibo, m.ficha, m.compensacao}.de(s);
            // Whether the mark is brought to the front is set separately for the delivery band,
            // hence the two flags.
            if (!imagem.isEmpty())
                mostrar(imagem, s == Secao::Entrega ? m.frenteEntrega : m.frente);
            if (!m.nomeMantido || imagem.isEmpty())
                nome.setText(QString());
            return;
        }
        // Reached only when no mark stands for the bank, so the name has to identify it. Bank 004
        // starts at 8 points, the others at 10.
        QFont f = nome.font();
        f.setPointSize(banco("004") ? 8 : 10);
        nome.setFont(f);
        // (shrunk further, with the other texts, when it does not fit its box)
    }

    QString legendaLocalPagamento(const QString &nomeBanco) const
    {
        if (banco("341"))
            return QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
        if (banco("399"))
            return QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
        if (banco("409"))
            return QStringLiteral("Local de Pagamento:   Até o vencimento pagável em qualquer Banco.");
        // Bank 237 gets the bare caption only with correspondent 229 or 707. With any other it
        // goes on to the general text below, which includes the name passed in.
        if (banco("001") || banco("329")
            || (banco("237") && (correspondente() == QLatin1String("229") || correspondente() == QLatin1String("707"))))
            return QStringLiteral("Local de Pagamento");
        return QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência ") + nomeBanco
            + u')';
    }

    // Gives the code and digit for the Boleto layout, where some banks have a fixed pair. Bank 237
    // depends on its correspondent: 229 gives 237-2, 707 gives 237-4, and otherwise the digit
    // comes from the bank object, as for banks not listed here.
    QString codigoBanco() const
    {
        if (banco("237") && correspondente() == QLatin1String("229"))
            return QStringLiteral("237-2");
        if (banco("094"))
            return QStringLiteral("094-1");
        if (banco("748"))
            return QStringLiteral("748-X");
        if (banco("237") && correspondente() == QLatin1String("707"))
            return QStringLiteral("237-4");
        if (banco("329"))
            return QStringLiteral("329-8");
        return m_banco + u'-' + m_t.Cedente.ContaBancaria.Banco.Digito();
    }

    // The text is put in capitals except for bank 409 in the Boleto layout, which prints it as
    // entered.
    QString localPagamento() const
    {
        return m_layout == SlipLayout::Boleto && banco("409") ? m_t.LocalPagamento : m_t.LocalPagamento.toUpper();
    }

    // The order of the tests matters. Layout 021 returns the bare name even when there is a
    // correspondent, and correspondent 707 adds its suffix to the short form as well. The CNPJ is
    // added only to the complete form, and only when a number is present.
    QString nomeCedente(bool completa) const
    {
        const TbsCedente &c = m_t.Cedente;
        QString nome = c.Nome.toUpper();
        if (m_layout == SlipLayout::Boleto021)
            return nome;
        if (correspondente() == QLatin1String("707"))
            return nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
        if (!completa)
            return nome;
        if (m_layout == SlipLayout::BoletoSemRegistro)
            return c.NumeroCPFCGC.isEmpty() ? nome : nome + QStringLiteral(" CNPJ: ") + c.NumeroCPFCGC;
        if (correspondente() == QLatin1String("637") && !c.NumeroCPFCGC.isEmpty())
            return nome + QStringLiteral("      CNPJ: ") + c.NumeroCPFCGC;
        return nome;
    }

    bool semRegistro() const { return m_layout == SlipLayout::BoletoSemRegistro; }
    // True for a bank 341 title without registration in the Boleto layout; camposCompletos then
    // blanks the amounts and the carteira.
    bool registro341Ausente() const
    {
        return m_layout == SlipLayout::Boleto && banco("341") && m_t.CobrancaRegistrada == 0;
    }

    // The delivery receipt takes the short form of the beneficiary's name, without CNPJ, and no
    // instructions, payer address or guarantor. In the layout without registration the processing
    // date is left blank.
    void camposEntrega()
    {
        const Secao s = Secao::Entrega;
        set(QStringLiteral("txtLocalPagamento"), s, localPagamento());
        set(QStringLiteral("txtDataVencimento"), s, formatarData(m_t.DataVencimento));
        set(QStringLiteral("txtNomeCedente"), s, nomeCedente(false));
        set(QStringLiteral("txtAgenciaCodigoCedente"), s, m_textos.agenciaCodigoCedente);
        set(QStringLiteral("txtNumeroDocumento"), s, m_t.NumeroDocumento);
        set(QStringLiteral("txtDataProcessamento"), s, semRegistro() ? QString() : formatarData(m_hoje));
        set(QStringLiteral("txtNossoNumero"), s, m_textos.nossoNumero);
        set(QStringLiteral("txtEspecieMoeda"), s, especieMoeda());
        set(QStringLiteral("txtValorDocumento"), s, formatarValor(m_t.ValorDocumento));
        set(QStringLiteral("txtSacadoNome"), s, m_t.Sacado.Nome.toUpper());
    }

    QString especieMoeda() const
    {
        return semRegistro() || (m_layout == SlipLayout::Boleto && banco("399")) ? QStringLiteral("REAL")
                                                                                 : QStringLiteral("R$");
    }

    QString legendaInstrucoes(Secao s) const
    {
        // Only an exact "S" names the Sacador/Avalista as responsible. An empty value, or a
        // lower-case "s", gives the beneficiary's wording.
        const bool avalista = m_t.Cedente.ContaBancaria.BoletoResponsabilidade == QLatin1String("S");
        if (m_layout == SlipLayout::Boleto104) {
            if (avalista)
                return s == Secao::Ficha ? QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")
                                         : QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)");
            return QStringLiteral("Instruções (Texto de Responsabilidade do Beneficiário)");
        }
        return avalista ? QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                         "responsabilidade do Sacador/Avalista.)")
                        : QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                         "responsabilidade do beneficiário.)");
    }

    // Fills one of the three full sections. It relies on m_textos and m_instrucoes, which run()
    // has set before, and many fields are written even when empty so that nothing from an earlier
    // filling stays on the page.
    void camposCompletos(Secao s)
    {
        const TbsTitulo &t = m_t;
        ReportElement &local = el(QStringLiteral("txtLocalPagamento") + sufixoSecao(s));
        local.setText(localPagamento());
        // Only these two layouts have the size set here: 7 points for bank 001 in the Boleto
        // layout, 8 otherwise. The other layouts keep the page's own font.
        if (m_layout == SlipLayout::Boleto || m_layout == SlipLayout::Boleto021) {
            QFont f = local.font();
            f.setPointSize(m_layout == SlipLayout::Boleto && banco("001") ? 7 : 8);
            local.setFont(f);
        }
        set(QStringLiteral("txtDataVencimento"), s, formatarData(t.DataVencimento));
        set(QStringLiteral("txtNomeCedente"), s, nomeCedente(true));
        enderecoDoCedente(s);
        set(QStringLiteral("txtAgenciaCodigoCedente"), s, m_textos.agenciaCodigoCedente);
        set(QStringLiteral("txtNumeroDocumento"), s, t.NumeroDocumento);
        set(QStringLiteral("txtNossoNumero"), s, m_textos.nossoNumero);
        set(QStringLiteral("txtEspecieMoeda"), s, especieMoeda());
        set(QStringLiteral("txtValorDocumento"), s, formatarValor(t.ValorDocumento));
        set(QStringLiteral("txtSacadoNome"), s, t.Sacado.Nome.toUpper());
        set(QStringLiteral("lblInstrucoes"), s, legendaInstrucoes(s));
        set(QStringLiteral("txtDataDocumento"), s, formatarData(t.DataDocumento));
        // The element in the Ficha section is spelt txtCip2, so its name cannot be built from the
        // stem used for the other sections.
        if (m_layout == SlipLayout::Boleto || m_layout == SlipLayout::Boleto021)
            set(s == Secao::Ficha ? QStringLiteral("txtCip2") : QStringLiteral("txtCIP") + sufixoSecao(s),
                t.Cedente.ContaBancaria.CIP);
        // The layout without registration leaves document kind, acceptance and processing date
        // blank. Elsewhere the kind comes from the bank's texts, except that bank 399 in the
        // Boleto layout prints PD.
        if (semRegistro()) {
            set(QStringLiteral("txtEspecieDocumento"), s, QString());
            set(QStringLiteral("txtAceite"), s, QString());
            set(QStringLiteral("txtDataProcessamento"), s, QString());
        } else {
            set(QStringLiteral("txtEspecieDocumento"), s,
                m_layout == SlipLayout::Boleto && banco("399") ? QStringLiteral("PD") : m_textos.especieDocumento);
            set(QStringLiteral("txtAceite"), s, t.AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N"));
            set(QStringLiteral("txtDataProcessamento"), s, formatarData(m_hoje));
        }
        set(QStringLiteral("txtUsoBanco"), s, m_textos.usoBanco);
        set(QStringLiteral("txtQuantidadeMoeda"), s, QString());
        set(QStringLiteral("txtValorMoeda"), s, QString());
        el(QStringLiteral("txtInstrucoes") + sufixoSecao(s)).setLines(m_instrucoes);

        // For bank 033 in the Boleto layout carteira 101 prints as RCR. The comparison is made on
        // the text after the bank's rule has had its turn, not on the title's own field.
        QString carteira = m_textos.carteira;
        if (m_layout == SlipLayout::Boleto && banco("033") && carteira == QLatin1String("101"))
            carteira = QStringLiteral("RCR");
        if (registro341Ausente()) {
            // Two captions are blanked along with the values, so no label is left standing over an
            // empty box.
            for (const char *haste : {"txtValorDescontoAbatimento", "txtValorCobrado", "txtValorMoraMultaB",
                                      "lblOutrasDeducoes", "lblOutrosAcrescimos", "txtCarteira"})
                set(QLatin1String(haste), s, QString());
        } else {
            set(QStringLiteral("txtCarteira"), s, carteira);
            set(QStringLiteral("txtValorDescontoAbatimento"), s, valorSePositivo(t.DescontoAbatimento));
            set(QStringLiteral("txtValorCobrado"), s, valorSePositivo(t.ValorCobrado));
            set(QStringLiteral("txtValorMoraMultaB"), s, valorSePositivo(t.ValorOutrosCreditos));
        }
        set(QStringLiteral("txtValorDescontoAbatimentoB"), s, QString());
        set(QStringLiteral("txtValorMoraMulta"), s, QString());

        const TbsEndereco &e = t.Sacado.Endereco;
        set(QStringLiteral("txtSacadoCPFCGC"), s, cpfCnpj(t.Sacado));
        set(QStringLiteral("txtSacadoRuaNumeroComplemento"), s,
            (e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral("   ") + e.Complemento).toUpper());
        set(QStringLiteral("txtSacadoCEPBairroCidadeEstado"), s,
            (AplicarMascara(u"00000-000;0; ", e.CEP()) + QStringLiteral("    ") + e.Bairro + QStringLiteral("    ")
             + e.Cidade + QStringLiteral("    ") + e.Estado())
                .toUpper());
        // The write-off code repeats the Nosso Número as printed, with its digit where there is
        // one. It is blank in the layout without registration, and for an unregistered title of
        // bank 399 in the Boleto layout.
        const bool semBaixa = semRegistro() || (m_layout == SlipLayout::Boleto && banco("399") && t.CobrancaRegistrada == 0);
        set(QStringLiteral("txtCodigoBaixa"), s, semBaixa ? QString() : m_textos.nossoNumero);

        // The Ficha section is passed over for the guarantor. In the other two an empty guarantor
        // name blanks the caption as well as both fields, even if a number was given.
        if (s != Secao::Ficha) {
            const bool avalista = !t.SacadoAvalista.Nome.isEmpty();
            set(QStringLiteral("txtSacadoAvalistaNome"), s, avalista ? t.SacadoAvalista.Nome.toUpper() : QString());
            set(QStringLiteral("txtSacadoAvalistaCPFCGC"), s,
                avalista ? avalistaCpfCnpj(t.SacadoAvalista) : QString());
            if (!avalista)
                set(QStringLiteral("lblSacadoAvalista"), s, QString());
        }
        // The key is read only now, after run() has called CodigoBarra(), which brings it up to
        // date. In the Recibo section the element's name ends in 1, while the others take the
        // usual suffix.
        if (m_layout == SlipLayout::Boleto021)
            set(s == Secao::Recibo ? QStringLiteral("txtChaveASBACE1") : QStringLiteral("txtChaveASBACE") + sufixoSecao(s),
                QStringLiteral("CHAVE ASBACE: ") + t.ChaveASBACE);
        if (semRegistro())
            set(QStringLiteral("txtParcela"), s, t.Parcela);
        // These two elements belong to the Recibo section alone, so their names carry no suffix.
        // They show the beneficiary's Rua and Complemento as entered.
        if (semRegistro() && s == Secao::Recibo) {
            set(QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), t.Cedente.Endereco.Rua);
            set(QStringLiteral("txtCedenteCEPEstado"), t.Cedente.Endereco.Complemento);
        }
    }

    // With an address the name moves up beside its caption and the address
    // prints under it; without one the name takes the address's line.
    void enderecoDoCedente(Secao s)
    {
        if (semRegistro())
            return;
        struct Posicoes { double nomeTopo, nomeEsquerda, enderecoTopo, legendaTopo; };
        // The rows stand for Recibo, Ficha and Compensacao, in the order of the index i below. In
        // Recibo the name stands at top 61, left 48 with an address, and at top 71, left 8 without
        // one.
        static constexpr Posicoes com[] = {{61, 48, 74, 63}, {59, 48, 72, 61}, {63, 48, 76, 65}};
        static constexpr Posicoes sem[] = {{71, 8, 74, 61}, {68, 8, 72, 59}, {72, 8, 76, 61}};
        const int i = s == Secao::Recibo ? 0 : s == Secao::Ficha ? 1 : 2;
        // In layout 021 the Compensacao section is treated as having no address, even when the
        // title gives one.
        const bool comEndereco = !m_t.Cedente.EnderecoCedente.isEmpty()
            && !(m_layout == SlipLayout::Boleto021 && s == Secao::Compensacao);
        const Posicoes &p = comEndereco ? com[i] : sem[i];
        const QString suf = sufixoSecao(s);
        ReportElement &nome = el(QStringLiteral("txtNomeCedente") + suf);
        ReportElement &endereco = el(QStringLiteral("txtEnderecoCedente") + suf);
        ReportElement &legenda = el(QStringLiteral("lblNomeCedente") + suf);
        // Moved right, the name keeps its right edge: it stays in its column.
        const QRectF antes = nome.rect();
        // For a right edge at 408, a left edge of 48 gives a width of 360, and 8 gives 400. As the
        // edge is kept, filling the page again with or without an address moves the name back and
        // forth without drift.
        nome.setRect(QRectF(p.nomeEsquerda, p.nomeTopo, antes.right() - p.nomeEsquerda, antes.height()));
        endereco.moveTo(endereco.rect().left(), p.enderecoTopo);
        legenda.moveTo(legenda.rect().left(), p.legendaTopo);
        endereco.setText(comEndereco ? m_t.Cedente.EnderecoCedente : QString());
        endereco.setVisible(comEndereco);
        // The hidden address element is also put behind the others, since without an address the
        // name takes up its line.
        if (!comEndereco)
            m_page.band(bandaDe(s)).sendToBack(endereco.name());
    }

    // Meant for the three full sections: a value other than Recibo or Ficha gives the Compensacao
    // band, and that includes Entrega.
    static QString bandaDe(Secao s)
    {
        return QLatin1String(s == Secao::Recibo ? Bandas::ReciboPagador
                             : s == Secao::Ficha ? Bandas::FichaRegistro
                                                 : Bandas::FichaCompensacao);
    }

    // Decides whether the receipt shows the typed line. The layout without registration has
    // nothing to set, and layout 104 always shows it in an element of its own. The other two show
    // it only when the beneficiary's setting is exactly "1", and otherwise show the "Recibo"
    // caption in its place.
    void linhaDigitavelRecibo()
    {
        if (m_layout == SlipLayout::BoletoSemRegistro)
            return;
        if (m_layout == SlipLayout::Boleto104) {
            set(QStringLiteral("txtLinhaDigitavel4"), m_linhaDigitavel);
            return;
        }
        ReportBand &band = m_page.band(QLatin1String(Bandas::ReciboPagador));
        ReportElement &linha = el(QStringLiteral("txtLinhaDigitavel"));
        ReportElement &reciboSacado = el(QStringLiteral("lblReciboSacado"));
        ReportElement &reciboPagador = el(QStringLiteral("lblReciboPagador"));
        // Each branch sets the visibility of all three elements, so the page comes out right
        // whichever branch an earlier filling took. The shown element is brought to the front and
        // its rival sent to the back.
        if (m_t.Cedente.LinhaDigitavelRecibPagador == QLatin1String("1")) {
            linha.setText(m_linhaDigitavel);
            linha.setVisible(true);
            band.bringToFront(linha.name());
            reciboSacado.setVisible(false);
            band.sendToBack(reciboSacado.name());
            reciboPagador.setVisible(true);
            reciboPagador.setText(QStringLiteral("Recibo Pagador"));
        } else {
            linha.setText(QString());
            linha.setVisible(false);
            band.sendToBack(linha.name());
            reciboSacado.setVisible(true);
            band.bringToFront(reciboSacado.name());
            reciboPagador.setVisible(false);
            reciboPagador.setText(QString());
        }
    }

    SlipPage &m_page;
    TbsTitulo &m_t;
    SlipLayout m_layout;
    QString m_banco;
    QDate m_hoje;
    // From here on the members are empty until run() fills them, so no band method may be called
    // before that.
    TextosBanco m_textos;
    QStringList m_instrucoes;
    QString m_nomeBanco;
    QString m_codigoBarra;
    QString m_linhaDigitavel;
};

} // namespace

// Accepts a number of any length, since the digits are only looked at and never converted. Only
// ASCII digits pass; the first other character ends the check.
void verificarNossoNumero(const QString &nossoNumero)
{
    // Starts true, so an empty text is refused just like one made of zeros: "000" raises the
    // error, "0010" passes.
    bool zero = true;
    for (QChar c : nossoNumero) {
        if (c < u'0' || c > u'9')
            throwNotAnInteger(nossoNumero);
        zero = zero && c == u'0';
    }
    if (zero)
        throw BankSlipError(QStringLiteral("Nosso Número em branco ou Inválido (") + nossoNumero + QStringLiteral(")!"));
}

// Sets the defaults first and then hands them to the bank's rule, which may replace them, so the
// rule has the last word on what is printed.
TextosBanco textosBanco(const TbsTitulo &t, SlipLayout layout)
{
    const TbsContaBancaria &conta = t.Cedente.ContaBancaria;
    const QString banco = conta.Banco.Codigo();
    TextosBanco x;
    const bool soCedente = layout == SlipLayout::BoletoSemRegistro
        || (layout == SlipLayout::Boleto && banco == QLatin1String("399"));
    // Agency 1234 with beneficiary code 56789 prints as 1234/56789, or as 56789 alone where only
    // the code is wanted.
    x.agenciaCodigoCedente = soCedente ? t.Cedente.CodigoCedente
                                       : conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    // Checked before DigitoNossoNumero() is called below, so no check digit is asked for on a
    // blank or non-numeric number.
    verificarNossoNumero(t.NossoNumero);
    x.nossoNumero = layout != SlipLayout::BoletoSemRegistro && conta.ImprimirDigitoBoleto == 1
        ? t.NossoNumero + u'-' + t.DigitoNossoNumero()
        : t.NossoNumero;
    x.carteira = t.Carteira;
    // A bank without a rule keeps the defaults.
    if (const BankRule *regra = BankRuleRegistry::instance().find(codigoBancoDespacho(banco)))
        regra->FormatarBoleto(t, x.agenciaCodigoCedente, x.nossoNumero, x.carteira, x.especieDocumento, x.usoBanco);
    return x;
}

// Builds the lines in print order: the automatic ones come before the title's own instructions,
// except for bank 329 in the Boleto layout, where the title's own come first. The two tests on
// banco329 exclude each other, so the instructions are added once.
QStringList linhasInstrucao(const TbsTitulo &t, SlipLayout layout)
{
    const bool banco329 = layout == SlipLayout::Boleto && t.Cedente.ContaBancaria.Banco.Codigo() == QLatin1String("329");
    QStringList linhas;
    if (banco329)
        linhas += t.Instrucoes;
    if (t.GeraObsevacaoPadraoVariaveis == 1) {
        const auto reais = [](Currency v) { return QStringLiteral("R$ ") + formatarValor(v); };
        if (t.DataProtesto.isValid())
            linhas += QStringLiteral("Protestar em ") + formatarData(t.DataProtesto);
        // An amount gives a line whenever it is not zero. The abatement line always names a date
        // and falls back on the due date, while the discount and interest lines leave the date out
        // when none is valid.
        if (t.ValorAbatimento != Currency())
            linhas += QStringLiteral("Conceder abatimento de ") + reais(t.ValorAbatimento)
                + QStringLiteral(" para pagamento até ")
                + formatarData(t.DataAbatimento.isValid() ? t.DataAbatimento : t.DataVencimento);
        if (t.ValorDesconto != Currency())
            linhas += QStringLiteral("Conceder desconto de ") + reais(t.ValorDesconto)
                + (t.DataDesconto.isValid() ? QStringLiteral(" para pagamento até ") + formatarData(t.DataDesconto)
                                            : QString());
        if (t.ValorMoraJuros != Currency())
            linhas += QStringLiteral("Cobrar juros de ") + reais(t.ValorMoraJuros)
                + QStringLiteral(" por dia de atraso")
                + (t.DataMoraJuros.isValid()
                       ? QStringLiteral(" para pagamento a partir de ") + formatarData(t.DataMoraJuros)
                       : QString());
    }
    if (!banco329)
        linhas += t.Instrucoes;
    // Correspondent 320 adds the beneficiary's name with CNPJ and then the address. Outside the
    // layout without registration a notice of the assignment comes before them, so three lines are
    // added instead of two. Layout 021 adds none.
    if (t.Cedente.ContaBancaria.BancoCorrespondente == QLatin1String("320") && layout != SlipLayout::Boleto021) {
        const TbsCedente &c = t.Cedente;
        if (layout == SlipLayout::BoletoSemRegistro) {
            linhas += c.RazaoSocial + QStringLiteral(" CNPJ: ") + c.NumeroCPFCGC;
        } else {
            linhas += QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a ") + c.RazaoSocial;
            linhas += c.RazaoSocial + QStringLiteral(" CNPJ: ") + c.NumeroCPFCGC;
        }
        linhas += enderecoCedente(c);
    }
    return linhas;
}

// The object lasts only for this call, and the page keeps the result. The title is not const
// because building the bar code updates it.
void preencherBoleto(SlipPage &page, TbsTitulo &titulo, const QDate &hoje)
{
    Preenchimento(page, titulo, hoje).run();
}

} // namespace bank_slips
