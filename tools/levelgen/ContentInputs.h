#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The committed inputs of the generator and the validator: the word lists of
// tools/wordlists/build.js, the blocklists and the word descriptions.
namespace levelgen {

struct WordEntry {
    std::u16string word;  // upper case
    int band = 0;         // 1 = most common
    std::string pos;      // parts of speech, comma-separated
};

// Reads the vocabulary of assets/Words/<lang>.txt: "word <TAB> band <TAB> pos" lines, '#'
// comments; lines of a word alone (a form found only as an extra word) are skipped.
// Throws std::runtime_error naming the file and line of a malformed line.
std::vector<WordEntry> LoadWordList(const std::filesystem::path& file, std::string_view lang);

// Every word of three letters or more of a word list (vocabulary and forms alike), or of
// a list of one word a line: what the game accepts as an extra word. Upper case.
std::set<std::u16string> LoadForms(const std::filesystem::path& file, std::string_view lang);

// Reads a blocklist: one word a line, '#' comments; returned in upper case.
std::set<std::u16string> LoadBlocklist(const std::filesystem::path& file, std::string_view lang);

// Parses the word descriptions of a language (the game's "Dictionary/<lang>" resource):
// one "WORD <TAB> description" line per word, UTF-8, words in upper case. Throws
// std::runtime_error on a malformed or repeated entry.
std::map<std::u16string, std::string> ParseDictionary(std::string_view text, std::string_view lang);

// Reads a whole file; throws std::runtime_error when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace levelgen
