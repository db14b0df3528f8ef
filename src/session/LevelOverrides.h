#pragma once

#include <set>
#include <string>

// The remote overrides of level lines. An override takes the shipped level's place only when
// it makes a board that can be played; else the shipped level is played, and the refusal is
// logged once for each text.
class LevelOverrides {
public:
    // `line`, the override of (categoryId, levelIndex), when it plays; else "".
    std::string Checked(int categoryId, int levelIndex, std::string line);

private:
    // The overrides refused so far (board id and a hash of the text).
    std::set<std::string> refused_;
};
