/*
 * Serves weekly puzzles and attribution records over HTTP, with answer bodies in JSON.
 * Construction loads one season per configured language, opens the store and registers the
 * handlers; Bind must then succeed before Run, which blocks until Stop. A request first meets the
 * pre-routing step, which notes its start time and applies the rate and length limits, then its
 * route handler, and at the end the logger, which takes the start time out again. Handlers may run
 * on several pool threads, so a mutex guards the start times, while the seasons are only read
 * after construction.
 */
#include "server/TilecrossServer.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "data/JsonValue.h"
#include "data/Utilities.h"
#include "platform/Log.h"

namespace {
void SendJson(httplib::Response& res, int status, const JsonValue& body) {
    res.status = status;
    res.set_content(Utilities::ConvertToStandardJsonString(body), "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
    JsonValue body;
    body.Add("error", message);
    SendJson(res, status, body);
}

// 128 bits from the kernel's random source, in hexadecimal.
std::string NewToken() {
    std::array<unsigned char, 16> bytes{};
    std::ifstream random("/dev/urandom", std::ios::binary);
    // A short read fails the stream as well, so no token is built from bytes left at zero.
    if (!random.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        throw std::runtime_error("/dev/urandom cannot be read");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // Each byte gives two digits, high half first: 0x3f becomes "3f", so 16 bytes fill the 32
    // digits IsToken asks for.
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// Accepts just the form NewToken produces; upper-case digits are refused.
bool IsToken(const std::string& text) {
    return text.size() == TilecrossServer::TokenHexDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The ranges are spelled out so that the result depends neither on the locale nor on whether char
// is signed.
bool IsActionName(const std::string& text) {
    return !text.empty() && text.size() <= TilecrossServer::MaxActionBytes &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
           });
}

// A value from outside made safe for one log line: printable ASCII only, and short.
std::string ForLog(const std::string& text) {
    // Quotes are replaced too, because LogRequest puts the path between quotes. Bytes from 0x80 up
    // fail the range whether char is signed or not.
    std::string out;
    for (char c : text.substr(0, 120)) {
        out += (c >= 0x20 && c < 0x7f && c != '"') ? c : '?';
    }
    return text.size() > 120 ? out + "..." : out;
}

std::int64_t Milliseconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
}  // namespace

// The settings are checked before a season or the database is touched, and no port is opened here.
// A season or store that throws ends construction, so a server exists only with all its languages
// loaded.
TilecrossServer::TilecrossServer(ServerConfig config, WallClock clock)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      limiter_(config_.ratePerSecond, config_.rateBurst),
      http_(std::make_unique<httplib::Server>()) {
    config_.Check();
    for (const std::string& code : config_.languages) {
        // Code "en" reads en.txt; the same code is the key for "lang" and for the part of an
        // application name after "brenmo_".
        const std::filesystem::path file = config_.seasonDir / (code + ".txt");
        WeeklySeason season = WeeklySeason::Load(file);
        Log::Info("season " + code + ": " + std::to_string(season.WeekCount()) + " weeks, " +
                  std::to_string(season.RefusedCount()) + " refused");
        seasons_.emplace(code, std::move(season));
    }
    store_ = AttributionStore::Open(config_);

    httplib::Server& http = *http_;
    const std::size_t threads = static_cast<std::size_t>(config_.threads);
    // The library takes ownership of the pool it is handed.
    http.new_task_queue = [threads] {
        return std::make_unique<httplib::ThreadPool>(threads).release();
    };
    http.set_payload_max_length(config_.maxRequestBytes);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_timeout(5);
    // Answers are one small write; waiting to fill a segment only adds a round of delay.
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        {
            // Noted ahead of the refusals below, so that a refused request is logged with its
            // duration too. The request's address can serve as the key because no other request
            // has it while this one is in flight.
            std::lock_guard<std::mutex> lock(startsMutex_);
            starts_[&req] = std::chrono::steady_clock::now();
        }
        // Monitoring is exempt, so a health check is still answered when its address has used up
        // its allowance. Returning Handled keeps the route handlers from running.
        if (req.path != "/healthz" && !limiter_.Allow(ClientAddress(req))) {
            res.set_header("Retry-After", "1");
            SendError(res, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.target.size() > config_.maxRequestBytes) {
            SendError(res, 414, "request target too long");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body means that SendError has already explained the refusal, and it is kept; the
        // library's own errors, such as a path without a route, arrive empty.
        if (res.body.empty()) {
            const char* what = res.status == 404   ? "not found"
                               : res.status == 413 ? "request too large"
                               : res.status == 414 ? "request target too long"
                               : res.status == 400 ? "bad request"
                                                   : "request refused";
            SendError(res, res.status, what);
        }
    });
    // Receives what a handler throws, for example NewToken without its random source. The detail
    // goes to the log alone; the client sees a fixed text.
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                Log::Error(std::string("request failed: ") + error.what());
            } catch (...) {
                Log::Error("request failed");
            }
            SendError(res, 500, "internal error");
        });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        LogRequest(req, res);
    });
    http.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        JsonValue body;
        body.Add("status", "ok");
        SendJson(res, 200, body);
    });
    http.Get("/brenmo", [this](const httplib::Request& req, httplib::Response& res) {
        HandleWeekly(req, res);
    });
    http.Get("/attribution", [this](const httplib::Request& req, httplib::Response& res) {
        HandleAttribution(req, res);
    });
}

TilecrossServer::~TilecrossServer() = default;

int TilecrossServer::Bind() {
    if (config_.port == 0) {
        const int port = http_->bind_to_any_port(config_.listen);
        if (port > 0) {
            return port;
        }
    } else if (http_->bind_to_port(config_.listen, config_.port)) {
        return config_.port;
    }
    throw std::runtime_error("cannot listen on " + config_.listen + ":" +
                             std::to_string(config_.port));
}

void TilecrossServer::Run() {
    Log::Info("tilecross-server listening on " + config_.listen);
    http_->listen_after_bind();
    Log::Info("tilecross-server stopped");
}

void TilecrossServer::Stop() {
    http_->stop();
}

bool TilecrossServer::IsRunning() const {
    return http_->is_running();
}

std::string TilecrossServer::ClientAddress(const httplib::Request& req) const {
    // Without the setting the header is ignored, since a client could otherwise choose the address
    // it is counted under.
    if (config_.trustForwardedFor && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw last; earlier entries are the client's word.
        const std::string chain = req.get_header_value("X-Forwarded-For");
        // "a, b" gives "b"; without a comma the whole value is taken. For an entry of blanks
        // alone, find_first_not_of returns npos, erase empties the string, and the connection's
        // own address is used.
        const std::size_t comma = chain.rfind(',');
        std::string last = chain.substr(comma == std::string::npos ? 0 : comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        if (!last.empty()) {
            return last;
        }
    }
    return req.remote_addr;
}

void TilecrossServer::HandleWeekly(const httplib::Request& req, httplib::Response& res) {
    // Repeated values are refused as well as a missing one, because get_param_value would quietly
    // take the first.
    if (req.get_param_value_count("lang") != 1) {
        SendError(res, 400, "give exactly one lang");
        return;
    }
    const auto season = seasons_.find(req.get_param_value("lang"));
    if (season == seasons_.end()) {
        SendError(res, 404, "unknown language");
        return;
    }
    // Read once, so that the week chosen and the time left in it come from the same moment, even
    // at a change of week.
    const auto now = clock_();
    const std::optional<WeeklySeason::Week> week = season->second.At(now);
    if (!week) {
        SendError(res, 404, "no weekly puzzle this week");
        return;
    }
    JsonValue body;
    body.Add("id", week->id);
    body.Add("level", week->level);
    body.Add("prize", config_.prize);
    const std::string text = Utilities::ConvertToStandardJsonString(body);

    const auto left = std::chrono::duration_cast<std::chrono::seconds>(week->end - now).count();
    // A cached answer must not outlive its week: with 90 seconds left and a limit of 3600, max-age
    // is 90; with days left it is 3600.
    const auto maxAge = std::clamp<long long>(left, 0, config_.maxCacheSeconds);
    res.set_header("Cache-Control", "public, max-age=" + std::to_string(maxAge));
    // The hash covers prize and level, so a change in either gives a new tag within the same week.
    // std::hash is only sure to repeat within one run of the program; a tag that differs after a
    // restart merely costs a full answer.
    char tag[24];
    std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(text));
    const std::string etag =
        "\"" + season->first + "-" + std::to_string(week->id) + "-" + tag + "\"";
    res.set_header("ETag", etag);
    // Cache-Control and ETag are already set, so the 304 carries both and renews the client's copy
    // without a body.
    if (req.get_header_value("If-None-Match") == etag) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.set_content(text, "application/json");
}

void TilecrossServer::HandleAttribution(const httplib::Request& req, httplib::Response& res) {
    // A missing parameter passes this loop; it then reads as an empty string, which the checks of
    // application, action and token refuse.
    for (const char* key : {"application", "action", "attr", "token"}) {
        if (req.get_param_value_count(key) > 1) {
            SendError(res, 400, std::string("\"") + key + "\" given more than once");
            return;
        }
    }
    const std::string application = req.get_param_value("application");
    const std::string prefix = "brenmo_";
    // "brenmo_en" is accepted only when "en" is a loaded season. The prefix is tested first
    // because substr throws when the text is shorter than its start position.
    if (!application.starts_with(prefix) || !seasons_.contains(application.substr(prefix.size()))) {
        SendError(res, 400, "unknown application");
        return;
    }
    const std::string action = req.get_param_value("action");
    if (!IsActionName(action)) {
        SendError(res, 400, "action must be 1 to 64 letters, digits or underscores");
        return;
    }
    const std::int64_t nowMs = Milliseconds(clock_());
    // This action creates a token, so it ignores any "token" or "attr" sent along. The token is
    // stored before it is sent: if AddToken throws, the client gets none.
    if (action == "register") {
        const std::string token = NewToken();
        store_->AddToken(token, application, nowMs);
        JsonValue body;
        body.Add("token", token);
        SendJson(res, 200, body);
        return;
    }
    AttributionStore::Action record;
    record.application = application;
    record.action = action;
    record.atMs = nowMs;
    record.token = req.get_param_value("token");
    // The form is checked before the store is asked: malformed text gets 400, a well-formed token
    // that Record turns down gets 403.
    if (!IsToken(record.token)) {
        SendError(res, 400, "token must be 32 hexadecimal digits");
        return;
    }
    const std::string attr = req.get_param_value("attr");
    try {
        // The longest 32-bit value, -2147483648, has 11 characters. Throwing here lets overlong
        // text share the answer given when ParseInt fails.
        if (attr.size() > 11) {
            throw std::invalid_argument("too long");
        }
        record.attr = Utilities::ParseInt(attr);
    } catch (const std::exception&) {
        SendError(res, 400, "attr must be a 32-bit decimal integer");
        return;
    }
    if (!store_->Record(record)) {
        SendError(res, 403, "unknown token");
        return;
    }
    JsonValue body;
    body.Add("recorded", true);
    SendJson(res, 200, body);
}

void TilecrossServer::LogRequest(const httplib::Request& req, const httplib::Response& res) {
    // Stays 0 when the request has no entry, as when it failed before the pre-routing handler.
    double ms = 0;
    {
        std::lock_guard<std::mutex> lock(startsMutex_);
        if (const auto found = starts_.find(&req); found != starts_.end()) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                           found->second)
                     .count();
            // Without this the map would keep entries of finished requests.
            starts_.erase(found);
        }
    }
    // The query stays out of the line: it carries the players' tokens.
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", ms);
    // The remote field is the connection's peer, which behind a proxy is the proxy, not the
    // address ClientAddress counts.
    Log::Info("request method=" + ForLog(req.method) + " path=\"" + ForLog(req.path) +
              "\" status=" + std::to_string(res.status) + " ms=" + duration +
              " remote=" + ForLog(req.remote_addr));
}
