/*
 * Builds the slip page before its data: boxes, captions, named fields and bank marks. montarLayout
 * sets up the paper and adds four bands in print order; secaoEntrega draws the first and
 * secaoCompleta the other three, which differ by section and by layout. Both draw through Secoes,
 * whose suffix tells the same field apart from band to band. Coordinates count from the band's own
 * top left corner. The paper must be set before the bands are added, since alturaFicha derives one
 * band's height from it.
 */
#include "sliplayout.h"

#include "banklogo.h"

#include "platform/report/reportunits.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace bank_slips {

using namespace platform::report;

namespace {

constexpr double kLargura = 718;   // band width
constexpr double kColuna = 540;    // left edge of the right column
constexpr double kCabecalho = 34;  // foot of the header row
constexpr double kLinha = 24;      // height of a box row
constexpr double kPagador = 256;   // top of the payer block
constexpr double kFimPagador = 312;
// The registration card has no guarantor line: its payer block ends under
// its two right-column boxes.
constexpr double kFimPagadorFicha = kPagador + 2 * kLinha;
// The compensation slip's bar code, in its band.
const QRectF kCodigoBarras(10, kFimPagador + 12, 415, 49);
// Below the bar code the paper keeps 5 mm that printers leave blank.
constexpr double kMargemCodigoBarras = 18.9;
// An upper bound: alturaFicha may give the card less.
constexpr double kFicha = 339;     // height of the registration card's band

// The size is set in pixels, which tamanhoEmUnidades reads as report units, so the sizes used here
// compare directly with box heights.
QFont fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The captions that differ between the layouts.
struct Legendas
{
    // The defaults are the wording of Boleto and Boleto021; legendasDe replaces only what the
    // other two layouts word differently.
    QString localPagamento = QStringLiteral(
        "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)");
    QString beneficiario = QStringLiteral("Beneficiário");
    QString agenciaCodigo = QStringLiteral("Agência/Código Beneficiário");
    QString dataDocumento = QStringLiteral("Data do Documento");
    QString especie = QStringLiteral("Espécie");
    QString quantidade = QStringLiteral("Quantidade");
    QString valor = QStringLiteral("Valor");
    QString desconto = QStringLiteral("(-) Desconto/Abatimento");
    QString outrasDeducoes = QStringLiteral("(-) Outras Deduções");
    QString moraMulta = QStringLiteral("(+) Mora/Multa");
    QString instrucoes = QStringLiteral(
        "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)");
    QString pagador = QStringLiteral("Pagador");
    QString cpfCnpj = QStringLiteral("CPF/CNPJ do Pagador");
    QString recibo = QStringLiteral("Recibo do Pagador");
    QString bancoPagador = QStringLiteral("banco pagador.");
};

// A layout named in neither branch keeps every default, so a caption added to Legendas appears on
// all layouts until a branch here overrides it.
Legendas legendasDe(SlipLayout layout)
{
    Legendas l;
    if (layout == SlipLayout::BoletoSemRegistro) {
        l.beneficiario = QStringLiteral("Cedente");
        l.agenciaCodigo = QStringLiteral("Agência/Código Cedente");
        l.dataDocumento = QStringLiteral("Data de Emissão");
        l.instrucoes = QStringLiteral(
            "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)");
        l.pagador = QStringLiteral("Sacado");
        l.cpfCnpj = QStringLiteral("CPF/CNPJ do Sacado");
        l.recibo = QStringLiteral("Recibo do Sacado");
        l.bancoPagador = QStringLiteral("banco sacado.");
    } else if (layout == SlipLayout::Boleto104) {
        l.localPagamento = QStringLiteral("Local de Pagamento");
        l.especie = QStringLiteral("Espécie Moeda");
        l.quantidade = QStringLiteral("Quantidade Moeda ");
        l.valor = QStringLiteral("xValor");
        l.desconto = QStringLiteral("(-) Desconto");
        l.outrasDeducoes = QStringLiteral("(-) Outras Deduções/Abatimentos");
        l.moraMulta = QStringLiteral("(+) Mora/Multa/Juros");
    }
    return l;
}

// Adds the elements of one band; names get the band's suffix.
class Secoes
{
public:
    // The band is held by reference and must outlive this object. The suffix is the section's, as
    // sufixoSecao gives it.
    Secoes(ReportBand &band, QString sufixo)
        : m_band(band)
        , m_sufixo(std::move(sufixo))
    {
    }

    // Makes a section's element name from the common stem: "txtCarteira" becomes "txtCarteira2" on
    // the registration card and stays as it is on the receipt, whose suffix is empty.
    QString nome(const QString &haste) const { return haste + m_sufixo; }

    // An empty stem gives an unnamed element. Without that test the suffix alone would become the
    // name, and the nine reason lines of the delivery receipt would all be called "Entrega".
    ReportElement &legenda(const QString &haste, const QRectF &r, const QString &texto, int px = 8)
    {
        ReportElement &e = m_band.add(ReportElement::label(haste.isEmpty() ? QString() : nome(haste), r, texto));
        e.setFont(fonte(px));
        return e;
    }
    // Unlike legenda, this takes the complete name and adds no suffix: callers pass nome(...) or,
    // for fields outside the naming pattern, a fixed name. Vertical centring is added here, so the
    // alignment passed in needs only its horizontal part.
    ReportElement &campo(const QString &nomeCompleto, const QRectF &r, int px, Qt::Alignment a, bool negrito = false,
                         const QString &texto = QString())
    {
        ReportElement &e = m_band.add(ReportElement::label(nomeCompleto, r, texto));
        e.setFont(fonte(px, negrito));
        e.setAlignment(a | Qt::AlignVCenter);
        return e;
    }
    // A box: its caption at the top left and its data field under it.
    ReportElement &caixa(const QString &haste, double x, double y, double w, const QString &texto, int px,
                         Qt::Alignment a, bool negrito = false, double h = kLinha, const QString &hasteLegenda = {})
    {
        // The caption takes 9 units from y + 1, the field starts at y + 9 and ends one unit above
        // the box's foot: in a row of 24 it is 14 high and ends at 23. hasteLegenda serves boxes
        // whose caption and field have different stems.
        legenda(QStringLiteral("lbl") + (hasteLegenda.isEmpty() ? haste : hasteLegenda), QRectF(x + 2, y + 1, w - 4, 9),
                texto);
        return campo(nome(QStringLiteral("txt") + haste), QRectF(x + 3, y + 9, w - 6, h - 10), px, a, negrito);
    }
    void horizontal(double y, double x1 = 0, double x2 = kLargura, double largura = 1.0)
    {
        m_band.add(ReportElement::line(QString(), QPointF(x1, y), QPointF(x2, y), largura));
    }
    void vertical(double x, double y1, double y2)
    {
        m_band.add(ReportElement::line(QString(), QPointF(x, y1), QPointF(x, y2), 1.0));
    }
    void marca(const QString &nomeCompleto, const QRectF &r, const QString &codigo)
    {
        // An empty name means that the bank has no mark in this section, so nothing is added.
        if (nomeCompleto.isEmpty())
            return;
        // The bank code picks the drawing and is also kept as the element's text; the general mark
        // passes an empty code.
        ReportElement &e = m_band.add(ReportElement::custom(nomeCompleto, r, marcaBanco(codigo)));
        e.setText(codigo);
    }
    ReportBand &band() { return m_band; }

private:
    ReportBand &m_band;
    QString m_sufixo;
};

// The marks at the top left of a section, then the bank name and code. A
// mark whose bank keeps its name label beside it is narrow; the others take
// the name label's place too.
void cabecalho(Secoes &s, SlipLayout layout, Secao secao, double altura, int pxCodigo)
{
    // The narrow mark ends at 40, just before the bank name's field at 42. The wide one ends at
    // 148, before the rule at 150, and so covers the name's place.
    const QRectF estreita(0, 2, 40, altura - 4);
    const QRectF larga(0, 2, 148, altura - 4);
    // This layout belongs to a single bank: it gets that bank's mark alone and no txtNomeBanco
    // field, so code that fills the name must allow for its absence.
    if (layout == SlipLayout::Boleto021) {
        s.marca(imagensBanco021().de(secao), larga, QStringLiteral("021"));
    } else {
        s.marca(imagensGerais(layout).de(secao), layout == SlipLayout::Boleto104 ? larga : estreita, QString());
        // The marks are laid over one another in the same corner, so only one of them can be shown
        // at a time; this loop just places them. Boleto104 takes none from the list and
        // BoletoSemRegistro only that of 356.
        for (const MarcaBanco &m : marcasBoleto()) {
            if (layout == SlipLayout::Boleto104)
                break;
            if (layout == SlipLayout::BoletoSemRegistro && m.codigo != QLatin1String("356"))
                continue;
            // The braces follow the member order of NomesSecoes: delivery, receipt, card,
            // compensation. Swapping two of them would give a mark another section's name without
            // any error.
            s.marca(NomesSecoes{m.entrega, m.recibo, m.ficha, m.compensacao}.de(secao),
                    m.nomeMantido ? estreita : larga, m.codigo);
        }
        // The name wraps to a second line and shrinks rather than leave its box.
        s.campo(s.nome(QStringLiteral("txtNomeBanco")), QRectF(42, 3, 106, altura - 5), 13, Qt::AlignHCenter,
                true)
            .setWordWrap(true);
    }
    // The code's field, 152 to 222, sits between the two vertical rules at 150 and 224. Its text
    // is a placeholder of the usual form.
    s.campo(s.nome(QStringLiteral("txtCodigoBanco")), QRectF(152, 2, 70, altura - 2), pxCodigo, Qt::AlignHCenter,
            true, QStringLiteral("000-0"));
    s.vertical(150, 4, altura);
    s.vertical(224, 4, altura);
    s.horizontal(altura, 0, kLargura, 2.0);
}

// The receipt, the registration card or the compensation slip.
void secaoCompleta(ReportBand &band, SlipLayout layout, Secao secao)
{
    // The section is drawn from top to bottom with a running y that each row moves on by its
    // height. The elements are added in drawing order, and the section's differences are handled
    // where they occur.
    Secoes s(band, sufixoSecao(secao));
    const Legendas l = legendasDe(layout);
    const Qt::Alignment centro = Qt::AlignHCenter, direita = Qt::AlignRight, esquerda = Qt::AlignLeft;

    cabecalho(s, layout, secao, kCabecalho, 24);
    const QRectF topoDireito(226, 10, kLargura - 226, 22);
    if (secao == Secao::Compensacao) {
        s.campo(QStringLiteral("txtLinhaDigitavel3"), topoDireito, 16, direita);
    } else if (secao == Secao::Recibo) {
        // The layout of bank 104 always prints the typed line at the top, and
        // its heading at the foot.
        const QRectF titulo = layout == SlipLayout::Boleto104 ? QRectF(380, kFimPagador + 16, kLargura - 380, 20)
                                                              : topoDireito;
        s.legenda(QStringLiteral("lblReciboSacado"), titulo, l.recibo, 15).setAlignment(direita | Qt::AlignVCenter);
        // On Boleto and Boleto021 the typed line shares its rectangle with the heading added just
        // above, so the two cannot be shown together. BoletoSemRegistro has no typed line on its
        // receipt. The field is txtLinhaDigitavel4 on Boleto104 and txtLinhaDigitavel on those
        // two.
        if (layout == SlipLayout::Boleto104)
            s.campo(QStringLiteral("txtLinhaDigitavel4"), topoDireito, 16, direita);
        else if (layout != SlipLayout::BoletoSemRegistro)
            s.campo(QStringLiteral("txtLinhaDigitavel"), topoDireito, 16, direita);
    } else {
        s.legenda(QStringLiteral("lblFichaRegistro"), topoDireito, QStringLiteral("Ficha de Registro"), 15)
            .setAlignment(direita | Qt::AlignVCenter);
    }

    // Left column.
    double y = kCabecalho;
    s.caixa(QStringLiteral("LocalPagamento"), 0, y, kColuna, l.localPagamento, 11, esquerda);
    s.caixa(QStringLiteral("DataVencimento"), kColuna, y, kLargura - kColuna, QStringLiteral("Vencimento"), 12,
            direita, true);
    y += kLinha;
    s.horizontal(y);
    // The assignor box is taller: its name, and its address under it.
    s.legenda(QStringLiteral("lblNomeCedente"), QRectF(2, y + 3, 45, 9), l.beneficiario);
    s.campo(s.nome(QStringLiteral("txtNomeCedente")), QRectF(8, y + 13, kColuna - 12, 13), 11, esquerda);
    // The unregistered layout has no address field here; its receipt carries the assignor's
    // address at the foot, in two fields of its own.
    if (layout != SlipLayout::BoletoSemRegistro)
        s.campo(s.nome(QStringLiteral("txtEnderecoCedente")), QRectF(8, y + 16, kColuna - 12, 11), 7, esquerda);
    // The row is 30 high instead of kLinha, so the height is passed on and y must advance by the
    // same 30 below.
    s.caixa(QStringLiteral("AgenciaCodigoCedente"), kColuna, y, kLargura - kColuna, l.agenciaCodigo, 11, direita,
            false, 30);
    y += 30;
    s.horizontal(y);

    struct Caixa { const char *haste; double x, w; QString texto; };
    // Each box starts where the one before it ends, and the last closes the left column: 110 + 130
    // + 80 + 60 + 160 = 540, which is kColuna. A change of one width has to be made good in its
    // neighbours' x.
    const QList<Caixa> linhaDocumento = {
        {"DataDocumento", 0, 110, l.dataDocumento},
        {"NumeroDocumento", 110, 130, QStringLiteral("Número do Documento")},
        {"EspecieDocumento", 240, 80, QStringLiteral("Espécie Doc.")},
        {"Aceite", 320, 60, QStringLiteral("Aceite")},
        {"DataProcessamento", 380, 160, QStringLiteral("Data do Processamento")},
    };
    for (const Caixa &c : linhaDocumento) {
        s.caixa(QLatin1String(c.haste), c.x, y, c.w, c.texto, 11, centro);
        // The first box starts at the band's edge and needs no rule on its left.
        if (c.x > 0)
            s.vertical(c.x, y, y + kLinha);
    }
    s.caixa(QStringLiteral("NossoNumero"), kColuna, y, kLargura - kColuna, QStringLiteral("Nosso Número"), 11,
            direita);
    y += kLinha;
    s.horizontal(y);

    // Bank use, CIP (the unregistered layout: instalment), wallet, currency.
    const bool temCip = layout == SlipLayout::Boleto || layout == SlipLayout::Boleto021;
    s.caixa(QStringLiteral("UsoBanco"), 0, y, 90, QStringLiteral("Uso do Banco"), 11, centro);
    // Boleto104 matches neither branch, so its space from 90 to 150 stays empty, although the
    // rules on both sides are still drawn below.
    if (temCip) {
        s.legenda(QStringLiteral("lblCIP"), QRectF(92, y + 1, 56, 9), QStringLiteral("CIP"));
        // The card's field is txtCip2, not the txtCIP2 that the suffix would give, while the
        // receipt and the compensation slip have txtCIP and txtCIP3. Code that looks the field up
        // needs this exact spelling.
        s.campo(secao == Secao::Ficha ? QStringLiteral("txtCip2") : s.nome(QStringLiteral("txtCIP")),
                QRectF(93, y + 9, 54, kLinha - 10), 11, centro);
    } else if (layout == SlipLayout::BoletoSemRegistro) {
        s.caixa(QStringLiteral("Parcela"), 90, y, 60, QStringLiteral("Parcela"), 11, centro);
    }
    // These boxes go on from 150 and also end at kColuna: 150 + 80 + 70 + 120 + 120 = 540. The
    // list of rules below repeats their left edges and must change with them.
    const QList<Caixa> linhaMoeda = {
        {"Carteira", 150, 80, QStringLiteral("Carteira")},
        {"EspecieMoeda", 230, 70, l.especie},
        {"QuantidadeMoeda", 300, 120, l.quantidade},
        {"ValorMoeda", 420, 120, l.valor},
    };
    for (const Caixa &c : linhaMoeda)
        s.caixa(QLatin1String(c.haste), c.x, y, c.w, c.texto, 11, centro);
    for (double x : {90.0, 150.0, 230.0, 300.0, 420.0})
        s.vertical(x, y, y + kLinha);
    s.caixa(QStringLiteral("ValorDocumento"), kColuna, y, kLargura - kColuna, QStringLiteral("(=) Valor do Documento"),
            12, direita, true);
    y += kLinha;
    s.horizontal(y);

    // Instructions beside the five amount boxes.
    s.legenda(QStringLiteral("lblInstrucoes"), QRectF(2, y + 1, kColuna - 4, 9), l.instrucoes);
    // The name has to begin with "txtInstrucoes": ajustarTextos passes such elements over, so that
    // ajustarInstrucoes can report the lines that do not fit. With y at 136 the memo spans 148 to
    // 254, two units short of the payer block.
    ReportElement &memo = band.add(
        ReportElement::memo(s.nome(QStringLiteral("txtInstrucoes")), QRectF(4, y + 12, kColuna - 8, 5 * kLinha - 14),
                            QString()));
    memo.setFont(fonte(9));
    // The height stays fixed because everything around the memo has a fixed place, and
    // ajustarInstrucoes fits the lines to exactly this rectangle.
    memo.setAutoStretch(false);
    // The key's field exists only in this layout. The receipt's is named txtChaveASBACE1, where
    // the pattern would give no digit; the other two sections take their suffixes, 2 and 3.
    if (layout == SlipLayout::Boleto021)
        s.campo(secao == Secao::Recibo ? QStringLiteral("txtChaveASBACE1") : s.nome(QStringLiteral("txtChaveASBACE")),
                QRectF(4, kPagador - 12, 300, 11), 8, esquerda, true, QStringLiteral("CHAVE ASBACE"));
    // The field's stem and the caption's stem are kept apart because they differ in two rows:
    // txtValorDescontoAbatimentoB stands under lblOutrasDeducoes, and txtValorMoraMultaB under
    // lblOutrosAcrescimos.
    struct Valor { const char *haste, *legenda; QString texto; };
    const QList<Valor> valores = {
        {"ValorDescontoAbatimento", "ValorDescontoAbatimento", l.desconto},
        {"ValorDescontoAbatimentoB", "OutrasDeducoes", l.outrasDeducoes},
        {"ValorMoraMulta", "ValorMoraMulta", l.moraMulta},
        {"ValorMoraMultaB", "OutrosAcrescimos", QStringLiteral("(+) Outros Acréscimos")},
        {"ValorCobrado", "ValorCobrado", QStringLiteral("(=) Valor Cobrado")},
    };
    for (int i = 0; i < valores.size(); ++i) {
        const double yi = y + i * kLinha;
        // The first box already has the full-width rule drawn above the instructions. The later
        // rules start at kColuna so that they do not cross the memo.
        if (i > 0)
            s.horizontal(yi, kColuna, kLargura);
        s.caixa(QLatin1String(valores[i].haste), kColuna, yi, kLargura - kColuna, valores[i].texto, 11, direita, false,
                kLinha, QLatin1String(valores[i].legenda));
    }
    // One stroke separates the columns over all the rows, from the header's foot at 34 to the
    // payer block at 256.
    s.vertical(kColuna, kCabecalho, kPagador);
    // y is set here, not carried on, and agrees with the rows above only by their sum: 34 + 24 +
    // 30 + 24 + 24 + 5 × 24 = 256. Whoever changes a row's height must change kPagador too, or the
    // payer block will overlap the rows or leave a gap.
    y = kPagador;
    s.horizontal(y);

    // The payer block.
    s.legenda(QStringLiteral("lblSacado"), QRectF(2, y + 1, 44, 9), l.pagador);
    // The payer's three lines are 13 units apart and end at 536, just short of the right column.
    s.campo(s.nome(QStringLiteral("txtSacadoNome")), QRectF(48, y + 2, 488, 13), 11, esquerda);
    s.campo(s.nome(QStringLiteral("txtSacadoRuaNumeroComplemento")), QRectF(48, y + 15, 488, 13), 11, esquerda);
    s.campo(s.nome(QStringLiteral("txtSacadoCEPBairroCidadeEstado")), QRectF(48, y + 28, 488, 13), 11, esquerda);
    s.caixa(QStringLiteral("SacadoCPFCGC"), kColuna, y, kLargura - kColuna, l.cpfCnpj, 11, direita);
    s.caixa(QStringLiteral("CodigoBaixa"), kColuna, y + kLinha, kLargura - kColuna, QStringLiteral("Código de Baixa"),
            11, direita);
    if (secao != Secao::Ficha) {
        s.legenda(QStringLiteral("lblSacadoAvalista"), QRectF(2, y + 43, 70, 10), QStringLiteral("Sacador / Avalista "));
        s.campo(s.nome(QStringLiteral("txtSacadoAvalistaNome")), QRectF(74, y + 42, 300, 12), 8, esquerda, true);
        s.campo(s.nome(QStringLiteral("txtSacadoAvalistaCPFCGC")), QRectF(380, y + 42, 156, 12), 8, esquerda, true);
    }
    // The card's block ends at 256 + 48 = 304, right under the second box of the right column. The
    // others end at 312, which makes room for the guarantor's line at 298 to 310.
    const double fimPagador = secao == Secao::Ficha ? kFimPagadorFicha : kFimPagador;
    s.horizontal(fimPagador, 0, kLargura, 1.5);

    // The foot.
    const QRectF autenticacao(380, fimPagador + 2, kLargura - 380, 10);
    // Only this section has a bar code. Its box runs from 324 to 373, clear of the block's closing
    // rule at 312, and is 415 wide, 10 more than the 405 units of the bars.
    if (secao == Secao::Compensacao) {
        s.legenda(QStringLiteral("lblAutenticacao"), autenticacao,
                  QStringLiteral("Autenticação mecânica - Ficha de Compensação"))
            .setAlignment(Qt::AlignRight);
        // 405 narrow elements at one unit each: 1/96 inch, the narrowest bar
        // that scanners read reliably on paper.
        band.add(ReportElement::custom(QStringLiteral("imgCodigoBarras3"), kCodigoBarras, {}));
    } else {
        s.legenda(QStringLiteral("lblAutenticacao"), autenticacao, QStringLiteral("Autenticação mecânica"))
            .setAlignment(Qt::AlignRight);
    }
    if (secao == Secao::Recibo) {
        // The receipt's foot is measured from here, 316. The three cheque lines, 11 units apart,
        // end at 348; what the layouts add below starts at 352.
        const double yc = kFimPagador + 4;
        // The run of blanks in the text leaves room to write the cheque's number by hand, so it
        // must not be collapsed.
        s.legenda(QString(), QRectF(2, yc, 370, 10),
                  QStringLiteral("Recebimento através do cheque núm.                             do banco"));
        s.legenda(QString(), QRectF(2, yc + 11, 370, 10),
                  QStringLiteral("Esta quitação só terá validade após o pagamento do cheque pelo"));
        s.legenda(QString(), QRectF(2, yc + 22, 370, 10), l.bancoPagador);
        s.legenda(QStringLiteral("lblReciboPagador"), QRectF(380, yc + 14, kLargura - 380, 14), QString(), 11)
            .setAlignment(Qt::AlignRight);
        // The deepest element added here ends at 316 + 48 + 18 = 382, inside the receipt height
        // that montarLayout gives this layout.
        if (layout == SlipLayout::BoletoSemRegistro) {
            // The assignor's address under the cheque lines, the heading and
            // the bank's box on the right: all inside the band's 388 units.
            s.campo(QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), QRectF(2, yc + 36, 370, 12), 9, esquerda);
            s.campo(QStringLiteral("txtCedenteCEPEstado"), QRectF(2, yc + 48, 370, 12), 9, esquerda);
            s.legenda(QStringLiteral("lblParaUsoBanco"), QRectF(380, yc + 36, kLargura - 380, 10),
                      QStringLiteral("Para Uso do Banco"))
                .setAlignment(Qt::AlignRight);
            s.legenda(QStringLiteral("lblCNR"), QRectF(380, yc + 48, kLargura - 380, 18),
                      QStringLiteral("CNR - COBRANÇA NÃO REGISTRADA"), 15)
                .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // This memo ends at 316 + 36 + 36 = 388, and the layout's receipt band is 390 high. A
        // taller memo needs a higher band in montarLayout.
        if (layout == SlipLayout::Boleto104) {
            ReportElement &atendimento = band.add(ReportElement::memo(
                QStringLiteral("memAtendimento"), QRectF(0, yc + 36, kLargura, 36), QString()));
            atendimento.setFont(fonte(9));
            atendimento.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            atendimento.setAutoStretch(false);
        }
    }
}

// The delivery receipt: six rows of boxes drawn from a table on the left, and the list of reasons
// for non-delivery on the right. It has its own header height and row height, so the row constants
// of the other sections do not apply.
void secaoEntrega(ReportBand &band, SlipLayout layout)
{
    Secoes s(band, sufixoSecao(Secao::Entrega));
    const Legendas l = legendasDe(layout);
    const Qt::Alignment esquerda = Qt::AlignLeft, direita = Qt::AlignRight, centro = Qt::AlignHCenter;
    constexpr double topo = 30, h = 25, motivos = kColuna;
    cabecalho(s, layout, Secao::Entrega, topo, 21);
    s.legenda(QStringLiteral("lblComprovante"), QRectF(226, 6, kLargura - 226, 22), QStringLiteral("Comprovante de Entrega"), 15)
        .setAlignment(direita | Qt::AlignVCenter);

    struct Caixa { const char *haste; double x, w; QString texto; Qt::Alignment a; };
    // Every row is tiled without gaps up to 540, the edge of the reasons column; the third, for
    // example, is 120 + 120 + 120 + 180.
    const QList<QList<Caixa>> linhas = {
        {{"NomeCedente", 0, 360, l.beneficiario, esquerda},
         {"AgenciaCodigoCedente", 360, 180, l.agenciaCodigo, direita}},
        {{"SacadoNome", 0, 360, l.pagador, esquerda}, {"NossoNumero", 360, 180, QStringLiteral("Nosso Número"), direita}},
        {{"DataVencimento", 0, 120, QStringLiteral("Vencimento"), centro},
         {"NumeroDocumento", 120, 120, QStringLiteral("N. do Documento"), centro},
         {"EspecieMoeda", 240, 120, QStringLiteral("Espécie Moeda"), centro},
         {"ValorDocumento", 360, 180, QStringLiteral("Valor do Documento"), direita}},
        {{"Recebi", 0, 200, QStringLiteral("Recebi(emos) o bloqueto"), esquerda},
         {"DataRecebimento", 200, 100, QStringLiteral("Data"), esquerda},
         {"Assinatura", 300, 240, QStringLiteral("Assinatura"), esquerda}},
        {{"DataEntrega", 0, 120, QStringLiteral("Data"), esquerda},
         {"Entregador", 120, 420, QStringLiteral("Entregador"), esquerda}},
        {{"LocalPagamento", 0, 360, QStringLiteral("Local de Pagamento"), esquerda},
         {"DataProcessamento", 360, 180, QStringLiteral("Data Processamento"), direita}},
    };
    // Stems in this list get a caption and a data field. The rest, such as Assinatura, get the
    // caption alone and are left blank for handwriting. A stem must be spelt as in the table, or
    // its box silently loses its field.
    const QStringList comDados = {"NomeCedente", "AgenciaCodigoCedente", "SacadoNome", "NossoNumero", "DataVencimento",
                                  "NumeroDocumento", "EspecieMoeda", "ValorDocumento", "LocalPagamento",
                                  "DataProcessamento"};
    for (int i = 0; i < linhas.size(); ++i) {
        const double y = topo + i * h;
        for (const Caixa &c : linhas[i]) {
            const QString haste = QLatin1String(c.haste);
            if (comDados.contains(haste)) {
                s.caixa(haste, c.x, y, c.w, c.texto, 9, c.a, false, h);
            } else {
                s.legenda(QStringLiteral("lbl") + haste, QRectF(c.x + 2, y + 1, c.w - 4, 9), c.texto);
            }
            // As in the other sections, a box at the left edge has no rule before it.
            if (c.x > 0)
                s.vertical(c.x, y, y + h);
        }
        // The header has already drawn the rule above the first row. The others stop at the
        // reasons column, whose list runs past them.
        if (i > 0)
            s.horizontal(y, 0, motivos);
    }
    const double fim = topo + linhas.size() * h;
    s.vertical(motivos, topo, fim);
    ReportElement &titulo = s.legenda(QStringLiteral("lblMotivos"), QRectF(motivos + 3, topo + 1, kLargura - motivos - 5, 20),
                                      QStringLiteral("Motivos de não entrega(para uso da empresa entregadora)"));
    titulo.setWordWrap(true);
    const QStringList caixas = {"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido", "(  ) Ausente",
                                "(  ) Não Procurado", "(  ) Endereço insuficiente", "(  ) Não existe n. indicado",
                                "(  ) Falecido", "(  ) Outros(anotar no verso)"};
    // The nine lines start at 52 and step by 14, so the last spans 164 to 176, just above the
    // closing rule at 180. A tenth would run across that rule.
    for (int i = 0; i < caixas.size(); ++i)
        s.legenda(QString(), QRectF(motivos + 6, topo + 22 + i * 14, kLargura - motivos - 8, 12), caixas[i], 9);
    s.horizontal(fim, 0, kLargura, 1.5);
}

// The registration card's band: its full height where the page has room
// for it between the payer's receipt and the compensation slip; on the
// layouts whose receipt is taller, its blank foot gives way so that the
// compensation slip and its bar code stay on the same page, the bar code
// clear of the paper's unprintable edge.
double alturaFicha(const Report &report, double recibo, double compensacao)
{
    // The 187 units of the delivery band are not subtracted: the sum is for a page that starts
    // with the payer's receipt.
    const double pagina = report.bodyRect().height() - recibo;
    // The smallest of three limits, rounded down to whole units. The bar code ends at 373 in its
    // band and needs 18.9 below it, 391.9 in all, which is more than either compensation height
    // (378 or 380). So whenever the card has to shrink, it is the bar code's margin that decides.
    return std::floor(std::min({kFicha, pagina - compensacao, pagina - kCodigoBarras.bottom() - kMargemCodigoBarras}));
}

} // namespace

// The list is built on the first call and lives as long as the program, so the reference may be
// kept. The order is the one in which cabecalho places the marks.
const QList<MarcaBanco> &marcasBoleto()
{
    static const QList<MarcaBanco> marcas = [] {
        // Derives the four names from one word: "Itau" gives imgNomeBancoEntregaItau,
        // imgNomeBancoItau, imgNomeBancoItau2 and imgNomeBancoItau3.
        auto padrao = [](const char *codigo, const char *palavra, bool frenteEntrega, bool frente, bool nomeMantido) {
            const QString p = QLatin1String(palavra);
            return MarcaBanco{QLatin1String(codigo), QStringLiteral("imgNomeBancoEntrega") + p,
                              QStringLiteral("imgNomeBanco") + p, QStringLiteral("imgNomeBanco") + p + u'2',
                              QStringLiteral("imgNomeBanco") + p + u'3', frenteEntrega, frente, nomeMantido};
        };
        // The entries written out in full are those whose names break that pattern, with a 1 on
        // the receipt's mark. Two of them, 707 and 224, have an empty delivery name, so marca adds
        // nothing for them there. Only 356 keeps the bank's name beside its mark.
        QList<MarcaBanco> m = {
            padrao("033", "Santander", false, false, false),
            padrao("246", "ABC", false, false, false),
            padrao("212", "Original", true, false, false),
            padrao("356", "Real", false, false, true),
            padrao("748", "Sicredi", true, true, false),
            padrao("341", "Itau", false, false, false),
            padrao("653", "Voiter", false, false, false),
            padrao("756", "Sicoob", true, true, false),
            {QStringLiteral("707"), QString(), QStringLiteral("imgNomeBancoDaycoval1"),
             QStringLiteral("imgNomeBancoDaycoval2"), QStringLiteral("imgNomeBancoDaycoval3"), false, true, false},
            {QStringLiteral("224"), QString(), QStringLiteral("imgNomeBancoFibra1"),
             QStringLiteral("imgNomebancoFibra2"), QStringLiteral("imgNomeBancoFibra3"), false, true, false},
            {QStringLiteral("643"), QStringLiteral("imgNomeBancoEntregaPine"), QStringLiteral("imgNomeBancoPine1"),
             QStringLiteral("imgNomeBancoPine2"), QStringLiteral("imgNomeBancoPine3"), true, true, false},
            padrao("329", "QI", true, true, false),
            padrao("604", "Industrial", true, true, false),
            padrao("457", "UY3", true, true, false),
            padrao("094", "Finaxis", true, true, false),
        };
        return m;
    }();
    return marcas;
}

// The suffixes keep names apart on a page that repeats a field in several bands. The receipt's is
// empty, so a plain name such as txtAceite means the receipt's field.
QString sufixoSecao(Secao secao)
{
    switch (secao) {
    case Secao::Entrega: return QStringLiteral("Entrega");
    case Secao::Recibo: return QString();
    case Secao::Ficha: return QStringLiteral("2");
    case Secao::Compensacao: return QStringLiteral("3");
    }
    // Reached only by a value outside the enumeration; it then counts as the receipt.
    return QString();
}

// Picks the name for a section. An empty result is valid and tells marca to add no element.
QString NomesSecoes::de(Secao secao) const
{
    switch (secao) {
    case Secao::Entrega: return entrega;
    case Secao::Recibo: return recibo;
    case Secao::Ficha: return ficha;
    case Secao::Compensacao: return compensacao;
    }
    return QString();
}

// The general mark of the compensation slip is imgNomeBanco03, except on Boleto104, where it is
// imgNomeBanco3. Lookups by name must make the same distinction.
NomesSecoes imagensGerais(SlipLayout layout)
{
    return {QStringLiteral("imgNomeBancoEntrega"), QStringLiteral("imgNomeBanco"), QStringLiteral("imgNomeBanco2"),
            layout == SlipLayout::Boleto104 ? QStringLiteral("imgNomeBanco3") : QStringLiteral("imgNomeBanco03")};
}

// Names of the single mark on layout Boleto021. Here the receipt's name ends in 1, so it cannot be
// derived from sufixoSecao.
NomesSecoes imagensBanco021()
{
    return {QStringLiteral("imgNomeBancoEntregaBanestes"), QStringLiteral("imgNomeBancoBanestes1"),
            QStringLiteral("imgNomeBancoBanestes2"), QStringLiteral("imgNomeBancoBanestes3")};
}

// Expects a report without bands, since it only adds to what is there. The calls follow the print
// order.
void montarLayout(Report &report, SlipLayout layout)
{
    // Size, orientation and margins come first: alturaFicha reads bodyRect() further down, and its
    // result depends on them.
    report.setPageSize(QPageSize(QPageSize::A4));
    report.setOrientation(QPageLayout::Portrait);
    report.setMargins(QMarginsF(38, 19, 0, 0));
    report.setDefaultFont(fonte(11));

    // The receipt's height follows what its foot holds: 388 for the address and heading of the
    // unregistered layout, 390 for the service memo of Boleto104, 367 where the cheque lines are
    // the last thing.
    const double recibo = layout == SlipLayout::BoletoSemRegistro ? 388 : layout == SlipLayout::Boleto104 ? 390 : 367;
    // Either height leaves a few units under the bar code, which ends at 373.
    const double compensacao = layout == SlipLayout::Boleto104 ? 380 : 378;

    secaoEntrega(report.addBand(BandKind::Title, 187, QLatin1String(Bandas::ComprovanteEntrega)), layout);
    secaoCompleta(report.addBand(BandKind::Detail, recibo, QLatin1String(Bandas::ReciboPagador)), layout, Secao::Recibo);
    secaoCompleta(report.addBand(BandKind::Detail, alturaFicha(report, recibo, compensacao),
                                 QLatin1String(Bandas::FichaRegistro)),
                  layout, Secao::Ficha);
    ReportBand &ficha = report.addBand(BandKind::Summary, compensacao, QLatin1String(Bandas::FichaCompensacao));
    // An unpainted frame over the whole band: where the compensation slip
    // sits on the page, for cutting its picture out.
    ficha.add(ReportElement::shape(QStringLiteral("shpFichaCompensacao"), QRectF(0, 0, kLargura, compensacao),
                                   Qt::NoPen, Qt::NoBrush));
    secaoCompleta(ficha, layout, Secao::Compensacao);
}

} // namespace bank_slips
