#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The common words of a language that a board may spell beside its answers: the shipped list
// "Words/<language>" (one lower-case word a line, optionally followed by its commonness band
// and parts of speech after tabs; "#" starts a comment), upper-cased by the language's rules.
// Only words of at least MinLetters letters are kept, since shorter ones turn up on almost
// every board. The list holds every inflected form (over a hundred thousand Turkish words), so
// the words are kept as one sorted block of UTF-8 text with their start offsets, not one
// string each.
class WordList {
public:
    static constexpr std::size_t MinLetters = 3;

    WordList() = default;
    // Reads the list's text; lines that hold no word are skipped.
    static WordList Parse(std::string_view text, std::string_view languageCode);

    // The fields of one line of the list, split at its tabs, the line end and trailing
    // spaces left out: the word as written, then (on a row of the vocabulary) its band and
    // parts of speech. Empty for a blank line or a comment. The level generator reads the
    // list through this too.
    static std::vector<std::string_view> Fields(std::string_view line);

    // `word` (upper case) is on the list.
    bool Contains(const std::u16string& word) const;
    std::size_t size() const { return starts_.size(); }

private:
    std::string_view At(std::size_t i) const;

    std::string text_;                   // the words (UTF-8), sorted, one after the other
    std::vector<std::uint32_t> starts_;  // where each word begins in text_
};
