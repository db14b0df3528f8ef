/*
 * These tests check who the server takes a client to be, how many tokens an address may get, and
 * who may read or change its files. Those on requests run a RunningServer with a changed
 * configuration and a clock that the test sets, so that days pass without waiting. The others call
 * AttributionStore and ServerConfig directly and look at file modes or thrown errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServerTestTimes.h"
#include "platform/text/JsonNode.h"
#include "support/RunningServer.h"

// What a client that reaches the port directly, or a local user, can do to the server's data.
namespace {
// The mask drops the file type and keeps the permission and special bits. A failed stat gives -1,
// which equals no mode and has every bit set, so a missing file also fails the masked check below.
int Mode(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Returns 0 when no answer came, so a lost connection cannot pass for an HTTP status.
int Status(httplib::Client& client, const std::string& target,
           const httplib::Headers& headers = {}) {
    const auto res = client.Get(target.c_str(), headers);
    return res ? res->status : 0;
}
}  // namespace

TEST(ServerExposureTest, ForwardedForIsBelievedOnlyFromTheConfiguredProxies) {
    struct Case {
        std::vector<std::string> trustedProxies;
        // What the client claims to be, before its own address.
        std::string chainHead;
        bool eachClaimCountsApart;
    };
    for (const Case& c : std::vector<Case>{
             {{}, "", false},
             {{"10.9.9.9"}, "", false},
             {{"127.0.0.1"}, "", true},
             {{"127.0.0.0/8"}, "", true},
             // Behind two proxies of ours, the client is the last address not one of them.
             {{"127.0.0.1", "10.0.0.0/8"}, "", true},
         }) {
        RunningServer running(
            StoreKind::Sqlite,
            [&](ServerConfig& config) {
                config.trustedProxies = c.trustedProxies;
                // A refill of one request in a hundred seconds is next to nothing during the loop,
                // so an address has its burst of five. Twelve requests counted under one address
                // give 12 - 5 = 7 refusals; twelve addresses with one request each give none.
                config.ratePerSecond = 0.01;
                config.rateBurst = 5;
            },
            SeasonTime(12, 23));
        httplib::Client client = running.Client();
        int limited = 0;
        for (int i = 0; i < 12; ++i) {
            const std::string chain = "203.0.113." + std::to_string(i) +
                                      (c.trustedProxies.size() > 1 ? ", 10.1.2.3" : "");
            limited += Status(client, "/brenmo?lang=tr", {{"X-Forwarded-For", chain}}) == 429;
        }
        EXPECT_EQ(limited, c.eachClaimCountsApart ? 0 : 7)
            << (c.trustedProxies.empty() ? "none" : c.trustedProxies[0]);
    }
    // Entries have to be addresses or ranges; a host name makes Check throw.
    ServerConfig bad;
    bad.trustedProxies = {"proxy.example.org"};
    EXPECT_THROW(bad.Check(), std::runtime_error);
}

TEST(ServerExposureTest, TokensHaveADailyCapAnAddressAndUnusedOnesAreRemoved) {
    RunningServer running(
        StoreKind::Sqlite,
        [](ServerConfig& config) {
            // The fourth register of the day goes over this cap and gets 429, without adding a
            // token to the store.
            config.tokensPerAddressPerDay = 3;
            config.tokenRetentionDays = 30;
        },
        SeasonTime(12, 23));
    httplib::Client client = running.Client();
    const std::string registerTarget = "/attribution?application=brenmo_tr&action=register";
    std::vector<std::string> tokens;
    for (int i = 0; i < 4; ++i) {
        const auto res = client.Get(registerTarget.c_str());
        ASSERT_TRUE(res);
        if (i < 3) {
            EXPECT_EQ(res->status, 200);
            tokens.push_back(JsonNode::Parse(res->body)["token"].Value());
        } else {
            EXPECT_EQ(res->status, 429);
        }
    }
    EXPECT_EQ(running.server->Store().TokenCount(), 3);
    // This action marks the first token as used, which is what spares it from the removal below.
    EXPECT_EQ(
        Status(client, "/attribution?application=brenmo_tr&action=open&attr=0&token=" + tokens[0]),
        200);
    // The next day brings new tokens; a month later the ones never used are gone.
    running.SetNow(SeasonTime(12, 24));
    EXPECT_EQ(Status(client, registerTarget), 200);
    // On 23 January the tokens of 23 December are 31 days old, past the 30 allowed, while the one
    // of 24 December is exactly 30 and stays. Five were handed out and the two unused old ones go,
    // which leaves three.
    running.SetNow(SeasonTime(1, 23));
    EXPECT_EQ(Status(client, registerTarget), 200);
    // The used one, the one a day younger than the limit, and today's.
    EXPECT_EQ(running.server->Store().TokenCount(), 3);
    EXPECT_EQ(
        Status(client, "/attribution?application=brenmo_tr&action=level&attr=1&token=" + tokens[0]),
        200);
    // The second token was never used, so it is gone and its action is refused.
    EXPECT_EQ(
        Status(client, "/attribution?application=brenmo_tr&action=level&attr=1&token=" + tokens[1]),
        403);
}

TEST(ServerExposureTest, HealthAnswersForTheDatabase) {
    if (const std::string why = MissingStore(StoreKind::Postgres); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The test owns this database through a pointer so that it can end it while the server is
    // still running.
    auto database = std::make_unique<TemporaryPostgres>();
    const std::string connection = database->NewDatabase();
    RunningServer running(
        StoreKind::Sqlite, [&](ServerConfig& config) { config.postgres = connection; },
        SeasonTime(12, 23));
    httplib::Client client = running.Client();
    EXPECT_EQ(Status(client, "/healthz"), 200);
    // From here the server has lost its database. The next health request must notice that itself,
    // as nothing else has touched the store in between.
    database.reset();
    const auto res = client.Get("/healthz");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(JsonNode::Parse(res->body)["status"].Value(), "database unavailable");
}

TEST(ServerExposureTest, TheSqliteStoreIsTheServicesAlone) {
    TempFolder folder;
    ServerConfig config;
    config.seasonDir = std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." / "assets" / "weekly";
    // The folder does not exist yet, so its mode is the one the store gives it on creation.
    config.dataDir = folder / "state";
    {
        const auto store = AttributionStore::Open(config);
        store->AddToken(std::string(32, 'a'), "brenmo_tr", 0);
    }
    EXPECT_EQ(Mode(folder / "state"), 0750);
    // 0027 covers writing by the group and any access by others: 0640 leaves 0, while 0666 would
    // leave 0026.
    EXPECT_EQ(Mode(config.DatabasePath()) & 0027, 0) << std::oct << Mode(config.DatabasePath());
    // A store left open to everyone by an older server is closed to them at the next start.
    chmod(config.DatabasePath().c_str(), 0666);
    // The returned store is dropped at once; opening it is enough to reset the mode.
    AttributionStore::Open(config);
    EXPECT_EQ(Mode(config.DatabasePath()), 0640);
}

TEST(ServerExposureTest, AConfigurationWithAPasswordThatAnyoneMayChangeIsRefused) {
    TempFolder folder;
    const std::filesystem::path file = folder / "config.json";
    struct Case {
        std::string postgres;
        int mode;
        bool loads;
    };
    // What counts is a password in the text together with write permission for others: 0646 is
    // refused although the group may only read, and 0666 loads when there is no password.
    for (const Case& c : std::vector<Case>{
             {"host=db dbname=tilecross password=s3cret", 0666, false},
             {"postgresql://tilecross:s3cret@db/tilecross", 0646, false},
             {"host=db dbname=tilecross password=s3cret", 0640, true},
             // No password in it (libpq's passfile or PGPASSWORD holds it).
             {"host=db dbname=tilecross", 0666, true},
             {"postgresql://tilecross@db/tilecross", 0666, true},
         }) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the mode changes and LoadFile reads it.
        std::ofstream(file) << "{\"postgres\": \"" << c.postgres << "\"}";
        // chmod sets the exact mode, whatever the umask took away at creation. The owner keeps
        // write permission in every case, so the next turn can overwrite the file.
        chmod(file.c_str(), static_cast<mode_t>(c.mode));
        ServerConfig config;
        if (c.loads) {
            EXPECT_NO_THROW(config.LoadFile(file)) << c.postgres;
        } else {
            EXPECT_THROW(config.LoadFile(file), std::runtime_error) << c.postgres;
        }
    }
}

TEST(ServerExposureTest, TheExampleConfigurationTrustsOnlyALocalProxy) {
    ServerConfig config;
    // This loads the file from the source tree, so an edit to the example that drops the local
    // proxy, widens the list to these addresses or turns off a token limit fails here.
    config.LoadFile(std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." / "server" /
                    "config.example.json");
    EXPECT_TRUE(config.IsTrustedProxy("127.0.0.1"));
    EXPECT_FALSE(config.IsTrustedProxy("203.0.113.7"));
    EXPECT_FALSE(config.IsTrustedProxy("10.0.0.1"));
    EXPECT_GT(config.tokensPerAddressPerDay, 0);
    EXPECT_GT(config.tokenRetentionDays, 0);
}
