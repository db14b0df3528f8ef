/*
 * Ties the session together: it owns the categories, progress, gold, boards, weekly puzzle and
 * save file, and passes most calls on to the object in charge. Awake prepares the board, grid and
 * tile pool and empties the boards; LanguageSet then fills everything for the current language, so
 * it has to run after Awake. Changes reach the disk through Save, which takes a snapshot that
 * SaveData hands over one fixed step later and WatchSave follows until it is written. Level play
 * calls back into the manager through the functions of PlayHost.
 */
#include "session/GameManager.h"

#include <cstdint>
#include <functional>

#include "components/Toast.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/Share.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "session/FoundWordList.h"
#include "session/Popup.h"
#include "session/SaveReader.h"
#include "session/WordDescriptions.h"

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
    play_.MakeTilePool(letterTilePrefab, transform());
    boards_.Saved().clear();
    if (ILetterBoard* board = letterBoard.get()) {
        board->Lock(false);
    }
    // Without a data folder there is nowhere to read the address from, so the weekly puzzle gets
    // an empty one.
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

// Brings the session into the current language and can run again after a change of language. A
// save that loads replaces the state; otherwise a fresh start is set up and saved. The weekly
// puzzle is dealt with last, because it depends on the boards and progress just loaded.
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

    // The categories and the dictionary are switched before the save is read, so nothing below
    // works with those of the previous language.
    categories_.Read(Language::GetLanguage());

    LoadDictionary();

    if (!LoadSave()) {
        // Each part is reset by hand, since the manager may still hold the boards, gold and counts
        // of the language played before.
        progress_.Reset();
        gold_.SetBalance(startingGolds);
        extraWords_.SetCount(0);
        boards_.Saved().clear();
        weekly_.Reset();
        Save();
        if (IAnalytics* a = analytics.get()) {
            a->StartTimer();
        }
    } else if (progress_.MovePastUnplayableLevels()) {
        // Saved only when the progress really moved, so an ordinary start writes nothing here.
        Save();
    }

    for (const auto& [id, state] : boards_.Saved()) {
        // A weekly board in the save, together with its level text, means a puzzle is already
        // waiting: the badge goes on and the return skips the check for another one.
        if (id.find("weekly") != std::string::npos && !weekly_.Level().empty()) {
            SetBadge(true);
            return;
        }
    }
    if (progress_.PastFirstLevels()) {
        StartRoutine(CheckWeekly());
    } else if (SceneObject* button = weeklyButton.get()) {
        button->SetActive(false);
    }
}

bool GameManager::StartLevel(int categoryId, int levelIndex, bool createEgg) {
    return play_.Start(categoryId, levelIndex, createEgg);
}

bool GameManager::RemoveBoard(int categoryId, int levelIndex) {
    // erase gives the number of entries removed, so this is true only when such a board was filed.
    // Nothing is saved here; the removal reaches the file with the next Save.
    return boards_.Saved().erase(Utilities::FormatBoardId(categoryId, levelIndex)) > 0;
}

void GameManager::RestartBoard() {
    play_.Restart();
}

void GameManager::ChangeCategory() {
    ClosePopup();
    progress_.NextCategory();
    Save();
    // Loops over a copy, because a handler may add or remove handlers while it runs, which would
    // invalidate iterators into onLevelChanged. A handler added meanwhile is first called at the
    // next change.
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
    return progress_.ActiveCategory();
}

const LevelInfo* GameManager::ActiveLevel() {
    return progress_.ActiveLevel();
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
    // Without analytics an empty text goes through the same check, so callers have one path for
    // both cases.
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
    // The board's own foundAllWords is not passed on; completion is asked for separately through
    // CheckBoardComplete.
    play_.OnWordFound(word, letterTile);
}

void GameManager::DisplayNextHint() {
    play_.DisplayNextHint();
}

void GameManager::AddGold(int number, Vector3 position) {
    gold_.Add(number, position);
}

std::string GameManager::FoundWordsKey(const std::string& languageCode) {
    return FoundWordList::Key(languageCode);
}

std::string GameManager::FoundWords() const {
    return FoundWordList::Read(engine().settings(), Language::GetLanguage());
}

GameManager::ExtraWord GameManager::CheckExtraWord(const std::u16string& word) {
    return play_.CheckExtraWord(word);
}

void GameManager::AddExtraWord(const std::u16string& word, Vector3 position) {
    play_.AddExtraWord(word, position);
}

void GameManager::ShareGame() {
    IAnalytics* a = analytics.get();
    if (a != nullptr && a->ReferralInitialised()) {
        a->Share();
    } else {
        Share::Open(Language::getText("appName"), Language::getText("downloadApp"));
    }
    // Logged for both ways of sharing, as long as there is analytics to log to.
    if (a != nullptr) {
        a->Log("ShareUsed", 0, "");
    }
}

bool GameManager::CheckBoardComplete() {
    return play_.CheckBoardComplete();
}

void GameManager::OnCompleteScreenShown() {
    progress_.NextLevel();
    Save();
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
    // Entries the reader drops are logged one by one and do not make the read fail: the state is
    // returned with what remains.
    std::vector<std::string> dropped;
    BoardState state = SaveReader::ReadBoard(json, dropped);
    for (const std::string& line : dropped) {
        Log::Warning("GameManager.LoadSave dropped " + line);
    }
    return state;
}

SaveComposer::Header GameManager::SaveHeader() const {
    // Filled by position, so the order must follow the fields of SaveComposer::Header; two
    // neighbours of the same type could be swapped without a compile error.
    return {gold_.Balance(),
            progress_.ActiveCategoryId(),
            progress_.ActiveLevelIndex(),
            weekly_.LastIndex(),
            weekly_.Level(),
            extraWords_.Count()};
}

std::string GameManager::SaveText() const {
    return SaveComposer::Text(SaveHeader(), boards_.Saved());
}

// The snapshot is taken at once, so later changes to the boards do not belong to it. Only the
// writing is put off, and only while the object can run routines; when it is disabled the snapshot
// is flushed straight away, as no routine would come to do it.
void GameManager::Save() {
    const std::weak_ptr<SaveFile::Pending> save =
        saveFile_.Take(SaveDataPath(), SaveHeader(), boards_.Saved());
    if (isActiveAndEnabled()) {
        StartRoutine(SaveData(save));
    } else {
        FlushSaves();
    }
}

// Holds the snapshot weakly, so the routine does not keep it alive and can tell that it was dealt
// with. With three Saves in one step, the first routine hands over all three snapshots and the
// other two find theirs expired and end.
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
    // Ticket 0 means there is no write to wait for, so no watcher is started.
    if (const std::uint64_t ticket = saveFile_.Queue(); ticket != 0) {
        StartRoutine(WatchSave(ticket));
    }
}

Routine GameManager::WatchSave(std::uint64_t ticket) {
    // Looks again on later steps instead of blocking, so the game keeps running during the write;
    // the results are handled only after this ticket is done.
    co_await WaitUntil{[this, ticket] { return saveFile_.Written(ticket); }};
    saveFile_.HandleResults();
}

void GameManager::FlushSaves() {
    saveFile_.Flush();
}

void GameManager::TellPlayer(const std::string& key) {
    // In a scene without a toast the message is simply not shown.
    if (Toast* toast = Toast::instance()) {
        toast->ShowMessage(Language::getText(key), MessageSeconds);
    }
}

bool GameManager::LoadSave() {
    std::optional<SaveReader::Contents> contents = saveFile_.Load(SaveDataPath());
    // Nothing has been changed at this point, so on false the caller can set up a fresh start.
    if (!contents) {
        return false;
    }
    ApplySave(std::move(*contents));
    return true;
}

void GameManager::ApplySave(SaveReader::Contents contents) {
    gold_.SetBalance(contents.currentGolds.AsInt());
    // Replaces the whole map, so no board of an earlier language stays behind.
    boards_.Saved() = SaveFile::TakeBoards(contents);
    progress_.Restore(contents.activeCategory.AsInt(), contents.activeLevelIndex.AsInt());
    // A weekly field absent from the file skips its call instead of storing a default, and weekly_
    // keeps what it has.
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

LevelPlay::Host GameManager::PlayHost() {
    // The members are given by position, in the order LevelPlay::Host declares them. Most of the
    // functions capture this, so the host must not be used after the manager is gone.
    return {*this,
            [this] { Save(); },
            [this](const std::string& popupId, const PopupData* data) {
                popupStack_.Open(engine(), popupId, data);
            },
            [this](std::function<void()> callback) {
                // Wraps a callback that may run late: the wrapper keeps a Ref to the manager and
                // drops the call once the manager is destroyed, when whatever the callback
                // captured from it would be gone too.
                return std::function<void()>(
                    [self = Ref<GameManager>(*this), callback = std::move(callback)] {
                        if (self.get() != nullptr) {
                            callback();
                        }
                    });
            },
            [this] { return HasPopup(); },
            [this](Routine routine) { StartRoutine(std::move(routine)); },
            [this]() -> Settings& { return engine().settings(); }};
}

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
        // The badge is found by its name in the scene, so renaming that child object turns this
        // into a call without effect.
        if (SceneObject* badge = button->FindChild("Notification")) {
            badge->SetActive(active);
        }
    }
}

void GameManager::ClearWeekly() {
    weekly_.Clear();
    SetBadge(false);
    // Saved after the clearing, so the next start reads the cleared state and not the old puzzle.
    Save();
}

Routine GameManager::CheckWeekly() {
    // Not a coroutine itself: it returns the routine of weekly_, which the caller has to pass to
    // StartRoutine as LanguageSet does. The callback saves the boards before it lights the badge.
    return weekly_.Check(*this, boards_, [this] {
        Save();
        SetBadge(true);
    });
}
