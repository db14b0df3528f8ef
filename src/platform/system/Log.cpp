/*
 * Turns each message into a single line and hands it first to the active captures, then to an
 * spdlog logger on standard error. Info, Warning and Error all pass through Write, which escapes
 * line breaks before either side sees the text, so both get the same string. Captures add
 * themselves to a shared list when constructed and leave it when destroyed; one mutex guards that
 * list and the lines the captures hold. The mutex, the list and the logger are built on first use.
 */
#include "platform/system/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace {

// A function-local static that is never destroyed: destructors of other statics may still
// write log lines while the process ends.
template <typename T>
class NoDestroy {
public:
    template <typename... Args>
    explicit NoDestroy(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    // The storage is declared as bytes, so std::launder is needed to get a valid pointer to the T
    // constructed in it.
    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

// Captures are few and short-lived (tests), so a mutex-guarded list is enough.
std::mutex& CaptureMutex() {
    static NoDestroy<std::mutex> mutex;
    return mutex.get();
}

// Holds plain pointers, which stay valid because a capture removes itself on destruction. Hold
// CaptureMutex() for as long as the returned reference is used.
std::vector<Log::Capture*>& ActiveCaptures() {
    static NoDestroy<std::vector<Log::Capture*>> captures;
    return captures.get();
}

std::shared_ptr<spdlog::logger> MakeLogger() {
    // Not registered in spdlog's registry, so it cannot clash with another logger's name.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("tilecross", std::move(sink));
    logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    logger->set_level(spdlog::level::info);
    // Info is the lowest level let through, so each line is flushed at once.
    logger->flush_on(spdlog::level::info);
    return logger;
}

spdlog::logger& Logger() {
    static NoDestroy<std::shared_ptr<spdlog::logger>> logger(MakeLogger());
    return *logger.get();
}

// Keeps one call one line: text from outside (file names, server answers) could otherwise
// carry line breaks that forge further log lines.
std::string OneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // As a signed char, a byte of 0x80 or more would be negative and pass for a control
        // character. Such bytes are kept, so UTF-8 stays readable, while 0x1b becomes the four
        // characters \x1b. Backslashes are not doubled, so the output of Escaped passes unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    return line;
}

spdlog::level::level_enum ToSpdlog(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return spdlog::level::info;
        case Log::Level::Warning:
            return spdlog::level::warn;
        case Log::Level::Error:
            break;
    }
    return spdlog::level::err;
}

}  // namespace

std::string Log::Escaped(std::string_view input, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    // With maxBytes 4 and the six bytes of "abcé!", end starts on the second byte of é and backs
    // up to 3, leaving "abc". Input that fits is not shortened.
    std::size_t end = std::min(input.size(), maxBytes);
    // Never half a UTF-8 character: back up over continuation bytes.
    while (end > 0 && end < input.size() &&
           (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80) {
        --end;
    }
    std::string shown;
    shown.reserve(end + 16);
    for (const char c : input.substr(0, end)) {
        const auto byte = static_cast<unsigned char>(c);
        // Escaping the backslash keeps a real line feed (\n) apart from a typed backslash and n
        // (\\n).
        if (c == '\\' || c == '"') {
            shown += '\\';
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    if (end < input.size()) {
        shown += "\u2026 (" + std::to_string(input.size()) + " bytes)";
    }
    return shown;
}

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(Level::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Write(Level level, std::string_view text) {
    const std::string line = OneLine(text);
    {
        // The lock is released before the slower write to standard error; the _mt sink does its
        // own locking.
        const std::lock_guard lock(CaptureMutex());
        for (Capture* capture : ActiveCaptures()) {
            capture->Record(level, line);
        }
    }
    // The line is an argument, not the format string, so braces in it are printed as they stand.
    Logger().log(ToSpdlog(level), "{}", line);
}

Log::Capture::Capture() {
    const std::lock_guard lock(CaptureMutex());
    ActiveCaptures().push_back(this);
}

Log::Capture::~Capture() {
    const std::lock_guard lock(CaptureMutex());
    auto& captures = ActiveCaptures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Returns a copy made under the lock, as another thread may append while the caller reads.
std::vector<Log::Line> Log::Capture::lines() const {
    const std::lock_guard lock(CaptureMutex());
    return lines_;
}

int Log::Capture::Count(Level level, std::string_view substring) const {
    const std::lock_guard lock(CaptureMutex());
    // The default empty substring is found in any text, so then all lines of the level count.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(substring) != std::string::npos;
    }));
}

void Log::Capture::Clear() {
    const std::lock_guard lock(CaptureMutex());
    lines_.clear();
}

// Write calls this with CaptureMutex() held; locking that non-recursive mutex again here would
// deadlock.
void Log::Capture::Record(Level level, const std::string& text) {
    lines_.push_back(Line{level, text});
}
