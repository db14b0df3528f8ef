#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

// The common words of a language that a board may spell beside its answers: the shipped list
// "Words/<language>" (one lower-case word a line, then its commonness band and parts of speech
// after tabs; "#" starts a comment), upper-cased by the language's rules. Only words of at
// least MinLetters letters are kept, since shorter ones turn up on almost every board.
class WordList {
public:
    static constexpr std::size_t MinLetters = 3;

    WordList() = default;
    // Reads the list's text; lines that hold no word are skipped.
    static WordList Parse(std::string_view text, std::string_view languageCode);

    // `word` (upper case) is on the list.
    bool Contains(const std::u16string& word) const { return words_.contains(word); }
    std::size_t size() const { return words_.size(); }

private:
    std::unordered_set<std::u16string> words_;
};
