/*
 * Turns pointer events into a path of neighbouring tiles and judges the word it spells when the
 * pointer lifts. Setup fills a grid with pooled tiles; a press or release is parked in pending_
 * until Update applies it, while drags change the selection immediately. selectedLetterTiles_ and
 * selectedWord_ grow and shrink in step, and each change is announced through
 * RaiseSelectedWordChanged, to which the board itself listens to dim tiles out of reach. A release
 * tries, in order, an open answer, a cut, an extra word and finally a refusal. Whether an answer
 * is open is read from the session's active board state, under the same index as currentWords_.
 */
#include "board/LetterBoard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "board/LetterTile.h"
#include "components/ObjectPool.h"
#include "data/BoardRules.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "session/GameManager.h"
#include "session/Session.h"

LetterBoard::LetterBoard() {
    // Subscribed at construction, so the dimming is refreshed before handlers added later run. The
    // captured pointer ties the handler to this very object.
    OnSelectedWordChanged.push_back(
        [this](const std::u16string& s, bool b) { checkLetters(s, b); });
}

void LetterBoard::Initialize() {
    letterTiles_.clear();
    selectedLetterTiles_.clear();
    currentWords_.clear();
    gridGameObjects_.clear();
}

void LetterBoard::AddWordFoundListener(WordFoundHandler handler) {
    OnWordFound.push_back(std::move(handler));
}

void LetterBoard::Setup(std::shared_ptr<BoardState> boardState) {
    // Reset walks letterTiles_ to hand back the old tiles, so it has to run before the list is
    // emptied. Clearing first would leave those tiles parented to holders that Reset destroys.
    Reset();
    letterTiles_.clear();
    selectedLetterTiles_.clear();
    if (!boardState) {
        Log::Error("[LetterBoard] Setup without a board state.");
        return;
    }
    const int n = boardState->wordBoardSize;
    currentBoardSize_ = n;
    // The order is kept because index i here must match foundWords[i] in the board state.
    for (const std::u16string& word : boardState->words) {
        currentWords_.push_back(word);
    }
    // Guards the divisions by n below. The words are already copied at this point, so
    // GetCurrentWords answers even though the board has no tiles.
    if (n <= 0) {
        Log::Error("[LetterBoard] Board side " + std::to_string(n) + " has no tiles.");
        currentTileSize_ = 0;
        return;
    }

    ui::GridLayoutGroup* container = letterTileContainer.get();
    RectTransform* containerRect =
        container != nullptr ? container->gameObject().rectTransform() : nullptr;
    if (containerRect == nullptr) {
        Log::Error("[LetterBoard] No tile container to lay the board out in.");
        return;
    }
    const Rect area = containerRect->rect();
    // A row of n tiles has n - 1 gaps. With an area of 1000 by 1200, n = 5 and a spacing of 20,
    // gaps is 80, w is 184 and h is 224; the smaller, 184, becomes the side, so the square fits
    // both ways.
    const float gaps = tileSpacing * static_cast<float>(n - 1);
    const float w = (area.width - gaps) / static_cast<float>(n);
    const float h = (area.height - gaps) / static_cast<float>(n);
    currentTileSize_ = std::min(w, h);
    container->SetCellSize({currentTileSize_, currentTileSize_});
    container->SetSpacing({tileSpacing, tileSpacing});
    // With the columns fixed at n, the order in which the holders are created decides the cell
    // each tile lands in, so creation has to follow index order.
    container->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    container->SetConstraintCount(n);

    GameManager* session = Session::Current();
    ObjectPool* pool = session != nullptr ? session->LetterTilePool() : nullptr;
    if (pool == nullptr) {
        Log::Error("[LetterBoard] There is no letter-tile pool to take tiles from.");
        return;
    }
    // Widened before multiplying, so the product is not formed in int; n is positive here, so the
    // casts cannot wrap.
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (boardState->tileLetters.size() < count) {
        Log::Error("[LetterBoard] " + std::to_string(boardState->tileLetters.size()) +
                   " letters for a board of side " + std::to_string(n) +
                   "; only those tiles are shown.");
    }
    // Stops at the shorter of board and letters: side 4 with 14 letters builds tiles 0 to 13, and
    // letters beyond n x n are ignored.
    for (std::size_t index = 0; index < count && index < boardState->tileLetters.size(); ++index) {
        // The grid places the holder, not the tile, so a tile can move inside its cell, as it does
        // when shaking, without disturbing the layout.
        Ref<SceneObject> holder = engine().CreateObject("grid_object", containerRect, true);
        gridGameObjects_.push_back(holder);

        SceneObject& object = pool->GetObject();
        LetterTile* tile = object.GetComponent<LetterTile>();
        if (tile == nullptr) {
            Log::Error("[LetterBoard] The letter-tile template has no LetterTile.");
            object.SetActive(false);
            return;
        }
        // A reused tile may still carry the half alpha that checkLetters gave it on an earlier
        // board.
        if (auto* group = object.GetComponent<ui::CanvasGroup>()) {
            group->SetAlpha(1.0f);
        }
        object.SetName("tile_" + std::to_string(index));
        tile->SetTileIndex(static_cast<int>(index));
        tile->SetLetter(boardState->tileLetters[index]);
        object.transform().SetParent(&holder->transform(), false);
        object.transform().SetLocalPosition({0, 0, 0});
        object.SetActive(true);
        // The template may have any design size; it is scaled to the cell.
        const RectTransform* rect = object.rectTransform();
        // A template 100 wide in a cell of 184 gets a scale of 1.84. Without a usable width the
        // scale stays 1 instead of dividing by zero.
        const float width = rect != nullptr ? rect->rect().width : 0;
        const float s = width > 0 ? currentTileSize_ / width : 1.0f;
        object.transform().SetLocalScale({s, s, 1});
        // Each completed pass appends one tile, so a tile's index is also its place in this list;
        // GetLetterPosition and IsWordFound rely on that.
        letterTiles_.emplace_back(tile);
    }
    // Tile positions are read (touch test, tutorial hand) before the next frame lays out.
    container->SetLayout();
}

// Leaves letterTiles_ filled; Setup empties it once this returns.
void LetterBoard::Reset() {
    for (const Ref<LetterTile>& ref : letterTiles_) {
        LetterTile* tile = ref.get();
        if (tile == nullptr) {
            continue;
        }
        tile->SetSelected(false);
        tile->SetFound(false);
        tile->gameObject().SetActive(false);
        // Moved out of its holder before the loop below destroys that holder, so the tile outlives
        // it and can be used again.
        tile->transform().SetParent(&transform(), false);
    }
    for (const Ref<SceneObject>& holder : gridGameObjects_) {
        Object::Destroy(holder.get());
    }
    gridGameObjects_.clear();
    currentWords_.clear();
}

void LetterBoard::Lock(bool trySelected) {
    // Set before judging, so handlers that run during TrySelectWord already see a locked board.
    // TrySelectWord does not test the lock itself.
    locked_ = true;
    if (trySelected) {
        TrySelectWord();
    }
}

void LetterBoard::Unlock() {
    locked_ = false;
}

LetterTile* LetterBoard::TouchedTile(Vector2 p) const {
    const float scale = uiCanvas ? uiCanvas->scaleFactor() : 1.0f;
    // Half the touch square in screen pixels: a side of 184 at scale 0.5 with a fraction of 0.9
    // gives 184 x 0.5 x 0.9 x 0.5 = 41.4. A fraction below 1 leaves untouchable strips between
    // tiles, which gives diagonal drags room to pass.
    const float half = currentTileSize_ * scale * tileTouchOffset * 0.5f;
    for (const Ref<LetterTile>& ref : letterTiles_) {
        LetterTile* tile = ref.get();
        if (tile == nullptr) {
            continue;
        }
        // The world position is compared directly with pointer pixels, so this holds only where
        // the canvas's world units are screen pixels. The comparisons are strict: a point exactly
        // on the edge misses.
        const Vector3 c = tile->transform().position();
        if (c.y - half < p.y && p.y < c.y + half && c.x - half < p.x && p.x < c.x + half) {
            return tile;
        }
    }
    return nullptr;
}

void LetterBoard::UpdateSelectedTiles(Vector2 position) {
    if (locked_) {
        return;
    }
    LetterTile* tile = TouchedTile(position);
    if (tile == nullptr) {
        return;
    }
    // Drag events repeat while the pointer rests on one tile. The Selected test keeps the last
    // tile from being added again, since CheckCanSelectTile would let it through.
    if (!tile->Selected() && !tile->Found() && CheckCanSelectTile(tile->TileIndex())) {
        AddSelectedLetter(*tile);
        return;
    }
    // Dragging back onto the previous tile undoes the last step.
    const std::size_t count = selectedLetterTiles_.size();
    // With C, A, T selected, moving onto A drops T, while moving onto C changes nothing because
    // only the tile before the last counts.
    if (count >= 2 && selectedLetterTiles_[count - 2] == tile) {
        RemoveLetter();
    }
}

void LetterBoard::PressAt(Vector2 position) {
    if (locked_) {
        return;
    }
    LetterTile* tile = TouchedTile(position);
    if (tile != nullptr && !tile->Selected() && !tile->Found() &&
        !CheckCanSelectTile(tile->TileIndex())) {
        // Out of reach of the selection: the player has begun another word.
        ClearTiles();
        AddSelectedLetter(*tile);
        return;
    }
    // Every other press follows the drag rules, so one on the tile before the last already takes
    // the last one off.
    UpdateSelectedTiles(position);
}

bool LetterBoard::BeginsOpenAnswer() const {
    GameManager* session = Session::Current();
    const std::shared_ptr<BoardState> state =
        session != nullptr ? session->ActiveBoardState() : nullptr;
    if (!state || selectedWord_.empty()) {
        return false;
    }
    // The answer must be strictly longer: with CART open, CAR returns true but CART itself does
    // not. The double bound keeps the index inside both lists when their lengths differ.
    for (std::size_t i = 0; i < currentWords_.size() && i < state->foundWords.size(); ++i) {
        const std::u16string& word = currentWords_[i];
        if (!state->foundWords[i] && word.size() > selectedWord_.size() &&
            word.starts_with(selectedWord_)) {
            return true;
        }
    }
    return false;
}

bool LetterBoard::CheckCanSelectTile(int tileIndex) const {
    if (selectedLetterTiles_.empty()) {
        return true;
    }
    // The last tile itself passes; a selected tile is refused before this rule is asked.
    const int last = selectedLetterTiles_.back()->TileIndex();
    return tileIndex == last || BoardRules::Adjacent(last, tileIndex, currentBoardSize_);
}

// Does not test reach or the found flag; the callers here do that first. The tile and its letter
// are both stored before the event, because CheckSelectedTiles judges the new word and handlers
// may read either list.
void LetterBoard::AddSelectedLetter(LetterTile& tile) {
    tile.SetSelected(true);
    selectedLetterTiles_.emplace_back(&tile);
    selectedWord_.push_back(tile.Letter());
    RaiseSelectedWordChanged(CheckSelectedTiles());
}

void LetterBoard::RemoveLetter() {
    if (selectedLetterTiles_.empty()) {
        return;
    }
    // A tile that no longer exists still has its entry and letter removed, so the list and the
    // word stay equally long.
    if (LetterTile* last = selectedLetterTiles_.back().get()) {
        last->SetSelected(false);
    }
    selectedLetterTiles_.pop_back();
    if (!selectedWord_.empty()) {
        selectedWord_.pop_back();
    }
    RaiseSelectedWordChanged(false);
}

int LetterBoard::SelectedWordIndex() const {
    const auto it = std::find(currentWords_.begin(), currentWords_.end(), selectedWord_);
    return it == currentWords_.end() ? -1 : static_cast<int>(it - currentWords_.begin());
}

bool LetterBoard::IsWordOpen(int index) const {
    GameManager* session = Session::Current();
    // Without a session or a board in play no word counts as open, so nothing can be accepted.
    // Past this check, at() throws if foundWords is shorter than the answer list.
    if (session == nullptr || !session->ActiveBoardState()) {
        return false;
    }
    return !session->ActiveBoardState()->foundWords.at(static_cast<std::size_t>(index));
}

bool LetterBoard::CheckSelectedTiles() const {
    const int index = SelectedWordIndex();
    return index >= 0 && IsWordOpen(index);
}

void LetterBoard::TrySelectWord() {
    if (selectedLetterTiles_.empty()) {
        return;
    }
    const int index = SelectedWordIndex();
    // Decided once, before the handlers run: one of them may mark the word found, and asking again
    // afterwards would turn an accepted word into a wrong one.
    const bool accepted = index >= 0 && IsWordOpen(index);
    if (accepted) {
        FoundWord(selectedWord_, selectedLetterTiles_);
        DeselectAll();
    }
    Session::PlayEffect(accepted ? "Correct" : "Wrong");
    if (accepted) {
        // RefreshReminder throws when the session, board or category is absent. Catching it here
        // lets the clearing below still run, so a failed reminder cannot leave the old word
        // selected.
        try {
            RefreshReminder();
        } catch (const std::exception& e) {
            Log::Error(std::string("LetterBoard.TrySelectWord Exception : ") + e.what());
        }
    }
    DeselectAll();
    selectedLetterTiles_.clear();
    selectedWord_.clear();
    RaiseSelectedWordChanged(false);
}

LetterBoard::ExtraResult LetterBoard::TryExtraWord() {
    GameManager* session = Session::Current();
    if (session == nullptr || selectedLetterTiles_.empty()) {
        return ExtraResult::None;
    }
    const GameManager::ExtraWord kind = session->CheckExtraWord(selectedWord_);
    if (kind == GameManager::ExtraWord::None) {
        return ExtraResult::None;
    }
    // Handlers get copies, so one that changes the live selection does not alter what the next one
    // receives.
    const std::u16string word = selectedWord_;
    const std::vector<Ref<LetterTile>> tiles = selectedLetterTiles_;
    const bool isNew = kind == GameManager::ExtraWord::New;
    for (const ExtraWordHandler& handler : std::vector<ExtraWordHandler>(OnExtraWord)) {
        if (handler) {
            handler(word, tiles, isNew);
        }
    }
    // The selection is left standing here; JudgeRelease decides whether it may still grow and
    // otherwise clears it without the "Wrong" sound.
    if (!isNew) {
        return ExtraResult::AlreadyInJar;
    }
    // A new one goes as an answer does.
    Session::PlayEffect("ExtraWord");
    DeselectAll();
    selectedLetterTiles_.clear();
    selectedWord_.clear();
    RaiseSelectedWordChanged(false);
    return ExtraResult::Taken;
}

void LetterBoard::JudgeRelease(bool alreadyInJar) {
    if (selectedLetterTiles_.empty()) {
        return;
    }
    // An open answer was taken before this; an equal entry here is one found already.
    const bool answerFound = SelectedWordIndex() >= 0;
    // Raised before the growth test below, so a found CAR is reported even when it stays selected
    // as the beginning of an open CART.
    if (answerFound) {
        const std::u16string word = selectedWord_;
        for (const auto& handler :
             std::vector<std::function<void(const std::u16string&)>>(OnAlreadyFound)) {
            if (handler) {
                handler(word);
            }
        }
    }
    // It can still grow into an answer: kept for the next press.
    if (BeginsOpenAnswer()) {
        return;
    }
    // Only a word that is neither a found answer nor already in the jar is refused aloud. The
    // shake has to start before ClearTiles, which empties the list it walks.
    if (!answerFound && !alreadyInJar) {
        Session::PlayEffect("Wrong");
        for (const Ref<LetterTile>& ref : selectedLetterTiles_) {
            if (LetterTile* tile = ref.get()) {
                tile->Shake();
            }
        }
    }
    ClearTiles();
}

bool LetterBoard::CutAtRelease(Vector2 position) {
    LetterTile* tile = TouchedTile(position);
    if (tile == nullptr || !tile->Selected()) {
        return false;
    }
    // Only a tile selected before this press is cut: a tap on it drops it and all after it.
    const bool selectedBefore =
        std::find(prevSelectedLetterTiles_.begin(), prevSelectedLetterTiles_.end(), tile) !=
        prevSelectedLetterTiles_.end();
    if (!selectedBefore) {
        return false;
    }
    // Example: with C, A, T selected, a tap on A drops T at the press and A here, leaving C.
    CutSelectionAt(*tile);
    return true;
}

void LetterBoard::RefreshReminder() const {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        throw std::runtime_error("there is no session");
    }
    const std::shared_ptr<BoardState>& state = session->ActiveBoardState();
    if (!state) {
        throw std::runtime_error("there is no board in play");
    }
    for (std::size_t j = 0; j < currentWords_.size(); ++j) {
        // The same index serves currentWords_, foundWords and words. With flags true, false, false
        // the word at index 1 is registered and the search ends there; at() throws if a list is
        // shorter than currentWords_.
        if (!state->foundWords.at(j)) {
            const CategoryInfo* category = session->ActiveCategory();
            if (category == nullptr) {
                throw std::runtime_error("there is no current category");
            }
            session->RegisterLocalNotification(Utf::ToUtf8(state->words.at(j)), category->id - 1);
            return;
        }
    }
    session->ClearNotification();
}

void LetterBoard::FoundWord(const std::u16string& word,
                            const std::vector<Ref<LetterTile>>& letterTilesForWord) {
    if (OnWordFound.empty()) {
        return;
    }
    const bool all = FoundAllWords();
    for (const WordFoundHandler& handler : std::vector<WordFoundHandler>(OnWordFound)) {
        if (handler) {
            handler(word, letterTilesForWord, all);
        }
    }
}

// Judged by the tiles' found flags, not by the word list. A tile that no longer exists counts as
// found, so it cannot hold the board open.
bool LetterBoard::FoundAllWords() const {
    return std::all_of(letterTiles_.begin(), letterTiles_.end(),
                       [](const Ref<LetterTile>& t) { return t.get() == nullptr || t->Found(); });
}

// The order matters: DeselectAll walks the list, so emptying it first would leave tiles in their
// selected look. The event comes last, when the selection is empty, and checkLetters then restores
// full alpha because any tile may start a word.
void LetterBoard::ClearTiles() {
    DeselectAll();
    selectedLetterTiles_.clear();
    selectedWord_.clear();
    RaiseSelectedWordChanged(false);
}

void LetterBoard::DeselectAll() {
    for (const Ref<LetterTile>& ref : selectedLetterTiles_) {
        if (LetterTile* tile = ref.get()) {
            tile->SetSelected(false);
        }
    }
}

Vector3 LetterBoard::GetLetterPosition(int index) const {
    // A negative index turns into a huge unsigned value in the cast, so at() rejects it just like
    // one past the end.
    return letterTiles_.at(static_cast<std::size_t>(index))->transform().position();
}

bool LetterBoard::IsWordFound(int index) const {
    return letterTiles_.at(static_cast<std::size_t>(index))->Found();
}

LetterTile* LetterBoard::GetLetterTile(char16_t letter) const {
    for (const Ref<LetterTile>& ref : letterTiles_) {
        if (LetterTile* tile = ref.get(); tile != nullptr && tile->Letter() == letter) {
            return tile;
        }
    }
    return nullptr;
}

// Ignores its arguments and reads the live selection. On a board of side 4 with only tile 5
// selected, tiles 0, 1, 2, 4, 5, 6, 8, 9 and 10 stay at full alpha and the rest drop to half.
void LetterBoard::checkLetters(const std::u16string&, bool) {
    for (const Ref<LetterTile>& ref : letterTiles_) {
        LetterTile* tile = ref.get();
        if (tile == nullptr) {
            continue;
        }
        const bool inSelection = std::find(selectedLetterTiles_.begin(), selectedLetterTiles_.end(),
                                           ref) != selectedLetterTiles_.end();
        if (auto* group = tile->GetComponent<ui::CanvasGroup>()) {
            group->SetAlpha(CheckCanSelectTile(tile->TileIndex()) || inSelection ? 1.0f : 0.5f);
        }
    }
}

void LetterBoard::RaiseSelectedWordChanged(bool isCorrect) {
    // Copied because a handler may change the selection and so raise this event again from inside;
    // the remaining handlers still get the word that belongs to isCorrect.
    const std::u16string word = selectedWord_;
    for (const SelectedWordChangedHandler& handler :
         std::vector<SelectedWordChangedHandler>(OnSelectedWordChanged)) {
        if (handler) {
            handler(word, isCorrect);
        }
    }
}

void LetterBoard::Raise(const std::vector<BoardHandler>& handlers) {
    // A handler may subscribe another; the new one hears the next event.
    for (const BoardHandler& handler : std::vector<BoardHandler>(handlers)) {
        if (handler) {
            handler();
        }
    }
}

void LetterBoard::OnPointerDown(ui::PointerEventData& eventData) {
    pending_ = {PointerStep::Kind::Press, eventData.position};
}

void LetterBoard::OnPointerUp(ui::PointerEventData& eventData) {
    // A release in the frame of its press waits: the press is all this frame takes.
    if (pending_.kind != PointerStep::Kind::Press) {
        pending_ = {PointerStep::Kind::Release, eventData.position};
    }
}

void LetterBoard::OnBeginDrag(ui::PointerEventData& eventData) {
    // Raised even while the board is locked; the lock is tested inside UpdateSelectedTiles.
    Raise(OnDragStarted);
    UpdateSelectedTiles(eventData.position);
}

void LetterBoard::OnDrag(ui::PointerEventData& eventData) {
    UpdateSelectedTiles(eventData.position);
}

void LetterBoard::CutSelectionAt(const LetterTile& tile) {
    const auto it = std::find(selectedLetterTiles_.begin(), selectedLetterTiles_.end(), &tile);
    if (it == selectedLetterTiles_.end()) {
        return;
    }
    const auto k = static_cast<std::size_t>(it - selectedLetterTiles_.begin());
    // The number of removals is fixed before the loop because RemoveLetter shrinks the list.
    // Cutting five tiles at k = 2 removes three and leaves two, with one change event per removal.
    for (std::size_t times = selectedLetterTiles_.size() - k; times > 0; --times) {
        RemoveLetter();
    }
}

void LetterBoard::Update() {
    // Taken and emptied before acting, so a step runs once and anything stored while its handlers
    // run is kept for the next Update.
    const PointerStep step = pending_;
    pending_ = {};
    switch (step.kind) {
        case PointerStep::Kind::Press:
            Press(step.position);
            break;
        case PointerStep::Kind::Release:
            Release(step.position);
            break;
        case PointerStep::Kind::None:
            break;
    }
}

void LetterBoard::OnDisable() {
    // A step left waiting would otherwise be applied at an outdated position after the board is
    // enabled again.
    pending_ = {};
}

void LetterBoard::Press(Vector2 position) {
    // Has to be taken before PressAt changes the selection. CutAtRelease compares against it;
    // otherwise a tile added by this tap would look old and be cut again on release.
    prevSelectedLetterTiles_ = selectedLetterTiles_;
    PressAt(position);
}

void LetterBoard::Release(Vector2 position) {
    // An open answer is tested first because the later steps may cut or clear the selection that
    // spells it.
    if (CheckSelectedTiles()) {
        TrySelectWord();
        Raise(OnWordAccepted);
        return;
    }
    if (locked_) {
        return;
    }
    // A tap that cuts the selection back leaves the rest standing for the next press.
    if (CutAtRelease(position)) {
        return;
    }
    // Comes before JudgeRelease, which may clear the selection this check reads.
    const ExtraResult extra = TryExtraWord();
    if (extra == ExtraResult::Taken) {
        return;
    }
    JudgeRelease(extra == ExtraResult::AlreadyInJar);
}
