#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ServerConfig;

// The attribution records: the tokens handed out and the actions recorded against them.
// Implementations create and migrate their schema themselves, take outside values only as
// bound parameters and are safe to use from the server's worker threads.
class AttributionStore {
public:
    // One recorded action.
    struct Action {
        std::string token, application, action;
        int attr = 0;
        std::int64_t atMs = 0;
    };

    // The schema this build writes; an older one is migrated at opening.
    static constexpr int SchemaVersion = 2;

    // The store that `config` names: PostgreSQL when it has a connection string, else the
    // SQLite file (its folder created when missing). Throws std::runtime_error when it cannot
    // be opened or was written by a newer server.
    static std::unique_ptr<AttributionStore> Open(const ServerConfig& config);

    AttributionStore() = default;
    virtual ~AttributionStore() = default;
    AttributionStore(const AttributionStore&) = delete;
    AttributionStore& operator=(const AttributionStore&) = delete;

    // Files a new token for `application`.
    virtual void AddToken(const std::string& token, const std::string& application,
                          std::int64_t atMs) = 0;
    // Records an action; false (and nothing written) when `token` was not handed out for
    // `application`.
    virtual bool Record(const Action& action) = 0;

    // Removes the tokens handed out before `createdBeforeMs` that never recorded an action;
    // returns how many.
    virtual std::int64_t PruneUnusedTokens(std::int64_t createdBeforeMs) = 0;
    // Whether the database answers a query now.
    virtual bool Healthy() = 0;

    virtual std::int64_t TokenCount() = 0;
    // Every action recorded, oldest first.
    virtual std::vector<Action> Actions() = 0;
    // The schema version the store holds.
    virtual int Version() = 0;
};
