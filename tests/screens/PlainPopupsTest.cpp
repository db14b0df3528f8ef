#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneHarness.h"
#include "app/PlainFinishPopup.h"
#include "platform/ui/Text.h"
#include "session/PopupData.h"

namespace {

std::string SaveAt(int activeLevelIndex, int golds = 100) {
    return "{\"currentGolds\":" + std::to_string(golds) +
           ",\"activeCategory\":1,\"activeLevelIndex\":" + std::to_string(activeLevelIndex) +
           ",\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
}

std::vector<std::string> OpenPopups(const JsonNode& state) {
    std::vector<std::string> ids;
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

}  // namespace

// Category 1 of the scene's levels has six levels, indexes 0 to 5.
TEST(PlainPopupsTest, FinishPopupLeadsOnByCase) {
    struct Case {
        std::string name;
        int activeLevel;
        int playedLevel;
        // Right after the board is complete.
        int activeLevelShown;
        std::string goldShown;
        // After "continue".
        std::string screen;
        int goldAdded;
        int levelInPlay;  // -1: no board in play
        // The progress after "continue": the main screen moves a done category on.
        int categoryAfter;
        int levelAfter;
    };
    const std::vector<Case> cases = {
        {"the next level", 4, 4, 5, "+5", "game", 5, 5, 1, 5},
        {"the category's last level", 5, 5, 6, "+5", "main", 5, -1, 2, 0},
        {"a replay", 4, 2, 4, "", "categories", 0, -1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h(SceneHarness::With([&](auto& o) { o.saveText = SaveAt(c.activeLevel); }));
        h.Run("wait 0.1\nstart 1 " + std::to_string(c.playedLevel) + "\nwait 0.2\nsolve\nwait 1");
        JsonNode state = h.State();
        ASSERT_EQ(OpenPopups(state), std::vector<std::string>{"Finish"});
        EXPECT_EQ(state["activeLevelIndex"].AsInt(), c.activeLevelShown);
        const auto* popup = h.session().activePopups().back()->GetComponent<PlainFinishPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->goldValue->text(), c.goldShown);
        EXPECT_EQ(popup->goldValue->gameObject().activeSelf(), !c.goldShown.empty());
        EXPECT_EQ(popup->sectionTitle->text(), "Başlangıç");
        const int golds = state["currentGolds"].AsInt();

        h.Run("click continue\nwait 1");
        state = h.State();
        EXPECT_TRUE(OpenPopups(state).empty());
        EXPECT_EQ(state["screen"].Value(), c.screen);
        EXPECT_EQ(state["currentGolds"].AsInt(), golds + c.goldAdded);
        h.Run("wait 2");
        state = h.State();
        EXPECT_EQ(state["activeCategoryId"].AsInt(), c.categoryAfter);
        EXPECT_EQ(state["activeLevelIndex"].AsInt(), c.levelAfter);
        if (c.levelInPlay >= 0) {
            EXPECT_EQ(state["activeBoard"]["levelIndex"].AsInt(), c.levelInPlay);
            // Once the new level's title has gone, the board takes input.
            h.Seconds(4);
            EXPECT_FALSE(h.scene->letterBoard->locked());
        }
    }
}

TEST(PlainPopupsTest, FinishPopupCloseStaysAndPaysNothing) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.saveText = SaveAt(2); }));
    h.Run("wait 0.1\nstart 1 2\nwait 0.2\nsolve\nwait 1");
    const int golds = h.State()["currentGolds"].AsInt();
    const int clicks = h.sounds->Count("Click");
    h.Run("click close\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_EQ(state["currentGolds"].AsInt(), golds);
    // The progress moved on when the popup was shown, and stays so.
    EXPECT_EQ(state["activeLevelIndex"].AsInt(), 3);
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
}

TEST(PlainPopupsTest, FinishPopupWeeklyAndMissingData) {
    SceneHarness h;
    h.RunFrames(1);
    PopupData data;
    data.Set("ActiveCategoryId", 1);
    data.Set("ActiveLevelIndex", 0);
    data.Set("startCategoryId", -1);
    EXPECT_THROW(h.session().OpenPopup("Finish", &data), std::invalid_argument);

    data.Set("startLevelIndex", 0);
    h.session().OpenPopup("Finish", &data);
    const auto* popup = h.session().activePopups().back()->GetComponent<PlainFinishPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isWeekly());
    EXPECT_EQ(popup->gold(), PlainFinishPopup::WeeklyGold);
    EXPECT_FALSE(popup->categoryTitle->gameObject().activeSelf());
    // The weekly puzzle's reward leaves the progress as it was.
    EXPECT_EQ(h.State()["activeLevelIndex"].AsInt(), 0);
    const int golds = h.State()["currentGolds"].AsInt();
    h.Run("click continue\nwait 1");
    const JsonNode state = h.State();
    EXPECT_EQ(state["currentGolds"].AsInt(), golds + PlainFinishPopup::WeeklyGold);
    EXPECT_EQ(state["screen"].Value(), "main");
}

TEST(PlainPopupsTest, PauseOpensOnBackAndLeadsHomeOrBack) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ASSERT_EQ(h.State()["screen"].Value(), "game");

    h.Run("key back");
    EXPECT_EQ(OpenPopups(h.State()), std::vector<std::string>{"Pause"});
    // Back closes the popup first and leaves the game screen as it was.
    h.Run("key back\nwait 0.5");
    EXPECT_TRUE(OpenPopups(h.State()).empty());
    EXPECT_EQ(h.State()["screen"].Value(), "game");

    h.Run("click Pause\nclick continue\nwait 0.5");
    EXPECT_TRUE(OpenPopups(h.State()).empty());
    EXPECT_EQ(h.State()["screen"].Value(), "game");

    h.Run("click Pause\nclick exit\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["screen"].Value(), "main");
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

TEST(PlainPopupsTest, PauseResetStartsTheLevelAfresh) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 1");
    ASSERT_TRUE(h.State()["activeBoard"]["foundWords"][0].AsBool());
    h.Run("click Pause\nclick reset\nwait 3");
    const JsonNode state = h.State();
    EXPECT_TRUE(OpenPopups(state).empty());
    EXPECT_EQ(state["activeBoard"]["levelIndex"].AsInt(), 2);
    for (const JsonNode& found : state["activeBoard"]["foundWords"]) {
        EXPECT_FALSE(found.AsBool());
    }
    EXPECT_EQ(state["activeBoard"]["eggIndexes"].Count(), 0u);
}
