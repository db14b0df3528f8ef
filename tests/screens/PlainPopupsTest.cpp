/*
 * Opens the pause popup over a running level and takes the ways out of it: the back key, continue,
 * exit and reset. Input goes in as harness scripts, and the results are read from the state dump,
 * where OpenPopups collects the ids of the open popups.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneHarness.h"
#include "platform/ui/Text.h"
#include "session/PopupData.h"

namespace {

std::vector<std::string> OpenPopups(const JsonNode& state) {
    std::vector<std::string> ids;
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

}  // namespace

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
    // Exit goes through the popup, and no lock on the letter board may be left behind.
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

TEST(PlainPopupsTest, PauseResetStartsTheLevelAfresh) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 1");
    // The word has to count as found first, or the unfound flags after the reset would prove
    // nothing.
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
