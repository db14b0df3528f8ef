#include "Categories.h"

#include <sstream>
#include <stdexcept>

#include "WordList.h"

namespace levelgen {
namespace {

bool Range(const std::string& text, int& lo, int& hi) {
    char dash = 0;
    std::istringstream in(text);
    return (in >> lo >> dash >> hi) && dash == '-' && in.eof() && lo <= hi && lo > 0;
}

}  // namespace

std::vector<CategorySpec> LoadCategories(const std::filesystem::path& file) {
    std::vector<CategorySpec> specs;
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
        while (std::getline(fields, field, '\t')) {
            f.push_back(field);
        }
        CategorySpec s;
        try {
            if (f.size() != 8) {
                throw std::invalid_argument("8 fields expected");
            }
            s.id = std::stoi(f[0]);
            s.side = std::stoi(f[1]);
            s.maxBand = std::stoi(f[5]);
            if (!Range(f[2], s.minWords, s.maxWords) || !Range(f[3], s.minLetters, s.maxLetters) ||
                !Range(f[4], s.minAsked, s.maxAsked)) {
                throw std::invalid_argument("bad range");
            }
            if (s.minAsked == s.maxAsked) {
                throw std::invalid_argument("the letters asked must rise through the category");
            }
            if (s.minAsked < s.minWords * s.minLetters || s.maxAsked > s.maxWords * s.maxLetters ||
                s.minAsked < s.side * s.side) {
                throw std::invalid_argument(
                    "the letters asked do not fit the words, their lengths and the board");
            }
            s.nameTr = f[6];
            s.nameEn = f[7];
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " +
                                     e.what());
        }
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
