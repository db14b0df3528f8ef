#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The game's log: info, warning and error lines on standard error, through spdlog.
// There is no log file of its own. Safe to call from any thread.
class Log {
public:
    enum class Level { Info, Warning, Error };

    // One line as it was written (control characters already escaped, see Write).
    struct Line {
        Level level;
        std::string text;
    };

    // Writes one info line.
    static void Info(std::string_view text);
    // Writes one warning line.
    static void Warning(std::string_view text);
    // Writes one error line.
    static void Error(std::string_view text);
    // Writes one line of the given level.
    static void Write(Level level, std::string_view text);

    // Bytes from outside (a script word, a file's field, a server's value) as a message may
    // echo them: control characters, NUL included, backslashes and double quotes escaped,
    // and cut after `maxBytes` bytes (at a character boundary) with the full size noted.
    // Every message that echoes bad input goes through this.
    static std::string Escaped(std::string_view input, std::size_t maxBytes = 64);

    // Test hook: while alive, records every line written (still writing them to stderr).
    // Captures may nest; each one records the lines written during its own lifetime.
    class Capture {
    public:
        using Line = Log::Line;

        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        // The lines recorded so far, oldest first.
        std::vector<Line> lines() const;
        // The number of recorded lines of `level` whose text contains `substring`.
        int Count(Level level, std::string_view substring = {}) const;
        // Forgets the lines recorded so far.
        void Clear();

    private:
        friend class Log;
        void Record(Level level, const std::string& text);

        std::vector<Line> lines_;
    };
};
