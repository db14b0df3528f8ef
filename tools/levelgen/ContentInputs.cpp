/*
 * Turns the word lists, blocklists and word descriptions into upper-case UTF-16 words. The file
 * loaders read the whole file with ReadFile, cut it with Lines and take the fields of each line;
 * ParseDictionary does the same with text it is given. The lines and fields are views into that
 * text, so the text must outlive them, and what is kept is copied out. LoadWordList and
 * ParseDictionary are strict and stop at the first bad line through Fail.
 */
#include "ContentInputs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Alphabet.h"
#include "data/WordList.h"
#include "platform/text/TextFields.h"

namespace levelgen {
namespace {

// The lines of a text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines = TextFields::Split(text, '\n');
    for (std::string_view& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    // Text that ends with a line break splits into one empty piece too many. Only that one is
    // dropped; blank lines elsewhere stay, which keeps the line numbers right.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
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
    // Kept in a variable of its own because `lines` points into it; a temporary would be gone
    // before the loop.
    const std::string text = ReadFile(file);
    const auto lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto f = WordList::Fields(lines[i]);
        if (f.size() <= 1) {
            continue;  // a comment, or a form that counts only as an extra word (LoadForms)
        }
        // The band is a single digit from 1 to 9, so "12" and "0" are refused and the subtraction
        // below gives its value.
        if (f.size() != 3 || f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '9') {
            Fail(file.string(), i + 1, "expected word, band and parts of speech");
        }
        WordEntry e{Upper(U16(f[0]), lang), f[1][0] - '0', std::string(f[2])};
        if (!InAlphabet(e.word, lang)) {
            Fail(file.string(), i + 1, "letter outside the alphabet");
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::set<std::u16string> LoadForms(const std::filesystem::path& file, std::string_view lang) {
    std::set<std::u16string> words;
    const std::string text = ReadFile(file);
    for (const std::string_view line : Lines(text)) {
        const auto f = WordList::Fields(line);
        if (!f.empty()) {
            std::u16string w = Upper(U16(f[0]), lang);
            // The length is counted in UTF-16 units after the change to upper case. Shorter words
            // are left out silently, not reported.
            if (w.size() >= WordList::MinLetters) {
                words.insert(std::move(w));
            }
        }
    }
    return words;
}

std::set<std::u16string> LoadBlocklist(const std::filesystem::path& file, std::string_view lang) {
    std::set<std::u16string> words;
    const std::string text = ReadFile(file);
    for (const std::string_view line : Lines(text)) {
        if (!line.empty() && line[0] != '#') {
            // Words of any length are kept here; BlockedWords itself skips those under three
            // letters.
            words.insert(Upper(U16(line), lang));
        }
    }
    return words;
}

std::map<std::u16string, std::string> ParseDictionary(std::string_view text,
                                                      std::string_view lang) {
    std::map<std::u16string, std::string> dict;
    const auto lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        const auto f = TextFields::Split(lines[i], '\t');
        // Exactly one tab is allowed, so a description cannot contain one. There are no comment
        // lines in this format: a line starting with '#' is read as an entry like any other.
        if (f.size() != 2 || f[1].empty()) {
            Fail("Dictionary/" + std::string(lang), i + 1, "expected WORD<TAB>description");
        }
        std::u16string word = U16(f[0]);
        if (!InAlphabet(word, lang) || Upper(word, lang) != word) {
            Fail("Dictionary/" + std::string(lang), i + 1, "word not in upper case letters");
        }
        // emplace leaves an existing entry alone and returns false, which is how a repeated word
        // shows up.
        if (!dict.emplace(word, std::string(f[1])).second) {
            Fail("Dictionary/" + std::string(lang), i + 1, "word described twice");
        }
    }
    return dict;
}

}  // namespace levelgen
