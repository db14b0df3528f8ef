#pragma once

#include <filesystem>
#include <memory>
#include <string>

// The settings store: integers, floats and strings by key in one SQLite file.
// Every write is durable when the call returns: the database runs in
// WAL mode with synchronous=FULL, so each write's commit fsyncs the write-ahead log (in
// DELETE-journal mode only synchronous=EXTRA would also make the commit's journal deletion
// durable, at several fsyncs per write; WAL needs one).
//
// Nothing from the file can crash the game: a file that is not a sound database is kept
// aside (FileIO::KeepAside) and replaced by a copy of its backup, else by a fresh store,
// with one error line naming the file. The backup ("settings.sqlite.bak") is a copy of the
// store made each time it opens sound and when it closes sound. A file that cannot be opened for
// want of permission is no damage: it is left alone, and the store lives in memory for the session,
// as does one that cannot be made at all. A write that fails (disk full, read-only folder) is
// logged as an error and dropped; no call throws. Each call is safe from any thread; several
// processes may share the file.
class Settings {
public:
    // The name of the store's file in the data folder.
    static constexpr const char* FileName = "settings.sqlite";

    // Opens (or creates) the store in `file`; its folder is created when missing.
    explicit Settings(std::filesystem::path file);
    ~Settings();
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The integer under `key`, or `defaultValue` when the key is absent or holds another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // The float under `key`, or `defaultValue` when the key is absent or holds another type.
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    // The string under `key`, or `defaultValue` when the key is absent or holds another type.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    // True when `key` holds a value of any type.
    bool HasKey(const std::string& key) const;
    // Removes `key` (nothing happens when it is absent).
    void DeleteKey(const std::string& key);
    // Removes every key.
    void DeleteAll();

    // The file the store was asked to use.
    const std::filesystem::path& File() const;
    // False when the store could not be made on disk and lives in memory for this session.
    bool IsPersistent() const;
    // True when the file was damaged and the store is a copy of its backup.
    bool RestoredFromBackup() const;
    // True when what the file holds could not be read at opening (a full disk, a missing
    // permission, damage without a usable backup): the store is empty though the player may
    // have made choices before.
    bool Unreadable() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
