#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/ISounds.h"
#include "components/ObjectPool.h"
#include "components/SingletonComponent.h"
#include "data/BoardState.h"
#include "data/CategoryInfo.h"
#include "data/JsonValue.h"
#include "data/LevelInfo.h"
#include "data/WordBoard.h"
#include "data/WordBoardSource.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/net/Web.h"
#include "platform/text/JsonNode.h"
#include "session/BoardsInPlay.h"
#include "session/CategoryList.h"
#include "session/ComponentLink.h"
#include "session/ExtraWords.h"
#include "session/FoundWordList.h"
#include "session/GoldBalance.h"
#include "session/IAds.h"
#include "session/IAnalytics.h"
#include "session/IGameScreen.h"
#include "session/IGoldPanel.h"
#include "session/ILetterBoard.h"
#include "session/IScreenController.h"
#include "session/ISuccessWord.h"
#include "session/ITopBar.h"
#include "session/IWordGrid.h"
#include "session/LevelOverrides.h"
#include "session/LevelPlay.h"
#include "session/PlayerProgress.h"
#include "session/PopupData.h"
#include "session/PopupInfo.h"
#include "session/PopupStack.h"
#include "session/SaveComposer.h"
#include "session/SaveFile.h"
#include "session/SaveReader.h"
#include "session/WeeklyFeed.h"

class SceneObject;

// The session: the categories of the current language, the player's progress and gold,
// every board in play, the open popups, the weekly puzzle and the save file. One instance,
// reached through GameManager::Instance(). Every field below is set by the scene before the
// object wakes; links that are not set yet are skipped. The session composes classes that
// keep the state and forwards to them: the categories (CategoryList), the progress
// (PlayerProgress), the gold (GoldBalance), the play of a level (LevelPlay), the boards in play
// (BoardsInPlay), the extra words (ExtraWords), the remote level lines (LevelOverrides), the
// popups (PopupStack), the weekly puzzle (WeeklyFeed) and the save file (SaveFile).
class GameManager : public SingletonComponent<GameManager>, public WordBoardSource {
public:
    using BoardState = ::BoardState;
    using OnLevelChanged = std::function<void()>;

    // --- set by the scene ---
    int startingGolds = 0;
    ComponentLink<ILetterBoard> letterBoard;
    ComponentLink<IWordGrid> wordGrid;
    Prefab letterTilePrefab;
    std::vector<PopupInfo> popups;
    Ref<SceneObject> popupBackground;
    Ref<SceneObject> loading;
    // Its child "Notification" is the badge of a waiting weekly puzzle.
    Ref<SceneObject> weeklyButton;
    ComponentLink<ISuccessWord> succesWord;
    ComponentLink<IGoldPanel> goldPanel;
    // The game screen of the screen controller ("game").
    ComponentLink<IGameScreen> gameScreen;
    ComponentLink<ITopBar> topBar;
    // The screens' controller, for the popups and screens that move to another screen.
    ComponentLink<IScreenController> screens;
    ComponentLink<IAnalytics> analytics;
    ComponentLink<IAds> ads;
    ComponentLink<ISounds> sounds;
    // The persistent data folder: save files and the services.json override.
    std::filesystem::path dataDir;
    // Save files are written on the writer's thread while the frames go on, their failures
    // told a frame or two later. Off (runs on the fake clock: tests, scripts), each write is
    // waited for in the step that makes it, so that a run repeats exactly.
    bool saveInBackground = false;

    // Raised when the player moves on to the next category.
    std::vector<OnLevelChanged> onLevelChanged;
    // Words and their descriptions for the dictionary popup, from the text resource
    // "Dictionary/<language>", loaded when a language is set.
    std::map<std::string, std::string> dict;

    GameManager() = default;

    // Fills `dict` from the current language's word descriptions.
    void LoadDictionary();

    // --- start-up, categories and level start ---

    // Loads the categories and the save file of the current language and checks the weekly
    // puzzle.
    void LanguageSet();
    // Makes the board of (categoryId, levelIndex) the board in play (-1: the weekly puzzle
    // with id levelIndex). False when showing it failed; throws LevelFormatError,
    // std::out_of_range or std::runtime_error when the board cannot be loaded.
    bool StartLevel(int categoryId, int levelIndex, bool createEgg);
    // Forgets the state of that board; true when there was one.
    bool RemoveBoard(int categoryId, int levelIndex);
    // Clears the found words of the board in play and shows it again.
    void RestartBoard();
    // Moves the progress to level 0 of the next category.
    void ChangeCategory();
    // Shows and hides the loading indicator.
    void Load();
    void UnLoad();

    // The player's current category, or nullptr.
    const CategoryInfo* ActiveCategory();
    // The first level of the current category not yet completed, or nullptr.
    const LevelInfo* ActiveLevel();
    bool HasCategory(int id) const;
    const CategoryInfo* GetCategoryInfo(int categoryId) const;

    // A fresh board state for a level prepared for play.
    static BoardState CreateNewBoardState(const WordBoard& wordBoard, bool createEgg);

    // --- found words, hints, gold and completion ---

    // Every word found in the current language, each once, in the order first found: ","
    // then each word followed by ",".
    std::string FoundWords() const;
    // The settings-store key of that list for one language; the list of a store from before
    // the languages were kept apart is under FoundWordsLegacyKey.
    static std::string FoundWordsKey(const std::string& languageCode);
    static constexpr const char* FoundWordsLegacyKey = FoundWordList::LegacyKey;

    // The letter board accepted `word`.
    void OnWordFound(const std::u16string& word, const std::vector<Ref<LetterTile>>& letterTile,
                     bool foundAllWords);
    // Seconds a message about the save file stays on screen.
    static constexpr float MessageSeconds = 4;
    // The gold one hint costs.
    static constexpr int HintPrice = LevelPlay::HintPrice;
    // Buys one hint for the board in play (HintPrice gold). With less gold it says so first,
    // and how gold is earned; where there is a market, the market opens once that is read.
    void DisplayNextHint();
    // Adds gold with a coin animation from a world position.
    void AddGold(int number, Vector3 position);
    // Completes the board in play when every word is found, FinishBeatSeconds later (the
    // finish popup then covers the board); true when it was completed or completion waits
    // for the beat or the gold panel.
    bool CheckBoardComplete();
    // How long the last word stays in sight, landed, before the finish popup covers it.
    static constexpr float FinishBeatSeconds = LevelPlay::FinishBeatSeconds;
    // Moves the progress on by one level.
    void OnCompleteScreenShown();
    // The settings-store key of the player's notifications switch (1 on, absent: on).
    static constexpr const char* NotificationKey = LevelPlay::NotificationKey;
    // --- extra words: common words a board spells beside its answers ---

    // Every ExtraWordsPerReward extra words found pay ExtraWordReward gold.
    static constexpr int ExtraWordsPerReward = ExtraWords::PerReward;
    static constexpr int ExtraWordReward = ExtraWords::Reward;
    using ExtraWord = ExtraWords::Verdict;
    // What a released selection that is not an open answer is: a new extra word of the board
    // in play, one found on it before, or neither (not on the language's word list, shorter
    // than WordList::MinLetters, or one of the board's answers).
    ExtraWord CheckExtraWord(const std::u16string& word);
    // Files a new extra word with the board in play and counts it; every
    // ExtraWordsPerReward-th pays ExtraWordReward gold, its coins flying from `position`.
    // Nothing when CheckExtraWord does not answer New.
    void AddExtraWord(const std::u16string& word, Vector3 position);
    // Extra words found in this language, over every board.
    int ExtraWordCount() const { return extraWords_.Count(); }

    // Shares the game from the pause or settings popup: an invitation link that credits the
    // player while referrals run, else the share sheet; logs "ShareUsed".
    void ShareGame();

    // Play reminders: nothing is scheduled on this platform.
    void RegisterLocalNotification(const std::string& word, int level);
    void ClearNotification();

    // --- save file ---

    // Takes a snapshot of the session and writes it one fixed step later.
    void Save();
    // Writes the newest snapshot of each file not yet written, at once (when the game stops).
    void FlushSaves();
    // True when the current language has neither a save file nor its backup.
    bool IsNew() const;
    // The save file of the current language.
    std::filesystem::path SaveDataPath() const;
    static std::filesystem::path SaveDataPath(const std::filesystem::path& dataDir,
                                              const std::string& languageCode);
    // The language whose save file (or its backup) was written last, "" when no language
    // has one: the player's language when the settings store that holds the choice cannot
    // be read.
    std::string NewestSaveLanguage() const;
    // The board object of the save file.
    static JsonValue ConvertBoardStateToJson(const BoardState& boardState);
    // The save document of the session as it is now, the form ConvertToJsonString gives the
    // document of ConvertBoardStateToJson's boards, written straight into one string. Save
    // writes it sealed with its checksum (SaveSeal).
    std::string SaveText() const;
    // A board state from its object in the save file; throws std::invalid_argument when an
    // entry cannot be read.
    static BoardState CreateBoardStateFromJson(const JsonNode& json);

    // --- popups ---

    // Opens (or reopens on top) the popup `popupId` with `data` (nullptr: none); an id that
    // names no popup logs one line and changes nothing.
    void OpenPopup(const std::string& popupId, const PopupData* data = nullptr);
    // Closes the first open popup whose name contains `popupId`.
    void ClosePopup(const std::string& popupId);
    // Closes the top popup.
    void ClosePopup();
    bool HasPopup() const { return !popupStack_.Empty(); }
    // The open popups, bottom to top.
    const std::vector<Ref<SceneObject>>& activePopups() const { return popupStack_.OpenPopups(); }
    // The id of the open popup `popup` (its name when it is none of the list's).
    std::string PopupId(const SceneObject& popup) const { return popupStack_.IdOf(popup); }

    // --- weekly puzzle ---

    // Forgets the waiting puzzle's level line and hides the badge.
    void ClearWeekly();
    int LastWeeklyIndex() const { return weekly_.LastIndex(); }
    std::string WeeklyLevel() const override { return weekly_.Level(); }
    // The weekly endpoint's base address from services.json; "" when none (no request).
    const std::string& EndpointBaseUrl() const { return weekly_.EndpointBaseUrl(); }
    void SetEndpointBaseUrl(std::string url) { weekly_.SetEndpointBaseUrl(std::move(url)); }
    // The base address set in config/services.json, overridden by the data folder's
    // services.json; "" when unset or not https (plain http only for a loopback host).
    static std::string ReadEndpointBaseUrl(const std::filesystem::path& dataDir) {
        return WeeklyFeed::ReadEndpointBaseUrl(dataDir);
    }
    Web& web() { return weekly_.web(); }

    // --- properties ---

    // Every category of the language with its levels (the levels not read yet are read
    // now).
    std::vector<CategoryInfo>& CategoryInfos() override;
    const std::vector<CategoryInfo>& CategoryInfos() const;
    // The category `id` with its levels, or nullptr; reads no other category's levels.
    CategoryInfo* FindCategory(int id) override;
    int ActiveCategoryId() const { return progress_.ActiveCategoryId(); }
    void SetActiveCategoryId(int id) { progress_.SetActiveCategoryId(id); }
    int ActiveLevelIndex() const { return progress_.ActiveLevelIndex(); }
    void SetActiveLevelIndex(int index) { progress_.SetActiveLevelIndex(index); }
    int StartCategoryId() const { return progress_.StartCategoryId(); }
    int StartLevelIndex() const { return progress_.StartLevelIndex(); }
    int CurrentGolds() const { return gold_.Balance(); }
    void SetCurrentGolds(int golds) { gold_.SetBalance(golds); }
    const std::shared_ptr<BoardState>& ActiveBoardState() const { return boards_.Active(); }
    void SetActiveBoardState(std::shared_ptr<BoardState> state) {
        boards_.SetActive(std::move(state));
    }
    std::map<std::string, std::shared_ptr<BoardState>>& SavedBoardStates() {
        return boards_.Saved();
    }
    const std::map<std::string, std::shared_ptr<BoardState>>& SavedBoardStates() const {
        return boards_.Saved();
    }
    bool AnimatingWord() const { return play_.AnimatingWord(); }
    void SetAnimatingWord(bool animating) { play_.SetAnimatingWord(animating); }
    ObjectPool* LetterTilePool() { return play_.TilePool(); }

    // Plays a sound effect when the sounds exist.
    void PlayEffect(const std::string& type);

    // WordBoardSource: the remote override of a level line, "" when there is none or it
    // cannot make a board that plays.
    std::string RemoteLevelData(int categoryId, int levelIndex) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The members of the save document beside its boards, as they are now.
    SaveComposer::Header SaveHeader() const;

    bool LoadSave();
    // Reads the contents of a save file into the session.
    void ApplySave(SaveReader::Contents contents);
    // Writes `save` at the next fixed step, unless a flush wrote it already.
    Routine SaveData(std::weak_ptr<SaveFile::Pending> save);
    // Waits (over frames) for the write of `ticket`, then hears how it went.
    Routine WatchSave(std::uint64_t ticket);
    // Shows the text-table entry `key` as a toast, when the scene has one.
    void TellPlayer(const std::string& key);
    Routine CheckWeekly();
    void SetBadge(bool active);

    // What the play of a level asks of the session.
    LevelPlay::Host PlayHost();

    CategoryList categories_;
    PlayerProgress progress_{categories_};
    GoldBalance gold_{sounds, topBar, [this] { Save(); }};
    BoardsInPlay boards_;
    ExtraWords extraWords_;
    PopupStack popupStack_{popups, popupBackground, letterBoard};
    WeeklyFeed weekly_;
    SaveFile saveFile_{[this](const std::string& key) { TellPlayer(key); }};
    LevelPlay play_{
        {letterBoard, wordGrid, gameScreen, topBar, succesWord, goldPanel, analytics, ads, popups},
        PlayHost(),
        boards_,
        progress_,
        gold_,
        extraWords_};
    LevelOverrides levelOverrides_;
};
