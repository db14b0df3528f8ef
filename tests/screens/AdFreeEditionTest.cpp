#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/MessagePopup.h"
#include "popups/WarningPopup.h"
#include "screens/UIScreenMain.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"

// The game as it ships on the desktop, the outside services' sandboxes off: no ads, no store,
// no rewarded video and no referral gifts, and nothing on screen that leads to them. Gold
// comes from levels, eggs and the weekly puzzle, and a hint short of gold says so.

namespace {

SceneHarness::Options Edition(int golds, const std::string& lang = "tr") {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.sandboxes = false;
        o.textTables = true;
        o.lang = lang;
        o.saveText = "{\"currentGolds\":" + std::to_string(golds) +
                     ",\"activeCategory\":1,\"activeLevelIndex\":1,\"savedBoardStates\":[],"
                     "\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    });
}

bool Shown(const std::string& name) {
    const ui::Button* button = ui::EventSystem::current()->FindButton(name);
    return button != nullptr && button->gameObject().activeInHierarchy() && button->interactable();
}

}  // namespace

TEST(AdFreeEditionTest, NothingLeadsToAdsStoreVideoOrGifts) {
    SceneHarness h(Edition(100));
    h.Run("wait 3");
    ASSERT_EQ(h.State()["screen"].Value(), "main");
    std::vector<std::string> popups;
    for (const PopupInfo& info : h.session().popups) {
        popups.push_back(info.name);
    }
    for (const char* id : {"Market", "Reward", "PurchasePopup", "GiftPopup"}) {
        EXPECT_EQ(std::count(popups.begin(), popups.end(), id), 0) << id;
    }
    EXPECT_EQ(h.scene->purchaser.get(), nullptr);
    EXPECT_EQ(h.scene->ads.get(), nullptr);
    EXPECT_EQ(h.engine.Find("AdSandbox"), nullptr);
    EXPECT_FALSE(h.scene->mainScreen->giftButton->activeInHierarchy());
    EXPECT_FALSE(Shown("Gold")) << "the balance is no button without a market";
    // No push service listens: the settings have no notifications switch.
    h.Run("click Settings\nwait 0.5");
    EXPECT_TRUE(Shown("EFFECT"));
    EXPECT_TRUE(Shown("change"));
    EXPECT_FALSE(Shown("NOTIFICATION"));
    h.Run("click close\nwait 0.5");

    h.Run("start 1 1\nwait 3");
    for (const char* name : {"Market", "Video", "Gift"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    EXPECT_TRUE(Shown("Hint"));
    // The message card never offers a video or the discounted pack.
    for (int i = 0; i < 12; ++i) {
        h.session().OpenPopup("Message");
        const auto* card =
            h.session().activePopups().back()->GetComponentInChildren<MessagePopup>();
        ASSERT_NE(card, nullptr);
        for (int kind : card->choices) {
            EXPECT_NE(kind, MessagePopup::VIDEO);
            EXPECT_NE(kind, MessagePopup::PROMOTION);
        }
        h.session().ClosePopup();
    }
    // Finished levels pay; nothing covers their finish popup, and no service was told.
    for (int level = 1; level <= 2; ++level) {
        const int golds = h.session().CurrentGolds();
        h.Run("solve\nwait 3");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Finish"});
        h.Run("click continue\nwait 2");
        EXPECT_GE(h.session().CurrentGolds(), golds + 5);
    }
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "events.jsonl"));
}

TEST(AdFreeEditionTest, AHintShortOfGoldSaysHowToEarnItAndOpensNothingElse) {
    for (const char* lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        SceneHarness h(Edition(9, lang));
        h.Run("wait 1\nstart 1 1\nwait 3\nclick Hint\nwait 0.5");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Warning"});
        const std::string said =
            h.session().activePopups().back()->GetComponentInChildren<WarningPopup>()->text->text();
        EXPECT_EQ(said, Language::getText("gameGoldShort", {"10"}));
        // It names the ways gold comes: levels, eggs, the weekly puzzle; no shop.
        for (const char* way : {std::string(lang) == "tr" ? "Bölüm" : "levels",
                                std::string(lang) == "tr" ? "yumurta" : "eggs",
                                std::string(lang) == "tr" ? "haftalık" : "weekly"}) {
            EXPECT_NE(said.find(way), std::string::npos) << way;
        }
        EXPECT_EQ(said.find(std::string(lang) == "tr" ? "Mağaza" : "Shop"), std::string::npos);
        h.Run("click close\nwait 0.5");
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.session().CurrentGolds(), 9);
        EXPECT_TRUE(h.session().ActiveBoardState()->hintLettersShown.empty());
    }
}
