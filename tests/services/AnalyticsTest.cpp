/*
 * Checks how the game's events and purchases reach the offerwall, push, referral, analytics and
 * remote config services, using fakes in place of the real ones. The fakes write their calls as
 * text lines into one shared list, so a test can compare which service was called, with what
 * values and in which order. The tests also play the services' side by firing callbacks such as
 * dependencies, defaultsSet or requestFailure. A new scene already holds its startup calls and has
 * no service ready, so tests that expect events to go out call ReadyAll first, which leaves the
 * list empty.
 */
#include <gtest/gtest.h>

#include "platform/net/Share.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "services/Analytics.h"
#include "session/Popup.h"
#include "support/ServicesScene.h"

namespace {
using Status = IAnalyticsService::DependencyStatus;
}  // namespace

TEST(AnalyticsTest, StartsTheServicesInOrderAndTheRemoteConfigOnlyWithItsDependencies) {
    ServicesScene s;
    // Social calls share the list but are no part of the order checked here, so they are taken out
    // before the whole list is compared.
    std::erase_if(s.fakes.calls.lines,
                  [](const std::string& l) { return l.starts_with("social."); });
    EXPECT_EQ(
        s.fakes.calls.lines,
        (Lines{"offerwall.SetPlacementListener", "push.Start app-id|sender", "push.IdsAvailable",
               "referral.InitSession", "analytics.CheckAndFixDependencies"}));
    EXPECT_FALSE(s.fakes.push->startSettings.autoPrompt);
    EXPECT_TRUE(s.fakes.push->startSettings.inFocusDisplaysNotification);

    s.fakes.calls.lines.clear();
    s.fakes.analytics->dependencies(Status::Available);
    // Available dependencies are not enough: the flag turns true only once the remote config
    // reports that its defaults are set.
    EXPECT_FALSE(s.analytics().isAnalyticsInitialized);
    s.fakes.remoteConfig->defaultsSet();
    EXPECT_TRUE(s.analytics().isAnalyticsInitialized);
    EXPECT_EQ(s.fakes.calls.lines, (Lines{"remoteConfig.SetDefaults 0", "remoteConfig.Fetch 0"}));

    // The status is set before the callback fires, so that the handler finds a successful fetch
    // when it runs.
    s.fakes.remoteConfig->info.lastFetchStatus = IRemoteConfigService::LastFetchStatus::Success;
    Log::Capture log;
    s.fakes.remoteConfig->fetched(IRemoteConfigService::TaskStatus::Completed);
    EXPECT_EQ(s.fakes.calls.Of("remoteConfig").back(), "remoteConfig.Activate");
    EXPECT_EQ(log.Count(Log::Level::Info, "Fetch completed successfully!"), 1);
    // The text stops before the time itself, which differs from run to run.
    EXPECT_EQ(log.Count(Log::Level::Info, "Remote data loaded and ready (last fetch time "), 1);
}

TEST(AnalyticsTest, ADependencyProblemLeavesBothServicesUnused) {
    ServicesScene broken;
    Log::Capture brokenLog;
    broken.fakes.analytics->dependencies(Status::UnavailableMissing);
    EXPECT_EQ(brokenLog.Count(Log::Level::Error, "UnavailableMissing"), 1);
    EXPECT_TRUE(broken.fakes.calls.Of("remoteConfig").empty());
    // BuyClicked is an action that does reach analytics when it is ready, so the empty list below
    // comes from the failed dependencies and not from the choice of action.
    broken.analytics().Log(Analytics::BUY_CLICKED, 0, "gold_100");
    EXPECT_TRUE(broken.fakes.calls.Of("analytics.LogEvent").empty());
}

TEST(AnalyticsTest, TimingEventsAreSentOnlyInTheFirstCategoryOrOnAFirstLevel) {
    struct Case {
        int category, level;
        const char* action;
        bool sent;
    };
    // Levels are zero-based indexes. Category 1 passes at any level and another category only at
    // index 0, so 1/5 and 3/0 are sent and 3/2 is dropped. HintUsed is no timing event and passes
    // even at 3/2.
    for (const Case c : {Case{1, 0, "WordFoundTime", true}, Case{1, 5, "WordFoundTime", true},
                         Case{3, 0, "StartTime", true}, Case{3, 2, "WordFoundTime", false},
                         Case{3, 2, "StartTime", false}, Case{3, 2, "TutorialTimer", false},
                         Case{3, 2, "TutorialScreen", false}, Case{3, 2, "HintUsed", true}}) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.level) + " " + c.action);
        ServicesScene s;
        s.ReadyAll();
        s.h.session().SetActiveCategoryId(c.category);
        s.h.session().SetActiveLevelIndex(c.level);
        s.analytics().Log(c.action, 0, "");
        EXPECT_EQ(s.fakes.calls.Of("offerwall.TrackEvent").empty(), !c.sent);
        if (!c.sent) {
            EXPECT_TRUE(s.fakes.calls.lines.empty()) << "no service gets a dropped event";
        }
    }
}

TEST(AnalyticsTest, TimingEventsCarryTheWholeSecondsSinceTheTimer) {
    ServicesScene s;
    s.ReadyAll();
    s.analytics().StartTimer();
    // 5.9 seconds must arrive as 5: the fraction is cut off, where rounding would give 6.
    s.h.Seconds(5.9f);
    s.analytics().Log(Analytics::WORD_FOUND_TIME, 0, "");
    // TutorialScreen carries the number passed in, here 4, while WordFoundTime above passes 0 and
    // carries the timer's seconds.
    s.analytics().Log(Analytics::TUTORIAL_SCREEN, 4, "");
    EXPECT_EQ(s.fakes.calls.Of("offerwall"),
              (Lines{"offerwall.TrackEvent Retention|WordFoundTime|5||0",
                     "offerwall.TrackEvent Retention|TutorialScreen|4||0"}));
}

TEST(AnalyticsTest, TwoHintsGiveThreeOfferwallEvents) {
    ServicesScene s;
    s.ReadyAll();
    s.h.Run("start 1 3\nwait 3\nclick Hint\nwait 1\nclick Hint\nwait 1");
    // The scene starts with 100 gold, so both hints were really bought and neither click was lost.
    EXPECT_EQ(s.h.session().CurrentGolds(), 80);
    Lines hints = s.fakes.calls.Of("offerwall.TrackEvent");
    // Playing a board sends other offerwall events too; only the hint lines are kept.
    std::erase_if(hints,
                  [](const std::string& l) { return l.find("HintUsed") == std::string::npos; });
    // The first hint sends a Retention and a Monetization event, the second only a Monetization
    // one. The value is 101, not 104, because it comes from the session's active level and not
    // from the board started at index 3.
    EXPECT_EQ(hints, (Lines{"offerwall.TrackEvent Retention|HintUsed|101||0",
                            "offerwall.TrackEvent Monetization|HintUsed|101||0",
                            "offerwall.TrackEvent Monetization|HintUsed|101||0"}));
    // Still 1 after two hints: it marks that a hint was used and does not count them.
    EXPECT_EQ(s.h.engine.settings().GetInt("ANALYTICS_HintUsed"), 1);
}

TEST(AnalyticsTest, EachActionReachesTheServicesItsTablesName) {
    struct Case {
        const char* action;
        Lines lines;
    };
    // The player is on level index 0 of category 2 (level 201) with 100 gold.
    const std::vector<Case> cases = {
        {"BuyClicked",
         {"offerwall.TrackEvent Monetization|BuyClicked|gold_100||0",
          "referral.SendStandardEvent INITIATE_PURCHASE|201|201", "analytics.LogEvent BuyClicked"}},
        {"ShareUsed",
         {"offerwall.TrackEvent User Aqusition|ShareUsed|201||0",
          "referral.SendStandardEvent SHARE|201|201", "analytics.LogEvent ShareUsed|level=201"}},
        {"RateUsed",
         {"offerwall.TrackEvent User Aqusition|RateUsed|201||0",
          "referral.SendStandardEvent RATE|201|201", "analytics.LogEvent RateUsed|level=201"}},
        {"InstagramUsed", {"offerwall.TrackEvent User Aqusition|InstagramUsed|201||0"}},
        {"MarketOpened", {"offerwall.TrackEvent Monetization|MarketOpened|100||0"}},
        {"VideoClicked", {"offerwall.TrackEvent Monetization|VideoClicked|100||0"}},
        {"TutorialTimer",
         {"offerwall.TrackEvent Retention|TutorialTimer|0||0",
          "referral.SendStandardEvent COMPLETE_TUTORIAL||", "analytics.LogEvent TutorialTimer"}},
        {"InterstitialShowed", {"referral.SendCustomEvent InterstitialShowed|201|201"}},
        {"BannerShowed", {"referral.SendCustomEvent BannerShowed|201|201"}},
        {"RewardedFinished", {"referral.SendCustomEvent RewardedFinished|201|201"}},
        {"SomethingElse", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ServicesScene s;
        s.ReadyAll();
        s.h.session().SetActiveCategoryId(2);
        s.h.session().SetActiveLevelIndex(0);
        EXPECT_EQ(s.analytics().GetUserLevel(), 201);
        // The same product id goes in with each action, but only BuyClicked passes it on.
        // MarketOpened and VideoClicked carry the 100 gold instead, and the sharing and rating
        // actions carry level 201.
        s.analytics().Log(c.action, 0, "gold_100");
        // The whole list is compared, so a call to a service that the action does not name fails
        // the test as well as a missing one.
        EXPECT_EQ(s.fakes.calls.lines, c.lines);
    }
}

TEST(AnalyticsTest, NothingIsSentWhenNoServiceIsReady) {
    ServicesScene s;
    s.fakes.calls.lines.clear();
    for (const char* action : {"MarketOpened", "BuyClicked", "ShareUsed", "HintUsed"}) {
        s.analytics().Log(action, 0, "gold_100");
    }
    s.analytics().TrackPurchase("gold_100", 4.99, "t1", "TRY");
    EXPECT_TRUE(s.fakes.calls.lines.empty());
    // Shows that the offerwall's connection was looked at, so the silence comes from that check
    // and not from events that never got so far.
    EXPECT_GT(s.fakes.offerwall->connectionReads, 0);
    // An unsent hint must not set the mark, or the first hint sent later would lose its Retention
    // event.
    EXPECT_EQ(s.h.engine.settings().GetInt("ANALYTICS_HintUsed"), 0);
}

TEST(AnalyticsTest, UserLevelCountsFromTheActiveLevel) {
    ServicesScene s;
    struct Case {
        int category, level, expected;
    };
    // The number is category * 100 + index + 1, so category 4 at index 3 gives 404. Index 6 of
    // category 1 gives 0 instead of 107.
    for (const Case c :
         {Case{2, 0, 201}, Case{1, 0, 101}, Case{1, 5, 106}, Case{4, 3, 404}, Case{1, 6, 0}}) {
        s.h.session().SetActiveCategoryId(c.category);
        s.h.session().SetActiveLevelIndex(c.level);
        EXPECT_EQ(s.analytics().GetUserLevel(), c.expected) << c.category << "/" << c.level;
    }
}

TEST(AnalyticsTest, PurchasesGoToTheOfferwallAsSkuDetailsAndToReferralsInTheirCurrency) {
    struct Case {
        const char* isoCode;
        const char* currency;
    };
    // TRY, EUR and USD are kept for referrals; another code, or an empty one, becomes USD.
    for (const Case c : {Case{"TRY", "TRY"}, Case{"EUR", "EUR"}, Case{"USD", "USD"},
                         Case{"GBP", "USD"}, Case{"", "USD"}}) {
        SCOPED_TRACE(c.isoCode);
        ServicesScene s;
        s.ReadyAll();
        s.analytics().TrackPurchase("gold_100", 4.99, "transaction-1", c.isoCode);
        // The offerwall's details name USD whatever the code, with the price also in millionths:
        // 4.99 * 1,000,000 = 4990000. The transaction id appears in neither call.
        EXPECT_EQ(s.fakes.calls.lines,
                  (Lines{"offerwall.TrackStorePurchase "
                         "{\"productId\":\"gold_100\",\"type\":\"inapp\",\"price\":\"$4.99\","
                         "\"price_amount_micros\":\"4990000\",\"price_currency_code\":\"USD\","
                         "\"title\":\"\",\"description\":\"\"}|||",
                         std::string("referral.SendPurchaseEvent ") + c.currency +
                             "|4.99|gold_100|gold_100"}));
    }
}

TEST(AnalyticsTest, RemoteLevelsAreReadOnlyAfterASuccessfulFetch) {
    ServicesScene s;
    s.fakes.remoteConfig->values["brenmo_tr_level_2_3"] = "line";
    EXPECT_EQ(s.analytics().GetLevelData(2, 3), "");
    // The value is already there, so the read count proves that the fetch status is checked before
    // the value is asked for.
    EXPECT_EQ(s.fakes.remoteConfig->valueReads, 0);
    s.fakes.remoteConfig->info.lastFetchStatus = IRemoteConfigService::LastFetchStatus::Pending;
    EXPECT_EQ(s.analytics().GetLevelData(2, 3), "");
    EXPECT_EQ(s.fakes.remoteConfig->valueReads, 0);
    s.fakes.remoteConfig->info.lastFetchStatus = IRemoteConfigService::LastFetchStatus::Success;
    EXPECT_EQ(s.analytics().GetLevelData(2, 3), "line");
    EXPECT_EQ(s.analytics().GetLevelData(2, 4), "");
    // The key is built from the current language at each call, so the Turkish line is not found
    // under the English key.
    Language::SetLanguage("en");
    EXPECT_EQ(s.analytics().GetLevelData(2, 3), "");
    EXPECT_EQ(s.fakes.calls.Of("remoteConfig.GetString").back(),
              "remoteConfig.GetString brenmo_en_level_2_3");
}

TEST(AnalyticsTest, TheStarterPlacementIsRequestedOnceConnectedRetriedAndShown) {
    ServicesScene s;
    s.h.session().popups.push_back(PopupInfo{
        "Market", Prefab{"Market", true, true, [](SceneObject& r) { r.AddComponent<Popup>(); }},
        nullptr});
    // Without a connection, passing frames must not create the placement.
    s.h.RunFrames(5);
    EXPECT_TRUE(s.fakes.calls.Of("offerwall.CreatePlacement").empty());
    s.fakes.offerwall->connected = true;
    // Several connected frames, yet one placement and one request: the connection is noticed in a
    // frame and acted on once.
    s.h.RunFrames(5);
    EXPECT_EQ(s.fakes.calls.Of("offerwall.CreatePlacement"),
              (Lines{"offerwall.CreatePlacement Starter"}));
    EXPECT_EQ(s.fakes.calls.Of("offerwall.RequestContent").size(), 1u);
    const IOfferwallService::Placement starter{7, "Starter"};
    s.fakes.offerwall->listener.requestFailure(starter, "no fill");
    s.fakes.offerwall->listener.requestFailure(starter, "no fill");
    // Each failure asks again at once: the first request plus two retries make 3.
    EXPECT_EQ(s.fakes.calls.Of("offerwall.RequestContent").size(), 3u);
    s.fakes.offerwall->listener.requestSuccess(starter);
    s.fakes.offerwall->listener.contentReady(starter);
    EXPECT_EQ(s.fakes.calls.Of("offerwall").back(), "offerwall.ShowContent Starter");
    // Showing the offer opens no popup of the game; only the purchase request below opens the
    // market.
    EXPECT_FALSE(s.h.session().HasPopup());
    s.fakes.offerwall->listener.purchaseRequest(starter, "gold_100");
    ASSERT_TRUE(s.h.session().HasPopup());
    EXPECT_EQ(s.h.State()["popups"][std::size_t{0}].Value(), "Market");
    s.fakes.offerwall->listener.contentDismiss(starter);
    // Gives the frame update a chance to create a second placement after the dismissal, which it
    // must not do.
    s.h.RunFrames(5);
    EXPECT_EQ(s.fakes.calls.Of("offerwall.CreatePlacement").size(), 1u);
}

TEST(AnalyticsTest, UserLevelReachesEveryServiceAndTheAttributionEndpoint) {
    AttributionServer server;
    // The server is created first because the scene's settings come from it, and it is destroyed
    // last, after the scene that talks to it.
    ServicesScene s(SceneHarness::With([&](auto& o) { o.servicesJson = server.ServicesJson(); }));
    RunUntilAnswered(s.h);  // the session's "open", sent as a register
    s.h.engine.settings().SetString("token_tr", "kept token");
    s.ReadyAll();
    // The level here is a number counted from 1, not an index: 2 * 100 + 1 = 201.
    s.analytics().SetUserLevel(2, 1);
    EXPECT_EQ(s.fakes.calls.lines, (Lines{"offerwall.SetUserLevel 201",
                                          "referral.SendStandardEvent ACHIEVE_LEVEL|201|201"}));
    RunUntilAnswered(s.h);
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    // The last request is the level report, since the "open" was answered earlier. The stored
    // token's space travels as %20 in the query.
    EXPECT_EQ(requests.back().query,
              "application=brenmo_tr&action=level&attr=201&token=kept%20token");
    EXPECT_EQ(requests.back().token, "kept token");
}
