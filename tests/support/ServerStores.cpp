/*
 * Turns a StoreKind into a test name, a skip reason or a store setting; PostgreSQL databases come
 * from one server that is started on first use.
 */
#include "ServerStores.h"

#include <memory>

#include "server/ServerConfig.h"

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

std::string MissingStore(StoreKind kind) {
    if (kind == StoreKind::Postgres && TemporaryPostgres::Programs().empty()) {
        return "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/postgres): the tests "
               "against it need the Debian package postgresql (scripts/setup.sh installs it)";
    }
    return {};
}

void UseStore(StoreKind kind, ServerConfig& config) {
    if (kind == StoreKind::Postgres) {
        config.postgres = SharedPostgres().NewDatabase();
    }
}

TemporaryPostgres& SharedPostgres() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<TemporaryPostgres> server = std::make_unique<TemporaryPostgres>();
    return *server;
}
