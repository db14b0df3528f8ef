/*
 * Makes the states of boards in play and keeps their found flags. Open files a state under its id,
 * and the marking methods then work on the active board, where foundWords[i] belongs to words[i].
 * MarkFound, AnyFoundBesides and MarkShownWords need an active board; AllFound copes without one.
 */
#include "session/BoardsInPlay.h"

#include <algorithm>

#include "data/BoardRules.h"
#include "data/Utilities.h"

BoardState BoardsInPlay::NewState(const WordBoard& wordBoard, bool createEgg) {
    BoardState state;
    state.categoryId = wordBoard.categoryId;
    state.levelIndex = wordBoard.levelIndex;
    state.wordBoardSize = wordBoard.size;
    state.words = wordBoard.words;
    state.puzzles = wordBoard.puzzles;
    state.puzzleDimension = wordBoard.puzzleDimension;
    state.nextHintIndex = 0;
    state.eggsShown = !createEgg;
    state.foundWords.assign(wordBoard.words.size(), false);
    state.tileLetters.reserve(wordBoard.wordTiles.size());
    for (const WordBoard::WordTile& tile : wordBoard.wordTiles) {
        // A tile without a letter keeps its place as 0, so positions still match wordTiles.
        state.tileLetters.push_back(tile.hasLetter ? tile.letter : u'\0');
    }
    state.version = 2;
    return state;
}

std::string BoardsInPlay::Open(const std::string& id, const WordBoard& wordBoard, bool createEgg) {
    // A board filed earlier is kept untouched, since replacing it would lose its progress.
    if (saved_.contains(id)) {
        return {};
    }
    BoardState state = NewState(wordBoard, createEgg);
    if (std::string fault = Utilities::FindBoardStateFault(state); !fault.empty()) {
        return fault;
    }
    saved_[id] = std::make_shared<BoardState>(std::move(state));
    return {};
}

void BoardsInPlay::MarkFound(const std::u16string& word) {
    for (std::size_t i = 0; i < active_->words.size(); ++i) {
        if (active_->words[i] == word) {
            // The loop goes on after a match, as the same word may stand in the list twice.
            active_->foundWords.at(i) = true;
        }
    }
}

bool BoardsInPlay::AnyFoundBesides(const std::u16string& word) const {
    for (std::size_t i = 0; i < active_->words.size(); ++i) {
        if (active_->words[i] != word && active_->foundWords.at(i)) {
            return true;
        }
    }
    return false;
}

bool BoardsInPlay::MarkShownWords() {
    const std::vector<std::size_t> shown = BoardRules::ShownOpenWords(*active_);
    for (std::size_t position : shown) {
        active_->foundWords.at(position) = true;
    }
    return !shown.empty();
}

bool BoardsInPlay::AllFound() const {
    // With an empty word list this is true, as all_of finds nothing unfound.
    return active_ && std::all_of(active_->foundWords.begin(), active_->foundWords.end(),
                                  [](bool found) { return found; });
}
