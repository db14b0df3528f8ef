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
            if (f.size() != 7) {
                throw std::invalid_argument("7 fields expected");
            }
            s.id = std::stoi(f[0]);
            s.side = std::stoi(f[1]);
            s.maxBand = std::stoi(f[4]);
            if (!Range(f[2], s.minWords, s.maxWords) || !Range(f[3], s.minLetters, s.maxLetters)) {
                throw std::invalid_argument("bad range");
            }
            s.nameTr = f[5];
            s.nameEn = f[6];
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " +
                                     e.what());
        }
        if (s.id != static_cast<int>(specs.size()) + 1 || s.side < 2 || s.side > 5 ||
            s.nameTr.empty() || s.nameEn.empty()) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) +
                                     ": ids must run 1, 2, 3... with sides 2 to 5 and names");
        }
        specs.push_back(s);
    }
    return specs;
}

}  // namespace levelgen
