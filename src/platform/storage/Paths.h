#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

// The per-app folders: persistent data, configuration (the settings store), state (the
// window's place) and a temporary cache.
// The data, configuration and state folders exist once a Paths is made; the cache folder
// too, unless it cannot be made (a file in its place, no permission): then CacheDir() is
// empty and the game goes on without a cache, with one warning line.
class Paths {
public:
    // The folders in order of precedence:
    // 1. `dataDirOverride` (the command line's --data-dir D): data, configuration and
    //    state D, cache D/cache;
    // 2. the environment variable TILECROSS_DATA_DIR=D: the same;
    // 3. $XDG_DATA_HOME/tilecross (default ~/.local/share/tilecross),
    //    $XDG_CONFIG_HOME/tilecross (default ~/.config/tilecross),
    //    $XDG_STATE_HOME/tilecross (default ~/.local/state/tilecross) and
    //    $XDG_CACHE_HOME/tilecross (default ~/.cache/tilecross).
    // Throws std::runtime_error naming the folder when the data folder cannot be found or
    // created.
    static Paths FromEnvironment(const std::optional<std::filesystem::path>& dataDirOverride);

    // Uses these folders (made absolute), creating them; throws as FromEnvironment. The
    // configuration and state live in the data folder.
    Paths(std::filesystem::path dataDir, std::filesystem::path cacheDir);
    Paths(std::filesystem::path dataDir, std::filesystem::path configDir,
          std::filesystem::path stateDir, std::filesystem::path cacheDir);

    // The persistent data folder: save files, the settings store, configuration overrides.
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // The temporary cache folder (the screenshot to share, for one); empty when there is
    // none.
    const std::filesystem::path& CacheDir() const { return cacheDir_; }
    // The configuration folder: the settings store.
    const std::filesystem::path& ConfigDir() const { return configDir_; }
    // The state folder: what is worth keeping but no loss when gone (the window's place).
    const std::filesystem::path& StateDir() const { return stateDir_; }

    // The file `name` of `dir` (ConfigDir() or StateDir()). A file of that name that the
    // game kept in the data folder before these folders were its own is moved there first,
    // with its companions (`name` followed by each suffix); one that cannot be moved (another
    // file system, no permission) is used where it is, with a warning line.
    std::filesystem::path Adopt(const std::filesystem::path& dir, const std::string& name,
                                std::initializer_list<const char*> suffixes = {}) const;

    // The application's folder name below the XDG base folders.
    static constexpr const char* AppName = "tilecross";

private:
    std::filesystem::path dataDir_;
    std::filesystem::path configDir_;
    std::filesystem::path stateDir_;
    std::filesystem::path cacheDir_;
};
