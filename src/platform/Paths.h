#pragma once

#include <filesystem>
#include <optional>

// The per-app persistent data folder and temporary cache folder.
// The data folder exists once a Paths is made; the cache folder too, unless it cannot be
// made (a file in its place, no permission): then CacheDir() is empty and the game goes on
// without a cache, with one warning line.
class Paths {
public:
    // The folders in order of precedence:
    // 1. `dataDirOverride` (the command line's --data-dir D): data D, cache D/cache;
    // 2. the environment variable TILECROSS_DATA_DIR=D: the same;
    // 3. $XDG_DATA_HOME/tilecross (default ~/.local/share/tilecross) and
    //    $XDG_CACHE_HOME/tilecross (default ~/.cache/tilecross).
    // Throws std::runtime_error naming the folder when the data folder cannot be found or
    // created.
    static Paths FromEnvironment(const std::optional<std::filesystem::path>& dataDirOverride);

    // Uses these folders (made absolute), creating them; throws as FromEnvironment.
    Paths(std::filesystem::path dataDir, std::filesystem::path cacheDir);

    // The persistent data folder: save files, the settings store, configuration overrides.
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // The temporary cache folder (the screenshot to share, for one); empty when there is
    // none.
    const std::filesystem::path& CacheDir() const { return cacheDir_; }

    // The application's folder name below the XDG base folders.
    static constexpr const char* AppName = "tilecross";

private:
    std::filesystem::path dataDir_;
    std::filesystem::path cacheDir_;
};
