/*
 * Reads the category and season tables, tab-separated text, into CategorySpec and SeasonSpec
 * values and checks them. Rows drops blank lines and comments but keeps the line numbers of the
 * file, so errors can point at the right line. Failures while the fields are converted are caught
 * and thrown again as std::runtime_error with file and line; the remaining checks on the values
 * come after that.
 */
#include "Categories.h"

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "ContentInputs.h"

namespace levelgen {
namespace {

// Reads "lo-hi": "3-5" gives 3 and 5. A lone "4", "5-3", "0-4" and "3-5x" are refused; in.eof() is
// what catches text after the second number.
bool Range(const std::string& text, int& lo, int& hi) {
    char dash = 0;
    std::istringstream in(text);
    return (in >> lo >> dash >> hi) && dash == '-' && in.eof() && lo <= hi && lo > 0;
}

// The fields of a category row from `side` on (after the id); throws std::invalid_argument.
CategorySpec ParseSpec(const std::vector<std::string>& f, std::size_t at) {
    // The caller must have checked the field count, as f is read up to at + 6 without a test.
    CategorySpec s;
    s.side = std::stoi(f[at]);
    s.maxBand = std::stoi(f[at + 4]);
    if (!Range(f[at + 1], s.minWords, s.maxWords) ||
        !Range(f[at + 2], s.minLetters, s.maxLetters) ||
        !Range(f[at + 3], s.minAsked, s.maxAsked)) {
        throw std::invalid_argument("bad range");
    }
    if (s.minAsked == s.maxAsked) {
        throw std::invalid_argument("the letters asked must rise through the category");
    }
    // With 4 to 6 words of 3 to 5 letters, the answers hold 12 to 30 letters in all, so the range
    // asked must lie within that. A board of side 4 also needs at least 16, one for each tile.
    if (s.minAsked < s.minWords * s.minLetters || s.maxAsked > s.maxWords * s.maxLetters ||
        s.minAsked < s.side * s.side) {
        throw std::invalid_argument(
            "the letters asked do not fit the words, their lengths and the board");
    }
    s.nameTr = f[at + 5];
    s.nameEn = f[at + 6];
    return s;
}

// The tab-separated fields of the table's rows, with their line numbers.
std::vector<std::pair<int, std::vector<std::string>>> Rows(const std::filesystem::path& file) {
    std::vector<std::pair<int, std::vector<std::string>>> rows;
    std::istringstream in(ReadFile(file));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        // An empty field at the very end of a line is not produced, so a row with its last name
        // missing fails the field count rather than the test for empty names.
        while (std::getline(fields, field, '\t')) {
            f.push_back(field);
        }
        rows.emplace_back(lineNo, std::move(f));
    }
    return rows;
}

}  // namespace

bool IsDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // Only digits may reach std::stoi below, which would otherwise accept a sign or a space, or
    // throw.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const auto number = [&](std::size_t at, std::size_t n) {
        return std::stoi(std::string(text.substr(at, n)));
    };
    const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                           std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return date.ok();
}

SeasonSpec LoadSeason(const std::filesystem::path& file) {
    const auto rows = Rows(file);
    if (rows.size() != 1) {
        throw std::runtime_error(file.string() + ": one row expected");
    }
    const auto& [lineNo, f] = rows.front();
    SeasonSpec season;
    try {
        if (f.size() != 6) {
            throw std::invalid_argument("6 fields expected");
        }
        season.start = f[0];
        season.weeks = std::stoi(f[1]);
        season.ahead = std::stoi(f[2]);
        season.extra = std::stoi(f[3]);
        season.nameTr = f[4];
        season.nameEn = f[5];
    } catch (const std::exception& e) {
        // Also turns what std::stoi throws, for text that is no number or one too large, into an
        // error with the line.
        throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    if (!IsDate(season.start) || season.weeks < 1 || season.weeks > 520 || season.ahead < 0 ||
        season.extra < 0 || season.nameTr.empty() || season.nameEn.empty()) {
        throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) +
                                 ": a start date YYYY-MM-DD, 1 to 520 weeks, the categories "
                                 "ahead and the extra letters (0 or more) and names");
    }
    return season;
}

std::vector<CategorySpec> LoadCategories(const std::filesystem::path& file) {
    std::vector<CategorySpec> specs;
    for (const auto& [lineNo, f] : Rows(file)) {
        CategorySpec s;
        try {
            if (f.size() != 8) {
                throw std::invalid_argument("8 fields expected");
            }
            s = ParseSpec(f, 1);
            s.id = std::stoi(f[0]);
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " +
                                     e.what());
        }
        // The id must be the row's position plus one, so category `id` is found at specs[id - 1].
        if (s.id != static_cast<int>(specs.size()) + 1 || s.side < 2 || s.side > kMaxSide ||
            s.nameTr.empty() || s.nameEn.empty()) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) +
                                     ": ids must run 1, 2, 3... with sides 2 to " +
                                     std::to_string(kMaxSide) + " and names");
        }
        specs.push_back(s);
    }
    return specs;
}

}  // namespace levelgen
