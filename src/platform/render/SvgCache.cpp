/*
 * Turns named SVG files into bitmaps of a wanted size and keeps the results in memory and on disk.
 * Get answers from memory or calls Rasterize, which tries the shipped rasters, the disk cache, the
 * helper process and finally a parse in this process. Load runs before any of these and remembers
 * each sprite's size, border and content hash; that hash is part of the cache file names, so
 * changed art does not match old rasters. Failures end in a placeholder box rather than an error
 * for the caller. SetHelper and SetDiskCache change which sources later calls use.
 */
#include "platform/render/SvgCache.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/render/ArtHelper.h"
#include "platform/render/SvgDocument.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

namespace render {

// What is known of one sprite. The entry stays in documents_ once loaded, also for a sprite that
// failed, while the heavy parts, parsed and text, come and go with KeepOpen.
struct SvgCache::Document {
    // While the document is among the recently drawn: parsed here, or its text for the
    // helper process; empty otherwise (the file is read again for the next size) and for a
    // sprite that cannot be used.
    std::unique_ptr<SvgDocument> parsed;
    std::string text;
    // Set by Load, and cleared again when the file can no longer be read with the same content;
    // from then on, sizes found neither in memory nor already refused get the placeholder.
    bool valid = false;
    float width = 100;
    float height = 100;
    Border border;
    // FNV-1a of the file's bytes: its rasters in the disk cache are made from this content.
    std::uint64_t hash = 0;
    // Leaves size, border and hash in place, so a closed document still answers size queries and
    // finds its cached rasters.
    void Close() {
        parsed.reset();
        text.clear();
    }
    ~Document() { Close(); }
};

namespace {

// Art larger than this on any side is refused rather than rasterized.
constexpr int MaxRasterSide = 4096;
// Load's error text names this figure as 4 MiB, so the two have to change together.
constexpr std::size_t MaxSvgFileBytes = 4u << 20;

// A raster in the disk cache: this tag, its width and height, then its RGBA rows.
constexpr char RasterTag[4] = {'T', 'X', 'R', '1'};
// 4 + 2 * 4 = 12 bytes, so a 64x64 raster file is 12 + 64 * 64 * 4 = 16396 bytes long.
constexpr std::size_t RasterHeader = sizeof(RasterTag) + 2 * sizeof(std::uint32_t);
// The names of the disk cache's files end so; nothing else in its folder is touched.
constexpr const char* RasterSuffix = ".rgba";
constexpr const char* SizeSuffix = ".size";

// The placeholder of a sprite that could not be read: a bright pink box with a dark edge,
// plainly not part of the art.
std::shared_ptr<const Bitmap> PlaceholderBox(int width, int height) {
    auto bmp = std::make_shared<Bitmap>(width, height, Color::Hex(0xff2fa0));
    // A twelfth of the shorter side, at least one pixel: a 100x60 box gets an edge of 5.
    const int edge = std::max(1, std::min(width, height) / 12);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < edge || y < edge || x >= width - edge || y >= height - edge) {
                bmp->SetPixel(x, y, Color::Hex(0x5a0033));
            }
        }
    }
    return bmp;
}

}  // namespace

SvgCache& SvgCache::Shared() {
    static SvgCache cache(Resources::DefaultRoot().folder / "art");
    return cache;
}

SvgCache::SvgCache(std::filesystem::path artDir, std::size_t byteBudget)
    : artDir_(std::move(artDir)), byteBudget_(byteBudget) {}

// Defaulted here, where Document is a complete type, because the unique_ptrs in documents_ need
// its destructor.
SvgCache::~SvgCache() = default;

// Rounds a size up to one of eight steps per doubling, so slightly different sizes can share a
// raster. 100 lies in the octave from 64, where the step is 8, and becomes 104; 17 becomes 18;
// sizes up to 16 stay exact. Get does not apply this itself.
int SvgCache::BucketSize(int pixels) {
    if (pixels <= 16) {
        return std::max(pixels, 1);
    }
    const int octave = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels))));
    const int step = 1 << std::max(0, octave - 3);
    return (pixels + step - 1) / step * step;
}

// Reads the file once per name and remembers the outcome, good or bad, so a missing sprite is
// logged here once and not looked for again. The document is held through a unique_ptr, so the
// returned reference stays valid while other sprites are loaded.
SvgCache::Document& SvgCache::Load(const std::string& name) {
    auto found = documents_.find(name);
    if (found != documents_.end()) {
        return *found->second;
    }
    auto doc = std::make_unique<Document>();
    const std::filesystem::path file = artDir_ / (name + ".svg");
    std::string problem;
    std::string text;
    // Keeps the path inside the art folder, and the name usable as the start of a cache file name.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        problem = "not a sprite name";
    } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
        problem = "no such file";
    } else {
        std::optional<std::string> content = FileIO::ReadAll(file, MaxSvgFileBytes);
        if (content) {
            text = std::move(*content);
        } else {
            problem = "cannot read the file, or it is larger than 4 MiB";
        }
    }
    doc->hash = SvgDocument::Hash(text);
    // The size of this very content, measured by librsvg at an earlier start.
    bool sizeCached = false;
    // A known size spares parsing the SVG at all: if its rasters are cached too, the sprite is
    // shown without librsvg.
    if (problem.empty() && !shippedDir_.empty()) {
        sizeCached = ReadSize(shippedDir_ / CacheFileName(name, *doc, ""), *doc);
        shippedReads_ += sizeCached ? 1 : 0;
    }
    if (problem.empty() && !sizeCached && !diskDir_.empty()) {
        sizeCached = ReadSize(DiskFile(name, *doc, ""), *doc);
    }
    if (problem.empty() && !sizeCached) {
        // Measure returns true whenever the helper answered, also with a fault in the document,
        // which then shows in problem. Only without a helper's answer is the text parsed here.
        if (!Measure(name, text, *doc, problem)) {
            CountParse(name);
            doc->parsed = SvgDocument::Parse(text, problem);
            if (doc->parsed != nullptr) {
                doc->width = doc->parsed->width();
                doc->height = doc->parsed->height();
            }
        }
        if (problem.empty() && !diskDir_.empty()) {
            // Nine significant digits bring a float back exactly when ReadSize reads it.
            char size[64];
            std::snprintf(size, sizeof size, "%.9g %.9g\n", static_cast<double>(doc->width),
                          static_cast<double>(doc->height));
            WriteDiskFile(DiskFile(name, *doc, ""), size);
        }
    }
    if (problem.empty()) {
        doc->valid = true;
        if (helper_ != nullptr) {
            doc->text = text;
        }
        // The slice is read from the text itself, since a cached size or the helper leaves no
        // parsed document here. The order is left, bottom, right, top: "4 6 4 8" gives a bottom of
        // 6 and a top of 8. With fewer than four numbers the border keeps its default.
        pugi::xml_document xml;
        if (xml.load_buffer(text.data(), text.size())) {
            std::istringstream slice(xml.document_element().attribute("data-slice").as_string());
            Border b;
            if (slice >> b.left >> b.bottom >> b.right >> b.top) {
                doc->border = b;
            }
        }
    } else {
        Log::Error("Art: cannot use " + file.string() + " (" + problem +
                   "); drawing a placeholder box");
        doc->Close();
        doc->width = 100;
        doc->height = 100;
    }
    Document& loaded = *documents_.emplace(name, std::move(doc)).first->second;
    if (loaded.valid) {
        KeepOpen(name);
    }
    return loaded;
}

void SvgCache::CountParse(const std::string& name) {
    if (parses_++ == 0) {
        Log::Info("Art: rasterizing, " + name + " first" +
                  (diskDir_.empty() ? "" : "; the rasters are kept in " + diskDir_.string()));
    }
}

// Moves the name to the front of the recently used list and closes the documents that fall off its
// end. Callers may use the document's text or parse right after, as the newest name is not the one
// dropped.
void SvgCache::KeepOpen(const std::string& name) {
    std::erase(open_, name);
    open_.insert(open_.begin(), name);
    while (open_.size() > MaxOpenDocuments) {
        if (auto it = documents_.find(open_.back()); it != documents_.end()) {
            it->second->Close();
        }
        open_.pop_back();
    }
}

// The content must still match the hash taken by Load. Otherwise a picture of the new file would
// be stored under the old content's name, beside a size and border that belong to the old one.
std::optional<std::string> SvgCache::ReadAgain(const std::string& name, const Document& doc) {
    const std::optional<std::string> text =
        FileIO::ReadAll(artDir_ / (name + ".svg"), MaxSvgFileBytes);
    if (text && SvgDocument::Hash(*text) == doc.hash) {
        return text;
    }
    return std::nullopt;
}

// Parses a document again after KeepOpen closed it, or for the first time when its size came from
// a cache or the helper. On failure the sprite is marked invalid for good, so the file is not
// tried again for every size.
bool SvgCache::Reopen(const std::string& name, Document& doc) {
    std::string problem = "the file is gone or changed";
    if (const std::optional<std::string> text = ReadAgain(name, doc)) {
        CountParse(name);
        doc.parsed = SvgDocument::Parse(*text, problem);
    }
    if (doc.parsed == nullptr) {
        Log::Error("Art: cannot read " + (artDir_ / (name + ".svg")).string() + " again (" +
                   problem + "); drawing a placeholder box");
        doc.valid = false;
        return false;
    }
    KeepOpen(name);
    return true;
}

// False means that no helper answered and the caller has to measure for itself. A helper found
// gone is dropped here, so later sprites go straight to this process.
bool SvgCache::Measure(const std::string& name, const std::string& text, Document& doc,
                       std::string& problem) {
    if (helper_ == nullptr) {
        return false;
    }
    helperAsked_ = true;
    const ArtHelper::Answer answer = helper_->Measure(text, doc.width, doc.height, problem);
    if (answer == ArtHelper::Answer::HelperGone) {
        helper_.reset();
        return false;
    }
    if (helperAnswers_++ == 0) {
        Log::Info("Art: rasterizing in a helper process, " + name + " first" +
                  (diskDir_.empty() ? "" : "; the rasters are kept in " + diskDir_.string()));
    }
    return true;
}

std::pair<float, float> SvgCache::IntrinsicSize(const std::string& name) {
    const Document& d = Load(name);
    return {d.width, d.height};
}

SvgCache::Border SvgCache::SliceBorder(const std::string& name) {
    return Load(name).border;
}

bool SvgCache::IsValid(const std::string& name) {
    return Load(name).valid;
}

// Finds or draws one raster, from the cheapest source to the dearest. Get has already clamped the
// size and keeps what is returned, placeholders included, in memory.
std::shared_ptr<const Bitmap> SvgCache::Rasterize(const std::string& name, int width, int height) {
    Document& doc = Load(name);
    if (!doc.valid) {
        return PlaceholderBox(width, height);
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!shippedDir_.empty()) {
        if (auto bmp = ReadRaster(shippedDir_ / CacheFileName(name, doc, size), width, height)) {
            ++shippedReads_;
            return bmp;
        }
    }
    const std::filesystem::path cached =
        diskDir_.empty() ? std::filesystem::path() : DiskFile(name, doc, size);
    if (!cached.empty()) {
        if (auto bmp = ReadRaster(cached, width, height)) {
            return bmp;
        }
    }
    std::shared_ptr<const Bitmap> bmp;
    std::string problem;
    if (helper_ != nullptr) {
        // Empty when KeepOpen closed the document, or when it was loaded before a helper was set.
        if (doc.text.empty()) {
            std::optional<std::string> text = ReadAgain(name, doc);
            if (!text) {
                Log::Error("Art: cannot read " + (artDir_ / (name + ".svg")).string() +
                           " again (the file is gone or changed); drawing a placeholder box");
                doc.valid = false;
                return PlaceholderBox(width, height);
            }
            doc.text = std::move(*text);
        }
        KeepOpen(name);
        helperAsked_ = true;
        switch (helper_->Render(doc.text, width, height, bmp, problem)) {
            case ArtHelper::Answer::Done:
                ++helperAnswers_;
                break;
            case ArtHelper::Answer::DocumentFault:
                // The fault lies in the document, so drawing it again in this process is not
                // attempted. The sprite stays valid, and another size is tried afresh.
                Log::Error("Art: cannot draw a sprite: " + problem);
                return PlaceholderBox(width, height);
            case ArtHelper::Answer::HelperGone:
                // Drawn in this process below.
                helper_.reset();
                break;
        }
    }
    // Reached without a bitmap when there is no helper or it has just gone.
    if (bmp == nullptr) {
        if (doc.parsed == nullptr && !Reopen(name, doc)) {
            return PlaceholderBox(width, height);
        }
        KeepOpen(name);
        bmp = doc.parsed->Render(width, height, problem);
        if (bmp == nullptr) {
            Log::Error("Art: cannot draw a sprite: " + problem);
            return PlaceholderBox(width, height);
        }
    }
    // Only a raster drawn just now gets this far: cache hits and placeholders have returned above,
    // so a placeholder is not written to disk.
    if (!cached.empty()) {
        std::string content(RasterHeader + bmp->byteSize(), '\0');
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(width),
                                       static_cast<std::uint32_t>(height)};
        std::memcpy(content.data(), RasterTag, sizeof RasterTag);
        std::memcpy(content.data() + sizeof RasterTag, size, sizeof size);
        std::memcpy(content.data() + RasterHeader, bmp->data(), bmp->byteSize());
        WriteDiskFile(cached, content);
    }
    return bmp;
}

// For the name "tile" and hash 0x1f this gives "tile-000000000000001f-64x64.rgba" for size
// "64x64", and "tile-000000000000001f.size" for an empty size. The hash is padded to 16 digits,
// which with the closing zero fills the buffer of 17.
std::string SvgCache::CacheFileName(const std::string& name, const Document& doc,
                                    const std::string& size) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(doc.hash));
    std::string file = name;
    file += '-';
    file += hash;
    if (size.empty()) {
        file += SizeSuffix;
    } else {
        file += '-';
        file += size;
        file += RasterSuffix;
    }
    return file;
}

std::filesystem::path SvgCache::DiskFile(const std::string& name, const Document& doc,
                                         const std::string& size) const {
    return diskDir_ / CacheFileName(name, doc, size);
}

// Changes doc only when both numbers are usable; the finite check is needed because sscanf also
// accepts "nan" and "inf". A damaged file just means measuring again.
bool SvgCache::ReadSize(const std::filesystem::path& file, Document& doc) {
    const std::optional<std::string> size = FileIO::ReadAll(file, 64);
    float width = 0;
    float height = 0;
    if (!size || std::sscanf(size->c_str(), "%f %f", &width, &height) != 2 ||
        !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
        return false;
    }
    doc.width = width;
    doc.height = height;
    return true;
}

std::filesystem::path SvgCache::ShippedRastersFor(const std::filesystem::path& assetsFolder,
                                                  const std::string& from,
                                                  const std::filesystem::path& program, int width,
                                                  int height) {
    // Installed: share/tilecross/rasters beside share/tilecross/assets; in the build tree,
    // rasters/ beside the program. Assets from anywhere else come with none.
    std::filesystem::path base;
    if (from == Resources::FromInstall) {
        // The path /usr/share/tilecross/assets becomes /usr/share/tilecross/rasters once
        // normalized. Rasters are kept per width x height folder, and without a folder for exactly
        // this pair the result is an empty path.
        base = (assetsFolder / ".." / "rasters").lexically_normal();
    } else if (from == Resources::FromSourceTree && !program.empty()) {
        base = program.parent_path() / "rasters";
    }
    if (base.empty()) {
        return {};
    }
    const std::filesystem::path folder =
        base / (std::to_string(width) + "x" + std::to_string(height));
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

std::shared_ptr<const Bitmap> SvgCache::ReadRaster(const std::filesystem::path& file, int width,
                                                   int height) const {
    const std::size_t bytes = std::size_t{static_cast<std::size_t>(width)} * height * 4;
    const std::optional<std::string> content = FileIO::ReadAll(file, RasterHeader + bytes);
    if (!content) {
        return nullptr;
    }
    std::uint32_t size[2] = {0, 0};
    // The length is checked before the header is read, so a short file is not read past its end.
    if (content->size() != RasterHeader + bytes ||
        std::memcmp(content->data(), RasterTag, sizeof RasterTag) != 0) {
        return nullptr;
    }
    std::memcpy(size, content->data() + sizeof RasterTag, sizeof size);
    // The length alone does not tell 32x64 from 64x32, which hold equally many bytes.
    if (size[0] != static_cast<std::uint32_t>(width) ||
        size[1] != static_cast<std::uint32_t>(height)) {
        return nullptr;
    }
    auto bmp = std::make_shared<Bitmap>(width, height);
    std::memcpy(bmp->data(), content->data() + RasterHeader, bytes);
    return bmp;
}

// Stores a raster or size file if it can; the caller's result does not depend on it. Too little
// free space skips this one write and is tested again at the next, while a failed write empties
// diskDir_, which ends both reading and writing of the disk cache.
void SvgCache::WriteDiskFile(const std::filesystem::path& file, const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(diskDir_, ec);
    struct statvfs space {};
    if (!ec && ::statvfs(diskDir_.c_str(), &space) == 0) {
        const std::uintmax_t free = std::uintmax_t{space.f_bavail} * space.f_frsize;
        if (free < content.size() + diskReserve_) {
            // Warns once per shortage: the flag is cleared as soon as a write finds room again.
            if (!diskFullTold_) {
                diskFullTold_ = true;
                Log::Warning("Art: the disk of " + diskDir_.string() + " has " +
                             std::to_string(free >> 20) + " MiB free; no rasters are kept " +
                             "while less than " + std::to_string(diskReserve_ >> 20) +
                             " MiB would be left, so that saves find room");
            }
            return;
        }
        diskFullTold_ = false;
    }
    // A temporary name of this process's own, renamed over the file once complete: a start
    // killed meanwhile leaves no half raster under the real name.
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    bool written = false;
    if (!ec) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = static_cast<bool>(
                      out.write(content.data(), static_cast<std::streamsize>(content.size()))) &&
                  static_cast<bool>(out.flush());
    }
    if (written) {
        std::filesystem::rename(temporary, file, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        Log::Warning("Art: cannot keep rasters in " + diskDir_.string() +
                     "; they are made anew at each start");
        diskDir_.clear();
    }
}

// An empty program means that everything is drawn in this process. Documents loaded earlier remain
// usable, as Rasterize reads their text again when the helper needs it.
void SvgCache::SetHelper(std::filesystem::path program, bool startNow) {
    helper_ = program.empty() ? nullptr : std::make_unique<ArtHelper>(std::move(program));
    if (helper_ != nullptr && startNow) {
        helperAsked_ = true;
        helper_->StartEarly();
    }
}

void SvgCache::Tidy() {
    if (helper_ != nullptr) {
        helper_->Tidy();
    }
}

// The folder need not exist yet: the walk then finds nothing, and WriteDiskFile creates it. Over
// budget, all the cache's own files go at once, including those left under hashes of older art and
// unfinished temporary ones.
void SvgCache::SetDiskCache(std::filesystem::path folder) {
    diskDir_ = std::move(folder);
    if (diskDir_.empty()) {
        return;
    }
    // Two walks of the folder, the second only when it is over budget: nothing is kept per
    // file, whatever number of files a cache has come to hold.
    auto walk = [this](auto&& visit) {
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(diskDir_, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::string file = it->path().filename().string();
            const bool ours = file.ends_with(RasterSuffix) || file.ends_with(SizeSuffix) ||
                              file.find(".tmp-") != std::string::npos;
            // A file gone meanwhile (another start emptied the folder) is passed over; the
            // walk goes on.
            std::error_code fileError;
            if (ours && it->is_regular_file(fileError)) {
                visit(*it);
            }
        }
    };
    std::uintmax_t total = 0;
    walk([&total](const std::filesystem::directory_entry& entry) {
        std::error_code ec;
        const std::uintmax_t size = entry.file_size(ec);
        total += ec ? 0 : size;
    });
    if (total > DiskBudget) {
        walk([](const std::filesystem::directory_entry& entry) {
            std::error_code ec;
            std::filesystem::remove(entry.path(), ec);
        });
        Log::Info("Art: the raster cache " + diskDir_.string() + " held " +
                  std::to_string(total >> 20) + " MiB; emptied");
    }
}

// The size is clamped before the key is built, so requests beyond the limit share one entry.
std::shared_ptr<const Bitmap> SvgCache::Get(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, MaxRasterSide);
    height = std::clamp(height, 1, MaxRasterSide);
    const std::string key = name + '|' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the entry to the front without copying it, so the iterators held in
        // index_ stay valid.
        rasters_.splice(rasters_.begin(), rasters_, it->second);
        return it->second->bitmap;
    }
    auto bmp = Rasterize(name, width, height);
    // The new raster goes to the front before Trim runs, which drops from the back and so spares
    // it.
    rasters_.push_front({key, bmp});
    index_[key] = rasters_.begin();
    bytes_ += bmp->byteSize();
    Trim();
    return bmp;
}

void SvgCache::Trim() {
    // Keep the newest raster even when it alone is over budget.
    while (bytes_ > byteBudget_ && rasters_.size() > 1) {
        bytes_ -= rasters_.back().bitmap->byteSize();
        // The key lives in the list entry, so the index is cleared before the entry is popped. A
        // caller still holding the bitmap keeps it alive through its own shared_ptr, though it no
        // longer counts in bytes_.
        index_.erase(rasters_.back().key);
        rasters_.pop_back();
    }
}

}  // namespace render
