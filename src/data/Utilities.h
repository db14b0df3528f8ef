#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BoardState.h"
#include "data/CategoryInfo.h"
#include "data/JsonValue.h"
#include "data/LevelInfo.h"
#include "data/WordBoard.h"
#include "data/WordBoardSource.h"

// Loaders of the level data, board ids and the save file's text writer.
class Utilities {
public:
    // Reads a text resource by path without extension ("Levels/tr/1/0"); nullopt when it
    // does not exist.
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

    // Level lines longer than this are refused: they cannot be a level and would only
    // make the game allocate.
    static constexpr std::size_t MaxLevelLineBytes = 64 * 1024;
    // The largest side of a letter board and of a crossword grid.
    static constexpr int MaxBoardSide = 12;
    // The most answer words a level may have.
    static constexpr int MaxWords = 64;
    // The most levels a category file may count: each one is a file to look up, and a count
    // near the 32-bit limit would keep the loader looking for billions of them.
    static constexpr int MaxCategoryLevels = 1000;

    // Told what was left out of a category and why.
    using FaultReport = std::function<void(const std::string& fault)>;

    // The category `id` of the current language from the game's text resources, or nullopt
    // when its category file does not exist. Never throws on bad data: a level that cannot
    // be read or parsed keeps its place as a level that is not `playable`, and a category
    // file that cannot be read or parsed gives the category without levels; each is logged
    // with one error line.
    static std::optional<CategoryInfo> LoadCategoryInfo(int id);
    // The same for language `languageCode`, reading resources through `load` (which may
    // throw LevelFormatError for a resource that exists but cannot be read). Without
    // `leaveOut` it throws LevelFormatError on the first malformed category file or level
    // line; with it, it calls `leaveOut` for each and goes on as LoadCategoryInfo(id) does.
    static std::optional<CategoryInfo> LoadCategoryInfo(int id, std::string_view languageCode,
                                                        const TextLoader& load,
                                                        const FaultReport& leaveOut = {});

    // Parses a level line; throws LevelFormatError when it is malformed or too large.
    static LevelInfo CreateLevelInfo(int index, std::string_view levelString);
    // CreateLevelInfo with index 0 (the weekly puzzle's form).
    static LevelInfo GetLevelInfo(std::string_view levelString);

    // The level prepared for play, or nullopt when the category is not loaded. -1 names
    // the weekly puzzle, read from source.WeeklyLevel(). A remote override replaces the
    // level's entry in source.FindCategory(categoryId). Throws LevelFormatError on a malformed
    // line or a level that is not playable, and std::out_of_range when levelIndex lies
    // outside the category.
    static std::optional<WordBoard> LoadWordBoard(WordBoardSource& source, int categoryId,
                                                  int levelIndex);
    // The board of one parsed level, filed as (categoryId, levelIndex). Throws
    // LevelFormatError on an empty letter entry.
    static WordBoard PrepareWordBoard(const LevelInfo& level, int categoryId, int levelIndex);

    // Milliseconds since 1970-01-01 00:00 UTC on the engine's wall clock (the clock of the
    // tweens).
    static double SystemTimeInMilliseconds();

    // "3_12" for a level, "weekly_7" for the weekly puzzle (category -1).
    static std::string FormatBoardId(int categoryId, int levelId);

    // The save file's text form: no white space, keys in order, booleans True/False.
    static std::string ConvertToJsonString(const JsonValue& data);
    // The same text in standard JSON: booleans true/false (for state dumps and tools).
    static std::string ConvertToStandardJsonString(const JsonValue& data);

    // What is wrong with a board state that would break the letter board or the word
    // grid (counts that disagree, an entry outside the words or the grid, a board too
    // large, a tile holding half a character), or "" when it can be played.
    static std::string FindBoardStateFault(const BoardState& state);
    // Mends what a saved board may hold wrong without the board being lost: drops the hint
    // and egg pairs that name no cell of the grid, and brings a nextHintIndex outside the
    // grid words back among them (the word grid counts it round the words). Returns a line
    // for each thing mended. A board whose puzzle entries cannot be read is left as it is
    // (FindBoardStateFault refuses it).
    static std::vector<std::string> MendBoardState(BoardState& state);
};
