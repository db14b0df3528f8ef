#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/WordLetterTile.h"
#include "components/ObjectPool.h"
#include "data/BoardState.h"
#include "data/PuzzleEntry.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "session/IWordGrid.h"

class LetterBoard;
class LetterTile;
class RectTransform;
class SceneObject;
class Transform;

namespace ui {
class GridLayoutGroup;
}

// The answer words of the board in play as a small crossword: every word runs across or
// down a line of cells, crossing words share a cell, and a cell shows nothing until its
// letter is known. Found words fly in from the letter board; hints reveal one letter at a
// time, going round the words. The grid also picks the cells that get new gold eggs.
class WordGrid : public Component, public IWordGrid {
public:
    // One letter cell. A cell where two words cross stands in both words' lists.
    struct GridTile {
        Ref<SceneObject> gridTileObject;
        // The letter is shown: found, hinted, or covered by a flying copy.
        bool displayed = false;
        char16_t letter = 0;
    };
    using GridTileList = std::vector<std::shared_ptr<GridTile>>;
    // A cell picked for a new egg, with its [word index, letter index] in grid word order.
    using EggPick = std::pair<Ref<WordLetterTile>, std::array<int, 2>>;

    // --- set by the scene ---
    // Template of a letter cell.
    Prefab tilePrefab;
    // Parent of the flying letter copies.
    Ref<RectTransform> animationContainer;
    // The grid layout on this object; fixed column count.
    Ref<ui::GridLayoutGroup> gridLayout;
    Ref<LetterBoard> letterBoard;

    // Cells made when the grid starts.
    static constexpr int InitialCells = 10;
    // Gap between cells, canvas units.
    static constexpr float CellSpacing = 5;
    // Length of a letter's flight, milliseconds.
    static constexpr float FlightMilliseconds = 200;

    // IWordGrid
    // Creates the cell pool and the lists; called once by the session at start-up.
    void Initialize() override;
    // Builds the grid of `boardState`: cells, found words, hints and recorded eggs.
    void Setup(std::shared_ptr<BoardState> boardState) override;
    // Flies the tiles into the word's cells; `onFirstLetterArrived` runs once, when the
    // first letter lands (on the next frame when no letter can fly).
    void FoundWord(const std::u16string& word, const std::vector<Ref<LetterTile>>& letterTiles,
                   std::function<void()> onFirstLetterArrived) override;
    // Reveals the first hidden letter of the next word from nextHintIndex on (advanced in
    // place); false when every cell is shown.
    bool DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex,
                         std::u16string& displayedWord) override;

    // The extent (x columns, y rows) of a version-2 board: across words widen it, down words
    // lengthen it; -1 for a direction without words. Throws std::invalid_argument for an
    // entry that is not three numbers and std::out_of_range for one naming no word.
    static Vector2 getDimensions(const std::vector<std::string>& puzzles,
                                 const std::vector<std::u16string>& words, int dimension);
    // One letter's flight: the copy moves and scales onto the cell in 200 ms.
    void TransitionAnimateOver(RectTransform& letterTileRectT, RectTransform& wordTileRectT,
                               std::function<void()> onTweenFinished);
    // Returns every cell to the pool and removes copies and spacers; clears the letter
    // board's selection.
    void Reset();
    // The cells of `word`, with the letters that cover them, swell for a moment: the player
    // spelled a word found before. Nothing for a word not in the grid.
    void FlashWord(const std::u16string& word);
    bool Flashing() const { return flashLeft_ > 0; }
    static constexpr float FlashSeconds = 0.5f;
    // Up to `count` hidden cells of words not yet found, for new eggs, in the order picked.
    std::vector<EggPick> GetRandomWordLetterTile(int count);

    // --- state, for the game screen, tests and the state dump ---
    // The answer words in grid word order.
    const std::vector<std::u16string>& currentWords() const { return currentWords_; }
    // The cells of `word` in letter order; nullptr for a word not in the grid.
    const GridTileList* CellsOf(const std::u16string& word) const;
    // Every word with its cells, in grid word order.
    const std::vector<std::pair<std::u16string, GridTileList>>& allGridTiles() const {
        return allGridTiles_;
    }
    // The cells of the last Setup by grid position (row x columns + column); nullptr marks
    // a spacer.
    const std::vector<std::shared_ptr<GridTile>>& cells() const { return cells_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float tileSize() const { return tileSize_; }
    const std::vector<Ref<SceneObject>>& rowObjects() const { return rowObjects_; }
    const std::vector<Ref<SceneObject>>& letterTilesCopy() const { return letterTilesCopy_; }
    const std::shared_ptr<BoardState>& boardState() const { return boardState_; }

protected:
    void Update() override;

private:
    using Entry = PuzzleEntry;
    void EndFlash();
    static void Show(GridTile& cell, WordLetterTile::Look look);
    // The cell and its WordLetterTile know that the letter is shown.
    static void MarkDisplayed(GridTile& cell);
    // The cell of (word in grid order, letter), or nullptr with an error line.
    GridTile* CellAt(int wordIndex, int letterIndex, const char* what) const;
    static WordLetterTile* CellComponent(const GridTile& cell);
    // Gives a flying copy the cell's size, its letter scaled with it.
    static void FitCopyToCell(RectTransform& copy, Vector2 cellSize);
    // Runs `onLanded` on the next frame: for a word of which no letter can fly.
    void LandNextFrame(std::function<void()> onLanded);

    std::optional<ObjectPool> tilePool_;
    std::vector<std::u16string> currentWords_;
    std::vector<std::pair<std::u16string, GridTileList>> allGridTiles_;
    std::vector<std::shared_ptr<GridTile>> cells_;
    std::vector<Ref<SceneObject>> rowObjects_;
    float tileSize_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Ref<SceneObject>> letterTilesCopy_;
    std::shared_ptr<BoardState> boardState_;
    // What FlashWord swells, with the scale each returns to.
    std::vector<std::pair<Ref<Transform>, Vector3>> flashing_;
    float flashLeft_ = 0;
};
