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
    // The assets folder: the last SetRoot, else the environment variable TILECROSS_ASSETS,
    // else the build's TILECROSS_ASSETS_DIR.
    static const std::filesystem::path& Root();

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
