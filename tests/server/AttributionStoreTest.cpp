/*
 * Holds the SQLite and PostgreSQL attribution stores to the same behaviour through one
 * parameterised fixture, and adds tests for the connection settings, for keeping the password out
 * of logs and errors, and for reconnecting. The tests reach a store through AttributionStore::Open
 * with a ServerConfig that says which database to use. RunSql opens a second connection to that
 * database to bring about what the store itself would not do, such as a newer schema or cut
 * connections. PostgreSQL tests are skipped with a reason where no server can be had.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Log.h"
#include "server/AttributionStore.h"
#include "server/PostgresAttributionStore.h"
#include "server/ServerConfig.h"
#include "support/ServerStores.h"
#include "support/TempFolder.h"

namespace {
// Runs `sql` on the store that `config` names, from outside the server.
void RunSql(const ServerConfig& config, const std::string& sql) {
    // A non-empty connection string means PostgreSQL; otherwise the SQLite file is used. A failed
    // check here ends only this helper, not the test that called it.
    if (!config.postgres.empty()) {
        // libpq hands back a connection object even when connecting fails, and that too must go to
        // PQfinish. So it is owned first and its status checked afterwards.
        std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(config.postgres.c_str()),
                                                      PQfinish);
        ASSERT_EQ(PQstatus(db.get()), CONNECTION_OK) << PQerrorMessage(db.get());
        std::unique_ptr<PGresult, void (*)(PGresult*)> done(PQexec(db.get(), sql.c_str()), PQclear);
        // Only a fatal error is refused, since the callers' statements differ: an INSERT reports a
        // finished command, a SELECT reports rows.
        ASSERT_NE(PQresultStatus(done.get()), PGRES_FATAL_ERROR) << PQerrorMessage(db.get());
        return;
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(config.DatabasePath().c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.get());
}

// Joins the captured lines into one text, to be searched for the password and to be printed when a
// check fails.
std::string Everything(const Log::Capture& log) {
    std::string text;
    for (const Log::Capture::Line& line : log.lines()) {
        text += line.text + "\n";
    }
    return text;
}

class AttributionStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // MissingStore gives the reason why a store cannot be used, or an empty string if it can.
        // Skipping in SetUp keeps the test body from running.
        if (const std::string why = MissingStore(GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        config.dataDir = folder / "data";
        UseStore(GetParam(), config);
    }
    TempFolder folder;
    ServerConfig config;
};
}  // namespace

TEST_P(AttributionStoreTest, ReopeningKeepsTheRecordsAndANewerSchemaIsRefused) {
    const std::string token(32, 'c');
    {
        // The store lives only in this block, so it is closed before the next Open, which then has
        // to read everything back from the database.
        const auto store = AttributionStore::Open(config);
        EXPECT_EQ(store->Version(), AttributionStore::SchemaVersion);
        store->AddToken(token, "brenmo_tr", 1000);
        EXPECT_TRUE(store->Record({token, "brenmo_tr", "level", -12, 2000}));
        // An action is recorded only for a token known under that same application. A wrong
        // application and an unknown token are both answered with false, not with an exception.
        EXPECT_FALSE(store->Record({token, "brenmo_en", "level", 1, 3000}));
        EXPECT_FALSE(store->Record({std::string(32, 'd'), "brenmo_tr", "level", 1, 3000}));
        // A token can be added once; a second time throws, even for another application.
        EXPECT_THROW(store->AddToken(token, "brenmo_en", 4000), std::runtime_error);
    }
    {
        // The schema is there already: opening again migrates nothing and loses nothing.
        const auto store = AttributionStore::Open(config);
        EXPECT_EQ(store->Version(), AttributionStore::SchemaVersion);
        // One token and one action: the three refused calls above left no rows behind.
        EXPECT_EQ(store->TokenCount(), 1);
        const auto actions = store->Actions();
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].token, token);
        EXPECT_EQ(actions[0].application, "brenmo_tr");
        EXPECT_EQ(actions[0].action, "level");
        EXPECT_EQ(actions[0].attr, -12);
        EXPECT_EQ(actions[0].atMs, 2000);
    }
    // A newer server migrated it further: this one leaves it alone.
    RunSql(config, "INSERT INTO schema_version (version) VALUES (" +
                       std::to_string(AttributionStore::SchemaVersion + 1) + ")");
    // Caught by hand rather than with EXPECT_THROW, because the message has to say that the schema
    // is the newer one.
    try {
        AttributionStore::Open(config);
        ADD_FAILURE() << "a store of a newer schema was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server's"), std::string::npos)
            << e.what();
    }
}

// The server lets only plain values through, but the store never needs that to be safe.
TEST_P(AttributionStoreTest, ValuesAreKeptAsGivenNeverRunAsSql) {
    const auto store = AttributionStore::Open(config);
    // Pasted into a statement, this would close the string and drop the table. The next two values
    // try a condition that always holds, then a backslash, a subquery and the placeholder forms of
    // PostgreSQL, SQLite and printf.
    const std::string token = "x'); DROP TABLE tokens; --";
    const std::string application = "brenmo_tr' OR '1'='1";
    const std::string action = "a\\'||(SELECT 1);\"$1 ?1 %s";
    store->AddToken(token, application, 1);
    EXPECT_TRUE(store->Record({token, application, action, 5, 2}));
    // Pasted into a WHERE clause this would match any row. Getting false shows that it was
    // compared as a plain value and matched no token.
    EXPECT_FALSE(store->Record({"' OR ''='", "' OR ''='", action, 5, 3}));
    EXPECT_EQ(store->TokenCount(), 1);
    const auto actions = store->Actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].token, token);
    EXPECT_EQ(actions[0].application, application);
    EXPECT_EQ(actions[0].action, action);
}

// Writes from many threads at once share commits; one that fails fails alone.
TEST_P(AttributionStoreTest, WritesAtOnceAreAllKeptAndAFailingOneFailsAlone) {
    const auto store = AttributionStore::Open(config);
    const std::string taken(32, 'e');
    // Added before any thread starts, so each later attempt to add it has to fail.
    store->AddToken(taken, "brenmo_tr", 0);
    std::atomic<int> refused{0}, recorded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // The number runs from 1000 to 1239 (11 * 20 + 19 = 239), so it always has four
                // digits and each token is 32 characters long and unique across the threads.
                const std::string token =
                    std::string(28, 'a') + std::to_string(1000 + t * 20 + i).substr(0, 4);
                try {
                    // Every fifth write asks for a token that is taken already.
                    store->AddToken(i % 5 == 4 ? taken : token, "brenmo_tr", i);
                } catch (const std::runtime_error&) {
                    ++refused;
                    // A refused token skips the record, so the two counters together cover each
                    // write exactly once.
                    continue;
                }
                recorded += store->Record({token, "brenmo_tr", "level", i, i});
            }
        });
    }
    for (std::thread& thread : threads) {
        // All threads must be done before the counters and the store are read.
        thread.join();
    }
    // Of i = 0 to 19, the values 4, 9, 14 and 19 ask for the taken token. That makes 4 refusals
    // and 16 records per thread, so 48 and 192 over 12 threads, and 193 tokens with the one added
    // first.
    EXPECT_EQ(refused.load(), 12 * 4);
    EXPECT_EQ(recorded.load(), 12 * 16);
    EXPECT_EQ(store->TokenCount(), 1 + 12 * 16);
    EXPECT_EQ(store->Actions().size(), 12u * 16u);
}

TEST(ServerConfigTest, APostgresConnectionIsGivenApartFromTheSqliteFile) {
    TempFolder folder;
    const auto load = [&](const std::string& json) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadFile reads the file. Each call overwrites the last one's text.
        std::ofstream(folder / "config.json") << json;
        ServerConfig config;
        config.LoadFile(folder / "config.json");
        config.Check();
        return config;
    };
    EXPECT_EQ(load("{\"postgres\": \"host=/run/pg dbname=t\"}").postgres, "host=/run/pg dbname=t");
    // An empty postgres value counts as not set, so it may stand beside a database file.
    EXPECT_EQ(load("{\"postgres\": \"\", \"database\": \"a.db\"}").DatabasePath(), "a.db");
    // A value of the wrong type, both stores named at once, and a connection URL where a file name
    // belongs. Loading or checking may be what throws.
    for (const std::string bad :
         {"{\"postgres\": 5}", "{\"postgres\": \"dbname=t\", \"database\": \"a.db\"}",
          "{\"database\": \"postgresql://db.example.org/t\"}"}) {
        EXPECT_THROW(load(bad), std::runtime_error) << bad;
    }
}

// Runs each TEST_P above once per store, with StoreName supplying the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, AttributionStoreTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreName);

TEST(PostgresAttributionStoreTest, ThePasswordOfTheConnectionStringIsNeverLogged) {
    if (const std::string why = MissingStore(StoreKind::Postgres); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string secret = "Hunter2-s3cret";
    const std::string good = SharedPostgres().NewDatabase();
    struct Case {
        std::string connection;
        // Empty when it connects; else what the error says.
        std::string error;
    };
    // The password appears in keyword form, in URL form and in two strings that libpq cannot
    // parse: a keyword without its equals sign and a quote that is never closed.
    const std::vector<Case> cases = {
        {good + " password=" + secret, ""},
        {"host=/nonexistent port=5432 dbname=x user=u connect_timeout=2 password=" + secret,
         "cannot connect"},
        {"postgresql://u:" + secret + "@/x?host=/nonexistent", "cannot connect"},
        // libpq's own message would quote the piece it could not read.
        {"host=/nonexistent password " + secret, PostgresAttributionStore::Unparsable},
        {"host=/nonexistent password='" + secret, PostgresAttributionStore::Unparsable},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        ServerConfig config;
        config.postgres = c.connection;
        std::string error;
        try {
            AttributionStore::Open(config);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.connection;
            // Where it went, without the password.
            const std::string line = "attribution store: PostgreSQL " +
                                     good.substr(0, good.find(" port=")) + " port=5432 " +
                                     good.substr(good.find("dbname=")) + " user=tilecross";
            // The expected line is cut out of the good connection string around its port and
            // database name. It must be logged exactly once.
            EXPECT_EQ(log.Count(Log::Level::Info, line), 1) << Everything(log);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.connection << ": " << error;
        }
        // Checked for each case, whether it connects or fails, in the error as well as in the
        // whole log.
        EXPECT_EQ(error.find(secret), std::string::npos) << error;
        EXPECT_EQ(Everything(log).find(secret), std::string::npos) << Everything(log);
    }
    // Masking ends, whatever the password.
    EXPECT_EQ(PostgresAttributionStore::Redacted("host=/x password=*", "a*b*"), "a***b***");
    // Without a password in the connection there is nothing to mask and the text is unchanged. In
    // the line above, the mask itself contains the password, a single asterisk, so the search has
    // to continue after each mask it puts in.
    EXPECT_EQ(PostgresAttributionStore::Redacted("dbname=x", "a*b"), "a*b");
}

TEST(PostgresAttributionStoreTest, AConnectionTheDatabaseDropsIsReplaced) {
    if (const std::string why = MissingStore(StoreKind::Postgres); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ServerConfig config;
    config.postgres = SharedPostgres().NewDatabase();
    // The test allows for one failed request before it expects success, so the store is set up for
    // a single thread.
    config.threads = 1;
    const auto store = AttributionStore::Open(config);
    store->AddToken(std::string(32, 'e'), "brenmo_tr", 0);
    // As when the database restarts: every connection of the store is cut.
    RunSql(config,
           "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
           "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // The request that finds its connection cut fails; the next one connects again.
    try {
        // Whether this call throws does not matter, so its result and its error are dropped. It is
        // there to run into the cut connection; only the calls after it must succeed.
        store->TokenCount();
    } catch (const std::runtime_error&) {
    }
    // The token added before the cut is still counted, and the write below shows that the new
    // connection takes changes too.
    EXPECT_EQ(store->TokenCount(), 1);
    EXPECT_TRUE(store->Record({std::string(32, 'e'), "brenmo_tr", "open", 0, 1}));
}
