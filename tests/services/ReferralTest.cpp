/*
 * Checks how referral credits become gold, when the gift button shows, which way a share goes out,
 * and what is sent to the attribution endpoint. Credits arrive when the referral session starts,
 * reach the popup as a count, and are turned into gold by Collect, which saves the gold before it
 * asks the service to redeem. Attribution runs against a test server that keeps the queries it
 * gets, and RunUntilAnswered must come before they are read. The share notifier is shared by the
 * process and is reset by the test that sets it.
 */
#include <gtest/gtest.h>

#include "platform/input/EventSystem.h"
#include "platform/net/Share.h"
#include "platform/sdk/SandboxReferral.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "services/GiftPopup.h"
#include "support/HarnessQueries.h"
#include "support/ServicesScene.h"

namespace {

// The argument is pasted in as it stands, so it must be a complete JSON value: {"credits": 3}
// becomes {"referral": {"credits": 3}}.
std::string Services(const std::string& referral) {
    return "{\"referral\": " + referral + "}";
}

// Looks at the last popup in the session's list. The check comes first because back() on an empty
// list is undefined, and callers get null when nothing is open.
const GiftPopup* OpenGiftPopup(const SceneHarness& h) {
    if (!h.session().HasPopup()) {
        return nullptr;
    }
    return h.session().activePopups().back()->GetComponent<GiftPopup>();
}

}  // namespace

TEST(ReferralTest, CollectedCreditsBecomeGoldAndTheCountDropsAtOnce) {
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.textTables = true;
        o.servicesJson = Services("{\"credits\": 3}");
    }));
    h.Run("wait 0.5\nclick Gift");
    const GiftPopup* popup = OpenGiftPopup(h);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->countText->text(), "3");
    EXPECT_EQ(h.session().CurrentGolds(), 100);
    h.Run("click Collect");
    // No wait follows the click: 100 golds become 103 and the count falls to 0 in the same step,
    // without waiting for the service to confirm.
    EXPECT_EQ(h.session().CurrentGolds(), 103);
    EXPECT_EQ(popup->collectCount, 0);
    EXPECT_EQ(popup->countText->text(), "0");
    // Nothing more to collect, also after the popup opens again.
    h.Run("click Collect\nclick close\nwait 0.5\nclick Gift\nclick Collect");
    EXPECT_EQ(h.session().CurrentGolds(), 103);
    EXPECT_EQ(OpenGiftPopup(h)->countText->text(), "0");
    int redeemed = 0;
    for (const std::string& line : EventLog::ReadLines(h.dataDir() / EventLog::FileName)) {
        redeemed += line.find("\"call\":\"RedeemRewards\",\"count\":3") != std::string::npos;
    }
    // Collect is pressed three times in all, but only the first press had credits to redeem.
    EXPECT_EQ(redeemed, 1);
}

// The gold of "Collect" is on disk before the credits are spent; a redeem the service
// refuses is logged, and its credits stay owed (never collected twice) until a later session
// spends them.
TEST(ReferralTest, CollectSavesTheGoldFirstAndAFailedRedeemIsOwedUntilTheNextSession) {
    TempFolder kept;
    const std::filesystem::path again = kept.path() / "data";
    {
        Log::Capture log;
        SceneHarness h(SceneHarness::With([](auto& o) {
            o.textTables = true;
            o.servicesJson = Services(R"({"credits": 3, "redeemError": "network down"})");
        }));
        h.Run("wait 0.5\nclick Gift\nclick Collect");
        // Read straight after the click, with no wait and no flush, so the gold must have been
        // written by Collect itself before the refusal arrives.
        const JsonNode save = JsonNode::Parse(*FileIO::ReadAll(h.session().SaveDataPath()));
        EXPECT_EQ(save["currentGolds"].AsInt(), 103);
        h.Run("wait 0.5");
        EXPECT_EQ(log.Count(Log::Level::Error, "Analytics.RedeemGift Error : network down"), 1);
        // The owed credits are kept in the settings, so they survive the end of this session and
        // go into the copied folder.
        EXPECT_EQ(h.engine.settings().GetInt(Analytics::OwedCreditsKey, 0), 3);
        EXPECT_EQ(OpenGiftPopup(h)->countText->text(), "0");
        h.session().FlushSaves();
        std::filesystem::copy(h.dataDir(), again, std::filesystem::copy_options::recursive);
    }
    SceneHarness h(SceneHarness::With([](auto& o) {
                       o.textTables = true;
                       o.servicesJson = Services(R"({"credits": 3})");
                   }),
                   &again);
    // The service still reports 3 credits, but 3 are owed from the first session, so the popup
    // shows 0 and Collect adds nothing to the 103 golds. The owed redeem now goes through: the
    // owed count returns to 0 and the sandbox notes 3 as redeemed.
    h.Run("wait 0.5\nclick Gift\nclick Collect\nwait 0.5");
    EXPECT_EQ(OpenGiftPopup(h)->countText->text(), "0");
    EXPECT_EQ(h.session().CurrentGolds(), 103);
    EXPECT_EQ(h.engine.settings().GetInt(Analytics::OwedCreditsKey, 0), 0);
    EXPECT_EQ(h.engine.settings().GetInt(SandboxReferral::RedeemedKey, 0), 3);
}

TEST(ReferralTest, RedeemingNeverTakesTheCountBelowZeroNorWorksBeforeTheSession) {
    ServicesScene s;
    s.fakes.referral->credits = 3;
    std::vector<int> heard;
    s.analytics().AddGiftCreditListener([&](int value) { heard.push_back(value); });
    // Comes before the session and must leave no trace: no call to the service, and no value for
    // the listener, whose first one is the 3 from the session start.
    s.analytics().RedeemGift(2);
    EXPECT_TRUE(s.fakes.calls.Of("referral.RedeemRewards").empty());
    s.fakes.referral->StartSession();
    EXPECT_TRUE(s.analytics().referralInit);
    // Asks for more than the 3 credits there are. The service is sent the full 5, while the local
    // count stops at 0 instead of going to -2.
    s.analytics().RedeemGift(5);
    EXPECT_EQ(s.analytics().giftCredit, 0);
    EXPECT_EQ(heard, (std::vector<int>{3, 0}));
    EXPECT_EQ(s.fakes.calls.Of("referral.RedeemRewards"), (Lines{"referral.RedeemRewards 5"}));
}

TEST(ReferralTest, TheGiftButtonAppearsWhenTheSessionStartsWhileTheMainScreenShows) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "session fails" : "session starts");
        Log::Capture log;
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.servicesJson = Services(fails ? "{\"sessionError\": \"no network\"}" : "{}");
        }));
        const SceneObject& gift = *h.scene->mainScreen->giftButton;
        // After one frame the main screen is already up and the session is not. The button must
        // therefore be switched on by the session's start in the next frame, not just when the
        // screen opens.
        h.RunFrames(1);
        ASSERT_EQ(h.State()["screen"].Value(), "main");
        EXPECT_FALSE(gift.activeInHierarchy()) << "hidden until the referral session starts";
        h.RunFrames(1);
        EXPECT_EQ(gift.activeInHierarchy(), !fails);
        EXPECT_EQ(h.scene->analytics->ReferralInitialised(), !fails);
        // Coming back opens the main screen again, and that path must reach the same answer as the
        // session's start did.
        h.Run("click Category\nwait 0.5\nclick Back\nwait 0.5");
        EXPECT_EQ(gift.activeInHierarchy(), !fails);
        EXPECT_EQ(log.Count(Log::Level::Error, "Error : no network"), fails ? 1 : 0);
    }
}

TEST(ReferralTest, ShareUsesTheShareSheetBeforeTheSessionAndTheInvitationLinkAfter) {
    ServicesScene s(SceneHarness::With([](auto& o) {
        o.textTables = true;
        o.servicesJson =
            "{\"socialProfileUrl\": \"https://social.example/t\", \"androidStoreUrl\": "
            "\"https://android.example/t\", \"iosStoreUrl\": \"https://ios.example/t\"}";
    }));
    // In place of the scene's toast.
    std::vector<Share::Shared> shares;
    Share::SetNotifier([&](const Share::Shared& shared) { shares.push_back(shared); });
    s.analytics().Share();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].subject, Language::getText("appName"));
    EXPECT_EQ(shares[0].text, Language::getText("downloadApp"));
    // With no session the text goes to the share sheet, and the referral service is not asked for
    // a link.
    EXPECT_TRUE(s.fakes.calls.Of("referral.ShareLink").empty());

    s.ReadyAll();
    s.analytics().Share();
    const std::string invite = Language::getText("downloadAppNoLink");
    // The call's arguments are joined with bars. The social profile serves as the fallback
    // address, and the two store addresses are passed on for their own platforms.
    EXPECT_EQ(s.fakes.calls.Of("referral.ShareLink"),
              (Lines{"referral.ShareLink 1|Tilecross|" + invite +
                     "|invite|$fallback_url=https://social.example/t,$android_url=https://"
                     "android.example/t,$ios_url=https://ios.example/t|" +
                     invite}));
    Log::Capture log;
    // Fires the share callback by hand. Its values are logged as information, while a callback
    // with an error text, as below, is logged as an error.
    s.fakes.referral->share({{"sharedLink", "https://l.example/x"}, {"sharedChannel", "mail"}}, "");
    EXPECT_EQ(log.Count(Log::Level::Info, "https://l.example/x"), 1);
    EXPECT_EQ(log.Count(Log::Level::Info, "mail"), 1);
    s.fakes.referral->share({}, "cancelled");
    EXPECT_EQ(log.Count(Log::Level::Error, "cancelled"), 1);

    // The pause popup's share goes through the invitation link too, and is logged.
    s.fakes.calls.lines.clear();
    s.h.Run("start 1 2\nwait 3\nclick Pause\nwait 0.5\nclick share");
    EXPECT_EQ(s.fakes.calls.Of("referral.ShareLink").size(), 1u);
    EXPECT_EQ(s.fakes.calls.Of("referral.SendStandardEvent"),
              (Lines{"referral.SendStandardEvent SHARE|101|101"}));
    // Still the one share from before the session: neither of the later ones fell back to the
    // share sheet.
    EXPECT_EQ(shares.size(), 1u);
    Share::SetNotifier(nullptr);
}

TEST(ReferralTest, AttributionRegistersFirstAndKeepsTheTokenPerLanguage) {
    AttributionServer server;
    SceneHarness h(SceneHarness::With([&](auto& o) { o.servicesJson = server.ServicesJson(); }));
    RunUntilAnswered(h);
    // The session's "open" at its first frame, sent as a register.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query, "application=brenmo_tr&action=register");
    EXPECT_EQ(h.engine.settings().GetString("token_tr"), "tok_brenmo_tr");

    // The token is stored by now, so the action goes out under its own name with the token
    // attached, instead of as a register.
    h.scene->analytics->LogAttribute(Analytics::ATTRIBUTION_BANNER, 0);
    RunUntilAnswered(h);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].query,
              "application=brenmo_tr&action=banner&attr=0&token=tok_brenmo_tr");

    // A switch to English registers again, under "token_en".
    h.Run("click Language\nwait 0.5\nclick en\nclick Confirm\nwait 1");
    RunUntilAnswered(h);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[2].query, "application=brenmo_en&action=register");
    EXPECT_EQ(h.engine.settings().GetString("token_en"), "tok_brenmo_en");
    // Tokens are stored under the language's code, so registering in English leaves the Turkish
    // one untouched.
    EXPECT_EQ(h.engine.settings().GetString("token_tr"), "tok_brenmo_tr");
}

TEST(ReferralTest, ALevelCompletedWhileUnregisteredSendsARegisterOnly) {
    // The endpoint fails, then answers without a token: the language stays unregistered.
    int registers = 0;
    // The handler counts through a reference, so the counter is declared first and outlives the
    // server.
    AttributionServer server([&](const AttributionServer::Request&, httplib::Response& res) {
        if (registers++ == 0) {
            res.status = 500;
        } else {
            // The token here is a number, not a string. The reply succeeds as a request but gives
            // nothing to store, so token_tr stays empty.
            res.set_content("{\"token\": 7}", "application/json");
        }
    });
    Log::Capture log;
    SceneHarness h(SceneHarness::With([&](auto& o) { o.servicesJson = server.ServicesJson(); }));
    RunUntilAnswered(h);
    h.Run("start 1 2\nwait 3\nsolve\nwait 3");
    RunUntilAnswered(h);
    // One register comes from the session's start and one from the completed level. With no token,
    // the level's own action is not sent, neither alone nor after the register.
    EXPECT_EQ(server.actions(), (Lines{"register", "register"}));
    EXPECT_EQ(h.engine.settings().GetString("token_tr"), "");
    EXPECT_GE(log.Count(Log::Level::Error, "ERROR: "), 2);
}

TEST(ReferralTest, AttributionValuesAreEncodedAsQueryValues) {
    EXPECT_EQ(Analytics::EscapeQueryValue("brenmo_tr"), "brenmo_tr");
    // A space becomes %20 and not a plus sign, and a real plus becomes %2B, so the two cannot be
    // confused. The percent sign is escaped as well, which keeps an already escaped value from
    // being read as a plain one.
    EXPECT_EQ(Analytics::EscapeQueryValue("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Escaping works on bytes, not characters: this letter is two bytes in UTF-8, C5 and 9F, and
    // each gets its own percent code.
    EXPECT_EQ(Analytics::EscapeQueryValue("ş"), "%C5%9F");
    EXPECT_EQ(Analytics::EscapeQueryValue("-_.~"), "-_.~");
}
