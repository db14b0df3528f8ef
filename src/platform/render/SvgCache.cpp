#include "platform/render/SvgCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace render {

struct SvgCache::Document {
    // The parsed document while it is among the recently drawn; null otherwise (it is read
    // again for the next size) and for a sprite that cannot be used.
    RsvgHandle* handle = nullptr;
    bool valid = false;
    float width = 100;
    float height = 100;
    Border border;
    void Close() {
        if (handle != nullptr) {
            g_object_unref(handle);
            handle = nullptr;
        }
    }
    ~Document() { Close(); }
};

namespace {

// Art larger than this on any side is refused rather than rasterized.
constexpr int MaxRasterSide = 4096;
constexpr std::size_t MaxSvgFileBytes = 4u << 20;

// The placeholder of a sprite that could not be read: a bright pink box with a dark edge,
// plainly not part of the art.
std::shared_ptr<const Bitmap> PlaceholderBox(int width, int height) {
    auto bmp = std::make_shared<Bitmap>(width, height, Color::Hex(0xff2fa0));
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

SvgCache::~SvgCache() = default;

int SvgCache::BucketSize(int pixels) {
    if (pixels <= 16) {
        return std::max(pixels, 1);
    }
    const int octave = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels))));
    const int step = 1 << std::max(0, octave - 3);
    return (pixels + step - 1) / step * step;
}

SvgCache::Document& SvgCache::Load(const std::string& name) {
    auto found = documents_.find(name);
    if (found != documents_.end()) {
        return *found->second;
    }
    auto doc = std::make_unique<Document>();
    const std::filesystem::path file = artDir_ / (name + ".svg");
    std::string problem;
    std::string text;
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
    if (problem.empty()) {
        GError* error = nullptr;
        doc->handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                text.size(), &error);
        if (doc->handle == nullptr) {
            problem = error != nullptr ? error->message : "not an SVG document";
            if (error != nullptr) {
                g_error_free(error);
            }
        } else {
            gdouble w = 0;
            gdouble h = 0;
            if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) || w <= 0 ||
                h <= 0) {
                RsvgRectangle ink{};
                RsvgRectangle logical{};
                if (rsvg_handle_get_geometry_for_element(doc->handle, nullptr, &ink, &logical,
                                                         nullptr) &&
                    logical.width > 0 && logical.height > 0) {
                    w = logical.width;
                    h = logical.height;
                } else {
                    problem = "the document has no size";
                }
            }
            doc->width = static_cast<float>(w);
            doc->height = static_cast<float>(h);
        }
    }
    if (problem.empty()) {
        doc->valid = true;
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
        if (doc->handle != nullptr) {
            g_object_unref(doc->handle);
            doc->handle = nullptr;
        }
        doc->width = 100;
        doc->height = 100;
    }
    Document& loaded = *documents_.emplace(name, std::move(doc)).first->second;
    if (loaded.valid) {
        KeepOpen(name);
    }
    return loaded;
}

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

bool SvgCache::Reopen(const std::string& name, Document& doc) {
    const std::optional<std::string> text =
        FileIO::ReadAll(artDir_ / (name + ".svg"), MaxSvgFileBytes);
    GError* error = nullptr;
    doc.handle = text ? rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text->data()),
                                                  text->size(), &error)
                      : nullptr;
    if (error != nullptr) {
        g_error_free(error);
    }
    if (doc.handle == nullptr) {
        Log::Error("Art: cannot read " + (artDir_ / (name + ".svg")).string() +
                   " again; drawing a placeholder box");
        doc.valid = false;
        return false;
    }
    KeepOpen(name);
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

std::shared_ptr<const Bitmap> SvgCache::Rasterize(const std::string& name, int width, int height) {
    Document& doc = Load(name);
    if (!doc.valid || (doc.handle == nullptr && !Reopen(name, doc))) {
        return PlaceholderBox(width, height);
    }
    KeepOpen(name);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
    cairo_scale(cr.get(), width / doc.width, height / doc.height);
    const RsvgRectangle viewport{0, 0, doc.width, doc.height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(doc.handle, cr.get(), &viewport, &error)) {
        Log::Error(std::string("Art: cannot draw a sprite: ") +
                   (error != nullptr ? error->message : "unknown error"));
        if (error != nullptr) {
            g_error_free(error);
        }
        return PlaceholderBox(width, height);
    }
    cairo_surface_flush(surface.get());
    auto bmp = std::make_shared<Bitmap>(width, height);
    const unsigned char* src = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::uint8_t* dst = bmp->data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* o = dst + (std::size_t{static_cast<std::size_t>(y)} * width + x) * 4;
            // Cairo keeps colour premultiplied by alpha; SDL blends straight alpha.
            auto un = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            o[0] = un((p >> 16) & 0xff);
            o[1] = un((p >> 8) & 0xff);
            o[2] = un(p & 0xff);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return bmp;
}

std::shared_ptr<const Bitmap> SvgCache::Get(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, MaxRasterSide);
    height = std::clamp(height, 1, MaxRasterSide);
    const std::string key = name + '|' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = index_.find(key); it != index_.end()) {
        rasters_.splice(rasters_.begin(), rasters_, it->second);
        return it->second->bitmap;
    }
    auto bmp = Rasterize(name, width, height);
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
        index_.erase(rasters_.back().key);
        rasters_.pop_back();
    }
}

}  // namespace render
