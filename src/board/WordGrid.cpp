/*
 * Lays a board's words out as cells, tracks which letters are showing and flies found letters into
 * place. Setup makes one GridTile for each lettered cell and lists them word by word; crossing
 * words share the tile, so a letter shown for one counts as shown for the other in hints and egg
 * picks. Initialize comes before Setup, since its pool supplies the cells, and Setup begins with
 * Reset, which clears the previous board. Word indices passed in and out refer to currentWords_,
 * the words in the order laid out, not to the board's own list.
 */
#include "board/WordGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/WordLetterTile.h"
#include "components/Tween.h"
#include "data/BoardRules.h"
#include "data/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"

namespace {

// The layer of user-interface objects.
constexpr int UiLayer = 5;

}  // namespace

void WordGrid::Initialize() {
    // Without this pool Setup has no tiles to take and fills the whole grid with spacers.
    tilePool_.emplace(tilePrefab, InitialCells, transform());
    allGridTiles_.clear();
    currentWords_.clear();
    rowObjects_.clear();
    letterTilesCopy_.clear();
}

// Columns are measured by across words only and rows by down words only, from start indices that
// run through the full square. With dimension 5, an across word of 3 letters from 6 ends in column
// 8 % 5 = 3 and needs 4 columns; a down word of 4 letters from 1 ends in row 16 / 5 = 3 and needs
// 4 rows. A side that no word measures stays -1, which the caller must handle.
Vector2 WordGrid::getDimensions(const std::vector<std::string>& puzzles,
                                const std::vector<std::u16string>& words, int dimension) {
    int columns = -1;
    int rows = -1;
    if (dimension <= 0) {
        throw std::invalid_argument("puzzle dimension " + std::to_string(dimension));
    }
    for (const std::string& text : puzzles) {
        const Entry e = BoardRules::ParsePuzzleEntry(text);
        if (e.word < 1 || static_cast<std::size_t>(e.word) > words.size()) {
            throw std::out_of_range("Puzzle entry \"" + text + "\" names word " +
                                    std::to_string(e.word) + " of " + std::to_string(words.size()));
        }
        const int length = static_cast<int>(words[static_cast<std::size_t>(e.word - 1)].size());
        for (int k = 0; k < length; ++k) {
            if (e.direction == PuzzleEntry::Down) {
                rows = std::max(rows, (e.start + k * dimension) / dimension + 1);
            } else if (e.direction == PuzzleEntry::Across) {
                columns = std::max(columns, (e.start + k) % dimension + 1);
            }
        }
    }
    return {static_cast<float>(columns), static_cast<float>(rows)};
}

void WordGrid::Show(GridTile& cell, WordLetterTile::Look look) {
    if (WordLetterTile* component = CellComponent(cell)) {
        component->SetLetterText(Utf::ToUtf8(std::u16string(1, cell.letter)));
        component->SetLook(look);
    }
    // The flag is set even for a cell without a component; otherwise DisplayNextHint would pick
    // the same cell each time.
    MarkDisplayed(cell);
}

void WordGrid::MarkDisplayed(GridTile& cell) {
    cell.displayed = true;
    if (WordLetterTile* component = CellComponent(cell)) {
        component->SetLetterShown(true);
    }
}

WordLetterTile* WordGrid::CellComponent(const GridTile& cell) {
    SceneObject* object = cell.gridTileObject.get();
    return object != nullptr ? object->GetComponent<WordLetterTile>() : nullptr;
}

// Gives the first match, so a word laid out twice resolves to its first cells. The pointer leads
// into allGridTiles_ and must not be kept past the next Reset.
const WordGrid::GridTileList* WordGrid::CellsOf(const std::u16string& word) const {
    for (const auto& [w, list] : allGridTiles_) {
        if (w == word) {
            return &list;
        }
    }
    return nullptr;
}

// The indices can come from a stored board, so both are checked, and a bad pair gives a log line
// and null, not a read past the end. The last argument only names the pair in the log.
WordGrid::GridTile* WordGrid::CellAt(int wordIndex, int letterIndex, const char* what) const {
    if (wordIndex >= 0 && static_cast<std::size_t>(wordIndex) < currentWords_.size()) {
        const GridTileList* list = CellsOf(currentWords_[static_cast<std::size_t>(wordIndex)]);
        if (list != nullptr && letterIndex >= 0 &&
            static_cast<std::size_t>(letterIndex) < list->size()) {
            return (*list)[static_cast<std::size_t>(letterIndex)].get();
        }
    }
    Log::Error(std::string("[WordGrid] The ") + what + " " + std::to_string(wordIndex) + "," +
               std::to_string(letterIndex) + " names no cell of the grid.");
    return nullptr;
}

void WordGrid::Setup(std::shared_ptr<BoardState> state) {
    Reset();
    boardState_ = std::move(state);
    // Zeroed ahead of the early returns, so that a board that cannot be shown does not leave the
    // last one's size behind.
    columns_ = 0;
    rows_ = 0;
    if (!boardState_) {
        Log::Error("[WordGrid] Setup without a board state.");
        return;
    }
    const BoardState& board = *boardState_;
    // The entries the grid cannot lay out are logged and left out.
    const std::vector<Entry> entries = BoardRules::GridEntries(board, [](const std::string& why) {
        Log::Error("[WordGrid] " + why + "; it is left out.");
    });
    const int dim = board.puzzleDimension;

    int cols = dim;
    int rows = dim;
    if (board.version == 2) {
        std::vector<std::string> valid;
        for (const Entry& e : entries) {
            valid.push_back(std::to_string(e.start) + ";" + std::to_string(e.word) + ";" +
                            std::to_string(e.direction));
        }
        const Vector2 extent = dim > 0 ? getDimensions(valid, board.words, dim) : Vector2{-1, -1};
        cols = static_cast<int>(extent.x);
        rows = static_cast<int>(extent.y);
        if (cols < 1 || rows < 1) {
            Log::Error(
                "[WordGrid] A version-2 board needs an across and a down word; it is laid "
                "out on its full square.");
            cols = dim;
            rows = dim;
        }
    }
    if (cols < 1 || rows < 1 || cols > Utilities::MaxBoardSide || rows > Utilities::MaxBoardSide) {
        Log::Error("[WordGrid] A grid of " + std::to_string(cols) + "x" + std::to_string(rows) +
                   " cells cannot be shown.");
        return;
    }
    columns_ = cols;
    rows_ = rows;

    if (ui::GridLayoutGroup* layout = gridLayout.get()) {
        layout->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(cols);
        layout->SetSpacing({CellSpacing, CellSpacing});
    }
    const Rect area =
        gameObject().rectTransform() != nullptr ? gameObject().rectTransform()->rect() : Rect{};
    // The square tile takes the smaller of two fits. Were the spacing 4, 4 rows in a height of 300
    // would give (300 - 12) / 4 = 72 and 5 columns in a width of 400 would give (400 - 16) / 5 =
    // 76.8, so 72 would be used.
    tileSize_ =
        (area.height - CellSpacing * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    const float byWidth =
        (area.width - CellSpacing * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    if (byWidth < tileSize_) {
        tileSize_ = byWidth;
    }
    if (ui::GridLayoutGroup* layout = gridLayout.get()) {
        layout->SetCellSize({tileSize_, tileSize_});
    }

    // Letters by grid cell, and each word's cells in letter order.
    const std::size_t cellCount = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    std::vector<std::optional<char16_t>> letters(cellCount);
    std::vector<std::pair<std::u16string, std::vector<std::size_t>>> wordCells;
    for (const Entry& e : entries) {
        // The start counts cells of the full square, while the cell number below counts cells of
        // the grid as laid out. With a square of 5 and 4 columns, start 6 is column 1 of row 1,
        // which is cell 1 * 4 + 1 = 5.
        const int col0 = e.start % dim;
        const int row0 = e.start / dim;
        const std::u16string& word = board.words[static_cast<std::size_t>(e.word - 1)];
        std::vector<std::size_t> indices;
        if (e.direction == PuzzleEntry::Down || e.direction == PuzzleEntry::Across) {
            for (int k = 0; k < static_cast<int>(word.size()); ++k) {
                const int col = col0 + (e.direction == PuzzleEntry::Across ? k : 0);
                const int row = row0 + (e.direction == PuzzleEntry::Down ? k : 0);
                // The first letter outside ends the word. Going on would let an across word run
                // into the next row, since the cell number is row * cols + col.
                if (col >= cols || row >= rows) {
                    Log::Error("[WordGrid] The word \"" + Utf::ToUtf8(word) +
                               "\" runs out of the grid; its letters from " + std::to_string(k) +
                               " on are not shown.");
                    break;
                }
                const auto cell = static_cast<std::size_t>(row * cols + col);
                letters[cell] = word[static_cast<std::size_t>(k)];
                indices.push_back(cell);
            }
        }
        // Added even when the word got no cells, so that word indices keep in step with the
        // entries; stored hints and eggs depend on that.
        currentWords_.push_back(word);
        wordCells.emplace_back(word, std::move(indices));
    }

    cells_.assign(cellCount, nullptr);
    for (std::size_t c = 0; c < cellCount; ++c) {
        if (letters[c].has_value() && tilePool_) {
            SceneObject& object = tilePool_->GetObject();
            if (WordLetterTile* component = object.GetComponent<WordLetterTile>()) {
                component->Reset(tileSize_);
            }
            object.transform().SetParent(&transform(), true);
            object.transform().SetSiblingIndex(static_cast<int>(c));
            object.transform().SetLocalScale({1, 1, 1});
            object.SetActive(true);
            auto cell = std::make_shared<GridTile>();
            cell->gridTileObject = &object;
            cell->letter = *letters[c];
            cells_[c] = std::move(cell);
        } else {
            // A blank cell gets an empty object so that sibling index and cell number stay equal.
            // Without it the layout would move every later cell one place forward.
            Ref<SceneObject> spacer = engine().CreateObject("word_space", &transform(), true);
            spacer->transform().SetLocalScale({1, 1, 1});
            spacer->layer = UiLayer;
            spacer->transform().SetSiblingIndex(static_cast<int>(c));
            rowObjects_.push_back(spacer);
        }
    }
    for (auto& [word, indices] : wordCells) {
        GridTileList list;
        for (std::size_t c : indices) {
            if (cells_[c]) {
                list.push_back(cells_[c]);
            }
        }
        allGridTiles_.emplace_back(word, std::move(list));
    }

    // Found words come first, then hints, then eggs: the egg loop goes by the displayed flags that
    // the other two set, so no egg is put on a letter already showing.
    for (std::size_t i = 0; i < board.words.size() && i < board.foundWords.size(); ++i) {
        if (!board.foundWords[i]) {
            continue;
        }
        if (const GridTileList* list = CellsOf(board.words[i])) {
            for (const auto& cell : *list) {
                Show(*cell, WordLetterTile::Look::Found);
            }
        }
    }
    for (const auto& [wordIndex, letterIndex] : board.hintLettersShown) {
        if (GridTile* cell = CellAt(wordIndex, letterIndex, "hint letter")) {
            Show(*cell, WordLetterTile::Look::Hinted);
        }
    }
    for (const auto& [wordIndex, letterIndex] : board.eggIndexes) {
        GridTile* cell = CellAt(wordIndex, letterIndex, "egg");
        if (cell != nullptr && !cell->displayed) {
            if (WordLetterTile* component = CellComponent(*cell)) {
                component->AddGoldEgg();
            }
        }
    }
    // Cell positions are read (letter flights, egg flights) before the next frame lays out.
    if (ui::GridLayoutGroup* layout = gridLayout.get()) {
        layout->SetLayout();
    }
}

// Each cell goes one of two ways: with a tile, its letter flies in as a copy; without one, it is
// shown in place. The callback is handed on once, to the first copy that sets off, or to
// LandNextFrame if none does.
void WordGrid::FoundWord(const std::u16string& word,
                         const std::vector<Ref<LetterTile>>& letterTiles,
                         std::function<void()> onFirstLetterArrived) {
    const GridTileList* list = CellsOf(word);
    if (list == nullptr) {
        Log::Error("There is no word \"" + Utf::ToUtf8(word) +
                   "\" on the WordGrid. Hidding the GameTiles.");
        // Nothing will land, so the session must not wait for a landing.
        LandNextFrame(std::move(onFirstLetterArrived));
        return;
    }
    // A word found without tiles (a script's find) shows its letters in place at once.
    if (!letterTiles.empty() && letterTiles.size() != list->size()) {
        Log::Error("[WordGrid] " + std::to_string(letterTiles.size()) + " tiles for the " +
                   std::to_string(list->size()) + " cells of \"" + Utf::ToUtf8(word) +
                   "\"; only the letters with a cell fly.");
    }
    bool callbackGiven = false;
    for (std::size_t k = 0; k < list->size(); ++k) {
        GridTile& cell = *(*list)[k];
        if (k >= letterTiles.size()) {
            Show(cell, WordLetterTile::Look::Found);
            if (WordLetterTile* component = CellComponent(cell)) {
                component->OpenEgg();
            }
            continue;
        }
        // Marked at the start of the flight, not at the landing, so that a hint asked for in
        // between does not pick this letter.
        MarkDisplayed(cell);
        SceneObject* cellObject = cell.gridTileObject.get();
        LetterTile* tile = letterTiles[k].get();
        if (cellObject != nullptr && tile != nullptr && cellObject->rectTransform() != nullptr) {
            try {
                RectTransform& copy = tile->Copy();
                letterTilesCopy_.emplace_back(&copy.gameObject());
                // Fitted before the flight, because TransitionAnimateOver works out its target
                // scale from the copy's new size.
                FitCopyToCell(copy, cellObject->rectTransform()->sizeDelta());
                // The callback is copied, not moved, and callbackGiven is set only after this call
                // returns. If a copy throws, the next letter or the fallback after the loop still
                // has the callback to give.
                TransitionAnimateOver(copy, *cellObject->rectTransform(),
                                      callbackGiven ? nullptr : onFirstLetterArrived);
                callbackGiven = true;
            } catch (const std::exception& e) {
                Log::Error(std::string("WordGrid.FoundWord Exception : ") + e.what());
            }
        }
        if (WordLetterTile* component = CellComponent(cell)) {
            component->OpenEgg();
        }
    }
    if (!callbackGiven) {
        LandNextFrame(std::move(onFirstLetterArrived));
    }
}

void WordGrid::FitCopyToCell(RectTransform& copy, Vector2 cellSize) {
    const Rect before = copy.rect();
    copy.SetSizeDelta(cellSize);
    const Rect after = copy.rect();
    // The letter keeps its share of the tile: the board's font would overflow a small cell
    // and run into the next letter.
    LetterTile* tile = copy.gameObject().GetComponent<LetterTile>();
    ui::Text* label = tile != nullptr ? tile->LetterText() : nullptr;
    if (label == nullptr || !(before.width > 0) || !(before.height > 0)) {
        return;
    }
    // The tighter side decides: a 100 by 100 tile fitted to 60 by 50 gives 0.5, and a font size of
    // 48 becomes 24. After rounding the size is held at 1 or more.
    const float ratio = std::min(after.width / before.width, after.height / before.height);
    if (ratio > 0 && std::isfinite(ratio)) {
        label->SetFontSize(std::max(
            1, static_cast<int>(std::lround(static_cast<float>(label->fontSize()) * ratio))));
    }
}

void WordGrid::LandNextFrame(std::function<void()> onLanded) {
    if (!onLanded) {
        return;
    }
    // Landing at once would finish the board while the letter board is still inside its
    // OnWordFound event, judging and clearing the selection a second time.
    if (!gameObject().activeInHierarchy()) {
        onLanded();
        return;
    }
    // The callback is a parameter and not a capture, so it is stored in the routine's own frame.
    // The lambda object is gone by the time the routine resumes, and a capture would be gone with
    // it.
    StartRoutine([](std::function<void()> callback) -> Routine {
        co_await NextFrame{};
        callback();
    }(std::move(onLanded)));
}

void WordGrid::TransitionAnimateOver(RectTransform& letterTileRectT, RectTransform& wordTileRectT,
                                     std::function<void()> onTweenFinished) {
    if (RectTransform* container = animationContainer.get()) {
        letterTileRectT.SetParent(container, true);
    }
    const Rect own = letterTileRectT.rect();
    // The scale that brings the copy's own size to the cell size: a copy 144 wide over cells of 72
    // goes to 0.5, one already fitted goes to 1. A copy without width or height gets 1, as there
    // is nothing to divide by.
    const float sx = own.width > 0 ? tileSize_ / own.width : 1.0f;
    const float sy = own.height > 0 ? tileSize_ / own.height : 1.0f;
    const Vector3 from = letterTileRectT.position();
    const Vector3 to = wordTileRectT.position();
    Tween::ScaleX(letterTileRectT, TweenStyle::EaseOut, letterTileRectT.localScale().x, sx,
                  FlightMilliseconds, LoopType::None);
    Tween::ScaleY(letterTileRectT, TweenStyle::EaseOut, letterTileRectT.localScale().y, sy,
                  FlightMilliseconds, LoopType::None);
    Tween::PositionX(letterTileRectT, TweenStyle::EaseOut, from.x, to.x, FlightMilliseconds, false,
                     LoopType::None);
    Tween* vertical = Tween::PositionY(letterTileRectT, TweenStyle::EaseOut, from.y, to.y,
                                       FlightMilliseconds, false, LoopType::None);
    // The four tweens last equally long, so the end of this one stands for the end of the whole
    // flight.
    if (onTweenFinished && vertical != nullptr) {
        vertical->SetFinishCallback([callback = std::move(onTweenFinished)](
                                        SceneObject&, const Tween::Bundle&) { callback(); },
                                    {});
    }
}

// Starts at the stored word, goes round the words once and shows the first hidden letter it meets.
// The index left behind is that of the following word, so successive hints move from word to word:
// with 3 words, a hint in word 2 leaves 0. When no letter is hidden, the result is false and
// nextHintIndex keeps its value.
bool WordGrid::DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex,
                               std::u16string& displayedWord) {
    const int n = static_cast<int>(currentWords_.size());
    // Reduced first, so that no stored index can overflow the walk.
    const int first = n > 0 ? ((nextHintIndex % n) + n) % n : 0;
    // The starting word is in range even for a negative index: with 5 words, -1 becomes 4 and 7
    // becomes 2. An empty grid skips the loop.
    for (int i = 0; i < n; ++i) {
        const int w = (first + i) % n;
        const std::u16string& word = currentWords_[static_cast<std::size_t>(w)];
        const GridTileList* list = CellsOf(word);
        if (list == nullptr) {
            continue;
        }
        for (std::size_t j = 0; j < list->size(); ++j) {
            GridTile& cell = *(*list)[j];
            if (cell.displayed) {
                continue;
            }
            if (WordLetterTile* component = CellComponent(cell)) {
                component->OpenEgg();
            }
            Show(cell, WordLetterTile::Look::Hinted);
            nextHintIndex = (w + 1) % n;
            wordIndex = w;
            letterIndex = static_cast<int>(j);
            displayedWord = word;
            return true;
        }
    }
    displayedWord.clear();
    wordIndex = -1;
    letterIndex = -1;
    return false;
}

void WordGrid::FlashWord(const std::u16string& word) {
    const GridTileList* cells = CellsOf(word);
    if (cells == nullptr) {
        return;
    }
    // Must come before the scales are read: a word flashed again in mid-swell would otherwise have
    // its swollen scale recorded as the one to return to.
    EndFlash();
    for (const std::shared_ptr<GridTile>& cell : *cells) {
        if (!cell || !cell->gridTileObject) {
            continue;
        }
        Transform& t = cell->gridTileObject->transform();
        flashing_.emplace_back(Ref<Transform>(t), t.localScale());
        // A found word's letters are the copies that flew in and stay over the cells.
        const Vector3 at = t.position();
        for (const Ref<SceneObject>& copy : letterTilesCopy_) {
            if (copy) {
                Transform& c = copy->transform();
                const Vector3 p = c.position();
                // A copy is matched to its cell by place, within 1 unit on both axes, so copies
                // still far off in flight are passed over.
                if (std::abs(p.x - at.x) < 1 && std::abs(p.y - at.y) < 1) {
                    flashing_.emplace_back(Ref<Transform>(c), c.localScale());
                }
            }
        }
    }
    flashLeft_ = FlashSeconds;
}

void WordGrid::EndFlash() {
    for (const auto& [ref, scale] : flashing_) {
        if (Transform* t = ref.get()) {
            t->SetLocalScale(scale);
        }
    }
    flashing_.clear();
    flashLeft_ = 0;
}

void WordGrid::Update() {
    if (flashLeft_ <= 0) {
        return;
    }
    flashLeft_ -= engine().time().deltaTime;
    if (flashLeft_ <= 0) {
        EndFlash();
        return;
    }
    const float t = 1.0f - flashLeft_ / FlashSeconds;
    // One full sine wave, damped to half by the end: a quarter of the way in, the factor is 1 +
    // 0.22 * 0.875 = 1.19, halfway it is 1, and at three quarters 1 - 0.22 * 0.625 = 0.86. It is
    // applied to the stored scale, so no error builds up over the frames.
    const float swell = 1.0f + 0.22f * std::sin(t * 2 * 3.14159265f) * (1.0f - t * 0.5f);
    for (const auto& [ref, scale] : flashing_) {
        if (Transform* tr = ref.get()) {
            tr->SetLocalScale({scale.x * std::abs(swell), scale.y * std::abs(swell), scale.z});
        }
    }
}

void WordGrid::Reset() {
    // The stored scales go back before the tiles are put aside and the copies destroyed.
    EndFlash();
    for (const auto& [word, list] : allGridTiles_) {
        for (const auto& cell : list) {
            if (SceneObject* object = cell->gridTileObject.get()) {
                object->SetActive(false);
                object->transform().SetParent(&transform(), true);
            }
        }
    }
    for (const Ref<SceneObject>& spacer : rowObjects_) {
        Object::Destroy(spacer.get());
    }
    rowObjects_.clear();
    for (const Ref<SceneObject>& copy : letterTilesCopy_) {
        Object::Destroy(copy.get());
    }
    letterTilesCopy_.clear();
    allGridTiles_.clear();
    currentWords_.clear();
    cells_.clear();
    if (LetterBoard* board = letterBoard.get()) {
        board->ClearTiles();
    }
}

// Draws from the hidden letters of words not yet found. A cell where two such words cross is
// offered once, under the first of them, so no cell can be picked for two eggs.
std::vector<WordGrid::EggPick> WordGrid::GetRandomWordLetterTile(int count) {
    std::vector<EggPick> candidates;
    std::vector<const GridTile*> taken;
    if (boardState_) {
        const BoardState& board = *boardState_;
        for (std::size_t i = 0; i < board.words.size() && i < board.foundWords.size(); ++i) {
            if (board.foundWords[i]) {
                continue;
            }
            const auto at = std::find(currentWords_.begin(), currentWords_.end(), board.words[i]);
            const GridTileList* list = CellsOf(board.words[i]);
            if (at == currentWords_.end() || list == nullptr) {
                continue;
            }
            // The index is taken in currentWords_ and not from the loop, because Setup reads eggs
            // back through CellAt. The two lists differ when an entry was left out or stands in
            // another order.
            const int wordIndex = static_cast<int>(at - currentWords_.begin());
            for (std::size_t j = 0; j < list->size(); ++j) {
                const GridTile* cell = (*list)[j].get();
                if (cell->displayed || std::find(taken.begin(), taken.end(), cell) != taken.end()) {
                    continue;
                }
                WordLetterTile* component = CellComponent(*cell);
                if (component == nullptr) {
                    continue;
                }
                taken.push_back(cell);
                candidates.emplace_back(component,
                                        std::array<int, 2>{wordIndex, static_cast<int>(j)});
            }
        }
    }
    std::vector<EggPick> result;
    // A count below 1 is caught before the cast, which would turn -1 into a huge number. Asking
    // for more than there is gives what there is: 3 wanted from 2 candidates gives 2.
    const std::size_t picks =
        count < 1 ? 0 : std::min(static_cast<std::size_t>(count), candidates.size());
    for (std::size_t p = 0; p < picks; ++p) {
        // Over every remaining candidate: the last one can be drawn too.
        const std::size_t r = engine().random().Index(candidates.size());
        result.push_back(candidates[r]);
        // Taken out after each draw, so the same cell cannot come up twice.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(r));
    }
    return result;
}
