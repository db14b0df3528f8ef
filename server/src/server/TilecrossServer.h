#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/AttributionStore.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/WeeklySeason.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// The game's own web endpoint: the weekly puzzle of each language ("/brenmo?lang=") and the
// attribution records ("/attribution"), with "/healthz" for monitoring. Plain HTTP; TLS is
// left to a reverse proxy in front of it.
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
    // std::runtime_error when it cannot.
    int Bind();
    // Serves until Stop(); the requests in flight at that moment are answered first.
    void Run();
    // Stops serving; callable from any thread.
    void Stop();
    bool IsRunning() const;

    AttributionStore& Store() { return *store_; }

private:
    void HandleWeekly(const httplib::Request& req, httplib::Response& res);
    void HandleAttribution(const httplib::Request& req, httplib::Response& res);
    // The address the rate limit counts.
    std::string ClientAddress(const httplib::Request& req) const;
    void LogRequest(const httplib::Request& req, const httplib::Response& res);

    ServerConfig config_;
    WallClock clock_;
    std::map<std::string, WeeklySeason> seasons_;
    std::unique_ptr<AttributionStore> store_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    // When each request in flight arrived, for its log line.
    std::mutex startsMutex_;
    std::unordered_map<const httplib::Request*, std::chrono::steady_clock::time_point> starts_;
};
