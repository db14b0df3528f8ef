#include "server/AttributionStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/system/Log.h"
#include "server/PostgresAttributionStore.h"
#include "server/ServerConfig.h"
#include "server/SqliteAttributionStore.h"

std::unique_ptr<AttributionStore> AttributionStore::Open(const ServerConfig& config) {
    if (!config.postgres.empty()) {
        return std::make_unique<PostgresAttributionStore>(config.postgres, config.databaseThreads);
    }
    const std::filesystem::path file = config.DatabasePath();
    namespace fs = std::filesystem;
    // The tokens are the players' keys: the folder and the file are the service's alone
    // (and its group's, for backups), never every local user's.
    if (file.has_parent_path() && !fs::exists(file.parent_path())) {
        fs::create_directories(file.parent_path());
        fs::permissions(file.parent_path(),
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path = file.string() + suffix;
        // The database file is made here, the journal files by SQLite with the file's mode.
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (*suffix ? 0 : O_CREAT), 0640);
        if (fd < 0 && *suffix) {
            continue;
        }
        if (fd < 0) {
            throw std::runtime_error("attribution database " + path.string() + ": " +
                                     std::strerror(errno));
        }
        struct stat info {};
        if (fstat(fd, &info) == 0 && (info.st_mode & (S_IRWXO | S_IWGRP | S_IXGRP)) != 0) {
            Log::Warning("attribution database " + path.string() +
                         " was open to other users: now mode " +
                         (info.st_mode & S_IRGRP ? "640" : "600"));
            fchmod(fd, info.st_mode & 0640);
        }
        close(fd);
    }
    auto store = std::make_unique<SqliteAttributionStore>(file);
    Log::Info("attribution store: SQLite " + file.string());
    return store;
}
