#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Routine.h"

// Web requests (GET) on libcurl's multi interface. The transfers move on in one thread of the
// Web's own (even a TLS handshake reads the whole certificate store, tens of milliseconds a
// frame cannot spare); Poll(), which the awaitable of Await() calls every frame, only hands
// over the finished ones, so a routine can write `co_await web.Await(request);` and the frame
// loop goes on meanwhile. Routines see a request change only when it is done.
// Only http and https are spoken, TLS peers and host names are verified, redirects are not
// followed (a 3xx answer is an error, its body is dropped), a request ends after the timeout
// and a body above MaxBodyBytes is refused. libcurl and the thread start with the first request.
class Web {
public:
    static constexpr long DefaultTimeoutMs = 10000;
    static constexpr std::size_t MaxBodyBytes = 256 * 1024;

    // One request: running until isDone(), then either error() or the response text.
    class Request {
    public:
        const std::string& url() const { return url_; }
        // What the request is for, e.g. "weekly"; "web" when the caller gave no name.
        const std::string& name() const { return name_; }
        // The url without its query, fragment or user part: safe to log (a query may carry a
        // token).
        std::string address() const;
        // "<name> request to <address>", for a log line.
        std::string Describe() const;
        // error() with the request's name and address, for a log line.
        std::string errorLine() const;
        bool isDone() const { return done_; }
        // Empty on success; otherwise what went wrong (network, timeout, HTTP status, size).
        const std::string& error() const { return error_; }
        // The response body (empty after an error).
        const std::string& text() const { return text_; }

    private:
        friend class Web;
        std::string url_;
        std::string name_;
        bool done_ = false;
        bool tooLarge_ = false;
        std::string error_;
        std::string text_;
        long responseCode_ = 0;
        std::vector<char> errorBuffer_;
    };

    explicit Web(long timeoutMs = DefaultTimeoutMs);
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Starts a GET of `url`, named `name` in its error line. A request that cannot even start
    // is returned done, with error().
    std::shared_ptr<Request> Get(const std::string& url, const std::string& name = "web");
    // Completes the requests whose transfers have finished; never waits for the network.
    void Poll();
    // Waits in a routine until `request` is done, polling once per frame.
    WaitUntil Await(std::shared_ptr<Request> request);
    // Requests started and not yet done.
    std::size_t PendingCount() const { return pending_; }

    long timeoutMs() const { return timeoutMs_; }
    // Applies to requests started from now on.
    void SetTimeoutMs(long timeoutMs) { timeoutMs_ = timeoutMs; }

private:
    // A peer's text (an error message, a status line) cut short and kept to printable ASCII,
    // so that a hostile answer cannot put its bytes into the log.
    static std::string Printable(std::string text);
    struct Transfer;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static void Finish(Transfer& transfer, int curlCode);
    // Opens libcurl and starts the network thread on the first request; "" once running,
    // else why it cannot.
    std::string Start();
    // The network thread: adds the new transfers, moves all on, hands over the finished.
    void Run();

    struct MultiDeleter {
        void operator()(void* multi) const;
    };
    std::unique_ptr<void, MultiDeleter> multi_;
    long timeoutMs_;
    // Requests handed out and not yet completed by Poll() (frame thread only).
    std::size_t pending_ = 0;
    // The network thread's own transfers.
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;  // guarded by mutex_
    std::vector<std::unique_ptr<Transfer>> finished_;  // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
