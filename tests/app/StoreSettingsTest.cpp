/*
 * Checks how the store's key, products and sandbox behaviour are read from config/services and a
 * data folder's services.json. The result holds two parallel lists, packs with the gold and
 * sandbox.catalog with the prices, where one index means the same product in both. The currency
 * follows the locale in the environment, so the fixture fixes that before a test reads anything.
 * Tests of bad input look at both what survives and what the log says, including that it never
 * shows the key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/scene/StoreSettings.h"
#include "platform/core/Resources.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

// The shipped assets and a data folder of the test's own.
struct StoreSettingsTest : ::testing::Test {
    TempFolder data;
    // A Turkish storefront, the shipped products' own currency.
    ScopedEnv all{"LC_ALL", std::nullopt};
    // LC_ALL takes precedence over LC_MONETARY, so it has to be unset above for this value, or one
    // a test sets later, to count.
    ScopedEnv storefront{"LC_MONETARY", std::string("tr_TR.UTF-8")};

    void SetUp() override { Resources::ResetRoot(); }
    void TearDown() override { Resources::ResetRoot(); }

    // Without an override nothing is written, and a services.json left by an earlier call in the
    // same test still applies.
    scene::StoreSettings Read(const std::string& override = "") {
        if (!override.empty()) {
            std::ofstream(data / "services.json", std::ios::binary) << override;
        }
        return scene::StoreSettings::Read(
            ConfigFile::Load("config/services", data / "services.json"));
    }

    static std::vector<std::string> Ids(const scene::StoreSettings& s) {
        std::vector<std::string> ids;
        for (const auto& pack : s.packs) {
            ids.push_back(pack.id);
        }
        return ids;
    }
};

// The text of every line the capture saw.
std::string AllLines(const Log::Capture& log) {
    std::string text;
    for (const Log::Capture::Line& line : log.lines()) {
        text += line.text + "\n";
    }
    return text;
}

}  // namespace

TEST_F(StoreSettingsTest, TheShippedStoreSellsGoldPacksAndOnePromotionWithTheKey) {
    Log::Capture log;
    const scene::StoreSettings s = Read();
    EXPECT_EQ(log.Count(Log::Level::Warning), 0) << AllLines(log);
    EXPECT_EQ(s.publicKey.size(), 392u);
    EXPECT_EQ(Ids(s), (std::vector<std::string>{"gold_offer", "gold_100", "gold_300", "gold_750",
                                                "gold_2000"}));
    // The checks below use one index for both lists, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(s.sandbox.catalog.size(), s.packs.size());
    EXPECT_TRUE(s.packs[0].promotion);
    EXPECT_EQ(s.packs[0].gold, 1000);
    // The packs rise in gold and in price.
    for (std::size_t i = 2; i < s.packs.size(); ++i) {
        EXPECT_FALSE(s.packs[i].promotion);
        // Pack 0 is the promotion and stands outside the rising order, so the first comparison is
        // gold_300 at index 2 against gold_100 at index 1.
        EXPECT_GT(s.packs[i].gold, s.packs[i - 1].gold);
        EXPECT_GT(s.sandbox.catalog[i].price, s.sandbox.catalog[i - 1].price);
        EXPECT_EQ(s.sandbox.catalog[i].currency, "TRY");
    }
    EXPECT_EQ(s.sandbox.catalog[1].priceText, "₺19,99");
    EXPECT_FALSE(s.sandbox.failPurchases);
    EXPECT_FALSE(s.sandbox.deliverTwice);
}

TEST_F(StoreSettingsTest, AnOverrideOfOneMemberKeepsTheOthers) {
    // The override sets two members inside "store"; the key and the five products next to them
    // still come from the shipped file, so nested objects are merged and not replaced whole.
    const scene::StoreSettings s =
        Read(R"({"store": {"failPurchases": true, "purchaseDelay": 2}})");
    EXPECT_TRUE(s.sandbox.failPurchases);
    EXPECT_FLOAT_EQ(s.sandbox.purchaseDelay, 2);
    EXPECT_EQ(s.publicKey.size(), 392u);
    EXPECT_EQ(s.packs.size(), 5u);
}

TEST_F(StoreSettingsTest, UnusableValuesAreRefusedWithoutShowingTheKey) {
    Log::Capture log;
    const std::string badKey = "not base64 at all! SECRETPART";
    const scene::StoreSettings s = Read(R"({"store": {
        "publicKey": ")" + badKey + R"(",
        "deliverTwice": "yes",
        "initializeDelay": -1,
        "products": [
            {"id": "gold_1", "gold": 10, "priceText": "₺1,99", "price": 1.99, "currency": "TRY"},
            {"id": "gold_1", "gold": 20, "priceText": "₺2,99", "price": 2.99, "currency": "TRY"},
            {"id": "bad id", "gold": 10, "priceText": "₺1,99", "price": 1.99, "currency": "TRY"},
            {"id": "gold_2", "gold": 1.5, "priceText": "₺1,99", "price": 1.99, "currency": "TRY"},
            {"id": "gold_3", "gold": 10, "priceText": "", "price": 1.99, "currency": "TRY"},
            {"id": "gold_4", "gold": 10, "priceText": "₺1,99", "price": -1, "currency": "TRY"},
            {"id": "gold_5", "gold": 10, "priceText": "₺1,99", "price": 1, "currency": "lira"},
            {"id": "gold_6", "gold": 10, "priceText": "₺1,99", "price": 1, "currency": "TRY",
             "promotion": 1},
            "gold_7",
            {"id": "gold_8", "gold": 80, "priceText": "$0.99", "price": 0.99, "currency": "USD",
             "promotion": true}
        ]}})");
    // Of the ten entries, two survive. The second gold_1 is dropped as a duplicate, so the first
    // one's 10 gold stands and not 20; the other seven each have one bad field or, like "gold_7",
    // are no object. That makes the eight "is left out" warnings counted below.
    EXPECT_EQ(Ids(s), (std::vector<std::string>{"gold_1", "gold_8"}));
    EXPECT_EQ(s.packs[0].gold, 10);
    EXPECT_TRUE(s.packs[1].promotion);
    // The storefront is Turkish, but this product lists no "prices", so it keeps its own currency.
    EXPECT_EQ(s.sandbox.catalog[1].currency, "USD");
    // The shipped key and settings stay.
    EXPECT_EQ(s.publicKey.size(), 392u);
    EXPECT_FALSE(s.sandbox.deliverTwice);
    EXPECT_FLOAT_EQ(s.sandbox.initializeDelay, 0.5f);
    EXPECT_EQ(log.Count(Log::Level::Warning, "is left out"), 8);
    EXPECT_EQ(log.Count(Log::Level::Warning, "\"publicKey\" is refused"), 1);
    // Neither the refused key nor the first 24 characters of the one in use may appear in the log.
    EXPECT_EQ(AllLines(log).find("SECRETPART"), std::string::npos);
    EXPECT_EQ(AllLines(log).find(s.publicKey.substr(0, 24)), std::string::npos);

    // A list that is not one keeps the products before it; too many are cut.
    std::string many = R"({"store": {"products": [)";
    // The ids g0 to g9 all differ, so none is dropped as a duplicate and only the limit can
    // shorten the list.
    for (int i = 0; i < 10; ++i) {
        many += std::string(i > 0 ? "," : "") + R"({"id": "g)" + std::to_string(i) +
                R"(", "gold": 5, "priceText": "x", "price": 1, "currency": "EUR"})";
    }
    EXPECT_EQ(Read(many + "]}}").packs.size(), scene::StoreSettings::MaxProducts);
    EXPECT_EQ(Read(R"({"store": {"products": {"id": "gold_1"}}})").packs.size(), 5u);
}

// The player's storefront is the country of the system's locale: its currency picks each
// product's price from its "prices", and a product without one keeps its own.
TEST_F(StoreSettingsTest, PricesAreInTheCurrencyOfThePlayersStorefront) {
    struct Case {
        const char* monetary;
        const char* currency;
        const char* price100;
    };
    // Brazil's locale and the C locale, which names no country, both end up with the dollar price.
    for (const Case& c : {Case{"tr_TR.UTF-8", "TRY", "₺19,99"}, Case{"en_US.UTF-8", "USD", "$0.99"},
                          Case{"de_DE.UTF-8", "EUR", "0,99 €"}, Case{"en_GB.UTF-8", "GBP", "£0.89"},
                          Case{"pt_BR.UTF-8", "USD", "$0.99"}, Case{"C.UTF-8", "USD", "$0.99"}}) {
        SCOPED_TRACE(c.monetary);
        // Has to be set before Read, which picks the currency; it covers the fixture's value for
        // this round of the loop only.
        const ScopedEnv monetary("LC_MONETARY", std::string(c.monetary));
        const scene::StoreSettings s = Read();
        EXPECT_EQ(s.currency, c.currency);
        // Makes sure index 1 is still the pack whose prices the table lists.
        ASSERT_EQ(s.sandbox.catalog.at(1).id, "gold_100");
        EXPECT_EQ(s.sandbox.catalog[1].priceText, c.price100);
        EXPECT_EQ(s.sandbox.catalog[1].currency, c.currency);
    }
    // A currency a product has no price in: its own.
    const ScopedEnv monetary("LC_MONETARY", std::string("ja_JP.UTF-8"));
    // The override maps Japan to JPY, so the storefront's currency changes, yet no shipped product
    // has a JPY price and gold_100 stays at its lira price.
    const scene::StoreSettings s = Read(R"({"store": {"storefronts": {"JP": "JPY"}}})");
    EXPECT_EQ(s.currency, "JPY");
    EXPECT_EQ(s.sandbox.catalog.at(1).priceText, "₺19,99");
    Log::Capture log;
    // Only the log matters here: the lower-case "usd" is not taken as a currency code.
    Read(R"({"store": {"products": [{"id": "a", "gold": 1, "priceText": "x", "price": 1,
             "currency": "TRY", "prices": {"usd": {"priceText": "$1", "price": 1}}}]}})");
    EXPECT_EQ(log.Count(Log::Level::Warning, "no three-letter currency"), 1);
}
