// Writing and reading a large message: an SMP with every field set and arrays
// of 100 items (vehicles, drivers, trackers, stop points). items_per_second is
// messages per second.

#include "requestfiller.h"

#include "platform/soap/envelopereader.h"
#include "platform/soap/envelopewriter.h"

#include "soap/RiskModelo.h"
#include "soap/unit_ApisulLog.h"

#include <benchmark/benchmark.h>

using namespace platform::soap;

namespace {

// Finds an operation by exact, case-sensitive name and returns a reference into the interface's
// own table. An unknown name aborts the run, so callers need no check.
const OperationInfo &operation(const char *name)
{
    const InterfaceInfo &iface = soap::ApisulLog::ISMP::info();
    for (std::size_t i = 0; i < iface.operationCount; ++i)
        if (std::strcmp(iface.operations[i].name, name) == 0)
            return iface.operations[i];
    std::abort();
}

soap::testing::RequestFiller::Options large()
{
    return {.maximal = true, .arrayItems = 100, .maxDepth = 2};
}

void writeLargeRequest(benchmark::State &state)
{
    // Both benchmarks initialize for themselves, since a filter may run either one alone.
    soap::ApisulLog::initialize();
    const OperationInfo &op = operation("InsereSMP");
    soap::testing::RequestFiller filler(large());
    // The arguments are built once, outside the timing, and every iteration serializes the same
    // ones. They are an untyped block that must go back to destroyIn of the same operation.
    void *in = filler.arguments(op);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray xml = EnvelopeWriter().request(soap::ApisulLog::ISMP::info(), op, in);
        // Holds the size of one message, not a sum; the total is multiplied out after the loop.
        bytes = std::size_t(xml.size());
        benchmark::DoNotOptimize(xml.constData());
    }
    op.destroyIn(in);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["message_bytes"] = double(bytes);
}

void readLargeResponse(benchmark::State &state)
{
    soap::ApisulLog::initialize();
    soap::testing::RequestFiller filler(large());
    const auto smp = filler.object(soap::RiskModelo::typeInfo_SMPModeloIntegracao);
    // The response body is made by the writer from a filled object, then wrapped by hand in the
    // envelope and result elements, all before timing starts.
    const QByteArray element = EnvelopeWriter().element(*smp, QStringLiteral("http://tempuri.org/"), QStringLiteral("SMP"));
    const QByteArray response = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                "<BuscaSMPResponse xmlns=\"http://tempuri.org/\"><BuscaSMPResult>"
        + element + "</BuscaSMPResult></BuscaSMPResponse></s:Body></s:Envelope>";
    const OperationInfo &op = operation("BuscaSMP");
    for (auto _ : state) {
        // A fresh result for each message keeps arrays from an earlier read out of the next one.
        // Creating and destroying it is part of the measured time.
        void *out = op.createOut();
        EnvelopeReader().response(op, response, out);
        op.destroyOut(out);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * response.size());
    state.counters["message_bytes"] = double(response.size());
}

} // namespace

// Without UseRealTime, the items and bytes per second are based on processor time.
BENCHMARK(writeLargeRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(readLargeResponse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
