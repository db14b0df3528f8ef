#include "session/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "components/Toast.h"
#include "data/BoardRules.h"
#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "data/WeeklyPuzzle.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/Share.h"
#include "platform/storage/ConfigFile.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"
#include "session/InterstitialPacing.h"
#include "session/Popup.h"
#include "session/SaveComposer.h"
#include "session/SaveReader.h"
#include "session/SaveSeal.h"

namespace {

constexpr int kHintPrice = GameManager::HintPrice;

// a + b held at the ends of the 32-bit range: a balance or id read from a file or the
// network may already stand at the limit.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::string PairText(const std::pair<int, int>& pair) {
    return std::to_string(pair.first) + "," + std::to_string(pair.second);
}

bool IsLoopbackHttp(const std::string& url) {
    for (const std::string host : {"http://127.0.0.1", "http://localhost"}) {
        if (url.rfind(host, 0) == 0) {
            std::string_view rest = std::string_view(url).substr(host.size());
            // Only a port may follow the host: "http://127.0.0.1:80@elsewhere" names another.
            if (!rest.empty() && rest[0] == ':') {
                rest.remove_prefix(1);
                const std::size_t digits = rest.find_first_not_of("0123456789");
                if (digits == 0 || rest.empty()) {
                    return false;
                }
                rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
            }
            if (rest.empty() || rest[0] == '/') {
                return true;
            }
        }
    }
    return false;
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
    savedBoardStates_.clear();
    if (ILetterBoard* board = letterBoard.get()) {
        board->Lock(false);
    }
    endpointBaseUrl_ = dataDir.empty() ? std::string() : ReadEndpointBaseUrl(dataDir);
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
    dict.clear();
    const std::string path = "Dictionary/" + Language::GetLanguage();
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Warning("GameManager.LoadDictionary: no word descriptions at " + path);
        return;
    }
    // One "WORD<tab>description" a line; anything else is skipped with one line naming it.
    int skipped = 0;
    for (std::string_view line : TextFields::Split(*text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string_view::npos || tab + 1 == line.size()) {
            skipped += line.empty() ? 0 : 1;
            continue;
        }
        dict.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    if (skipped > 0) {
        Log::Warning("GameManager.LoadDictionary: " + std::to_string(skipped) + " lines of " +
                     path + " are not WORD<tab>description");
    }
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

    categoryInfos_.clear();
    levelsRead_.clear();
    activeCategory_ = -1;
    // The categories end where a header file is missing; one that exists but cannot be read
    // still counts, and says so when its levels are read. Only the name is taken here.
    const std::string folder = "Levels/" + Language::GetLanguage() + "/";
    for (int id = 1;; ++id) {
        std::string fault;
        const std::optional<std::string> header =
            Resources::LoadText(folder + std::to_string(id) + "/0", fault);
        if (!header && fault.empty()) {
            break;
        }
        CategoryInfo category;
        category.id = id;
        category.name =
            header ? std::string(TextFields::Split(*header, ',').front()) : std::to_string(id);
        categoryInfos_.push_back(std::move(category));
        levelsRead_.push_back(false);
    }

    LoadDictionary();

    if (!LoadSave()) {
        activeCategoryId_ = 1;
        activeLevelIndex_ = 0;
        currentGolds_ = startingGolds;
        extraWordCount_ = 0;
        savedBoardStates_.clear();
        lastWeeklyIndex_ = -1;
        weeklyLevel_.clear();
        Save();
        if (IAnalytics* a = analytics.get()) {
            a->StartTimer();
        }
    } else if (MovePastUnplayableLevels()) {
        Save();
    }

    for (const auto& [id, state] : savedBoardStates_) {
        if (id.find("weekly") != std::string::npos && !weeklyLevel_.empty()) {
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
    if (!savedBoardStates_.contains(id)) {
        BoardState state = CreateNewBoardState(*wordBoard, createEgg);
        if (std::string fault = Utilities::FindBoardStateFault(state); !fault.empty()) {
            Log::Error("GameManager.StartLevel refused board " + id + ": " + fault);
            throw LevelFormatError("board " + id + ": " + fault);
        }
        savedBoardStates_[id] = std::make_shared<BoardState>(std::move(state));
    }
    try {
        activeBoardState_ = savedBoardStates_.at(id);
        // A board saved before hints completed words this way gets them found now.
        MarkShownWords();
        Save();
        SetupActiveBoard();
        if (!(startCategoryId_ == 1 && startLevelIndex_ == 0)) {
            if (IGameScreen* screen = gameScreen.get()) {
                screen->ShowCategory(wordBoard->name);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.StartLevel Exception : ") + e.what());
        savedBoardStates_.erase(id);
        return false;
    }
    return true;
}

void GameManager::SetupActiveBoard() {
    if (!activeBoardState_) {
        Log::Error("[GameManager] No activeBoardState when SetupActiveBoard was called.");
        return;
    }
    if (ILetterBoard* board = letterBoard.get()) {
        board->Setup(activeBoardState_);
    }
    if (IWordGrid* grid = wordGrid.get()) {
        grid->Setup(activeBoardState_);
    }
    if (IGameScreen* screen = gameScreen.get()) {
        screen->SetNotification();
    }
}

bool GameManager::RemoveBoard(int categoryId, int levelIndex) {
    return savedBoardStates_.erase(Utilities::FormatBoardId(categoryId, levelIndex)) > 0;
}

void GameManager::RestartBoard() {
    if (!activeBoardState_) {
        return;
    }
    std::fill(activeBoardState_->foundWords.begin(), activeBoardState_->foundWords.end(), false);
    MarkShownWords();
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

CategoryInfo& GameManager::WithLevels(std::size_t position) const {
    CategoryInfo& category = categoryInfos_.at(position);
    // An entry put in from outside (a test, a tool) holds its levels already.
    if (position < levelsRead_.size() && !levelsRead_[position]) {
        levelsRead_[position] = true;
        // A level or category that cannot be read is left out by the loader, keeping its
        // place: the others around it stay playable under their own ids.
        if (std::optional<CategoryInfo> read = Utilities::LoadCategoryInfo(category.id)) {
            category = std::move(*read);
        }
    }
    return category;
}

std::vector<CategoryInfo>& GameManager::CategoryInfos() {
    for (std::size_t i = 0; i < categoryInfos_.size(); ++i) {
        WithLevels(i);
    }
    return categoryInfos_;
}

const std::vector<CategoryInfo>& GameManager::CategoryInfos() const {
    for (std::size_t i = 0; i < categoryInfos_.size(); ++i) {
        WithLevels(i);
    }
    return categoryInfos_;
}

CategoryInfo* GameManager::FindCategory(int id) {
    for (std::size_t i = 0; i < categoryInfos_.size(); ++i) {
        if (categoryInfos_[i].id == id) {
            return &WithLevels(i);
        }
    }
    return nullptr;
}

const CategoryInfo* GameManager::ActiveCategory() {
    const bool cached =
        activeCategory_ >= 0 && static_cast<std::size_t>(activeCategory_) < categoryInfos_.size();
    if (!cached || categoryInfos_[activeCategory_].id != activeCategoryId_) {
        for (std::size_t i = 0; i < categoryInfos_.size(); ++i) {
            if (categoryInfos_[i].id == activeCategoryId_) {
                activeCategory_ = static_cast<int>(i);
                break;
            }
        }
    }
    if (activeCategory_ < 0 || static_cast<std::size_t>(activeCategory_) >= categoryInfos_.size()) {
        return nullptr;
    }
    return &WithLevels(static_cast<std::size_t>(activeCategory_));
}

const LevelInfo* GameManager::ActiveLevel() {
    const CategoryInfo* category = ActiveCategory();
    if (category == nullptr) {
        Log::Error("ActiveLevel Exception : there is no current category");
        return nullptr;
    }
    if (activeLevelIndex_ < 0 ||
        static_cast<std::size_t>(activeLevelIndex_) >= category->levelInfos.size()) {
        const std::string line = "ActiveLevel Exception : level " +
                                 std::to_string(activeLevelIndex_) + " is outside the " +
                                 std::to_string(category->levelInfos.size()) +
                                 " levels of category " + std::to_string(category->id);
        // Just past the last level is every finished category's place until the next one
        // begins: nothing went wrong. Anywhere else is progress that should not be.
        if (static_cast<std::size_t>(activeLevelIndex_) == category->levelInfos.size()) {
            Log::Info(line);
        } else {
            Log::Warning(line);
        }
        return nullptr;
    }
    return &category->levelInfos[activeLevelIndex_];
}

bool GameManager::HasCategory(int id) const {
    return std::any_of(categoryInfos_.begin(), categoryInfos_.end(),
                       [id](const CategoryInfo& category) { return category.id == id; });
}

const CategoryInfo* GameManager::GetCategoryInfo(int categoryId) const {
    for (std::size_t i = 0; i < categoryInfos_.size(); ++i) {
        if (categoryInfos_[i].id == categoryId) {
            return &WithLevels(i);
        }
    }
    return nullptr;
}

GameManager::BoardState GameManager::CreateNewBoardState(const WordBoard& wordBoard,
                                                         bool createEgg) {
    BoardState state;
    state.categoryId = wordBoard.categoryId;
    state.levelIndex = wordBoard.levelIndex;
    state.wordBoardSize = wordBoard.size;
    state.words = wordBoard.words;
    state.puzzles = wordBoard.puzzles;
    state.puzzleDimension = wordBoard.puzzleDimension;
    state.nextHintIndex = 0;
    state.eggsShown = !createEgg;
    state.foundWords.assign(wordBoard.words.size(), false);
    state.tileLetters.reserve(wordBoard.wordTiles.size());
    for (const WordBoard::WordTile& tile : wordBoard.wordTiles) {
        state.tileLetters.push_back(tile.hasLetter ? tile.letter : u'\0');
    }
    state.version = 2;
    return state;
}

std::string GameManager::RemoteLevelData(int categoryId, int levelIndex) {
    IAnalytics* a = analytics.get();
    std::string line = a != nullptr ? a->GetLevelData(categoryId, levelIndex) : std::string();
    if (line.empty()) {
        return line;
    }
    // An override takes the shipped level's place only when it makes a board that can be
    // played; else the shipped level is played, and the refusal logged once for each text.
    std::string fault;
    try {
        const WordBoard board = Utilities::PrepareWordBoard(
            Utilities::CreateLevelInfo(levelIndex, line), categoryId, levelIndex);
        fault = Utilities::FindBoardStateFault(CreateNewBoardState(board, false));
    } catch (const LevelFormatError& e) {
        fault = e.what();
    }
    if (fault.empty()) {
        return line;
    }
    const std::string refusal = Utilities::FormatBoardId(categoryId, levelIndex) + "\n" +
                                std::to_string(std::hash<std::string>{}(line));
    if (refusedOverrides_.insert(refusal).second) {
        Log::Warning("GameManager: refused the remote level of category " +
                     std::to_string(categoryId) + ", level " + std::to_string(levelIndex) + " (" +
                     fault + "); the shipped level is played");
    }
    return {};
}

void GameManager::PlayEffect(const std::string& type) {
    if (ISounds* s = sounds.get()) {
        s->PlayEffect(type);
    }
}

// ---------------------------------------------------------------- found words, hints, gold

void GameManager::MarkFound(const std::u16string& word) {
    for (std::size_t i = 0; i < activeBoardState_->words.size(); ++i) {
        if (activeBoardState_->words[i] == word) {
            activeBoardState_->foundWords.at(i) = true;
        }
    }
}

bool GameManager::MarkShownWords() {
    const std::vector<std::size_t> shown = BoardRules::ShownOpenWords(*activeBoardState_);
    for (std::size_t position : shown) {
        activeBoardState_->foundWords.at(position) = true;
    }
    return !shown.empty();
}

void GameManager::OnWordFound(const std::u16string& word,
                              const std::vector<Ref<LetterTile>>& letterTile,
                              bool /*foundAllWords*/) {
    if (!activeBoardState_) {
        return;
    }
    bool otherFound = false;
    for (std::size_t i = 0; i < activeBoardState_->words.size(); ++i) {
        if (activeBoardState_->words[i] == word) {
            activeBoardState_->foundWords.at(i) = true;
        } else if (activeBoardState_->foundWords.at(i)) {
            otherFound = true;
        }
    }
    if (!otherFound) {
        if (IAnalytics* a = analytics.get()) {
            a->Log("WordFoundTime", 0, "");
        }
    }
    // A word lying wholly under the words crossing it is shown whole once they are: it
    // counts as found now, as it does when the board is resumed.
    MarkShownWords();
    Save();
    animatingWord_ = true;
    // The last word: the board is done, and takes no drag while the word flies and lands.
    if (std::all_of(activeBoardState_->foundWords.begin(), activeBoardState_->foundWords.end(),
                    [](bool found) { return found; })) {
        if (ILetterBoard* board = letterBoard.get()) {
            board->Lock(false);
        }
    }

    Settings& settings = engine().settings();
    const std::string text = Utf::ToUtf8(word);
    const std::string entry = "," + text + ",";
    const std::string stored = FoundWords();
    const std::string key = FoundWordsKey(Language::GetLanguage());
    if (stored.empty()) {
        settings.SetString(key, entry);
    } else if (stored.find(entry) == std::string::npos) {
        settings.SetString(key, stored + text + ",");
    } else if (!settings.HasKey(key)) {
        settings.SetString(key, stored);
    }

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
    if (!activeBoardState_ || grid == nullptr) {
        return;
    }
    int wordIndex = -1;
    int letterIndex = -1;
    std::u16string displayedWord;
    if (!grid->DisplayNextHint(activeBoardState_->nextHintIndex, wordIndex, letterIndex,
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
    activeBoardState_->hintLettersShown.emplace_back(wordIndex, letterIndex);
    bool completed = false;
    if (static_cast<int>(displayedWord.size()) == letterIndex + 1) {
        MarkFound(displayedWord);
        completed = true;
    }
    // The revealed cell may also be the last hidden one of a word crossing it, or the hinted
    // word's last hidden cell while its last letter was shown before by a crossing word.
    completed = MarkShownWords() || completed;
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
    return std::string(FoundWordsLegacyKey) + "_" + languageCode;
}

std::string GameManager::FoundWords() const {
    const Settings& settings = engine().settings();
    const std::string key = FoundWordsKey(Language::GetLanguage());
    // A store written before the lists were kept apart has one list for both languages: it
    // stands for each language until that language has a list of its own.
    return settings.HasKey(key) ? settings.GetString(key) : settings.GetString(FoundWordsLegacyKey);
}

GameManager::ExtraWord GameManager::CheckExtraWord(const std::u16string& word) {
    const std::shared_ptr<BoardState>& state = activeBoardState_;
    if (!state || word.size() < WordList::MinLetters ||
        std::find(state->words.begin(), state->words.end(), word) != state->words.end()) {
        return ExtraWord::None;
    }
    if (std::find(state->extraWords.begin(), state->extraWords.end(), word) !=
        state->extraWords.end()) {
        return ExtraWord::AlreadyFound;
    }
    const std::string language = Language::GetLanguage();
    if (extraWordLanguage_ != language) {
        const std::string path = "Words/" + language;
        const std::optional<std::string> text = Resources::LoadText(path);
        if (!text) {
            Log::Warning("GameManager.CheckExtraWord: no word list at " + path +
                         "; no extra words in this language");
        }
        extraWordList_ = WordList::Parse(text.value_or(""), language);
        extraWordLanguage_ = language;
    }
    return extraWordList_.Contains(word) ? ExtraWord::New : ExtraWord::None;
}

void GameManager::AddExtraWord(const std::u16string& word, Vector3 position) {
    if (CheckExtraWord(word) != ExtraWord::New) {
        return;
    }
    activeBoardState_->extraWords.push_back(word);
    extraWordCount_ = SaturatingAdd(extraWordCount_, 1);
    if (extraWordCount_ % ExtraWordsPerReward == 0) {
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
    if (!activeBoardState_) {
        return false;
    }
    for (bool found : activeBoardState_->foundWords) {
        if (!found) {
            animatingWord_ = false;
            return false;
        }
    }
    animatingWord_ = false;
    if (completingBoard_ != activeBoardState_) {
        completingBoard_ = activeBoardState_;
        // No drag starts on a board that is done.
        if (ILetterBoard* board = letterBoard.get()) {
            board->Lock(false);
        }
        StartRoutine(CompleteAfterBeat(activeBoardState_));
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
    if (activeBoardState_ != board || (screen != nullptr && !screen->InPlay()) ||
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
    if (activeBoardState_) {
        for (const std::u16string& word : activeBoardState_->words) {
            words += (words.empty() ? "" : ", ") + Utf::ToUtf8(word);
        }
    }
    activeBoardState_.reset();
    savedBoardStates_.erase(id);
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
    bool moved = false;
    while (activeLevelIndex_ >= 0 &&
           static_cast<std::size_t>(activeLevelIndex_) < category->levelInfos.size() &&
           !category->levelInfos[activeLevelIndex_].playable) {
        ++activeLevelIndex_;
        moved = true;
    }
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
    return dataDir /
           (languageCode == "tr" ? std::string("save.dat") : "save_" + languageCode + ".dat");
}

std::filesystem::path GameManager::SaveDataPath() const {
    return SaveDataPath(dataDir, Language::GetLanguage());
}

std::string GameManager::NewestSaveLanguage() const {
    std::string newest;
    std::filesystem::file_time_type newestTime{};
    for (const std::string_view code : Language::LANGUAGES) {
        const std::filesystem::path path = SaveDataPath(dataDir, std::string(code));
        for (const std::filesystem::path& file : {path, FileIO::BackupPathOf(path)}) {
            std::error_code error;
            const auto time = std::filesystem::last_write_time(file, error);
            if (!error && (newest.empty() || time > newestTime)) {
                newest = code;
                newestTime = time;
            }
        }
    }
    return newest;
}

bool GameManager::IsNew() const {
    // A save file gone beside its backup is restored from it (LoadSave), not a first start.
    const std::filesystem::path path = SaveDataPath();
    return !FileIO::Exists(path) && !FileIO::Exists(FileIO::BackupPathOf(path));
}

JsonValue GameManager::ConvertBoardStateToJson(const BoardState& boardState) {
    JsonValue board;
    board.Add("categoryId", boardState.categoryId);
    board.Add("levelIndex", boardState.levelIndex);
    board.Add("wordBoardSize", boardState.wordBoardSize);
    board.Add("nextHintIndex", boardState.nextHintIndex);
    board.Add("puzzleDimension", boardState.puzzleDimension);
    board.Add("version", boardState.version);
    board.Add("eggsShown", boardState.eggsShown);
    JsonValue::Array words;
    words.reserve(boardState.words.size());
    for (const std::u16string& word : boardState.words) {
        words.emplace_back(Utf::ToUtf8(word));
    }
    board.Add("words", std::move(words));
    JsonValue::Array puzzles(boardState.puzzles.begin(), boardState.puzzles.end());
    board.Add("puzzles", std::move(puzzles));
    JsonValue::Array found;
    found.reserve(boardState.foundWords.size());
    for (bool flag : boardState.foundWords) {
        found.emplace_back(flag);
    }
    board.Add("foundWords", std::move(found));
    JsonValue::Array letters;
    letters.reserve(boardState.tileLetters.size());
    for (char16_t letter : boardState.tileLetters) {
        letters.emplace_back(Utf::ToUtf8(std::u16string(1, letter)));
    }
    board.Add("tileLetters", std::move(letters));
    JsonValue::Array hints;
    for (const auto& pair : boardState.hintLettersShown) {
        hints.emplace_back(PairText(pair));
    }
    board.Add("hintLetters", std::move(hints));
    JsonValue::Array eggs;
    for (const auto& pair : boardState.eggIndexes) {
        eggs.emplace_back(PairText(pair));
    }
    board.Add("eggIndexes", std::move(eggs));
    // Written only when there is one, so that a board without extra words is stored exactly as
    // before they existed.
    if (!boardState.extraWords.empty()) {
        JsonValue::Array extra;
        extra.reserve(boardState.extraWords.size());
        for (const std::u16string& word : boardState.extraWords) {
            extra.emplace_back(Utf::ToUtf8(word));
        }
        board.Add("extraWords", std::move(extra));
    }
    return board;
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
    return {currentGolds_,    activeCategoryId_, activeLevelIndex_,
            lastWeeklyIndex_, weeklyLevel_,      extraWordCount_};
}

std::string GameManager::SaveText() const {
    return SaveComposer::Text(SaveHeader(), savedBoardStates_);
}

void GameManager::Save() {
    // The frame pays for the boards changed since the last save; the document is put
    // together and sealed on the writer's thread.
    auto save = std::make_shared<PendingSave>(
        PendingSave{SaveDataPath(), saveComposer_.Take(SaveHeader(), savedBoardStates_)});
    pendingSaves_.push_back(save);
    if (isActiveAndEnabled()) {
        StartRoutine(SaveData(save));
    } else {
        FlushSaves();
    }
}

Routine GameManager::SaveData(std::weak_ptr<PendingSave> save) {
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
    if (const std::uint64_t ticket = QueueSaves(); ticket != 0) {
        StartRoutine(WatchSave(ticket));
    }
}

std::uint64_t GameManager::QueueSaves() {
    std::deque<std::shared_ptr<PendingSave>> due;
    due.swap(pendingSaves_);
    std::uint64_t ticket = 0;
    for (auto it = due.begin(); it != due.end(); ++it) {
        // Only the last snapshot taken for a file is written: an older one would be
        // replaced at once, each write costing a flush to disk.
        const std::filesystem::path& path = (*it)->path;
        if (std::none_of(std::next(it), due.end(), [&](const std::shared_ptr<PendingSave>& later) {
                return later->path == path;
            })) {
            ticket = saveWriter_.Write(
                path,
                [snapshot = std::move((*it)->snapshot)] { return SaveSeal::Seal(snapshot.Text()); },
                true);
        }
    }
    return ticket;
}

Routine GameManager::WatchSave(std::uint64_t ticket) {
    co_await WaitUntil{[this, ticket] { return saveWriter_.Written(ticket); }};
    HandleSaveResults();
}

void GameManager::FlushSaves() {
    QueueSaves();
    saveWriter_.Flush();
    HandleSaveResults();
}

void GameManager::HandleSaveResults() {
    for (const FileWriter::Result& result : saveWriter_.TakeResults()) {
        if (result.error.empty()) {
            saveFailureShown_ = false;
            continue;
        }
        Log::Error("GameManager.SaveData Exception : " + result.error);
        // Told once while the saves keep failing, not at every found word.
        if (!saveFailureShown_) {
            saveFailureShown_ = true;
            TellPlayer("saveFailed");
        }
    }
}

void GameManager::TellPlayer(const std::string& key) {
    if (Toast* toast = Toast::instance()) {
        toast->ShowMessage(Language::getText(key), MessageSeconds);
    }
}

namespace {

// The contents of a save file, or nullopt with `fault` saying what is wrong with it.
std::optional<SaveReader::Contents> ReadSaveDocument(const std::filesystem::path& file,
                                                     std::string& text, std::string& fault) {
    std::optional<std::string> read = FileIO::ReadAll(file);
    if (!read) {
        fault = FileIO::Exists(file) ? "it cannot be read" : "it is missing";
        return std::nullopt;
    }
    text = std::move(*read);
    return SaveReader::Read(text, fault);
}

// Puts `text`, a backup found whole, at `file` in one rename: `file` (when it is there) and
// the backup stay in place until then, so that a kill at any moment leaves one of them.
bool RestoreFrom(const std::filesystem::path& file, const std::string& text) {
    try {
        FileIO::WriteAtomic(file, text, false);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.LoadSave: cannot put the backup back: ") + e.what());
        return false;
    }
}

// Where `file` (or, with `copy`, a copy of it) was kept aside, or why it could not be.
std::string KeptAside(const std::filesystem::path& file, bool copy, bool* kept = nullptr) {
    try {
        std::string aside = (copy ? FileIO::KeepCopyAside(file) : FileIO::KeepAside(file)).string();
        if (kept != nullptr) {
            *kept = true;
        }
        return aside;
    } catch (const std::exception& e) {
        return std::string("(could not be kept aside: ") + e.what() + ")";
    }
}

}  // namespace

bool GameManager::LoadSave() {
    const std::filesystem::path path = SaveDataPath();
    const std::filesystem::path backup = FileIO::BackupPathOf(path);
    const bool hasFile = FileIO::Exists(path);
    if (!hasFile && !FileIO::Exists(backup)) {
        return false;  // a language never played here
    }
    std::string text;
    std::string fault;
    if (hasFile) {
        if (std::optional<SaveReader::Contents> contents = ReadSaveDocument(path, text, fault)) {
            ApplySave(std::move(*contents));
            return true;
        }
    } else {
        fault = "it is missing";
    }

    // The save file is damaged or gone; its backup is the file of the save before.
    std::string backupText;
    std::string backupFault = "there is none";
    std::optional<SaveReader::Contents> backupRoot;
    if (FileIO::Exists(backup)) {
        backupRoot = ReadSaveDocument(backup, backupText, backupFault);
    }
    if (backupRoot) {
        // A copy of the damaged file is kept; the file itself is replaced by the backup's
        // text in one rename.
        bool copied = false;
        const std::string keptAs = hasFile ? KeptAside(path, true, &copied) : std::string();
        if (!RestoreFrom(path, backupText) && copied) {
            // The next save would make the damaged file the backup: its copy is kept, so it
            // goes, and the backup stays the last good file.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        Log::Error("GameManager.LoadSave: " + path.string() + " is unusable (" + fault + ")" +
                   (hasFile ? ", kept as " + keptAs : std::string()) + "; loaded the backup " +
                   backup.string());
        TellPlayer(hasFile ? "saveRestored" : "saveRecovered");
        ApplySave(std::move(*backupRoot));
        return true;
    }
    // Nothing usable: both files are kept aside, never overwritten by the fresh start.
    const std::string keptAs = hasFile ? KeptAside(path, false) : std::string("(none)");
    std::string backupKeptAs;
    if (FileIO::Exists(backup)) {
        backupKeptAs = ", kept as " + KeptAside(backup, false);
    }
    Log::Error("GameManager.LoadSave: " + path.string() + " is unusable (" + fault + "), kept as " +
               keptAs + "; the backup is unusable (" + backupFault + ")" + backupKeptAs +
               "; starting the language afresh");
    TellPlayer("saveUnusable");
    return false;
}

void GameManager::ApplySave(SaveReader::Contents contents) {
    currentGolds_ = contents.currentGolds.AsInt();
    std::map<std::string, std::shared_ptr<BoardState>> boards;
    for (SaveReader::Board& read : contents.boards) {
        for (const std::string& line : read.dropped) {
            Log::Warning("GameManager.LoadSave dropped " + line);
        }
        if (!read.error.empty()) {
            Log::Error(std::string("GameManager.LoadSave refused a board that cannot be read: ") +
                       read.error);
            continue;
        }
        BoardState& state = read.state;
        const std::string id = Utilities::FormatBoardId(state.categoryId, state.levelIndex);
        for (const std::string& mended : Utilities::MendBoardState(state)) {
            Log::Warning("GameManager.LoadSave board " + id + ": " + mended);
        }
        if (std::string fault = Utilities::FindBoardStateFault(state); !fault.empty()) {
            Log::Error("GameManager.LoadSave refused board " + id + ": " + fault);
            continue;
        }
        if (boards.contains(id)) {
            Log::Error(
                "GameManager.LoadSave Exception1 : An item with the same key has already "
                "been added. Key: " +
                id);
            continue;
        }
        boards.emplace(id, std::make_shared<BoardState>(std::move(state)));
    }
    savedBoardStates_ = std::move(boards);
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
        lastWeeklyIndex_ = contents.lastWeeklyIndex.AsInt();
    }
    if (!contents.weeklyLevel.IsNone()) {
        weeklyLevel_ = contents.weeklyLevel.Value();
    }
    // Absent in files from before extra words: none found yet.
    extraWordCount_ = std::max(0, contents.extraWordCount.AsInt());
}

// ---------------------------------------------------------------- popups

void GameManager::OpenPopup(const std::string& popupId, const PopupData* data) {
    const bool known = std::any_of(popups.begin(), popups.end(),
                                   [&](const PopupInfo& info) { return info.name == popupId; });
    if (!known) {
        // Closing first would unlock the letter board with nothing opened over it.
        Log::Warning("GameManager.OpenPopup: there is no popup \"" + popupId + "\"");
        return;
    }
    ClosePopup(popupId);
    for (PopupInfo& info : popups) {
        if (info.name != popupId) {
            continue;
        }
        SceneObject* background = popupBackground.get();
        if (!info.popupInstance) {
            if (background == nullptr) {
                throw std::logic_error("GameManager.OpenPopup: there is no popup background");
            }
            // Made inactive: under a background already shown, an active copy would be
            // enabled (and drawn) before its Prepare has set it up for this opening.
            info.popupInstance = engine().Instantiate(info.popup, &background->transform(), false);
            info.popupInstance->transform().SetSiblingIndex(
                background->transform().GetSiblingIndex());
        } else {
            // Reopened over popups made after it (the market from the purchase offer), it
            // would be the top popup drawn under another one, its buttons covered.
            info.popupInstance->transform().SetAsLastSibling();
        }
        SceneObject& copy = *info.popupInstance;
        Popup* popup = copy.GetComponent<Popup>();
        if (popup == nullptr) {
            throw std::logic_error("GameManager.OpenPopup: popup \"" + popupId +
                                   "\" has no Popup component");
        }
        popup->Prepare(data);
        copy.SetActive(true);
        activePopups_.push_back(info.popupInstance);
        break;
    }
    if (!activePopups_.empty()) {
        if (ILetterBoard* board = letterBoard.get()) {
            board->Lock(true);
        }
        if (SceneObject* background = popupBackground.get()) {
            background->SetActive(true);
        }
    }
}

void GameManager::ClosePopup(const std::string& popupId) {
    Ref<SceneObject> closed;
    for (auto it = activePopups_.begin(); it != activePopups_.end(); ++it) {
        if ((*it)->name().find(popupId) != std::string::npos) {
            closed = *it;
            closed->SetActive(false);
            activePopups_.erase(it);
            break;
        }
    }
    AfterPopupClosed(closed);
}

void GameManager::ClosePopup() {
    if (activePopups_.empty()) {
        return;
    }
    const Ref<SceneObject> closed = activePopups_.back();
    closed->SetActive(false);
    activePopups_.pop_back();
    AfterPopupClosed(closed);
}

void GameManager::AfterPopupClosed(const Ref<SceneObject>& closed) {
    if (activePopups_.empty()) {
        if (ILetterBoard* board = letterBoard.get()) {
            board->Unlock();
        }
        if (SceneObject* background = popupBackground.get()) {
            background->SetActive(false);
        }
    }
    // Last, so that a popup going on from here (a level started, another popup opened)
    // finds the session as after any other close.
    if (SceneObject* object = closed.get()) {
        if (Popup* popup = object->GetComponent<Popup>()) {
            popup->OnClosed();
        }
    }
}

std::string GameManager::PopupIdOf(const SceneObject& popup) const {
    for (const PopupInfo& info : popups) {
        if (info.popupInstance.get() == &popup) {
            return info.name;
        }
    }
    return popup.name();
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
    weeklyLevel_.clear();
    SetBadge(false);
    Save();
}

std::string GameManager::ReadEndpointBaseUrl(const std::filesystem::path& dataDir) {
    std::string url = ConfigFile::Load("config/services", dataDir / "services.json")
                          .Get("endpointBaseUrl")
                          .Value();
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    if (url.empty()) {
        return url;
    }
    // The address goes into every request line as it stands: a space or a control character
    // would cut the request or add to it.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7F;
        })) {
        Log::Error("GameManager: endpointBaseUrl \"" + Log::Escaped(url) +
                   "\" is refused: it has a space or a control character");
        return {};
    }
    if (url.rfind("https://", 0) != 0 && !IsLoopbackHttp(url)) {
        Log::Error("GameManager: endpointBaseUrl \"" + Log::Escaped(url) +
                   "\" is refused: it must be https (plain http only on a loopback host)");
        return {};
    }
    return url;
}

Routine GameManager::CheckWeekly() {
    if (endpointBaseUrl_.empty()) {
        co_return;
    }
    const std::string language = Language::GetLanguage();
    std::shared_ptr<Web::Request> request =
        web_.Get(endpointBaseUrl_ + "/brenmo?lang=" + language, "weekly");
    co_await web_.Await(request);
    if (!request->error().empty()) {
        Log::Error("ERROR: " + request->errorLine());
        co_return;
    }
    if (Language::GetLanguage() != language) {
        // The answer belongs to the language that asked; another one is set up now.
        Log::Warning("GameManager.CheckWeekly: dropped the puzzle of \"" + language +
                     "\" after a language change");
        co_return;
    }
    JsonNode body;
    try {
        body = JsonNode::Parse(request->text());
    } catch (const JsonError& e) {
        Log::Error(std::string("GameManager.CheckWeekly Exception : ") + e.what() + " (" +
                   request->Describe() + ")");
        co_return;
    }
    if (!body.IsObject()) {
        // Read by field names, an array or a bare value would pass as a puzzle with id 0.
        Log::Error("GameManager.CheckWeekly Exception : the answer is not a JSON object (" +
                   request->Describe() + ")");
        co_return;
    }
    // The id decides which puzzle is new for good: anything but a whole number of the
    // weeks' range is refused, rather than read as 0 or kept as the greatest id there is.
    const JsonNode& idNode = body["id"];
    int weeklyId = -1;
    try {
        weeklyId = idNode.IsNumber() ? TextFields::ParseInt(idNode.Value()) : -1;
    } catch (const std::invalid_argument&) {
        weeklyId = -1;
    }
    if (weeklyId < 0 || weeklyId > WeeklyPuzzle::MaxId) {
        Log::Error("GameManager.CheckWeekly refused the puzzle: its id \"" +
                   Log::Escaped(idNode.Value()) + "\" is not a whole number from 0 to " +
                   std::to_string(WeeklyPuzzle::MaxId) + " (" + request->Describe() + ")");
        co_return;
    }
    WeeklyPuzzle puzzle{weeklyId, body["level"].Value(), body["prize"].AsInt()};
    if (puzzle.id <= lastWeeklyIndex_) {
        co_return;
    }
    weeklyLevel_ = puzzle.level;
    lastWeeklyIndex_ = puzzle.id;
    const std::string id = Utilities::FormatBoardId(-1, lastWeeklyIndex_);
    std::optional<WordBoard> wordBoard;
    try {
        wordBoard = Utilities::LoadWordBoard(*this, -1, lastWeeklyIndex_);
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.CheckWeekly Exception : ") + e.what());
        co_return;
    }
    if (!wordBoard) {
        co_return;
    }
    if (!savedBoardStates_.contains(id)) {
        BoardState state = CreateNewBoardState(*wordBoard, false);
        if (std::string fault = Utilities::FindBoardStateFault(state); !fault.empty()) {
            Log::Error("GameManager.CheckWeekly refused board " + id + ": " + fault);
            co_return;
        }
        savedBoardStates_[id] = std::make_shared<BoardState>(std::move(state));
    }
    Save();
    SetBadge(true);
}

// ---------------------------------------------------------------- state dump and scripts

JsonValue GameManager::DumpStateValue() const {
    JsonValue state;
    state.Add("language", Language::GetLanguage());
    state.Add("screen", "");
    JsonValue::Array open;
    for (const Ref<SceneObject>& popup : activePopups_) {
        if (const SceneObject* object = popup.get()) {
            open.emplace_back(PopupIdOf(*object));
        }
    }
    state.Add("popups", std::move(open));
    state.Add("currentGolds", currentGolds_);
    state.Add("activeCategoryId", activeCategoryId_);
    state.Add("activeLevelIndex", activeLevelIndex_);
    state.Add("startCategoryId", startCategoryId_);
    state.Add("startLevelIndex", startLevelIndex_);
    state.Add("lastWeeklyIndex", lastWeeklyIndex_);
    state.Add("weeklyLevel", weeklyLevel_);
    state.Add("extraWordCount", extraWordCount_);
    JsonValue::Array categories;
    for (const CategoryInfo& category : CategoryInfos()) {
        JsonValue entry;
        entry.Add("id", category.id);
        entry.Add("name", category.name);
        entry.Add("levels", static_cast<int>(category.levelInfos.size()));
        categories.push_back(std::move(entry));
    }
    state.Add("categories", std::move(categories));
    state.Add("activeBoard",
              activeBoardState_ ? ConvertBoardStateToJson(*activeBoardState_) : JsonValue(nullptr));
    JsonValue saved;
    for (const auto& [id, board] : savedBoardStates_) {
        saved.Add(id, ConvertBoardStateToJson(*board));
    }
    state.Add("savedBoards", std::move(saved));
    return state;
}

std::string GameManager::DumpState() const {
    return Utilities::ConvertToStandardJsonString(DumpStateValue());
}

bool GameManager::ScriptFind(const std::string& wordUtf8) {
    if (!activeBoardState_) {
        return false;
    }
    const std::u16string word = Utf::ToUpper(Utf::ToUtf16(wordUtf8), Language::GetLanguage());
    const auto& words = activeBoardState_->words;
    bool open = false;
    bool allFound = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool found = activeBoardState_->foundWords.at(i);
        if (words[i] == word && !found) {
            open = true;
        } else if (words[i] != word && !found) {
            allFound = false;
        }
    }
    if (!open) {
        return false;
    }
    OnWordFound(word, {}, allFound);
    return true;
}
