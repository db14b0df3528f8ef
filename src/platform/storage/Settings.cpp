/*
 * Keeps typed values in one SQLite table and turns storage failures into log lines and default
 * results. Each getter and setter locks the mutex and passes a step to Impl::Run, which catches
 * the DbError that a failing step throws. On damage Run calls Replace, which ends with a restored
 * backup, a fresh file or a database in memory, and then runs the step again. Open prepares the
 * statements, so it must succeed before a step can run; after a failed Open there is no connection
 * and Run returns an empty result. The constructor and destructor write the backups.
 */
#include "platform/storage/Settings.h"

#include "platform/storage/Durability.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The type of a stored value, kept beside it so that values keep their type.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

struct DbClose {
    // Unlike sqlite3_close, the v2 call does not refuse a connection that still has statements; it
    // finishes closing when the last of them is finalized.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Resets a statement and drops its bindings whatever way the call leaves.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // The bindings point into the caller's strings (SQLITE_STATIC in BindText), so they must be
    // gone before those strings are. The reset also ends the read that a SELECT stopped at its
    // first row would otherwise hold open.
    ~StmtUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// An SQLite failure: its primary result code and message.
struct DbError {
    int code;
    std::string message;
};

// A read-only file system (EROFS) counts as missing permission, so a store on one is left in place
// and not treated as damaged.
bool IsPermissionErrno(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// What keeps the store from being opened for want of permission (the file itself, or a
// folder where SQLite cannot make its journal), or "" when permission is not the problem.
std::string PermissionProblem(const fs::path& file) {
    // Opened without O_CREAT, so the probe never makes the file; a missing one gives ENOENT, which
    // is no permission problem, and the folder is tested next.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    } else if (IsPermissionErrno(errno)) {
        return file.string() + ": " + std::strerror(errno);
    }
    // A bare file name such as "settings.sqlite" has no parent path, so the current folder is the
    // one to test.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && IsPermissionErrno(errno)) {
        return folder.string() + ": " + std::strerror(errno);
    }
    return {};
}

// Damage of the file itself, as opposed to a busy lock, a full disk or a missing permission.
bool IsDamage(int code) {
    // The low byte of an extended code is the primary one: 267 (SQLITE_CORRUPT_VTAB) gives 11,
    // SQLITE_CORRUPT, which is damage; 266 (SQLITE_IOERR_READ) gives 10, SQLITE_IOERR, which is
    // not.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_FORMAT || primary == SQLITE_ERROR;
}

// One row as read. Only the member that `kind` selects is filled; kind 0 matches none of the
// getters, so they return their defaults.
struct Value {
    int kind = 0;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

// IF NOT EXISTS lets new and existing files take the same path through Open. A `settings` table
// with other columns passes here and fails when the statements are prepared, with SQLITE_ERROR,
// which IsDamage therefore includes.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

}  // namespace

struct Settings::Impl {
    fs::path file;
    // True while `db` is the file on disk. It can turn false in mid-session, when Replace falls
    // back to memory.
    bool persistent = false;
    bool restoredFromBackup = false;
    // Set by the constructor alone; a replacement later in the session does not change it.
    bool unreadable = false;
    // Locked by the public methods of Settings and not by Impl's own, which call one another; a
    // std::mutex cannot be locked twice by one thread.
    mutable std::mutex mutex;
    DbPtr db;
    // Declared after `db` so that they are destroyed before it.
    StmtPtr get, put, has, erase, eraseAll;

    std::optional<DbError> Exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) {
            return std::nullopt;
        }
        // The code is read before any further call on the connection can change it. The message
        // from sqlite3_exec is SQLite's memory: it is copied here and freed below.
        DbError error{sqlite3_extended_errcode(db.get()),
                      message != nullptr ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return error;
    }

    DbError LastError() const {
        return DbError{sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get())};
    }

    // The persistent flag tells SQLite that the statement will be kept for long. `stmt` is
    // replaced only on success.
    std::optional<DbError> Prepare(StmtPtr& stmt, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK) {
            return LastError();
        }
        stmt.reset(raw);
        return std::nullopt;
    }

    // Leaves every handle null, and a null `db` is what Run tests for. Calling it on a closed
    // store does nothing.
    void Close() {
        get.reset();
        put.reset();
        has.reset();
        erase.reset();
        eraseAll.reset();
        db.reset();
    }

    // Opens the database at `path` (":memory:" for a store in memory) and checks it.
    std::optional<DbError> Open(const std::string& path) {
        Close();
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands out a handle even when opening fails, and it must be closed all the
        // same, so it is owned before the result is looked at.
        db.reset(raw);
        if (rc != SQLITE_OK) {
            // LastError copies the message, which belongs to the connection, so it has to come
            // before Close. The handle is null only when SQLite could not allocate one.
            DbError error = raw != nullptr ? LastError() : DbError{rc, sqlite3_errstr(rc)};
            Close();
            return error;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        // Waits up to 2000 ms for another process's lock before a call fails with SQLITE_BUSY.
        sqlite3_busy_timeout(db.get(), 2000);
        std::optional<DbError> error = Exec(
            "PRAGMA trusted_schema=OFF;"
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;");
        // From here each step runs only if the ones before it succeeded, so `error` holds the
        // first failure.
        if (!error) {
            error = Exec(kSchema);
        }
        if (!error) {
            error = QuickCheck();
        }
        if (!error) {
            error = Prepare(get, "SELECT kind, value FROM settings WHERE key = ?1");
        }
        // The primary key makes OR REPLACE overwrite the whole row, kind included: SetString on a
        // key that held an integer turns it into a string.
        if (!error) {
            error = Prepare(
                put, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
        }
        if (!error) {
            error = Prepare(has, "SELECT 1 FROM settings WHERE key = ?1");
        }
        if (!error) {
            error = Prepare(erase, "DELETE FROM settings WHERE key = ?1");
        }
        if (!error) {
            error = Prepare(eraseAll, "DELETE FROM settings");
        }
        // A store that is only partly prepared is never left open: either all five statements are
        // ready or `db` is null.
        if (error) {
            Close();
        }
        return error;
    }

    // Damage inside pages shows only when they are read; the store is small, so look at all.
    std::optional<DbError> QuickCheck() {
        StmtPtr check;
        if (auto error = Prepare(check, "PRAGMA quick_check(1)")) {
            return error;
        }
        // The check yields one row, "ok" or the first problem found; the argument 1 stops it after
        // one problem.
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            return LastError();
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string result = text != nullptr ? text : "";
        if (result != "ok") {
            return DbError{SQLITE_CORRUPT, "integrity check: " + result};
        }
        return std::nullopt;
    }

    // Moves the journal files of a damaged database beside its kept-aside copy, so that a
    // fresh database at the old name cannot replay them.
    void MoveCompanions(const fs::path& aside) {
        for (const char* suffix : {"-wal", "-journal"}) {
            fs::path from = file;
            from += suffix;
            fs::path to = aside;
            to += suffix;
            std::error_code error;
            // symlink_status looks at the name itself, so a link whose target is gone is moved as
            // well. The test of `to` keeps rename from overwriting a file already there.
            if (fs::exists(fs::symlink_status(from, error)) && !fs::exists(to, error)) {
                fs::rename(from, to, error);
            }
        }
        // The -shm file is only an index of the write-ahead log, which SQLite rebuilds, so it is
        // removed and not kept.
        fs::path shm = file;
        shm += "-shm";
        std::error_code ignored;
        fs::remove(shm, ignored);
    }

    fs::path BackupFile() const { return FileIO::BackupPathOf(file); }

    // Copies the store, just found sound, to its backup: the last good store when the file is
    // damaged later.
    void MakeBackup() {
        sqlite3_int64 size = 0;
        // Serializing takes the database as the connection sees it, commits still in the
        // write-ahead log included; a plain copy of the main file could lack those.
        unsigned char* bytes = sqlite3_serialize(db.get(), "main", &size, 0);
        if (bytes == nullptr) {
            Log::Warning("Settings: no backup of " + file.string() + ": " + LastError().message);
            return;
        }
        const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> owned(bytes, sqlite3_free);
        try {
            FileIO::WriteAtomic(BackupFile(),
                                std::string_view(reinterpret_cast<const char*>(bytes),
                                                 static_cast<std::size_t>(size)),
                                false);
        } catch (const std::exception& e) {
            Log::Warning(std::string("Settings: no backup: ") + e.what());
        }
    }

    // Puts a copy of the backup at `file` and opens it; false (with `fault`) when there is
    // no usable backup, the copy then removed again (the backup itself stays).
    bool RestoreBackup(std::string& fault) {
        const std::optional<std::string> bytes = FileIO::ReadAll(BackupFile());
        if (!bytes) {
            fault = "there is no backup";
            return false;
        }
        try {
            // The damaged file and its journals must have been moved away by now, as Replace does;
            // a leftover log could otherwise be applied to the copy.
            FileIO::WriteAtomic(file, *bytes, false);
        } catch (const std::exception& e) {
            fault = e.what();
            return false;
        }
        // Open runs the quick check as well, so a damaged backup is found here and not at some
        // later read.
        if (auto error = Open(file.string())) {
            fault = "the backup is unusable too (" + error->message + ")";
            std::error_code ignored;
            // The empty suffix stands for the copy itself. With all four gone, Replace can open a
            // fresh store under the same name.
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
                fs::path copy = file;
                copy += suffix;
                fs::remove(copy, ignored);
            }
            return false;
        }
        return true;
    }

    // Makes a store after `why` made the file at `file` unusable; logs exactly one error.
    void Replace(const DbError& why) {
        // Releases the file before it is examined, moved or overwritten.
        Close();
        std::string asideError;
        // Asked before IsDamage, because SQLite may report a missing permission as
        // SQLITE_CANTOPEN, which IsDamage would take for damage and have the file moved aside.
        if (const std::string denied = PermissionProblem(file); !denied.empty()) {
            // Not damage: the file is sound and stays where it is, for the next start.
            persistent = false;
            Open(":memory:");
            Log::Error("Settings: the store " + file.string() +
                       " cannot be opened for want of permission (" + denied +
                       "); it is left as it is and settings are kept in memory until the game "
                       "ends");
            return;
        }
        // A locked database (SQLITE_BUSY) or a full disk (SQLITE_FULL) skips this block: the file
        // stays untouched and the session runs in memory.
        if (FileIO::Exists(file) && IsDamage(why.code)) {
            try {
                const fs::path aside = FileIO::KeepAside(file);
                MoveCompanions(aside);
                std::string backupFault;
                if (RestoreBackup(backupFault)) {
                    persistent = true;
                    restoredFromBackup = true;
                    Log::Error("Settings: the store " + file.string() + " could not be used (" +
                               why.message + "); kept it aside as " + aside.string() +
                               " and restored the backup " + BackupFile().string());
                    return;
                }
                // The old file has been moved away, so this creates an empty database at its name.
                if (auto again = Open(file.string()); !again) {
                    persistent = true;
                    Log::Error("Settings: the store " + file.string() + " could not be used (" +
                               why.message + "); kept it aside as " + aside.string() + "; " +
                               backupFault + ", so started a fresh store");
                    return;
                } else {
                    asideError = "; kept it aside as " + aside.string() +
                                 " but a fresh store failed too (" + again->message + ")";
                }
            } catch (const std::exception& e) {
                asideError = std::string("; ") + e.what();
            }
        }
        // Reached when the failure was not damage, when there is no file, or when keeping it aside
        // or starting afresh failed.
        persistent = false;
        Open(":memory:");
        Log::Error("Settings: the store " + file.string() + " could not be used (" + why.message +
                   ")" + asideError + "; settings are kept in memory until the game ends");
    }

    // Runs one statement; damage found on the way replaces the store and runs it once more.
    template <typename Step>
    auto Run(const char* what, const std::string& key, Step step) -> decltype(step()) {
        // At most two passes: damage in the first replaces the store and repeats the step, while a
        // failure in the second is logged and dropped. The caller holds the mutex.
        for (int attempt = 0;; ++attempt) {
            if (!db) {
                // The empty result is nullopt for Read and false for the bool steps, so a lost
                // store looks like one without keys.
                return decltype(step()){};
            }
            try {
                return step();
            } catch (const DbError& error) {
                // SQLITE_ERROR counts as damage while opening but not here, where it is logged and
                // the store kept. A store in memory is not replaced either.
                if (attempt == 0 && persistent && IsDamage(error.code) &&
                    (error.code & 0xff) != SQLITE_ERROR) {
                    Replace(error);
                    continue;
                }
                Log::Error("Settings: cannot " + std::string(what) + " key '" + key + "' in " +
                           file.string() + ": " + error.message);
                return decltype(step()){};
            }
        }
    }

    // Call it straight after the SQLite call it judges, since LastError reports the connection's
    // latest error, and only inside a step given to Run, which catches what it throws.
    void Check(int rc, int expected) const {
        if (rc != expected) {
            throw LastError();
        }
    }

    void BindText(sqlite3_stmt* stmt, int index, const std::string& text) const {
        // SQLite takes the length as an int, so anything over 2147483647 bytes would not fit the
        // cast. SQLITE_TOOBIG is not damage: Run logs it and drops the write.
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw DbError{SQLITE_TOOBIG, "text of " + std::to_string(text.size()) + " bytes"};
        }
        // SQLITE_STATIC makes no copy, so `text` must stay alive and unchanged until StmtUse
        // clears the binding. The explicit length keeps NUL characters inside the text.
        Check(sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_STATIC),
              SQLITE_OK);
    }

    void BindKey(sqlite3_stmt* stmt, const std::string& key) const { BindText(stmt, 1, key); }

    std::optional<Value> Read(const std::string& key) {
        return Run("read", key, [&]() -> std::optional<Value> {
            // The statement is fetched inside the step because a second attempt runs after Replace
            // has prepared new ones.
            StmtUse use(get.get());
            BindKey(get.get(), key);
            const int rc = sqlite3_step(get.get());
            if (rc == SQLITE_DONE) {
                return std::nullopt;
            }
            Check(rc, SQLITE_ROW);
            Value value;
            value.kind = sqlite3_column_int(get.get(), 0);
            const int type = sqlite3_column_type(get.get(), 1);
            // Kind and stored type must agree: kind 1 beside a text value falls through to kind 0.
            // The getters then return their defaults, though HasKey still finds the row.
            if (value.kind == kInt && type == SQLITE_INTEGER) {
                value.integer = sqlite3_column_int64(get.get(), 1);
            } else if (value.kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                value.real = sqlite3_column_double(get.get(), 1);
            } else if (value.kind == kFloat && type == SQLITE_NULL) {
                // SQLite stores a NaN as NULL.
                value.real = std::numeric_limits<double>::quiet_NaN();
            } else if (value.kind == kString && type == SQLITE_TEXT) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(get.get(), 1));
                // The byte count is taken after the pointer and may cover embedded NULs; a null
                // pointer stands for empty text.
                value.text.assign(text != nullptr ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(get.get(), 1)));
            } else {
                value.kind = 0;  // a row that this class did not write
            }
            return value;
        });
    }

    template <typename Bind>
    void Write(const std::string& key, int kind, Bind bindValue) {
        Run("write", key, [&]() -> bool {
            StmtUse use(put.get());
            BindKey(put.get(), key);
            Check(sqlite3_bind_int(put.get(), 2, kind), SQLITE_OK);
            // Parameters 1 and 2 are the key and kind; the callback binds the value as parameter 3
            // and reports failure by throwing through Check.
            bindValue(put.get());
            Check(sqlite3_step(put.get()), SQLITE_DONE);
            return true;
        });
        NoteDataChanged();
    }

    // `which` names the member, not the statement: Run may prepare the statements anew.
    void Erase(StmtPtr Impl::*which, const std::string& key, bool bindKey) {
        Run("delete", key, [&]() -> bool {
            sqlite3_stmt* stmt = (this->*which).get();
            StmtUse use(stmt);
            if (bindKey) {
                BindKey(stmt, key);
            }
            // Deleting a key that is absent also ends with SQLITE_DONE, so it is no error.
            Check(sqlite3_step(stmt), SQLITE_DONE);
            return true;
        });
        NoteDataChanged();
    }
};

Settings::Settings(fs::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    std::error_code ignored;
    if (impl_->file.has_parent_path()) {
        fs::create_directories(impl_->file.parent_path(), ignored);
    }
    // Must be asked before Open, which creates a missing file.
    const bool existed = FileIO::Exists(impl_->file);
    if (auto error = impl_->Open(impl_->file.string())) {
        impl_->Replace(*error);
        // Also true when a fresh store on disk took the place of a damaged one, since the earlier
        // values are lost to the player either way.
        impl_->unreadable = existed && !impl_->restoredFromBackup;
    } else {
        impl_->persistent = true;
    }
    if (impl_->persistent) {
        impl_->MakeBackup();
    }
}

Settings::~Settings() {
    // Closed in good order, the store is backed up once more with the session's values;
    // after a crash the backup made at opening stays.
    if (impl_ && impl_->persistent && impl_->db) {
        const std::lock_guard lock(impl_->mutex);
        // An empty result means sound. A store damaged during the session thus does not overwrite
        // the earlier good backup.
        if (!impl_->QuickCheck()) {
            impl_->MakeBackup();
        }
    }
}
// Defaulted here, where Impl is complete. A moved-from Settings has no Impl, so it may only be
// destroyed or assigned to.
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;

int Settings::GetInt(const std::string& key, int defaultValue) const {
    const std::lock_guard lock(impl_->mutex);
    const auto value = impl_->Read(key);
    // An integer outside the range of int, such as 3000000000, gives the default and is not cut to
    // a wrong number.
    if (!value || value->kind != kInt || value->integer < std::numeric_limits<int>::min() ||
        value->integer > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value->integer);
}

void Settings::SetInt(const std::string& key, int value) {
    const std::lock_guard lock(impl_->mutex);
    impl_->Write(key, kInt, [&](sqlite3_stmt* stmt) {
        impl_->Check(sqlite3_bind_int64(stmt, 3, value), SQLITE_OK);
    });
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    const std::lock_guard lock(impl_->mutex);
    const auto value = impl_->Read(key);
    if (!value || value->kind != kFloat) {
        return defaultValue;
    }
    return static_cast<float>(value->real);
}

void Settings::SetFloat(const std::string& key, float value) {
    const std::lock_guard lock(impl_->mutex);
    impl_->Write(key, kFloat, [&](sqlite3_stmt* stmt) {
        // Every float fits a double exactly, so GetFloat's cast back returns the same value.
        impl_->Check(sqlite3_bind_double(stmt, 3, static_cast<double>(value)), SQLITE_OK);
    });
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::lock_guard lock(impl_->mutex);
    auto value = impl_->Read(key);
    if (!value || value->kind != kString) {
        return defaultValue;
    }
    // The text is a member of the optional, not a local variable, so without std::move it would be
    // copied.
    return std::move(value->text);
}

void Settings::SetString(const std::string& key, const std::string& value) {
    const std::lock_guard lock(impl_->mutex);
    impl_->Write(key, kString, [&](sqlite3_stmt* stmt) { impl_->BindText(stmt, 3, value); });
}

bool Settings::HasKey(const std::string& key) const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->Run("read", key, [&]() -> bool {
        StmtUse use(impl_->has.get());
        impl_->BindKey(impl_->has.get(), key);
        const int rc = sqlite3_step(impl_->has.get());
        if (rc == SQLITE_DONE) {
            return false;
        }
        impl_->Check(rc, SQLITE_ROW);
        return true;
    });
}

void Settings::DeleteKey(const std::string& key) {
    const std::lock_guard lock(impl_->mutex);
    impl_->Erase(&Impl::erase, key, true);
}

void Settings::DeleteAll() {
    const std::lock_guard lock(impl_->mutex);
    // The "*" only fills the key's place in a log line; with `bindKey` false nothing is bound.
    impl_->Erase(&Impl::eraseAll, "*", false);
}

const fs::path& Settings::File() const {
    return impl_->file;
}

bool Settings::IsPersistent() const {
    return impl_->persistent;
}

bool Settings::RestoredFromBackup() const {
    return impl_->restoredFromBackup;
}

bool Settings::Unreadable() const {
    return impl_->unreadable;
}
