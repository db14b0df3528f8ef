/*
 * Plays the in-game market through scripted waits and clicks and checks what a purchase leaves
 * behind: gold, toasts, the loading overlay, the product and transaction lists in the settings,
 * and the store's own event record. Apart from the table for list matching, each test builds a
 * MarketScene, either over the sandbox store, shaped by a services JSON, or over a fake store that
 * answers and delivers when the test tells it to. The waits decide on which side of a store delay
 * a click falls, so their lengths and order carry the meaning of a test. Balances count up from
 * the 100 golds a scene starts with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarketScene.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "popups/PurchasePopup.h"
#include "screens/GoldIcon.h"
#include "support/FakeServices.h"
#include "support/HarnessQueries.h"
#include "support/SessionFakes.h"

namespace {

using Strings = std::vector<std::string>;

// The store answers 2 s after the first frame plus its own 0.5 s.
constexpr const char* StoreReady = "wait 3";

}  // namespace

TEST(PurchaseTest, BuyingBeforeTheStoreAnswersSaysConnectionErrorAndHidesTheOverlay) {
    MarketScene s;
    FakeAnalytics& analytics = s.h.engine.CreateObject("Analytics")->AddComponent<FakeAnalytics>();
    // Set before the script runs, so that the events of the very first click already land in the
    // fake.
    s.h.session().analytics = &analytics;
    // Within the purchaser's 2 s wait, then within the sandbox's own answer time.
    s.h.Run("wait 0.5\nclick Gold\nclick gold_100");
    EXPECT_EQ(s.toasts(), Strings{"Bağlantı hatası."});
    EXPECT_FALSE(s.loading());
    // Brings the clock to 2.1 s: the purchaser's 2 s wait is over, but the sandbox needs 0.5 s
    // more and answers at about 2.5 s. This press therefore meets a store that was asked and has
    // not replied, a different state from the press at 0.5 s.
    s.h.Run("wait 1.6\nclick gold_100");
    EXPECT_FALSE(s.purchaser().IsInitialized());
    EXPECT_EQ(s.toasts(), (Strings{"Bağlantı hatası.", "Bağlantı hatası."}));
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(s.golds(), 100);
    s.h.Run("wait 1");
    // Both presses were turned away before they reached the store, yet each one counts as a
    // BuyClicked event below. A press that was queued instead would show up here, because the
    // extra second takes the clock past the store's answer.
    EXPECT_EQ(s.storeCalls("InitiatePurchase"), 0);
    ASSERT_EQ(analytics.Count("BuyClicked"), 2);
    EXPECT_EQ(analytics.events.back().text, "gold_100");
    // The store came up in the end: the same press now starts a purchase.
    EXPECT_TRUE(s.purchaser().IsInitialized());
}

TEST(PurchaseTest, AGrantedPurchaseAddsItsGoldWithTheCoinFlightAndIsRecorded) {
    MarketScene s;
    FakeAnalytics& analytics = s.h.engine.CreateObject("Analytics")->AddComponent<FakeAnalytics>();
    s.h.session().analytics = &analytics;
    s.h.Run(std::string(StoreReady) + "\nclick Gold\nwait 0.6");
    // The button shows the store's price text once the store has answered; without an answer it
    // keeps a general caption, as the test of the store that cannot start shows.
    EXPECT_EQ(s.caption("gold_300"), "₺49,99");
    s.h.Run("click gold_300");
    EXPECT_TRUE(s.loading());
    EXPECT_EQ(s.toasts(), Strings{"Satın alma başlatılıyor lütfen bekleyin."});
    // Taken after the click and before the store completes, so the one extra sound expected below
    // belongs to the completion and not to the press.
    const int sounds = s.h.sounds->Count("Purchased");
    s.h.Run("wait 0.6");
    EXPECT_FALSE(s.loading());
    // 100 golds at the start plus 300 bought.
    EXPECT_EQ(s.golds(), 400);
    EXPECT_EQ(s.h.sounds->Count("Purchased"), sounds + 1);
    // The coins fly from the button to the balance.
    EXPECT_FALSE(
        s.h.scene->topBar->CoinParent().gameObject().GetComponentsInChildren<GoldIcon>().empty());
    EXPECT_EQ(s.toasts(),
              (Strings{"Satın alma başlatılıyor lütfen bekleyin.", "Satın alma başarılı."}));
    EXPECT_TRUE(s.marketOpen());

    const std::vector<JsonNode> events = s.storeEvents();
    ASSERT_FALSE(events.empty());
    const std::string transaction = events.back()["transactionId"].Value();
    EXPECT_EQ(events.back()["call"].Value(), "ProcessPurchase");
    EXPECT_EQ(events.back()["result"].Value(), "Complete");
    // A comma follows each entry, the last one too, so a list with one entry is the id and a
    // comma. ListHolds and the checks on list order depend on this form.
    EXPECT_EQ(s.setting("TRANSACTIONS"), transaction + ",");
    EXPECT_EQ(s.setting("PURCHASES"), "gold_300,");
    ASSERT_EQ(analytics.purchases.size(), 1u);
    EXPECT_EQ(analytics.purchases[0].productId, "gold_300");
    EXPECT_DOUBLE_EQ(analytics.purchases[0].price, 49.99);
    EXPECT_EQ(analytics.purchases[0].transactionId, transaction);
    EXPECT_EQ(analytics.purchases[0].isoCode, "TRY");
    EXPECT_EQ(analytics.Count("MarketOpened"), 1);

    // A second purchase goes in front of the first in both lists.
    s.h.Run("click gold_100\nwait 0.6");
    EXPECT_EQ(s.golds(), 500);
    EXPECT_EQ(s.setting("PURCHASES"), "gold_100,gold_300,");
    // The comma in front of the older id proves that the new entry was put before it and that the
    // two did not run together.
    EXPECT_TRUE(s.setting("TRANSACTIONS").ends_with("," + transaction + ","));

    // The store's record holds every call, with the key's length and never the key.
    const std::vector<JsonNode> all = s.storeEvents();
    // Guards the reads of all[0] and all[1] below, which would otherwise run past the end of a
    // short record.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0]["call"].Value(), "Initialize");
    EXPECT_EQ(all[0]["publicKeyLength"].AsInt(), 392);
    EXPECT_EQ(all[0]["consumables"].Count(), 5u);
    EXPECT_EQ(all[1]["call"].Value(), "OnInitialized");
    EXPECT_EQ(s.storeCalls("InitiatePurchase"), 2);
    // Searches the raw file instead of parsed fields, so the key would be found under whatever
    // name it was written. The first 40 characters are enough to notice a shortened copy too.
    const std::string file = *FileIO::ReadAll(s.h.dataDir() / EventLog::FileName);
    EXPECT_EQ(file.find(s.purchaser().publicKey.substr(0, 40)), std::string::npos);
}

TEST(PurchaseTest, AProductTheStoreCannotSellSaysFaultyProduct) {
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.fakeStore = true; }));
    // The last argument marks gold_300 as known to the store but not for sale, and gold_750 is
    // left out, so the loop below meets both ways a product can be refused.
    s.fake->products = {FakeProduct("gold_100"), FakeProduct("gold_300", "₺49,99", 49.99, false)};
    s.h.Run("wait 2.1");
    // At 2.1 s the purchaser has asked the store to initialize, and the fake stays silent until
    // Answer(). Calling Answer() before this point would leave no request to reply to.
    ASSERT_EQ(s.fake->initializeCalls, 1);
    EXPECT_EQ(s.fake->configuration.consumables,
              (Strings{"gold_offer", "gold_100", "gold_300", "gold_750", "gold_2000"}));
    EXPECT_EQ(s.fake->configuration.publicKey.size(), 392u);
    s.fake->Answer();
    s.h.Run("click Gold");
    // Not in the store at all, and in it but not for sale.
    for (const char* id : {"gold_750", "gold_300"}) {
        SCOPED_TRACE(id);
        s.h.Run(std::string("click ") + id);
        EXPECT_EQ(s.toasts(), Strings{"Hatalı ürün"});
        EXPECT_FALSE(s.loading());
        // Lets the toast disappear, so that the next round sees its own single toast and not two
        // of them.
        s.h.Run("wait 3.5");
    }
    EXPECT_TRUE(s.fake->purchases.empty());
    s.h.Run("click gold_100");
    EXPECT_EQ(s.fake->purchases, Strings{"gold_100"});
    // The fake records the purchase and does not complete it here, so the overlay must still be
    // up, unlike after the two refusals.
    EXPECT_TRUE(s.loading());
}

TEST(PurchaseTest, TheSameTransactionTwiceGrantsOnceAndBothAreReportedComplete) {
    MarketScene s(MarketScene::With(
        [](MarketOptions& o) { o.servicesJson = R"({"store": {"deliverTwice": true}})"; }));
    // The first 0.6 s covers the first delivery, and the same wait below covers the second. The
    // balance goes from 100 to 400 and then has to stay there.
    s.h.Run(std::string(StoreReady) + "\nclick Gold\nclick gold_300\nwait 0.6");
    EXPECT_EQ(s.golds(), 400);
    s.h.Run("wait 0.6");
    EXPECT_EQ(s.golds(), 400);
    EXPECT_EQ(s.toasts(), (Strings{"Satın alma başlatılıyor lütfen bekleyin.",
                                   "Satın alma başarılı.", "Satın alma başarılı değil."}));
    EXPECT_EQ(s.setting("PURCHASES"), "gold_300,");
    std::vector<std::string> transactions;
    for (const JsonNode& e : s.storeEvents()) {
        if (e["call"].Value() == "ProcessPurchase") {
            transactions.push_back(e["transactionId"].Value());
            // The refused duplicate is answered with Complete as well. The store treats that
            // answer as the end of the purchase, which is why nothing is left pending at the end
            // of the test.
            EXPECT_EQ(e["result"].Value(), "Complete");
        }
    }
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0], transactions[1]);
    EXPECT_EQ(s.setting("TRANSACTIONS"), transactions[0] + ",");
    EXPECT_TRUE(s.h.scene->store->pendingPurchases().empty());
}

// An earlier receipt whose id merely contains the new one's must not swallow it: that
// purchase was paid for.
TEST(PurchaseTest, ATransactionThatIsPartOfAnEarlierOneIsStillGranted) {
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.fakeStore = true; }));
    s.fake->products = {FakeProduct("gold_100"), FakeProduct("gold_300")};
    // Seeded with two whole entries, chosen so that the new ids occur inside them: GPA.123 begins
    // GPA.1234, PA.1234 ends it, and GPA.12 sits at the end of XGPA.12. A plain substring search
    // would refuse all three and keep the gold from the player.
    s.h.engine.settings().SetString("TRANSACTIONS", "GPA.1234,XGPA.12,");
    s.h.Run("wait 2.1");
    s.fake->Answer();
    s.h.Run("click Gold");
    for (const char* transaction : {"GPA.123", "GPA.12", "PA.1234"}) {
        SCOPED_TRACE(transaction);
        const int before = s.golds();
        EXPECT_EQ(s.fake->Deliver("gold_100", transaction), PurchaseProcessingResult::Complete);
        EXPECT_EQ(s.golds(), before + 100);
        EXPECT_TRUE(s.setting("TRANSACTIONS").starts_with(std::string(transaction) + ","));
    }
    // Whole entries anywhere in the list are still refused.
    for (const char* transaction : {"GPA.1234", "XGPA.12", "GPA.123"}) {
        SCOPED_TRACE(transaction);
        const int before = s.golds();
        // Two of these ids were seeded and GPA.123 was granted by the loop above. They arrive with
        // gold_300, so a wrong grant would show both as 300 extra golds and as a new product in
        // PURCHASES.
        EXPECT_EQ(s.fake->Deliver("gold_300", transaction), PurchaseProcessingResult::Complete);
        EXPECT_EQ(s.golds(), before);
    }
    // The three granted ids stand in front in reverse order of delivery, followed by the seeded
    // ones. The refused deliveries added nothing, not even a second copy.
    EXPECT_EQ(s.setting("TRANSACTIONS"), "PA.1234,GPA.12,GPA.123,GPA.1234,XGPA.12,");
    EXPECT_EQ(s.setting("PURCHASES"), "gold_100,gold_100,gold_100,");
}

TEST(PurchaseTest, WholeEntriesOfTheListsMatchAndPartsDoNot) {
    struct Case {
        const char* list;
        const char* entry;
        bool holds;
    };
    // A match must start at the beginning of the list or after a comma and must end at a comma. In
    // "xb,ab," the letter b occurs twice, each time behind another letter, so it does not match,
    // while in "b,ab," the first b opens the list. An entry with a comma inside can match across
    // two neighbours, as "a,b" does, and an empty entry is never held.
    for (const Case& c : std::vector<Case>{{"", "a", false},
                                           {"a,", "a", true},
                                           {"b,a,", "a", true},
                                           {"ab,", "a", false},
                                           {"ba,", "a", false},
                                           {"b,ab,", "b", true},
                                           {"xb,ab,", "b", false},
                                           {"gold_offer_2,", "gold_offer", false},
                                           {"a,b,", "a,b", true},
                                           {"a,", "", false}}) {
        EXPECT_EQ(Purchaser::ListHolds(c.list, c.entry), c.holds)
            << "\"" << c.list << "\" / \"" << c.entry << "\"";
    }
}

TEST(PurchaseTest, AFailedPurchaseOffersThePurchasePopupOnlyTheFirstTime) {
    MarketScene s(MarketScene::With(
        [](MarketOptions& o) { o.servicesJson = R"({"store": {"failPurchases": true}})"; }));
    s.h.Run(std::string(StoreReady) + "\nclick Gold\nclick gold_100\nwait 0.6");
    EXPECT_FALSE(s.loading());
    // The comparison is exact: this message ends in a space, while the one for a repeated
    // transaction does not.
    EXPECT_EQ(s.toasts(),
              (Strings{"Satın alma başlatılıyor lütfen bekleyin.", "Satın alma başarılı değil. "}));
    EXPECT_EQ(OpenPopups(s.h), Strings{"PurchasePopup"});
    // The popup leaves this mark in the settings when it is first offered. With the mark set, the
    // second failure below opens nothing new.
    EXPECT_EQ(s.h.engine.settings().GetInt(PurchasePopup::OfferKey, 0), 1);
    // The offer's button leads back to the market; the second failure leaves it open.
    s.h.Run("wait 4\nclick market\nclick gold_750\nwait 0.6");
    // Market comes after PurchasePopup because the offer's button opened it on top. A second offer
    // would add another entry to this list.
    EXPECT_EQ(OpenPopups(s.h), (Strings{"PurchasePopup", "Market"}));
    EXPECT_TRUE(s.marketOpen());
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(s.golds(), 100);
    EXPECT_EQ(s.storeCalls("OnPurchaseFailed"), 2);
    EXPECT_TRUE(s.setting("PURCHASES").empty());
}

TEST(PurchaseTest, ToastsSpeakTheLanguagePlayed) {
    MarketScene s(MarketScene::With([](MarketOptions& o) {
        o.lang = "en";
        o.servicesJson = R"({"store": {"failPurchases": true}})";
    }));
    s.h.Run(std::string(StoreReady) + "\nclick Gold\nclick gold_100\nwait 0.6");
    EXPECT_EQ(s.toasts(),
              (Strings{"Starting the purchase, please wait.", "The purchase did not go through."}));
}

TEST(PurchaseTest, TheOnlyFailureOfAStoreThatCannotStartIsAConnectionError) {
    // Created before the scene, so that lines logged while the scene is built and started are
    // captured too.
    Log::Capture log;
    MarketScene s(MarketScene::With(
        [](MarketOptions& o) { o.servicesJson = R"({"store": {"failInitialization": true}})"; }));
    s.h.Run(std::string(StoreReady) + "\nwait 5\nclick Gold\nclick gold_100");
    EXPECT_EQ(log.Count(Log::Level::Info,
                        "OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"),
              1);
    EXPECT_EQ(s.toasts(), Strings{"Bağlantı hatası."});
    // Eight seconds pass in all, yet Initialize is called once: a failed start is not retried. The
    // press on the product then gets the same toast as a store that has not answered yet.
    EXPECT_EQ(s.storeCalls("Initialize"), 1);
    EXPECT_EQ(s.caption("gold_100"), "Satın al");
}

TEST(PurchaseTest, RestoringIsRefusedBeforeTheStoreAnswersAndOnThisPlatform) {
    Log::Capture log;
    MarketScene s(MarketScene::With([&](MarketOptions& o) { o.fakeStore = true; }));
    s.fake->products = {FakeProduct("gold_100")};
    s.purchaser().RestorePurchases();
    EXPECT_EQ(log.Count(Log::Level::Info, "RestorePurchases FAIL. Not initialized."), 1);
    EXPECT_EQ(s.purchaser().GetProductPrice("gold_100"), "");
    s.h.Run("wait 2.1");
    s.fake->Answer();
    EXPECT_EQ(log.Count(Log::Level::Info, "OnInitialized: PASS"), 1);
    s.purchaser().RestorePurchases();
    EXPECT_EQ(log.Count(Log::Level::Info,
                        "RestorePurchases FAIL. Not supported on this platform. Current = Linux"),
              1);
    // The platform is checked before the store is asked, so the fake never hears of the restore.
    EXPECT_EQ(s.fake->restores, 0);
    EXPECT_EQ(s.purchaser().GetProductPrice("gold_100"), "₺19,99");
    EXPECT_EQ(s.purchaser().GetProductPrice("gold_9"), "");
    // Two lookups gave an empty price, gold_100 before the answer and gold_9 after it, and just
    // one of them is logged as an exception.
    EXPECT_EQ(log.Count(Log::Level::Info, "Purchaser.Exception ex : "), 1);
}

// The back key closes the market while the store is busy; the store still takes the money,
// so its gold must arrive, and be on disk by the time the store forgets the purchase.
TEST(PurchaseTest, APurchaseCompletedAfterTheMarketClosedStillAddsItsGold) {
    MarketScene s;
    // The back key follows the click with no wait between them, so the market closes while the
    // purchase is still under way.
    s.h.Run(std::string(StoreReady) + "\nclick Gold\nwait 0.6\nclick gold_300\nkey back");
    EXPECT_FALSE(s.marketOpen());
    s.h.Run("wait 0.6");
    EXPECT_EQ(s.golds(), 400);
    EXPECT_EQ(s.setting("PURCHASES"), "gold_300,");
    EXPECT_FALSE(s.loading());
    // Read without a FlushSaves first, unlike the tests that copy a data folder. The grant itself
    // has to write the save, or the gold would be lost if the game ended here.
    const JsonNode save = JsonNode::Parse(*FileIO::ReadAll(s.h.session().SaveDataPath()));
    EXPECT_EQ(save["currentGolds"].AsInt(), 400);
    EXPECT_TRUE(s.h.scene->store->unconsumedPurchases().empty());
}

// A purchase paid while the game could not hear of it reaches it after the store's next
// start, as a real store delivers what was never consumed; it is granted once.
TEST(PurchaseTest, APurchaseTheStoreDeliversAtTheNextStartIsGrantedOnce) {
    // Declared outside the scenes, so the folder outlives each of them. Its "data" subfolder does
    // not exist until the copy below creates it.
    TempFolder kept;
    const std::filesystem::path again = kept.path() / "data";
    {
        MarketScene s(MarketScene::With([](MarketOptions& o) {
            o.servicesJson = R"({"store": {"deliverAtNextStart": true}})";
        }));
        s.h.Run(std::string(StoreReady) + "\nclick Gold\nwait 0.6\nclick gold_300\nwait 1");
        EXPECT_EQ(s.golds(), 100);
        EXPECT_EQ(s.storeCalls("ProcessPurchase"), 0);
        ASSERT_EQ(s.h.scene->store->unconsumedPurchases().size(), 1u);
        // Has to come before the copy: progress still held in memory would be missing from the
        // folder that the next start reads.
        s.h.session().FlushSaves();
        std::filesystem::copy(s.h.dataDir(), again, std::filesystem::copy_options::recursive);
    }
    // Start 2 receives the purchase and goes from 100 to 400 golds. Start 3 opens the same folder
    // and must find it consumed, so the same expectations hold for both.
    for (int start : {2, 3}) {
        SCOPED_TRACE("start " + std::to_string(start));
        MarketScene s(MarketScene::With([&](MarketOptions& o) { o.dataDir = &again; }));
        s.h.Run(StoreReady);
        // The gold arrives with the market closed, on the main screen.
        EXPECT_FALSE(s.marketOpen());
        EXPECT_EQ(s.golds(), 400);
        EXPECT_EQ(s.setting("PURCHASES"), "gold_300,");
        // The record is the data folder's, over all three runs: one delivery in all.
        EXPECT_EQ(s.storeCalls("ProcessPurchase"), 1);
        EXPECT_TRUE(s.h.scene->store->unconsumedPurchases().empty());
        // Puts this run's state on disk for the next one, which would otherwise begin from an
        // older save.
        s.h.session().FlushSaves();
    }
}
