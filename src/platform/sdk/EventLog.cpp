#include "platform/sdk/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Clock.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"

EventLog::EventLog(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
    if (file_.empty())
        return;
    if (Open() && size_ >= maxBytes_) {
        Rotate();
    }
}

bool EventLog::Open() {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (!failureLogged_) {
            Log::Warning("EventLog: cannot open " + file_.string() + ": " + std::strerror(errno) +
                         "; service calls are not recorded");
            failureLogged_ = true;
        }
        return false;
    }
    // A process killed in the middle of a long line may leave it cut (the kernel stops a
    // write between pages for a fatal signal): this run's lines start on a line of their own.
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    size_ = size > 0 ? static_cast<std::uintmax_t>(size) : 0;
    char last = '\n';
    if (size > 0 && ::pread(fd_, &last, 1, size - 1) == 1 && last != '\n') {
        if (::write(fd_, "\n", 1) == 1) {
            ++size_;
        }
    }
    return true;
}

std::filesystem::path EventLog::RotatedPathOf(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated += ".1";
    return rotated;
}

void EventLog::Rotate() {
    ::close(fd_);
    fd_ = -1;
    const std::filesystem::path rotated = RotatedPathOf(file_);
    // Only a regular file is renamed over; anything else at that name is the player's.
    struct stat info {};
    const bool free = ::lstat(rotated.c_str(), &info) != 0 || S_ISREG(info.st_mode);
    if (!free || ::rename(file_.c_str(), rotated.c_str()) != 0) {
        if (!failureLogged_) {
            Log::Warning("EventLog: cannot move " + file_.string() + " aside to " +
                         rotated.string() + "; service calls are no longer recorded");
            failureLogged_ = true;
        }
        return;
    }
    Open();
}

EventLog::~EventLog() {
    if (fd_ >= 0)
        ::close(fd_);
}

void EventLog::Record(std::string_view service, std::string_view call) {
    JsonWriter line = Begin(service, call);
    Append(line);
}

JsonWriter EventLog::Begin(std::string_view service, std::string_view call) const {
    JsonWriter line;
    line.BeginObject()
        .Key("t")
        .Int(static_cast<std::int64_t>(Engine::HasCurrent() ? Engine::Current().clock().NowMs()
                                                            : 0.0))
        .Key("service")
        .String(service)
        .Key("call")
        .String(call);
    return line;
}

void EventLog::Append(JsonWriter& line) {
    if (fd_ < 0)
        return;
    line.EndObject();
    std::string text = line.str() + "\n";
    // One write() with O_APPEND: another process or a kill sees the whole line or none of it.
    // A short write (disk full) leaves a line without its newline, which readers skip; the
    // next line then starts on a fresh one.
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written > 0) {
        size_ += static_cast<std::uintmax_t>(written);
    }
    if (written == static_cast<ssize_t>(text.size())) {
        if (size_ >= maxBytes_) {
            Rotate();
        }
        return;
    }
    if (written > 0) {
        const char newline = '\n';
        if (::write(fd_, &newline, 1) == 1) {
            ++size_;
        }
    }
    if (!failureLogged_) {
        Log::Warning("EventLog: cannot append to " + file_.string() + ": " +
                     (written < 0 ? std::strerror(errno) : "short write"));
        failureLogged_ = true;
    }
}

std::vector<std::string> EventLog::ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::optional<std::string> text = FileIO::ReadAll(file);
    if (!text) {
        return lines;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            break;
        }
        // A line cut short by a kill is no whole JSON object: left out.
        std::string line = text->substr(start, end - start);
        try {
            if (!line.empty() && line.back() == '}' && JsonNode::Parse(line).IsObject()) {
                lines.push_back(std::move(line));
            }
        } catch (const JsonError&) {
        }
        start = end + 1;
    }
    return lines;
}
