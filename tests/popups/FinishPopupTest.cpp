#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/FinishPopup.h"
#include "screens/GoldIcon.h"
#include "screens/ProgressRing.h"
#include "support/SceneHarness.h"
#include "support/WeeklyServer.h"

namespace {

// Every category of the shipped levels has this many.
constexpr int LevelsPerCategory = 25;

// Fixes the player's progress before a scene starts. The level index counts from zero, so 24 is
// the last of a category's 25 levels. No stored boards and no weekly level go in, so nothing from
// an earlier game reaches the test.
std::string SaveAt(int category, int activeLevelIndex, int golds = 100) {
    return "{\"currentGolds\":" + std::to_string(golds) +
           ",\"activeCategory\":" + std::to_string(category) +
           ",\"activeLevelIndex\":" + std::to_string(activeLevelIndex) +
           ",\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
}

// The shipped levels are needed because the tests compare real category and level names and count
// 25 levels to a category.
SceneHarness::Options Shipped(const std::string& save = "") {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.shippedAssets = true;
        o.saveText = save;
    });
}

std::vector<std::string> OpenPopups(const JsonNode& state) {
    std::vector<std::string> ids;
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

// A null reference counts as not shown, so a piece can be asked about without checking first that
// the popup has it.
bool Shown(const Ref<SceneObject>& object) {
    return object.get() != nullptr && object->activeSelf();
}

// Plays (category, level) to its end and returns the finish popup as it opens, before the
// ring has moved.
FinishPopup& Finish(SceneHarness& h, int category, int level) {
    // The solve step needs a board to work on, so it comes after the level's start and a pause of
    // 0.2 seconds.
    h.Run("wait 0.1\nstart " + std::to_string(category) + " " + std::to_string(level) +
          "\nwait 0.2\nsolve");
    // Steps one frame at a time and stops on the frame that has the popup, giving up after ten
    // seconds of frames. A longer step would let the ring run on, and the check of its starting
    // value would fail.
    for (int frame = 0; frame < 10 * FrameLoop::FramesPerSecond && !h.session().HasPopup();
         ++frame) {
        h.RunFrames(1);
    }
    if (!h.session().HasPopup()) {
        throw std::runtime_error("the finish popup did not open");
    }
    // The popup is taken from the back of the list; null means that the one found there is of
    // another kind.
    FinishPopup* popup = h.session().activePopups().back()->GetComponent<FinishPopup>();
    if (popup == nullptr) {
        throw std::runtime_error("the open popup is not the finish popup");
    }
    return *popup;
}

// One of the lines that praise the player, in the language in play.
bool Praised(const FinishPopup& popup) {
    for (int i = 1; i <= FinishPopup::PraiseCount; ++i) {
        const std::string line = Language::getText("finishPraise_" + std::to_string(i));
        if (popup.praise->text() == line && line.find("finishPraise") == std::string::npos) {
            return true;
        }
    }
    return false;
}

// The popup's ring, the one its builder made and linked.
const ProgressRing& RingOf(const FinishPopup& popup) {
    if (popup.ring.get() == nullptr) {
        throw std::runtime_error("the finish popup has no ring");
    }
    return static_cast<const ProgressRing&>(*popup.ring.get());
}

// The ring, or in its place the board's words.
bool RingShown(const FinishPopup& popup) {
    return RingOf(popup).gameObject().activeSelf() && !Shown(popup.wordsBox);
}

}  // namespace

// The player's current level, index 4 of each category: the ring moves on by one level of
// 25, the reward grows with the category up to 15, and "continue" pays it from the button
// and plays the next level.
TEST(FinishPopupTest, CurrentLevelPaysByCategoryAndPlaysTheNext) {
    const std::vector<std::pair<int, int>> rewards = {{1, 5}, {2, 10}, {3, 15}, {4, 15}};
    for (const auto& [category, reward] : rewards) {
        SCOPED_TRACE("category " + std::to_string(category));
        SceneHarness h(Shipped(SaveAt(category, 4)));
        FinishPopup& popup = Finish(h, category, 4);
        const CategoryInfo& info = *h.session().GetCategoryInfo(category);
        ASSERT_EQ(info.levelInfos.size(), static_cast<std::size_t>(LevelsPerCategory));
        EXPECT_EQ(popup.sectionTitle->text(), info.name);
        EXPECT_EQ(popup.categoryTitle->text(), info.levelInfos[4].name);
        EXPECT_TRUE(Shown(popup.categoryTitle->gameObject()));
        EXPECT_EQ(popup.gold(), reward);
        EXPECT_EQ(popup.goldValue->text(), std::to_string(reward));
        EXPECT_TRUE(Shown(popup.goldBar) && Shown(popup.goldTitle));
        EXPECT_TRUE(Shown(popup.character) && Shown(popup.upgradeIcon));
        EXPECT_FALSE(Shown(popup.gift));
        EXPECT_FALSE(popup.toBack() || popup.isWeekly() || popup.changeCategory());
        EXPECT_TRUE(Praised(popup)) << popup.praise->text();
        EXPECT_TRUE(RingShown(popup));
        // The progress moved on as the popup opened.
        EXPECT_EQ(h.session().ActiveLevelIndex(), 5);
        const ProgressRing& ring = RingOf(popup);
        EXPECT_GE(ring.percent, 4.0f / LevelsPerCategory);
        EXPECT_LT(ring.percent, 5.0f / LevelsPerCategory);
        EXPECT_FLOAT_EQ(ring.target, 5.0f / LevelsPerCategory);
        h.Seconds(0.5f);
        EXPECT_FLOAT_EQ(ring.percent, 5.0f / LevelsPerCategory);
        EXPECT_FLOAT_EQ(ring.levelBar->fillAmount(), 5.0f / LevelsPerCategory);
        EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeGrey);
        EXPECT_EQ(popup.nextPogress(), FinishPopup::NoProgress);

        const int golds = h.session().CurrentGolds();
        const int purchased = h.sounds->Count("Purchased");
        h.Run("click continue");
        EXPECT_EQ(h.session().CurrentGolds(), golds + reward);
        EXPECT_EQ(h.sounds->Count("Purchased"), purchased + 1);
        // The coins start at the continue button.
        const Vector3 from = popup.button->transform().position();
        const std::vector<GoldIcon*> coins =
            h.scene->topBar->CoinParent().gameObject().GetComponentsInChildren<GoldIcon>();
        ASSERT_FALSE(coins.empty());
        EXPECT_NEAR(coins.front()->initPosition.x, from.x, 1e-3);
        EXPECT_NEAR(coins.front()->initPosition.y, from.y, 1e-3);

        h.Run("wait 1");
        const JsonNode state = h.State();
        EXPECT_TRUE(OpenPopups(state).empty());
        EXPECT_EQ(state["screen"].Value(), "game");
        EXPECT_EQ(state["activeLevelIndex"].AsInt(), 5);
        EXPECT_EQ(state["activeBoard"]["categoryId"].AsInt(), category);
        EXPECT_EQ(state["activeBoard"]["levelIndex"].AsInt(), 5);
    }
}

TEST(FinishPopupTest, LastLevelFillsTheRingAndGoesHome) {
    // The end of a category is ordinary play: it writes no error line.
    Log::Capture log;
    SceneHarness h(Shipped(SaveAt(1, LevelsPerCategory - 1)));
    FinishPopup& popup = Finish(h, 1, LevelsPerCategory - 1);
    EXPECT_TRUE(popup.changeCategory());
    EXPECT_EQ(popup.praise->text(), Language::getText("finishCategoryDone"));
    EXPECT_EQ(popup.praise->text(), "Kategori tamamlandı!");
    EXPECT_TRUE(RingShown(popup));
    EXPECT_EQ(popup.gold(), 5);
    EXPECT_EQ(h.session().ActiveLevelIndex(), LevelsPerCategory);
    const ProgressRing& ring = RingOf(popup);
    EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeGrey);
    h.Seconds(0.5f);
    EXPECT_FLOAT_EQ(ring.percent, 1);
    EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeBlue);
    const int golds = h.session().CurrentGolds();
    h.Run("click continue");
    EXPECT_EQ(h.session().CurrentGolds(), golds + 5);
    EXPECT_TRUE(h.session().activePopups().empty());
    EXPECT_FALSE(h.session().ActiveBoardState());
    h.Run("wait 0.5");
    EXPECT_EQ(h.State()["screen"].Value(), "main");

    // The main screen moves the finished category on, and the second category asks for a
    // vote.
    h.Run("wait 3");
    JsonNode state = h.State();
    EXPECT_EQ(state["activeCategoryId"].AsInt(), 2);
    EXPECT_EQ(state["activeLevelIndex"].AsInt(), 0);
    ASSERT_EQ(OpenPopups(state), std::vector<std::string>{"Vote"});
    h.Run("click close\nwait 0.5");
    state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["screen"].Value(), "main");
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_GE(log.Count(Log::Level::Info, "ActiveLevel Exception : level 25 is outside"), 1);
}

TEST(FinishPopupTest, ReplayPaysNothingAndGoesBackToTheList) {
    SceneHarness h(Shipped(SaveAt(2, 6)));
    FinishPopup& popup = Finish(h, 2, 2);
    EXPECT_TRUE(popup.toBack());
    EXPECT_EQ(popup.gold(), 0);
    EXPECT_FALSE(Shown(popup.goldBar) || Shown(popup.goldTitle));
    EXPECT_FALSE(Shown(popup.upgradeIcon) || Shown(popup.gift));
    EXPECT_TRUE(Shown(popup.character));
    EXPECT_EQ(popup.categoryTitle->text(), h.session().GetCategoryInfo(2)->levelInfos[2].name);
    // No progress to count: the board's words stand in the ring's place.
    EXPECT_TRUE(Praised(popup)) << popup.praise->text();
    EXPECT_FALSE(RingShown(popup));
    EXPECT_TRUE(Shown(popup.wordsBox));
    const std::string found = h.session().FoundWords();
    const std::string listed = popup.wordsText->text();
    ASSERT_FALSE(listed.empty());
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t end = std::min(listed.find(", ", at), listed.size());
        EXPECT_NE(found.find("," + listed.substr(at, end - at) + ","), std::string::npos) << listed;
        at = end + 2;
    }
    h.Seconds(0.5f);
    EXPECT_EQ(RingOf(popup).percent, 0);
    EXPECT_EQ(RingOf(popup).target, 0);
    const int golds = h.session().CurrentGolds();
    h.Run("click continue\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["screen"].Value(), "categories");
    EXPECT_EQ(state["currentGolds"].AsInt(), golds);
    EXPECT_EQ(state["activeLevelIndex"].AsInt(), 6);
}

// The puzzle is used up as the popup opens, so its back key pays as "continue" does.
TEST(FinishPopupTest, WeeklyPuzzlePaysFiftyWithAGiftAndIsUsedUpAtOnce) {
    for (const char* closing : {"click continue", "key back"}) {
        SCOPED_TRACE(closing);
        WeeklyServer server([](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "{\"id\":5,\"level\":\"Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1\",\"prize\":50}",
                "application/json");
        });
        SceneHarness h(Shipped(SaveAt(1, 3)));
        // The session read its address as it woke; the first frame asks it.
        h.session().SetEndpointBaseUrl(server.BaseUrl());
        for (int frame = 0; frame < 150 && h.session().WeeklyLevel().empty(); ++frame) {
            h.RunFrames(1);
        }
        ASSERT_EQ(h.session().LastWeeklyIndex(), 5);

        FinishPopup& popup = Finish(h, -1, 5);
        EXPECT_TRUE(popup.isWeekly());
        EXPECT_EQ(popup.sectionTitle->text(), "Haftalık");
        EXPECT_FALSE(Shown(popup.categoryTitle->gameObject()));
        EXPECT_EQ(popup.gold(), FinishPopup::WeeklyGold);
        EXPECT_EQ(popup.goldValue->text(), "50");
        EXPECT_TRUE(Shown(popup.gift) && Shown(popup.goldBar) && Shown(popup.goldTitle));
        EXPECT_FALSE(Shown(popup.character) || Shown(popup.upgradeIcon));
        EXPECT_EQ(popup.praise->text(), Language::getText("finishWeeklyTitle"));
        EXPECT_FALSE(RingShown(popup));
        EXPECT_EQ(popup.wordsText->text(), "AB, AC");
        // Used up as soon as it is shown; the player's progress stays where it was.
        EXPECT_EQ(h.session().WeeklyLevel(), "");
        EXPECT_EQ(h.session().ActiveLevelIndex(), 3);
        EXPECT_EQ(RingOf(popup).percent, 0);
        const int golds = h.session().CurrentGolds();
        h.Run(std::string(closing) + "\nwait 1");
        const JsonNode state = h.State();
        EXPECT_EQ(state["currentGolds"].AsInt(), golds + FinishPopup::WeeklyGold);
        EXPECT_EQ(state["screen"].Value(), "main");
        EXPECT_TRUE(OpenPopups(state).empty());
    }
}

// The progress moved on as the popup opened, so the cross and the back key must not forfeit
// the reward: each pays it once and goes on as "continue" does.
TEST(FinishPopupTest, CrossOrBackKeyPaysOnceAndGoesOnAsContinue) {
    for (const char* closing : {"click close", "key back"}) {
        SCOPED_TRACE(closing);
        SceneHarness h(Shipped(SaveAt(1, 4)));
        Finish(h, 1, 4);
        const int golds = h.session().CurrentGolds();
        h.Run(std::string(closing) + "\nwait 1\nkey back\nwait 1");
        const JsonNode state = h.State();
        // The second back key opened the pause popup over the next level.
        EXPECT_EQ(OpenPopups(state), std::vector<std::string>{"Pause"});
        EXPECT_EQ(state["screen"].Value(), "game");
        EXPECT_EQ(state["currentGolds"].AsInt(), golds + 5);
        EXPECT_EQ(h.sounds->Count("Purchased"), 1);
        EXPECT_EQ(state["activeLevelIndex"].AsInt(), 5);
        EXPECT_EQ(state["activeBoard"]["levelIndex"].AsInt(), 5);
    }
    // A replay pays nothing, and its back key leads to the list as "continue" does.
    SceneHarness h(Shipped(SaveAt(2, 6)));
    Finish(h, 2, 2);
    const int golds = h.session().CurrentGolds();
    h.Run("key back\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["screen"].Value(), "categories");
    EXPECT_EQ(state["currentGolds"].AsInt(), golds);
}

// A next level that cannot be loaded must not leave the player on an empty game screen.
TEST(FinishPopupTest, NextLevelThatCannotBePlayedLeadsHome) {
    SceneHarness h(Shipped(SaveAt(1, 4)));
    Finish(h, 1, 4);
    // Taken by reference from the session, so the change below reaches the level that the button
    // will load.
    CategoryInfo& category = h.session().CategoryInfos().front();
    ASSERT_EQ(category.id, 1);
    // Index 5 is changed only after index 4 has been finished, so the step to the next level is
    // the first to meet it.
    category.levelInfos.at(5).puzzles.at(0) = "999;1;2";
    const int golds = h.session().CurrentGolds();
    h.Run("click continue\nwait 1");
    const JsonNode state = h.State();
    EXPECT_EQ(state["screen"].Value(), "main");
    // The 5 golds for the finished level are paid even though the next one does not open.
    EXPECT_EQ(state["currentGolds"].AsInt(), golds + 5);
    EXPECT_TRUE(OpenPopups(state).empty());
}

// One PopupData serves twice: first without startLevelIndex, which OpenPopup answers with an
// exception and no popup left open, then complete but with an index outside the category.
TEST(FinishPopupTest, MissingDataIsRefusedAndUnknownLevelsPayNothing) {
    SceneHarness h(Shipped());
    h.RunFrames(1);
    PopupData data;
    data.Set("ActiveCategoryId", 1);
    data.Set("ActiveLevelIndex", 0);
    data.Set("startCategoryId", 1);
    EXPECT_THROW(h.session().OpenPopup("Finish", &data), std::invalid_argument);
    EXPECT_FALSE(h.session().HasPopup());

    // A level the session does not know pays nothing and leaves the progress alone.
    data.Set("ActiveLevelIndex", LevelsPerCategory);
    // Indices run from 0 to 24, so 25 is the first that does not exist.
    data.Set("startLevelIndex", LevelsPerCategory);
    h.session().OpenPopup("Finish", &data);
    const auto* popup = h.session().activePopups().back()->GetComponent<FinishPopup>();
    ASSERT_NE(popup, nullptr);
    // An unknown level is handled like a replay: the button leads back and the reward is 0.
    EXPECT_TRUE(popup->toBack());
    EXPECT_EQ(popup->gold(), 0);
    EXPECT_EQ(h.session().ActiveLevelIndex(), 0);
}
