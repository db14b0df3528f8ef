/*
 * Plays scripted sessions in which test ads load, show, count down and close, and checks what they
 * do to the rest of the game. Game builds a scene with the ads configured through JSON; scripts
 * then click and wait their way through it. Outcomes are read from the sandbox's state, the open
 * popups, a fake analytics counter, the captured log and the event record on disk. The waits are
 * set around the ads' timing: 0.5 seconds to load, two until an interstitial can be closed, five
 * until a video pays.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "board/DictionaryPanel.h"
#include "platform/core/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/Ads.h"
#include "support/FakeServices.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/SessionFakes.h"
#include "support/ShotPixels.h"
#include "support/WindowTest.h"

// The running game with the ad service's desktop sandbox, as a player meets it.

namespace {

// extra is pasted in right after the last value inside ads, so it must be empty or begin with a
// comma, as in , "rewardedVideos": false, which adds one more key to the same object.
std::string Services(const std::string& extra = "") {
    return R"({"ads": {"appKey": "4f7a20d3", "loadSeconds": 0.5)" + extra + "}}";
}

// analytics points to a component that lives in h's engine, so it is valid as long as h is. The
// fake is linked to the session before the constructor runs its frames, so events from those
// frames on are counted.
struct Game {
    explicit Game(const std::string& extra = "", int width = 540, int height = 960,
                  bool window = false)
        : h(SceneHarness::With([&](auto& o) {
              o.textTables = true;
              o.servicesJson = Services(extra);
              o.width = width;
              o.height = height;
              o.window = window;
          })) {
        analytics = &h.engine.CreateObject("Analytics")->AddComponent<FakeAnalytics>();
        h.session().analytics = ComponentLink<IAnalytics>(*analytics);
        // The session sets the language up at its first frame.
        h.RunFrames(2);
    }
    // The sandbox itself, with its cards and countdown. h.scene->ads is the game's own service,
    // which the tests ask to show an ad.
    SandboxAds& ads() const { return *h.scene->adService; }
    // Reads the record from disk on every call, so it shows what has been written up to that
    // moment. Lines of other services are left out.
    std::vector<JsonNode> Events() const {
        std::vector<JsonNode> lines;
        for (const std::string& line : EventLog::ReadLines(h.dataDir() / EventLog::FileName)) {
            JsonNode node = JsonNode::Parse(line);
            if (node["service"].Value() == SandboxAds::Service) {
                lines.push_back(std::move(node));
            }
        }
        return lines;
    }
    // An empty name accepts any line of the call. The ad events share the call "event", so they
    // need the name to be told apart.
    bool Recorded(const std::string& call, const std::string& name = "") const {
        for (const JsonNode& line : Events()) {
            if (line["call"].Value() == call && (name.empty() || line["name"].Value() == name)) {
                return true;
            }
        }
        return false;
    }

    SceneHarness h;
    FakeAnalytics* analytics = nullptr;
};

// The world rectangle (screen pixels, y up) of a user-interface object: lower-left and
// upper-right corners.
std::array<Vector2, 2> WorldRect(const SceneObject& object) {
    const auto corners = object.rectTransform()->GetWorldCorners();
    return {Vector2{corners[0].x, corners[0].y}, Vector2{corners[2].x, corners[2].y}};
}

}  // namespace

TEST(AdSandboxPlayTest, ARewardedVideoFromTheVideoButtonPaysTenGoldThroughTheRewardPopup) {
    Game g;
    g.h.Run("start 1 2\nwait 3");
    EXPECT_TRUE(g.ads().bannerVisible());
    EXPECT_EQ(g.analytics->Count("BannerShowed"), 1);
    const int golds = g.h.session().CurrentGolds();

    // The video counts five seconds, so one second in it shows 4.
    g.h.Run("click Video\nwait 1");
    ASSERT_TRUE(g.ads().rewardedShowing());
    EXPECT_EQ(g.ads().countdown(), 4);
    EXPECT_EQ(g.analytics->Count("VideoClicked"), 1);
    // The card takes every press: the game's buttons and the letter board get none.
    EXPECT_THROW(g.h.Run("click Hint"), ScriptError);
    // solve raises no error here, so its effect is checked in the state: no word may count as
    // found while the card is up.
    g.h.Run("solve");
    const JsonNode state = g.h.State();
    for (const JsonNode& found : state["activeBoard"]["foundWords"]) {
        EXPECT_FALSE(found.AsBool());
    }
    // Nor the back key.
    g.h.Run("key back\nwait 0.5");
    EXPECT_EQ(g.h.State()["screen"].Value(), "game");
    EXPECT_TRUE(OpenPopups(g.h).empty());
    EXPECT_THROW(g.h.Run("click AdClose"), ScriptError) << "no close before the countdown ends";

    // Together with the 1 and 0.5 seconds waited before, this passes the five-second mark.
    g.h.Run("wait 4.2");
    EXPECT_EQ(g.ads().countdown(), 0);
    EXPECT_TRUE(g.ads().closeOffered());
    const JsonNode dumped = g.h.State()["ads"];
    EXPECT_EQ(dumped["card"].Value(), "rewarded");
    EXPECT_TRUE(dumped["banner"].AsBool());
    EXPECT_TRUE(dumped["closeOffered"].AsBool());
    // The reward came with the countdown's end, under the card.
    EXPECT_EQ(OpenPopups(g.h), std::vector<std::string>{"Reward"});
    EXPECT_EQ(g.analytics->Count("RewardedFinished"), 1);
    // The popup is open but still lies under the card, so its button cannot be pressed yet.
    EXPECT_THROW(g.h.Run("click OK"), ScriptError);

    // The order matters: the card has to close before OK can be reached. The last wait leaves time
    // for the popup to go and for the next video, which needs 0.5 seconds to load.
    g.h.Run("click AdClose\nwait 0.2\nclick OK\nwait 2");
    EXPECT_FALSE(g.ads().rewardedShowing());
    EXPECT_FALSE(Input::captured());
    EXPECT_EQ(g.h.session().CurrentGolds(), golds + 10);
    EXPECT_TRUE(OpenPopups(g.h).empty());
    // The next video loads by itself.
    EXPECT_TRUE(g.h.scene->ads->HasRewardedVideo());

    // The record holds the ads' calls and events, and the key only as given.
    const std::vector<JsonNode> events = g.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["call"].Value(), "Init");
    EXPECT_TRUE(events.front()["hasAppKey"].AsBool());
    for (const std::string& line : EventLog::ReadLines(g.h.dataDir() / EventLog::FileName)) {
        EXPECT_EQ(line.find("4f7a20d3"), std::string::npos) << line;
    }
    for (const char* call : {"ValidateIntegration", "Subscribe", "LoadBanner", "DisplayBanner",
                             "LoadInterstitial", "ShowRewardedVideo", "Close"}) {
        EXPECT_TRUE(g.Recorded(call)) << call;
    }
    for (const char* name : {"BannerAdLoadedEvent", "InterstitialAdReadyEvent",
                             "RewardedVideoAdRewardedEvent", "RewardedVideoAdClosedEvent"}) {
        EXPECT_TRUE(g.Recorded("event", name)) << name;
    }
}

TEST(AdSandboxPlayTest, TheInterstitialCardOffersItsCloseAfterTwoSecondsAndTheNextOneLoads) {
    Game g;
    g.h.Run("start 1 2\nwait 3");
    Ads& ads = *g.h.scene->ads;
    // Capturing starts once the level is running, so the counts below belong to the interstitial
    // shown next.
    Log::Capture log;
    ASSERT_TRUE(ads.ShowInterstitial(false));
    // Shown once: a second one is not ready until this one closes and the next loads.
    EXPECT_FALSE(ads.ShowInterstitial(false));
    g.h.Run("wait 1.8");
    EXPECT_TRUE(g.ads().interstitialShowing());
    EXPECT_FALSE(g.ads().closeOffered());
    EXPECT_EQ(g.analytics->Count("InterstitialShowed"), 1);
    EXPECT_EQ(log.Count(Log::Level::Info, "InterstitialAdOpenedEvent event received"), 1);
    // 1.8 + 0.4 seconds is past the two-second mark, so the close can be pressed. The next
    // interstitial then needs 0.5 seconds to load, which the waits of 0.1 and 0.6 cover.
    g.h.Run("wait 0.4\nclick AdClose\nwait 0.1");
    EXPECT_FALSE(g.ads().interstitialShowing());
    EXPECT_EQ(log.Count(Log::Level::Info, "InterstitialAdClosedEvent event received"), 1);
    g.h.Run("wait 0.6");
    EXPECT_TRUE(ads.ShowInterstitial(false));
}

TEST(AdSandboxPlayTest, APauseHoldsTheVideosCountdown) {
    Game g;
    // Two of the five seconds pass before the pause, which leaves 3. Ten paused seconds must not
    // change that, and 3.2 more after the pause finish the video.
    g.h.Run("start 1 2\nwait 3\nclick Video\nwait 2");
    Device::NotifyPause(true);
    g.h.Run("wait 10");
    EXPECT_EQ(g.ads().countdown(), 3);
    EXPECT_TRUE(OpenPopups(g.h).empty());
    Device::NotifyPause(false);
    g.h.Run("wait 3.2");
    EXPECT_EQ(OpenPopups(g.h), std::vector<std::string>{"Reward"});
    EXPECT_TRUE(g.Recorded("OnApplicationPause"));
}

TEST(AdSandboxPlayTest, ASandboxWithoutFillShowsNothingAndSaysWhy) {
    // The capture begins before the game is built, since the loads can already fail while it
    // starts up.
    Log::Capture log;
    Game g(R"(, "interstitials": false, "rewardedVideos": false, "bannerFails": true)");
    g.h.Run("start 1 2\nwait 3");
    EXPECT_FALSE(g.ads().bannerVisible());
    EXPECT_EQ(log.Count(Log::Level::Info, "BannerAdLoadFailedEvent event received with message: "),
              1);
    EXPECT_EQ(
        log.Count(Log::Level::Info, "InterstitialAdLoadFailedEvent event received with message: "),
        1);
    EXPECT_FALSE(g.h.scene->ads->ShowInterstitial(false));
    // With no video to show, the button answers with a Warning popup instead of a card.
    g.h.Run("click Video\nwait 0.5");
    EXPECT_EQ(OpenPopups(g.h), std::vector<std::string>{"Warning"});
    EXPECT_EQ(g.analytics->Count("BannerShowed"), 0);
}

TEST(AdSandboxPlayTest, TheBannerKeepsClearOfTheBoardAndTheButtons) {
    // The first two sizes share the 9:16 shape and differ in scale; 600 by 800 is 3:4, with less
    // height for its width.
    for (const auto& [w, hgt] : {std::pair{540, 960}, std::pair{360, 640}, std::pair{600, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        Game g("", w, hgt);
        g.h.Run("wait 1");
        const float bannerTop = WorldRect(*g.h.engine.Find("AdSandbox/AdBanner"))[1].y;
        ASSERT_TRUE(g.ads().bannerVisible());
        // Screen y grows upwards, so an object is clear when its lower edge is at or above the
        // banner's top. Half a pixel is allowed for rounding.
        auto expectClear = [&](const SceneObject& object) {
            EXPECT_GE(WorldRect(object)[0].y, bannerTop - 0.5f) << object.name();
        };
        for (ui::Button* button :
             g.h.scene->canvas->gameObject().GetComponentsInChildren<ui::Button>()) {
            expectClear(button->gameObject());
        }
        // The started level brings the board, the panel and the jar into play, so the check of the
        // buttons is repeated below for this screen.
        g.h.Run("start 1 3\nwait 3\nsolve\nwait 0.5");
        expectClear(g.h.scene->letterBoard->gameObject());
        const SceneObject& panel =
            *g.h.scene->gameScreen->gameObject().FindChild("DictionaryPanel");
        const SceneObject& jar = *g.h.scene->gameScreen->gameObject().FindChild("ExtraWordJar");
        expectClear(panel);
        expectClear(jar);
        // The jar, moved up with the board, stays off the description below it.
        EXPECT_GE(WorldRect(jar)[0].y, WorldRect(panel)[1].y - 0.5f);
        for (ui::Button* button :
             g.h.scene->canvas->gameObject().GetComponentsInChildren<ui::Button>()) {
            expectClear(button->gameObject());
        }
    }
}

TEST(AdSandboxPlayTest, WindowScreenshotShowsTheBannerBelowTheBoard) {
    TILECROSS_NEED_DISPLAY();
    for (const auto& [w, hgt] : {std::pair{540, 960}, std::pair{360, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
        SCOPED_TRACE(size);
        Game g("", w, hgt, true);
        TILECROSS_NEED_WINDOW(g.h.display);
        g.h.Run("start 1 3\nwait 3");
        const render::Bitmap shot = g.h.display.Capture();
        SaveScreenshot(shot, "ads", "banner_" + size);
        // The plate's colour comes to about 0.22, 0.25 and 0.30 as fractions. The tolerance of
        // 0.05, some 12 steps of 255, takes in small differences in drawing.
        const auto isPlate = [](Color c) {
            return std::abs(c.r - 0x39 / 255.0f) < 0.05f && std::abs(c.g - 0x40 / 255.0f) < 0.05f &&
                   std::abs(c.b - 0x4d / 255.0f) < 0.05f;
        };
        const auto isWhite = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
        // Regions are given in layout units, not in pixels of the shot: 1855 would lie outside
        // both shots. The same numbers therefore serve both sizes, while the counts vary with the
        // scale, so these two checks ask for a minimum.
        EXPECT_GT(Count(shot, {540, 1855}, {800, 110}, isPlate), 2500) << "the banner's plate";
        EXPECT_GT(Count(shot, {540, 1855}, {500, 60}, isWhite), 30) << "its label";
        EXPECT_EQ(Count(shot, {540, 1320}, {640, 640}, isPlate), 0) << "the board is clear";
        EXPECT_EQ(Count(shot, {540, 1750}, {1080, 40}, isPlate), 0) << "nothing above its edge";
    }
}

TEST(AdSandboxPlayTest, TheMarketsVideoClosesTheMarketFirst) {
    // The Market must go in both cases: with a video no popup stays open under the card, and
    // without one the Warning stands alone instead of on top of the Market.
    for (const bool videos : {true, false}) {
        SCOPED_TRACE(videos ? "a video is ready" : "no video");
        Game g(videos ? "" : R"(, "rewardedVideos": false)");
        g.h.Run("start 1 2\nwait 3\nclick Market\nwait 0.5");
        ASSERT_EQ(OpenPopups(g.h), std::vector<std::string>{"Market"});
        g.h.Run("click video\nwait 0.5");
        EXPECT_EQ(g.ads().rewardedShowing(), videos);
        EXPECT_EQ(OpenPopups(g.h),
                  videos ? std::vector<std::string>{} : std::vector<std::string>{"Warning"});
    }
}

// The test ads speak the player's language, and once the video has paid its card says so,
// with no "0" left of its countdown.
TEST(AdSandboxPlayTest, TheCardsSpeakThePlayersLanguageAndAPaidVideoShowsNoZero) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        // Built directly because Game has no parameter for the language.
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.textTables = true;
            o.lang = lang;
            o.servicesJson = Services();
        }));
        // Collects the visible texts of one card in the order the components are returned, which
        // the expected lists must follow. A card that does not exist gives an empty list, so the
        // comparison fails instead of the test crashing.
        auto labels = [&](const char* card) {
            std::vector<std::string> texts;
            const SceneObject* root = h.engine.Find("AdSandbox");
            const SceneObject* c = root != nullptr ? root->FindChild(card) : nullptr;
            if (c == nullptr) {
                return texts;
            }
            for (const ui::Text* t : c->GetComponentsInChildren<ui::Text>()) {
                if (t->gameObject().activeInHierarchy()) {
                    texts.push_back(t->text());
                }
            }
            return texts;
        };
        h.Run("wait 1\nstart 1 1\nwait 3");
        EXPECT_EQ(labels("AdBanner"), std::vector<std::string>{Language::getText("adBanner")});
        h.Run("click Video\nwait 1");
        EXPECT_EQ(labels("AdRewarded"),
                  (std::vector<std::string>{Language::getText("adTest"),
                                            Language::getText("adRewarded"), "4"}));
        h.Run("wait 4.2");
        // The countdown label stays active with an empty text, so it keeps its place in the list;
        // the close mark comes after it.
        EXPECT_EQ(labels("AdRewarded"),
                  (std::vector<std::string>{Language::getText("adTest"),
                                            Language::getText("adRewardEarned"), "", "\u00D7"}));
        // If the lookup gave back the key for want of a text, the comparison above would still
        // agree; this line rules that out.
        EXPECT_NE(Language::getText("adRewardEarned"), "adRewardEarned");
    }
}
