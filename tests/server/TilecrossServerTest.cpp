/*
 * Checks the weekly season parser on its own, then the whole server over HTTP. The HTTP tests run
 * once per store kind against a server inside the test process, whose clock the test sets, so they
 * can step to a week's last minutes or first moment. Effects are read back from the server's store
 * directly, not through another request. Tests that need other settings, such as a shared database
 * or a low rate limit, build a server of their own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ServerTestTimes.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "server/WeeklySeason.h"
#include "support/RunningServer.h"

namespace {
const std::string kGood = "Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1";

// Weeks count from 1 here: week 1 asks for the start itself, week 2 for the start plus 7 days. The
// week must hold a puzzle, since At gives nothing for one that does not.
std::string Line(const std::filesystem::path& file, int week) {
    WeeklySeason season = WeeklySeason::Load(file);
    return season.At(season.Start() + std::chrono::days(7 * (week - 1)))->level;
}

std::filesystem::path Seasons() {
    return std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." / "assets" / "weekly";
}
}  // namespace

TEST(WeeklySeasonTest, CommittedSeasonsHoldOnlyPlayableWeeks) {
    for (const char* lang : {"tr", "en"}) {
        Log::Capture log;
        const WeeklySeason season = WeeklySeason::Load(Seasons() / (std::string(lang) + ".txt"));
        EXPECT_GE(season.WeekCount(), 8u) << lang;
        EXPECT_EQ(season.RefusedCount(), 0u) << lang;
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << lang;
        EXPECT_EQ(season.At(SeasonTime(12, 21, 0))->id, 1);
        EXPECT_FALSE(season.At(SeasonTime(12, 20, 23)));
    }
}

TEST(WeeklySeasonTest, BadLinesAreRefusedAndKeepTheirWeek) {
    Log::Capture log;
    // Seven lines, the first two ending in CR LF. The comment, the start line and the empty line
    // take no week but count in the line numbers of the errors, so the bad puzzle stands at
    // test.txt:6 and is week 3. Refused lines use up their week, which makes the last good line
    // week 4.
    const std::string text = "# a comment\r\nstart 2026-12-21\r\n" + kGood +
                             "\nx y\n\nBad A,B,C,D AB 2 3;1;2\n" + kGood + "\n";
    const WeeklySeason season = WeeklySeason::Parse(text, "test.txt");
    EXPECT_EQ(season.WeekCount(), 4u);
    EXPECT_EQ(season.RefusedCount(), 2u);
    EXPECT_EQ(log.Count(Log::Level::Error, "test.txt:4: week 2 refused: level line has 2 fields"),
              1);
    EXPECT_EQ(
        log.Count(Log::Level::Error, "test.txt:6: week 3 refused: puzzle entry \"3;1;2\" runs off"),
        1);
    EXPECT_EQ(season.At(SeasonTime(12, 27, 23))->level, kGood);
    // The end of a week is exclusive: 27 December 23:00 still belongs to week 1, 28 December 00:00
    // is already week 2.
    EXPECT_EQ(season.At(SeasonTime(12, 27, 23))->end, SeasonTime(12, 28, 0));
    EXPECT_FALSE(season.At(SeasonTime(12, 28, 0)));  // week 2 has no puzzle
    EXPECT_FALSE(season.At(SeasonTime(1, 4, 0)));
    EXPECT_EQ(season.At(SeasonTime(1, 11, 0))->id, 4);
    EXPECT_FALSE(season.At(SeasonTime(1, 18, 0)));  // after the season

    // In turn: no start line, a day that does not exist, a year of two digits, and a season with
    // no playable week left. Each fails the whole parse instead of costing a single week.
    const std::vector<std::string> bads = {kGood, "start 2026-02-30\n" + kGood,
                                           "start 26-12-21\n" + kGood, "start 2026-12-21\nx y\n"};
    for (const std::string& bad : bads) {
        EXPECT_THROW(WeeklySeason::Parse(bad, "bad.txt"), std::runtime_error) << bad;
    }
}

class TilecrossServerTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (const std::string why = MissingStore(GetParam()); !why.empty()) {
            // GTEST_SKIP in SetUp keeps the test body from running, so running_ and client_ may
            // stay empty here.
            GTEST_SKIP() << why;
        }
        running_ = std::make_unique<RunningServer>(GetParam(), SeasonTime(12, 23));
        client_.emplace(running_->Client());
    }
    RunningServer& running() { return *running_; }
    httplib::Client& client() { return *client_; }

    // The attribution answer to `query`, with its status.
    std::pair<int, JsonNode> Attribution(const std::string& query) {
        const auto res = client().Get(("/attribution?" + query).c_str());
        // ASSERT macros need a void function, so a missing answer is recorded as a failure and
        // returned as status 0, which matches no expected status.
        if (!res) {
            ADD_FAILURE() << "no answer to " << query;
            return {0, JsonNode()};
        }
        return {res->status, JsonNode::Parse(res->body)};
    }
    std::string Register(const std::string& lang = "tr") {
        return Attribution("application=brenmo_" + lang + "&action=register")
            .second["token"]
            .Value();
    }

private:
    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    std::unique_ptr<RunningServer> running_;
    std::optional<httplib::Client> client_;
};

// max-age is the time left in the week, capped at 3600 seconds. From noon on 23 December 388800
// seconds remain, so the cap applies; ten minutes before the end it is 600. A cached answer thus
// does not outlive its week.
TEST_P(TilecrossServerTest, WeeklyAnswerIsThisWeeksPuzzleUntilTheNextWeek) {
    auto res = client().Get("/brenmo?lang=tr");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    JsonNode answer = JsonNode::Parse(res->body);
    EXPECT_EQ(answer["id"].AsInt(), 1);
    EXPECT_EQ(answer["level"].Value(), Line(Seasons() / "tr.txt", 1));
    EXPECT_EQ(answer["prize"].AsInt(), 50);
    // The week ends far away: the cap holds.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=3600");
    const std::string etag = res->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    auto again = client().Get("/brenmo?lang=tr", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    // Ten minutes before the end of the week, caches keep it ten minutes.
    running().SetNow(SeasonTime(12, 28, 0) - std::chrono::minutes(10));
    res = client().Get("/brenmo?lang=en");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=600");
    EXPECT_EQ(JsonNode::Parse(res->body)["level"].Value(), Line(Seasons() / "en.txt", 1));

    // The next week replaces it, under a new tag.
    running().SetNow(SeasonTime(12, 28, 0));
    res = client().Get("/brenmo?lang=tr", {{"If-None-Match", etag}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    answer = JsonNode::Parse(res->body);
    EXPECT_EQ(answer["id"].AsInt(), 2);
    EXPECT_EQ(answer["level"].Value(), Line(Seasons() / "tr.txt", 2));
    EXPECT_NE(res->get_header_value("ETag"), etag);
}

TEST_P(TilecrossServerTest, WrongRequestsGetAJsonError) {
    struct Case {
        std::string target;
        int status;
        std::string error;
    };
    // The cases also fix the order of the checks. Thirty-two letters a are valid hexadecimal, so
    // that token passes the format check and gets 403 as unknown. With attr 99999999999, above the
    // limit of 2147483647, the same token gets 400, because attr is refused first.
    const std::vector<Case> cases = {
        {"/brenmo?lang=de", 404, "unknown language"},
        {"/brenmo", 400, "give exactly one lang"},
        {"/brenmo?lang=tr&lang=en", 400, "give exactly one lang"},
        {"/nowhere", 404, "not found"},
        {"/attribution?application=brenmo_de&action=register", 400, "unknown application"},
        {"/attribution?application=brenmo_tr", 400,
         "action must be 1 to 64 letters, digits or underscores"},
        {"/attribution?application=brenmo_tr&action=open&attr=0", 400,
         "token must be 32 hexadecimal digits"},
        {"/attribution?application=brenmo_tr&action=open&attr=0&token=" + std::string(32, 'a'), 403,
         "unknown token"},
        {"/attribution?application=brenmo_tr&action=open&attr=99999999999&token=" +
             std::string(32, 'a'),
         400, "attr must be a 32-bit decimal integer"},
    };
    for (const Case& c : cases) {
        const auto res = client().Get(c.target.c_str());
        ASSERT_TRUE(res) << c.target;
        EXPECT_EQ(res->status, c.status) << c.target;
        EXPECT_EQ(JsonNode::Parse(res->body)["error"].Value(), c.error) << c.target;
    }
    running().SetNow(SeasonTime(12, 20));
    const auto early = client().Get("/brenmo?lang=tr");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 404);
    EXPECT_EQ(running().server->Store().TokenCount(), 0);
    EXPECT_TRUE(running().server->Store().Actions().empty());
}

TEST_P(TilecrossServerTest, TokensAreRandomAndActionsAreRecordedAgainstThem) {
    const std::string tr = Register("tr");
    const std::string en = Register("en");
    EXPECT_EQ(tr.size(), 32u);
    EXPECT_NE(tr, en);
    EXPECT_EQ(running().server->Store().TokenCount(), 2);
    EXPECT_EQ(Attribution("application=brenmo_tr&action=level&attr=103&token=" + tr).first, 200);
    // A token belongs to the language it was handed out for.
    EXPECT_EQ(Attribution("application=brenmo_en&action=level&attr=1&token=" + tr).first, 403);
    const auto actions = running().server->Store().Actions();
    // Of the four requests one remains as an action: registers make tokens but no actions, and the
    // request answered with 403 wrote nothing.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].token, tr);
    EXPECT_EQ(actions[0].action, "level");
    EXPECT_EQ(actions[0].attr, 103);
    EXPECT_EQ(running().server->Store().Version(), AttributionStore::SchemaVersion);
}

TEST_P(TilecrossServerTest, HostileRequestsChangeNothing) {
    const std::string token = Register();
    // SQL in every value, encoded as the game encodes values.
    const std::string sql = "x%27%3B%20DROP%20TABLE%20tokens%3B--";
    // Two cases are finer than the rest: 31 digits of a real token plus an encoded quote still
    // have the right length, and a valid token followed by a second one is refused although the
    // first is good.
    for (const std::string& query :
         {"application=" + sql + "&action=register",
          "application=brenmo_tr&action=" + sql + "&attr=0&token=" + token,
          "application=brenmo_tr&action=open&attr=" + sql + "&token=" + token,
          "application=brenmo_tr&action=open&attr=0&token=" + sql,
          "application=brenmo_tr&action=open&attr=0&token=" + token.substr(0, 31) + "%27",
          "application=brenmo_tr&action=open&attr=0&token=" + token + "&token=" + sql}) {
        EXPECT_EQ(Attribution(query).first, 400) << query;
    }
    // Far too long a request is cut off before anything reads it.
    for (const std::string& target :
         {"/attribution?application=brenmo_tr&action=" + std::string(100000, 'a'),
          "/brenmo?lang=" + std::string(7000, 'a'),
          "/attribution?application=brenmo_tr&action=" + std::string(65, 'a') +
              "&attr=0&token=" + token}) {
        // Each target gets its own connection, so one that the server closes on refusal cannot
        // disturb the next. Any 4xx will do. The last target is of ordinary length, but its action
        // has 65 letters, one more than allowed.
        httplib::Client fresh = running().Client();
        const auto res = fresh.Get(target.c_str());
        ASSERT_TRUE(res) << target.size();
        EXPECT_GE(res->status, 400) << target.size();
        EXPECT_LT(res->status, 500) << target.size();
    }
    EXPECT_EQ(running().server->Store().TokenCount(), 1);
    EXPECT_TRUE(running().server->Store().Actions().empty());
    EXPECT_EQ(Attribution("application=brenmo_tr&action=open&attr=0&token=" + token).first, 200);
}

// Several servers behind a load balancer: a token handed out by one is good at the others.
TEST_P(TilecrossServerTest, ServersSharingAStoreShareItsTokens) {
    // The second server is pointed at the first one's store. An empty postgres string means
    // SQLite, and then both use the same database file; otherwise both get the same connection
    // string and the path stays empty.
    RunningServer other(
        StoreKind::Sqlite,
        [&](ServerConfig& c) {
            c.database = running().config.postgres.empty()
                             ? running().config.DatabasePath().string()
                             : std::string();
            c.postgres = running().config.postgres;
        },
        SeasonTime(12, 23));
    const std::string token = Register();
    httplib::Client second = other.Client();
    auto res = second.Get(
        ("/attribution?application=brenmo_tr&action=level&attr=7&token=" + token).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;

    // Both take registers at once.
    std::vector<std::thread> threads;
    std::atomic<int> registered{0};
    // Odd threads register with the first server and even ones with the second, 3 threads of 5
    // requests each. These 30 tokens and the earlier one make 31, and both servers must count the
    // same. The lambda takes t by value because the loop changes it while the threads run.
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client = t % 2 ? running().Client() : other.Client();
            for (int i = 0; i < 5; ++i) {
                const auto r = client.Get("/attribution?application=brenmo_en&action=register");
                registered += r && r->status == 200;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(registered.load(), 30);
    EXPECT_EQ(running().server->Store().TokenCount(), 31);
    EXPECT_EQ(other.server->Store().TokenCount(), 31);
    const auto actions = running().server->Store().Actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].token, token);
    EXPECT_EQ(actions[0].attr, 7);
}

// Checks just that the store is there; the server is built in the test, because it needs its own
// rate limit.
class TilecrossServerFloodTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (const std::string why = MissingStore(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// 16 threads of 200 requests make 3200. With a burst of 100 and 50 more a second, at least 100 get
// through, and over 2000 are refused as long as the flood takes less than 22 seconds: 100 + 22 *
// 50 = 1200 let through would leave exactly 2000.
TEST_P(TilecrossServerFloodTest, ThousandsOfRequestsFromOneAddressAreRateLimited) {
    RunningServer running(
        GetParam(),
        [](ServerConfig& c) {
            c.ratePerSecond = 50;
            c.rateBurst = 100;
        },
        SeasonTime(12, 23));
    std::atomic<int> ok{0}, limited{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client = running.Client();
            client.set_keep_alive(true);
            for (int i = 0; i < 200; ++i) {
                const std::string target =
                    (i + t) % 2 ? "/brenmo?lang=tr"
                                : "/attribution?application=brenmo_tr&action=register";
                const auto res = client.Get(target.c_str());
                // No answer counts as status 0 and lands in other, which must stay at 0: the
                // server has to turn requests away with 429, not by dropping connections.
                const int status = res ? res->status : 0;
                (status == 200 ? ok : status == 429 ? limited : other)++;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(ok + limited + other, 3200);
    EXPECT_EQ(other.load(), 0);
    EXPECT_GT(limited.load(), 2000);
    EXPECT_GE(ok.load(), 100);
    // Only the registers that were let through made tokens.
    EXPECT_LE(running.server->Store().TokenCount(), ok.load());
    // The monitor is never turned away, and the server still answers.
    const auto health = running.Client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// Each test runs for both stores, and SetUp skips the runs whose store is missing. StoreName
// supplies the suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Stores, TilecrossServerTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, TilecrossServerFloodTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);
