/*
 * Chooses the data, configuration, state and cache folders and creates them. FromEnvironment picks
 * the locations and hands them to a constructor, which makes each folder while initializing its
 * member. A data, configuration or state folder that cannot be made throws; a cache folder that
 * cannot be made becomes an empty path. Adopt can then move a file from the data folder to the
 * folder it now belongs in.
 */
#include "platform/storage/Paths.h"

#include "platform/system/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

fs::path HomeDir() {
    if (auto home = NonEmptyEnv("HOME")) {
        return *home;
    }
    // Services and some sandboxes run without HOME; the password database still knows it.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size to fall back on.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving the result null, so both are
    // checked. The home folder's text lies in the buffer and is copied into the returned path
    // before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    throw std::runtime_error("Paths: no home folder (HOME is not set and the user has none)");
}

// XDG base directory rule: a variable that is unset, empty or relative is ignored.
fs::path XdgBase(const char* variable, const fs::path& fallbackBelowHome) {
    if (auto value = NonEmptyEnv(variable)) {
        fs::path base(*value);
        if (base.is_absolute()) {
            return base;
        }
    }
    // The home folder is looked up only here, so a user without one can still run with every
    // variable set to an absolute path.
    return HomeDir() / fallbackBelowHome;
}

fs::path MakeFolder(fs::path folder) {
    std::error_code error;
    // Made absolute so that a later change of the working directory does not move the folder.
    folder = fs::absolute(folder, error);
    if (error) {
        throw std::runtime_error("Paths: cannot resolve folder " + folder.string() + ": " +
                                 error.message());
    }
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("Paths: cannot create folder " + folder.string() + ": " +
                                 error.message());
    }
    // An existing folder is no error to create_directories, so what counts is that a folder stands
    // there now.
    if (!fs::is_directory(folder, error)) {
        throw std::runtime_error("Paths: cannot create folder " + folder.string() +
                                 ": something else is in its place");
    }
    return folder;
}

// A cache holds nothing the game cannot do without, so a cache folder that cannot be made
// is no reason not to start.
fs::path CacheFolderOrNone(fs::path folder) {
    try {
        return MakeFolder(std::move(folder));
    } catch (const std::exception& e) {
        Log::Warning(std::string(e.what()) +
                     "; the game goes on without a cache folder (no picture is shared)");
        return {};
    }
}

}  // namespace

// The configuration and state paths copy the member, not the parameter, which has been moved from;
// the data folder's member must therefore be declared before them.
Paths::Paths(fs::path dataDir, fs::path cacheDir)
    : dataDir_(MakeFolder(std::move(dataDir))),
      configDir_(dataDir_),
      stateDir_(dataDir_),
      cacheDir_(CacheFolderOrNone(std::move(cacheDir))) {}

Paths::Paths(fs::path dataDir, fs::path configDir, fs::path stateDir, fs::path cacheDir)
    : dataDir_(MakeFolder(std::move(dataDir))),
      configDir_(MakeFolder(std::move(configDir))),
      stateDir_(MakeFolder(std::move(stateDir))),
      cacheDir_(CacheFolderOrNone(std::move(cacheDir))) {}

fs::path Paths::Adopt(const fs::path& dir, const std::string& name,
                      std::initializer_list<const char*> suffixes) const {
    const fs::path target = dir / name;
    const fs::path old = dataDir_ / name;
    std::error_code error;
    // A file already at the target wins and the old one stays untouched. With neither there, the
    // target is returned as the place for a new file.
    if (dir == dataDir_ || fs::exists(target, error) || !fs::exists(old, error)) {
        return target;
    }
    fs::rename(old, target, error);
    if (error) {
        Log::Warning("Paths: cannot move " + old.string() + " to " + target.string() + " (" +
                     error.message() + "); using it where it is");
        // Returned before the companions are touched, so the file and its suffixed neighbours stay
        // together.
        return old;
    }
    // Companions follow the main file: for suffix ".bak", the old name plus ".bak" becomes the
    // target plus ".bak". One that cannot be moved costs a warning, and the target is still
    // returned.
    for (const char* suffix : suffixes) {
        fs::path from = old;
        from += suffix;
        fs::path to = target;
        to += suffix;
        if (fs::exists(from, error)) {
            fs::rename(from, to, error);
            if (error) {
                Log::Warning("Paths: cannot move " + from.string() + " to " + to.string() + " (" +
                             error.message() + ")");
            }
        }
    }
    Log::Info("Paths: moved " + old.string() + " to " + target.string());
    return target;
}

// The argument beats TILECROSS_DATA_DIR, and either one puts everything below a single folder,
// ignoring the XDG variables. Otherwise, with HOME=/home/u and no XDG variables, data goes to
// AppName below /home/u/.local/share.
Paths Paths::FromEnvironment(const std::optional<fs::path>& dataDirOverride) {
    std::optional<fs::path> dataDir;
    if (dataDirOverride && !dataDirOverride->empty()) {
        dataDir = *dataDirOverride;
    } else if (auto fromEnv = NonEmptyEnv("TILECROSS_DATA_DIR")) {
        dataDir = fs::path(*fromEnv);
    }
    if (dataDir) {
        return Paths(*dataDir, *dataDir / "cache");
    }
    return Paths(XdgBase("XDG_DATA_HOME", fs::path(".local") / "share") / AppName,
                 XdgBase("XDG_CONFIG_HOME", ".config") / AppName,
                 XdgBase("XDG_STATE_HOME", fs::path(".local") / "state") / AppName,
                 XdgBase("XDG_CACHE_HOME", ".cache") / AppName);
}
