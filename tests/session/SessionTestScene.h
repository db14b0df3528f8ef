#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/FrameLoop.h"
#include "../support/RecordingSounds.h"
#include "../support/TempFolder.h"
#include "../support/WeeklyServer.h"
#include "app/scene/SessionBuilder.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "session/GameManager.h"
#include "session/Popup.h"

// Stand-ins for the components the session calls; each records what it was asked.
struct FakeLetterBoard : Component, ILetterBoard {
    void Initialize() override { ++initialized; }
    // On a forced failure the throw comes before the assignment, so setupWith keeps the board of
    // the last successful call.
    void Setup(std::shared_ptr<BoardState> state) override {
        if (failSetup) {
            throw std::runtime_error("letter board setup failed");
        }
        setupWith = std::move(state);
    }
    void Lock(bool trySelected) override {
        locked = true;
        lastTrySelected = trySelected;
    }
    // lastTrySelected is left as it was, so a test can still read how the last Lock was asked for.
    void Unlock() override { locked = false; }
    void AddWordFoundListener(WordFoundHandler handler) override {
        // Handlers are only stored. A test plays a found word by calling them itself through
        // listeners.
        listeners.push_back(std::move(handler));
    }
    int initialized = 0;
    bool failSetup = false;
    bool locked = false;
    bool lastTrySelected = false;
    std::shared_ptr<BoardState> setupWith;
    std::vector<WordFoundHandler> listeners;
};

struct FakeWordGrid : Component, IWordGrid {
    void Initialize() override { ++initialized; }
    void Setup(std::shared_ptr<BoardState> state) override { board = std::move(state); }
    void FoundWord(const std::u16string& word, const std::vector<Ref<LetterTile>>&,
                   std::function<void()> onFirstLetterArrived) override {
        // The callback waits in landing until a test calls Land, which splits the word's flight
        // into a start and an arrival that can be checked apart. One callback is held at a time.
        flown.push_back(word);
        landing = std::move(onFirstLetterArrived);
    }
    // Reveals letters word by word in grid order, as the real grid does for a board whose
    // puzzle entries name the words in order.
    bool DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex,
                         std::u16string& displayedWord) override {
        // The grid must have been set up first, since board is read without a check. A board with
        // no words skips the loop and reports that no hint is left.
        const int n = static_cast<int>(board->words.size());
        for (int i = 0; i < n; ++i) {
            // The search starts at nextHintIndex and wraps round: with 3 words and a start of 2 it
            // visits 2, 0, 1. The start must not be negative.
            const int w = (nextHintIndex + i) % n;
            const std::u16string& word = board->words[w];
            // A found word counts as fully shown, so it is passed over.
            int shown = board->foundWords[w] ? static_cast<int>(word.size()) : 0;
            for (const auto& [hw, hl] : board->hintLettersShown) {
                if (hw == w) {
                    // Letters are taken to be revealed from the left, so a hint on letter 2 means
                    // three are shown, whatever order the hints are stored in.
                    shown = std::max(shown, hl + 1);
                }
            }
            if (shown < static_cast<int>(word.size())) {
                // For the words EV and EŞ with a hint on letter 0 of EV, a start of 0 gives word
                // 0, letter 1, and the next search starts at word 1. The hint is only reported:
                // unless the caller adds it to hintLettersShown, the same letter is offered again.
                nextHintIndex = (w + 1) % n;
                wordIndex = w;
                letterIndex = shown;
                displayedWord = word;
                return true;
            }
        }
        // When no letter is left to reveal, nextHintIndex stays as the caller passed it.
        wordIndex = letterIndex = -1;
        displayedWord.clear();
        return false;
    }
    void Land() {
        // The callback is moved out before it runs, so one that starts another word can store a
        // new landing without losing it. A second Land in a row does nothing.
        auto callback = std::move(landing);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        landing = nullptr;
        if (callback) {
            callback();
        }
    }
    int initialized = 0;
    std::shared_ptr<BoardState> board;
    std::vector<std::u16string> flown;
    std::function<void()> landing;
};

struct FakeGameScreen : Component, IGameScreen {
    void ShowCategory(const std::string& name) override { banners.push_back(name); }
    void SetNotification() override { ++notifications; }
    void StopAnimate() override { ++stops; }
    void ClearMessage() override { ++clears; }
    bool InPlay() const override { return inPlay; }
    std::vector<std::string> banners;
    int notifications = 0, stops = 0, clears = 0;
    // True by default, so a test has to clear it to act as if the player had left the board.
    bool inPlay = true;
};

struct FakeTopBar : Component, ITopBar {
    void SetText(const std::string& text) override { title = text; }
    // Only the amounts are kept, in call order; the position is dropped.
    void AddGoldAnimation(int value, Vector3) override { added.push_back(value); }
    void RemoveGoldAnimation(int value) override { removed.push_back(value); }
    std::string title;
    std::vector<int> added, removed;
};

struct FakeGoldPanel : Component, IGoldPanel {
    bool panelActive() const override { return busy; }
    void OpenEgg(SceneObject&) override { ++eggsOpened; }
    // Set by a test to make the session see an active gold panel.
    bool busy = false;
    int eggsOpened = 0;
};

struct FakeSuccessWord : Component, ISuccessWord {
    void Animate() override { ++animations; }
    int animations = 0;
};

struct FakeAds : Component, IAds {
    bool ShowInterstitial(bool) override {
        ++interstitials;
        // An interstitial always counts as shown, while a rewarded video is unavailable until a
        // test sets videoReady.
        return true;
    }
    bool HasRewardedVideo() override { return videoReady; }
    // Only counted: no reward is reported back from here.
    void ShowRewardBasedVideo() override { ++videos; }
    int interstitials = 0, videos = 0;
    bool videoReady = false;
};

struct FakeAnalytics : Component, IAnalytics {
    void LogAttribute(const std::string& type, int attr) override {
        // Type and value are joined into one string, so an attribute open with value 0 is checked
        // as open:0.
        attributes.push_back(type + ":" + std::to_string(attr));
    }
    void StartTimer() override { ++timers; }
    void Log(const std::string& action, std::int64_t, const std::string&) override {
        // Only the action name is kept; the number and the text are ignored.
        events.push_back(action);
    }
    void TrackPurchase(const std::string&, double, const std::string&,
                       const std::string&) override {}
    void SetUserLevel(int categoryId, int levelIndex) override {
        userLevels.emplace_back(categoryId, levelIndex);
    }
    void RegisterPush() override { ++pushRegistrations; }
    void UnregisterPush() override { ++pushUnregistrations; }
    std::string GetLevelData(int categoryId, int level) override {
        // The line is returned only when both ids match. An empty string means no override, and
        // the level then comes from the resources.
        return categoryId == overrideCategory && level == overrideLevel ? overrideLine : "";
    }
    std::vector<std::string> attributes, events;
    std::vector<std::pair<int, int>> userLevels;
    int timers = 0, pushRegistrations = 0, pushUnregistrations = 0;
    // Neither value equals an id the tests pass, and those include category -1, so there is no
    // override until a test sets one.
    int overrideCategory = -99, overrideLevel = -99;
    std::string overrideLine;
};

// A popup that remembers the data of its last opening, and how many openings it had been
// prepared for each time it was enabled.
struct RecordingPopup : Popup {
    // The count tells the order of the calls: on a first opening, 1 means Prepare ran before the
    // popup was enabled, 0 means it was enabled first.
    void OnEnable() override { preparedWhenEnabled.push_back(prepared); }
    void Prepare(const PopupData* data) override {
        ++prepared;
        title.clear();
        if (data != nullptr) {
            // Get gives a null pointer when there is no title, which leaves the title cleared
            // above.
            if (const auto* t = data->Get<std::string>("title")) {
                title = *t;
            }
            keys.clear();
            for (const auto& entry : data->entries()) {
                keys.push_back(entry.first);
            }
        }
    }
    int prepared = 0;
    std::vector<int> preparedWhenEnabled;
    std::string title;
    std::vector<std::string> keys;
};

// The session built by the scene's own builder, linked to stand-ins for everything it
// calls, in a data folder of its own, reading levels from the test fixtures.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so the old one is kept for TearDown to put
        // back.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(TILECROSS_TEST_FIXTURES);
        Language::SetLanguage("tr");
        dataDir = folder_.path();
        clock = std::make_shared<FakeClock>();
        // Comes last because it uses the clock and the data folder set just above.
        RestartEngine();
    }

    // A fresh engine on the same clock and data folder, as a second start of the game.
    void RestartEngine() {
        // The loop refers to the engine and goes before it. Resetting the engine here destroys it
        // before the next is made; assignment alone would have both alive for a moment.
        session = nullptr;
        loop.reset();
        engine.reset();
        engine = std::make_unique<Engine>(clock);
        // The same database file is opened each time, so settings outlive a restart.
        engine->SetSettings(std::make_unique<Settings>(dataDir / "settings.sqlite"));
        loop = std::make_unique<FrameLoop>(*clock, *engine);
    }

    void TearDown() override {
        session = nullptr;
        loop.reset();
        engine.reset();
        Resources::SetRoot(previousRoot_);
        // Tests may switch the language, which is also shared by the process.
        Language::SetLanguage("tr");
    }

    // Builds the scene; `configure` may change the session's fields before it wakes.
    GameManager& Build(const std::function<void(GameManager&)>& configure = {}) {
        SceneObject& partsObject = *engine->CreateObject("Parts");
        board = &partsObject.AddComponent<FakeLetterBoard>();
        grid = &partsObject.AddComponent<FakeWordGrid>();
        screen = &partsObject.AddComponent<FakeGameScreen>();
        topBar = &partsObject.AddComponent<FakeTopBar>();
        panel = &partsObject.AddComponent<FakeGoldPanel>();
        praise = &partsObject.AddComponent<FakeSuccessWord>();
        sounds = &partsObject.AddComponent<RecordingSounds>();
        ads = &partsObject.AddComponent<FakeAds>();
        analytics = &partsObject.AddComponent<FakeAnalytics>();
        background = engine->CreateObject("PopupBackground", nullptr, true);
        loading = engine->CreateObject("Loading");
        weeklyButton = engine->CreateObject("WeeklyButton");
        // As a child of the weekly button the badge can only be seen while the button is active,
        // whatever its own state.
        badge = engine->CreateObject("Notification", &weeklyButton->transform());
        badge->SetActive(false);

        scene::SessionLinks links;
        links.letterBoard = board;
        links.wordGrid = grid;
        links.gameScreen = screen;
        links.topBar = topBar;
        links.goldPanel = panel;
        links.successWord = praise;
        links.ads = ads;
        links.analytics = analytics;
        links.popupBackground = background;
        links.loading = loading;
        links.weeklyButton = weeklyButton;
        // The id is what PopupOf looks up later. Each prefab gets a RecordingPopup, so openings
        // can be read back without the real popups.
        for (const char* id : {"Finish", "Pause", "Market", "Warning", "Settings"}) {
            links.popups.push_back(
                PopupInfo{id,
                          Prefab{std::string(id) + "Popup", true, true,
                                 [](SceneObject& root) { root.AddComponent<RecordingPopup>(); }},
                          {}});
        }
        // The links are moved into the builder and must not be used afterwards.
        const scene::SessionParts parts =
            scene::BuildSession(*engine, std::move(links), dataDir, 100);
        session = parts.session;
        // The effects are recorded rather than played; the synthesised ones stay asleep.
        session->sounds = sounds;
        if (configure) {
            configure(*session);
        }
        // Waking comes last, so the session starts with the recorded sounds and whatever configure
        // has changed.
        parts.object->SetActive(true);
        return *session;
    }

    // Runs frames of 1/30 s.
    void Frame(int count = 1) { loop->Frames(count); }
    // Runs the frames of a completed board's finish beat, with nothing in the way.
    void FinishBeat() { loop->Seconds(GameManager::FinishBeatSeconds + 0.1); }

    // Runs frames until `done` holds, for at most `seconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
        // The limit is in real time because replies come from server threads, which the fake clock
        // does not drive.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // The condition is tested before the time limit, so one that already holds returns true
        // without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            Frame();
            // Gives other threads real time to work. At 2 ms or more a round, 5 seconds allow at
            // most about 2500 frames, or some 83 seconds of game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A missing file reads as an empty string, the same as an empty one. Binary mode keeps the
    // bytes exact for comparison with a save.
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::filesystem::path& file, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is written before
        // the next call. It replaces earlier content but creates no folder, so the parent must
        // exist.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path SavePath(const std::string& lang = "tr") const {
        return GameManager::SaveDataPath(dataDir, lang);
    }
    // Points the session's endpoint at a loopback server before it wakes.
    void UseEndpoint(const std::string& url) const {
        // The address goes into the JSON unescaped, so it must hold no quotes or backslashes.
        WriteFile(dataDir / "services.json", "{\"endpointBaseUrl\":\"" + url + "\"}");
    }
    RecordingPopup& PopupOf(const std::string& id) {
        for (PopupInfo& info : session->popups) {
            if (info.name == id) {
                // The popup must have been instantiated by now, since the instance is used without
                // a check; an unknown id throws instead.
                return *info.popupInstance->GetComponent<RecordingPopup>();
            }
        }
        throw std::out_of_range(id);
    }
    std::vector<std::string> OpenPopupIds() const {
        // The names are copied in the session's own order, so the result stays valid when popups
        // close later.
        std::vector<std::string> ids;
        for (const auto& popup : session->activePopups()) {
            ids.push_back(popup->name());
        }
        return ids;
    }

private:
    // Declared first and so destroyed last, after the engine that keeps its settings file in this
    // folder.
    TempFolder folder_;

protected:
    std::filesystem::path dataDir;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<Engine> engine;
    // Declared after the clock and the engine it refers to, so it is destroyed before them.
    std::unique_ptr<FrameLoop> loop;
    GameManager* session = nullptr;
    FakeLetterBoard* board = nullptr;
    FakeWordGrid* grid = nullptr;
    FakeGameScreen* screen = nullptr;
    FakeTopBar* topBar = nullptr;
    FakeGoldPanel* panel = nullptr;
    FakeSuccessWord* praise = nullptr;
    RecordingSounds* sounds = nullptr;
    FakeAds* ads = nullptr;
    FakeAnalytics* analytics = nullptr;
    Ref<SceneObject> background, loading, weeklyButton, badge;

private:
    std::filesystem::path previousRoot_;
};
