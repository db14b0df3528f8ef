#include <gtest/gtest.h>

#include <algorithm>

#include "ServerTestTimes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/text/Utf.h"
#include "server/WeeklySeason.h"
#include "support/RunningServer.h"
#include "support/SceneHarness.h"
#include "support/ServicesScene.h"

namespace {
// The weekly level is saved empty, so one that shows up later must have come from the server.
std::string SaveAt(int lastWeekly) {
    return "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":3,"
           "\"savedBoardStates\":[],\"lastWeeklyIndex\":" +
           std::to_string(lastWeekly) + ",\"weeklyLevel\":\"\"}";
}

// `servicesExtra`: more members of the services configuration.
SceneHarness::Options Against(const RunningServer& server, int lastWeekly,
                              const std::string& servicesExtra = "") {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.shippedAssets = true;
        o.saveText = SaveAt(lastWeekly);
        o.servicesJson = "{\"endpointBaseUrl\": \"" + server.BaseUrl() + "\"" + servicesExtra + "}";
    });
}

// Runs frames until `done`, for at most ten seconds of the real clock (the server answers
// on it).
template <class Done>
void RunUntil(SceneHarness& h, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        h.RunFrames(1);
    }
}

// False both when the button has no badge and when the badge is switched off.
bool BadgeShown(SceneHarness& h) {
    const Transform* badge = h.session().weeklyButton->transform().Find("Notification");
    return badge != nullptr && badge->gameObject().activeSelf();
}

// Gives up quietly after 300 frames, so the caller has to check that the level came.
void RunUntilWeekly(SceneHarness& h) {
    for (int frame = 0; frame < 300 && h.session().WeeklyLevel().empty(); ++frame) {
        h.RunFrames(1);
    }
}

// Weeks count from 1: week 3 is looked up 14 days after the start. The week must lie within the
// season, because the result of At is used without a check.
std::string Week(const RunningServer& server, int week) {
    const WeeklySeason season = WeeklySeason::Load(server.config.seasonDir / "tr.txt");
    return season.At(season.Start() + std::chrono::days(7 * (week - 1)))->level;
}
}  // namespace

class ServerGameTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (const std::string why = MissingStore(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

TEST_P(ServerGameTest, TheGamePlaysThisWeeksPuzzleFromTheServer) {
    RunningServer server(GetParam(), SeasonTime(12, 23));
    SceneHarness h(Against(server, -1));
    RunUntilWeekly(h);
    ASSERT_EQ(h.session().LastWeeklyIndex(), 1);
    EXPECT_EQ(h.session().WeeklyLevel(), Week(server, 1));
    EXPECT_TRUE(h.session().SavedBoardStates().contains("weekly_1"));
    EXPECT_TRUE(BadgeShown(h));

    h.Run("click Weekly\nwait 2");
    const JsonNode state = h.State();
    EXPECT_EQ(state["screen"].Value(), "game");
    // The board of week 1 as its level line gives it: the side of its square of letters.
    const std::string line = Week(server, 1);
    const std::string letters = line.substr(line.find(' ') + 1);
    const long tiles = std::count(letters.begin(), letters.begin() + letters.find(' '), ',') + 1;
    int side = 1;
    while (side * side < tiles) {
        ++side;
    }
    EXPECT_EQ(state["letterBoard"]["size"].AsInt(), side);
    EXPECT_EQ(state["topBar"]["title"].Value(), "Haftanın Bulmacası");
}

TEST_P(ServerGameTest, ANewWeekBringsANewPuzzle) {
    RunningServer server(GetParam(), SeasonTime(1, 1));
    {
        // The player took week 2 already: the same week offers nothing new.
        SceneHarness h(Against(server, 2));
        // A fixed number of frames, since no level is expected and there is nothing to wait for.
        h.RunFrames(90);
        EXPECT_EQ(h.session().LastWeeklyIndex(), 2);
        EXPECT_EQ(h.session().WeeklyLevel(), "");
        EXPECT_FALSE(BadgeShown(h));
    }
    // The clock moves before the second game starts, so that its first request already falls in
    // week 3. The save still says 2, and the later week makes the puzzle new.
    server.SetNow(SeasonTime(1, 4, 0));
    SceneHarness h(Against(server, 2));
    RunUntilWeekly(h);
    EXPECT_EQ(h.session().LastWeeklyIndex(), 3);
    EXPECT_EQ(h.session().WeeklyLevel(), Week(server, 3));
    EXPECT_TRUE(BadgeShown(h));
}

TEST_P(ServerGameTest, TheGameRegistersAndItsActionsAreRecordedAgainstItsToken) {
    RunningServer server(GetParam(), SeasonTime(12, 23));
    // The sandbox's banner loads a second of real time after the start and the game reports
    // it as an attribution of its own: with no banner, the attributions are the test's.
    SceneHarness h(Against(server, -1, ", \"ads\": {\"bannerFails\": true}"));
    // The first frame's "open" goes out as a register, whose answer the game keeps.
    RunUntil(h, [&] { return !h.engine.settings().GetString("token_tr").empty(); });
    const std::string token = h.engine.settings().GetString("token_tr");
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(server.server->Store().TokenCount(), 1);

    h.scene->analytics->LogAttribute(Analytics::ATTRIBUTION_BANNER, 0);
    h.scene->analytics->LogAttribute("level", 104);
    RunUntil(h, [&] { return server.server->Store().Actions().size() >= 2; });
    RunUntilAnswered(h);
    // The two requests are in flight at once, so either may be recorded first.
    auto actions = server.server->Store().Actions();
    std::sort(actions.begin(), actions.end(),
              [](const auto& a, const auto& b) { return a.action < b.action; });
    ASSERT_EQ(actions.size(), 2u);
    for (const auto& a : actions) {
        EXPECT_EQ(a.token, token);
        EXPECT_EQ(a.application, "brenmo_tr");
    }
    EXPECT_EQ(actions[0].action, "banner");
    EXPECT_EQ(actions[1].action, "level");
    EXPECT_EQ(actions[1].attr, 104);
    EXPECT_EQ(server.server->Store().TokenCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerGameTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);
