#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BoardState.h"
#include "platform/core/Ref.h"

class LetterTile;

// What the session needs of the word grid.
class IWordGrid {
public:
    virtual ~IWordGrid() = default;
    // Creates the grid's pool and lists; called once at start-up.
    virtual void Initialize() = 0;
    // Builds the grid of `boardState`.
    virtual void Setup(std::shared_ptr<BoardState> boardState) = 0;
    // Flies the tiles into the word's cells; `onFirstLetterArrived` runs once, when the first
    // letter lands.
    virtual void FoundWord(const std::u16string& word, const std::vector<Ref<LetterTile>>& tiles,
                           std::function<void()> onFirstLetterArrived) = 0;
    // Reveals the next hint letter starting at nextHintIndex (advanced in place); false when
    // every cell is shown already.
    virtual bool DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex,
                                 std::u16string& displayedWord) = 0;
};
