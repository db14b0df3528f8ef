/*
 * Checks how Paths picks its data, cache, configuration and state folders and makes them on disk.
 * A folder from the command line comes first, then TILECROSS_DATA_DIR, then the XDG variables, and
 * last the defaults below HOME. Adopt then finds the place of a single file and moves an older
 * copy out of the data folder if needed. The last two tests show which failures stop the start and
 * which do not. The variables are set through ScopedEnv before each FromEnvironment call that
 * depends on them.
 */
#include "platform/storage/Paths.h"

#include "platform/system/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

TEST(PathsTest, OverrideGivesDataAndCacheBelowIt) {
    TempFolder temp;
    const fs::path data = temp / "some" / "data";
    // The variable names another folder on purpose, so the checks can tell which source was used.
    // That folder must not even be created.
    ScopedEnv env("TILECROSS_DATA_DIR", (temp / "from-env").string());
    const Paths paths = Paths::FromEnvironment(data);
    EXPECT_EQ(paths.DataDir(), data);
    EXPECT_EQ(paths.CacheDir(), data / "cache");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(data / "cache"));
    EXPECT_FALSE(fs::exists(temp / "from-env"));  // the command line wins
}

TEST(PathsTest, EnvironmentOverridesWithoutCommandLine) {
    TempFolder temp;
    ScopedEnv env("TILECROSS_DATA_DIR", (temp / "from-env").string());
    const Paths paths = Paths::FromEnvironment(std::nullopt);
    EXPECT_EQ(paths.DataDir(), temp / "from-env");
    EXPECT_EQ(paths.CacheDir(), temp / "from-env" / "cache");
    EXPECT_TRUE(fs::is_directory(paths.CacheDir()));
}

TEST(PathsTest, XdgFoldersWhenNotOverridden) {
    TempFolder temp;
    // Without this, a value set in the shell that runs the tests would take over and the XDG
    // variables would not be tried.
    ScopedEnv noOverride("TILECROSS_DATA_DIR", std::nullopt);
    ScopedEnv dataHome("XDG_DATA_HOME", (temp / "xdg-data").string());
    ScopedEnv cacheHome("XDG_CACHE_HOME", (temp / "xdg-cache").string());
    ScopedEnv configHome("XDG_CONFIG_HOME", (temp / "xdg-config").string());
    ScopedEnv stateHome("XDG_STATE_HOME", (temp / "xdg-state").string());
    const Paths paths = Paths::FromEnvironment(std::nullopt);
    EXPECT_EQ(paths.DataDir(), temp / "xdg-data" / "tilecross");
    EXPECT_EQ(paths.CacheDir(), temp / "xdg-cache" / "tilecross");
    EXPECT_EQ(paths.ConfigDir(), temp / "xdg-config" / "tilecross");
    EXPECT_EQ(paths.StateDir(), temp / "xdg-state" / "tilecross");
    for (const fs::path& dir :
         {paths.DataDir(), paths.CacheDir(), paths.ConfigDir(), paths.StateDir()}) {
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
}

TEST(PathsTest, AnOverriddenDataFolderHoldsTheConfigurationAndStateToo) {
    TempFolder temp;
    const Paths paths = Paths::FromEnvironment(temp / "data");
    EXPECT_EQ(paths.ConfigDir(), temp / "data");
    EXPECT_EQ(paths.StateDir(), temp / "data");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Adopt looks for it.
    std::ofstream(temp / "data" / "settings.sqlite") << "store";
    // The configuration folder is the data folder here, so the old and the new place are the same
    // file. Adopt must return it and leave it there, not move or remove it.
    EXPECT_EQ(paths.Adopt(paths.ConfigDir(), "settings.sqlite", {".bak"}),
              temp / "data" / "settings.sqlite");
    EXPECT_TRUE(fs::exists(temp / "data" / "settings.sqlite"));
}

// A store and window place of an earlier version, kept in the data folder, move to the
// configuration and state folders with their companions; a file already at the new place
// wins and the old one is left alone.
TEST(PathsTest, FilesOfTheDataFolderMoveToTheirXdgFolders) {
    TempFolder temp;
    // The arguments are data, configuration, state and cache, in that order. The folders have to
    // exist once this returns, because the streams below do not create them.
    const Paths paths(temp / "data", temp / "config", temp / "state", temp / "cache");
    auto write = [](const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(temp / "data" / "settings.sqlite", "old store");
    write(temp / "data" / "settings.sqlite.bak", "old backup");
    write(temp / "data" / "settings.sqlite-wal", "old journal");
    write(temp / "data" / "window.json", "old place");
    // With window.json in both folders, the two texts show later which file won and that neither
    // was overwritten.
    write(temp / "state" / "window.json", "new place");

    // The -shm companion is asked for but was never written. A companion that is not there is
    // passed over, and no empty file appears in its place.
    EXPECT_EQ(paths.Adopt(paths.ConfigDir(), "settings.sqlite", {".bak", "-wal", "-shm"}),
              temp / "config" / "settings.sqlite");
    EXPECT_EQ(read(temp / "config" / "settings.sqlite"), "old store");
    EXPECT_EQ(read(temp / "config" / "settings.sqlite.bak"), "old backup");
    EXPECT_EQ(read(temp / "config" / "settings.sqlite-wal"), "old journal");
    EXPECT_FALSE(fs::exists(temp / "data" / "settings.sqlite"));
    EXPECT_FALSE(fs::exists(temp / "config" / "settings.sqlite-shm"));

    EXPECT_EQ(paths.Adopt(paths.StateDir(), "window.json"), temp / "state" / "window.json");
    EXPECT_EQ(read(temp / "state" / "window.json"), "new place");
    EXPECT_EQ(read(temp / "data" / "window.json"), "old place");

    // Nothing anywhere: the new place, and nothing made.
    EXPECT_EQ(paths.Adopt(paths.StateDir(), "other.json"), temp / "state" / "other.json");
    EXPECT_FALSE(fs::exists(temp / "state" / "other.json"));
}

// Covers the ways in which a variable does not count. An empty TILECROSS_DATA_DIR is no override,
// and an XDG variable that is relative, empty or unset falls back to its default below HOME, so
// "relative/data" gives .local/share/tilecross.
TEST(PathsTest, HomeDefaultsWhenXdgIsUnsetEmptyOrRelative) {
    TempFolder temp;
    ScopedEnv noOverride("TILECROSS_DATA_DIR", "");
    ScopedEnv home("HOME", temp.path().string());
    ScopedEnv dataHome("XDG_DATA_HOME", "relative/data");
    ScopedEnv cacheHome("XDG_CACHE_HOME", "");
    ScopedEnv configHome("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv stateHome("XDG_STATE_HOME", "relative/state");
    const Paths paths = Paths::FromEnvironment(std::nullopt);
    EXPECT_EQ(paths.DataDir(), temp / ".local" / "share" / "tilecross");
    EXPECT_EQ(paths.CacheDir(), temp / ".cache" / "tilecross");
    EXPECT_EQ(paths.ConfigDir(), temp / ".config" / "tilecross");
    EXPECT_EQ(paths.StateDir(), temp / ".local" / "state" / "tilecross");
    EXPECT_TRUE(fs::is_directory(paths.DataDir()));
}

TEST(PathsTest, AFolderThatCannotBeMadeThrowsWithItsPath) {
    TempFolder temp;
    std::ofstream(temp / "file") << "a file where a folder should go";
    // The parent of this path is a regular file, so no folder can be made below it, whatever
    // rights the test runs with.
    const fs::path data = temp / "file" / "data";
    try {
        Paths::FromEnvironment(data);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message has to name the folder, so that a failed start tells the user which path to
        // look at.
        EXPECT_NE(std::string(e.what()).find(data.string()), std::string::npos) << e.what();
    }
}

// Unlike the data folder, the cache is optional: if it cannot be made, FromEnvironment warns and
// leaves CacheDir empty. Code that uses the cache must therefore check for an empty path.
TEST(PathsTest, AFileWhereTheCacheShouldBeIsNoReasonNotToStart) {
    TempFolder temp;
    const fs::path data = temp / "data";
    fs::create_directories(data);
    std::ofstream(data / "cache") << "a file where the cache folder should go";
    Log::Capture log;
    const Paths paths = Paths::FromEnvironment(data);
    EXPECT_EQ(paths.DataDir(), data);
    EXPECT_TRUE(paths.CacheDir().empty());
    EXPECT_EQ(log.Count(Log::Level::Warning, (data / "cache").string()), 1);
    EXPECT_EQ(log.Count(Log::Level::Warning, "without a cache folder"), 1);
    EXPECT_TRUE(fs::is_regular_file(data / "cache"));  // left as it was
}
