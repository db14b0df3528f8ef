#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/AttributionStore.h"

struct pg_conn;

// The attribution records in a PostgreSQL database, which several servers behind a load
// balancer may share. The server creates and migrates the schema itself (table
// schema_version, one server at a time under an advisory lock); every statement takes outside
// values only as parameters (PQexecParams). Requests share a small pool of connections; one
// that breaks is dropped and replaced on the next request.
//
// The connection string may carry a password: it never goes into a log line or an error
// message whole, only the host, port, database and user that the connection names.
class PostgresAttributionStore final : public AttributionStore {
public:
    // Connects with `connection` (a libpq connection string or URI) and migrates the schema;
    // at most `maxConnections` are open at once. Throws std::runtime_error when it cannot
    // connect or the database was written by a newer server.
    PostgresAttributionStore(std::string connection, int maxConnections);
    ~PostgresAttributionStore() override;

    void AddToken(const std::string& token, const std::string& application,
                  std::int64_t atMs) override;
    bool Record(const Action& action) override;
    std::int64_t PruneUnusedTokens(std::int64_t createdBeforeMs) override;
    bool Healthy() override;
    std::int64_t TokenCount() override;
    std::vector<Action> Actions() override;
    int Version() override;

    // `text` with every occurrence of the password that `connection` carries replaced; the
    // fixed Unparsable text when `connection` cannot be read (libpq's own message then may
    // quote a piece of it).
    static std::string Redacted(const std::string& connection, const std::string& text);
    static constexpr const char* Unparsable = "the PostgreSQL connection string cannot be parsed";

private:
    using Connection = std::unique_ptr<pg_conn, void (*)(pg_conn*)>;

    // A connection to use alone until it is handed back; opens one when none is idle and the
    // pool is not full, else waits for one.
    Connection Take();
    void Give(Connection connection);
    Connection Connect();
    // Runs `use` on a connection of the pool and hands it back, whatever `use` does.
    template <class Use>
    auto With(Use use);
    void Migrate();

    std::string connection_;
    int maxConnections_;
    std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::vector<Connection> idle_;
    int open_ = 0;
};
