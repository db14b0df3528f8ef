// Requests per second and latency percentiles of tilecross-server's weekly answer and of
// attribution, served in process on a loopback port with the committed seasons, once with
// the SQLite store and once with PostgreSQL (a temporary server of Debian's package, on a
// Unix socket, commits reaching the disk as in production), side by side.
//
//   tilecross_server_bench [threads] [requests per thread]

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "TemporaryPostgres.h"
#include "platform/text/JsonNode.h"
#include "server/ServerConfig.h"
#include "server/TilecrossServer.h"

namespace {
using Clock = std::chrono::steady_clock;

// Latencies are in microseconds. A failed request counts in the rate and the percentiles as well
// as in `failures`.
struct Figures {
    double perSecond = 0, p50 = 0, p99 = 0;
    int failures = 0;
};

// Runs `perThread` requests on each of `threads` keep-alive connections; `target` gives the
// i-th target of a thread.
template <class Target>
Figures Measure(int port, int threads, int perThread, Target target) {
    std::vector<double> latencies;
    std::mutex mutex;
    int failures = 0;
    // Taken before the threads start, so the rate includes starting them and opening their
    // connections.
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop goes on changing it; the rest can be captured
        // by reference because the workers are joined before this function returns.
        workers.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Each worker collects its own samples and takes the mutex once at the end, so the
            // measured loop never waits for another worker.
            std::vector<double> own;
            int failed = 0;
            for (int i = 0; i < perThread; ++i) {
                // Built before the clock is read, so that making the string is not part of the
                // latency.
                const std::string path = target(t, i);
                const auto before = Clock::now();
                const auto res = client.Get(path.c_str());
                own.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - before).count());
                // `!res` comes first because a request that got no answer has no status to read.
                failed += !res || res->status != 200;
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), own.begin(), own.end());
            failures += failed;
        });
    }
    // From here on `latencies` and `failures` are read without the lock, which needs every worker
    // finished.
    for (std::thread& w : workers) {
        w.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    // Picks the sample at rank q of the sorted list: with 8 threads of 2000 requests, p50 is index
    // 8000 and p99 index 15840 of 16000. The `min` keeps the index inside the list should q reach
    // 1.
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(q * latencies.size()))];
    };
    return {latencies.size() / seconds, at(0.50), at(0.99), failures};
}

// These must match the keys MeasureAll fills in, since PrintCell and main look them up with `at`,
// which throws on an unknown key.
const char* const kEndpoints[] = {"weekly", "register", "attribution"};

// Serves with `config` and measures each endpoint.
std::map<std::string, Figures> MeasureAll(ServerConfig config, int threads, int perThread) {
    std::map<std::string, Figures> figures;
    TilecrossServer server(config);
    // Binding comes before the serving thread starts, because the configured port is 0 and only
    // Bind tells which port was taken.
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    // Waits for the server to report that it runs, so that its start is not measured as latency.
    while (!server.IsRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Even threads ask for English and odd ones for Turkish, so both languages are served at the
    // same time.
    figures["weekly"] = Measure(port, threads, perThread, [](int t, int) {
        return t % 2 ? "/brenmo?lang=tr" : "/brenmo?lang=en";
    });
    // One token is fetched outside the measurement, and all the attribution requests below record
    // against it.
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/attribution?application=brenmo_tr&action=register");
    const std::string token = answer ? JsonNode::Parse(answer->body)["token"].Value() : "";
    // Registering runs a quarter of the requests: 500 a thread when `perThread` is 2000.
    figures["register"] = Measure(port, threads, perThread / 4, [](int, int) {
        return "/attribution?application=brenmo_tr&action=register";
    });
    figures["attribution"] = Measure(port, threads, perThread, [&](int, int i) {
        return "/attribution?application=brenmo_tr&action=level&attr=" + std::to_string(i) +
               "&token=" + token;
    });
    // Counted as a failure so that the exit status shows that no token could be had.
    if (token.empty()) {
        figures["register"].failures++;
    }
    // Run returns on the serving thread once the server is stopped; joining before that would wait
    // forever.
    server.Stop();
    serving.join();
    return figures;
}

// A null `figures` stands for a store that was not measured.
void PrintCell(const std::map<std::string, Figures>* figures, const char* endpoint) {
    if (figures == nullptr) {
        std::printf(" | %-30s", "not installed");
        return;
    }
    const Figures& f = figures->at(endpoint);
    std::printf(" | %9.0f %8.0f %8.0f %4d", f.perSecond, f.p50, f.p99, f.failures);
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
    // As many server threads as client connections, and at least one.
    config.threads = std::max(threads, 1);

    int failures = 0;
    const auto sqlite = MeasureAll(config, threads, perThread);
    std::filesystem::remove_all(folder);
    std::optional<std::map<std::string, Figures>> postgres;
    if (TemporaryPostgres::Programs().empty()) {
        std::fprintf(stderr, "PostgreSQL is not installed: its column is left out\n");
    } else {
        // The temporary database must outlive the server that uses it: MeasureAll has stopped and
        // destroyed its server before this block ends.
        TemporaryPostgres database(true);
        // A connection string that is not empty makes AttributionStore::Open choose PostgreSQL
        // over the SQLite file.
        config.postgres = database.NewDatabase();
        postgres = MeasureAll(config, threads, perThread);
    }

    std::printf("%d connections; requests/s, p50 and p99 latency in microseconds, failures\n",
                threads);
    std::printf("%-12s | %-30s | %-30s\n", "", "SQLite", "PostgreSQL");
    std::printf("%-12s | %9s %8s %8s %4s | %9s %8s %8s %4s\n", "endpoint", "req/s", "p50", "p99",
                "fail", "req/s", "p50", "p99", "fail");
    for (const char* endpoint : kEndpoints) {
        std::printf("%-12s", endpoint);
        PrintCell(&sqlite, endpoint);
        PrintCell(postgres ? &*postgres : nullptr, endpoint);
        std::printf("\n");
        failures += sqlite.at(endpoint).failures + (postgres ? postgres->at(endpoint).failures : 0);
    }
    // Any failed request makes the exit status 1; a PostgreSQL that is not installed does not.
    return failures == 0 ? 0 : 1;
}
