/*
 * Logs requests while capping how many lines go out in a second. Write decides under mutex_
 * whether a request gets its own line or is only counted, and does the formatting after the lock
 * is released. Summarize turns the counts into one line, when a request opens a new second and at
 * destruction.
 */
#include "server/RequestLog.h"

#include <cstdio>

#include "platform/system/Log.h"

namespace {
// A value from outside made safe for one log line: printable ASCII only, and short.
std::string ForLog(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 120)) {
        // The quote is replaced too, because the path is written between quotes.
        out += (c >= 0x20 && c < 0x7f && c != '"') ? c : '?';
    }
    return text.size() > 120 ? out + "..." : out;
}
}  // namespace

RequestLog::~RequestLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    Summarize();
}

void RequestLog::Write(std::string_view method, std::string_view path, int status, double ms,
                       std::string_view remote, Clock::time_point now) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A window begins with a request, so after a quiet spell the summary waits for the next
        // one.
        if (now - second_ >= std::chrono::seconds(1)) {
            Summarize();
            second_ = now;
            written_ = 0;
        }
        if (status < 500 && written_ >= linesPerSecond_) {
            // 404 gives index 3; a status below 100 gives -1 and is counted in the last slot.
            const int index = status / 100 - 1;
            ++skipped_[index >= 0 && index < 5 ? static_cast<std::size_t>(index) : 4];
            return;
        }
        // Answers of 500 or more use up the allowance too.
        ++written_;
    }
    // The query stays out of the line: it carries the players' tokens.
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", ms);
    const std::string line = "request method=" + ForLog(method) + " path=\"" + ForLog(path) +
                             "\" status=" + std::to_string(status) + " ms=" + duration +
                             " remote=" + ForLog(remote);
    if (status >= 500) {
        Log::Error(line);
    } else {
        Log::Info(line);
    }
}

void RequestLog::Summarize() {
    std::int64_t total = 0;
    for (std::int64_t count : skipped_) {
        total += count;
    }
    if (total == 0) {
        return;
    }
    std::string line = "request log: " + std::to_string(total) + " more requests in that second (";
    for (std::size_t i = 0; i < skipped_.size(); ++i) {
        if (skipped_[i] > 0) {
            line += (line.back() == '(' ? "" : ", ") + std::to_string(i + 1) + "xx " +
                    std::to_string(skipped_[i]);
        }
    }
    Log::Info(line + ")");
    skipped_ = {};
}
