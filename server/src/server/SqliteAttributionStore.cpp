#include "server/SqliteAttributionStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    // sqlite3_errmsg speaks of the latest call on the connection, so Fail has to run before
    // anything else uses db.
    throw std::runtime_error("attribution database: " + what + ": " + sqlite3_errmsg(db));
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // SQLite compiles only the first statement of a text, so each string passed here holds one.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        Fail(db, std::string("cannot prepare \"") + sql + "\"");
    }
    return Statement(raw, sqlite3_finalize);
}

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, const std::string& text) {
    // The length is given, so a zero byte does not cut the text short. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so `text` need not outlive the call.
    if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db, "cannot bind a value");
    }
}

void BindInt(sqlite3* db, sqlite3_stmt* statement, int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) {
        Fail(db, "cannot bind a value");
    }
}

// Runs a statement that returns no rows.
void Run(sqlite3* db, sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Fail(db, "statement failed");
    }
}

// Runs fixed SQL of the server's own (the schema, pragmas), passing over any rows it returns.
void Run(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW) {
        step = sqlite3_step(statement.get());
    }
    if (step != SQLITE_DONE) {
        Fail(db, std::string("\"") + sql + "\" failed");
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // Fetched before sqlite3_column_bytes, which then gives the length of this very text. NULL
    // becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// The steps from each version to the next; step i turns version i into version i + 1.
constexpr const char* kMigrations[][3] = {
    {"CREATE TABLE tokens (token TEXT PRIMARY KEY, application TEXT NOT NULL, "
     "created_ms INTEGER NOT NULL)",
     "CREATE TABLE actions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "token TEXT NOT NULL REFERENCES tokens(token), application TEXT NOT NULL, "
     "action TEXT NOT NULL, attr INTEGER NOT NULL, at_ms INTEGER NOT NULL)",
     "CREATE INDEX actions_by_token ON actions(token)"},
    {"CREATE INDEX tokens_by_created ON tokens(created_ms)", nullptr, nullptr},
};
// Migrate indexes the table by version up to SchemaVersion, so the two must grow together. Append
// new steps: a database already past a step never runs it again.
static_assert(std::size(kMigrations) == AttributionStore::SchemaVersion);
}  // namespace

SqliteAttributionStore::SqliteAttributionStore(const std::filesystem::path& file)
    : db_(nullptr, sqlite3_close),
      insertToken_(nullptr, sqlite3_finalize),
      insertAction_(nullptr, sqlite3_finalize),
      writes_([this](auto& batch) { CommitBatch(batch); }) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    // SQLite may give a handle even when opening fails, and it has to be closed, so db_ takes it
    // before the result is looked at.
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        throw std::runtime_error("attribution database " + file.string() + ": " +
                                 (raw ? sqlite3_errmsg(raw) : "cannot be opened"));
    }
    // Set first, so that the statements below wait up to 5000 ms for another connection's lock.
    sqlite3_busy_timeout(db_.get(), 5000);
    Run(db_.get(), "PRAGMA journal_mode=WAL");
    Run(db_.get(), "PRAGMA foreign_keys=ON");
    Migrate();
    insertToken_ = Prepare(
        db_.get(), "INSERT INTO tokens (token, application, created_ms) VALUES (?1, ?2, ?3)");
    // Written only when the token was handed out for this application, in one statement so
    // that no other request can come between the check and the write.
    insertAction_ = Prepare(db_.get(),
                            "INSERT INTO actions (token, application, action, attr, at_ms) "
                            "SELECT token, application, ?3, ?4, ?5 FROM tokens "
                            "WHERE token = ?1 AND application = ?2");
}

// The statements have to be finalized before db_ is closed: sqlite3_close refuses while one is
// left. Mind this when reordering the members.
SqliteAttributionStore::~SqliteAttributionStore() = default;

void SqliteAttributionStore::Migrate() {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = db_.get();
    // Takes the write lock before the version is read. A second process starting on the same file
    // waits here, then sees the committed version and skips the steps already done.
    Run(db, "BEGIN IMMEDIATE");
    try {
        Run(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int version = 0;
        {
            // MAX over an empty table still gives one row, holding NULL, which is read as 0: a new
            // file starts at version 0.
            Statement read = Prepare(db, "SELECT MAX(version) FROM schema_version");
            if (sqlite3_step(read.get()) == SQLITE_ROW) {
                version = sqlite3_column_int(read.get(), 0);
            }
        }
        if (version > SchemaVersion) {
            throw std::runtime_error("attribution database has schema version " +
                                     std::to_string(version) + ", newer than this server's " +
                                     std::to_string(SchemaVersion));
        }
        // A new file runs steps 0 and 1 and gets the rows 1 and 2; a file at version 1 runs step 1
        // alone. The nullptr entries only fill up the shorter step.
        for (; version < SchemaVersion; ++version) {
            for (const char* sql : kMigrations[version]) {
                if (sql) {
                    Run(db, sql);
                }
            }
            Statement mark = Prepare(db, "INSERT INTO schema_version (version) VALUES (?1)");
            BindInt(db, mark.get(), 1, version + 1);
            Run(db, mark.get());
        }
        Run(db, "COMMIT");
    } catch (...) {
        // Schema changes are part of the transaction, so a half-done migration is undone whole.
        // The result is ignored to let the first error go on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteAttributionStore::CommitBatch(std::vector<GroupCommit<sqlite3*>::Entry*>& batch) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = db_.get();
    try {
        Run(db, "BEGIN IMMEDIATE");
        for (auto* entry : batch) {
            // A write that fails alone (a statement error) leaves the others standing.
            try {
                (*entry->apply)(db);
            } catch (...) {
                // A broken constraint undoes just its own statement and leaves the transaction
                // open, so COMMIT still keeps the other entries. A failing BEGIN or COMMIT is
                // thrown for the batch as a whole.
                entry->error = std::current_exception();
            }
        }
        Run(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteAttributionStore::AddToken(const std::string& token, const std::string& application,
                                      std::int64_t atMs) {
    writes_.Write([&](sqlite3* db) {
        sqlite3_stmt* insert = insertToken_.get();
        // A statement that was stepped takes no new values until it is reset. Doing it before use
        // also covers a previous run that threw.
        sqlite3_reset(insert);
        BindText(db, insert, 1, token);
        BindText(db, insert, 2, application);
        BindInt(db, insert, 3, atMs);
        // A token that exists already breaks the primary key and throws, and CommitBatch stores
        // that in this entry.
        Run(db, insert);
    });
}

bool SqliteAttributionStore::Record(const Action& action) {
    // The closure writes to this local, so it must have run before Write returns.
    bool recorded = false;
    writes_.Write([&](sqlite3* db) {
        sqlite3_stmt* insert = insertAction_.get();
        sqlite3_reset(insert);
        BindText(db, insert, 1, action.token);
        BindText(db, insert, 2, action.application);
        BindText(db, insert, 3, action.action);
        BindInt(db, insert, 4, action.attr);
        BindInt(db, insert, 5, action.atMs);
        Run(db, insert);
        // Read before the next entry's statement changes the count. It is 0 when the token is
        // unknown or belongs to another application, and at most 1, as token is the primary key.
        recorded = sqlite3_changes(db) == 1;
    });
    return recorded;
}

std::int64_t SqliteAttributionStore::TokenCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement count = Prepare(db_.get(), "SELECT COUNT(*) FROM tokens");
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
}

std::vector<AttributionStore::Action> SqliteAttributionStore::Actions() {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement select = Prepare(
        db_.get(), "SELECT token, application, action, attr, at_ms FROM actions ORDER BY id");
    std::vector<Action> actions;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        Action a;
        a.token = ColumnText(select.get(), 0);
        a.application = ColumnText(select.get(), 1);
        a.action = ColumnText(select.get(), 2);
        a.attr = sqlite3_column_int(select.get(), 3);
        a.atMs = sqlite3_column_int64(select.get(), 4);
        actions.push_back(std::move(a));
    }
    return actions;
}

int SqliteAttributionStore::Version() {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement read = Prepare(db_.get(), "SELECT MAX(version) FROM schema_version");
    return sqlite3_step(read.get()) == SQLITE_ROW ? sqlite3_column_int(read.get(), 0) : 0;
}

std::int64_t SqliteAttributionStore::PruneUnusedTokens(std::int64_t createdBeforeMs) {
    // Deletes outside writes_, in a transaction of its own. A token created exactly at the limit
    // stays, and so does one with an action, which the foreign key would not let go anyway.
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = db_.get();
    Statement prune = Prepare(db,
                              "DELETE FROM tokens WHERE created_ms < ?1 AND NOT EXISTS "
                              "(SELECT 1 FROM actions WHERE actions.token = tokens.token)");
    BindInt(db, prune.get(), 1, createdBeforeMs);
    Run(db, prune.get());
    return sqlite3_changes(db);
}

bool SqliteAttributionStore::Healthy() {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    // Reports failure as false where Prepare would throw. COUNT gives a row even for an empty
    // table, so a row means that the database could be read.
    if (sqlite3_prepare_v2(db_.get(), "SELECT COUNT(*) FROM schema_version", -1, &raw, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    Statement read(raw, sqlite3_finalize);
    return sqlite3_step(read.get()) == SQLITE_ROW;
}
