// Requests per second and latency percentiles of tilecross-server's weekly answer and of
// attribution, served in process on a loopback port with the committed seasons.
//
//   tilecross_server_bench [threads] [requests per thread]

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/JsonNode.h"
#include "server/ServerConfig.h"
#include "server/TilecrossServer.h"

namespace {
using Clock = std::chrono::steady_clock;

// Runs `perThread` requests on each of `threads` keep-alive connections; `target` gives the
// i-th target of a thread. Prints the rate and the latency percentiles.
template <class Target>
void Measure(const char* name, int port, int threads, int perThread, Target target) {
    std::vector<double> latencies;
    std::mutex mutex;
    int failures = 0;
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::vector<double> own;
            int failed = 0;
            for (int i = 0; i < perThread; ++i) {
                const std::string path = target(t, i);
                const auto before = Clock::now();
                const auto res = client.Get(path.c_str());
                own.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - before).count());
                failed += !res || res->status != 200;
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), own.begin(), own.end());
            failures += failed;
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(q * latencies.size()))];
    };
    std::printf("%-12s %8.0f requests/s  p50 %7.0f us  p99 %7.0f us  failures %d\n", name,
                latencies.size() / seconds, at(0.50), at(0.99), failures);
}
}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 8;
    const int perThread = argc > 2 ? std::atoi(argv[2]) : 2000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tilecross-server-bench-" + std::to_string(getpid()));
    ServerConfig config;
    config.port = 0;
    config.dataDir = folder;
    config.seasonDir = TILECROSS_WEEKLY_DIR;
    // The benchmark is one address sending as fast as it can.
    config.ratePerSecond = 1e9;
    config.rateBurst = 1e9;
    config.threads = std::max(threads, 1);
    int status = 0;
    {
        TilecrossServer server(config);
        const int port = server.Bind();
        std::thread serving([&] { server.Run(); });
        while (!server.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Measure("weekly", port, threads, perThread,
                [](int t, int) { return t % 2 ? "/brenmo?lang=tr" : "/brenmo?lang=en"; });
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Get("/attribution?application=brenmo_tr&action=register");
        const std::string token = answer ? JsonNode::Parse(answer->body)["token"].Value() : "";
        status = token.empty() ? 1 : 0;
        Measure("register", port, threads, perThread / 4,
                [](int, int) { return "/attribution?application=brenmo_tr&action=register"; });
        Measure("attribution", port, threads, perThread, [&](int, int i) {
            return "/attribution?application=brenmo_tr&action=level&attr=" + std::to_string(i) +
                   "&token=" + token;
        });
        server.Stop();
        serving.join();
    }
    std::filesystem::remove_all(folder);
    return status;
}
