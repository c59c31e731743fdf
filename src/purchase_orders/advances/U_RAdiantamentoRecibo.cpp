/*
 * Prints a purchase-order advance in two forms, a receipt in two copies and a one-page data sheet,
 * and shows each in a preview. The receipt path first gathers its values into a DadosRecibo from
 * the company query, the order's fields and the current advance row; documentoRecibo then lays the
 * page out from that struct alone. The data sheet is built in one function that reads the advance
 * query, the order and the open editor's widgets as it goes. Both place elements at fixed
 * coordinates, so a taller or extra row means moving what comes below it.
 */
#include "U_RAdiantamentoRecibo.h"

#include "U_OrdemCompraAdiantamento.h"
#include "adiantamentos.h"
#include "extenso.h"
#include "grupofavorecido.h"

#include "U_OrdemCompraDetalhe.h"

#include "database.h"
#include "globalroutines.h"
#include "print/tf_preview.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportunits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPageSize>

namespace purchase_orders {

using platform::report::BandKind;
using platform::report::ReportBand;
using platform::report::ReportElement;

namespace {

// Holds only together with the 10 mm margins set in documentoRecibo: 794 units of page width less
// about 38 on each side. Changing the margins alone would leave the frame and the full-width
// labels too wide or too narrow.
const double kLargura = 718;   // A4 inside 10 mm margins, in report units

QString dinheiro(double valor)
{
    return platform::db::formatDisplay(valor, QStringLiteral("##,###,##0.00"));
}

// Labels of both printouts are made here, which keeps them in Arial. The element is returned
// rather than added to a band, so the caller can still adjust it, as the two wrapped paragraphs of
// the receipt do.
ReportElement rotulo(const QString &nome, const QRectF &r, const QString &texto, bool negrito = false, int pontos = 9)
{
    ReportElement e = ReportElement::label(nome, r, texto);
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    e.setFont(f);
    return e;
}

// One copy of the receipt on a band: the company block, the value box, the
// declaration and the producer's lines. sufixo keeps the element names apart.
void copiaRecibo(ReportBand &b, const DadosRecibo &d, const QString &sufixo, const QString &nomeEmpresa,
                 const QString &nomeExtenso, const QString &nomeLocal, const QString &nomeImagem)
{
    auto n = [&](const char *base) { return QString::fromLatin1(base) + sufixo; };
    b.add(ReportElement::shape(n("Moldura"), {0, 0, kLargura, 96}));
    if (!d.logotipo.isNull())
        b.add(ReportElement::image(nomeImagem, {6, 6, 110, 84}, d.logotipo));
    b.add(rotulo(n("Empresa"), {124, 6, 380, 14}, QStringLiteral("Empresa: ") + d.razaoSocial, true));
    b.add(rotulo(n("Filial"), {124, 22, 380, 14}, QStringLiteral("Filial: ") + d.filial + QLatin1Char(' ') + d.endereco));
    b.add(rotulo(n("Inscricao"), {124, 38, 380, 14}, QStringLiteral("Inscr. Est. ") + d.inscricaoEstadual));
    b.add(rotulo(n("Fone"), {124, 54, 380, 14}, QStringLiteral("Fone/Fax ") + d.fax));
    b.add(rotulo(n("Cnpj"), {124, 70, 380, 14}, QStringLiteral("CNPJ ") + d.cnpj));
    b.add(rotulo(n("Titulo"), {510, 6, 200, 24}, QStringLiteral("Recibo"), true, 16));
    b.add(ReportElement::shape(n("CaixaValor"), {510, 40, 200, 50}));
    b.add(rotulo(n("ValorRecebido"), {516, 44, 190, 14}, QStringLiteral("Valor Recebido")));
    b.add(rotulo(n("Valor"), {516, 64, 190, 20}, QStringLiteral("R$ ") + dinheiro(d.valor), true, 12));

    const QString palavras = QLatin1Char('(') + Extenso(d.valor).toUpper() + QLatin1Char(')');
    // Running top edge of the declaration, starting 12 units under the 96-high frame. Inside a
    // braced list the parts are evaluated left to right, so y += 16 moves down first and the new
    // value is used: 108, 124, 140, 156, then 188 after the two-line box of the words. The last
    // line lands at 380 and ends at 394, clear of the copy labels that documentoRecibo puts at
    // 470.
    double y = 108;
    b.add(rotulo(n("Declaro"), {0, y, kLargura, 14},
                 QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma")));
    b.add(rotulo(nomeEmpresa, {0, y += 16, kLargura, 14}, d.razaoSocial, true));
    b.add(rotulo(n("Importancia"), {0, y += 16, kLargura, 14},
                 QStringLiteral("a importância líquida de R$ ") + dinheiro(d.valor)));
    auto extenso = rotulo(nomeExtenso, {0, y += 16, kLargura, 30}, palavras);
    extenso.setWordWrap(true);
    b.add(extenso);
    b.add(rotulo(n("Referente"), {0, y += 32, kLargura, 14},
                 QStringLiteral("referente ao pagamento de: adiantamento para compras futuras")));
    b.add(rotulo(n("Relativo"), {0, y += 16, kLargura, 14},
                 QStringLiteral("relativo ao negócio de compra de gado de ") + d.pecuarista));
    b.add(rotulo(n("IE"), {0, y += 16, kLargura, 14},
                 QStringLiteral("I.E. Nº ") + d.rgInscricao + QStringLiteral("   UF ") + d.uf));
    auto verdade = rotulo(n("Verdade"), {0, y += 18, kLargura, 30},
                          QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                         "quitação, nada mais tendo a receber."));
    verdade.setWordWrap(true);
    b.add(verdade);
    b.add(rotulo(nomeLocal, {0, y += 34, kLargura, 14}, d.cidade + QStringLiteral(", ") + d.emissao));
    // Drawn at y + 40 without moving y; the next step of 42 then sets the caption 2 units below
    // the line, 314 against 312.
    b.add(ReportElement::line(n("Linha"), {360, y + 40}, {kLargura, y + 40}));
    b.add(rotulo(n("Assinatura"), {360, y += 42, 358, 14}, QStringLiteral("Assinatura")));
    b.add(rotulo(n("Nome"), {0, y += 18, kLargura, 14}, QStringLiteral("Nome: ") + d.pecuarista));
    b.add(rotulo(n("Endereco"), {0, y += 16, kLargura, 14}, QStringLiteral("Endereço: ") + d.propriedade));
    b.add(rotulo(n("Cidade"), {0, y += 16, 500, 14}, QStringLiteral("Cidade: ") + d.cidadePecuarista));
    b.add(rotulo(n("CpfCnpj"), {0, y += 16, 500, 14}, QStringLiteral("CPF/CNPJ: ") + d.cpfCnpj));
}

void previa(const platform::report::ReportDocument &documento, QWidget *pai)
{
    framework::TF_Preview preview(pai);
    preview.Execute(documento);
}

} // namespace

// Both copies must fit on one sheet: two bands of 500 make 1000 units, while A4 inside 10 mm
// margins offers about 1047. Each band gets its own suffix and its own four element names; the
// title band carries the first copy and the detail band the second.
platform::report::ReportDocument documentoRecibo(const DadosRecibo &d)
{
    platform::report::Report r(QStringLiteral("F_RAdiantamentoRecibo"));
    r.setTitle(QStringLiteral("Recibo"));
    r.setPageSize(QPageSize(QPageSize::A4));
    const double m = platform::report::fromMillimetres(10);
    r.setMargins(QMarginsF(m, m, m, m));
    auto &primeira = r.addBand(BandKind::Title, 500, QStringLiteral("QRBand1"));
    copiaRecibo(primeira, d, QStringLiteral("1"), QStringLiteral("QRLabel10"), QStringLiteral("QRLabel53"),
                QStringLiteral("QRLabel19"), QStringLiteral("QRImage1"));
    primeira.add(rotulo(QStringLiteral("QRLabelVia1"), {600, 470, 118, 16}, QStringLiteral("1ª Via"), true, 10));
    auto &segunda = r.addBand(BandKind::Detail, 500, QStringLiteral("QRBand3"));
    copiaRecibo(segunda, d, QStringLiteral("2"), QStringLiteral("QRLabel29"), QStringLiteral("QRLabel12"),
                QStringLiteral("QRLabel37"), QStringLiteral("QRImage2"));
    segunda.add(rotulo(QStringLiteral("QRLabelVia2"), {520, 470, 80, 16}, QStringLiteral("2ª Via"), true, 10));
    segunda.add(rotulo(QStringLiteral("QRLabelCopia"), {600, 470, 118, 16}, QStringLiteral("Cópia"), true, 10));
    return platform::report::ReportLayouter::layout(r);
}

void mostraReciboAdiantamento(AbaAdiantamentos &aba)
{
    auto &db = framework::DataBase();
    // Columns are read by position below, so the select list cannot be reordered freely. The
    // aliases do not tell where a value goes: ENDERECO (index 3) fills filial, city and CEP joined
    // (index 4) fill endereco, and TELEFONE (index 6) fills fax; UF (index 2) is not read.
    // COALESCE is needed because joining with a null CEP would make the whole text null.
    const auto empresa = db.exec(
        QStringLiteral("SELECT /*PRG# 3362*/ CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ENDERECO AS \"Filial\","
                       "       CIDADE || '-' || COALESCE(CEP, '') AS \"Endereço\", CIDADE, TELEFONE AS FAX,"
                       "       CNPJ AS CGC, INSCRICAO_ESTADUAL"
                       "  FROM XARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = CAST($1 AS integer)"),
        {aba.ordem("Empresa")});
    DadosRecibo d;
    // With no company row these fields stay empty and the receipt still opens, showing the
    // captions without their values.
    if (empresa.rowCount() > 0) {
        d.razaoSocial = empresa.value(0, 1).toString();
        d.filial = empresa.value(0, 3).toString();
        d.endereco = empresa.value(0, 4).toString();
        d.cidade = empresa.value(0, 5).toString();
        d.fax = empresa.value(0, 6).toString();
        d.cnpj = empresa.value(0, 7).toString();
        d.inscricaoEstadual = empresa.value(0, 8).toString();
    }
    // Taken from the row the advance query stands on, so that query must be positioned on the
    // advance to print.
    d.valor = aba.Q_Adiantamento().fieldByName(QStringLiteral("Valor")).asDouble();
    auto ordem = [&](const char *campo) { return aba.ordem(campo).toString(); };
    d.pecuarista = ordem("Pecuarista");
    d.rgInscricao = ordem("RG_INSCRICAO");
    d.uf = ordem("UF");
    d.propriedade = ordem("Propriedade Rural");
    d.cidadePecuarista = ordem("Cidade");
    d.cpfCnpj = ordem("CPF_CNPJ");
    d.emissao = ordem("Emissão");
    d.logotipo = framework::RetornaLogotipo();
    previa(documentoRecibo(d), &aba.detalhe());
}

// Four values are taken from the editor's widgets as displayed: payment date, value, title type
// and CNPJ/CPF. The other advance fields come from the query and the producer's from the order, so
// the editor, the query row and the order must all refer to the same advance.
void mostraImpressaoAdiantamento(AbaAdiantamentos &aba, TF_OrdemCompraAdiantamento &editor)
{
    platform::db::Query &a = aba.Q_Adiantamento();
    auto campo = [&](const char *nome) { return a.fieldByName(QString::fromUtf8(nome)).displayText(); };
    auto ordem = [&](const char *nome) { return aba.ordem(nome).toString(); };
    auto par = [](const QString &codigo, const QString &nome) { return codigo + QStringLiteral(" - ") + nome; };
    platform::report::Report r(QStringLiteral("ppReport1"));
    r.setTitle(QStringLiteral("Adiantamento Ordem Compra Matéria-Prima"));
    r.setPageSize(QPageSize(QPageSize::A4));
    // 6.35 mm is a quarter inch, about 24 units, which leaves largura near 746. Widths here are
    // computed from the margin, so kLargura does not apply.
    const double m = platform::report::fromMillimetres(6.35);
    r.setMargins(QMarginsF(m, m, m, m));
    const double largura = 794 - 2 * m;
    auto &corpo = r.addBand(BandKind::Title, 560, QStringLiteral("ppTitleBand1"));
    const QImage logotipo = framework::RetornaLogotipo();
    if (!logotipo.isNull())
        corpo.add(ReportElement::image(QStringLiteral("ppImage1"), {0, 0, 120, 60}, logotipo));
    corpo.add(rotulo(QStringLiteral("ppLabelTitulo"), {130, 16, largura - 130, 24},
                     QStringLiteral("Adiantamento Ordem Compra Matéria-Prima"), true, 14));
    const std::pair<const char *, QString> linhas[] = {
        {"Adiantamento da Ordem de Compra:", campo("ID_ORDEM_COMPRA_GADO")},
        {"Assessor Pecuário:", par(ordem("Código Assessor"), ordem("Assessor Pecuário"))},
        {"Pecuarista:", par(ordem("Código Pecuarista"), ordem("Pecuarista"))},
        {"Propriedade:", par(ordem("ID_PROPRIEDADE_RURAL"), ordem("Propriedade Rural"))},
        {"Data Pagamentoto:", editor.AdrockDBDateTimeEdit1->text()},
        {"Tipo:", campo("Tipo")},
        {"Valor:", editor.DBEdit1->text()},
        {"Espécie Título:", editor.DBLookupComboBox1->currentText()},
        {"Conta Contábil:", par(campo("CODIGO_EMPENHO"), campo("DESCRICAO_EMPENHO"))},
        {"Local:", par(campo("CODIGO_EMPRESA_LOCAL"), campo("RAZAO_SOCIAL_EMPRESA"))},
    };
    // Ten rows of 20 take y from 80 to 280, and the gap of 10 puts the payee box at 290.
    double y = 80;
    // Not reset between the two loops: the rows above the box are numbered 1 to 10 and those
    // inside it 11 to 18, which keeps the element names unique.
    int i = 0;
    for (const auto &[texto, valor] : linhas) {
        const QString n = QString::number(++i);
        corpo.add(rotulo(QStringLiteral("ppRotulo") + n, {0, y, 220, 16}, QString::fromUtf8(texto), true));
        corpo.add(rotulo(QStringLiteral("ppValor") + n, {224, y, largura - 224, 16}, valor));
        y += 20;
    }
    y += 10;
    corpo.add(ReportElement::shape(QStringLiteral("ppShapeFavorecido"), {0, y, largura, 190}));
    corpo.add(rotulo(QStringLiteral("ppLabelFavorecido"), {8, y + 4, 200, 16}, QStringLiteral("Favorecido"), true));
    // Only 2 is told apart; any other value prints as Conta Corrente.
    const int tipoConta = a.fieldByName(QStringLiteral("TIPO_CONTA")).asInteger();
    const std::pair<const char *, QString> favorecido[] = {
        {"Nome:", campo("Favorecido")},
        {"Banco:", par(campo("Banco"), campo("Nome Banco"))},
        {"Agência:", campo("Agência")},
        {"Dígito:", campo("DIGITO_AGENCIA")},
        {"Conta:", campo("Conta Corrente")},
        {"Dígito:", campo("DIGITO_CONTA_CORRENTE")},
        {"Tipo:", tipoConta == 2 ? QStringLiteral("Conta Poupança") : QStringLiteral("Conta Corrente")},
        {"CNPJ/CPF:", editor.Favorecido->edtCnpjCpf->text()},
    };
    // The eight rows start at 314 and end at 474, inside the box that runs from 290 to 480. A
    // ninth would cross its lower edge, so the box height has to grow with the list, and the
    // band's 560 limits both.
    y += 24;
    for (const auto &[texto, valor] : favorecido) {
        const QString n = QString::number(++i);
        corpo.add(rotulo(QStringLiteral("ppRotulo") + n, {8, y, 110, 16}, QString::fromUtf8(texto), true));
        corpo.add(rotulo(QStringLiteral("ppValor") + n, {122, y, largura - 130, 16}, valor));
        y += 20;
    }
    auto &rodape = r.addBand(BandKind::PageFooter, 22, QStringLiteral("ppFooterBand1"));
    rodape.add(rotulo(QStringLiteral("ppLabelProduto"), {0, 4, 200, 16}, QStringLiteral("Corvanta ERP")));
    rodape.add(rotulo(QStringLiteral("ppLabelUsuario"), {200, 4, 180, 16}, framework::RetornaUsuario()));
    rodape.add(rotulo(QStringLiteral("ppLabelEmissao"), {390, 4, 60, 16}, QStringLiteral("Emissão")));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable1"), {450, 4, 140, 16},
                                     platform::report::SystemData::PrintDateTime));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable2"), {640, 4, 60, 16},
                                     platform::report::SystemData::PageNumber));
    previa(platform::report::ReportLayouter::layout(r), &editor);
}

} // namespace purchase_orders
