#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/BoardState.h"
#include "data/WordBoard.h"

// Every board in play of the current language, filed by board id, and the one being played
// now. A board's state is made when it is first started (or a weekly puzzle arrives), lives
// on in the save file while it is played and goes when it is completed or reset.
class BoardsInPlay {
public:
    using Boards = std::map<std::string, std::shared_ptr<BoardState>>;

    // A fresh board state for a level prepared for play.
    static BoardState NewState(const WordBoard& wordBoard, bool createEgg);

    Boards& Saved() { return saved_; }
    const Boards& Saved() const { return saved_; }
    // The board in play, or nullptr.
    const std::shared_ptr<BoardState>& Active() const { return active_; }
    void SetActive(std::shared_ptr<BoardState> state) { active_ = std::move(state); }

    // Files a fresh state of `wordBoard` under `id` unless a board is filed there already;
    // the fault that keeps the fresh one from being played refuses it ("" when filed or kept).
    std::string Open(const std::string& id, const WordBoard& wordBoard, bool createEgg);

    // Marks found every answer of the board in play that is `word`.
    void MarkFound(const std::u16string& word);
    // Whether an answer of the board in play other than `word` is found already.
    bool AnyFoundBesides(const std::u16string& word) const;
    // Marks found every open word of the board in play whose cells are all shown, whichever
    // way they were revealed; true when it marked one.
    bool MarkShownWords();
    // Whether every answer of the board in play is found (false without one).
    bool AllFound() const;

private:
    Boards saved_;
    std::shared_ptr<BoardState> active_;
};
