#pragma once

#include <string>
#include <utility>
#include <vector>

// The state of one board in play (a level or the weekly puzzle), filed by board id.
struct BoardState {
    enum class TileState { NotUsed = 0, Found = 1, UsedButNotFound = 2 };

    // -1 for the weekly puzzle.
    int categoryId = 0;
    // The level's position in its category; the puzzle id for the weekly puzzle.
    int levelIndex = 0;
    int wordBoardSize = 0;
    std::vector<std::u16string> words;
    int puzzleDimension = 0;
    std::vector<std::string> puzzles;
    // One flag per entry of `words`.
    std::vector<bool> foundWords;
    // The letter-board letters row by row; 0 marks a tile without a letter.
    std::u16string tileLetters;
    // Where the next hint starts looking, in grid word order.
    int nextHintIndex = 0;
    // (word in grid word order, letter in that word) of every hint bought, in order.
    std::vector<std::pair<int, int>> hintLettersShown;
    // 2: the word grid is the extent of the puzzle entries; otherwise a square grid.
    int version = 0;
    bool eggsShown = false;
    // (word in grid word order, letter in that word) of every gold egg.
    std::vector<std::pair<int, int>> eggIndexes;
    // The extra words found on this board (common words that are not its answers), in the
    // order found; each one counts once.
    std::vector<std::u16string> extraWords;

    bool operator==(const BoardState&) const = default;
};
