// The HTTP client through its per-frame pump, against the loopback test server.
//
// - Requests per second: each iteration sends a batch of GETs (one, or eight at once as the
//   start-up does) and pumps without pause until every callback has run; the connections are
//   kept alive between iterations, as they are between a session's calls.
// - The per-frame cost of the pump with nothing pending (every frame of a battle), and with
//   one request waiting on a slow reply (every frame of a 20 s wait), with allocations per pump.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/log/logger.h"
#include "platform/net/http_client.h"
#include "platform/net/testing/loopback_http_server.h"

#include <chrono>

namespace {

using namespace Quarrystone::Platform;
using Testing::LoopbackHttpServer;

void BM_HttpRequestsThroughPump(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    Logger log;
    log.ClearSinks();
    LoopbackHttpServer server;
    server.Script("/ping", {.status = 200, .body = R"({"serverTime":"2026-01-01T00:00:00"})"});
    HttpClient client(log);
    const HttpRequest request{.url = server.Url("/ping")};
    int done = 0;
    for (auto _ : state) {
        done = 0;
        for (int i = 0; i < batch; ++i) {
            client.Send(request, [&](const HttpResponse* response) { done += response != nullptr; });
        }
        while (client.Pending() > 0) client.Pump();
        if (done != batch) state.SkipWithError("a request ended without a response");
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_HttpRequestsThroughPump)->Arg(1)->Arg(8)->UseRealTime();

void BM_PumpNothingPending(benchmark::State& state) {
    Logger log;
    log.ClearSinks();
    HttpClient client(log);
    ::Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) client.Pump();
    state.counters["allocs/pump"] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PumpNothingPending);

void BM_PumpOneRequestWaiting(benchmark::State& state) {
    Logger log;
    log.ClearSinks();
    LoopbackHttpServer server;
    server.Script("/slow", {.status = 200, .body = "late", .delay = std::chrono::seconds(60)});
    HttpClient client(log);
    client.Send({.url = server.Url("/slow"), .timeout = 120}, [](const HttpResponse*) {});
    while (server.RequestCount() == 0) client.Pump();   // on the wire, waiting for the reply
    ::Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) client.Pump();
    state.counters["allocs/pump"] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                                       benchmark::Counter::kAvgIterations);
    client.Shutdown();
}
BENCHMARK(BM_PumpOneRequestWaiting);

}  // namespace

BENCHMARK_MAIN();
