#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Text resources by path without extension, from the assets folder:
// "Levels/tr/1/0" reads <root>/Levels/tr/1/0.txt, else .xml, else .json.
// The root is shared process-wide: set it up and load on the main thread.
class Resources {
public:
    // Resources larger than this are refused.
    static constexpr std::size_t MaxBytes = std::size_t{4} << 20;

    // Reads resources from `root` from now on.
    static void SetRoot(std::filesystem::path root);
    // Goes back to the default root (forgets SetRoot).
    static void ResetRoot();
    // The assets folder: the last SetRoot, else DefaultRoot().
    static const std::filesystem::path& Root();

    // Where the game finds its assets unless told otherwise, and why there.
    struct Location {
        std::filesystem::path folder;
        // "TILECROSS_ASSETS", FromInstall or FromSourceTree, for the log.
        std::string from;
    };
    static constexpr const char* FromInstall = "installed";
    static constexpr const char* FromSourceTree = "source tree";
    // The one rule for every asset (levels, text tables, configuration, art): the
    // environment variable TILECROSS_ASSETS when it is set, else the installed layout next to
    // the program (<prefix>/bin/tilecross reads <prefix>/share/tilecross/assets) when that
    // folder exists, else the source tree the program was built from (TILECROSS_ASSETS_DIR),
    // for a run from the build tree.
    static Location DefaultRoot();
    // The program's own file, or empty when the system does not say.
    static std::filesystem::path ProgramFile();

    // The text of the resource (UTF-8, a leading byte-order mark removed), or nullopt when
    // there is none (silently: a missing resource is how lists of them end, as with the
    // categories). A path that is empty, absolute, or holds "..", a backslash or a control
    // character is refused with a warning line; a file over MaxBytes or one that cannot be read is
    // refused with an error line.
    static std::optional<std::string> LoadText(std::string_view path);
    // The same, except that a resource which exists but cannot be read (refused path, not a
    // regular file, too large, unreadable) is not logged: `fault` tells what is wrong with
    // it. `fault` stays empty for a resource that does not exist.
    static std::optional<std::string> LoadText(std::string_view path, std::string& fault);

    // True when LoadText would look the path up at all.
    static bool IsAcceptablePath(std::string_view path);
};
