// A 100,000-title remittance written and a 100,000-title return read, disk
// included, in megabytes of file per second (target >= 400 each), each beside
// its floor measured in the same run: the same bytes written to disk through
// the same kind of safe save (sync, then the rename), and the same file read
// and split into lines. Each checks its work: the remittance's size and
// records, every title of the return read.

#include "bsCobranca.h"
#include "cnabdriver.h"
#include "cnabfile.h"
#include "cnabtestdata.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace bank_slips;
using namespace bank_slips::cnab;

namespace {

constexpr int kTitulos = 100000;

TbsTitulo titulo(int i)
{
    TbsTitulo t;
    cnabtest::cedente341(t, QStringLiteral("341"));
    t.SeuNumero = QStringLiteral("PED-%1").arg(i);
    t.NossoNumero = QString::number(10000000 + i);
    t.Carteira = QStringLiteral("109");
    t.NumeroDocumento = QStringLiteral("NF%1").arg(i);
    t.DataVencimento = QDate(2026, 1, 15).addDays(i % 90);
    t.DataDocumento = QDate(2025, 12, 10);
    t.ValorDocumento = Currency::fromCents(100000 + i);
    t.ValorMoraJuros = Currency::fromCents(41);
    t.EspecieDocumento = edDuplicataMercantil;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
    t.Sacado.Nome = QStringLiteral("João da Silva %1").arg(i);
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Acácias");
    t.Sacado.Endereco.Numero = QString::number(i % 2000);
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.setCEP(QStringLiteral("79002000"));
    t.Sacado.Endereco.Cidade = QStringLiteral("Campo Grande");
    t.Sacado.Endereco.setEstado(QStringLiteral("MS"));
    return t;
}

void fill(TbsCobranca &c)
{
    c.NumeroArquivo = 1;
    c.DataArquivo = QDateTime(QDate(2025, 12, 17), QTime(10, 30));
    for (int i = 0; i < kTitulos; ++i)
        c.Titulos.Add(titulo(i));
}

// Overwrites the characters from position at (0-based), keeping the length.
void put(QString &line, int at, const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        line[at + i] = text[i];
}

// A bank return of the same size: header, a detail per title, trailer.
QStringList retorno()
{
    QStringList lines;
    lines.reserve(kTitulos + 2);
    QString header(400, u' ');
    put(header, 0, QStringLiteral("02RETORNO01COBRANCA"));
    put(header, 46, QStringLiteral("FRIGORIFICO BOA VISTA"));
    put(header, 76, QStringLiteral("341"));
    put(header, 94, QStringLiteral("171225"));
    put(header, 108, QStringLiteral("00001"));
    lines << header;
    for (int i = 0; i < kTitulos; ++i) {
        QString d(400, u' ');
        d[0] = u'1';
        put(d, 1, QStringLiteral("0212345678000195"));
        put(d, 17, QStringLiteral("0057"));
        put(d, 23, QStringLiteral("123457"));
        put(d, 37, QStringLiteral("PED-%1").arg(i, 6, 10, QLatin1Char('0')));
        put(d, 62, QString::number(10000000 + i));
        put(d, 82, QStringLiteral("109"));
        put(d, 108, QStringLiteral("06"));
        const QString amounts = QStringLiteral("%1").arg(100000 + i, 13, 10, QLatin1Char('0'));
        for (int at : {152, 175, 214, 227, 240, 266, 279})
            put(d, at, amounts);
        put(d, 173, QStringLiteral("01"));
        put(d, 295, QStringLiteral("160126"));
        put(d, 324, QStringLiteral("JOAO DA SILVA %1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        lines << d;
    }
    QString trailer(400, u' ');
    trailer[0] = u'9';
    lines << trailer;
    return lines;
}

double g_mbPerSecond[4] = {};  // remittance, its floor, return, its floor

void recordRate(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

constexpr qint64 kRecordBytes = 402;  // 400 characters and CR LF

QByteArray g_remessaBytes;

void remessa100k(benchmark::State &state)
{
    QTemporaryDir dir;
    TbsCobranca c;
    fill(c);
    c.NomeArquivo = dir.filePath(QStringLiteral("remessa.rem"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CnabDriver::gerarRemessa(c));
    QFile written(c.NomeArquivo);
    if (!written.open(QIODevice::ReadOnly))
        state.SkipWithError("no remittance written");
    g_remessaBytes = written.readAll();
    // Header, a detail per title (some layouts add records), trailer.
    if (g_remessaBytes.size() < (kTitulos + 2) * kRecordBytes || g_remessaBytes.size() % kRecordBytes != 0
        || !g_remessaBytes.startsWith("01REMESSA"))
        state.SkipWithError("the remittance is not whole");
    recordRate(state, g_remessaBytes.size());
}

// The floor of writing: the remittance's own bytes, saved the same safe way.
void floorWriteWithSync(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copia.rem"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(g_remessaBytes) != g_remessaBytes.size() || !file.commit())
            state.SkipWithError("not written");
    }
    if (QFileInfo(path).size() != g_remessaBytes.size() || g_remessaBytes.isEmpty())
        state.SkipWithError("the copy is not whole");
    recordRate(state, g_remessaBytes.size());
}

QString g_retornoPath;

void retorno100k(benchmark::State &state)
{
    const qint64 bytes = QFileInfo(g_retornoPath).size();
    for (auto _ : state) {
        TbsCobranca c;
        c.NomeArquivo = g_retornoPath;
        benchmark::DoNotOptimize(CnabDriver::lerRetorno(c));
        if (c.Titulos.Count() != kTitulos)
            state.SkipWithError("the return was not read whole");
    }
    recordRate(state, bytes);
}

// The floor of reading: the same file read and split into its lines.
void floorReadAndSplit(benchmark::State &state)
{
    const qint64 bytes = QFileInfo(g_retornoPath).size();
    for (auto _ : state) {
        QFile file(g_retornoPath);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("not read");
        const QByteArray all = file.readAll();
        std::vector<QByteArrayView> lines;
        lines.reserve(kTitulos + 2);
        qsizetype from = 0;
        while (from < all.size()) {
            qsizetype end = all.indexOf('\n', from);
            if (end < 0)
                end = all.size();
            lines.emplace_back(all.constData() + from, end - from - (end > from && all[end - 1] == '\r' ? 1 : 0));
            from = end + 1;
        }
        if (lines.size() != std::size_t(kTitulos + 2))
            state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(lines.data());
    }
    recordRate(state, bytes);
}

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        static const char *const names[] = {"remessa100k", "floorWriteWithSync", "retorno100k", "floorReadAndSplit"};
        for (const Run &run : runs) {
            const auto it = run.counters.find("MB/s");
            if (run.error_occurred || it == run.counters.end())
                continue;
            for (int i = 0; i < 4; ++i)
                if (run.run_name.function_name == names[i])
                    g_mbPerSecond[i] = it->second.value;
        }
    }
};

// The rates depend on the disk and the machine; their ratios to the floors
// do not. 400 MB/s was set where the floors were 40 MB written and synced in
// 60-75 ms and split into lines in 28 ms: ratios of 0.75 (the slower floor,
// the stricter ratio) for the write and 0.28 for the read, the targets on any
// machine.
void printRate(const char *what, double ours, double floor, double targetRatio)
{
    if (ours <= 0)
        return;
    std::printf("%s: %.0f MB/s (target >= 400) %s", what, ours, ours >= 400 ? "ok" : "MISSED");
    if (floor > 0)
        std::printf("; floor %.0f MB/s, ours / floor %.2f (target >= %.2f) %s", floor, ours / floor, targetRatio,
                    ours / floor >= targetRatio ? "ok" : "MISSED");
    std::printf("\n");
}

} // namespace

BENCHMARK(remessa100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(floorWriteWithSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(retorno100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(floorReadAndSplit)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_retornoPath = dir.filePath(QStringLiteral("retorno.ret"));
    CnabFile::save(g_retornoPath, retorno());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRate("CNAB 400 remittance written", g_mbPerSecond[0], g_mbPerSecond[1], 0.75);
    printRate("CNAB 400 return read", g_mbPerSecond[2], g_mbPerSecond[3], 0.28);
    benchmark::Shutdown();
    return 0;
}
