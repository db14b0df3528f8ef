#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BoardState.h"
#include "platform/core/Ref.h"

class LetterTile;

// What the session needs of the letter board.
class ILetterBoard {
public:
    // The word, the selected tiles in order, and whether every word is now found.
    using WordFoundHandler = std::function<void(
        const std::u16string& word, const std::vector<Ref<LetterTile>>& tiles, bool foundAllWords)>;

    virtual ~ILetterBoard() = default;
    // Creates the board's lists; called once at start-up.
    virtual void Initialize() = 0;
    // Lays out the tiles of `boardState`.
    virtual void Setup(std::shared_ptr<BoardState> boardState) = 0;
    // Stops taking input; with trySelected the current selection is tried as a word.
    virtual void Lock(bool trySelected) = 0;
    virtual void Unlock() = 0;
    // Subscribes to the board's OnWordFound event.
    virtual void AddWordFoundListener(WordFoundHandler handler) = 0;
};
