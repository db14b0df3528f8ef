#include "platform/storage/FileIO.h"

#include "platform/storage/Durability.h"
#include "platform/system/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

[[noreturn]] void Fail(std::string_view what, const fs::path& path, int error) {
    throw std::runtime_error("FileIO: " + std::string(what) + " " + path.string() + ": " +
                             ErrnoText(error));
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// A file descriptor that is closed when it goes out of scope (the error of that close is
// ignored; callers that care call Close()).
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns 0 or the errno of close.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Returns 0 or errno.
int WriteFully(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes the renames and links in the folder of `file` durable.
void SyncFolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    Fd fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!fd.valid()) {
        Fail("cannot open folder", folder, errno);
    }
    // Some file systems cannot sync a folder; the data itself was already synced.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) {
        Fail("cannot sync folder", folder, errno);
    }
}

// Makes `path` free for a name of our own (a temporary file, a backup). A file or a link
// found there is a leftover of an earlier write, cut short, and is removed. Anything else
// (a folder, most likely) is never removed, since it may hold someone's files: it is renamed
// aside once, with a warning line, and every later write finds the name free again.
void ClearName(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            Fail("cannot check", path, errno);
        }
        return;
    }
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            Fail("cannot remove the leftover", path, errno);
        }
        return;
    }
    const fs::path aside = FileIO::KeepAside(path);
    Log::Warning("FileIO: " + path.string() + " was in the way of the game's own file (" +
                 (S_ISDIR(info.st_mode) ? "a folder" : "not a regular file") + "); kept it as " +
                 aside.string());
}

// Writes `content` to `path` (created or truncated) and fsyncs it.
void WriteAndSync(const fs::path& path, std::string_view content, mode_t mode) {
    // A fresh file, never one left behind by a crash (or a link placed at its name).
    ClearName(path);
    Fd fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (!fd.valid()) {
        Fail("cannot create", path, errno);
    }
    if (const int error = WriteFully(fd.get(), content); error != 0) {
        Fail("cannot write", path, error);
    }
    if (::fsync(fd.get()) != 0) {
        Fail("cannot sync", path, errno);
    }
    if (const int error = fd.Close(); error != 0) {
        Fail("cannot close", path, error);
    }
}

// Makes `backup` a complete copy of `file` without ever leaving `backup` missing or partial:
// a hard link (or, where links are not supported, a synced copy) under a temporary name
// that is then renamed over the old backup.
void MakeBackup(const fs::path& file, const fs::path& backup) {
    const fs::path staging = WithSuffix(backup, ".tmp");
    ClearName(staging);
    if (::link(file.c_str(), staging.c_str()) != 0) {
        const int linkError = errno;
        if (linkError != EPERM && linkError != EXDEV && linkError != EMLINK &&
            linkError != ENOTSUP && linkError != EOPNOTSUPP) {
            Fail("cannot link backup", staging, linkError);
        }
        auto old = FileIO::ReadAll(file, std::numeric_limits<std::size_t>::max());
        if (!old) {
            Fail("cannot read for backup", file, EIO);
        }
        WriteAndSync(staging, *old, 0666);
    }
    // A file at the backup's name is replaced by the rename; a folder there would refuse it.
    struct stat info {};
    if (::lstat(backup.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        ClearName(backup);
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        Fail("cannot rename backup to", backup, error);
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// Renames without ever replacing `to`: 0, or errno (EEXIST when `to` is taken).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // The file system has no RENAME_NOREPLACE: a hard link fails rather than replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
    // No links either: check, then rename (a race here only matters against ourselves).
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

fs::path FileIO::TempPathOf(const fs::path& file) {
    return WithSuffix(file, ".tmp");
}

fs::path FileIO::BackupPathOf(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

std::optional<std::string> FileIO::ReadAll(const fs::path& file) {
    return ReadAll(file, DefaultMaxBytes);
}

std::optional<std::string> FileIO::ReadAll(const fs::path& file, std::size_t maxBytes) {
    Fd fd(OpenRetrying(file.c_str(), O_RDONLY));
    if (!fd.valid()) {
        if (errno != ENOENT) {
            Log::Warning("FileIO::ReadAll cannot open " + file.string() + ": " + ErrnoText(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        Log::Warning("FileIO::ReadAll cannot stat " + file.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Log::Warning("FileIO::ReadAll " + file.string() + " is not a regular file");
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        Log::Warning("FileIO::ReadAll " + file.string() + " has " + std::to_string(info.st_size) +
                     " bytes, over the limit of " + std::to_string(maxBytes));
        return std::nullopt;
    }
    std::string content;
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // The size may change while reading; read until the end of the file, within the limit.
    for (;;) {
        if (filled == content.size()) {
            if (content.size() >= maxBytes) {
                char probe;
                const ssize_t more = ::read(fd.get(), &probe, 1);
                if (more == 0) {
                    break;
                }
                if (more < 0 && errno == EINTR) {
                    continue;
                }
                Log::Warning("FileIO::ReadAll " + file.string() + " grew over the limit of " +
                             std::to_string(maxBytes) + " bytes while being read");
                return std::nullopt;
            }
            content.resize(std::min(maxBytes, std::max<std::size_t>(content.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log::Warning("FileIO::ReadAll cannot read " + file.string() + ": " + ErrnoText(errno));
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

bool FileIO::Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error)) && !error;
}

void FileIO::WriteOutput(const fs::path& file, std::string_view content) {
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            Fail("cannot check", file, errno);
        }
        WriteAtomic(file, content, false);
        return;
    }
    if (S_ISREG(link.st_mode)) {
        WriteAtomic(file, content, false);
        return;
    }
    struct stat target {};
    if (!S_ISLNK(link.st_mode) || ::stat(file.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
        throw std::runtime_error("FileIO: " + file.string() +
                                 " is not a regular file and is left as it is; name a new or "
                                 "regular file for this output");
    }
    std::error_code error;
    const fs::path resolved = fs::canonical(file, error);
    if (error) {
        Fail("cannot follow the link", file, error.value());
    }
    WriteAtomic(resolved, content, false);
}

void FileIO::WriteAtomic(const fs::path& file, std::string_view content, bool keepBackup) {
    const fs::path temp = TempPathOf(file);
    struct stat old {};
    const bool hadFile = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    try {
        // The new file keeps the permissions of the one it replaces.
        WriteAndSync(temp, content, hadFile ? (old.st_mode & 07777) : 0666);
        if (keepBackup && hadFile) {
            // The backup guards the new file; failing to make it must not stop the new file,
            // which would lose the player's latest progress instead.
            try {
                MakeBackup(file, BackupPathOf(file));
            } catch (const std::exception& e) {
                Log::Warning(std::string(e.what()) + "; " + file.string() +
                             " is written without a fresh backup");
            }
        }
        struct stat target {};
        if (::lstat(file.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
            ClearName(file);
        }
        if (::rename(temp.c_str(), file.c_str()) != 0) {
            Fail("cannot rename " + temp.string() + " to", file, errno);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolderOf(file);
    NoteDataChanged();
}

namespace {

// Puts `file` (or a copy of it) under the first free name of the kept-aside form: 0, or the
// errno of the last try.
template <typename Place>
fs::path PlaceAside(const fs::path& file, Place place) {
    const fs::path base = WithSuffix(file, ".broken-" + UtcStamp());
    static constexpr int kMaxTries = 1000;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        std::string suffix = "-";
        suffix += std::to_string(attempt);
        const fs::path target = attempt == 0 ? base : WithSuffix(base, suffix);
        const int error = place(target);
        if (error == 0) {
            try {
                SyncFolderOf(target);
            } catch (const std::exception& e) {
                Log::Warning(e.what());
            }
            return target;
        }
        if (error != EEXIST) {
            Fail("cannot keep aside", file, error);
        }
    }
    throw std::runtime_error("FileIO: cannot keep aside " + file.string() + ": " +
                             std::to_string(kMaxTries) + " names beside it are taken");
}

}  // namespace

fs::path FileIO::KeepAside(const fs::path& file) {
    return PlaceAside(file, [&](const fs::path& target) { return RenameNoReplace(file, target); });
}

fs::path FileIO::KeepCopyAside(const fs::path& file) {
    return PlaceAside(file, [&](const fs::path& target) {
        if (::link(file.c_str(), target.c_str()) == 0) {
            return 0;
        }
        const int linkError = errno;
        if (linkError != EPERM && linkError != EXDEV && linkError != EMLINK &&
            linkError != ENOTSUP && linkError != EOPNOTSUPP) {
            return linkError;
        }
        const std::optional<std::string> content =
            FileIO::ReadAll(file, std::numeric_limits<std::size_t>::max());
        if (!content) {
            return EIO;
        }
        const int fd = OpenRetrying(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            return errno;
        }
        Fd out(fd);
        int error = WriteFully(out.get(), *content);
        if (error == 0 && ::fsync(out.get()) != 0) {
            error = errno;
        }
        if (const int closeError = out.Close(); error == 0) {
            error = closeError;
        }
        if (error != 0) {
            ::unlink(target.c_str());
        }
        return error;
    });
}
