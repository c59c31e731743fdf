// 1,000 slips of all banks written to one PDF: pages per second and the
// file's size per page.

#include "bsCobranca.h"
#include "slipoutput.h"
#include "slippdfwriter.h"
#include "testtitles.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <random>

namespace {

using namespace bank_slips;

// Builds the titles by cycling through the bank codes, with a fixed seed so that repeated runs
// write the same slips. The bank is chosen from the count accepted so far, so a rejected draw
// moves neither the count nor the bank: if the title for index 7 is refused, the same bank is
// drawn again with the next random values. The loop therefore ends only if each bank can give a
// number that passes.
std::vector<TbsTitulo> titulos(int quantos)
{
    std::mt19937 rng(20240517);
    const QStringList bancos = test::codigosBancos();
    std::vector<TbsTitulo> lista;
    while (int(lista.size()) < quantos) {
        TbsTitulo t = test::tituloAleatorio(bancos[int(lista.size()) % bancos.size()], rng);
        if (!nossoNumeroValido(t.NossoNumero))
            continue;
        // Fixed texts replace these fields so that slips differ little in length; the running
        // count keeps names and document numbers distinct.
        t.Cedente.Nome = QStringLiteral("Frigorífico Boa Vista Ltda");
        t.Cedente.EnderecoCedente = QStringLiteral("Rodovia BR 153, km 12 - Zona Rural - Araguaína/TO");
        t.Sacado.Nome = QStringLiteral("Açougue Central de Gurupi %1").arg(lista.size());
        t.Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
        t.Sacado.Endereco.Rua = QStringLiteral("Avenida Goiás");
        t.Sacado.Endereco.Numero = QString::number(lista.size());
        t.Sacado.Endereco.Cidade = QStringLiteral("Gurupi");
        t.Sacado.Endereco.setEstado(QStringLiteral("TO"));
        t.Sacado.Endereco.setCEP(QStringLiteral("77403010"));
        t.LocalPagamento = QStringLiteral("Pagável em qualquer banco até o vencimento");
        t.NumeroDocumento = QStringLiteral("NF%1").arg(lista.size());
        t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias do vencimento")};
        lista.push_back(t);
    }
    return lista;
}

// The titles are made before the loop, so the timing covers laying out the slips, writing the PDF
// and opening and closing the file.
void BM_MilBoletosEmUmPdf(benchmark::State &state)
{
    std::vector<TbsTitulo> lista = titulos(1000);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("lote.pdf"));
    std::int64_t paginas = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile file(caminho);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot write the PDF");
            return;
        }
        SlipPdfWriter writer(&file, QStringLiteral("Lote"));
        for (TbsTitulo &t : lista)
            writer.adicionar(paginasDoBoleto(t, layoutDoTitulo(t)));
        if (!writer.concluir()) {
            state.SkipWithError("cannot complete the PDF");
            return;
        }
        // Closed before its size is read, so that buffered bytes are counted.
        file.close();
        paginas += writer.paginas();
        bytes = file.size();
        state.counters["bytes_per_page"] = double(bytes) / writer.paginas();
    }
    // Pages add up over all iterations, because the rate divides the total by the CPU time of the
    // whole run; bytes per page comes from the last file alone.
    state.counters["pages_per_second"] = benchmark::Counter(double(paginas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MilBoletosEmUmPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Fonts and the PDF engine need a GUI application (offscreen is enough).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the platform variable is set, since the constructor reads it, and before any
    // slip is drawn.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
