/*
 * Chooses the database for the attribution records from the configuration, so callers hold only
 * the abstract store.
 */
#include "server/AttributionStore.h"

#include <filesystem>

#include "platform/Log.h"
#include "server/PostgresAttributionStore.h"
#include "server/ServerConfig.h"
#include "server/SqliteAttributionStore.h"

std::unique_ptr<AttributionStore> AttributionStore::Open(const ServerConfig& config) {
    if (!config.postgres.empty()) {
        return std::make_unique<PostgresAttributionStore>(config.postgres, config.threads);
    }
    const std::filesystem::path file = config.DatabasePath();
    // SQLite creates a missing file but not its folder; a bare file name has no parent and skips
    // this.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    auto store = std::make_unique<SqliteAttributionStore>(file);
    Log::Info("attribution store: SQLite " + file.string());
    return store;
}
