/*
 * Tests a level line by loading it as a board, copying that into a fresh board state and returning
 * the fault found there.
 */
#include "server/LevelLineValidator.h"

#include <exception>

#include "data/BoardState.h"
#include "data/Utilities.h"

LevelLineValidator::LevelLineValidator(std::string_view line) : line_(line) {}

std::string LevelLineValidator::Fault() {
    if (line_.empty()) {
        return "empty level line";
    }
    try {
        // The validator is itself the source the loader reads, so the line comes back through
        // WeeklyLevel.
        const std::optional<WordBoard> board = Utilities::LoadWordBoard(*this, -1, 1);
        if (!board) {
            return "level line gives no board";
        }
        // The board state the game makes for a weekly puzzle: no eggs, grid version 2.
        BoardState state;
        state.categoryId = board->categoryId;
        state.levelIndex = board->levelIndex;
        state.wordBoardSize = board->size;
        state.words = board->words;
        state.puzzles = board->puzzles;
        state.puzzleDimension = board->puzzleDimension;
        state.eggsShown = true;
        state.foundWords.assign(board->words.size(), false);
        for (const WordBoard::WordTile& tile : board->wordTiles) {
            // A letterless tile still takes an entry, which keeps one per tile.
            state.tileLetters.push_back(tile.hasLetter ? tile.letter : u'\0');
        }
        state.version = 2;
        return Utilities::FindBoardStateFault(state);
    } catch (const std::exception& e) {
        // A loader that throws yields a fault text, not an exception for the caller.
        return e.what();
    }
}
