// A 100,000-title remittance written and a 100,000-title return read, disk
// included, in bytes of file per second.

#include "bsCobranca.h"
#include "cnabdriver.h"
#include "cnabfile.h"
#include "cnabtestdata.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void remessa100k(benchmark::State &state)
{
    QTemporaryDir dir;
    TbsCobranca c;
    fill(c);
    c.NomeArquivo = dir.filePath(QStringLiteral("remessa.rem"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CnabDriver::gerarRemessa(c));
    const qint64 bytes = QFileInfo(c.NomeArquivo).size();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

void retorno100k(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("retorno.ret"));
    CnabFile::save(path, retorno());
    const qint64 bytes = QFileInfo(path).size();
    for (auto _ : state) {
        TbsCobranca c;
        c.NomeArquivo = path;
        benchmark::DoNotOptimize(CnabDriver::lerRetorno(c));
        if (c.Titulos.Count() != kTitulos)
            state.SkipWithError("the return was not read whole");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(remessa100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(retorno100k)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
