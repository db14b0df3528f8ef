#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A level prepared for play: its letter tiles cut out of the letters field.
struct WordBoard {
    // One tile of the letter board.
    struct WordTile {
        bool used = false;
        bool hasLetter = false;
        char16_t letter = 0;
        int region = 0;
        bool regionLocked = false;

        bool operator==(const WordTile&) const = default;
    };

    enum class BoardState { Processing = 0, DoneSuccess = 1, DoneFailed = 2, Restart = 3 };

    // -1 for the weekly puzzle.
    int categoryId = 0;
    std::string name;
    // The position in the category's level list; the puzzle id for the weekly puzzle.
    int levelIndex = 0;
    // Side of the square letter board.
    int size = 0;
    std::vector<std::u16string> words;
    std::vector<WordTile> wordTiles;
    BoardState boardState = BoardState::Processing;
    int puzzleDimension = 0;
    std::vector<std::string> puzzles;
    int randSeed = 0;
    std::int64_t restartTime = 0;

    // A board with the same ids and size and a copy of the first size x size tiles.
    // Throws std::out_of_range when the board has fewer tiles than that.
    WordBoard Copy() const;
};
