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
#include <QPainter>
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

// Runs \a escrever on a file of the title being prepared, then \a antes
// (what must succeed before the file counts as made), then puts the file in
// place under the title's name. Any failure leaves no file.
template<typename Escrever, typename Antes>
QString gravarArquivo(const TbsTitulo &titulo, const QString &pasta, const QString &extensao, Escrever escrever,
                      Antes antes)
{
    ArquivoEmPreparo arquivo(pastaOuTemporaria(pasta));
    escrever(arquivo.file());
    antes();
    return arquivo.publicar(nomeArquivoBoleto(titulo, QDateTime::currentDateTime()), extensao);
}

template<typename Escrever>
QString gravarArquivo(const TbsTitulo &titulo, const QString &pasta, const QString &extensao, Escrever escrever)
{
    return gravarArquivo(titulo, pasta, extensao, escrever, [] {});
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
    return Internal::gerarPdf(titulo, Operacao, MensagemInstrucao, pasta, [](TbsTitulo &t, QChar operacao) {
        if (operacao == u'I')
            Imprimir(t);
        else if (operacao == u'V')
            Visualizar(t);
    });
}

QString GerarPDF(TbsTitulo &titulo, const QString &Operacao, const QString &OrigemGeracao,
                 QStringList &MensagemInstrucao, QStringList &InstrucoesNaoImpressas, const QString &pasta)
{
    Q_UNUSED(OrigemGeracao);
    return Internal::gerarPdf(
        titulo, Operacao, MensagemInstrucao, pasta,
        [](TbsTitulo &t, QChar operacao) {
            if (operacao == u'I')
                Imprimir(t);
            else if (operacao == u'V')
                Visualizar(t);
        },
        &InstrucoesNaoImpressas);
}

QString Internal::gerarPdf(TbsTitulo &titulo, const QString &Operacao, QStringList &MensagemInstrucao,
                           const QString &pasta, const std::function<void(TbsTitulo &, QChar)> &operar,
                           QStringList *naoImpressas)
{
    const std::unique_ptr<SlipPage> page = montarBoleto(titulo, layoutDoTitulo(titulo));
    // Every instruction line, printed or not.
    MensagemInstrucao = page->instrucoes();
    if (naoImpressas)
        *naoImpressas = page->instrucoesNaoImpressas();
    const ReportDocument documento = ReportLayouter::layout(page->report());
    // The print or preview runs before the PDF is put in place: when it
    // fails, no PDF is left behind.
    return gravarArquivo(
        titulo, pasta, QStringLiteral("pdf"),
        [&](QFile &file) {
            SlipPdfWriter writer(&file, documento.title);
            writer.adicionar(documento);
            if (!writer.concluir())
                throw BankSlipError(QStringLiteral("Não foi possível concluir o arquivo PDF %1").arg(file.fileName()));
        },
        [&] {
            if (Operacao.startsWith(u'I') || Operacao.startsWith(u'V'))
                operar(titulo, Operacao.at(0));
        });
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
        // The page picture's size, and the compensation picture's: as wide,
        // and 719 pixels (at 96 dpi) less high.
        const double escala = dpi / kUnitsPerInch;
        const QSize pagina(qRound(documento.paperSize.width() * escala), qRound(documento.paperSize.height() * escala));
        const QSize tamanho(pagina.width(), std::max(1, pagina.height() - qRound(719 * escala)));
        QImage imagem(tamanho, QImage::Format_RGB32);
        const int pontosPorMetro = qRound(dpi / 0.0254);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        imagem.fill(Qt::white);
        {
            // The band drawn to fill the picture (paintPage scales report
            // units to the picture's resolution itself).
            QPainter painter(&imagem);
            const QRectF &r = banda->rect;
            painter.scale(tamanho.width() / (r.width() * escala), tamanho.height() / (r.height() * escala));
            painter.translate(-r.left() * escala, -r.top() * escala);
            ReportPainter::paintPage(painter, documento.pages[i]);
        }
        return monocromatico(imagem);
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
