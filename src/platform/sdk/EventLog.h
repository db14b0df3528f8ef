#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter;

// The record of what the desktop sandboxes of the outside services were told:
// `events.jsonl` in the data folder, one JSON object a line, e.g.
//   {"t":1766534400123,"service":"store","call":"InitiatePurchase","productId":"gold_100"}
// Each line reaches the file in one append. A process killed in the middle of a long line
// or a full disk can leave that one line cut short: the next run starts on a fresh line and
// ReadLines leaves the cut one out. Opening or writing problems are logged once and never
// stop the game. The record stays bounded: once the file reaches its size limit it becomes
// FileName + ".1" (replacing the one before) and a fresh file starts, so the data folder
// holds at most about twice the limit.
class EventLog {
public:
    // The file name inside the data folder.
    static constexpr const char* FileName = "events.jsonl";

    // The size at which the file is rotated.
    static constexpr std::uintmax_t DefaultMaxBytes = std::uintmax_t{4} << 20;

    // Appends to `file`; an empty path records nothing (headless tests that do not care).
    explicit EventLog(std::filesystem::path file, std::uintmax_t maxBytes = DefaultMaxBytes);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends one line: "t" (the engine's wall-clock milliseconds, 0 without an engine), "service",
    // "call", then the fields that `fill` writes into the open object (keys and values through the
    // writer).
    template <typename Fill>
    void Record(std::string_view service, std::string_view call, Fill&& fill);
    // Appends one line with no fields beyond "t", "service" and "call".
    void Record(std::string_view service, std::string_view call);

    const std::filesystem::path& file() const { return file_; }

    // Where the lines before the last rotation of `file` are.
    static std::filesystem::path RotatedPathOf(const std::filesystem::path& file);

    // The complete lines of `file` (each a JSON object), oldest first; a line cut short is
    // left out. Missing file: none.
    static std::vector<std::string> ReadLines(const std::filesystem::path& file);

private:
    JsonWriter Begin(std::string_view service, std::string_view call) const;
    void Append(JsonWriter& line);
    // Opens file_ for appending; false (logged once) when it cannot be opened.
    bool Open();
    // Moves the full file aside and starts a fresh one.
    void Rotate();

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    std::uintmax_t size_ = 0;
    int fd_ = -1;
    bool failureLogged_ = false;
};

#include "platform/text/JsonWriter.h"

template <typename Fill>
void EventLog::Record(std::string_view service, std::string_view call, Fill&& fill) {
    JsonWriter line = Begin(service, call);
    fill(line);
    Append(line);
}
