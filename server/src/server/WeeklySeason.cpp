/*
 * Reads a season text into a start date and a list of level lines, then finds the puzzle for a
 * moment by its distance from that date. Load checks the file and hands its text to Parse, which
 * fills the season; At only reads it. A week's position in levels_ is its number less one, so a
 * refused line must still take a place.
 */
#include "server/WeeklySeason.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/system/Log.h"
#include "platform/text/TextFields.h"
#include "server/LevelLineValidator.h"

namespace {
constexpr std::chrono::days kWeek{7};

// "YYYY-MM-DD" as the first moment of that day in UTC.
std::chrono::sys_days ParseDate(std::string_view text, const std::string& source) {
    using namespace std::chrono;
    const auto fail = [&] {
        return std::runtime_error(source + ": start date \"" + std::string(text) +
                                  "\" is not YYYY-MM-DD");
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        throw fail();
    }
    // Checked before the conversion, so that signs and spaces cannot pass as part of a number.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            throw fail();
        }
    }
    const year_month_day date{year{TextFields::ParseInt(text.substr(0, 4))},
                              month{static_cast<unsigned>(TextFields::ParseInt(text.substr(5, 2)))},
                              day{static_cast<unsigned>(TextFields::ParseInt(text.substr(8, 2)))}};
    // The shape alone admits dates such as 2025-02-30, which ok() rejects.
    if (!date.ok()) {
        throw fail();
    }
    return sys_days{date};
}
}  // namespace

WeeklySeason WeeklySeason::Parse(std::string_view text, const std::string& source) {
    WeeklySeason season;
    bool started = false;
    int lineNumber = 0;
    for (std::string_view line : TextFields::Split(text, '\n')) {
        // Skipped lines are counted too, so the number in a message matches the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = source + ":" + std::to_string(lineNumber);
        if (!started) {
            constexpr std::string_view kStart = "start ";
            if (!line.starts_with(kStart)) {
                throw std::runtime_error(where +
                                         ": the season must begin with \"start YYYY-MM-DD\"");
            }
            season.start_ = ParseDate(line.substr(kStart.size()), where);
            started = true;
            continue;
        }
        if (season.levels_.size() == MaxWeeks) {
            Log::Warning(where + ": more than " + std::to_string(MaxWeeks) +
                         " weeks; the rest of the file is left out");
            break;
        }
        const std::string fault = LevelLineValidator(line).Fault();
        if (!fault.empty()) {
            Log::Error(where + ": week " + std::to_string(season.levels_.size() + 1) +
                       " refused: " + fault);
            // The empty entry keeps later weeks in place: when week 2 is refused, week 3 is still
            // at index 2.
            season.levels_.emplace_back();
            ++season.refused_;
            continue;
        }
        season.levels_.emplace_back(line);
    }
    if (!started) {
        throw std::runtime_error(source + ": no \"start YYYY-MM-DD\" line");
    }
    // Also true when no level line follows the start date, as both counts are then 0.
    if (season.levels_.size() == season.refused_) {
        throw std::runtime_error(source + ": no week holds a puzzle that can be played");
    }
    return season;
}

WeeklySeason WeeklySeason::Load(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        throw std::runtime_error(file.string() + ": " + error.message());
    }
    // Checked before the content is read into memory.
    if (size > MaxFileBytes) {
        throw std::runtime_error(file.string() + ": larger than " + std::to_string(MaxFileBytes) +
                                 " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    return Parse(text.str(), file.string());
}

std::optional<WeeklySeason::Week> WeeklySeason::At(TimePoint now) const {
    // Needed before the division, which rounds towards zero: one day before the start would
    // otherwise give index 0, the first week.
    if (now < start_) {
        return std::nullopt;
    }
    // Thirteen days after the start gives 13 / 7 = 1, so week 2, which ends 14 days after the
    // start. The end itself already belongs to week 3.
    const auto index = static_cast<std::size_t>((now - start_) / kWeek);
    if (index >= levels_.size() || levels_[index].empty()) {
        return std::nullopt;
    }
    Week week;
    week.id = static_cast<int>(index) + 1;
    week.level = levels_[index];
    week.end = start_ + kWeek * static_cast<int>(index + 1);
    return week;
}
