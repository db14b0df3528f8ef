/*
 * Writes blended pixels straight into a 32-bit surface, and builds stretched, tinted copies of
 * bitmap blocks through SDL. DrawTurned and BlendFill first cut their area down to the clip, then
 * read, blend and write back one row after another through target.pixels and target.pitch. Neither
 * locks the surface, so the caller must pass one whose pixels can be written directly, with a clip
 * inside it. Variant touches no target: it tints the texels itself, leaves conversion and
 * stretching to SDL, and hands the resulting surface to its caller. No state is kept between
 * calls.
 */
#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace render {

namespace {

// Two of the four bytes of a 32-bit pixel, each in 16 bits of its own.
constexpr std::uint32_t Lanes = 0x00ff00ffu;

// Four 32-bit pixels, for the loops that blend pixels themselves.
typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));

}  // namespace

// Values outside [0, 1] are held to 0 or 255. Adding 0.5 before the cast cuts off the fraction
// makes it round: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t SurfacePixels::Channel(float v) {
    return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

// Works backwards: for each pixel of the clipped bounding box it finds the texel under the pixel's
// centre, so the turned picture has no holes. The tint is read from the first corner alone, and a
// quad without area would make det zero and the steps below meaningless.
void SurfacePixels::DrawTurned(SDL_Surface& target, const SDL_Rect& clip, const Bitmap& bitmap,
                               std::span<const Vertex> v) {
    const Color c = v[0].color;
    const float ex = v[2].x - v[1].x;  // along u
    const float ey = v[2].y - v[1].y;
    const float fx = v[0].x - v[1].x;  // along v
    const float fy = v[0].y - v[1].y;
    const float det = ex * fy - ey * fx;
    const float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
    const float x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    const float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
    const float y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    // The extra column and row make the box generous; pixels outside the parallelogram are dropped
    // one by one in the loop.
    const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                       static_cast<int>(std::ceil(x1) - std::floor(x0)) + 1,
                       static_cast<int>(std::ceil(y1) - std::floor(y0)) + 1};
    SDL_Rect r{};
    if (!SDL_IntersectRect(&box, &clip, &r)) {
        return;
    }
    // Screen to texture: (u, v) of a pixel centre, stepped along each row.
    const float dudx = fy / det;
    // This is the inverse of the matrix with columns e and f. With e = (10, 0) and f = (0, 20),
    // det is 200, so one pixel right adds 20 / 200 = 0.1 to u and one pixel down adds 10 / 200 =
    // 0.05 to t.
    const float dudy = -fx / det;
    const float dvdx = -ey / det;
    const float dvdy = ex / det;
    const int w = bitmap.width();
    const int h = bitmap.height();
    const std::uint8_t* texels = bitmap.data();
    const SDL_PixelFormat* format = target.format;
    const std::uint32_t tint[4] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    for (int y = r.y; y < r.y + r.h; ++y) {
        const float py = static_cast<float>(y) + 0.5f - v[1].y;
        const float px = static_cast<float>(r.x) + 0.5f - v[1].x;
        float u = px * dudx + py * dudy;
        float t = px * dvdx + py * dvdy;
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        for (int x = r.x; x < r.x + r.w; ++x, u += dudx, t += dvdx) {
            // The ranges are half open: at u or t equal to 1 the texel index would be w or h, one
            // past the end.
            if (u < 0 || u >= 1 || t < 0 || t >= 1) {
                continue;
            }
            const std::uint8_t* texel =
                texels + (static_cast<std::size_t>(static_cast<int>(t * static_cast<float>(h))) *
                              static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(static_cast<int>(u * static_cast<float>(w)))) *
                             4;
            // Opacity is the texel's alpha times the tint's; at zero the pixel keeps its value and
            // the blending is skipped.
            const std::uint32_t a = texel[3] * tint[3] / 255;
            if (a == 0) {
                continue;
            }
            const std::uint32_t d = row[x];
            // Bits outside the three colour masks are carried over, so a format with a padding
            // byte keeps it.
            std::uint32_t out = d & ~(format->Rmask | format->Gmask | format->Bmask);
            const std::uint32_t keep = 255 - a;
            // Source over destination in straight alpha; 127 rounds the division. With src 200, a
            // 128 and dst 100: (25600 + 12700 + 127) / 255 = 150.
            const auto mix = [&](int k, std::uint32_t mask, Uint8 shift) {
                const std::uint32_t src = texel[k] * tint[k] / 255;
                const std::uint32_t dst = (d & mask) >> shift;
                return ((src * a + dst * keep + 127) / 255) << shift;
            };
            out |= mix(0, format->Rmask, format->Rshift) | mix(1, format->Gmask, format->Gshift) |
                   mix(2, format->Bmask, format->Bshift);
            // The same blend with a source of 255, so an opaque target pixel stays opaque: (a *
            // 255 + 255 * keep + 127) / 255 is 255 for every a.
            if (format->Amask != 0) {
                const std::uint32_t da = (d & format->Amask) >> format->Ashift;
                out = (out & ~format->Amask) |
                      (((a * 255 + da * keep + 127) / 255) << format->Ashift);
            }
            row[x] = out;
        }
    }
}

void SurfacePixels::BlendFill(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& dst,
                              Color c) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&dst, &clip, &r)) {
        return;
    }
    // SDL blends a translucent fill one channel at a time; two channels in one 32-bit word
    // at a time, each within its own 16 bits, give the same result (rounded where SDL cuts)
    // in a fraction of the time, which counts for the dimming behind a popup, drawn over
    // the whole screen.
    const std::uint32_t a = Channel(c.a);
    const std::uint32_t keep = 255 - a;
    const std::uint32_t colour =
        SDL_MapRGBA(target.format, Channel(c.r), Channel(c.g), Channel(c.b), 255);
    // The colour's share is the same for every pixel, so it is worked out once, with 128 per lane
    // for rounding. A lane reaches at most 255 * 255 + 128 = 65153, which fits 16 bits, so nothing
    // carries into its neighbour.
    const std::uint32_t addLow = (colour & Lanes) * a + 0x00800080u;
    const std::uint32_t addHigh = ((colour >> 8) & Lanes) * a + 0x00800080u;
    const auto blend = [&](auto d) {
        // Divides each lane by 255 without a division: a lane of 38428 (200 at alpha 128 over 100,
        // plus 128) gives (38428 + 150) >> 8 = 150.
        const auto divide = [](auto x) { return ((x + ((x >> 8) & Lanes)) >> 8) & Lanes; };
        return divide((d & Lanes) * keep + addLow) |
               (divide(((d >> 8) & Lanes) * keep + addHigh) << 8);
    };
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = static_cast<std::uint8_t*>(target.pixels) +
                    static_cast<std::ptrdiff_t>(y) * target.pitch +
                    static_cast<std::ptrdiff_t>(r.x) * 4;
        int x = 0;
        // Four pixels at a time in the compiler's vector type (SIMD where the machine has it).
        for (; x + 4 <= r.w; x += 4) {
            // Copied through memcpy because a row may start at an address that is not a multiple
            // of 16. A row of 10 pixels takes two rounds here and leaves 2 for the loop below.
            Pixels4 d;
            std::memcpy(&d, row + x * 4, sizeof d);
            d = blend(d);
            std::memcpy(row + x * 4, &d, sizeof d);
        }
        for (; x < r.w; ++x) {
            std::uint32_t d;
            std::memcpy(&d, row + x * 4, sizeof d);
            d = blend(d);
            std::memcpy(row + x * 4, &d, sizeof d);
        }
    }
}

SDL_Surface* SurfacePixels::Variant(const Bitmap& bitmap, const SDL_Rect& src, int width,
                                    int height, const std::array<std::uint8_t, 3>& tint,
                                    std::uint32_t format) {
    // The block of texels, tinted, in straight RGBA as the bitmap holds it.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(src.w) * src.h * 4);
    // A tint of 255 leaves a channel as it was; 128 turns 200 into (25600 + 127) / 255 = 100.
    // Alpha is copied untinted.
    for (int y = 0; y < src.h; ++y) {
        const std::uint8_t* in =
            bitmap.data() + (static_cast<std::size_t>(src.y + y) * bitmap.width() + src.x) * 4;
        std::uint8_t* out = block.data() + static_cast<std::size_t>(y) * src.w * 4;
        for (int x = 0; x < src.w * 4; x += 4) {
            for (int k = 0; k < 3; ++k) {
                out[x + k] = static_cast<std::uint8_t>((in[x + k] * tint[k] + 127) / 255);
            }
            out[x + 3] = in[x + 3];
        }
    }
    // This surface borrows block's memory instead of copying it, so block has to outlive it. The
    // conversion below makes a surface with pixels of its own, which can be returned.
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(block.data(), src.w, src.h, 32, src.w * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = raw != nullptr ? SDL_ConvertSurfaceFormat(raw, format, 0) : nullptr;
    SDL_Surface* sized = converted;
    if (converted != nullptr && (width != src.w || height != src.h)) {
        sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        // SDL stretches only between surfaces of the same format, which is why the conversion
        // comes first.
        if (sized != nullptr && SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) != 0) {
            SDL_FreeSurface(sized);
            sized = nullptr;
        }
    }
    // When no stretch was needed, sized is converted itself and must survive. Otherwise converted
    // was only a step on the way, also when stretching failed and sized is null.
    if (sized != converted) {
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(raw);
    return sized;
}

}  // namespace render
