#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Color.h"

namespace render {

// A block of pixels in memory, 8-bit RGBA, straight (not premultiplied) alpha, rows from
// the top. Rasterized sprites, composed text and screen captures are all bitmaps.
class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size, every pixel `fill`.
    Bitmap(int width, int height, Color fill = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byteSize() const { return pixels_.size(); }

    // The pixel at column x, row y (from the top); bounds-checked, throws std::out_of_range.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Writes the bitmap as an opaque RGB PNG; throws std::runtime_error naming the file.
    void WritePng(const std::filesystem::path& file) const;

private:
    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace render
