/*
 * Parses SVG text with librsvg and draws it through cairo into a bitmap of straight-alpha RGBA
 * pixels. Parse is the way in: it makes sure that both libraries are open, which Render and the
 * destructor of Parsed rely on when they use Get() unchecked. Both steps report failure by a null
 * result and a text in problem.
 */
#include "platform/render/SvgDocument.h"

#include <librsvg/rsvg.h>
#include <algorithm>
#include <cstdint>

#include "platform/render/CairoLibrary.h"
#include "platform/render/RsvgLibrary.h"

namespace render {

struct SvgDocument::Parsed {
    explicit Parsed(RsvgHandle* h) : handle(h) {}
    ~Parsed() { RsvgLibrary::Get()->object_unref(handle); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    RsvgHandle* handle;
};

SvgDocument::SvgDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}

std::unique_ptr<SvgDocument> SvgDocument::Parse(const std::string& text, std::string& problem) {
    const RsvgLibrary* rsvg = RsvgLibrary::Get();
    if (rsvg == nullptr || CairoLibrary::Get() == nullptr) {
        problem = rsvg == nullptr ? RsvgLibrary::error() : CairoLibrary::error();
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg->handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                    text.size(), &error);
    if (handle == nullptr) {
        // The message is copied here because the error that owns it is freed just below.
        problem = error != nullptr ? error->message : "not an SVG document";
    }
    if (error != nullptr) {
        rsvg->error_free(error);
    }
    if (handle == nullptr) {
        return nullptr;
    }
    // The document takes over the handle before the size is read, so the early return below
    // releases it too.
    std::unique_ptr<SvgDocument> doc(new SvgDocument(std::make_unique<Parsed>(handle)));
    gdouble w = 0;
    gdouble h = 0;
    // Without a usable size in pixels, the logical rectangle of the whole document is taken
    // instead; the null id asks for the whole. A size of zero is refused, as Render divides by it.
    if (!rsvg->handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        RsvgRectangle ink{};
        RsvgRectangle logical{};
        if (!rsvg->handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr) ||
            logical.width <= 0 || logical.height <= 0) {
            problem = "the document has no size";
            return nullptr;
        }
        w = logical.width;
        h = logical.height;
    }
    doc->width_ = static_cast<float>(w);
    doc->height_ = static_cast<float>(h);
    return doc;
}

SvgDocument::~SvgDocument() = default;

std::shared_ptr<Bitmap> SvgDocument::Render(int width, int height, std::string& problem) const {
    const RsvgLibrary& rsvg = *RsvgLibrary::Get();
    const CairoLibrary& cairo = *CairoLibrary::Get();
    std::unique_ptr<cairo_surface_t, decltype(cairo.surface_destroy)> surface(
        cairo.image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo.surface_destroy);
    std::unique_ptr<cairo_t, decltype(cairo.destroy)> cr(cairo.create(surface.get()),
                                                         cairo.destroy);
    // Each axis has its own factor: a 100 by 50 document drawn at 200 by 200 is scaled by 2 and 4,
    // so it is stretched to fill the bitmap.
    cairo.scale(cr.get(), width / width_, height / height_);
    const RsvgRectangle viewport{0, 0, width_, height_};
    GError* error = nullptr;
    if (!rsvg.handle_render_document(parsed_->handle, cr.get(), &viewport, &error)) {
        problem = error != nullptr ? error->message : "unknown error";
        if (error != nullptr) {
            rsvg.error_free(error);
        }
        return nullptr;
    }
    // Finishes pending drawing before the pixels are read directly.
    cairo.surface_flush(surface.get());
    auto bmp = std::make_shared<Bitmap>(width, height);
    const unsigned char* src = cairo.image_surface_get_data(surface.get());
    const int stride = cairo.image_surface_get_stride(surface.get());
    std::uint8_t* dst = bmp->data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < width; ++x) {
            // Each pixel is one native 32-bit word with alpha on top, so shifts work in either
            // byte order.
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* o = dst + (std::size_t{static_cast<std::size_t>(y)} * width + x) * 4;
            // Cairo keeps colour premultiplied by alpha; SDL blends straight alpha.
            auto un = [a](std::uint32_t c) {
                // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
                // 128. Zero alpha would divide by zero, and the cap keeps a c above a within a
                // byte.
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

}  // namespace render
