#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/AttributionStore.h"
#include "server/GroupCommit.h"

struct sqlite3;
struct sqlite3_stmt;

// The attribution records in a SQLite file. The server creates and migrates the schema
// itself (table schema_version); every statement is prepared and takes outside values only
// as bound parameters. Several servers on one machine may share the file.
//
// Writes that come in together share one transaction (see GroupCommit).
class SqliteAttributionStore final : public AttributionStore {
public:
    // Opens (creating when absent) the database file; throws std::runtime_error when it
    // cannot be opened or was written by a newer server.
    explicit SqliteAttributionStore(const std::filesystem::path& file);
    ~SqliteAttributionStore() override;

    void AddToken(const std::string& token, const std::string& application,
                  std::int64_t atMs) override;
    bool Record(const Action& action) override;
    std::int64_t PruneUnusedTokens(std::int64_t createdBeforeMs) override;
    bool Healthy() override;
    std::int64_t TokenCount() override;
    std::vector<Action> Actions() override;
    int Version() override;

private:
    void Migrate();
    void CommitBatch(std::vector<GroupCommit<sqlite3*>::Entry*>& batch);

    std::mutex mutex_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    // The two statements of every register and action, prepared once.
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    Statement insertToken_, insertAction_;
    GroupCommit<sqlite3*> writes_;
};
