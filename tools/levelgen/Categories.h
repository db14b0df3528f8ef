#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// One row of tools/levelgen/categories.tsv: how the levels of a category are made.
struct CategorySpec {
    int id = 0;
    int side = 0;
    int minWords = 0, maxWords = 0;
    int minLetters = 0, maxLetters = 0;
    // Letters asked (the sum of the answer lengths) of the first and of the last level;
    // the levels between rise evenly from one to the other.
    int minAsked = 0, maxAsked = 0;
    int maxBand = 0;
    std::string nameTr, nameEn;

    const std::string& Name(std::string_view lang) const { return lang == "tr" ? nameTr : nameEn; }
};

// The largest letter board side the tool makes.
constexpr int kMaxSide = 6;
// An answer word comes back no sooner than this many levels (counted through the whole
// game of a language) after it was last asked, and never twice in one category.
constexpr int kRepeatGap = 100;

// Reads the table; throws std::runtime_error naming the line of a malformed row.
std::vector<CategorySpec> LoadCategories(const std::filesystem::path& file);

// The season of weekly puzzles (tools/levelgen/weekly.tsv): when it starts, how many weeks it
// has, and how much harder each week is than the levels around it. Week w belongs to the
// category a player who began with the season is likely at by then (SeasonCategory), and is
// made like the last level of the category `ahead` rows further down the table, asking
// `extra` letters more, from words that no level asks.
struct SeasonSpec {
    std::string start;  // "YYYY-MM-DD": week 1 begins at 00:00 UTC of that day
    int weeks = 0;
    int ahead = 0;
    int extra = 0;
    std::string nameTr, nameEn;

    const std::string& Name(std::string_view lang) const { return lang == "tr" ? nameTr : nameEn; }
};

// The index (from 0) of the category that week `week` (from 0) of the season belongs to,
// among `categories` categories: a player who began with the season is taken to play a
// category (25 levels) a week, and to stay in the last one once there.
constexpr int SeasonCategory(int week, int categories) {
    return week < categories ? week : categories - 1;
}

// Reads the season table; throws std::runtime_error naming the line of a malformed row.
SeasonSpec LoadSeason(const std::filesystem::path& file);

// True when `text` is a date "YYYY-MM-DD" that exists in the calendar.
bool IsDate(std::string_view text);

}  // namespace levelgen
