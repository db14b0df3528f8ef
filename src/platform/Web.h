#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"

// Web requests (GET) on libcurl's multi interface. Nothing runs in a thread of ours: the
// transfers move on when Poll() is called, which the awaitable of Await() does every frame,
// so a routine can write `co_await web.Await(request);` and the frame loop goes on meanwhile.
// Only http and https are spoken, TLS peers and host names are verified, redirects are not
// followed (a 3xx answer is an error, its body is dropped), a request ends after the timeout
// and a body above MaxBodyBytes is refused.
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
        // The HTTP status code, 0 when none was received.
        long responseCode() const { return responseCode_; }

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
    // Moves every transfer on without blocking and completes the finished ones.
    void Poll();
    // Waits in a routine until `request` is done, polling once per frame.
    WaitUntil Await(std::shared_ptr<Request> request);
    // Requests started and not yet done.
    std::size_t PendingCount() const { return transfers_.size(); }

    long timeoutMs() const { return timeoutMs_; }
    // Applies to requests started from now on.
    void SetTimeoutMs(long timeoutMs) { timeoutMs_ = timeoutMs; }

private:
    struct Transfer;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    void Finish(Transfer& transfer, int curlCode);

    struct MultiDeleter {
        void operator()(void* multi) const;
    };
    std::unique_ptr<void, MultiDeleter> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    long timeoutMs_;
};
