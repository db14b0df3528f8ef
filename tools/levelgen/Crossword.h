#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Rng.h"

// The crossword of a level, as the game's board draws it: each answer word across or down,
// crossing words sharing their letter, no two words touching except where they cross,
// all words connected, placed from the top-left corner so that the version-2 extent
// (getDimensions) is the bounding box of the words.
namespace levelgen {

constexpr int kDown = 1;
constexpr int kAcross = 2;

struct Placement {
    int word = 0;  // index into the words, from 0
    int row = 0;
    int col = 0;
    int dir = kAcross;
};

struct Crossword {
    std::vector<Placement> entries;  // one per word, in word order
    int rows = 0;
    int cols = 0;
};

// What is wrong with the placements of `words` (empty when it is a sound crossword).
std::vector<std::string> CheckCrossword(const std::vector<std::u16string>& words,
                                        const std::vector<Placement>& entries);

// The most compact crossword found in `attempts` tries with no side longer than
// `maxSide`, or nullopt.
std::optional<Crossword> BuildCrossword(const std::vector<std::u16string>& words, Rng& rng,
                                        int attempts, int maxSide);

// The grid as text, one line per row ('.' for a spacer); for looking at levels.
std::string DrawCrossword(const std::vector<std::u16string>& words, const Crossword& cw);

}  // namespace levelgen
