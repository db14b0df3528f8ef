/*
 * Opens the warning, vote, reward, purchase and push popups in a running scene and checks what
 * they show, store, pay and sound like. A test builds its own harness, lets the scene run, opens a
 * popup through the session and then presses buttons, either with a script line such as "click
 * close" or by calling the component's OnClick. Results are read back from the list of open
 * popups, the sound counts, the settings and the session's golds. The label helper looks only at
 * the top popup, so a popup has to be open before it is used. What must outlast a run is checked
 * by starting a second harness on the first one's data folder.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/scene/ServiceAddresses.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "popups/PurchasePopup.h"
#include "popups/RewardPopup.h"
#include "popups/VotePopup.h"
#include "popups/WarningPopup.h"
#include "session/PopupData.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/SessionTestScene.h"

namespace {

SceneHarness::Options Shipped(const std::string& lang) {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.shippedAssets = true;
        o.lang = lang;
    });
}

PopupData Titled(const std::string& title) {
    PopupData data;
    data.Set("title", title);
    return data;
}

// The text of the label `path` ("close/Caption") under the top popup.
std::string TextOf(const SceneHarness& h, const std::vector<std::string>& path) {
    // Needs at least one open popup, because back() on an empty list is undefined.
    const SceneObject* object = h.session().activePopups().back().get();
    for (const std::string& name : path) {
        // A name that isn't found turns `object` null and the remaining names are passed over, so
        // a wrong path ends in the exception below and not in a null access. That message uses
        // path.back(), so `path` needs at least one name.
        object = object != nullptr ? object->FindChild(name) : nullptr;
    }
    const ui::Text* text = object != nullptr ? object->GetComponent<ui::Text>() : nullptr;
    if (text == nullptr) {
        throw std::runtime_error("no label at " + path.back());
    }
    // Throwing above rather than returning an empty string keeps a missing label distinct from a
    // label with no text, which the vote test checks for.
    return text->text();
}

}  // namespace

TEST(SmallPopupsTest, WarningShowsItsTitleAndClosesByItsId) {
    SceneHarness h(Shipped("tr"));
    h.RunFrames(1);
    const PopupData first = Titled("Yeni bölümler yolda.");
    const PopupData second = Titled("Henüz yeni bir haftalık bulmaca yok.");
    h.session().OpenPopup("Warning", &first);
    // Opening a popup that is already open adds no second entry: the list still holds one
    // "Warning", and its text is that of the later data.
    h.session().OpenPopup("Warning", &second);
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Warning"});
    auto* warning = h.session().activePopups().back()->GetComponent<WarningPopup>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text->text(), "Henüz yeni bir haftalık bulmaca yok.");
    EXPECT_EQ(TextOf(h, {"close", "Caption"}), "Tamam");
    // Any other action only clicks.
    const int clicks = h.sounds->Count("Click");
    // The action goes straight to the component, so no button named "OK" is needed.
    warning->OnClick("OK");
    EXPECT_EQ(OpenPopups(h), std::vector<std::string>{"Warning"});
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
    h.Run("click close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 2);

    // Under another popup, its button still closes the warning and only the warning.
    h.session().OpenPopup("Warning", &first);
    // `warning` was fetched before the popup was closed and is still used here: closing keeps the
    // component, and the next opening fills the same one with the new title.
    EXPECT_EQ(warning->text->text(), "Yeni bölümler yolda.");
    h.session().OpenPopup("Vote");
    // Vote is on top now, so a close that simply took the top popup would leave "Warning" in the
    // list instead of "Vote".
    warning->OnClick("close");
    EXPECT_EQ(OpenPopups(h), std::vector<std::string>{"Vote"});
}

TEST(SmallPopupsTest, WarningWithoutTitleIsRefused) {
    SceneHarness h(Shipped("tr"));
    h.RunFrames(1);
    EXPECT_THROW(h.session().OpenPopup("Warning"), std::invalid_argument);
    PopupData data;
    // The second refusal is for a title of the wrong type: the key is present but holds a number.
    // After both exceptions no popup may be left open.
    data.Set("title", 5);
    EXPECT_THROW(h.session().OpenPopup("Warning", &data), std::invalid_argument);
    EXPECT_FALSE(h.session().HasPopup());
}

TEST(SmallPopupsTest, VoteAsksInEachLanguageAndCloses) {
    struct Case {
        std::string lang;
        std::string title;
        std::string rate;
        std::string close;
    };
    for (const Case& c : {Case{"tr", "Tilecross'u sevdin mi?", "Şimdi puan ver", "Sonra"},
                          Case{"en", "Enjoying Tilecross?", "Rate now", "Later"}}) {
        SCOPED_TRACE(c.lang);
        SceneHarness h(Shipped(c.lang));
        h.RunFrames(1);
        h.session().OpenPopup("Vote");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Vote"});
        EXPECT_NE(h.session().activePopups().back()->GetComponent<VotePopup>(), nullptr);
        EXPECT_EQ(TextOf(h, {"Title", "Label"}), c.title);
        // Only the presence of the body text is checked, so its wording can change without
        // touching this test, unlike the title and the captions.
        EXPECT_FALSE(TextOf(h, {"Text", "Label"}).empty());
        EXPECT_EQ(TextOf(h, {"rate", "Caption"}), c.rate);
        EXPECT_EQ(TextOf(h, {"close", "Caption"}), c.close);
        const int clicks = h.sounds->Count("Click");
        // Capturing starts right before the click, so the count of "would open" messages covers
        // the closing alone.
        Log::Capture log;
        h.Run("click close");
        EXPECT_EQ(log.Count(Log::Level::Info, "would open"), 0);
        // Closing with "Later" must leave the key absent, not store a 0; only the rate button in
        // the next test sets it to 1.
        EXPECT_FALSE(h.engine.settings().HasKey("RATE"));
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
        EXPECT_FALSE(h.scene->letterBoard->locked());
    }
}

// Headless runs never launch a browser: the opener logs the address it would have opened.
TEST(SmallPopupsTest, VoteRateOpensTheConfiguredRatingPage) {
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "the shipped address" : "the data folder's address");
        SceneHarness::Options options = Shipped("tr");
        if (!shipped) {
            options.servicesJson = R"({"ratingUrl": "https://rate.test/tilecross"})";
        }
        SceneHarness h(options);
        h.RunFrames(1);
        // The shipped address is read back through the same reader and data folder, so the test
        // holds no copy of it that would need updating.
        const std::string url =
            shipped ? scene::ServiceAddresses::Read(
                          ConfigFile::Load("config/services", h.dataDir() / "services.json"))
                          .ratingUrl
                    : "https://rate.test/tilecross";
        // With an empty address the message expected below would end at "would open " and no
        // longer check which page is opened.
        ASSERT_FALSE(url.empty());
        h.session().OpenPopup("Vote");
        Log::Capture log;
        h.Run("click rate");
        EXPECT_EQ(log.Count(Log::Level::Info, "Url: no browser in this run; would open " + url), 1);
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Click"), 1);
        // The message popup stops asking for a rating too.
        EXPECT_EQ(h.engine.settings().GetInt("RATE"), 1);
    }
}

namespace {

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
    // The price of 50 is the telling case: paying the price would give golds + 50, while the test
    // expects golds + 10. With 10 the two sums are equal.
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
        // Compares addresses: `button` must be the transform of this popup's own "OK" object, not
        // merely one with equal values.
        EXPECT_EQ(popup->button.get(),
                  &h.session().activePopups().back()->FindChild("OK")->transform());
        h.Run("click OK");
        EXPECT_EQ(h.session().CurrentGolds(), golds + 10);
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Click"), 1);
        EXPECT_EQ(h.sounds->Count("Purchased"), 1);
        // The golds are already added right after the click; three seconds later the state still
        // has to show + 10, so nothing that runs in between may pay again.
        h.Run("wait 3");
        EXPECT_EQ(h.State()["currentGolds"].AsInt(), golds + 10);
    }
}

// The video was watched before the popup opened: closing it any way pays, and only once.
TEST(SmallPopupsTest, RewardClosedByBackKeyStillPaysTheWatchedVideoOnce) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    const int golds = h.session().CurrentGolds();
    h.session().OpenPopup("Reward");
    h.Run("key back\nwait 1");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.session().CurrentGolds(), golds + RewardPopup::RewardGolds);
    // Reopened by the next video, it pays that one too.
    h.session().OpenPopup("Reward");
    h.Run("click OK\nwait 1");
    // Counted from the start of the test: one reward for the back key and one for OK, which also
    // makes two "Purchased" sounds.
    EXPECT_EQ(h.session().CurrentGolds(), golds + 2 * RewardPopup::RewardGolds);
    EXPECT_EQ(h.sounds->Count("Purchased"), 2);
}

TEST(SmallPopupsTest, PurchaseOfferShowsItsCloseButtonAfterTwoSecondsAndOnlyOnceEver) {
    SceneHarness first;
    first.Run("wait 0.1\nstart 1 2\nwait 3");
    AddMarket(first);
    first.session().OpenPopup("Market");
    // After a failed purchase, as the store does.
    ASSERT_TRUE(PurchasePopup::Offer(first.session()));
    EXPECT_EQ(OpenPopups(first), std::vector<std::string>{"PurchasePopup"}) << "market closed";
    // The key is stored as soon as the offer opens, before any of its buttons is pressed.
    EXPECT_EQ(first.engine.settings().GetInt("PURCHASE_OFFER"), 1);
    SceneObject& popup = *first.session().activePopups().back();
    SceneObject& close = *popup.FindChild("close");
    EXPECT_FALSE(close.activeSelf());
    // The two checks bracket the delay: at 1.9 seconds the button is still hidden, and at 1.9 +
    // 0.2 = 2.1 seconds it shows.
    first.Seconds(1.9f);
    EXPECT_FALSE(close.activeSelf());
    // A script click on the hidden button throws instead of being ignored, so the later "click
    // close" lines also prove that the button is there.
    EXPECT_THROW(first.Run("click close"), ScriptError);
    first.Seconds(0.2f);
    EXPECT_TRUE(close.activeSelf());
    // The pack waits in the market, over the offer.
    first.Run("click market");
    EXPECT_EQ(OpenPopups(first), (std::vector<std::string>{"PurchasePopup", "Market"}));
    // Removes the market from the top first, so that the offer's own close button is the one
    // clicked next.
    first.session().ClosePopup();
    first.Run("click close");
    EXPECT_TRUE(OpenPopups(first).empty());

    // Never again, in this run or the next.
    first.session().OpenPopup("Market");
    // A refused offer returns false and leaves the market open, whereas the accepted one above
    // closed it.
    EXPECT_FALSE(PurchasePopup::Offer(first.session()));
    EXPECT_EQ(OpenPopups(first), std::vector<std::string>{"Market"});
    const std::filesystem::path dataDir = first.dataDir();
    // The second harness gets the first one's data folder, through which the stored key reaches
    // the next run.
    SceneHarness second(SceneHarness::Options{}, &dataDir);
    second.RunFrames(2);
    EXPECT_FALSE(PurchasePopup::Offer(second.session()));
    EXPECT_TRUE(OpenPopups(second).empty());
}

// Each opening of the offer hides its close button again for its two seconds.
TEST(SmallPopupsTest, PurchaseOfferReopenedWaitsAgain) {
    SceneHarness h;
    h.RunFrames(2);
    // Opened through the session, since PurchasePopup::Offer would refuse the second time.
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
    // Taken before the popup opens and compared after it closes, so opening and closing together
    // must leave the whole state text unchanged.
    const std::string before = h.StateText();
    h.session().OpenPopup("Push");
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Push"});
    h.Run("click close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.sounds->Count("Click"), 1);
    EXPECT_EQ(h.StateText(), before);
}
