#include "session/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>

#include "components/Toast.h"
#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/Share.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "session/FoundWordList.h"
#include "session/InterstitialPacing.h"
#include "session/Popup.h"
#include "session/SaveReader.h"
#include "session/WordDescriptions.h"

namespace {

constexpr int kHintPrice = GameManager::HintPrice;

// a + b held at the ends of the 32-bit range: a balance or id read from a file or the
// network may already stand at the limit.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameManager::Awake() {
    SingletonComponent<GameManager>::Awake();
    engine().targetFrameRate = 30;
    if (ILetterBoard* board = letterBoard.get()) {
        board->Initialize();
    }
    if (IWordGrid* grid = wordGrid.get()) {
        grid->Initialize();
    }
    if (ILetterBoard* board = letterBoard.get()) {
        board->AddWordFoundListener(
            [this](const std::u16string& word, const std::vector<Ref<LetterTile>>& tiles,
                   bool foundAllWords) { OnWordFound(word, tiles, foundAllWords); });
    }
    letterTilePool_.emplace(letterTilePrefab, 16, transform());
    boards_.Saved().clear();
    if (ILetterBoard* board = letterBoard.get()) {
        board->Lock(false);
    }
    weekly_.SetEndpointBaseUrl(dataDir.empty() ? std::string() : ReadEndpointBaseUrl(dataDir));
}

void GameManager::Start() {
    if (IAnalytics* a = analytics.get()) {
        a->LogAttribute(IAnalytics::ATTRIBUTION_OPEN, 0);
    }
    if (engine().settings().RestoredFromBackup()) {
        TellPlayer("settingsRestored");
    }
}

void GameManager::OnDisable() {
    // Routines stop with the object; a snapshot still waiting for its step is written now.
    FlushSaves();
}

void GameManager::OnDestroy() {
    FlushSaves();
}

void GameManager::LoadDictionary() {
    dict = WordDescriptions::Load(Language::GetLanguage());
}

void GameManager::LanguageSet() {
    if (ILetterBoard* board = letterBoard.get()) {
        board->Unlock();
    }
    if (SceneObject* background = popupBackground.get()) {
        background->SetActive(false);
    }
    if (SceneObject* indicator = loading.get()) {
        indicator->SetActive(false);
    }

    categories_.Read(Language::GetLanguage());

    LoadDictionary();

    if (!LoadSave()) {
        activeCategoryId_ = 1;
        activeLevelIndex_ = 0;
        currentGolds_ = startingGolds;
        extraWords_.SetCount(0);
        boards_.Saved().clear();
        weekly_.Reset();
        Save();
        if (IAnalytics* a = analytics.get()) {
            a->StartTimer();
        }
    } else if (MovePastUnplayableLevels()) {
        Save();
    }

    for (const auto& [id, state] : boards_.Saved()) {
        if (id.find("weekly") != std::string::npos && !weekly_.Level().empty()) {
            SetBadge(true);
            return;
        }
    }
    if (activeCategoryId_ > 1 || activeLevelIndex_ >= 3) {
        StartRoutine(CheckWeekly());
    } else if (SceneObject* button = weeklyButton.get()) {
        button->SetActive(false);
    }
}

bool GameManager::StartLevel(int categoryId, int levelIndex, bool createEgg) {
    startCategoryId_ = categoryId;
    startLevelIndex_ = levelIndex;
    if (ILetterBoard* board = letterBoard.get()) {
        board->Unlock();
    }
    const std::string id = Utilities::FormatBoardId(categoryId, levelIndex);
    const std::optional<WordBoard> wordBoard =
        Utilities::LoadWordBoard(*this, categoryId, levelIndex);
    if (!wordBoard) {
        throw std::runtime_error("Could not load WordBoard with the boardId: " + id);
    }
    if (ITopBar* bar = topBar.get()) {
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
        Save();
        SetupActiveBoard();
        if (!(startCategoryId_ == 1 && startLevelIndex_ == 0)) {
            if (IGameScreen* screen = gameScreen.get()) {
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

void GameManager::SetupActiveBoard() {
    if (!ActiveBoardState()) {
        Log::Error("[GameManager] No activeBoardState when SetupActiveBoard was called.");
        return;
    }
    if (ILetterBoard* board = letterBoard.get()) {
        board->Setup(ActiveBoardState());
    }
    if (IWordGrid* grid = wordGrid.get()) {
        grid->Setup(ActiveBoardState());
    }
    if (IGameScreen* screen = gameScreen.get()) {
        screen->SetNotification();
    }
}

bool GameManager::RemoveBoard(int categoryId, int levelIndex) {
    return boards_.Saved().erase(Utilities::FormatBoardId(categoryId, levelIndex)) > 0;
}

void GameManager::RestartBoard() {
    if (!ActiveBoardState()) {
        return;
    }
    std::fill(ActiveBoardState()->foundWords.begin(), ActiveBoardState()->foundWords.end(), false);
    boards_.MarkShownWords();
    Save();
    SetupActiveBoard();
}

void GameManager::ChangeCategory() {
    ClosePopup();
    activeCategoryId_ += 1;
    activeLevelIndex_ = 0;
    MovePastUnplayableLevels();
    Save();
    for (const OnLevelChanged& handler : std::vector<OnLevelChanged>(onLevelChanged)) {
        if (handler) {
            handler();
        }
    }
}

void GameManager::Load() {
    if (SceneObject* indicator = loading.get()) {
        indicator->SetActive(true);
    }
}

void GameManager::UnLoad() {
    if (SceneObject* indicator = loading.get()) {
        indicator->SetActive(false);
    }
}

std::vector<CategoryInfo>& GameManager::CategoryInfos() {
    return categories_.All();
}

const std::vector<CategoryInfo>& GameManager::CategoryInfos() const {
    return categories_.All();
}

CategoryInfo* GameManager::FindCategory(int id) {
    return categories_.Find(id);
}

const CategoryInfo* GameManager::ActiveCategory() {
    return categories_.Active(activeCategoryId_);
}

const LevelInfo* GameManager::ActiveLevel() {
    return CategoryList::LevelOf(ActiveCategory(), activeLevelIndex_);
}

bool GameManager::HasCategory(int id) const {
    return categories_.Has(id);
}

const CategoryInfo* GameManager::GetCategoryInfo(int categoryId) const {
    return categories_.Find(categoryId);
}

GameManager::BoardState GameManager::CreateNewBoardState(const WordBoard& wordBoard,
                                                         bool createEgg) {
    return BoardsInPlay::NewState(wordBoard, createEgg);
}

std::string GameManager::RemoteLevelData(int categoryId, int levelIndex) {
    IAnalytics* a = analytics.get();
    return levelOverrides_.Checked(
        categoryId, levelIndex,
        a != nullptr ? a->GetLevelData(categoryId, levelIndex) : std::string());
}

void GameManager::PlayEffect(const std::string& type) {
    if (ISounds* s = sounds.get()) {
        s->PlayEffect(type);
    }
}

// ---------------------------------------------------------------- found words, hints, gold

void GameManager::OnWordFound(const std::u16string& word,
                              const std::vector<Ref<LetterTile>>& letterTile,
                              bool /*foundAllWords*/) {
    if (!ActiveBoardState()) {
        return;
    }
    const bool firstWord = !boards_.AnyFoundBesides(word);
    boards_.MarkFound(word);
    if (firstWord) {
        if (IAnalytics* a = analytics.get()) {
            a->Log("WordFoundTime", 0, "");
        }
    }
    // A word lying wholly under the words crossing it is shown whole once they are: it
    // counts as found now, as it does when the board is resumed.
    boards_.MarkShownWords();
    Save();
    animatingWord_ = true;
    // The last word: the board is done, and takes no drag while the word flies and lands.
    if (boards_.AllFound()) {
        if (ILetterBoard* board = letterBoard.get()) {
            board->Lock(false);
        }
    }

    FoundWordList::Add(engine().settings(), Language::GetLanguage(), Utf::ToUtf8(word));

    auto landed = [this] {
        if (!CheckBoardComplete()) {
            if (ISuccessWord* praise = succesWord.get()) {
                praise->Animate();
            }
        }
    };
    if (IWordGrid* grid = wordGrid.get()) {
        grid->FoundWord(word, letterTile, landed);
    } else {
        landed();  // nothing flies without a grid: the word has landed at once
    }
}

void GameManager::DisplayNextHint() {
    if (currentGolds_ < kHintPrice) {
        const bool market = std::any_of(popups.begin(), popups.end(), [](const PopupInfo& info) {
            return info.name == "Market";
        });
        PopupData data;
        data.Set("title", Language::getText(market ? "gameGoldShortMarket" : "gameGoldShort",
                                            {std::to_string(kHintPrice)}));
        if (market) {
            data.Set("callback", std::function<void()>([self = Ref<GameManager>(*this)] {
                         if (GameManager* session = self.get()) {
                             session->OpenPopup("Market", nullptr);
                         }
                     }));
        }
        OpenPopup("Warning", &data);
        return;
    }
    IWordGrid* grid = wordGrid.get();
    if (!ActiveBoardState() || grid == nullptr) {
        return;
    }
    int wordIndex = -1;
    int letterIndex = -1;
    std::u16string displayedWord;
    if (!grid->DisplayNextHint(ActiveBoardState()->nextHintIndex, wordIndex, letterIndex,
                               displayedWord)) {
        return;
    }
    if (IAnalytics* a = analytics.get()) {
        a->Log("HintUsed", 0, "");
    }
    currentGolds_ -= kHintPrice;
    if (ITopBar* bar = topBar.get()) {
        bar->RemoveGoldAnimation(kHintPrice);
    }
    ActiveBoardState()->hintLettersShown.emplace_back(wordIndex, letterIndex);
    bool completed = false;
    if (static_cast<int>(displayedWord.size()) == letterIndex + 1) {
        boards_.MarkFound(displayedWord);
        completed = true;
    }
    // The revealed cell may also be the last hidden one of a word crossing it, or the hinted
    // word's last hidden cell while its last letter was shown before by a crossing word.
    completed = boards_.MarkShownWords() || completed;
    Save();
    if (completed) {
        CheckBoardComplete();
    }
}

void GameManager::AddGold(int number, Vector3 position) {
    PlayEffect("Purchased");
    currentGolds_ = SaturatingAdd(currentGolds_, number);
    Save();
    if (ITopBar* bar = topBar.get()) {
        bar->AddGoldAnimation(number, position);
    }
}

std::string GameManager::FoundWordsKey(const std::string& languageCode) {
    return FoundWordList::Key(languageCode);
}

std::string GameManager::FoundWords() const {
    return FoundWordList::Read(engine().settings(), Language::GetLanguage());
}

GameManager::ExtraWord GameManager::CheckExtraWord(const std::u16string& word) {
    return extraWords_.Check(ActiveBoardState().get(), word, Language::GetLanguage());
}

void GameManager::AddExtraWord(const std::u16string& word, Vector3 position) {
    if (CheckExtraWord(word) != ExtraWord::New) {
        return;
    }
    if (extraWords_.Add(*ActiveBoardState(), word)) {
        AddGold(ExtraWordReward, position);  // saves
    } else {
        Save();
    }
}

void GameManager::ShareGame() {
    IAnalytics* a = analytics.get();
    if (a != nullptr && a->ReferralInitialised()) {
        a->Share();
    } else {
        Share::Open(Language::getText("appName"), Language::getText("downloadApp"));
    }
    if (a != nullptr) {
        a->Log("ShareUsed", 0, "");
    }
}

bool GameManager::CheckBoardComplete() {
    if (const IGoldPanel* panel = goldPanel.get(); panel != nullptr && panel->panelActive()) {
        return true;
    }
    if (!ActiveBoardState()) {
        return false;
    }
    for (bool found : ActiveBoardState()->foundWords) {
        if (!found) {
            animatingWord_ = false;
            return false;
        }
    }
    animatingWord_ = false;
    if (completingBoard_ != ActiveBoardState()) {
        completingBoard_ = ActiveBoardState();
        // No drag starts on a board that is done.
        if (ILetterBoard* board = letterBoard.get()) {
            board->Lock(false);
        }
        StartRoutine(CompleteAfterBeat(ActiveBoardState()));
    }
    return true;
}

Routine GameManager::CompleteAfterBeat(std::shared_ptr<BoardState> board) {
    co_await WaitSeconds(FinishBeatSeconds);
    // A pause opened meanwhile: the finish waits for it to close.
    co_await WaitUntil{[this] { return !HasPopup(); }};
    if (completingBoard_ != board) {
        co_return;  // a board completed since then has its own beat
    }
    completingBoard_.reset();
    const IGameScreen* screen = gameScreen.get();
    const IGoldPanel* panel = goldPanel.get();
    if (ActiveBoardState() != board || (screen != nullptr && !screen->InPlay()) ||
        (panel != nullptr && panel->panelActive())) {
        // The player left the board (it completes when it is played again), or the gold
        // panel took over (it completes the board when it is done).
        co_return;
    }
    try {
        if (IAnalytics* a = analytics.get()) {
            a->SetUserLevel(board->categoryId, SaturatingAdd(board->levelIndex, 1));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.CheckBoardComplete Exception : ") + e.what());
    }
    BoardComplete();
}

void GameManager::BoardComplete() {
    const std::string id = Utilities::FormatBoardId(startCategoryId_, startLevelIndex_);
    // The finish popup names the board's words once the board itself is gone.
    std::string words;
    if (ActiveBoardState()) {
        for (const std::u16string& word : ActiveBoardState()->words) {
            words += (words.empty() ? "" : ", ") + Utf::ToUtf8(word);
        }
    }
    boards_.SetActive(nullptr);
    boards_.Saved().erase(id);
    Save();
    try {
        if (IGameScreen* screen = gameScreen.get()) {
            screen->StopAnimate();
            screen->ClearMessage();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.BoardComplete Exception : ") + e.what());
    }
    // The level that is the last of its category: the finish popup leads to the curtain of
    // the next category.
    const CategoryInfo* category = ActiveCategory();
    const bool endsCategory =
        startCategoryId_ == activeCategoryId_ && startLevelIndex_ == activeLevelIndex_ &&
        category != nullptr && category->id == startCategoryId_ &&
        static_cast<std::size_t>(startLevelIndex_) + 1 >= category->levelInfos.size();
    PopupData data;
    data.Set("ActiveCategoryId", activeCategoryId_);
    data.Set("ActiveLevelIndex", activeLevelIndex_);
    data.Set("startCategoryId", startCategoryId_);
    data.Set("startLevelIndex", startLevelIndex_);
    data.Set("words", words);
    OpenPopup("Finish", &data);

    Settings& settings = engine().settings();
    // Interstitials are paced on their own: a language's first completions, a recent one and
    // a category's last level show none.
    if (InterstitialPacing::Complete(settings, Language::GetLanguage(), endsCategory)) {
        if (IAds* a = ads.get(); a != nullptr && a->ShowInterstitial(false)) {
            InterstitialPacing::Shown();
        }
    }
    const int completions = settings.GetInt("END_GAME");
    if (completions < 6) {
        // The player's own notifications switch wins: switched off, nothing registers.
        if (completions >= 4 && settings.GetInt(NotificationKey, 1) != 0) {
            if (IAnalytics* a = analytics.get()) {
                a->RegisterPush();
            }
        }
        settings.SetInt("END_GAME", completions + 1);
    }
}

void GameManager::OnCompleteScreenShown() {
    activeLevelIndex_ += 1;
    MovePastUnplayableLevels();
    Save();
}

bool GameManager::MovePastUnplayableLevels() {
    const CategoryInfo* category = ActiveCategory();
    if (category == nullptr || category->id != activeCategoryId_) {
        return false;
    }
    const int next = CategoryList::FirstPlayable(*category, activeLevelIndex_);
    const bool moved = next != activeLevelIndex_;
    activeLevelIndex_ = next;
    return moved;
}

void GameManager::RegisterLocalNotification(const std::string& /*word*/, int /*level*/) {
    ClearNotification();
}

void GameManager::ClearNotification() {
    // The reminder id is read as the reminders would be cancelled by it; nothing is scheduled
    // on the desktop.
    (void)engine().settings().GetInt("NOTIFICATION_ID", -1);
}

// ---------------------------------------------------------------- save file

std::filesystem::path GameManager::SaveDataPath(const std::filesystem::path& dataDir,
                                                const std::string& languageCode) {
    return SaveFile::PathOf(dataDir, languageCode);
}

std::filesystem::path GameManager::SaveDataPath() const {
    return SaveDataPath(dataDir, Language::GetLanguage());
}

std::string GameManager::NewestSaveLanguage() const {
    return SaveFile::NewestLanguage(dataDir);
}

bool GameManager::IsNew() const {
    return SaveFile::Missing(SaveDataPath());
}

JsonValue GameManager::ConvertBoardStateToJson(const BoardState& boardState) {
    return SaveFile::BoardObject(boardState);
}

GameManager::BoardState GameManager::CreateBoardStateFromJson(const JsonNode& json) {
    std::vector<std::string> dropped;
    BoardState state = SaveReader::ReadBoard(json, dropped);
    for (const std::string& line : dropped) {
        Log::Warning("GameManager.LoadSave dropped " + line);
    }
    return state;
}

SaveComposer::Header GameManager::SaveHeader() const {
    return {currentGolds_,       activeCategoryId_, activeLevelIndex_,
            weekly_.LastIndex(), weekly_.Level(),   extraWords_.Count()};
}

std::string GameManager::SaveText() const {
    return SaveComposer::Text(SaveHeader(), boards_.Saved());
}

void GameManager::Save() {
    const std::weak_ptr<SaveFile::Pending> save =
        saveFile_.Take(SaveDataPath(), SaveHeader(), boards_.Saved());
    if (isActiveAndEnabled()) {
        StartRoutine(SaveData(save));
    } else {
        FlushSaves();
    }
}

Routine GameManager::SaveData(std::weak_ptr<SaveFile::Pending> save) {
    co_await WaitFixedStep{};
    // The first routine of a step hands over every snapshot taken so far; the routines of
    // the later snapshots then find theirs handed over (and freed) already.
    if (save.expired()) {
        co_return;
    }
    if (!saveInBackground) {
        FlushSaves();
        co_return;
    }
    if (const std::uint64_t ticket = saveFile_.Queue(); ticket != 0) {
        StartRoutine(WatchSave(ticket));
    }
}

Routine GameManager::WatchSave(std::uint64_t ticket) {
    co_await WaitUntil{[this, ticket] { return saveFile_.Written(ticket); }};
    saveFile_.HandleResults();
}

void GameManager::FlushSaves() {
    saveFile_.Flush();
}

void GameManager::TellPlayer(const std::string& key) {
    if (Toast* toast = Toast::instance()) {
        toast->ShowMessage(Language::getText(key), MessageSeconds);
    }
}

bool GameManager::LoadSave() {
    std::optional<SaveReader::Contents> contents = saveFile_.Load(SaveDataPath());
    if (!contents) {
        return false;
    }
    ApplySave(std::move(*contents));
    return true;
}

void GameManager::ApplySave(SaveReader::Contents contents) {
    currentGolds_ = contents.currentGolds.AsInt();
    boards_.Saved() = SaveFile::TakeBoards(contents);
    activeCategoryId_ = contents.activeCategory.AsInt();
    activeLevelIndex_ = contents.activeLevelIndex.AsInt();
    if (activeLevelIndex_ < 0) {
        // No level lies before the first: read as it stands, the category would count as
        // done and be skipped.
        Log::Warning("GameManager.LoadSave: activeLevelIndex " + std::to_string(activeLevelIndex_) +
                     " is before the first level; taken as 0");
        activeLevelIndex_ = 0;
    }
    if (!contents.lastWeeklyIndex.IsNone()) {
        weekly_.Restore(contents.lastWeeklyIndex.AsInt());
    }
    if (!contents.weeklyLevel.IsNone()) {
        weekly_.RestoreLevel(contents.weeklyLevel.Value());
    }
    // Absent in files from before extra words: none found yet.
    extraWords_.SetCount(contents.extraWordCount.AsInt());
}

// ---------------------------------------------------------------- popups

void GameManager::OpenPopup(const std::string& popupId, const PopupData* data) {
    popupStack_.Open(engine(), popupId, data);
}

void GameManager::ClosePopup(const std::string& popupId) {
    popupStack_.Close(popupId);
}

void GameManager::ClosePopup() {
    popupStack_.CloseTop();
}

// ---------------------------------------------------------------- weekly puzzle

void GameManager::SetBadge(bool active) {
    if (SceneObject* button = weeklyButton.get()) {
        if (SceneObject* badge = button->FindChild("Notification")) {
            badge->SetActive(active);
        }
    }
}

void GameManager::ClearWeekly() {
    weekly_.Clear();
    SetBadge(false);
    Save();
}

Routine GameManager::CheckWeekly() {
    return weekly_.Check(*this, boards_, [this] {
        Save();
        SetBadge(true);
    });
}
