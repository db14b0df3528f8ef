#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A PostgreSQL server from Debian's package (/usr/lib/postgresql/<version>/bin) on a
// temporary data folder, reachable only on a Unix socket in that folder; stopped and removed
// with the object. PostgreSQL refuses to run as root, so under root (as in CI) it runs as
// "nobody", the folder handed over to it.
class TemporaryPostgres {
public:
    // The folder of initdb and postgres of the newest installed version; empty when none is.
    static std::filesystem::path Programs();

    // Creates and starts the server; throws std::runtime_error (with the server's log) when
    // it cannot. `durable`: commits reach the disk, as in production (the benchmark); tests
    // run faster without.
    explicit TemporaryPostgres(bool durable = false);
    ~TemporaryPostgres();
    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

    // Creates an empty database of its own and returns the connection string for it.
    std::string NewDatabase();
    // The connection string for `database`.
    std::string ConnectionString(const std::string& database) const;

private:
    std::string Log() const;
    // Stops the server and removes the folder.
    void Stop();

    std::filesystem::path folder_;
    pid_t server_ = -1;
    int databases_ = 0;
};
