/*
 * Checks how Paths::FromEnvironment chooses the data and cache folders and creates them. A path
 * passed in comes first, then TILECROSS_DATA_DIR, then the XDG variables, then the defaults below
 * HOME. The tests work below a TempFolder because the call really makes folders. A data folder
 * that cannot be made ends in an exception, a cache folder that cannot be made in a warning and an
 * empty path.
 */
#include "platform/Paths.h"

#include "../support/ScopedEnv.h"
#include "../support/TempFolder.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(PathsTest, OverrideGivesDataAndCacheBelowIt) {
    TempFolder temp;
    // Neither level exists yet, so the call has to create the parents as well.
    const fs::path data = temp / "some" / "data";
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
    // An override inherited from the shell that runs the tests would win over the XDG variables,
    // so it is taken out first.
    ScopedEnv noOverride("TILECROSS_DATA_DIR", std::nullopt);
    ScopedEnv dataHome("XDG_DATA_HOME", (temp / "xdg-data").string());
    ScopedEnv cacheHome("XDG_CACHE_HOME", (temp / "xdg-cache").string());
    const Paths paths = Paths::FromEnvironment(std::nullopt);
    // XDG folders are shared by many programs, hence the added "tilecross". An override is used
    // exactly as given.
    EXPECT_EQ(paths.DataDir(), temp / "xdg-data" / "tilecross");
    EXPECT_EQ(paths.CacheDir(), temp / "xdg-cache" / "tilecross");
    EXPECT_TRUE(fs::is_directory(paths.DataDir()));
    EXPECT_TRUE(fs::is_directory(paths.CacheDir()));
}

TEST(PathsTest, HomeDefaultsWhenXdgIsUnsetEmptyOrRelative) {
    TempFolder temp;
    // An empty override counts as none.
    ScopedEnv noOverride("TILECROSS_DATA_DIR", "");
    ScopedEnv home("HOME", temp.path().string());
    // The XDG rules have relative paths ignored; otherwise the folder would depend on the working
    // directory.
    ScopedEnv dataHome("XDG_DATA_HOME", "relative/data");
    ScopedEnv cacheHome("XDG_CACHE_HOME", "");
    const Paths paths = Paths::FromEnvironment(std::nullopt);
    EXPECT_EQ(paths.DataDir(), temp / ".local" / "share" / "tilecross");
    EXPECT_EQ(paths.CacheDir(), temp / ".cache" / "tilecross");
    EXPECT_TRUE(fs::is_directory(paths.DataDir()));
}

TEST(PathsTest, AFolderThatCannotBeMadeThrowsWithItsPath) {
    TempFolder temp;
    std::ofstream(temp / "file") << "a file where a folder should go";
    // A regular file cannot have children, so this fails for root too, which a folder without
    // write permission would not.
    const fs::path data = temp / "file" / "data";
    try {
        Paths::FromEnvironment(data);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(data.string()), std::string::npos) << e.what();
    }
}

TEST(PathsTest, AFileWhereTheCacheShouldBeIsNoReasonNotToStart) {
    TempFolder temp;
    const fs::path data = temp / "data";
    fs::create_directories(data);
    std::ofstream(data / "cache") << "a file where the cache folder should go";
    Log::Capture log;
    const Paths paths = Paths::FromEnvironment(data);
    EXPECT_EQ(paths.DataDir(), data);
    // The empty path is how a caller learns that there is no cache.
    EXPECT_TRUE(paths.CacheDir().empty());
    EXPECT_EQ(log.Count(Log::Level::Warning, (data / "cache").string()), 1);
    EXPECT_EQ(log.Count(Log::Level::Warning, "without a cache folder"), 1);
    EXPECT_TRUE(fs::is_regular_file(data / "cache"));  // left as it was
}
