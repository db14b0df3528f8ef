#pragma once

#include <string>
#include <vector>

// One level as its level line gives it, not yet prepared for play.
struct LevelInfo {
    // The level's number minus one; 0 for a weekly puzzle.
    int index = 0;
    // The display name, underscores already turned into spaces (UTF-8).
    std::string name;
    // The letters field as it stands: entries separated by commas.
    std::u16string letters;
    // The puzzle entries "start;word;direction", in grid word order.
    std::vector<std::string> puzzles;
    int puzzleDimension = 0;
    // The answer words, in word order.
    std::vector<std::u16string> words;
    // False for a level whose file exists but could not be read or parsed: it keeps its
    // place, so that the levels after it keep their positions, but it cannot be played.
    bool playable = true;

    bool operator==(const LevelInfo&) const = default;
};
