/*
 * Drives the reward, purchase offer and push popups in a running game and checks what they leave
 * behind: gold, sounds, a saved setting and the list of open popups. Popups are opened directly on
 * the session, while clicks, keys and waits go through the harness's script, so a click has to
 * find a button that is active. What is open is then read back from the harness's state and
 * compared with the expected ids. Gold is compared with the amount held just before the popup
 * opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../session/SessionTestScene.h"
#include "SceneHarness.h"
#include "platform/SceneObject.h"
#include "popups/PurchasePopup.h"
#include "popups/RewardPopup.h"
#include "session/PopupData.h"

namespace {

// The ids come in the order of opening, so the topmost popup is last: the market over the offer
// reads {"PurchasePopup", "Market"}.
std::vector<std::string> OpenPopups(const SceneHarness& h) {
    std::vector<std::string> ids;
    const JsonNode state = h.State();
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

// Has to run before anything opens "Market", be it a direct OpenPopup or a click on the offer's
// market button, since both look for that id in the session.
void AddMarket(SceneHarness& h) {
    h.session().popups.push_back(
        PopupInfo{"Market",
                  Prefab{"MarketPopup", true, true,
                         [](SceneObject& root) { root.AddComponent<RecordingPopup>(); }},
                  {}});
}

}  // namespace

// As the ads will open it after a video: the "price" they pass does not change the reward.
TEST(SmallPopupsTest, RewardOkAddsExactlyTenGoldFromItsButton) {
    // With 10 alone, a reward that paid out the price would pass too; the round with 50 would then
    // end at golds + 50 and fail.
    for (int price : {10, 50}) {
        SCOPED_TRACE(price);
        SceneHarness h;
        h.Run("wait 0.1\nstart 1 2\nwait 3");
        const int golds = h.session().CurrentGolds();
        PopupData data;
        data.Set("price", price);
        h.session().OpenPopup("Reward", &data);
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Reward"});
        const auto* popup = h.session().activePopups().back()->GetComponent<RewardPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->button.get(),
                  &h.session().activePopups().back()->FindChild("OK")->transform());
        h.Run("click OK");
        EXPECT_EQ(h.session().CurrentGolds(), golds + 10);
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Click"), 1);
        EXPECT_EQ(h.sounds->Count("Purchased"), 1);
        // A payment that came late or twice would show up in these three seconds.
        h.Run("wait 3");
        EXPECT_EQ(h.State()["currentGolds"].AsInt(), golds + 10);
    }
}

TEST(SmallPopupsTest, RewardClosedWithoutOkPaysNothing) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    const int golds = h.session().CurrentGolds();
    // No data is passed here, so the popup must also open without a "price".
    h.session().OpenPopup("Reward");
    h.Run("key back\nwait 1");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.session().CurrentGolds(), golds);
}

TEST(SmallPopupsTest, PurchaseOfferShowsItsCloseButtonAfterTwoSecondsAndOnlyOnceEver) {
    SceneHarness first;
    first.Run("wait 0.1\nstart 1 2\nwait 3");
    AddMarket(first);
    first.session().OpenPopup("Market");
    // After a failed purchase, as the store does.
    ASSERT_TRUE(PurchasePopup::Offer(first.session()));
    EXPECT_EQ(OpenPopups(first), std::vector<std::string>{"PurchasePopup"}) << "market closed";
    // The offer counts as used from the moment it opens, before the player has touched it.
    EXPECT_EQ(first.engine.settings().GetInt("PURCHASE_OFFER"), 1);
    SceneObject& popup = *first.session().activePopups().back();
    SceneObject& close = *popup.FindChild("close");
    EXPECT_FALSE(close.activeSelf());
    // 1.9 s and then 0.2 s make 2.1 s, so the two checks stand on either side of the two-second
    // mark.
    first.Seconds(1.9f);
    EXPECT_FALSE(close.activeSelf());
    EXPECT_THROW(first.Run("click close"), ScriptError);
    first.Seconds(0.2f);
    EXPECT_TRUE(close.activeSelf());
    // The pack waits in the market, over the offer.
    first.Run("click market");
    EXPECT_EQ(OpenPopups(first), (std::vector<std::string>{"PurchasePopup", "Market"}));
    first.session().ClosePopup();
    first.Run("click close");
    EXPECT_TRUE(OpenPopups(first).empty());

    // Never again, in this run or the next.
    first.session().OpenPopup("Market");
    EXPECT_FALSE(PurchasePopup::Offer(first.session()));
    EXPECT_EQ(OpenPopups(first), std::vector<std::string>{"Market"});
    const std::filesystem::path dataDir = first.dataDir();
    // Starts on the first run's data folder while that run is still alive, so the setting must be
    // stored there without waiting for a shutdown.
    SceneHarness second(SceneHarness::Options{}, &dataDir);
    second.RunFrames(2);
    EXPECT_FALSE(PurchasePopup::Offer(second.session()));
    EXPECT_TRUE(OpenPopups(second).empty());
}

// Each opening of the offer hides its close button again for its two seconds.
TEST(SmallPopupsTest, PurchaseOfferReopenedWaitsAgain) {
    SceneHarness h;
    h.RunFrames(2);
    // Opened by id, because Offer would refuse the second time.
    h.session().OpenPopup("PurchasePopup");
    h.Seconds(2.1f);
    h.Run("click close");
    h.session().OpenPopup("PurchasePopup");
    SceneObject& close = *h.session().activePopups().back()->FindChild("close");
    EXPECT_FALSE(close.activeSelf());
    h.Seconds(2.1f);
    EXPECT_TRUE(close.activeSelf());
}

TEST(SmallPopupsTest, PushPopupOnlyCloses) {
    SceneHarness h;
    h.RunFrames(2);
    const std::string before = h.StateText();
    h.session().OpenPopup("Push");
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Push"});
    h.Run("click close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.sounds->Count("Click"), 1);
    EXPECT_EQ(h.StateText(), before);
}
