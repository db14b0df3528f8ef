/*
 * Test fixture that runs the session in an engine of its own, with a fake clock and a temporary
 * data folder. SetUp prepares the engine, and a test then writes the files it needs, calls Build
 * to create the fakes and wake the session, and runs frames to move it on. Results are read from
 * the fakes, the recording popups and the saved files. RestartEngine drops the engine but keeps
 * clock and folder, so a second Build sees what the first session saved. The resource root and the
 * language are shared beyond the fixture, so TearDown sets them again.
 */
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
#include "support/FrameLoop.h"
#include "support/RecordingSounds.h"
#include "support/SessionFakes.h"
#include "support/TempFolder.h"
#include "support/WeeklyServer.h"

// A popup that remembers the data of its last opening, and how many openings it had been
// prepared for each time it was enabled.
struct RecordingPopup : Popup {
    // Shows the order of the two calls: on a first opening the entry is 1 if Prepare ran before
    // the popup was enabled, and 0 if it ran after.
    void OnEnable() override { preparedWhenEnabled.push_back(prepared); }
    void Prepare(const PopupData* data) override {
        ++prepared;
        title.clear();
        if (data != nullptr) {
            // A missing title leaves the string empty, as it was cleared above, so one from an
            // earlier opening cannot linger.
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
        // Saved before the root is changed, so that TearDown can put it back for the tests that
        // follow.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(TILECROSS_TEST_FIXTURES);
        Language::SetLanguage("tr");
        dataDir = folder_.path();
        clock = std::make_shared<FakeClock>();
        // Needs `dataDir` and `clock`, so it comes last.
        RestartEngine();
    }

    // A fresh engine on the same clock and data folder, as a second start of the game.
    void RestartEngine() {
        // Users go before what they use: the session lives in the engine and the loop was built on
        // it. The old engine is gone before the new one opens the same settings file. The pointers
        // to the fakes still refer to the old engine's objects, so call Build again before using
        // them.
        session = nullptr;
        loop.reset();
        engine.reset();
        engine = std::make_unique<Engine>(clock);
        engine->SetSettings(std::make_unique<Settings>(dataDir / "settings.sqlite"));
        loop = std::make_unique<FrameLoop>(*clock, *engine);
    }

    // Takes things down in the same order as RestartEngine, while the data folder still exists.
    void TearDown() override {
        session = nullptr;
        loop.reset();
        engine.reset();
        Resources::SetRoot(previousRoot_);
        Language::SetLanguage("tr");
    }

    // Builds the scene; `configure` may change the session's fields before it wakes.
    GameManager& Build(const std::function<void(GameManager&)>& configure = {}) {
        // One object carries the fakes; the engine's scene owns them, and the fixture keeps plain
        // pointers for the tests to read.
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
        badge = engine->CreateObject("Notification", &weeklyButton->transform());
        // The badge starts hidden, so a test that finds it active knows that something switched it
        // on.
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
        // Each id gets a prefab named after it, "Finish" giving "FinishPopup", whose root receives
        // a RecordingPopup. PopupOf finds them by the bare id and throws for an id not listed
        // here.
        for (const char* id : {"Finish", "Pause", "Market", "Warning", "Settings"}) {
            links.popups.push_back(
                PopupInfo{id,
                          Prefab{std::string(id) + "Popup", true, true,
                                 [](SceneObject& root) { root.AddComponent<RecordingPopup>(); }},
                          {}});
        }
        // `links` is moved from here, so later code must use the fixture's own pointers.
        const scene::SessionParts parts =
            scene::BuildSession(*engine, std::move(links), dataDir, 100);
        session = parts.session;
        // The effects are recorded rather than played; the synthesised ones stay asleep.
        session->sounds = sounds;
        // Runs after the sounds are replaced, so a test may override that too; an empty function
        // is skipped.
        if (configure) {
            configure(*session);
        }
        // Activation wakes the session, so links, sounds and the test's own changes must be in
        // place before this line.
        parts.object->SetActive(true);
        return *session;
    }

    // Runs frames of 1/30 s.
    void Frame(int count = 1) { loop->Frames(count); }
    // Runs the frames of a completed board's finish beat, with nothing in the way.
    void FinishBeat() { loop->Seconds(GameManager::FinishBeatSeconds + 0.1); }

    // Runs frames until `done` holds, for at most `seconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
        // The limit is measured on the real clock because replies from a loopback server arrive in
        // real time, whatever the fake clock says. A limit of 0.5 becomes 500 ms.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // Checked before the first frame, so a condition that already holds runs no frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            Frame();
            // Gives other threads, such as a test server's, time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Returns the bytes unchanged, and an empty string when the file cannot be opened, so a test
    // that must tell a missing file from an empty one has to check for existence itself.
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::filesystem::path& file, const std::string& text) const {
        // Replaces earlier contents. The temporary stream closes at the end of the statement, so
        // the text is written out before the next step reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Asks GameManager for the path, so tests follow its naming of the save file for each
    // language.
    std::filesystem::path SavePath(const std::string& lang = "tr") const {
        return GameManager::SaveDataPath(dataDir, lang);
    }
    // Points the session's endpoint at a loopback server before it wakes.
    void UseEndpoint(const std::string& url) const {
        // The address is pasted into the JSON without escaping, so it must hold no quotes or
        // backslashes.
        WriteFile(dataDir / "services.json", "{\"endpointBaseUrl\":\"" + url + "\"}");
    }
    // Call only after Build, and for a popup whose instance exists, as neither pointer is checked.
    RecordingPopup& PopupOf(const std::string& id) {
        for (PopupInfo& info : session->popups) {
            if (info.name == id) {
                return *info.popupInstance->GetComponent<RecordingPopup>();
            }
        }
        throw std::out_of_range(id);
    }
    std::vector<std::string> OpenPopupIds() const {
        std::vector<std::string> ids;
        for (const auto& popup : session->activePopups()) {
            // Names come in the order in which the session holds its active popups.
            ids.push_back(popup->name());
        }
        return ids;
    }

private:
    // Declared before the engine and the loop, so it is destroyed after them.
    TempFolder folder_;

protected:
    std::filesystem::path dataDir;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameLoop> loop;
    // Null until Build, and null again after RestartEngine; the engine's scene owns the object.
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
