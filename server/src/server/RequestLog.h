#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// The server's request log, cheap under load: at most `linesPerSecond` request lines a
// second, and for a second in which more came, one line that counts the requests left out by
// status class. An answer of 500 or more is always logged. Safe to use from every thread.
class RequestLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit RequestLog(int linesPerSecond) : linesPerSecond_(linesPerSecond) {}
    // Writes the count of the last second's requests left out, if any.
    ~RequestLog();

    void Write(std::string_view method, std::string_view path, int status, double ms,
               std::string_view remote, Clock::time_point now = Clock::now());

private:
    // Writes (and clears) the count of the requests left out; under mutex_.
    void Summarize();

    int linesPerSecond_;
    std::mutex mutex_;
    Clock::time_point second_{};
    int written_ = 0;
    // Left out in the current second, by status class (1xx to 5xx).
    std::array<std::int64_t, 5> skipped_{};
};
