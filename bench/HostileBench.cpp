#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../tests/support/HostileServer.h"
#include "../tests/support/TempFolder.h"
#include "platform/net/Web.h"

namespace {
using Mode = HostileServer::Mode;

// Plays frames of 1/60 s while a request meets one hostile answer, and reports the longest
// time a frame spent moving the network on (Web::Poll, the only network work a frame does).
// `url`: the weekly address the game is pointed at.
void PlayFrames(benchmark::State& state, const std::string& url) {
    double worstMs = 0;
    int frames = 0;
    for (auto _ : state) {
        Web web(1500);
        const auto request = web.Get(url, "weekly");
        while (!request->isDone()) {
            const auto start = std::chrono::steady_clock::now();
            web.Poll();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            worstMs = std::max(worstMs, ms);
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        benchmark::DoNotOptimize(request->error());
    }
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["frames"] = frames;
}

void BM_HostileEndpoint(benchmark::State& state, Mode mode) {
    const std::string answer = "{\"id\":9,\"level\":\"Hafta A,B,C,D AB,AC 2 0;1;2,0;2;1\"}";
    HostileServer elsewhere(Mode::Good, answer);
    HostileServer server(mode, answer,
                         "http://localhost:" + std::to_string(elsewhere.port()) + "/brenmo");
    PlayFrames(state, server.BaseUrl() + "/brenmo?lang=tr");
}

// A certificate nothing vouches for; the check of the chain runs inside a frame's poll.
void BM_HostileEndpointUntrustedCertificate(benchmark::State& state) {
    TempFolder folder;
    UntrustedTlsServer server(folder.path());
    PlayFrames(state, server.BaseUrl() + "/brenmo?lang=tr");
}
}  // namespace

BENCHMARK_CAPTURE(BM_HostileEndpoint, garbage, Mode::Garbage)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, truncated, Mode::Truncated)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, huge_declared, Mode::HugeDeclared)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, huge_stream, Mode::HugeStream)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, drip, Mode::Drip)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, reset, Mode::Reset)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileEndpoint, redirect, Mode::Redirect)->Iterations(1)->UseRealTime();
BENCHMARK(BM_HostileEndpointUntrustedCertificate)
    ->Name("BM_HostileEndpoint/untrusted_certificate")
    ->Iterations(1)
    ->UseRealTime();
