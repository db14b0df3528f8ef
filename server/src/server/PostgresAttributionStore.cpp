/*
 * Keeps the attribution records in PostgreSQL through a small pool of connections that the worker
 * threads share. Each operation passes a lambda to With, which takes a connection from the pool,
 * runs the lambda's SQL through Run and gives the connection back, also when the lambda throws.
 * The constructor opens the first connection and migrates the schema, so a store that exists has
 * the tables its statements need. The mutex guards the idle list and the count of open
 * connections, not the queries themselves.
 */
#include "server/PostgresAttributionStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/system/Log.h"

namespace {
using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The lock's key is any number of this server's own.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7316044502218190337)";

// The steps from each version to the next; step i turns version i into version i + 1.
constexpr const char* kMigrations[][3] = {
    {"CREATE TABLE tokens (token TEXT PRIMARY KEY, application TEXT NOT NULL, "
     "created_ms BIGINT NOT NULL)",
     "CREATE TABLE actions (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
     "token TEXT NOT NULL REFERENCES tokens(token), application TEXT NOT NULL, "
     "action TEXT NOT NULL, attr INTEGER NOT NULL, at_ms BIGINT NOT NULL)",
     "CREATE INDEX actions_by_token ON actions(token)"},
    {"CREATE INDEX tokens_by_created ON tokens(created_ms)", nullptr, nullptr},
};
// Migrate indexes this table with every version below SchemaVersion, so raising that constant
// needs a new step here.
static_assert(std::size(kMigrations) == AttributionStore::SchemaVersion);

// libpq ends its messages with a newline, which is cut off so that the text fits into a log line
// or an exception.
std::string Message(PGconn* db) {
    std::string text = PQerrorMessage(db);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Runs `sql` with `values` as its parameters $1, $2, ... (text, or SQL NULL for none) and
// returns the result; throws when the statement fails.
template <std::size_t N>
Result Run(PGconn* db, const char* sql, const std::array<const std::string*, N>& values) {
    // The pointers borrow from the strings in `values`, which must live until PQexecParams
    // returns. It accepts a single command per call, which is why the migration steps are separate
    // strings.
    std::array<const char*, N> texts{};
    for (std::size_t i = 0; i < N; ++i) {
        texts[i] = values[i] ? values[i]->c_str() : nullptr;
    }
    Result result(
        PQexecParams(db, sql, static_cast<int>(N), nullptr, texts.data(), nullptr, nullptr, 0),
        PQclear);
    // libpq returns a null result when it cannot even make one, for instance out of memory; that
    // is treated as a failed statement.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(std::string("attribution database: \"") + sql +
                                 "\" failed: " + Message(db));
    }
    return result;
}

Result Run(PGconn* db, const char* sql) {
    return Run<0>(db, sql, {});
}

// Values arrive as text. SQL NULL reads as an empty string, on which stoll throws, so queries must
// not yield NULL here.
std::int64_t Number(const PGresult* result, int row, int column) {
    return std::stoll(PQgetvalue(result, row, column));
}

// Takes the length from libpq instead of searching for the end of the text.
std::string Text(const PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

// Each migration adds a row, so the highest one is the current version. COALESCE turns the NULL of
// an empty table into 0, the version before the first step.
int ReadVersion(PGconn* db) {
    const Result read = Run(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return static_cast<int>(Number(read.get(), 0, 0));
}
}  // namespace

PostgresAttributionStore::PostgresAttributionStore(std::string connection, int maxConnections)
    : connection_(std::move(connection)), maxConnections_(std::max(maxConnections, 1)) {
    // Connecting here makes a wrong connection string or an unreachable database fail at the start
    // instead of at the first request.
    Connection first = Connect();
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    Log::Info("attribution store: PostgreSQL host=" + text(PQhost(first.get())) +
              " port=" + text(PQport(first.get())) + " dbname=" + text(PQdb(first.get())) +
              " user=" + text(PQuser(first.get())));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // This connection did not come from Take, so it is counted by hand. That must happen
        // before Give, which lowers the count again if the connection turns out to be broken.
        ++open_;
    }
    Give(std::move(first));
    Migrate();
}

PostgresAttributionStore::~PostgresAttributionStore() = default;

std::string PostgresAttributionStore::Redacted(const std::string& connection,
                                               const std::string& text) {
    // A bare database name is a connection string too, one that libpq does not parse as such.
    const bool bare =
        connection.find('=') == std::string::npos && connection.find("://") == std::string::npos;
    // A bare name holds no password, so there is nothing to mask.
    if (bare) {
        return text;
    }
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    PQfreemem(error);
    if (options == nullptr) {
        // Without the parsed options the password cannot be located in the text, so none of the
        // text is passed on.
        return Unparsable;
    }
    std::string out = text;
    for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        // An empty password must be skipped: searching for an empty string matches at every
        // position.
        if (o->val == nullptr || *o->val == '\0' || std::string(o->keyword) != "password") {
            continue;
        }
        const std::string secret = o->val;
        const std::string mask = "***";
        // The search goes on behind the mask just written. From the same position, a password of
        // "*" would find itself in its own mask without end.
        for (std::size_t at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + mask.size())) {
            out.replace(at, secret.size(), mask);
        }
    }
    PQconninfoFree(options);
    return out;
}

PostgresAttributionStore::Connection PostgresAttributionStore::Connect() {
    // The connection string's own settings override these defaults.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"10", "tilecross-server", connection_.c_str(), nullptr};
    // The 1 lets libpq expand `dbname` as a whole connection string. It stands last in the list
    // because later settings win over earlier ones.
    Connection db(PQconnectdbParams(keywords, values, 1), PQfinish);
    if (!db) {
        throw std::runtime_error("attribution database: out of memory for a connection");
    }
    // libpq returns an object even when connecting failed, and its message must be read before
    // `db` closes it.
    if (PQstatus(db.get()) != CONNECTION_OK) {
        throw std::runtime_error("attribution database: cannot connect: " +
                                 Redacted(connection_, Message(db.get())));
    }
    // Tokens and actions are ASCII, but the server reads every answer as UTF-8.
    PQsetClientEncoding(db.get(), "UTF8");
    // The database's notices go to the server's log, not straight to stderr.
    PQsetNoticeProcessor(
        db.get(),
        [](void*, const char* message) {
            std::string text = message;
            while (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            Log::Info("PostgreSQL: " + text);
        },
        nullptr);
    return db;
}

PostgresAttributionStore::Connection PostgresAttributionStore::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    // `open_` counts the idle connections and those in use. A caller waits only when none is idle
    // and the limit is reached.
    idleChanged_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        Connection db = std::move(idle_.back());
        idle_.pop_back();
        return db;
    }
    // The place is reserved before the lock is let go, so that others cannot exceed the limit
    // while this thread connects. Connecting can take seconds and must not hold up the rest of the
    // pool.
    ++open_;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        lock.lock();
        // Gives the reserved place back and wakes a waiter, which may now try to connect itself;
        // otherwise each failure would shrink the pool for good.
        --open_;
        idleChanged_.notify_one();
        throw;
    }
}

void PostgresAttributionStore::Give(Connection connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A connection that broke (the database restarted, the network went) or was left inside a
    // transaction is not handed out again; the next request opens a fresh one.
    if (PQstatus(connection.get()) == CONNECTION_OK &&
        PQtransactionStatus(connection.get()) == PQTRANS_IDLE) {
        idle_.push_back(std::move(connection));
    } else {
        // The connection is closed when the parameter is destroyed. Its place becomes free, so a
        // waiter is woken in this case too.
        --open_;
    }
    idleChanged_.notify_one();
}

template <class Use>
auto PostgresAttributionStore::With(Use use) {
    // The result is kept in a variable while the connection goes back, so `use` has to return a
    // value; lambdas with nothing to report return 0.
    Connection db = Take();
    try {
        auto result = use(db.get());
        Give(std::move(db));
        return result;
    } catch (...) {
        // A failed statement alone does not cost the connection: Give looks at its state and keeps
        // it if it is still usable.
        Give(std::move(db));
        throw;
    }
}

void PostgresAttributionStore::Migrate() {
    With([](PGconn* db) {
        // Tables, indexes and version rows are written in one transaction, so a step that fails
        // leaves the schema as it was. The lock below is also held until this transaction ends.
        Run(db, "BEGIN");
        try {
            // Servers that start together migrate one after the other; the later ones find the
            // schema up to date.
            Run(db, kMigrationLock);
            // Looked up rather than CREATE ... IF NOT EXISTS, which sends a notice every start.
            const Result found = Run(db, "SELECT to_regclass('schema_version') IS NULL");
            if (std::string(PQgetvalue(found.get(), 0, 0)) == "t") {
                Run(db, "CREATE TABLE schema_version (version INTEGER NOT NULL)");
            }
            // Read only after the lock is held, or two servers could both see the old version and
            // run the same steps.
            int version = ReadVersion(db);
            if (version > SchemaVersion) {
                throw std::runtime_error("attribution database has schema version " +
                                         std::to_string(version) + ", newer than this server's " +
                                         std::to_string(SchemaVersion));
            }
            // A new database starts at 0 and runs both steps; one at version 1 runs only the step
            // that creates `tokens_by_created` and then files a row with 2. Unused places in a
            // step are null and skipped.
            for (; version < SchemaVersion; ++version) {
                for (const char* sql : kMigrations[version]) {
                    if (sql) {
                        Run(db, sql);
                    }
                }
                const std::string next = std::to_string(version + 1);
                Run<1>(db, "INSERT INTO schema_version (version) VALUES ($1::integer)", {&next});
            }
            Run(db, "COMMIT");
        } catch (...) {
            // The rollback's own result is ignored so that the first error is the one reported. It
            // also takes the connection out of the transaction, without which Give would drop it.
            PQclear(PQexec(db, "ROLLBACK"));
            throw;
        }
        return 0;
    });
}

// Each write is a transaction of its own: PostgreSQL commits those that come together with
// one sync of its log.
void PostgresAttributionStore::AddToken(const std::string& token, const std::string& application,
                                        std::int64_t atMs) {
    const std::string at = std::to_string(atMs);
    With([&](PGconn* db) {
        Run<3>(db,
               "INSERT INTO tokens (token, application, created_ms) "
               "VALUES ($1::text, $2::text, $3::bigint)",
               {&token, &application, &at});
        return 0;
    });
}

bool PostgresAttributionStore::Record(const Action& action) {
    const std::string attr = std::to_string(action.attr);
    const std::string at = std::to_string(action.atMs);
    return With([&](PGconn* db) {
        // Written only when the token was handed out for this application, in one statement so
        // that no other request can come between the check and the write.
        const Result insert =
            Run<5>(db,
                   "INSERT INTO actions (token, application, action, attr, at_ms) "
                   "SELECT token, application, $3::text, $4::integer, $5::bigint FROM tokens "
                   "WHERE token = $1::text AND application = $2::text",
                   {&action.token, &action.application, &action.action, &attr, &at});
        // The token is the primary key, so the SELECT yields one row or none: "1" means written,
        // "0" that the token is unknown or belongs to another application.
        return std::string(PQcmdTuples(insert.get())) == "1";
    });
}

std::int64_t PostgresAttributionStore::TokenCount() {
    return With([](PGconn* db) {
        const Result count = Run(db, "SELECT COUNT(*) FROM tokens");
        return Number(count.get(), 0, 0);
    });
}

std::vector<AttributionStore::Action> PostgresAttributionStore::Actions() {
    return With([](PGconn* db) {
        // The identity column grows with each insert, so ordering by it gives the order of
        // recording even where `at_ms` is equal.
        const Result rows =
            Run(db, "SELECT token, application, action, attr, at_ms FROM actions ORDER BY id");
        std::vector<Action> actions;
        for (int row = 0; row < PQntuples(rows.get()); ++row) {
            Action a;
            a.token = Text(rows.get(), row, 0);
            a.application = Text(rows.get(), row, 1);
            a.action = Text(rows.get(), row, 2);
            a.attr = static_cast<int>(Number(rows.get(), row, 3));
            a.atMs = Number(rows.get(), row, 4);
            actions.push_back(std::move(a));
        }
        return actions;
    });
}

int PostgresAttributionStore::Version() {
    return With([](PGconn* db) { return ReadVersion(db); });
}

std::int64_t PostgresAttributionStore::PruneUnusedTokens(std::int64_t createdBeforeMs) {
    const std::string before = std::to_string(createdBeforeMs);
    return With([&](PGconn* db) {
        // A token created exactly at the limit stays. Tokens with actions must stay as well,
        // because the actions refer to them by foreign key.
        const Result prune =
            Run<1>(db,
                   "DELETE FROM tokens WHERE created_ms < $1::bigint AND NOT EXISTS "
                   "(SELECT 1 FROM actions WHERE actions.token = tokens.token)",
                   {&before});
        return std::stoll(PQcmdTuples(prune.get()));
    });
}

bool PostgresAttributionStore::Healthy() {
    try {
        // The check uses the pool like any request, so it waits when every connection is taken. If
        // it meets a broken connection it reports false and Give drops that connection, so a later
        // check can succeed on another.
        return With([](PGconn* db) {
            Run(db, "SELECT 1");
            return true;
        });
    } catch (const std::exception& error) {
        Log::Warning(std::string("health check: ") + Redacted(connection_, error.what()));
        return false;
    }
}
