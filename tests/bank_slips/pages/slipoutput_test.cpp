// The slip written out: PDF files read back by pdftotext, rendered by
// pdftoppm and decoded by zbarimg; pictures; and the files' names and
// permissions.

#include "bankslipserror.h"
#include "slipfiles.h"
#include "slipoutput.h"
#include "slippdfwriter.h"
#include "slippreview.h"
#include "slipsamples.h"

#include "platform/report/reportlayouter.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportviewer.h"
#include "platform/report/reportunits.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace bank_slips::test {
namespace {

using platform::report::ReportDocument;
using platform::report::toPoints;

// The bars decoded from a picture file, digits only.
QString decodificar(const QString &png)
{
    const QString out = executar(QStringLiteral("zbarimg"),
                                 {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                  QStringLiteral("-Si25.enable"), png});
    return out.trimmed();
}

// The text pdftotext finds on a page inside a rectangle given in report units.
QString textoNaArea(const QString &pdf, int pagina, const QRectF &area)
{
    const QRect pt(qFloor(toPoints(area.left())), qFloor(toPoints(area.top())), qCeil(toPoints(area.width())),
                   qCeil(toPoints(area.height())));
    return executar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                     QStringLiteral("-layout"), QStringLiteral("-x"), QString::number(pt.x()), QStringLiteral("-y"),
                     QString::number(pt.y()), QStringLiteral("-W"), QString::number(pt.width()), QStringLiteral("-H"),
                     QString::number(pt.height()), pdf, QStringLiteral("-")});
}

QString simplificado(const QString &s)
{
    return s.simplified();
}

TEST(SlipPdf, SlipsOfSeveralBanksReadBackInTheirPlacesAndScan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList bancos = {"001", "104", "021", "237", "341", "748", "756"};
    const QString pdf = dir.filePath(QStringLiteral("lote.pdf"));
    QList<SlipSample> amostras;
    QList<ReportDocument> documentos;
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        SlipPdfWriter writer(&file, QStringLiteral("Lote"));
        for (const QString &banco : bancos) {
            SlipSample s = amostra(banco);
            s.titulo.ValorDocumento = Currency::fromString(u"1234.56");
            documentos += paginasDoBoleto(s.titulo, layoutDoTitulo(s.titulo), QDate(2024, 4, 2));
            ASSERT_EQ(documentos.last().pageCount(), 1) << banco.toStdString();
            writer.adicionar(documentos.last());
            amostras += s;
        }
        ASSERT_TRUE(writer.concluir());
    }
    for (int i = 0; i < bancos.size(); ++i) {
        SCOPED_TRACE(bancos[i].toStdString());
        const int pagina = i + 1;
        const auto &itens = documentos[i].pages[0];
        const auto *ficha = itens.find(QStringLiteral("shpFichaCompensacao"));
        const auto *linha = itens.find(QStringLiteral("txtLinhaDigitavel3"));
        const auto *valor = itens.find(QStringLiteral("txtValorDocumento3"));
        const auto *sacado = itens.find(QStringLiteral("txtSacadoNome3"));
        const auto *cedente = itens.find(QStringLiteral("txtNomeCedente"));
        ASSERT_TRUE(ficha && linha && valor && sacado && cedente);

        // Each datum is found where its field stands on the page.
        EXPECT_EQ(simplificado(textoNaArea(pdf, pagina, linha->rect.adjusted(-2, -2, 2, 2))),
                  amostras[i].linhaDigitavel);
        // (the box's caption sits just above its datum)
        EXPECT_EQ(simplificado(textoNaArea(pdf, pagina, valor->rect.adjusted(0, 3, 0, 0))), "1.234,56");
        EXPECT_EQ(simplificado(textoNaArea(pdf, pagina, sacado->rect.adjusted(-2, -2, 2, 2))),
                  "AÇOUGUE CENTRAL DE GURUPI");
        EXPECT_TRUE(simplificado(textoNaArea(pdf, pagina, cedente->rect)).contains("FRIGORÍFICO BOA VISTA LTDA"))
            << textoNaArea(pdf, pagina, cedente->rect).toStdString();
        // The compensation slip carries the typed line and the amount, the receipt above it does not
        // carry the slip's foot.
        const QString naFicha = textoNaArea(pdf, pagina, ficha->rect);
        EXPECT_TRUE(naFicha.contains("Autenticação mecânica - Ficha de Compensação"));
        EXPECT_FALSE(textoNaArea(pdf, pagina, QRectF(0, 0, 794, ficha->rect.top() - 1))
                         .contains("Ficha de Compensação"));

        // The printed bars scan back to the same 44 digits.
        const QString base = dir.filePath(QStringLiteral("pagina%1").arg(pagina));
        executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                              QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        EXPECT_EQ(decodificar(base + QStringLiteral(".png")), amostras[i].codigoBarra);
    }
}

// A bank with a mark shows its name in the mark (drawn as text, so the PDF
// carries it); the name label stays as the bank's table leaves it.
TEST(SlipPdf, MarksCarryTheBankName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct { const char *banco, *nome; bool rotuloMantido; } casos[] = {
        {"341", "Banco Itaú S.A.", false},
        {"756", "SICOOB", false},
        {"604", "BANCO INDUSTRIAL DO BRASIL", false},
        {"356", "Banco Real ABN AMRO", true},
        {"104", "Caixa Econ. Federal", false},
        {"021", "BANESTES", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco);
        SlipSample s = amostra(QLatin1String(c.banco));
        const SlipLayout layout = layoutDoTitulo(s.titulo);
        const auto page = montarBoleto(s.titulo, layout);
        if (page->has(QStringLiteral("txtNomeBanco3"))) {
            EXPECT_EQ(page->text(QStringLiteral("txtNomeBanco3")), c.rotuloMantido ? QString::fromUtf8(c.nome) : QString());
        }
        QStringList mensagens;
        const QString pdf = GerarPDF(s.titulo, QString(), QString(), mensagens, dir.path());
        const ReportDocument doc = paginasDoBoleto(s.titulo, layout);
        const auto *ficha = doc.pages[0].find(QStringLiteral("shpFichaCompensacao"));
        ASSERT_TRUE(ficha);
        // The header of the compensation slip, left of the bank code.
        const QRectF cabecalho(ficha->rect.left(), ficha->rect.top(), 150, 34);
        EXPECT_TRUE(simplificado(textoNaArea(pdf, 1, cabecalho)).contains(QString::fromUtf8(c.nome)))
            << textoNaArea(pdf, 1, cabecalho).toStdString();
    }
}

TEST(SlipPdf, GerarPdfWritesANewOwnerOnlyFileInsideTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlipSample s = amostra(QStringLiteral("341"));
    // A document number that tries to leave the folder.
    s.titulo.NumeroDocumento = QStringLiteral("../../etc/NF 12/34");
    QStringList mensagens{QStringLiteral("left over")};
    const QString primeiro = GerarPDF(s.titulo, QString(), QString(), mensagens, dir.path());
    const QString segundo = GerarPDF(s.titulo, QStringLiteral("x"), QStringLiteral("A"), mensagens, dir.path());

    for (const QString &arquivo : {primeiro, segundo}) {
        const QFileInfo info(arquivo);
        EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith("Tit" + s.titulo.NossoNumero + "______etc_NF_12_34"))
            << info.fileName().toStdString();
        EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_TRUE(executar("pdftotext", {arquivo, "-"}).contains(s.linhaDigitavel));
    }
    // Two slips of the same title in the same second are two files.
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(mensagens, s.titulo.Instrucoes);
}

TEST(SlipPdf, AMissingTemporaryFolderNeverSendsTheFileToTheWorkingDirectory)
{
    QTemporaryDir trabalho;
    ASSERT_TRUE(trabalho.isValid());
    const QString antes = QDir::currentPath();
    const QByteArray tmpdir = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
    qputenv("TMPDIR", QFile::encodeName(trabalho.filePath(QStringLiteral("nao-existe"))));

    SlipSample s = amostra(QStringLiteral("341"));
    QStringList mensagens;
    QString arquivo;
    try {
        arquivo = GerarPDF(s.titulo, QString(), QString(), mensagens);
    } catch (const BankSlipError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    QDir::setCurrent(antes);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);

    EXPECT_TRUE(QDir(trabalho.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(QStringLiteral("/tmp")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(arquivo).isFile());
    QFile::remove(arquivo);
}

TEST(SlipPdf, RefusedTitleLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlipSample s = amostra(QStringLiteral("001"));
    s.titulo.NossoNumero = QStringLiteral("000");
    QStringList mensagens;
    try {
        GerarPDF(s.titulo, QString(), QString(), mensagens, dir.path());
        FAIL() << "a zero our-number was accepted";
    } catch (const BankSlipError &e) {
        EXPECT_EQ(e.message(), "Nosso Número em branco ou Inválido (000)!");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QStringList arquivosDe(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The PDF is put in place only once it is complete and its print or preview
// has run; a failed print or preview leaves nothing behind.
TEST(SlipPdf, FailedPrintOrPreviewLeavesNoPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *operacao : {"I", "V"}) {
        SCOPED_TRACE(operacao);
        SlipSample s = amostra(QStringLiteral("341"));
        QStringList mensagens;
        QChar pedida;
        QStringList duranteOperacao;
        EXPECT_THROW(Internal::gerarPdf(s.titulo, QLatin1String(operacao), mensagens, dir.path(),
                                        [&](TbsTitulo &, QChar op) {
                                            pedida = op;
                                            duranteOperacao = arquivosDe(dir.path());
                                            throw BankSlipError(QStringLiteral("impressora indisponível"));
                                        }),
                     BankSlipError);
        EXPECT_EQ(pedida, QLatin1Char(operacao[0]));
        // While it printed, the slip was only a hidden file in preparation.
        ASSERT_EQ(duranteOperacao.size(), 1);
        EXPECT_TRUE(duranteOperacao[0].startsWith('.')) << duranteOperacao[0].toStdString();
        EXPECT_TRUE(arquivosDe(dir.path()).isEmpty()) << arquivosDe(dir.path()).join(' ').toStdString();
    }
    // A print that succeeds leaves the PDF, and only it.
    SlipSample s = amostra(QStringLiteral("341"));
    QStringList mensagens;
    const QString pdf = Internal::gerarPdf(s.titulo, QStringLiteral("I"), mensagens, dir.path(), [](TbsTitulo &, QChar) {});
    EXPECT_EQ(arquivosDe(dir.path()), QStringList{QFileInfo(pdf).fileName()});
    EXPECT_TRUE(executar("pdftotext", {pdf, "-"}).contains(s.linhaDigitavel));
}

TEST(SlipFiles, NewFileNeverFollowsOrReplacesAnExistingName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString alvo = dir.filePath("alvo.txt");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QFile::link(alvo, dir.filePath("Tit1.pdf")));
    const auto file = criarArquivoNovo(dir.path(), "Tit1", "pdf");
    file->write("new");
    file->close();
    EXPECT_EQ(QFileInfo(file->fileName()).fileName(), "Tit1-2.pdf");
    QFile original(alvo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), "keep");

    EXPECT_EQ(nomeSeguro("../a b/ç.pdf"), "___a_b___pdf");
    TbsTitulo t;
    t.NossoNumero = "12/34";
    t.NumeroDocumento = "..";
    EXPECT_EQ(nomeArquivoBoleto(t, QDateTime(QDate(2024, 5, 17), QTime(9, 8, 7))), "Tit12_34__17052024090807");
}

TEST(SlipFiles, UnwritableFolderIsReported)
{
    EXPECT_THROW(criarArquivoNovo("/proc/no-such-folder", "Tit1", "pdf"), BankSlipError);
}

// Both pictures scan at their default resolution: the bars fall on whole
// pixels and the black-and-white step keeps them apart.
TEST(SlipPictures, BothPicturesScanAtTheirDefaultResolution)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &banco : {QStringLiteral("237"), QStringLiteral("341"), QStringLiteral("001")}) {
        for (bool entrega : {false, true}) {
            SCOPED_TRACE(banco.toStdString() + (entrega ? " with delivery receipt" : " without"));
            SlipSample s = amostra(banco);
            s.titulo.ImprimeComprovanteEntrega = entrega ? aSim : aNao;
            EXPECT_EQ(decodificar(GerarImagemBoleto(s.titulo, dir.path())), s.codigoBarra);
            EXPECT_EQ(decodificar(GerarImagemFichaCompensacao(s.titulo, dir.path())), s.codigoBarra);
        }
    }
}

// The compensation picture has the size the page picture gives it: as wide,
// 719 pixels less high; the band is drawn to fill it.
TEST(SlipPictures, CompensationPictureIsTheBandDrawnAtItsOwnSize)
{
    for (double dpi : {96.0, 192.0}) {
        SCOPED_TRACE(dpi);
        SlipSample s = amostra(QStringLiteral("237"));
        const QImage pagina = ImagemBoleto(s.titulo, dpi);
        const QImage ficha = ImagemFichaCompensacao(s.titulo, dpi);
        EXPECT_EQ(pagina.format(), QImage::Format_Mono);
        EXPECT_EQ(ficha.format(), QImage::Format_Mono);
        EXPECT_EQ(pagina.width(), qRound(210 / 25.4 * dpi));
        EXPECT_EQ(ficha.size(), QSize(pagina.width(), pagina.height() - qRound(719 * dpi / 96)));
        // The band's foot line (the payer block's lower edge) and the bars
        // are in it; the receipt above the band is not.
        int pretos = 0;
        for (int y = 0; y < ficha.height(); ++y)
            for (int x = 0; x < ficha.width(); ++x)
                pretos += ficha.pixelIndex(x, y) == 1 ? 1 : 0;
        EXPECT_GT(pretos, 0);
    }
}

TEST(SlipPictures, PicturesAlwaysUseTheGeneralLayout)
{
    SlipSample s = amostra(QStringLiteral("399"));
    s.titulo.CobrancaRegistrada = 0;
    s.titulo.DataJuliana = "1234";
    EXPECT_EQ(layoutDoTitulo(s.titulo), SlipLayout::BoletoSemRegistro);
    const QImage imagem = ImagemBoleto(s.titulo);
    EXPECT_EQ(imagem.size(), QSize(794, 1123));
    // The general layout was painted: the receipt's frame line under the header is black.
    EXPECT_EQ(imagem.pixelColor(38 + 300, 19 + 34), QColor(Qt::black));
}

} // namespace
} // namespace bank_slips::test

namespace bank_slips::test {
namespace {

TEST(SlipPrint, PrinterReceivesTheSlipOfTheTitlesLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlipSample s = amostra(QStringLiteral("104"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    Imprimir(s.titulo, &printer);
    const QString texto = executar("pdftotext", {"-layout", dir.filePath("impresso.pdf"), "-"});
    EXPECT_TRUE(texto.contains(s.linhaDigitavel));
    EXPECT_TRUE(texto.contains("Quantidade Moeda")); // the layout of bank 104
}

TEST(SlipPreview, WindowShowsTheSlipAndClosesFromItsButton)
{
    SlipSample s = amostra(QStringLiteral("237"));
    SlipPreviewDialog janela(paginasDoBoleto(s.titulo, layoutDoTitulo(s.titulo)));
    EXPECT_EQ(janela.windowTitle(), " Cobrança - NF4711  BRADESCO S.A. - Sacado: Açougue Central de Gurupi");
    EXPECT_EQ(janela.preview()->viewer()->pageCount(), 1);
    janela.show();
    auto *sair = janela.findChild<QAbstractButton *>("B_Sair");
    ASSERT_TRUE(sair);
    sair->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

} // namespace
} // namespace bank_slips::test
