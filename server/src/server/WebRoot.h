#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// The game's web bundle served from one folder: "/" is its index.html, a folder its own
// index.html. Only regular files inside the folder are served: no "..", no name that begins
// with a dot, no symbolic link that leads outside. A compressible file goes out in the best
// encoding the client accepts: a precompressed sibling ("x.br", "x.gz") when there is one,
// else compressed here once and kept in memory.
//
// Caching: a file whose name carries a content hash ("game.3fa9c01b.wasm", "game-3fa9c01b.js")
// or that lies under a versioned folder ("/v12/", "/3fa9c01b/") never changes under its name
// and is cached for a year; every other file (index.html, the manifest, the service worker
// "sw.js") is revalidated on each use, by its ETag.
class WebRoot {
public:
    // An open file, closed with the object.
    class File {
    public:
        File() = default;
        explicit File(int fd) : fd_(fd) {}
        ~File();
        File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
        File& operator=(File&& other) noexcept;
        int fd() const { return fd_; }
        // Hands the descriptor over; the caller closes it.
        int Release() { return std::exchange(fd_, -1); }

    private:
        int fd_ = -1;
    };

    struct Answer {
        // 200, 304, 404 or 405.
        int status = 404;
        std::string contentType;
        std::string cacheControl;
        // "br", "gzip" or "" (identity).
        std::string contentEncoding;
        std::string etag;
        // The answer depends on Accept-Encoding.
        bool varyEncoding = false;
        // A 200's body: either `body` (compressed here) or `size` bytes of `file`.
        std::shared_ptr<const std::string> body;
        File file;
        std::uint64_t size = 0;
    };

    // Compressed copies kept in memory at most, in bytes, and the largest file compressed here.
    static constexpr std::size_t MaxCachedBytes = std::size_t{64} << 20;
    static constexpr std::uint64_t MaxCompressedFileBytes = std::uint64_t{16} << 20;

    // Throws std::runtime_error when `folder` is not a readable folder.
    explicit WebRoot(const std::filesystem::path& folder);

    // The answer to `method` ("GET" or "HEAD"; others get 405) of `path` (already
    // percent-decoded, without the query).
    Answer Serve(std::string_view method, std::string_view path, std::string_view acceptEncoding,
                 std::string_view ifNoneMatch);

    // The Content-Type of a file name, by its extension.
    static std::string ContentType(std::string_view name);
    // Whether a file of this name is worth compressing.
    static bool Compressible(std::string_view name);
    // "public, max-age=31536000, immutable" for a name that changes with its content, else
    // "no-cache".
    static std::string CacheControl(std::string_view path);
    // The q-value that Accept-Encoding gives `coding` (0 when refused or not named).
    static double Accepts(std::string_view acceptEncoding, std::string_view coding);

    const std::filesystem::path& Folder() const { return root_; }

private:
    // The file `relative` names inside the folder, open; an empty File when there is none.
    File Open(const std::string& relative, std::uint64_t& size, std::int64_t& mtimeNs) const;
    std::shared_ptr<const std::string> Compressed(const std::string& relative, int fd,
                                                  std::uint64_t size, std::int64_t mtimeNs,
                                                  const std::string& coding);

    std::filesystem::path root_;
    std::mutex cacheMutex_;
    // Compressed copies by "coding:path:size:mtime", most recently used first.
    std::list<std::pair<std::string, std::shared_ptr<const std::string>>> lru_;
    std::unordered_map<std::string, decltype(lru_)::iterator> cache_;
    std::size_t cachedBytes_ = 0;
};
