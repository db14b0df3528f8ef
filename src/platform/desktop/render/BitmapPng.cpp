/*
 * Writes the picture to a PNG file by copying its pixels into a cairo surface and letting cairo
 * encode it. The surface has no alpha channel, so transparency is dropped and the stored colours
 * are written as they are. An empty picture, a missing cairo or a failed write throws
 * std::runtime_error.
 */
#include "platform/render/Bitmap.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/CairoLibrary.h"

namespace render {

void Bitmap::WritePng(const std::filesystem::path& file) const {
    if (empty()) {
        throw std::runtime_error("cannot write an empty picture to " + file.string());
    }
    const CairoLibrary* cairo = CairoLibrary::Get();
    if (cairo == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + CairoLibrary::error());
    }
    std::unique_ptr<cairo_surface_t, decltype(cairo->surface_destroy)> surface(
        cairo->image_surface_create(CAIRO_FORMAT_RGB24, width_, height_), cairo->surface_destroy);
    // Cairo reports a failed creation through the status of the surface, not by a null pointer.
    if (cairo->surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a picture for " + file.string());
    }
    cairo->surface_flush(surface.get());
    unsigned char* dst = cairo->image_surface_get_data(surface.get());
    const int stride = cairo->image_surface_get_stride(surface.get());
    for (int y = 0; y < height_; ++y) {
        // Rows are found by stride, since cairo may pad them, while the source rows are packed.
        auto* row = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* src = pixels_.data() + static_cast<std::size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            // Bytes 0x12, 0x34, 0x56 become the word 0x00123456.
            row[x] = (std::uint32_t{src[x * 4]} << 16) | (std::uint32_t{src[x * 4 + 1]} << 8) |
                     std::uint32_t{src[x * 4 + 2]};
        }
    }
    cairo->surface_mark_dirty(surface.get());
    const cairo_status_t status = cairo->surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + file.string() + ": " +
                                 cairo->status_to_string(status));
    }
}

}  // namespace render
