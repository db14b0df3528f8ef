#include "ContentInputs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Alphabet.h"

namespace levelgen {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

[[noreturn]] void Fail(const std::string& where, std::size_t line, const std::string& what) {
    throw std::runtime_error(where + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<WordEntry> LoadWordList(const std::filesystem::path& file, std::string_view lang) {
    std::vector<WordEntry> entries;
    const auto lines = Lines(ReadFile(file));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#') {
            continue;
        }
        const auto f = Fields(lines[i]);
        if (f.size() == 1) {
            continue;  // a form that counts only as an extra word (LoadForms)
        }
        if (f.size() != 3 || f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '9') {
            Fail(file.string(), i + 1, "expected word, band and parts of speech");
        }
        WordEntry e{Upper(U16(f[0]), lang), f[1][0] - '0', f[2]};
        if (!InAlphabet(e.word, lang)) {
            Fail(file.string(), i + 1, "letter outside the alphabet");
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::set<std::u16string> LoadForms(const std::filesystem::path& file, std::string_view lang) {
    std::set<std::u16string> words;
    for (const auto& line : Lines(ReadFile(file))) {
        if (!line.empty() && line[0] != '#') {
            std::u16string w = Upper(U16(line.substr(0, line.find('\t'))), lang);
            if (w.size() >= 3) {
                words.insert(std::move(w));
            }
        }
    }
    return words;
}

std::set<std::u16string> LoadBlocklist(const std::filesystem::path& file, std::string_view lang) {
    std::set<std::u16string> words;
    for (const auto& line : Lines(ReadFile(file))) {
        if (!line.empty() && line[0] != '#') {
            words.insert(Upper(U16(line), lang));
        }
    }
    return words;
}

std::map<std::u16string, std::string> ParseDictionary(std::string_view text,
                                                      std::string_view lang) {
    std::map<std::u16string, std::string> dict;
    const auto lines = Lines(std::string(text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        const auto f = Fields(lines[i]);
        if (f.size() != 2 || f[1].empty()) {
            Fail("Dictionary/" + std::string(lang), i + 1, "expected WORD<TAB>description");
        }
        std::u16string word = U16(f[0]);
        if (!InAlphabet(word, lang) || Upper(word, lang) != word) {
            Fail("Dictionary/" + std::string(lang), i + 1, "word not in upper case letters");
        }
        if (!dict.emplace(word, f[1]).second) {
            Fail("Dictionary/" + std::string(lang), i + 1, "word described twice");
        }
    }
    return dict;
}

}  // namespace levelgen
