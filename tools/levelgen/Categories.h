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
    int maxBand = 0;
    std::string nameTr, nameEn;

    const std::string& Name(std::string_view lang) const { return lang == "tr" ? nameTr : nameEn; }
};

// Reads the table; throws std::runtime_error naming the line of a malformed row.
std::vector<CategorySpec> LoadCategories(const std::filesystem::path& file);

}  // namespace levelgen
