#include "slipoutput.h"

#include "bankslipserror.h"
#include "slipfiles.h"
#include "slipfiller.h"
#include "slippdfwriter.h"
#include "slippreview.h"

#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportunits.h"

#include <QDir>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace bank_slips {

using namespace platform::report;

namespace {

// The system's temporary folder. QDir::tempPath() answers an empty path
// when TMPDIR names a folder that does not exist, and an empty folder is the
// working directory: the system's own temporary folder is taken then, and a
// message given when there is none.
QString pastaOuTemporaria(const QString &pasta)
{
    if (!pasta.isEmpty())
        return pasta;
    const QString temporaria = QDir::tempPath();
    if (!temporaria.isEmpty() && QDir::isAbsolutePath(temporaria) && QFileInfo(temporaria).isDir())
        return temporaria;
    const QString sistema = QStringLiteral("/tmp");
    if (QFileInfo(sistema).isDir())
        return sistema;
    throw BankSlipError(QStringLiteral("A pasta temporária %1 não existe; o arquivo do boleto não foi gravado.")
                            .arg(qEnvironmentVariable("TMPDIR")));
}

// Runs \a escrever on a new file of the title; removes the file when it fails.
template<typename Escrever>
QString gravarArquivo(const TbsTitulo &titulo, const QString &pasta, const QString &extensao, Escrever escrever)
{
    std::unique_ptr<QFile> file =
        criarArquivoNovo(pastaOuTemporaria(pasta), nomeArquivoBoleto(titulo, QDateTime::currentDateTime()), extensao);
    try {
        escrever(*file);
        file->close();
        if (file->error() != QFileDevice::NoError)
            throw BankSlipError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(file->fileName(), file->errorString()));
    } catch (...) {
        file->remove();
        throw;
    }
    return QFileInfo(*file).absoluteFilePath();
}

// A monochrome picture that keeps small print legible: every pixel darker
// than near-white turns black (a plain 50 % threshold drops the thin,
// anti-aliased strokes of 7 to 9 pixel text).
QImage monocromatico(const QImage &imagem)
{
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    QImage mono(cinza.size(), QImage::Format_Mono);
    mono.setDotsPerMeterX(imagem.dotsPerMeterX());
    mono.setDotsPerMeterY(imagem.dotsPerMeterY());
    mono.setColor(0, qRgb(255, 255, 255));
    mono.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < cinza.height(); ++y) {
        const uchar *origem = cinza.constScanLine(y);
        uchar *destino = mono.scanLine(y);
        std::fill(destino, destino + mono.bytesPerLine(), uchar(0));
        for (int x = 0; x < cinza.width(); ++x)
            if (origem[x] < 200)
                destino[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

void gravarPng(const QImage &imagem, QFile &file)
{
    if (!imagem.save(&file, "PNG"))
        throw BankSlipError(QStringLiteral("Não foi possível gravar a imagem %1").arg(file.fileName()));
}

} // namespace

SlipLayout layoutDoTitulo(const TbsTitulo &titulo)
{
    const QString banco = titulo.Cedente.ContaBancaria.Banco.Codigo();
    if (banco == QLatin1String("399") && titulo.CobrancaRegistrada == 0)
        return SlipLayout::BoletoSemRegistro;
    if (banco == QLatin1String("104"))
        return SlipLayout::Boleto104;
    if (banco == QLatin1String("021"))
        return SlipLayout::Boleto021;
    return SlipLayout::Boleto;
}

std::unique_ptr<SlipPage> montarBoleto(TbsTitulo &titulo, SlipLayout layout, const QDate &hoje)
{
    auto page = std::make_unique<SlipPage>(layout);
    preencherBoleto(*page, titulo, hoje);
    return page;
}

ReportDocument paginasDoBoleto(TbsTitulo &titulo, SlipLayout layout, const QDate &hoje)
{
    const std::unique_ptr<SlipPage> page = montarBoleto(titulo, layout, hoje);
    return ReportLayouter::layout(page->report());
}

void Visualizar(TbsTitulo &titulo, QWidget *parent)
{
    SlipPreviewDialog janela(paginasDoBoleto(titulo, layoutDoTitulo(titulo)), parent);
    janela.exec();
}

void Imprimir(TbsTitulo &titulo, QPrinter *printer)
{
    const ReportDocument documento = paginasDoBoleto(titulo, layoutDoTitulo(titulo));
    QPrinter padrao(QPrinter::HighResolution);
    try {
        ReportPainter::print(documento, printer ? *printer : padrao);
    } catch (const std::runtime_error &e) {
        throw BankSlipError(QString::fromUtf8(e.what()));
    }
}

QString GerarPDF(TbsTitulo &titulo, const QString &Operacao, const QString &OrigemGeracao,
                 QStringList &MensagemInstrucao, const QString &pasta)
{
    Q_UNUSED(OrigemGeracao);
    const std::unique_ptr<SlipPage> page = montarBoleto(titulo, layoutDoTitulo(titulo));
    const QString instrucoes = page->text(QStringLiteral("txtInstrucoes"));
    MensagemInstrucao = instrucoes.isEmpty() ? QStringList() : instrucoes.split(u'\n');
    const ReportDocument documento = ReportLayouter::layout(page->report());
    const QString arquivo = gravarArquivo(titulo, pasta, QStringLiteral("pdf"), [&](QFile &file) {
        SlipPdfWriter writer(&file, documento.title);
        writer.adicionar(documento);
        if (!writer.concluir())
            throw BankSlipError(QStringLiteral("Não foi possível concluir o arquivo PDF %1").arg(file.fileName()));
    });
    if (Operacao.startsWith(u'I'))
        Imprimir(titulo);
    else if (Operacao.startsWith(u'V'))
        Visualizar(titulo);
    return arquivo;
}

QImage ImagemBoleto(TbsTitulo &titulo, double dpi)
{
    const ReportDocument documento = paginasDoBoleto(titulo, SlipLayout::Boleto);
    return monocromatico(ReportPainter::renderPage(documento, 0, dpi));
}

QImage ImagemFichaCompensacao(TbsTitulo &titulo, double dpi)
{
    const ReportDocument documento = paginasDoBoleto(titulo, SlipLayout::Boleto);
    for (int i = 0; i < documento.pageCount(); ++i) {
        const LayoutItem *banda = documento.pages[i].find(QStringLiteral("shpFichaCompensacao"));
        if (!banda)
            continue;
        const double escala = dpi / kUnitsPerInch;
        const QRectF r(banda->rect.left() * escala, banda->rect.top() * escala, banda->rect.width() * escala,
                       banda->rect.height() * escala);
        const QImage pagina = ReportPainter::renderPage(documento, i, dpi);
        return monocromatico(pagina.copy(r.toAlignedRect().intersected(pagina.rect())));
    }
    throw std::logic_error("the slip layout printed no compensation slip");
}

QString GerarImagemBoleto(TbsTitulo &titulo, const QString &pasta, double dpi)
{
    const QImage imagem = ImagemBoleto(titulo, dpi);
    return gravarArquivo(titulo, pasta, QStringLiteral("png"), [&](QFile &file) { gravarPng(imagem, file); });
}

QString GerarImagemFichaCompensacao(TbsTitulo &titulo, const QString &pasta, double dpi)
{
    const QImage imagem = ImagemFichaCompensacao(titulo, dpi);
    return gravarArquivo(titulo, pasta, QStringLiteral("png"), [&](QFile &file) { gravarPng(imagem, file); });
}

} // namespace bank_slips
