#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

class ArtHelper;

// Rasterizes the SVG sprites of assets/art/ with librsvg at the size they are drawn and
// keeps the results, least recently used first out, within a byte budget. A sprite that is
// missing or cannot be read logs one error and draws as a placeholder box.
//
// With a disk cache folder, each raster and each document's size are also kept there under
// the sprite's name, a hash of its file and the size, so that a later start with the same
// art and window reads them instead of loading librsvg at all. The folder is a cache: a file
// in it that is damaged is made again, and one that cannot be written is only a warning.
class SvgCache {
public:
    // The space a sliced sprite keeps unstretched at each edge, in SVG units.
    struct Border {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;
        bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    };

    // The cache of the running game, reading the art/ folder of the assets where
    // Resources::DefaultRoot finds them (a test's SetRoot of a few level files keeps the
    // shipped art).
    static SvgCache& Shared();

    explicit SvgCache(std::filesystem::path artDir, std::size_t byteBudget = 16u << 20);
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    // Rasterizes in a helper process of `program` (the game's own, ArtHelper) from now on,
    // drawing in this process only should the helper fail; empty: always in this process.
    // With `startNow` the helper starts at once rather than at the first raster it makes.
    void SetHelper(std::filesystem::path program, bool startNow = false);
    // Once a frame: lets the helper close when idle and collects it when it has ended.
    void Tidy();
    // Documents measured and pictures drawn by the helper so far.
    std::size_t helperAnswers() const { return helperAnswers_; }
    // True once the helper was started early or asked anything (whether it answered or not).
    bool helperAsked() const { return helperAsked_; }

    // Keeps rasters in `folder` (made when first written to) from now on; empty: none. A
    // folder over DiskBudget is emptied of the cache's files first.
    void SetDiskCache(std::filesystem::path folder);
    static constexpr std::uintmax_t DiskBudget = std::uintmax_t{64} << 20;
    // Reads rasters and sizes first from `folder`, files as the disk cache names them that
    // came rasterized with the install (empty: none). It is only read, never written or
    // emptied; what it lacks goes on to the disk cache and the helper.
    void SetShippedRasters(std::filesystem::path folder) { shippedDir_ = std::move(folder); }
    // The folder of rasters shipped for a window of width x height pixels with the assets
    // `assetsFolder` found as `from` says (Resources::Location: installed, or the source tree
    // of a game run from its build tree `program`), or empty when none came for that size.
    static std::filesystem::path ShippedRastersFor(const std::filesystem::path& assetsFolder,
                                                   const std::string& from,
                                                   const std::filesystem::path& program, int width,
                                                   int height);
    // Rasters and sizes read from the shipped folder so far.
    std::size_t shippedReads() const { return shippedReads_; }
    // The free space a raster never takes from the disk cache's file system: the save files
    // and the settings store come before the cache, so the cache stops writing while less
    // would be left (and writes again once there is room).
    static constexpr std::uintmax_t DiskReserve = std::uintmax_t{8} << 20;
    void SetDiskReserve(std::uintmax_t bytes) { diskReserve_ = bytes; }

    // The sprite `name` (the file name without ".svg") stretched to width x height pixels.
    std::shared_ptr<const Bitmap> Get(const std::string& name, int width, int height);
    // The sprite's size in SVG units (100 x 100 for a placeholder).
    std::pair<float, float> IntrinsicSize(const std::string& name);
    // The slice border declared by the file's root attribute data-slice="l b r t".
    Border SliceBorder(const std::string& name);
    // False when the sprite could not be read (it draws as a placeholder).
    bool IsValid(const std::string& name);

    // The raster size used for a wanted size: sizes are rounded up to one of eight steps
    // per doubling, so that an animated size reuses a few rasters instead of making one
    // per frame.
    static int BucketSize(int pixels);

    std::size_t cachedBytes() const { return bytes_; }
    std::size_t cachedRasters() const { return rasters_.size(); }
    // Documents parsed with librsvg so far (a start that finds all it draws in the disk
    // cache parses none).
    std::size_t parsedDocuments() const { return parses_; }

    // Parsed documents kept at once in this process, the most recently drawn; the others
    // keep only their size and slice border, and are read again when drawn at a size not
    // cached.
    static constexpr std::size_t MaxOpenDocuments = 8;

private:
    struct Document;
    Document& Load(const std::string& name);
    std::shared_ptr<const Bitmap> Rasterize(const std::string& name, int width, int height);
    // Marks `name` as just used among the open documents, closing the least recently used.
    void KeepOpen(const std::string& name);
    // Parses a closed document again; false (with one error line) when that fails.
    bool Reopen(const std::string& name, Document& doc);
    // The file's content again, when it is still what `doc` was read from.
    std::optional<std::string> ReadAgain(const std::string& name, const Document& doc);
    // Has the helper measure `text` into `doc`; false when there is no helper (any more).
    bool Measure(const std::string& name, const std::string& text, Document& doc,
                 std::string& problem);
    void Trim();
    // Counts a parse with librsvg; the first is one info line.
    void CountParse(const std::string& name);

    // The disk cache's file for a document's size ("" size) or for one raster of it.
    std::filesystem::path DiskFile(const std::string& name, const Document& doc,
                                   const std::string& size) const;
    // The file's name in the disk cache and in the shipped folder.
    static std::string CacheFileName(const std::string& name, const Document& doc,
                                     const std::string& size);
    // The document's size from `file`; false when it has none or a damaged one.
    static bool ReadSize(const std::filesystem::path& file, Document& doc);
    std::shared_ptr<const Bitmap> ReadRaster(const std::filesystem::path& file, int width,
                                             int height) const;
    // Writes `content` to `file` whole or not at all; a failure turns the disk cache off.
    // Nothing is written while it would leave less than the reserve free.
    void WriteDiskFile(const std::filesystem::path& file, const std::string& content);

    std::filesystem::path artDir_;
    std::filesystem::path diskDir_;
    std::filesystem::path shippedDir_;
    std::size_t shippedReads_ = 0;
    std::uintmax_t diskReserve_ = DiskReserve;
    // The warning that the disk is too full for rasters was given.
    bool diskFullTold_ = false;
    std::size_t byteBudget_;
    std::unordered_map<std::string, std::unique_ptr<Document>> documents_;
    std::vector<std::string> open_;  // names of documents with a handle, most recent first

    struct Raster {
        std::string key;
        std::shared_ptr<const Bitmap> bitmap;
    };
    std::list<Raster> rasters_;  // most recently used first
    std::unordered_map<std::string, std::list<Raster>::iterator> index_;
    std::size_t bytes_ = 0;
    std::size_t parses_ = 0;
    std::unique_ptr<ArtHelper> helper_;
    std::size_t helperAnswers_ = 0;
    bool helperAsked_ = false;
};

}  // namespace render
