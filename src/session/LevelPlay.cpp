#include "session/LevelPlay.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "data/WordBoard.h"
#include "localization/Language.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "session/FoundWordList.h"
#include "session/InterstitialPacing.h"
#include "session/SaturatingAdd.h"

void LevelPlay::MakeTilePool(const Prefab& letterTilePrefab, Transform& parent) {
    tilePool_.emplace(letterTilePrefab, 16, parent);
}

void LevelPlay::OpenPopup(const std::string& popupId, const PopupData* data) {
    host_.openPopup(popupId, data);
}

// ---------------------------------------------------------------- level start

bool LevelPlay::Start(int categoryId, int levelIndex, bool createEgg) {
    progress_.Started(categoryId, levelIndex);
    if (ILetterBoard* board = links_.letterBoard.get()) {
        board->Unlock();
    }
    const std::string id = Utilities::FormatBoardId(categoryId, levelIndex);
    const std::optional<WordBoard> wordBoard =
        Utilities::LoadWordBoard(host_.source, categoryId, levelIndex);
    if (!wordBoard) {
        throw std::runtime_error("Could not load WordBoard with the boardId: " + id);
    }
    if (ITopBar* bar = links_.topBar.get()) {
        bar->SetText(wordBoard->name);
    }
    if (std::string fault = boards_.Open(id, *wordBoard, createEgg); !fault.empty()) {
        Log::Error("GameManager.StartLevel refused board " + id + ": " + fault);
        throw LevelFormatError("board " + id + ": " + fault);
    }
    try {
        boards_.SetActive(boards_.Saved().at(id));
        // A board saved before hints completed words this way gets them found now.
        boards_.MarkShownWords();
        host_.save();
        SetupActiveBoard();
        if (!progress_.StartedFirstLevel()) {
            if (IGameScreen* screen = links_.gameScreen.get()) {
                screen->ShowCategory(wordBoard->name);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.StartLevel Exception : ") + e.what());
        boards_.Saved().erase(id);
        return false;
    }
    return true;
}

void LevelPlay::SetupActiveBoard() {
    const std::shared_ptr<BoardState>& active = boards_.Active();
    if (!active) {
        Log::Error("[GameManager] No activeBoardState when SetupActiveBoard was called.");
        return;
    }
    if (ILetterBoard* board = links_.letterBoard.get()) {
        board->Setup(active);
    }
    if (IWordGrid* grid = links_.wordGrid.get()) {
        grid->Setup(active);
    }
    if (IGameScreen* screen = links_.gameScreen.get()) {
        screen->SetNotification();
    }
}

void LevelPlay::Restart() {
    const std::shared_ptr<BoardState>& active = boards_.Active();
    if (!active) {
        return;
    }
    std::fill(active->foundWords.begin(), active->foundWords.end(), false);
    boards_.MarkShownWords();
    host_.save();
    SetupActiveBoard();
}

// ---------------------------------------------------------------- found words, hints

void LevelPlay::OnWordFound(const std::u16string& word,
                            const std::vector<Ref<LetterTile>>& letterTile) {
    if (!boards_.Active()) {
        return;
    }
    const bool firstWord = !boards_.AnyFoundBesides(word);
    boards_.MarkFound(word);
    if (firstWord) {
        if (IAnalytics* a = links_.analytics.get()) {
            a->Log("WordFoundTime", 0, "");
        }
    }
    // A word lying wholly under the words crossing it is shown whole once they are: it
    // counts as found now, as it does when the board is resumed.
    boards_.MarkShownWords();
    host_.save();
    animatingWord_ = true;
    // The last word: the board is done, and takes no drag while the word flies and lands.
    if (boards_.AllFound()) {
        if (ILetterBoard* board = links_.letterBoard.get()) {
            board->Lock(false);
        }
    }

    FoundWordList::Add(host_.settings(), Language::GetLanguage(), Utf::ToUtf8(word));

    auto landed = [this] {
        if (!CheckBoardComplete()) {
            if (ISuccessWord* praise = links_.succesWord.get()) {
                praise->Animate();
            }
        }
    };
    if (IWordGrid* grid = links_.wordGrid.get()) {
        grid->FoundWord(word, letterTile, landed);
    } else {
        landed();  // nothing flies without a grid: the word has landed at once
    }
}

void LevelPlay::DisplayNextHint() {
    if (!gold_.CanSpend(HintPrice)) {
        const bool market =
            std::any_of(links_.popups.begin(), links_.popups.end(),
                        [](const PopupInfo& info) { return info.name == "Market"; });
        PopupData data;
        data.Set("title", Language::getText(market ? "gameGoldShortMarket" : "gameGoldShort",
                                            {std::to_string(HintPrice)}));
        if (market) {
            data.Set("callback", host_.whileAlive([this] { OpenPopup("Market", nullptr); }));
        }
        OpenPopup("Warning", &data);
        return;
    }
    IWordGrid* grid = links_.wordGrid.get();
    const std::shared_ptr<BoardState>& active = boards_.Active();
    if (!active || grid == nullptr) {
        return;
    }
    int wordIndex = -1;
    int letterIndex = -1;
    std::u16string displayedWord;
    if (!grid->DisplayNextHint(active->nextHintIndex, wordIndex, letterIndex, displayedWord)) {
        return;
    }
    if (IAnalytics* a = links_.analytics.get()) {
        a->Log("HintUsed", 0, "");
    }
    gold_.Spend(HintPrice);
    active->hintLettersShown.emplace_back(wordIndex, letterIndex);
    bool completed = false;
    if (static_cast<int>(displayedWord.size()) == letterIndex + 1) {
        boards_.MarkFound(displayedWord);
        completed = true;
    }
    // The revealed cell may also be the last hidden one of a word crossing it, or the hinted
    // word's last hidden cell while its last letter was shown before by a crossing word.
    completed = boards_.MarkShownWords() || completed;
    host_.save();
    if (completed) {
        CheckBoardComplete();
    }
}

ExtraWords::Verdict LevelPlay::CheckExtraWord(const std::u16string& word) {
    return extraWords_.Check(boards_.Active().get(), word, Language::GetLanguage());
}

void LevelPlay::AddExtraWord(const std::u16string& word, Vector3 position) {
    if (CheckExtraWord(word) != ExtraWords::Verdict::New) {
        return;
    }
    if (extraWords_.Add(*boards_.Active(), word)) {
        gold_.Add(ExtraWords::Reward, position);  // saves
    } else {
        host_.save();
    }
}

// ---------------------------------------------------------------- completion

bool LevelPlay::CheckBoardComplete() {
    if (const IGoldPanel* panel = links_.goldPanel.get();
        panel != nullptr && panel->panelActive()) {
        return true;
    }
    const std::shared_ptr<BoardState> active = boards_.Active();
    if (!active) {
        return false;
    }
    for (bool found : active->foundWords) {
        if (!found) {
            animatingWord_ = false;
            return false;
        }
    }
    animatingWord_ = false;
    if (completingBoard_ != active) {
        completingBoard_ = active;
        // No drag starts on a board that is done.
        if (ILetterBoard* board = links_.letterBoard.get()) {
            board->Lock(false);
        }
        host_.startRoutine(CompleteAfterBeat(active));
    }
    return true;
}

Routine LevelPlay::CompleteAfterBeat(std::shared_ptr<BoardState> board) {
    co_await WaitSeconds(FinishBeatSeconds);
    // A pause opened meanwhile: the finish waits for it to close.
    co_await WaitUntil{[this] { return !host_.popupOpen(); }};
    if (completingBoard_ != board) {
        co_return;  // a board completed since then has its own beat
    }
    completingBoard_.reset();
    const IGameScreen* screen = links_.gameScreen.get();
    const IGoldPanel* panel = links_.goldPanel.get();
    if (boards_.Active() != board || (screen != nullptr && !screen->InPlay()) ||
        (panel != nullptr && panel->panelActive())) {
        // The player left the board (it completes when it is played again), or the gold
        // panel took over (it completes the board when it is done).
        co_return;
    }
    try {
        if (IAnalytics* a = links_.analytics.get()) {
            a->SetUserLevel(board->categoryId, SaturatingAdd(board->levelIndex, 1));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.CheckBoardComplete Exception : ") + e.what());
    }
    BoardComplete();
}

void LevelPlay::BoardComplete() {
    const std::string id =
        Utilities::FormatBoardId(progress_.StartCategoryId(), progress_.StartLevelIndex());
    // The finish popup names the board's words once the board itself is gone.
    std::string words;
    if (boards_.Active()) {
        for (const std::u16string& word : boards_.Active()->words) {
            words += (words.empty() ? "" : ", ") + Utf::ToUtf8(word);
        }
    }
    boards_.SetActive(nullptr);
    boards_.Saved().erase(id);
    host_.save();
    try {
        if (IGameScreen* screen = links_.gameScreen.get()) {
            screen->StopAnimate();
            screen->ClearMessage();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.BoardComplete Exception : ") + e.what());
    }
    // The level that is the last of its category: the finish popup leads to the curtain of
    // the next category.
    const bool endsCategory = progress_.StartEndsCategory();
    PopupData data;
    data.Set("ActiveCategoryId", progress_.ActiveCategoryId());
    data.Set("ActiveLevelIndex", progress_.ActiveLevelIndex());
    data.Set("startCategoryId", progress_.StartCategoryId());
    data.Set("startLevelIndex", progress_.StartLevelIndex());
    data.Set("words", words);
    OpenPopup("Finish", &data);

    Settings& settings = host_.settings();
    // Interstitials are paced on their own: a language's first completions, a recent one and
    // a category's last level show none.
    if (InterstitialPacing::Complete(settings, Language::GetLanguage(), endsCategory)) {
        if (IAds* a = links_.ads.get(); a != nullptr && a->ShowInterstitial(false)) {
            InterstitialPacing::Shown();
        }
    }
    const int completions = settings.GetInt("END_GAME");
    if (completions < 6) {
        // The player's own notifications switch wins: switched off, nothing registers.
        if (completions >= 4 && settings.GetInt(NotificationKey, 1) != 0) {
            if (IAnalytics* a = links_.analytics.get()) {
                a->RegisterPush();
            }
        }
        settings.SetInt("END_GAME", completions + 1);
    }
}
