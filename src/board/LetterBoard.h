#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BoardState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/IPointerUpHandler.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "session/ILetterBoard.h"

class LetterTile;
class SceneObject;
namespace ui {
class Canvas;
class GridLayoutGroup;
}  // namespace ui

// The square of letter tiles on which the player spells words. Presses, drags and releases
// of the pointer grow, shorten or cut a selection of neighbouring tiles; a release over a
// selection that spells an answer not yet found reports the word and clears the selection.
// The selection survives lifting the finger while it is the beginning of an answer still
// to find, so a word can be built over several presses; any other released selection goes at
// once, and a press on a free tile that cannot extend the selection starts a new one there.
// The component sits on an ancestor of the tiles, so that presses and drags that begin on
// the board reach it. Every pointer event comes through the event system: drags move the
// selection at once, while the press and the release of a frame are taken in Update.
class LetterBoard : public Component,
                    public ILetterBoard,
                    public ui::IPointerDownHandler,
                    public ui::IPointerUpHandler,
                    public ui::IBeginDragHandler,
                    public ui::IDragHandler {
public:
    using SelectedWordChangedHandler =
        std::function<void(const std::u16string& word, bool isCorrect)>;
    using BoardHandler = std::function<void()>;
    using ExtraWordHandler = std::function<void(
        const std::u16string& word, const std::vector<Ref<LetterTile>>& tiles, bool isNew)>;

    // --- set by the scene ---
    // Its scale factor converts canvas units into screen pixels.
    Ref<ui::Canvas> uiCanvas;
    // Places the tile holders.
    Ref<ui::GridLayoutGroup> letterTileContainer;
    // Side of a tile's touch square as a fraction of the tile's size on screen.
    float tileTouchOffset = 0.9f;
    // Gap between neighbouring tiles, canvas units.
    float tileSpacing = 20;

    // Raised when a selection is accepted as an answer: the word, the live selection (still
    // in its selected look; cleared right after the call) and whether every tile is found.
    std::vector<WordFoundHandler> OnWordFound;
    // Raised after every change of the selection: the selected letters and whether they
    // spell an answer not yet found.
    std::vector<SelectedWordChangedHandler> OnSelectedWordChanged;
    // Raised when a released selection spells an extra word (a common word that is not an
    // answer): the word, the selection (still selected; cleared right after the call when
    // new) and whether the board had not had it yet.
    std::vector<ExtraWordHandler> OnExtraWord;
    // Raised when a released selection spells an answer the player has found already.
    std::vector<std::function<void(const std::u16string& word)>> OnAlreadyFound;
    // Raised when a drag over the board begins.
    std::vector<BoardHandler> OnDragStarted;
    // Raised when a released selection was accepted as an answer, after OnWordFound and
    // once the selection is cleared.
    std::vector<BoardHandler> OnWordAccepted;

    LetterBoard();

    // ILetterBoard
    // Creates the board's lists; called once by the session at start-up.
    void Initialize() override;
    // Lays out the letters of `boardState` as tiles from the session's pool.
    void Setup(std::shared_ptr<BoardState> boardState) override;
    // Stops pointer input; with trySelected the pending selection is judged and cleared.
    void Lock(bool trySelected) override;
    void Unlock() override;
    void AddWordFoundListener(WordFoundHandler handler) override;

    // Returns the tiles to the pool and destroys their holders.
    void Reset();
    // Applies a pointer position (screen pixels) to the selection.
    void UpdateSelectedTiles(Vector2 position);
    // A press at a pointer position: as UpdateSelectedTiles, except that a free tile which
    // cannot extend the selection starts a new selection from that tile.
    void PressAt(Vector2 position);
    // Some answer not yet found starts with the selected letters and is longer.
    bool BeginsOpenAnswer() const;
    // The adjacency rule: any tile for an empty selection, else one of the eight neighbours
    // of the last selected tile (no wrapping between rows).
    bool CheckCanSelectTile(int tileIndex) const;
    // Grows the selection by `tile`.
    void AddSelectedLetter(LetterTile& tile);
    // Takes the last tile off the selection.
    void RemoveLetter();
    // The selection spells an answer that is not yet found (the first equal entry decides).
    bool CheckSelectedTiles() const;
    // Accepts or rejects the selection and clears it; nothing for an empty selection.
    void TrySelectWord();
    // Raises OnWordFound.
    void FoundWord(const std::u16string& word,
                   const std::vector<Ref<LetterTile>>& letterTilesForWord);
    // Every tile that exists is found (true for an empty board).
    bool FoundAllWords() const;
    // Clears the selection without judging it.
    void ClearTiles();
    // World position of tile `index`; throws std::out_of_range for a tile that does not
    // exist.
    Vector3 GetLetterPosition(int index) const;
    // Found flag of tile `index`; throws std::out_of_range for a tile that does not exist.
    bool IsWordFound(int index) const;
    // The first tile showing `letter`, or nullptr.
    LetterTile* GetLetterTile(char16_t letter) const;
    const std::vector<std::u16string>& GetCurrentWords() const { return currentWords_; }

    // Sets the play reminder to the first word of the board still to find, or clears it when
    // none is left. Throws std::runtime_error without a session, a board in play or a
    // current category.
    void RefreshReminder() const;

    // Dims the tiles that cannot be picked next; subscribed to OnSelectedWordChanged.
    void checkLetters(const std::u16string& s, bool b);

    // The touched tile at a screen position, or nullptr: the first tile in index order whose
    // touch square holds the point.
    LetterTile* TouchedTile(Vector2 position) const;

    // The pointer's handlers. A press or a release waits for this frame's Update; a drag
    // moves the selection with the pointer at once.
    void OnPointerDown(ui::PointerEventData& eventData) override;
    void OnPointerUp(ui::PointerEventData& eventData) override;
    void OnBeginDrag(ui::PointerEventData& eventData) override;
    void OnDrag(ui::PointerEventData& eventData) override;

    // --- state ---
    // The tiles in index order: row x n + column, rows from the top.
    const std::vector<Ref<LetterTile>>& letterTiles() const { return letterTiles_; }
    const std::vector<Ref<LetterTile>>& selectedLetterTiles() const { return selectedLetterTiles_; }
    const std::u16string& selectedWord() const { return selectedWord_; }
    int currentBoardSize() const { return currentBoardSize_; }
    float currentTileSize() const { return currentTileSize_; }
    bool locked() const { return locked_; }
    const std::vector<Ref<SceneObject>>& gridGameObjects() const { return gridGameObjects_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The press or release of this frame, handed over by the event system.
    struct PointerStep {
        enum class Kind { None, Press, Release };
        Kind kind = Kind::None;
        Vector2 position;
    };
    // A press: the selection before it is kept, then the press applies at its position.
    void Press(Vector2 position);
    // A release: an answer is taken, else the selection is cut back, taken as an extra word,
    // kept or refused.
    void Release(Vector2 position);
    void RaiseSelectedWordChanged(bool isCorrect);
    // The first index of currentWords equal to the selection, or -1.
    int SelectedWordIndex() const;
    bool IsWordOpen(int index) const;
    enum class ExtraResult { None, Taken, AlreadyInJar };
    // Hands an extra-word selection to OnExtraWord and, when the board had not had it yet,
    // clears it.
    ExtraResult TryExtraWord();
    // A release over a selection that is no answer to take: a word found before says so, the
    // beginning of an open answer stays, anything else is refused with a shake.
    void JudgeRelease(bool alreadyInJar);
    // Cuts the selection at the released tile when it was selected before this press.
    bool CutAtRelease(Vector2 position);
    void DeselectAll();
    void CutSelectionAt(const LetterTile& tile);
    static void Raise(const std::vector<BoardHandler>& handlers);

    std::vector<Ref<LetterTile>> letterTiles_;
    std::vector<Ref<LetterTile>> selectedLetterTiles_;
    std::vector<std::u16string> currentWords_;
    int currentBoardSize_ = 0;
    float currentTileSize_ = 0;
    std::u16string selectedWord_;
    std::vector<Ref<SceneObject>> gridGameObjects_;
    bool locked_ = false;
    std::vector<Ref<LetterTile>> prevSelectedLetterTiles_;
    PointerStep pending_;
};
