#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <SDL_rect.h>

#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Vertex.h"

struct SDL_Surface;

namespace render {

// Drawing written straight into a 32-bit surface's pixels, for what SDL's software renderer
// does one channel or one triangle pixel at a time. Every call keeps to `clip` (within the
// surface) and gives the picture SDL's own loops would.
class SurfacePixels {
public:
    // A colour in [0, 1] as a byte, rounded.
    static std::uint8_t Channel(float v);
    // Draws `bitmap` mapped onto the parallelogram of the quad `v` (corners lower-left,
    // upper-left, upper-right, lower-right, texture corners at the picture's, one colour that
    // tints it), blended over the pixels; `v` must span some area.
    static void DrawTurned(SDL_Surface& target, const SDL_Rect& clip, const Bitmap& bitmap,
                           std::span<const Vertex> v);
    // Blends `c` over the pixels of `dst`.
    static void BlendFill(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& dst, Color c);
    // The block `src` of `bitmap` stretched to width x height (bilinear) with its colour
    // multiplied by `tint`, as a new surface in `format` (an SDL_PixelFormatEnum) that the
    // caller frees; null when SDL cannot make it.
    static SDL_Surface* Variant(const Bitmap& bitmap, const SDL_Rect& src, int width, int height,
                                const std::array<std::uint8_t, 3>& tint, std::uint32_t format);
};

}  // namespace render
