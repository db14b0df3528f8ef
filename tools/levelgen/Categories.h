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
constexpr int kRepeatGap = 40;

// Reads the table; throws std::runtime_error naming the line of a malformed row.
std::vector<CategorySpec> LoadCategories(const std::filesystem::path& file);

}  // namespace levelgen
