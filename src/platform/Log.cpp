/*
 * Writes log lines to stderr through spdlog and copies them to the live captures. Info, Warning
 * and Error go through Write, which escapes control characters, hands the line to the registered
 * captures and then to the logger. A Capture registers its own address when made and removes it
 * when destroyed. One mutex guards both the list and the lines the captures hold.
 */
#include "platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Captures are few and short-lived (tests), so a mutex-guarded list is enough.
std::mutex& CaptureMutex() {
    static std::mutex mutex;
    return mutex;
}

// The pointers are not owned, and callers must hold CaptureMutex() while they use the list.
std::vector<Log::Capture*>& ActiveCaptures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}

spdlog::logger& Logger() {
    // Not registered in spdlog's registry, so it cannot clash with another logger's name.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto made = std::make_shared<spdlog::logger>("tilecross", std::move(sink));
        made->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        made->set_level(spdlog::level::info);
        // Info is the lowest level written here, so every line is flushed at once and is not lost
        // in a buffer if the process dies.
        made->flush_on(spdlog::level::info);
        return made;
    }();
    return *logger;
}

// Keeps one call one line: text from outside (file names, server answers) could otherwise
// carry line breaks that forge further log lines.
std::string OneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // With a signed char, bytes from 0x80 up would be negative and count as control
        // characters; unsigned, they pass unchanged and UTF-8 text stays whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            // Two hex digits, high half first: byte 0x1b gives 1 and 11, written as \x1b. A tab is
            // kept as it is.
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

void Log::Info(std::string_view text) { Write(Level::Info, text); }

void Log::Warning(std::string_view text) { Write(Level::Warning, text); }

void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::Write(Level level, std::string_view text) {
    const std::string line = OneLine(text);
    {
        const std::lock_guard lock(CaptureMutex());
        for (Capture* capture : ActiveCaptures()) {
            capture->Record(level, line);
        }
    }
    // Runs after the mutex is released, so slow output does not hold up captures. The text is
    // passed as an argument to "{}", so braces in it are not read as a format.
    Logger().log(ToSpdlog(level), "{}", line);
}

Log::Capture::Capture() {
    const std::lock_guard lock(CaptureMutex());
    ActiveCaptures().push_back(this);
}

// Waits for the mutex, so a Write that is still recording into this capture ends before its lines
// are destroyed.
Log::Capture::~Capture() {
    const std::lock_guard lock(CaptureMutex());
    auto& captures = ActiveCaptures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<Log::Line> Log::Capture::lines() const {
    const std::lock_guard lock(CaptureMutex());
    return lines_;
}

int Log::Capture::Count(Level level, std::string_view substring) const {
    const std::lock_guard lock(CaptureMutex());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(substring) != std::string::npos;
    }));
}

void Log::Capture::Clear() {
    const std::lock_guard lock(CaptureMutex());
    lines_.clear();
}

// Write calls this with CaptureMutex() held; locking it again here would deadlock, as std::mutex
// is not recursive.
void Log::Capture::Record(Level level, const std::string& text) {
    lines_.push_back(Line{level, text});
}
