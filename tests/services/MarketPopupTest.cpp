/*
 * Plays the gold market through scripted clicks and reads the result from captions, visible rows,
 * the balance and the stored purchases. A MarketScene supplies the game on its main screen; its
 * market helpers find something only after the first opening, so each script clicks Gold or Market
 * before they look. Waits in the scripts matter, since the store answers some seconds after the
 * start and captions change after that. The last test draws in a real window and checks pixels as
 * well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarketScene.h"
#include "localization/Language.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/WarningPopup.h"
#include "screens/GoldIcon.h"
#include "support/FakeServices.h"
#include "support/HarnessQueries.h"
#include "support/SessionFakes.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"
#include "support/WindowTest.h"

namespace {

using Strings = std::vector<std::string>;
// The ordinary packs, without the one-time gold_offer, which the tests check by itself. The first
// test pairs this order with its list of prices by index.
const Strings Packs = {"gold_100", "gold_300", "gold_750", "gold_2000"};

}  // namespace

TEST(MarketPopupTest, ButtonsShowTheirDesignedTextUntilTheStoreAnswersThenItsPrice) {
    MarketScene s;
    s.h.Run("wait 0.5\nclick Gold");
    ASSERT_TRUE(s.marketOpen());
    for (const std::string& id : Packs) {
        EXPECT_EQ(s.caption(id), Language::getText("marketBuy")) << id;
    }
    // The store answers about 2.5 s after the start; a half-second retry then shows the
    // prices.
    int frames = 0;
    // At 30 frames a second the cap of 120 is 4 s, so a store that never answers fails the
    // assertion below and does not hang the test. More than 55 frames is over 1.8 s, on top of the
    // 0.5 s already waited.
    while (!s.purchaser().IsInitialized() && frames < 120) {
        EXPECT_EQ(s.caption("gold_100"), Language::getText("marketBuy"));
        s.h.RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(s.purchaser().IsInitialized());
    EXPECT_GT(frames, 55);  // not before the purchaser's 2 s wait
    s.h.Run("wait 0.5");
    const Strings prices = {"₺19,99", "₺49,99", "₺99,99", "₺199,99"};
    for (std::size_t i = 0; i < Packs.size(); ++i) {
        EXPECT_EQ(s.caption(Packs[i]), prices[i]) << Packs[i];
        EXPECT_TRUE(s.find(Packs[i]).GetComponent<MarketButton>()->priceSet);
    }
    EXPECT_EQ(s.caption("gold_offer"), "₺49,99");
    // The price is the store's, in either language, and stays at the next opening.
    Language::SetLanguage("en");
    s.h.Run("click close\nclick Gold");
    EXPECT_EQ(s.caption("gold_100"), "₺19,99");
    // The amount is read after the switch to English, so the pack's gold text must follow the
    // language while its price stays in lira.
    SceneObject& gold = s.find("Package_gold_2000").FindChild("Gold")->child(0);
    EXPECT_EQ(gold.GetComponent<ui::Text>()->text(), "2000 gold");
}

TEST(MarketPopupTest, ABoughtPromotionStaysHiddenAtLaterOpeningsAndAfterARestart) {
    // The harness's folder goes with it: the second start runs on a copy of its data.
    TempFolder kept;
    const std::filesystem::path again = kept.path() / "data";
    {
        // The block ends the first game before the second one starts, so the two do not overlap.
        MarketScene s;
        s.h.Run("wait 3\nclick Gold\nwait 0.6");
        EXPECT_TRUE(s.packageShown("gold_offer"));
        s.h.Run("click gold_offer\nwait 0.6");
        // The save starts with 100 gold, so the offer added 1000.
        EXPECT_EQ(s.golds(), 1100);
        EXPECT_FALSE(s.packageShown("gold_offer"));
        EXPECT_EQ(s.setting("PURCHASES"), "gold_offer,");
        s.h.Run("click close\nwait 3\nclick Gold");
        EXPECT_FALSE(s.packageShown("gold_offer"));
        for (const std::string& id : Packs) {
            EXPECT_TRUE(s.packageShown(id)) << id;
        }
        // Writes out pending saves first; otherwise the copy could miss the purchase or the new
        // balance.
        s.h.session().FlushSaves();
        std::filesystem::copy(s.h.dataDir(), again, std::filesystem::copy_options::recursive);
    }
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.dataDir = &again; }));
    s.h.Run("wait 0.5\nclick Gold");
    EXPECT_FALSE(s.packageShown("gold_offer"));
    EXPECT_TRUE(s.packageShown("gold_100"));
    // The options still ask for a fresh save of 100 gold, so 1100 can come just from the copied
    // data.
    EXPECT_EQ(s.golds(), 1100);
}

TEST(MarketPopupTest, APurchaseWhoseIdOnlyContainsThePromotionsLeavesThePromotionShown) {
    MarketScene s;
    // Both entries contain gold_offer, one at its start and one at its end. A plain substring
    // search would hide the promotion; the ids between the commas have to match as a whole.
    s.h.engine.settings().SetString("PURCHASES", "gold_offer_old,old_gold_offer,");
    s.h.Run("wait 0.5\nclick Gold");
    EXPECT_TRUE(s.packageShown("gold_offer"));
}

TEST(MarketPopupTest, APromotionBoughtBeforeThisRunIsHiddenFromTheStart) {
    MarketScene s;
    // Stored before the first scripted frame, and in second place, so the check must look beyond
    // the first id in the list.
    s.h.engine.settings().SetString("PURCHASES", "gold_100,gold_offer,");
    s.h.Run("wait 0.5\nclick Gold");
    EXPECT_FALSE(s.packageShown("gold_offer"));
    EXPECT_TRUE(s.packageShown("gold_100"));
}

TEST(MarketPopupTest, TallScreensTellTheWholeOfferInPlaceOfItsPicture) {
    struct Case {
        int width, height;
        bool picture;
        const char* key;
    };
    // The height is 2.17 times the width in the first case and 1.78 times in the second. The tall
    // one drops the picture and uses the longer text; the offer itself is shown in both.
    for (const Case& c :
         {Case{1080, 2340, false, "campaignLong"}, Case{1080, 1920, true, "campaign"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        MarketScene s(MarketScene::With([&](MarketOptions& o) {
            o.width = c.width;
            o.height = c.height;
        }));
        s.h.Run("wait 0.5\nclick Gold");
        EXPECT_EQ(s.find("OneTime").activeSelf(), c.picture);
        EXPECT_TRUE(s.packageShown("gold_offer"));
        EXPECT_EQ(s.find("Campaign").child(0).GetComponent<ui::Text>()->text(),
                  Language::getText(c.key));
    }
}

TEST(MarketPopupTest, TheVideoRowClosesTheMarketAndAsksTheAdsForAVideo) {
    MarketScene s;
    // A game without ads has no row that would do nothing.
    s.h.session().ads = nullptr;
    s.h.Run("wait 0.5\nclick Gold");
    EXPECT_FALSE(s.find("Video").activeSelf());
    s.h.Run("click close");
    FakeAds& ads = s.h.engine.CreateObject("Ads")->AddComponent<FakeAds>();
    ads.videoReady = true;
    ads.interstitialShown = false;
    // The market's copy was made at the first opening and is used again, so the row has to be
    // decided anew at each opening and not once at creation.
    s.h.session().ads = &ads;
    s.h.Run("click Gold");
    EXPECT_TRUE(s.find("Video").activeSelf());
    EXPECT_EQ(s.find("Video").FindChild("Text")->child(0).GetComponent<ui::Text>()->text(),
              "Video izle, 10 altın kazan");
    s.h.Run("click video");
    EXPECT_FALSE(s.marketOpen());
    EXPECT_TRUE(OpenPopups(s.h).empty());
    EXPECT_EQ(ads.videos, 1);
}

TEST(MarketPopupTest, TheGameScreensMarketAndTheBalanceOpenIt) {
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.golds = 5; }));
    s.h.Run("wait 0.5\nstart 1 2\nwait 3");
    ui::EventSystem& events = *ui::EventSystem::current();
    for (const char* name : {"Market", "Gold"}) {
        // Checked before the click, so a missing button is reported by its name.
        ASSERT_NE(events.FindButton(name), nullptr) << name;
        s.h.Run(std::string("click ") + name);
        EXPECT_EQ(OpenPopups(s.h), Strings{"Market"}) << name;
        s.h.Run("click close");
        EXPECT_TRUE(OpenPopups(s.h).empty());
    }
    EXPECT_EQ(s.golds(), 5);
}

// A hint without the gold for it says so first, and how gold is earned; the market follows
// once that is read. Closed by the back key, the market does not follow.
TEST(MarketPopupTest, AHintWithoutGoldSaysSoBeforeTheMarketOpens) {
    // 5 gold is too little for a hint, and the same 5 at the end shows that nothing was charged
    // along the way.
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.golds = 5; }));
    s.h.Run("wait 0.5\nstart 1 2\nwait 3\nclick Hint\nwait 0.5");
    EXPECT_EQ(OpenPopups(s.h), Strings{"Warning"});
    const SceneObject* warning = s.h.session().activePopups().back().get();
    const std::string said = warning->GetComponentInChildren<WarningPopup>()->text->text();
    EXPECT_EQ(said, Language::getText("gameGoldShortMarket", {"10"}));
    // The comparison above takes both texts from the same table, so it would also pass if the
    // entry had no place for the number. This makes sure that the number is really shown.
    EXPECT_NE(said.find("10"), std::string::npos);
    s.h.Run("click close\nwait 0.5");
    EXPECT_EQ(OpenPopups(s.h), Strings{"Market"});
    s.h.Run("click close\nwait 0.5\nclick Hint\nwait 0.5\nkey back\nwait 0.5");
    EXPECT_TRUE(OpenPopups(s.h).empty());
    EXPECT_EQ(s.golds(), 5);
}

// The market in a real window: its packs with their store prices, then a purchase whose
// coins fly to the balance.
TEST(MarketPopupTest, WindowMarketShowsItsPricesAndAPurchaseFliesItsGold) {
    TILECROSS_NEED_DISPLAY();
    MarketScene s(MarketScene::With([](MarketOptions& o) { o.window = true; }));
    SceneHarness& h = s.h;
    TILECROSS_NEED_WINDOW(h.display);
    h.Run("wait 3\nclick Gold\nwait 0.6");
    const render::Bitmap market = h.display.Capture();
    SaveScreenshot(market, "market", "market_tr");
    // Colour channels run from 0 to 1. Orange needs strong red, middling green and little blue;
    // green has to exceed both other channels by more than 0.15, which leaves room for shading and
    // smoothed edges.
    auto orange = [](Color p) { return p.r > 0.85f && p.g > 0.45f && p.g < 0.8f && p.b < 0.35f; };
    auto green = [](Color p) { return p.g > p.r + 0.15f && p.g > p.b + 0.15f; };
    SceneObject* popup = nullptr;
    for (const PopupInfo& info : h.session().popups) {
        if (info.name == "Market") {
            popup = info.popupInstance.get();
        }
    }
    ASSERT_NE(popup, nullptr);
    // Turns the button's centre from screen to design coordinates, the units of the offsets used
    // below. Those look 110 units left of the centre, and more than 20 matching pixels are asked
    // for, so a few stray ones do not pass.
    auto centreOf = [&](const std::string& id) {
        SceneObject* found = MarketScene::Descendant(*popup, id);
        EXPECT_NE(found, nullptr) << id;
        return Input::ScreenToDesign(found->GetComponent<ui::Button>()->ScreenCenter());
    };
    for (const std::string& id : Packs) {
        EXPECT_GT(Count(market, centreOf(id) + Vector2{-110, 0}, {40, 40}, orange), 20) << id;
    }
    EXPECT_GT(Count(market, centreOf("gold_offer") + Vector2{-110, 0}, {40, 40}, green), 20);
    EXPECT_EQ(MarketScene::Descendant(*popup, "gold_750")
                  ->FindChild("Caption")
                  ->GetComponent<ui::Text>()
                  ->text(),
              "₺99,99");

    // The picture is taken 0.6 s after the click, while coins are still under way. The balance
    // already reads 850, the initial 100 plus 750, so the gold is credited without waiting for the
    // flight to end.
    h.Run("click gold_750\nwait 0.6");
    const render::Bitmap flight = h.display.Capture();
    SaveScreenshot(flight, "market", "market_purchase_tr");
    EXPECT_EQ(h.session().CurrentGolds(), 850);
    EXPECT_FALSE(
        h.scene->topBar->CoinParent().gameObject().GetComponentsInChildren<GoldIcon>().empty());
}
