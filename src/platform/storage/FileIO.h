#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file read, write and existence test for the data and cache folders, written so that
// a crash or power loss at any moment leaves a complete file (design "Data safety").
class FileIO {
public:
    // Files larger than this are not read by ReadAll(path): nothing from outside may make
    // the game allocate without bound.
    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

    // The whole content, or nullopt when the file is missing (silently) or (with a warning
    // line) is not a regular file, cannot be read or is larger than DefaultMaxBytes.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);
    // The same with another size limit.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file,
                                              std::size_t maxBytes);
    // True when something exists at the path (false also when it cannot be checked).
    static bool Exists(const std::filesystem::path& file);

    // Replaces `file` with `content`: writes file + ".tmp", flushes and fsyncs it, with
    // `keepBackup` makes the current `file` (if any) the new file + ".bak", renames the
    // temporary file over `file` and fsyncs the folder. At every moment `file` holds either
    // the old or the new complete content. A leftover file at one of these names is
    // replaced; a folder (or anything else that is not a file) there is renamed aside with
    // KeepAside and a warning line, never removed. A backup that cannot be made is a warning
    // line: the new content is still written. Throws std::runtime_error naming the path and
    // the system's error text; `file` is then unchanged.
    static void WriteAtomic(const std::filesystem::path& file, std::string_view content,
                            bool keepBackup);

    // Writes an output that the user named (on the command line, in a script): a new name
    // or a regular file gets WriteAtomic, through a link to one the file it points at (the
    // link stays). Anything else there (a device, a fifo, a socket, a folder, a link to one
    // or to nothing) is never replaced nor written: throws std::runtime_error naming it.
    static void WriteOutput(const std::filesystem::path& file, std::string_view content);

    // Renames an unreadable file to file + ".broken-<UTC yyyymmddThhmmss>" (adding "-1",
    // "-2", … when that name is taken; an existing file is never replaced) and returns the
    // new path. Throws std::runtime_error when the file cannot be renamed.
    static std::filesystem::path KeepAside(const std::filesystem::path& file);
    // Keeps a copy of `file` under the name KeepAside would give it, leaving `file` where it
    // is: a hard link where the file system has them, else a synced copy. Returns the new
    // path; throws std::runtime_error when no copy can be made.
    static std::filesystem::path KeepCopyAside(const std::filesystem::path& file);

    // The names WriteAtomic uses beside `file`.
    static std::filesystem::path TempPathOf(const std::filesystem::path& file);
    static std::filesystem::path BackupPathOf(const std::filesystem::path& file);
};
