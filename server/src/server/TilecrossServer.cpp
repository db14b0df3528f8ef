/*
 * Serves the weekly puzzle, attribution and health endpoints, and a web folder when one is
 * configured, over libmicrohttpd. The constructor loads the seasons and prepares their answers;
 * then Bind must come before Run, and Run blocks until Stop. For each request the engine calls
 * Begin, Access several times and Completed, tied together by one heap-allocated Exchange. Access
 * passes the request to Handle, either directly on an engine thread or, for paths that need the
 * database, on the worker pool while the connection is suspended. Handle checks the rate limit and
 * picks a handler, and Queue turns the finished HttpResponse into an engine response.
 */
#include "server/TilecrossServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

#include "data/JsonValue.h"
#include "data/Utilities.h"
#include "platform/system/Log.h"
#include "platform/text/TextFields.h"

// What libmicrohttpd keeps for one request between its callbacks.
struct TilecrossServer::Exchange {
    // Taken when Begin creates the exchange, so the logged duration covers reading the headers and
    // waiting for the pool too.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // The target as Begin received it, query included; Access measures its length against
    // maxRequestBytes.
    std::string target;
    // An empty method marks an exchange that Access has not seen yet. The strings are copies,
    // since Completed still needs them for the log line.
    std::string method, path, remote;
    // Stays 0 until an answer is chosen; Completed logs nothing for such a request, for example
    // when the client left early.
    int status = 0;
    // The answer made on the database pool, while the connection rested.
    std::unique_ptr<HttpResponse> ready;
};

// libmicrohttpd's callbacks, with the exact types it calls.
struct EngineCallbacks {
    // The returned pointer becomes the context that Access and Completed receive.
    static void* Begin(void* self, const char* uri, MHD_Connection* connection);
    static void Completed(void* self, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode why);
    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url,
                             const char* method, const char* version, const char* upload,
                             std::size_t* uploadSize, void** context);
    // Empties `res` of its file descriptor, if it has one, so a response can be queued only once.
    static MHD_Result Queue(MHD_Connection* connection, HttpResponse& res, bool close);
};

namespace {
// Touches only the status and the content. Headers that a handler set before, such as Retry-After
// or the CORS ones, stay in the answer.
void SendJson(HttpResponse& res, int status, const JsonValue& body) {
    res.status = status;
    res.SetContent(Utilities::ConvertToStandardJsonString(body), "application/json");
}

void SendError(HttpResponse& res, int status, const std::string& message) {
    JsonValue body;
    body.Add("error", message);
    SendJson(res, status, body);
}

// 128 bits from the kernel's random source, in hexadecimal.
std::string NewToken() {
    std::array<unsigned char, 16> bytes{};
    // A failure (-1) and a short read both end here, so a token is never built from partly filled
    // bytes.
    if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xa7 becomes "a7", and 16 bytes give the 32 digits that
        // IsToken expects.
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// Accepts only the form NewToken writes. Upper-case digits are refused, as the same token in
// another case would be a different string to the store.
bool IsToken(const std::string& text) {
    return text.size() == TilecrossServer::TokenHexDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The ranges are spelled out because std::isalnum depends on the locale and is undefined for
// negative char values, which bytes of UTF-8 text can be.
bool IsActionName(const std::string& text) {
    return !text.empty() && text.size() <= TilecrossServer::MaxActionBytes &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
           });
}

std::int64_t Milliseconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Must run before a handler's first return, so that a page of an allowed origin can read error
// answers as well.
void AllowOrigin(const CorsPolicy& cors, const HttpRequest& req, HttpResponse& res) {
    const std::string allowed = cors.AllowedOrigin(req.Header("Origin"));
    if (!allowed.empty()) {
        res.SetHeader("Access-Control-Allow-Origin", allowed);
        res.SetHeader("Access-Control-Expose-Headers", "ETag");
    }
    // Set even when this origin got no permission: a shared cache must not hand the answer made
    // for one origin to a page of another.
    if (cors.VariesByOrigin()) {
        res.SetHeader("Vary", "Origin");
    }
}

// A preflight of a page of another origin, for the endpoint that `cors` guards.
void Preflight(const CorsPolicy& cors, const HttpRequest& req, HttpResponse& res) {
    AllowOrigin(cors, req, res);
    res.SetHeader("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
    res.SetHeader("Access-Control-Allow-Headers", "If-None-Match");
    // In seconds, one day: the browser may reuse the permission that long without asking again.
    res.SetHeader("Access-Control-Max-Age", "86400");
    res.status = 204;
}

// The peer's address as text; an IPv4 client of a dual-stack socket as plain IPv4.
std::string PeerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) {
        return "unknown";
    }
    // Starts zeroed, so an address of another family, or a failed conversion, gives an empty
    // string and not stray bytes.
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const in6_addr& six = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // A mapped address carries the IPv4 address in the last 4 of its 16 bytes, hence the
        // offset 12. Without this step one client would have two spellings, and the rate limits
        // and the proxy list compare text.
        if (IN6_IS_ADDR_V4MAPPED(&six)) {
            inet_ntop(AF_INET, &six.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &six, text, sizeof text);
        }
    }
    return text;
}

// Iterator for MHD_get_connection_values. `into` must point to a vector of string pairs; repeated
// names are all kept, which QueryCount relies on. The engine passes a null value for an argument
// without "=", stored here as empty. MHD_YES asks for the next pair.
MHD_Result Collect(void* into, MHD_ValueKind, const char* key, const char* value) {
    static_cast<std::vector<std::pair<std::string, std::string>>*>(into)->emplace_back(
        key ? key : "", value ? value : "");
    return MHD_YES;
}

void LogFromEngine(void*, const char* format, va_list arguments) {
    char text[512];
    // Messages longer than 511 characters are cut; vsnprintf still ends the text with a zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    // The engine ends its messages with a newline of its own, which would leave blank lines in the
    // log.
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    Log::Warning("http: " + line);
}
}  // namespace

// The initializers after the first read config_, not the moved-from parameter, so config_ has to
// be declared before those members in the class. An exception from Check, a season or the store
// leaves no server behind.
TilecrossServer::TilecrossServer(ServerConfig config, WallClock clock)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      limiter_(config_.ratePerSecond, config_.rateBurst),
      tokenQuota_(config_.tokensPerAddressPerDay),
      weeklyCors_(config_.weeklyOrigins),
      attributionCors_(config_.attributionOrigins),
      log_(config_.logLinesPerSecond) {
    config_.Check();
    for (const std::string& code : config_.languages) {
        const std::filesystem::path file = config_.seasonDir / (code + ".txt");
        WeeklySeason season = WeeklySeason::Load(file);
        Log::Info("season " + code + ": " + std::to_string(season.WeekCount()) + " weeks, " +
                  std::to_string(season.RefusedCount()) + " refused");
        // One slot per week, in order: slot i holds the week whose id is i + 1, which is how
        // HandleWeekly looks it up.
        std::vector<WeeklyAnswer>& answers = weeklyAnswers_[code];
        for (std::size_t i = 0; i < season.WeekCount(); ++i) {
            // Week i starts 7 * i days after the season, so i = 2 asks for the moment 14 days in.
            const auto week = season.At(season.Start() + std::chrono::days(7 * i));
            // Added before the test below: a week without a puzzle keeps an empty slot, and the
            // later weeks keep their index.
            WeeklyAnswer& answer = answers.emplace_back();
            if (!week) {
                continue;
            }
            JsonValue body;
            body.Add("id", week->id);
            body.Add("level", week->level);
            body.Add("prize", config_.prize);
            answer.text = Utilities::ConvertToStandardJsonString(body);
            char tag[24];
            // The hash makes the tag follow the text, so a changed level or prize under the same
            // id gets a new ETag. 16 digits and the closing zero fit the 24 bytes.
            std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(answer.text));
            // The quotes belong to the ETag syntax. Week 3 of a language "en" gets "en-3-"
            // followed by the 16 digits, all inside the quotes.
            answer.etag = "\"" + code + "-" + std::to_string(week->id) + "-" + tag + "\"";
        }
        seasons_.emplace(code, std::move(season));
    }
    store_ = AttributionStore::Open(config_);
    if (!config_.webRoot.empty()) {
        web_ = std::make_unique<WebRoot>(config_.webRoot);
        Log::Info("web bundle: " + web_->Folder().string());
    }
}

// After a complete Run there is nothing left to do, since it clears both members. A server that
// was bound but never started still has its socket closed here.
TilecrossServer::~TilecrossServer() {
    if (daemon_ != nullptr) {
        MHD_stop_daemon(daemon_);
    }
    if (listenSocket_ >= 0) {
        close(listenSocket_);
    }
}

// Returns the port really bound, which differs from the configured one when that is 0 and the
// kernel picks. Only the first address that getaddrinfo finds is tried.
int TilecrossServer::Bind() {
    const std::string where = config_.listen + ":" + std::to_string(config_.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(config_.port);
    if (const int error = getaddrinfo(config_.listen.c_str(), port.c_str(), &hints, &found)) {
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(error));
    }
    // Frees the list on every way out, the exceptions included; `found` stays usable until the
    // function ends.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(errno));
    }
    // SO_REUSEADDR lets a restarted server take the port while old connections linger; it
    // does not let two servers listen on one port. SO_REUSEPORT, which would, stays off.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, found->ai_addr, found->ai_addrlen) != 0 ||
        listen(fd, config_.listenBacklog) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        close(fd);
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(error) +
                                 (error == EADDRINUSE ? " (is another server running?)" : ""));
    }
    // Large enough for either family; the family the kernel reports decides where the port is
    // read, and ntohs puts it in host order.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // Stored only once everything has worked, so a failed Bind does not leave a closed descriptor
    // in the member.
    listenSocket_ = fd;
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void TilecrossServer::Run(const std::function<void()>& ready) {
    if (listenSocket_ < 0) {
        throw std::runtime_error("Run before Bind");
    }
    // Every connection needs a buffer for its request line and headers and for reading.
    const std::size_t memory = std::max<std::size_t>(32768, 4 * config_.maxRequestBytes);
    const unsigned threads = static_cast<unsigned>(config_.threads);
    {
        // Held over the whole start. A Stop that came earlier makes Run return without an engine;
        // one that comes during the start waits for the lock and is then seen by the wait below.
        std::lock_guard<std::mutex> lock(stopMutex_);
        if (stopping_) {
            return;
        }
        // Made before the engine starts, since its threads post to it.
        databaseWork_ = std::make_unique<WorkerPool>(config_.databaseThreads);
        // The options are variadic, so the compiler converts nothing: each value must already have
        // the type libmicrohttpd reads, which is why the casts to unsigned and the size_t for the
        // memory limit matter. MHD_ALLOW_SUSPEND_RESUME is what lets Access park a connection.
        daemon_ = MHD_start_daemon(
            MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG | MHD_USE_TURBO |
                MHD_ALLOW_SUSPEND_RESUME,
            0, nullptr, nullptr, &EngineCallbacks::Access, this, MHD_OPTION_LISTEN_SOCKET,
            listenSocket_, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
            static_cast<unsigned>(config_.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
            static_cast<unsigned>(config_.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
            static_cast<unsigned>(config_.idleSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
            MHD_OPTION_URI_LOG_CALLBACK, &EngineCallbacks::Begin, this, MHD_OPTION_NOTIFY_COMPLETED,
            &EngineCallbacks::Completed, this, MHD_OPTION_EXTERNAL_LOGGER, &LogFromEngine, nullptr,
            MHD_OPTION_END);
        if (daemon_ == nullptr) {
            throw std::runtime_error("the HTTP engine cannot start");
        }
        running_ = true;
    }
    Log::Info("tilecross-server listening on " + config_.listen);
    // Called after the lock is released, so the callback may itself call Stop.
    if (ready) {
        ready();
    }
    std::unique_lock<std::mutex> lock(stopMutex_);
    // The condition is tested before sleeping, so a Stop that came before this line is not missed.
    stopChanged_.wait(lock, [this] { return stopping_; });
    lock.unlock();

    // No new connections; those open get up to the idle time to finish what they sent.
    const int quiet = MHD_quiesce_daemon(daemon_);
    // Quiescing hands the listening socket back to the caller, who must close it. Connections
    // already accepted go on.
    if (quiet >= 0) {
        close(quiet);
    }
    // Keeps the destructor from closing a number that may by then belong to another descriptor.
    listenSocket_ = -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(config_.idleSeconds);
    // Looks every 20 ms, so an idle server stops almost at once, while a busy one waits at most
    // idleSeconds here.
    while (std::chrono::steady_clock::now() < deadline) {
        const MHD_DaemonInfo* info =
            MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
        if (info == nullptr || info->num_connections == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The pool finishes what it was given (each job hands its connection back) before the
    // engine closes the connections.
    {
        // Access holds the same mutex from its test of the flag to its Post, so once the flag is
        // set no further job can reach the pool that is about to drain.
        std::lock_guard<std::mutex> lock(databaseWorkMutex_);
        databaseWorkClosed_ = true;
    }
    // libmicrohttpd must not be stopped while a connection is suspended; after the drain each job
    // has resumed its own.
    databaseWork_->Drain();
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    running_ = false;
    Log::Info("tilecross-server stopped");
}

// Only signals and does not wait for Run to finish. It takes a mutex, so it must not be called
// from a signal handler. Nothing resets stopping_, so the server cannot be run again.
void TilecrossServer::Stop() {
    std::lock_guard<std::mutex> lock(stopMutex_);
    stopping_ = true;
    stopChanged_.notify_all();
}

// Runs before the headers are parsed, so only the target and the start time are known. Completed
// deletes the object.
void* EngineCallbacks::Begin(void*, const char* uri, MHD_Connection*) {
    auto* exchange = new TilecrossServer::Exchange;
    exchange->target = uri ? uri : "";
    return exchange;
}

// The engine calls this once a request is over, whether it was answered or broken off, which makes
// it the one place that frees the exchange.
void EngineCallbacks::Completed(void* self, MHD_Connection*, void** context,
                                MHD_RequestTerminationCode) {
    auto* exchange = static_cast<TilecrossServer::Exchange*>(*context);
    if (exchange == nullptr) {
        return;
    }
    *context = nullptr;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                exchange->start)
                          .count();
    if (exchange->status != 0) {
        static_cast<TilecrossServer*>(self)->log_.Write(exchange->method, exchange->path,
                                                        exchange->status, ms, exchange->remote);
    }
    delete exchange;
}

// Called repeatedly for one request: first with the headers, then for pieces of the body, then
// with no data left, and again after a suspended connection is resumed. Each step below recognises
// its call by the state in the exchange and in uploadSize.
MHD_Result EngineCallbacks::Access(void* selfPointer, MHD_Connection* connection, const char* url,
                                   const char* method, const char*, const char*,
                                   std::size_t* uploadSize, void** context) {
    auto* self = static_cast<TilecrossServer*>(selfPointer);
    auto* exchange = static_cast<TilecrossServer::Exchange*>(*context);
    if (exchange == nullptr) {
        exchange = new TilecrossServer::Exchange;
        *context = exchange;
    }
    if (exchange->method.empty()) {
        // The first call, once the headers are in: the answer waits for the next call, since
        // one queued now closes the connection after it. A body is refused here, before any
        // of it is read, when it is larger than a request may be (or of unknown length);
        // none of the endpoints reads one, so a small one is read and dropped.
        exchange->method = method;
        exchange->path = url;
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_LENGTH);
        const char* coding = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_TRANSFER_ENCODING);
        // A missing length counts as 0. One too large for the type is turned by strtoull into the
        // largest value, and so is refused too.
        const unsigned long long bytes = length ? std::strtoull(length, nullptr, 10) : 0;
        if (coding != nullptr || bytes > self->config_.maxRequestBytes) {
            HttpResponse res;
            SendError(res, 413, "request too large");
            exchange->status = res.status;
            exchange->remote = PeerAddress(connection);
            // The connection must close: the unread body would otherwise be taken for the next
            // request.
            return Queue(connection, res, true);
        }
        return MHD_YES;
    }
    // Setting the size to 0 tells the engine that the piece was consumed; left as it is, the same
    // bytes would be offered again.
    if (*uploadSize > 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    // The call after the resume. The job stored the answer before it resumed the connection, so it
    // is complete here.
    if (exchange->ready) {
        exchange->status = exchange->ready->status;
        return Queue(connection, *exchange->ready, false);
    }

    HttpRequest req;
    req.method = exchange->method;
    req.path = exchange->path;
    req.remote = PeerAddress(connection);
    exchange->remote = req.remote;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &Collect, &req.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &Collect, &req.query);
    // Captures nothing but the server pointer, so the pool job can hold a copy after Access has
    // returned. Exceptions end here, since they must not pass through the engine's C code.
    const auto handle = [self](const HttpRequest& request, HttpResponse& res) {
        try {
            self->Handle(request, res);
        } catch (const std::exception& error) {
            Log::Error(std::string("request failed: ") + error.what());
            // Starts afresh, so headers set before the failure, such as a Cache-Control, do not go
            // out with the error.
            res = HttpResponse();
            SendError(res, 500, "internal error");
        }
    };
    HttpResponse res;
    if (exchange->target.size() > self->config_.maxRequestBytes) {
        SendError(res, 414, "request target too long");
        exchange->status = res.status;
        return Queue(connection, res, false);
    }
    // These two paths use the store and may wait for the disk; on an engine thread that would hold
    // up every other connection of that thread.
    if (req.path == "/attribution" || req.path == "/healthz") {
        std::lock_guard<std::mutex> lock(self->databaseWorkMutex_);
        if (!self->databaseWorkClosed_) {
            // The connection rests until the pool has the answer; the next call queues it.
            MHD_suspend_connection(connection);
            // Posted only after the suspension, as a fast job could otherwise resume a connection
            // that is not yet suspended. The request moves into the job, because Access returns
            // before the job needs it.
            self->databaseWork_->Post([handle, exchange, connection, req = std::move(req)] {
                auto answer = std::make_unique<HttpResponse>();
                handle(req, *answer);
                exchange->ready = std::move(answer);
                // Has to be the last step: from here an engine thread may finish the request and
                // delete the exchange.
                MHD_resume_connection(connection);
            });
            return MHD_YES;
        }
    }
    // Reached by the remaining paths, and by the database paths once shutdown has closed the pool.
    handle(req, res);
    exchange->status = res.status;
    return Queue(connection, res, false);
}

MHD_Result EngineCallbacks::Queue(MHD_Connection* connection, HttpResponse& res, bool close) {
    MHD_Response* response = nullptr;
    if (res.file.fd() >= 0) {
        // The response takes over the descriptor and closes it when it is destroyed, hence
        // Release.
        response = MHD_create_response_from_fd(res.fileSize, res.file.Release());
    } else if (res.sharedBody) {
        // A shared_ptr of its own on the heap keeps the text alive until the engine has sent it,
        // without copying the body. The callback deletes it when the response goes.
        auto* keep = new std::shared_ptr<const std::string>(res.sharedBody);
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            (*keep)->size(), const_cast<char*>((*keep)->data()),
            [](void* owned) { delete static_cast<std::shared_ptr<const std::string>*>(owned); },
            keep);
        // Without a response the engine never calls the callback, so the pointer is deleted here.
        if (response == nullptr) {
            delete keep;
        }
    } else {
        // Copied, since `res` is often a local of Access and is gone before the engine sends.
        response = MHD_create_response_from_buffer(res.body.size(), res.body.data(),
                                                   MHD_RESPMEM_MUST_COPY);
    }
    if (response == nullptr) {
        // MHD_NO makes the engine close the connection without an answer.
        return MHD_NO;
    }
    if (!res.contentType.empty()) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, res.contentType.c_str());
    }
    for (const auto& [name, value] : res.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    if (close) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(res.status), response);
    // Gives up only this function's reference; a queued response lives on until it is sent.
    MHD_destroy_response(response);
    return queued;
}

// May run on engine and pool threads at once. GET and HEAD take the same way through the
// endpoints: the engine leaves out the body for HEAD.
void TilecrossServer::Handle(const HttpRequest& req, HttpResponse& res) {
    const bool endpoint =
        req.path == "/healthz" || req.path == "/brenmo" || req.path == "/attribution";
    // Health checks neither use up the limit nor are refused by it. All other requests count,
    // preflights and files included.
    if (req.path != "/healthz" && !limiter_.Allow(ClientAddress(req))) {
        res.SetHeader("Retry-After", "1");
        SendError(res, 429, "too many requests");
        return;
    }
    // Any method goes on to the web folder, whose answer decides between 404 and 405.
    if (!endpoint) {
        if (web_) {
            HandleFile(req, res);
        } else {
            SendError(res, 404, "not found");
        }
        return;
    }
    if (req.method == "OPTIONS" && req.path != "/healthz") {
        Preflight(req.path == "/brenmo" ? weeklyCors_ : attributionCors_, req, res);
        return;
    }
    if (req.method != "GET" && req.method != "HEAD") {
        res.SetHeader("Allow", "GET, HEAD, OPTIONS");
        SendError(res, 405, "method not allowed");
        return;
    }
    if (req.path == "/healthz") {
        HandleHealth(res);
    } else if (req.path == "/brenmo") {
        HandleWeekly(req, res);
    } else {
        HandleAttribution(req, res);
    }
}

void TilecrossServer::HandleHealth(HttpResponse& res) {
    JsonValue body;
    if (store_->Healthy()) {
        body.Add("status", "ok");
        // A monitor needs only the status code: 200 or 503.
        SendJson(res, 200, body);
    } else {
        body.Add("status", "database unavailable");
        SendJson(res, 503, body);
    }
    res.SetHeader("Cache-Control", "no-store");
}

// The address that the rate limit and the token quota count by. The header is read only when the
// direct peer is one of the configured proxies; otherwise any client could name a new address with
// each request.
std::string TilecrossServer::ClientAddress(const HttpRequest& req) const {
    if (!config_.IsTrustedProxy(req.remote)) {
        return req.remote;
    }
    // Each proxy appends the address it saw; the last one not of our own proxies is the
    // client's. Entries before it are the client's word.
    const std::string chain = req.Header("X-Forwarded-For");
    std::size_t end = chain.size();
    // Walks from the right. With "a, b, p" and p one of our proxies, p is skipped and b returned;
    // a is never looked at.
    while (end > 0) {
        const std::size_t comma = chain.rfind(',', end - 1);
        const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
        std::string entry = chain.substr(begin, end - begin);
        // An entry of spaces only becomes empty: find_first_not_of gives npos, which erases it
        // all. The test below then skips it.
        entry.erase(0, entry.find_first_not_of(' '));
        entry.erase(entry.find_last_not_of(' ') + 1);
        if (!entry.empty() && !config_.IsTrustedProxy(entry)) {
            return entry;
        }
        if (comma == std::string::npos) {
            break;
        }
        end = comma;
    }
    // The header was missing or named only our own proxies, so the peer itself is the best answer.
    return req.remote;
}

void TilecrossServer::HandleFile(const HttpRequest& req, HttpResponse& res) {
    WebRoot::Answer answer = web_->Serve(req.method, req.path, req.Header("Accept-Encoding"),
                                         req.Header("If-None-Match"));
    if (answer.status == 404) {
        SendError(res, 404, "not found");
        return;
    }
    if (answer.status == 405) {
        res.SetHeader("Allow", "GET, HEAD");
        SendError(res, 405, "method not allowed");
        return;
    }
    res.status = answer.status;
    res.SetHeader("Cache-Control", answer.cacheControl);
    res.SetHeader("ETag", answer.etag);
    res.SetHeader("X-Content-Type-Options", "nosniff");
    if (answer.varyEncoding) {
        res.SetHeader("Vary", "Accept-Encoding");
    }
    if (!answer.contentEncoding.empty()) {
        res.SetHeader("Content-Encoding", answer.contentEncoding);
    }
    // Other statuses, such as 304, carry the headers above but no content.
    if (answer.status != 200) {
        return;
    }
    res.contentType = answer.contentType;
    // The content is either text shared in memory or an open file; Queue makes the same
    // distinction.
    if (answer.body) {
        res.sharedBody = std::move(answer.body);
    } else {
        res.file = std::move(answer.file);
        res.fileSize = answer.size;
    }
}

void TilecrossServer::HandleWeekly(const HttpRequest& req, HttpResponse& res) {
    AllowOrigin(weeklyCors_, req, res);
    if (req.QueryCount("lang") != 1) {
        SendError(res, 400, "give exactly one lang");
        return;
    }
    const auto season = seasons_.find(req.Query("lang"));
    if (season == seasons_.end()) {
        SendError(res, 404, "unknown language");
        return;
    }
    // Read once, so that the week and its remaining time below belong to the same moment.
    const auto now = clock_();
    const std::optional<WeeklySeason::Week> week = season->second.At(now);
    if (!week) {
        SendError(res, 404, "no weekly puzzle this week");
        return;
    }
    // Ids start at 1, slots at 0: week 3 is in slot 2. Should the two ever disagree, at() throws
    // and the client gets a 500, not a wrong week.
    const WeeklyAnswer& answer =
        weeklyAnswers_.at(season->first).at(static_cast<std::size_t>(week->id - 1));
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(week->end - now).count();
    // No cache may keep the answer past the end of its week. With 90 seconds left and a maximum of
    // 3600, max-age is 90; with days left it is 3600.
    const auto maxAge = std::clamp<long long>(left, 0, config_.maxCacheSeconds);
    res.SetHeader("Cache-Control", "public, max-age=" + std::to_string(maxAge));
    res.SetHeader("ETag", answer.etag);
    // Compares the whole header with the one tag; anything else gets the full answer.
    if (req.Header("If-None-Match") == answer.etag) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.SetContent(answer.text, "application/json");
}

// The action "register" hands out a new token; every other action name is recorded under a token
// given earlier. Cheap checks of the arguments come first, so a malformed request does not reach
// the database.
void TilecrossServer::HandleAttribution(const HttpRequest& req, HttpResponse& res) {
    AllowOrigin(attributionCors_, req, res);
    // With a repeated argument it would be unclear which value counts, so it is refused.
    for (const char* key : {"application", "action", "attr", "token"}) {
        if (req.QueryCount(key) > 1) {
            SendError(res, 400, std::string("\"") + key + "\" given more than once");
            return;
        }
    }
    const std::string application = req.Query("application");
    const std::string prefix = "brenmo_";
    // The name must be the prefix and a loaded language: "brenmo_en" passes only if "en" is among
    // the configured ones.
    if (!application.starts_with(prefix) || !seasons_.contains(application.substr(prefix.size()))) {
        SendError(res, 400, "unknown application");
        return;
    }
    const std::string action = req.Query("action");
    if (!IsActionName(action)) {
        SendError(res, 400, "action must be 1 to 64 letters, digits or underscores");
        return;
    }
    const std::int64_t nowMs = Milliseconds(clock_());
    if (action == "register") {
        // Asked before anything is pruned or written, so a refused register costs no database
        // work.
        if (!tokenQuota_.Allow(ClientAddress(req), nowMs)) {
            res.SetHeader("Retry-After", "3600");
            SendError(res, 429, "too many tokens from this address today");
            return;
        }
        PruneTokens();
        const std::string token = NewToken();
        // Stored before the answer is built: if this throws, the client gets a 500 and no token
        // that the store does not know.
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
    record.token = req.Query("token");
    if (!IsToken(record.token)) {
        SendError(res, 400, "token must be 32 hexadecimal digits");
        return;
    }
    const std::string attr = req.Query("attr");
    try {
        // The longest 32-bit value, -2147483648, has 11 characters. The throw shares the catch
        // below with ParseInt's own errors, so both end in the same 400.
        if (attr.size() > 11) {
            throw std::invalid_argument("too long");
        }
        record.attr = TextFields::ParseInt(attr);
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

// Runs as part of a register and not on a timer, so a server without registers prunes nothing. A
// retention of 0 or less turns it off.
void TilecrossServer::PruneTokens() {
    if (config_.tokenRetentionDays <= 0) {
        return;
    }
    const std::int64_t nowMs = Milliseconds(clock_());
    // Two registers may read the same due time, but only one can exchange it for a time an hour
    // (3600000 ms) ahead; the other finds the value changed and returns.
    std::int64_t due = nextPruneMs_.load();
    // One register an hour does the pruning; the others go on.
    if (nowMs < due || !nextPruneMs_.compare_exchange_strong(due, nowMs + 3600000)) {
        return;
    }
    // The days are widened before the multiplication: 30 days are 2592000000 ms, more than a
    // 32-bit int can hold.
    const std::int64_t before = nowMs - std::int64_t{config_.tokenRetentionDays} * 86400000;
    const std::int64_t removed = store_->PruneUnusedTokens(before);
    if (removed > 0) {
        Log::Info("removed " + std::to_string(removed) + " tokens unused for " +
                  std::to_string(config_.tokenRetentionDays) + " days");
    }
}
