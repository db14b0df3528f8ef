/*
 * Stores colours as four bytes per pixel and converts to and from floats at the edge; GetPixel and
 * SetPixel both find their bytes through Offset, which does the bounds check.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace render {

namespace {

// Clamps first, then adds a half so that the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // The cast comes first so that the product is computed in std::size_t, not int.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::size_t Bitmap::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside a bitmap of " + std::to_string(width_) + " x " +
                                std::to_string(height_));
    }
    // In a bitmap 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * width_ + x) * 4;
}

Color Bitmap::GetPixel(int x, int y) const {
    const std::size_t o = Offset(x, y);
    return {pixels_[o] / 255.0f, pixels_[o + 1] / 255.0f, pixels_[o + 2] / 255.0f,
            pixels_[o + 3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, Color c) {
    const std::size_t o = Offset(x, y);
    pixels_[o] = ToByte(c.r);
    pixels_[o + 1] = ToByte(c.g);
    pixels_[o + 2] = ToByte(c.b);
    pixels_[o + 3] = ToByte(c.a);
}

}  // namespace render
