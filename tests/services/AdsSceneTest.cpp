#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeAdService.h"
#include "localization/Language.h"
#include "platform/storage/Settings.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/WarningPopup.h"
#include "services/Ads.h"
#include "session/InterstitialPacing.h"
#include "session/Popup.h"
#include "support/FakeServices.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/SessionFakes.h"
#include "support/TempFolder.h"

// The ads in the game's scene, talking to a fake ad service that the tests steer.

namespace {

// A "Reward" popup that keeps the data it was opened with.
struct RecordingRewardPopup : Popup {
    // Null data and data without a price both leave `price` empty, so a missing price cannot be
    // mistaken for a price of 0. Each opening replaces the earlier value.
    void Prepare(const PopupData* data) override {
        ++opened;
        const int* p = data != nullptr ? data->Get<int>("price") : nullptr;
        price = p != nullptr ? std::optional<int>(*p) : std::nullopt;
    }
    int opened = 0;
    std::optional<int> price;
};

struct AdsScene {
    explicit AdsScene(SceneHarness::Options options = SceneHarness::With([](auto& o) {
                          o.textTables = true;
                      }))
        : h(options) {
        // Linked before the first frame, when the ads start and subscribe.
        fake = &h.engine.CreateObject("FakeAds")->AddComponent<FakeAdService>();
        h.scene->ads->service = ComponentLink<IAdService>(*fake);
        analytics = &h.engine.CreateObject("Analytics")->AddComponent<FakeAnalytics>();
        h.session().analytics = ComponentLink<IAnalytics>(*analytics);
        h.RunFrames(2);
    }

    // Completes a board of category 2 and closes what it opened; the closed finish popup
    // goes on to the next screen, whose slide ends before the next start.
    void CompleteBoard(int level) {
        h.Run("start 2 " + std::to_string(level % 4) + "\nwait 3\nsolve\nwait 2");
        ASSERT_TRUE(h.session().HasPopup());
        EXPECT_EQ(OpenPopups(h).front(), "Finish");
        while (h.session().HasPopup()) {
            h.session().ClosePopup();
        }
        h.Run("wait 1");
    }

    // Null when the popup is unknown, was never created or is hidden; otherwise the live instance,
    // still owned by the scene.
    Popup* Open(const std::string& id) const {
        for (const PopupInfo& info : h.session().popups) {
            if (info.name == id && info.popupInstance && info.popupInstance->activeInHierarchy()) {
                return info.popupInstance->GetComponent<Popup>();
            }
        }
        return nullptr;
    }

    SceneHarness h;
    FakeAdService* fake = nullptr;
    FakeAnalytics* analytics = nullptr;
};

}  // namespace

TEST(AdsSceneTest, StartsTheServiceOnceAndKeepsABannerAndAnInterstitialLoading) {
    AdsScene s;
    // Compares the whole list, so the order counts and an extra call fails as well.
    // `DisplayBanner` is absent: nothing is shown before the banner reports that it has loaded.
    EXPECT_EQ(s.fake->calls, (std::vector<std::string>{"Init", "ValidateIntegration", "Subscribe",
                                                       "LoadBanner bottom", "LoadInterstitial"}));
    // The harness's services.json sets no key.
    EXPECT_EQ(s.fake->appKey, "");

    Log::Capture log;
    s.fake->events.bannerAdLoaded();
    EXPECT_EQ(s.fake->Count("DisplayBanner"), 1);
    EXPECT_EQ(log.Count(Log::Level::Info, "BannerAdLoadedEvent event received."), 1);
    EXPECT_EQ(s.analytics->Count("BannerShowed"), 1);

    // A failed banner is not asked for again; a closed interstitial is.
    s.fake->events.bannerAdLoadFailed({509, "no fill"});
    EXPECT_EQ(
        log.Count(Log::Level::Info, "BannerAdLoadFailedEvent event received with message: no fill"),
        1);
    s.fake->events.interstitialAdLoadFailed({509, "none"});
    EXPECT_EQ(log.Count(Log::Level::Info,
                        "InterstitialAdLoadFailedEvent event received with message: none"),
              1);
    // Neither failure causes a new request, so a service without ads is not asked over and over.
    EXPECT_EQ(s.fake->Count("LoadBanner bottom"), 1);
    EXPECT_EQ(s.fake->Count("LoadInterstitial"), 1);
    // The successful show, not the request for it, is what the analytics count as showing an
    // interstitial.
    s.fake->events.interstitialAdShowSucceeded();
    EXPECT_EQ(log.Count(Log::Level::Info, "HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(s.analytics->Count("InterstitialShowed"), 1);
    s.fake->events.interstitialAdClosed();
    EXPECT_EQ(log.Count(Log::Level::Info, "InterstitialAdClosedEvent event received"), 1);
    // Closing uses up the interstitial, and this second load prepares the next one.
    EXPECT_EQ(s.fake->Count("LoadInterstitial"), 2);

    // The application's pause reaches the service.
    Device::NotifyPause(true);
    Device::NotifyPause(false);
    EXPECT_EQ(s.fake->pauses, (std::vector<bool>{true, false}));
}

// A language's first ten completions show no interstitial; after them one at most every
// three minutes (a completion that finds none ready shows none and starts no wait). Push is
// asked at the fifth and sixth completion.
TEST(AdsSceneTest, InterstitialsWaitForTenCompletionsAndThreeMinutesAndPushIsAskedAtFiveAndSix) {
    AdsScene s;
    struct Step {
        int completion;
        bool ready;
        float waitBefore;  // seconds
        int shown;
    };
    // The 11th finds none ready: nothing is shown, so the 12th may show one; the 13th comes
    // within three minutes of it, the 14th after them.
    std::vector<Step> steps;
    for (int c = 1; c <= 10; ++c) {
        steps.push_back({c, true, 0, 0});
    }
    steps.push_back({11, false, 0, 0});
    steps.push_back({12, true, 0, 1});
    steps.push_back({13, true, 100, 0});
    steps.push_back({14, true, 80, 1});
    for (const Step& step : steps) {
        SCOPED_TRACE("completion " + std::to_string(step.completion));
        s.fake->interstitialReady = step.ready;
        const int shownBefore = s.fake->interstitialsShown;
        const int pushBefore = s.analytics->pushRegistrations;
        if (step.waitBefore > 0) {
            s.h.Seconds(step.waitBefore);
        }
        s.CompleteBoard(step.completion);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(s.fake->interstitialsShown - shownBefore, step.shown);
        EXPECT_EQ(s.analytics->pushRegistrations - pushBefore,
                  step.completion == 5 || step.completion == 6 ? 1 : 0);
        EXPECT_EQ(s.h.engine.settings().GetInt("END_GAME"), std::min(step.completion, 6));
    }
    // Asked only where the pacing let an interstitial come: the 11th, 12th and 14th.
    EXPECT_EQ(s.fake->Count("IsInterstitialReady"), 3);
}

// The last level of a category leads to the curtain of the next one: no interstitial comes
// over its finish, even past the free completions; the level after it may have one.
TEST(AdsSceneTest, NoInterstitialBeforeTheCurtainOfANewCategory) {
    AdsScene s(SceneHarness::With([](auto& o) {
        o.textTables = true;
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":2,\"activeLevelIndex\":3,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }));
    s.h.engine.settings().SetInt(InterstitialPacing::CountKey("tr"),
                                 InterstitialPacing::FreeCompletions);
    s.fake->interstitialReady = true;
    s.h.Run("start 2 3\nwait 3\nsolve\nwait 2");
    // Every fourth level hides eggs, whose gold flies before the board counts as done.
    for (int wait = 0; wait < 10 && OpenPopups(s.h).empty(); ++wait) {
        s.h.Run("wait 0.5");
    }
    ASSERT_EQ(OpenPopups(s.h), std::vector<std::string>{"Finish"});
    EXPECT_EQ(s.fake->interstitialsShown, 0);
    s.h.Run("click continue\nwait 4");
    EXPECT_EQ(s.h.session().ActiveCategoryId(), 3);
    s.h.Run("start 3 0\nwait 3\nsolve\nwait 2");
    EXPECT_EQ(s.fake->interstitialsShown, 1);
}

// Each language counts its own completions: ten Turkish ones leave English with its ten.
TEST(AdsSceneTest, EachLanguageHasItsOwnFreeCompletions) {
    TempFolder folder;
    Settings settings(folder / Settings::FileName);
    for (int c = 1; c <= InterstitialPacing::FreeCompletions; ++c) {
        EXPECT_FALSE(InterstitialPacing::Complete(settings, "tr", false));
    }
    for (int c = 1; c <= InterstitialPacing::FreeCompletions; ++c) {
        EXPECT_FALSE(InterstitialPacing::Complete(settings, "en", false)) << c;
    }
    EXPECT_EQ(settings.GetInt(InterstitialPacing::CountKey("tr")), 10);
    EXPECT_EQ(settings.GetInt(InterstitialPacing::CountKey("en")), 10);
}

TEST(AdsSceneTest, NoVideoReadyWarnsWithTheNoMoreVideoText) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        // A new scene for each language, because the language is one of the options it is built
        // with.
        AdsScene s(SceneHarness::With([&](auto& o) {
            o.textTables = true;
            o.lang = lang;
        }));
        s.fake->rewardedAvailable = false;
        s.h.Run("start 1 1\nwait 3");
        Log::Capture log;
        s.h.Run("click Video\nwait 0.5");
        EXPECT_EQ(log.Count(Log::Level::Info, "Reward based video ad is not ready yet"), 1);
        EXPECT_EQ(OpenPopups(s.h), std::vector<std::string>{"Warning"});
        auto* warning = dynamic_cast<WarningPopup*>(s.Open("Warning"));
        // Covers both a popup that is not open and one of another type, before the pointer is
        // used.
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->text->text(), Language::getText("noMoreVideo"));
        // Without this, a lookup that merely hands back its key would satisfy the comparison
        // above.
        EXPECT_NE(warning->text->text(), "noMoreVideo");
        EXPECT_TRUE(s.fake->rewardedShown.empty());
        // With no video to show, the click is not reported, unlike in the next test, where one is
        // shown.
        EXPECT_EQ(s.analytics->Count("VideoClicked"), 0);
    }
}

TEST(AdsSceneTest, TheVideoButtonShowsTheDefaultPlacement) {
    AdsScene s;
    s.h.Run("start 1 2\nwait 3\nclick Video\nwait 0.5");
    EXPECT_EQ(s.fake->rewardedShown, std::vector<std::string>{"DefaultRewardedVideo"});
    EXPECT_EQ(s.analytics->actions().back(), "VideoClicked");
    EXPECT_TRUE(OpenPopups(s.h).empty());
}

TEST(AdsSceneTest, EveryRewardReportOpensTheRewardPopupWithTenAndThenLogs) {
    AdsScene s;
    // Swapped by reference in the session's own list, before any reward arrives, so that the popup
    // it opens is the recording one.
    for (PopupInfo& info : s.h.session().popups) {
        if (info.name == "Reward") {
            info.popup = Prefab{"RewardPopup", true, true, [](SceneObject& root) {
                                    root.AddComponent<RecordingRewardPopup>();
                                }};
        }
    }
    s.h.Run("start 1 2\nwait 3");
    // Drops what the start of the level reported, so the comparisons below see only what the ad
    // events cause.
    s.analytics->events.clear();
    // No video was asked for, and the placement is not the game's: the reward still comes.
    s.fake->events.rewardedVideoAdRewarded({"SomeOtherPlacement", "Coins", 99});
    auto* reward = dynamic_cast<RecordingRewardPopup*>(s.Open("Reward"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->opened, 1);
    // The amount is the game's own: the event says 99 and the popup still gets 10.
    EXPECT_EQ(reward->price, 10);
    EXPECT_EQ(s.analytics->actions(), std::vector<std::string>{"RewardedFinished"});

    // The other rewarded-video events change nothing.
    s.fake->events.rewardedVideoAdOpened();
    s.fake->events.rewardedVideoAdStarted();
    s.fake->events.rewardedVideoAdEnded();
    s.fake->events.rewardedVideoAdClosed();
    s.fake->events.rewardedVideoAvailabilityChanged(false);
    s.fake->events.rewardedVideoAdShowFailed({1, "x"});
    // Still one popup and one analytics entry, so the reward is not given again when the video
    // ends or closes.
    EXPECT_EQ(OpenPopups(s.h), std::vector<std::string>{"Reward"});
    EXPECT_EQ(s.analytics->events.size(), 1u);
}

TEST(AdsSceneTest, EventsOfADestroyedAdsReachNothing) {
    AdsScene s;
    Object::Destroy(&s.h.scene->ads->gameObject());
    // Lets the destruction take effect before the events are fired.
    s.h.RunFrames(1);
    // The fake sits on an object of its own and outlives the ads, so it can still fire. Handlers
    // left subscribed would now run on a destroyed component.
    s.fake->events.rewardedVideoAdRewarded({"DefaultRewardedVideo", "", 0});
    s.fake->events.bannerAdLoaded();
    EXPECT_TRUE(OpenPopups(s.h).empty());
    EXPECT_EQ(s.fake->Count("DisplayBanner"), 0);
}
