#pragma once

#include <string>

#include "data/BoardState.h"
#include "data/WordList.h"

// Extra words: common words of the language that a board spells beside its answers. Each
// board keeps the ones found on it; the count over every board of the language is kept here
// (and in the save file), and every PerReward-th extra word pays Reward gold.
class ExtraWords {
public:
    static constexpr int PerReward = 10;
    static constexpr int Reward = 10;
    enum class Verdict { None, New, AlreadyFound };

    // What `word`, released on `board` (nullptr: none in play) and not an open answer, is: a
    // new extra word, one found on it before, or neither (not on `language`'s word list,
    // shorter than WordList::MinLetters, or one of the board's answers).
    Verdict Check(const BoardState* board, const std::u16string& word, const std::string& language);
    // Files `word` with `board` and counts it; true when it earns the reward. The caller has
    // had Check answer New.
    bool Add(BoardState& board, const std::u16string& word);

    int Count() const { return count_; }
    // The count read from a save file or a fresh start (never below 0).
    void SetCount(int count);

private:
    int count_ = 0;
    // The word list of language_, read on the first release that needs it.
    WordList list_;
    std::string language_;
};
