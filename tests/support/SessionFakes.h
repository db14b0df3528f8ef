/*
 * Test doubles that are scene components and session interfaces at once, so they can sit on a
 * scene object and be linked wherever the session expects the real part. Calls from the session
 * end up in public counters and vectors that a test reads afterwards, while other public fields
 * are set by the test to steer the answers. Nothing happens by itself: found-word handlers are
 * only stored, and the callback of a flying word waits until the test calls Land.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/BoardState.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "session/IAds.h"
#include "session/IAnalytics.h"
#include "session/IGameScreen.h"
#include "session/IGoldPanel.h"
#include "session/ILetterBoard.h"
#include "session/ISuccessWord.h"
#include "session/ITopBar.h"
#include "session/IWordGrid.h"

// One stand-in for each interface the session calls the scene through; each records what it
// was asked. Link them to a session built by its builder (SessionTest) or to the whole
// scene's session (PopupScene, the services' scenes).
struct FakeLetterBoard : Component, ILetterBoard {
    void Initialize() override { ++initialized; }
    void Setup(std::shared_ptr<BoardState> state) override {
        // Throws before `setupWith` is assigned, so a failed setup leaves the previous board
        // there.
        if (failSetup) {
            throw std::runtime_error("letter board setup failed");
        }
        setupWith = std::move(state);
    }
    void Lock(bool trySelected) override {
        locked = true;
        // Unlock does not reset this, so it still tells how the last Lock was made.
        lastTrySelected = trySelected;
    }
    void Unlock() override { locked = false; }
    void AddWordFoundListener(WordFoundHandler handler) override {
        // Handlers pile up and the fake never calls them; a test calls them itself to play a found
        // word.
        listeners.push_back(std::move(handler));
    }
    int initialized = 0;
    bool failSetup = false;
    bool locked = false;
    bool lastTrySelected = false;
    std::shared_ptr<BoardState> setupWith;
    std::vector<WordFoundHandler> listeners;
};

// Plays the grid without animation: Setup stores the board that DisplayNextHint reads, so Setup
// must come first, and FoundWord stores the callback that Land runs.
struct FakeWordGrid : Component, IWordGrid {
    void Initialize() override { ++initialized; }
    void Setup(std::shared_ptr<BoardState> state) override { board = std::move(state); }
    void FoundWord(const std::u16string& word, const std::vector<Ref<LetterTile>>&,
                   std::function<void()> onFirstLetterArrived) override {
        flown.push_back(word);
        // One callback is held at a time; a second FoundWord before Land replaces the first, whose
        // callback then never runs.
        landing = std::move(onFirstLetterArrived);
    }
    // Reveals letters word by word in grid order, as the real grid does for a board whose
    // puzzle entries name the words in order.
    bool DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex,
                         std::u16string& displayedWord) override {
        // With no words the loop is skipped and the answer is false, so the remainder by `n` is
        // never taken with zero.
        const int n = static_cast<int>(board->words.size());
        for (int i = 0; i < n; ++i) {
            // Starts at `nextHintIndex` and wraps round: with three words and a start of 2, the
            // order is 2, 0, 1.
            const int w = (nextHintIndex + i) % n;
            const std::u16string& word = board->words[w];
            // A found word counts as fully shown, so it gets no hint.
            int shown = board->foundWords[w] ? static_cast<int>(word.size()) : 0;
            for (const auto& [hw, hl] : board->hintLettersShown) {
                if (hw == w) {
                    // Only the furthest hinted letter matters: hints at letters 0 and 2 give 3, so
                    // letter 1 is not offered.
                    shown = std::max(shown, hl + 1);
                }
            }
            if (shown < static_cast<int>(word.size())) {
                // Moves the start past this word, so successive hints go round the words. The
                // letter is not added to `hintLettersShown` here; unless the caller records it,
                // the same letter is offered when this word's turn comes again.
                nextHintIndex = (w + 1) % n;
                wordIndex = w;
                letterIndex = shown;
                displayedWord = word;
                return true;
            }
        }
        // Nothing is left to reveal; `nextHintIndex` keeps its value.
        wordIndex = letterIndex = -1;
        displayedWord.clear();
        return false;
    }
    void Land() {
        // The callback is taken out before it runs, so it may call FoundWord and store a new one
        // without that being wiped, and a second Land does nothing.
        auto callback = std::move(landing);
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

// Counts or lists the calls made to the screen; InPlay answers whatever the test put in `inPlay`,
// true at first.
struct FakeGameScreen : Component, IGameScreen {
    void ShowCategory(const std::string& name) override { banners.push_back(name); }
    void SetNotification() override { ++notifications; }
    void StopAnimate() override { ++stops; }
    void ClearMessage() override { ++clears; }
    bool InPlay() const override { return inPlay; }
    void OnHintClicked() override { actions.push_back("hint"); }
    void OnVideoClicked() override { actions.push_back("video"); }
    void OnShareClicked() override { actions.push_back("share"); }
    std::vector<std::string> banners;
    // The message popup's actions asked for, in order.
    std::vector<std::string> actions;
    int notifications = 0, stops = 0, clears = 0;
    bool inPlay = true;
};

// Keeps the latest title but the full list of gold amounts, in call order; the position passed to
// AddGoldAnimation is dropped.
struct FakeTopBar : Component, ITopBar {
    void SetText(const std::string& text) override { title = text; }
    void AddGoldAnimation(int value, Vector3) override { added.push_back(value); }
    void RemoveGoldAnimation(int value) override { removed.push_back(value); }
    std::string title;
    std::vector<int> added, removed;
};

// `busy` is set by the test alone; opening an egg does not change it.
struct FakeGoldPanel : Component, IGoldPanel {
    bool panelActive() const override { return busy; }
    void OpenEgg(SceneObject&) override { ++eggsOpened; }
    bool busy = false;
    int eggsOpened = 0;
};

struct FakeSuccessWord : Component, ISuccessWord {
    void Animate() override { ++animations; }
    int animations = 0;
};

// Ads that count what they are asked to show. An interstitial is shown unless
// `interstitialShown` says otherwise; a rewarded video is ready when `videoReady`.
struct FakeAds : Component, IAds {
    bool ShowInterstitial(bool) override {
        // Counted before the answer, so a request refused through `interstitialShown` is included.
        ++interstitials;
        return interstitialShown;
    }
    bool HasRewardedVideo() override { return videoReady; }
    // Counts the request even when `videoReady` is false.
    void ShowRewardBasedVideo() override { ++videos; }
    int interstitials = 0, videos = 0;
    bool interstitialShown = true;
    bool videoReady = false;
};

// Analytics that keeps everything it is told: the events, purchases, attributes, user levels
// and push registrations; GetLevelData answers `overrideLine` for one level.
struct FakeAnalytics : Component, IAnalytics {
    struct Event {
        std::string action;
        std::int64_t number = 0;
        std::string text;
    };
    struct Purchase {
        std::string productId;
        double price = 0;
        std::string transactionId;
        std::string isoCode;
    };

    void LogAttribute(const std::string& type, int attr) override {
        // Stored as one string, so type "level" with 3 becomes "level:3".
        attributes.push_back(type + ":" + std::to_string(attr));
    }
    void StartTimer() override { ++timers; }
    void Log(const std::string& action, std::int64_t number, const std::string& text) override {
        events.push_back({action, number, text});
    }
    void TrackPurchase(const std::string& productId, double price, const std::string& transaction,
                       const std::string& isoCode) override {
        purchases.push_back({productId, price, transaction, isoCode});
    }
    void SetUserLevel(int categoryId, int levelIndex) override {
        userLevels.emplace_back(categoryId, levelIndex);
    }
    void RegisterPush() override { ++pushRegistrations; }
    void UnregisterPush() override { ++pushUnregistrations; }
    std::string GetLevelData(int categoryId, int level) override {
        // Both numbers must match; a request for another level gets an empty string.
        return categoryId == overrideCategory && level == overrideLevel ? overrideLine : "";
    }

    // The actions logged, oldest first.
    std::vector<std::string> actions() const {
        // Built afresh on each call, so a list taken earlier does not show later events.
        std::vector<std::string> all;
        for (const Event& e : events) {
            all.push_back(e.action);
        }
        return all;
    }
    int Count(const std::string& action) const {
        int n = 0;
        for (const Event& e : events) {
            // Compares the whole action name, not a prefix.
            n += e.action == action ? 1 : 0;
        }
        return n;
    }

    std::vector<Event> events;
    std::vector<Purchase> purchases;
    std::vector<std::string> attributes;
    std::vector<std::pair<int, int>> userLevels;
    int timers = 0, pushRegistrations = 0, pushUnregistrations = 0;
    int overrideCategory = -99, overrideLevel = -99;
    std::string overrideLine;
};
