#include "platform/core/Resources.h"

#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

#ifndef TILECROSS_ASSETS_DIR
#define TILECROSS_ASSETS_DIR "assets"
#endif
// The installed assets seen from the installed program's folder.
#ifndef TILECROSS_INSTALLED_ASSETS
#define TILECROSS_INSTALLED_ASSETS "../share/tilecross/assets"
#endif

namespace {

struct RootState {
    std::optional<fs::path> set;  // by SetRoot
    fs::path current;
};

RootState& Roots() {
    static RootState roots;
    return roots;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    Roots().set = std::move(root);
}

void Resources::ResetRoot() {
    Roots().set.reset();
}

const fs::path& Resources::Root() {
    RootState& roots = Roots();
    // The default is looked up each time, so that the environment is read when it is used.
    roots.current = roots.set ? *roots.set : DefaultRoot().folder;
    return roots.current;
}

fs::path Resources::ProgramFile() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

Resources::Location Resources::DefaultRoot() {
    const char* fromEnv = std::getenv("TILECROSS_ASSETS");
    if (fromEnv != nullptr && *fromEnv != '\0') {
        return {fromEnv, "TILECROSS_ASSETS"};
    }
    // The program does not move while it runs: its installed assets are looked for once,
    // not on each of the thousand level files read at start.
    static const Location builtIn = [] {
        if (const fs::path program = ProgramFile(); !program.empty()) {
            const fs::path installed = program.parent_path() / TILECROSS_INSTALLED_ASSETS;
            std::error_code error;
            if (fs::is_directory(installed, error)) {
                return Location{installed.lexically_normal(), FromInstall};
            }
        }
        return Location{TILECROSS_ASSETS_DIR, FromSourceTree};
    }();
    return builtIn;
}

bool Resources::IsAcceptablePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string fault;
    std::optional<std::string> text = LoadText(path, fault);
    if (!fault.empty()) {
        Log::Write(IsAcceptablePath(path) ? Log::Level::Error : Log::Level::Warning,
                   "Resources::LoadText " + fault);
    }
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string& fault) {
    fault.clear();
    if (!IsAcceptablePath(path)) {
        fault = "refused the path \"" + Log::Escaped(path) +
                "\": it must be relative, without \"..\", backslashes or control characters";
        return std::nullopt;
    }
    for (const char* extension : {".txt", ".xml", ".json"}) {
        fs::path file = Root() / fs::path(std::string(path));
        file += extension;
        // One stat for the kind and the size: start-up reads a thousand of these files.
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) {
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            fault = file.string() + " is not a regular file";
            return std::nullopt;
        }
        if (static_cast<std::uintmax_t>(info.st_size) > MaxBytes) {
            fault = "refused " + file.string() + ": " + std::to_string(info.st_size) +
                    " bytes, over the limit of " + std::to_string(MaxBytes);
            return std::nullopt;
        }
        // Checked first so that the reason is the caller's to report, once.
        if (::access(file.c_str(), R_OK) != 0) {
            fault = "cannot read " + file.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        std::optional<std::string> text = FileIO::ReadAll(file, MaxBytes);
        if (!text) {
            fault = "cannot read " + file.string();
            return std::nullopt;
        }
        if (text->starts_with("\xEF\xBB\xBF")) {
            text->erase(0, 3);
        }
        return text;
    }
    return std::nullopt;
}
