#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/AttributionStore.h"
#include "server/CorsPolicy.h"
#include "server/HttpExchange.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/ServerConfig.h"
#include "server/TokenQuota.h"
#include "server/WebRoot.h"
#include "server/WeeklySeason.h"
#include "server/WorkerPool.h"

struct MHD_Daemon;

// The game's own web endpoint: the weekly puzzle of each language ("/brenmo?lang=") and the
// attribution records ("/attribution"), with "/healthz" for monitoring, and the game's web
// bundle from a folder when one is configured. Plain HTTP; TLS is left to a reverse proxy in
// front of it.
//
// Connections are served by GNU libmicrohttpd on a few threads that each wait on many
// sockets at once (epoll), so a slow or idle connection holds no thread: only its buffer.
// A request that waits on the database (attribution, the health check) is handed to a pool
// of its own while its connection rests, so that a slow database holds up no other answer.
class TilecrossServer {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Longest accepted values of the attribution query.
    static constexpr std::size_t MaxActionBytes = 64;
    // Tokens are 128 random bits in hexadecimal.
    static constexpr std::size_t TokenHexDigits = 32;

    // Loads every language's season and opens the attribution database; throws
    // std::runtime_error when one cannot be used. `clock` decides which week it is.
    explicit TilecrossServer(ServerConfig config, WallClock clock = std::chrono::system_clock::now);
    ~TilecrossServer();
    TilecrossServer(const TilecrossServer&) = delete;
    TilecrossServer& operator=(const TilecrossServer&) = delete;

    // Binds the configured address and port (0: any free port) and returns the port; throws
    // std::runtime_error when it cannot, as when another server holds the port.
    int Bind();
    // Serves until Stop(); the requests in flight at that moment are answered first (for at
    // most the configured idle time). `ready` runs once the server takes connections.
    void Run(const std::function<void()>& ready = {});
    // Stops serving; callable from any thread, also before Run.
    void Stop();
    bool IsRunning() const { return running_; }

    AttributionStore& Store() { return *store_; }

    // The answer to one request; what the HTTP engine calls, open for tests.
    void Handle(const HttpRequest& req, HttpResponse& res);

private:
    struct Exchange;
    struct WeeklyAnswer {
        std::string text, etag;
    };

    void HandleWeekly(const HttpRequest& req, HttpResponse& res);
    void HandleAttribution(const HttpRequest& req, HttpResponse& res);
    void HandleHealth(HttpResponse& res);
    void HandleFile(const HttpRequest& req, HttpResponse& res);
    // The address the rate limit and the token quota count.
    std::string ClientAddress(const HttpRequest& req) const;
    // Removes the tokens never used within the retention time, once an hour.
    void PruneTokens();

    // libmicrohttpd's callbacks.
    friend struct EngineCallbacks;

    ServerConfig config_;
    WallClock clock_;
    std::map<std::string, WeeklySeason> seasons_;
    // The weekly answers, made once: by language, one a week of its season.
    std::map<std::string, std::vector<WeeklyAnswer>> weeklyAnswers_;
    std::unique_ptr<AttributionStore> store_;
    RateLimiter limiter_;
    TokenQuota tokenQuota_;
    std::unique_ptr<WebRoot> web_;
    CorsPolicy weeklyCors_, attributionCors_;
    RequestLog log_;
    std::unique_ptr<WorkerPool> databaseWork_;
    // Once the server stops, requests are answered on the HTTP threads: the pool takes no more.
    std::mutex databaseWorkMutex_;
    bool databaseWorkClosed_ = false;

    int listenSocket_ = -1;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<bool> running_{false};
    std::mutex stopMutex_;
    std::condition_variable stopChanged_;
    bool stopping_ = false;
    std::atomic<std::int64_t> nextPruneMs_{0};
};
