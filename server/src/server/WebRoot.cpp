/*
 * Turns a request path into a complete answer: a status, header values, and either an open
 * descriptor or a compressed body in memory. Serve checks the path piece by piece, Open resolves
 * it on disk and confirms that it lies under the root, and size and modification time then form
 * the ETag. For a compressible type Serve looks for a sibling on disk, then falls back to
 * Compressed, which keeps its copies in a list and a map guarded by cacheMutex_. The root is set
 * once in the constructor, so that cache is the only state that requests change.
 */
#include "server/WebRoot.h"

#include <brotli/encode.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {
struct Type {
    const char* extension;
    const char* contentType;
    bool compressible;
};

constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".data", "application/octet-stream", true},
    {".ttf", "font/ttf", true},
    {".otf", "font/otf", true},
    {".woff2", "font/woff2", false},
    {".css", "text/css; charset=utf-8", true},
    {".ico", "image/x-icon", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".map", "application/json", true},
    {".webp", "image/webp", false},
    {".jpg", "image/jpeg", false},
    {".ogg", "audio/ogg", false},
    {".wav", "audio/wav", true},
};

// Looks at the last path component only, so a dot in a folder name is not taken for an extension:
// "v1.2/readme" gives nullptr. The extension is lowercased before the comparison, so "A.PNG" finds
// ".png".
const Type* TypeOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) {
        return nullptr;
    }
    std::string extension(base.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Type& type : kTypes) {
        if (extension == type.extension) {
            return &type;
        }
    }
    return nullptr;
}

bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A content hash: 8 or more hexadecimal digits with at least one digit among them (so that
// a word such as "facade" is not taken for one).
bool IsHash(std::string_view text) {
    return text.size() >= 8 && IsHex(text) &&
           std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "v12", "v1.4.0": a version folder.
bool IsVersion(std::string_view text) {
    // The size test comes first because text[1] is read below. The last test wants a digit right
    // after the "v", so "v.1" is refused although its characters pass the middle test.
    return text.size() >= 2 && text[0] == 'v' &&
           std::all_of(text.begin() + 1, text.end(),
                       [](unsigned char c) { return std::isdigit(c) || c == '.'; }) &&
           std::isdigit(static_cast<unsigned char>(text[1]));
}

std::string Hex(std::uint64_t value) {
    // A 64-bit value takes at most 16 hexadecimal digits and the closing NUL.
    char text[20];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string ReadAll(int fd, std::uint64_t size) {
    std::string data(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        // pread may return fewer bytes than asked, hence the loop. A result of 0 means the file
        // became shorter than `size`; throwing then keeps the zero filling of `data` from being
        // sent as content.
        const ssize_t n = pread(fd, data.data() + done, size - done, static_cast<off_t>(done));
        if (n <= 0) {
            throw std::runtime_error("web file cannot be read");
        }
        done += static_cast<std::size_t>(n);
    }
    return data;
}

std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip cannot start");
    }
    // The buffer is sized for the worst case, so one deflate call with Z_FINISH can complete the
    // stream; any result but Z_STREAM_END counts as failure.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Frees zlib's state before the check below can throw.
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("gzip failed");
    }
    return out;
}

std::string Brotli(const std::string& data) {
    // `size` goes into the encoder as the buffer's capacity and comes back as the compressed
    // length.
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    std::string out(size, '\0');
    // Quality 9 compresses nearly as well as 11 at a fraction of its time; it runs once a file.
    if (BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                              reinterpret_cast<const uint8_t*>(data.data()), &size,
                              reinterpret_cast<uint8_t*>(out.data())) != BROTLI_TRUE) {
        throw std::runtime_error("brotli failed");
    }
    out.resize(size);
    return out;
}
}  // namespace

WebRoot::File::~File() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

WebRoot::File& WebRoot::File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        // Leaves -1 in `other`, so that its destructor does not close the descriptor now owned
        // here.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

WebRoot::WebRoot(const std::filesystem::path& folder) {
    std::error_code error;
    // The canonical form is absolute and free of symbolic links, which lets Open decide by a plain
    // text prefix whether a file lies inside the root.
    root_ = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(root_)) {
        throw std::runtime_error("webRoot " + folder.string() + " is not a folder");
    }
}

std::string WebRoot::ContentType(std::string_view name) {
    const Type* type = TypeOf(name);
    return type ? type->contentType : "application/octet-stream";
}

bool WebRoot::Compressible(std::string_view name) {
    const Type* type = TypeOf(name);
    return type != nullptr && type->compressible;
}

std::string WebRoot::CacheControl(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) {
            parts.push_back(path.substr(at, slash - at));
        }
        at = slash + 1;
    }
    const std::string forever = "public, max-age=31536000, immutable";
    if (parts.empty()) {
        return "no-cache";
    }
    // Folders only; the last part is the file name and is judged below. "/v12/app.js" gives the
    // parts "v12" and "app.js", and "v12" settles it.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (IsVersion(parts[i]) || IsHash(parts[i])) {
            return forever;
        }
    }
    // The file name's pieces between dots and dashes, the extension left out.
    std::string_view name = parts.back();
    if (name == "sw.js") {
        return "no-cache";
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    // The piece at position 0 is never taken for a hash. For "game.3fa9c01b.wasm" the name is now
    // "game.3fa9c01b": "game" is skipped, and "3fa9c01b" at position 5 has eight hexadecimal
    // digits, some of them decimal, so the file is cached for a year.
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find_first_of(".-_", at), name.size());
        if (at > 0 && IsHash(name.substr(at, end - at))) {
            return forever;
        }
        at = end + 1;
    }
    return "no-cache";
}

double WebRoot::Accepts(std::string_view acceptEncoding, std::string_view coding) {
    // -1 means "not named", which must differ from a named q of 0. With "br;q=0, *", "br" gets 0
    // although the star would allow it, while "gzip" gets the star's 1.
    double star = 0, named = -1;
    for (std::size_t at = 0; at < acceptEncoding.size();) {
        const std::size_t comma = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
        std::string_view item = acceptEncoding.substr(at, comma - at);
        at = comma + 1;
        double q = 1;
        if (const std::size_t semicolon = item.find(';'); semicolon != std::string_view::npos) {
            std::string_view parameter = item.substr(semicolon + 1);
            item = item.substr(0, semicolon);
            parameter.remove_prefix(std::min(parameter.find_first_not_of(' '), parameter.size()));
            if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
                // atof needs a closing NUL, which a string_view does not promise, so the value is
                // copied into a string first.
                q = std::atof(std::string(parameter.substr(2)).c_str());
            }
        }
        item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        std::string lower(item);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == coding) {
            named = q;
        } else if (lower == "*") {
            star = q;
        }
    }
    return named >= 0 ? named : star;
}

WebRoot::File WebRoot::Open(const std::string& relative, std::uint64_t& size,
                            std::int64_t& mtimeNs) const {
    std::error_code error;
    // canonical fails for a path that does not exist, so a missing file ends here too.
    const std::filesystem::path real = std::filesystem::canonical(root_ / relative, error);
    if (error) {
        return {};
    }
    // A symbolic link may lead anywhere inside the folder, but not out of it.
    const std::string rootText = root_.string() + "/";
    // The slash at the end of rootText matters: without it a root "/srv/web" would also admit
    // "/srv/web2/x".
    if (!real.string().starts_with(rootText)) {
        return {};
    }
    // The resolved path holds no links, so O_NOFOLLOW refuses a last component that has become one
    // since. O_NONBLOCK keeps the open from waiting on a FIFO. The type, size and time are then
    // read from the descriptor, so they describe the very file that was opened.
    File file(open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (file.fd() < 0 || fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    size = static_cast<std::uint64_t>(info.st_size);
    mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return file;
}

std::shared_ptr<const std::string> WebRoot::Compressed(const std::string& relative, int fd,
                                                       std::uint64_t size, std::int64_t mtimeNs,
                                                       const std::string& coding) {
    // Size and time are part of the key, so a changed file misses its old copy and is compressed
    // again. The old copy is not removed at once; it moves towards the end of the list until it is
    // evicted.
    const std::string key =
        coding + ":" + relative + ":" + std::to_string(size) + ":" + std::to_string(mtimeNs);
    {
        // The lock covers the lookup only and is released before the file is read and compressed,
        // so that slow work does not hold up requests for other files.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (const auto found = cache_.find(key); found != cache_.end()) {
            // splice moves the node without invalidating iterators, so the one stored in cache_
            // stays good.
            lru_.splice(lru_.begin(), lru_, found->second);
            return found->second->second;
        }
    }
    // Two requests at once may both compress the file; the second copy replaces nothing.
    const std::string data = ReadAll(fd, size);
    auto body = std::make_shared<const std::string>(coding == "br" ? Brotli(data) : Gzip(data));
    std::lock_guard<std::mutex> lock(cacheMutex_);
    if (!cache_.contains(key)) {
        lru_.emplace_front(key, body);
        cache_[key] = lru_.begin();
        cachedBytes_ += body->size();
        // The entry just added is at the front and is never evicted here. Answers share ownership
        // of their body, so one still being sent outlives its eviction.
        while (cachedBytes_ > MaxCachedBytes && lru_.size() > 1) {
            cachedBytes_ -= lru_.back().second->size();
            // The map entry goes first, since its key is read from the list node that pop_back
            // destroys.
            cache_.erase(lru_.back().first);
            lru_.pop_back();
        }
    }
    return body;
}

WebRoot::Answer WebRoot::Serve(std::string_view method, std::string_view path,
                               std::string_view acceptEncoding, std::string_view ifNoneMatch) {
    Answer answer;
    if (method != "GET" && method != "HEAD") {
        answer.status = 405;
        return answer;
    }
    if (!path.starts_with('/')) {
        // The answer still has its default status, 404; the other early returns below rely on this
        // too, so a refused path looks like a missing file.
        return answer;
    }
    // Each piece of the path: nothing that begins with a dot ("..", ".git", ".env"), no
    // backslash, no NUL.
    std::string relative;
    for (std::size_t at = 1; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view piece = path.substr(at, slash - at);
        at = slash + 1;
        // Repeated slashes collapse: "//a///b" becomes "a/b", and "/" leaves `relative` empty.
        if (piece.empty()) {
            continue;
        }
        // The explicit length 2 keeps the NUL in the set; built from the literal alone, the view
        // would end before it.
        if (piece.front() == '.' ||
            piece.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
            return answer;
        }
        relative += (relative.empty() ? "" : "/") + std::string(piece);
    }
    std::string servedPath(path);
    std::error_code error;
    if (relative.empty() || path.ends_with('/') ||
        std::filesystem::is_directory(root_ / relative, error)) {
        relative += (relative.empty() ? "" : "/") + std::string("index.html");
        // CacheControl must see the full file path: for "/v12/" alone "v12" would be the last part
        // and not count as a folder, whereas "/v12/index.html" is cached for a year.
        servedPath = "/" + relative;
    }

    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    File file = Open(relative, size, mtimeNs);
    if (file.fd() < 0) {
        return answer;
    }
    answer.contentType = ContentType(relative);
    answer.cacheControl = CacheControl(servedPath);
    // Set by the type alone, even when the file goes out uncompressed, because another
    // Accept-Encoding could get a different body.
    answer.varyEncoding = Compressible(relative);
    std::string tag = Hex(size) + "-" + Hex(static_cast<std::uint64_t>(mtimeNs));

    if (answer.varyEncoding) {
        // A sibling made at build time first (the better coding first), else a copy made here.
        const std::string codings[] = {"br", "gzip"};
        for (const std::string& coding : codings) {
            // The q-value only decides whether a coding is allowed; the order of `codings` decides
            // between allowed ones. With "gzip, br;q=0.1" and both siblings present, "br" is sent.
            if (Accepts(acceptEncoding, coding) <= 0) {
                continue;
            }
            std::uint64_t siblingSize = 0;
            std::int64_t siblingMtime = 0;
            File sibling =
                Open(relative + (coding == "br" ? ".br" : ".gz"), siblingSize, siblingMtime);
            if (sibling.fd() >= 0) {
                // The move closes the original file. Size and tag must follow the sibling, as its
                // bytes are the ones sent.
                file = std::move(sibling);
                size = siblingSize;
                tag = Hex(siblingSize) + "-" + Hex(static_cast<std::uint64_t>(siblingMtime));
                answer.contentEncoding = coding;
                break;
            }
        }
        for (const std::string& coding : codings) {
            // A sibling found above or a copy made in the previous round ends the search, so a
            // ".gz" sibling wins over making a Brotli copy here. Without a sibling, `size` is
            // still that of the original file, which is what the limit applies to.
            if (!answer.contentEncoding.empty() || Accepts(acceptEncoding, coding) <= 0 ||
                size > MaxCompressedFileBytes) {
                continue;
            }
            answer.body = Compressed(relative, file.fd(), size, mtimeNs, coding);
            answer.contentEncoding = coding;
            // The body is in memory now, so the descriptor is closed, and `size` becomes the
            // compressed length.
            file = File();
            size = answer.body->size();
        }
    }
    // The coding is part of the tag because a copy made here shares size and time with its
    // original. A file of 255 bytes has a tag that begins with "ff-", and its Brotli copy has the
    // same tag ending in "-br".
    answer.etag =
        "\"" + tag + (answer.contentEncoding.empty() ? "" : "-" + answer.contentEncoding) + "\"";
    // If-None-Match may list several tags, or "*".
    if (ifNoneMatch == "*" || ifNoneMatch.find(answer.etag) != std::string_view::npos) {
        answer.status = 304;
        // A 304 carries no content, so both sources are dropped; the tag and the cache headers
        // stay in the answer.
        answer.body.reset();
        answer.file = File();
        return answer;
    }
    answer.status = 200;
    answer.file = std::move(file);
    answer.size = size;
    return answer;
}
