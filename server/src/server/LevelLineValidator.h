#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/CategoryInfo.h"
#include "data/WordBoardSource.h"

// Checks a weekly level line the way the game will read it: parsed by the data library's
// loader and held to the board rules that the letter board and the word grid rely on, so
// that the server never hands out a puzzle the game would refuse.
class LevelLineValidator : public WordBoardSource {
public:
    explicit LevelLineValidator(std::string_view line);

    // What is wrong with the line, or "" when the game can play it.
    std::string Fault();

    // WordBoardSource: the line stands as the waiting weekly puzzle; nothing else exists.
    std::vector<CategoryInfo>& CategoryInfos() override { return categories_; }
    std::string WeeklyLevel() const override { return line_; }
    std::string RemoteLevelData(int, int) override { return ""; }

private:
    std::string line_;
    std::vector<CategoryInfo> categories_;
};
