#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// The attribution records in a SQLite file: the tokens handed out and the actions recorded
// against them. The server creates and migrates the schema itself (table schema_version);
// every statement is prepared and takes outside values only as bound parameters. Safe to use
// from the server's worker threads.
class AttributionStore {
public:
    // One recorded action.
    struct Action {
        std::string token, application, action;
        int attr = 0;
        std::int64_t atMs = 0;
    };

    // The schema this build writes; an older file is migrated at opening.
    static constexpr int SchemaVersion = 1;

    // Opens (creating when absent) the database file; throws std::runtime_error when it
    // cannot be opened or was written by a newer server.
    explicit AttributionStore(const std::filesystem::path& file);
    ~AttributionStore();
    AttributionStore(const AttributionStore&) = delete;
    AttributionStore& operator=(const AttributionStore&) = delete;

    // Files a new token for `application`.
    void AddToken(const std::string& token, const std::string& application, std::int64_t atMs);
    // Records an action; false (and nothing written) when `token` was not handed out for
    // `application`.
    bool Record(const Action& action);

    std::int64_t TokenCount();
    // Every action recorded, oldest first.
    std::vector<Action> Actions();
    int Version();

private:
    void Migrate();

    std::mutex mutex_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
};
