#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A season of weekly puzzles of one language: a start date and one level line a week.
//
// File form, one item a line: "start YYYY-MM-DD" (weeks begin at 00:00 UTC of that day and
// every seven days after), then the level line of week 1, week 2, … Empty lines and lines
// that begin with "#" are skipped. A level line that the game could not play is refused
// with a log line; its week keeps its number and has no puzzle.
class WeeklySeason {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The puzzle of one week.
    struct Week {
        // The week's number in the season, from 1: the puzzle id the game compares.
        int id = 0;
        std::string level;
        // When the next week begins.
        TimePoint end;
    };

    // More weeks than this are refused: ten years of puzzles.
    static constexpr std::size_t MaxWeeks = 520;
    // A season file larger than this is refused as a whole.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{8} << 20;

    // Reads the season text; throws std::runtime_error when the start date is missing or
    // malformed, or when no week holds a puzzle. `source` names the text in log lines.
    static WeeklySeason Parse(std::string_view text, const std::string& source);
    // Parse on a file's content; throws std::runtime_error when it cannot be read.
    static WeeklySeason Load(const std::filesystem::path& file);

    // The puzzle of the week that holds `now`, or nullopt before the season, after it, and
    // in a week whose line was refused.
    std::optional<Week> At(TimePoint now) const;

    TimePoint Start() const { return start_; }
    // The number of weeks, refused ones included.
    std::size_t WeekCount() const { return levels_.size(); }
    // The number of weeks whose line was refused.
    std::size_t RefusedCount() const { return refused_; }

private:
    TimePoint start_;
    // One entry a week; "" for a refused line.
    std::vector<std::string> levels_;
    std::size_t refused_ = 0;
};
