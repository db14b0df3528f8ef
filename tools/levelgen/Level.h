#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Crossword.h"
#include "TileGrid.h"
#include "data/CategoryInfo.h"
#include "data/LevelInfo.h"

// A level as the tool makes and reads it, and its text forms.
namespace levelgen {

struct Level {
    std::string name;  // display name, with spaces
    TileGrid board;
    std::vector<std::u16string> words;  // word order = grid word order
    int puzzleDimension = 0;
    Crossword crossword;
};

// The game's level line: name, letters, words, puzzleDimension, puzzle entries.
std::string FormatLevelLine(const Level& level);

// Reads a text resource by path without extension ("Levels/tr/1/0"); nullopt when absent.
using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

// Category `id` of `lang` read the way the game reads it (LoadCategoryInfo),
// or nullopt when its category file does not exist. Throws on a malformed file. This is
// the one place that parses level data: it calls the game's own loaders.
std::optional<CategoryInfo> LoadCategory(int id, std::string_view lang, const TextLoader& load);

// The board, words and crossword of a parsed level, or the reasons it has none.
struct ReadLevel {
    Level level;
    std::vector<std::string> errors;
};
ReadLevel FromLevelInfo(const LevelInfo& info);

// The board as text, one row a line; for looking at levels.
std::string DrawBoard(const TileGrid& board);

}  // namespace levelgen
