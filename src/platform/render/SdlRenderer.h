#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "platform/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace render {

// Draws with SDL's renderer, either into a window or into an off-screen surface (the
// headless screenshot). Both go through the same calls, so they give the same picture.
class SdlRenderer : public Renderer {
public:
    // A renderer for `window`: SDL's hardware-accelerated one when `accelerated` (falling
    // back to software), else the software renderer drawing straight into the window's
    // framebuffer. Throws std::runtime_error when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool accelerated);
    // A renderer for `window` picked for this machine: accelerated only where a graphics
    // device exists and its driver draws in hardware (a software rasterizer behind OpenGL,
    // such as llvmpipe, is slower to start and heavier than SDL's own software renderer).
    static std::unique_ptr<SdlRenderer> ForWindowAutomatic(SDL_Window* window);
    // False when the machine has no device node that a graphics driver could draw with, or
    // the environment asks OpenGL for software rendering.
    static bool HardwareRenderingPossible();
    // A renderer into a surface of width x height pixels; throws std::runtime_error.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override;
    int height() const override;
    void Begin(Color clear) override;
    void Present() override;
    bool keepsPixels() const override { return keepsPixels_; }
    void BeginArea(Color clear, const PixelRect& area) override;
    void PresentAreas(std::span<const PixelRect> areas) override;
    void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    Bitmap ReadPixels() override;

    // SDL's name of the renderer ("software", "opengl" ...), with the OpenGL driver's own
    // name when there is one ("opengl (llvmpipe ...)").
    std::string description() const;
    // True when the renderer draws on the processor: SDL's software renderer, or OpenGL
    // through a software rasterizer.
    bool drawsInSoftware() const;
    // Bytes held in textures: the bitmaps' own and the stretched or tinted copies kept.
    std::size_t textureBytes() const { return textureBytes_ + variantBytes_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    struct CachedTexture;
    // The renderer's entry for `bitmap`, made (without a texture) when it is new.
    CachedTexture& EntryFor(const std::shared_ptr<const Bitmap>& bitmap);
    // The entry's texture of the whole bitmap, made when it has none; null when SDL cannot.
    SDL_Texture* BaseTexture(CachedTexture& entry, const Bitmap& bitmap);
    // Draws an upright, unrotated quad of one colour as a blit (a fill without a texture);
    // false when the triangles are anything else.
    bool DrawUprightQuad(const Bitmap* bitmap, std::span<const Vertex> vertices,
                         std::span<const int> indices);
    // SDL's own triangles.
    void DrawGeometry(SDL_Texture* texture, const Bitmap* bitmap, std::span<const Vertex> vertices,
                      std::span<const int> indices);
    // The target's own pixels when the caller may write them, after what is queued is drawn,
    // and the clip (within the target) in `clip`; null when they cannot be written.
    SDL_Surface* WritableTarget(SDL_Rect& clip);
    // Draws a picture turned and stretched by an affine map (a parallelogram) into the
    // target's pixels itself, far faster than SDL's triangles; false when the triangles are
    // anything else or the pixels cannot be written.
    bool DrawTurnedQuad(const Bitmap& bitmap, std::span<const Vertex> vertices,
                        std::span<const int> indices);
    // Blends `c` over the target's pixels in `dst` (within the clip) itself; false when the
    // target's pixels cannot be written directly.
    bool BlendFill(const SDL_Rect& dst, Color c);
    // The colour of every texel of `src` when they are all the same (remembered per texture).
    std::optional<Color> UniformColor(const Bitmap& bitmap, const SDL_Rect& src);
    // Sets the texture's blend mode (an SDL_BlendMode) where it differs from the one set.
    static void SetBlendMode(SDL_Texture* texture, int mode);
    // A block of a bitmap as drawn: stretched to width x height and its colour multiplied by
    // `tint`.
    struct Variant {
        SDL_Rect source;
        int width = 0;
        int height = 0;
        std::array<std::uint8_t, 3> tint{};
        bool operator==(const Variant& o) const {
            return source.x == o.source.x && source.y == o.source.y && source.w == o.source.w &&
                   source.h == o.source.h && width == o.width && height == o.height &&
                   tint == o.tint;
        }
    };
    // The bitmap's variant as a texture of its own, kept once it is drawn a second time;
    // before that, and past the variants' budget, made for one draw (`once`: the caller
    // destroys it once drawn) while the bitmap has no texture of its own. Null when SDL
    // cannot make it, or when the caller is to stretch and tint the bitmap's own texture.
    SDL_Texture* VariantTexture(CachedTexture& entry, const Bitmap& bitmap, const Variant& wanted,
                                bool& once);
    // Counts a frame shown, and now and then frees the textures no longer drawn.
    void EndFrame();
    // Frees the textures of bitmaps that are gone or have not been drawn for a while.
    void SweepTextures();

    struct CachedTexture {
        std::weak_ptr<const Bitmap> bitmap;
        // The whole bitmap as a texture, made only once something draws it as it is.
        SDL_Texture* texture = nullptr;
        std::size_t textureBytes = 0;
        std::uint64_t lastFrame = 0;
        std::uint64_t textureFrame = 0;
        // The frame of the last variant made for one draw only.
        bool drawnOnce = false;
        std::uint64_t onceFrame = 0;
        // Every pixel opaque: drawn without a fade, it replaces what is under it.
        bool opaque = false;
        // Blocks of texels drawn from the texture, and their colour where every texel of the
        // block is the same.
        struct Block {
            int x, y, w, h;
            std::optional<Color> color;
        };
        std::vector<Block> blocks;
        // Variants made into textures of their own, so that drawing them again is a plain
        // copy, and the variants drawn once so far.
        struct Made {
            Variant variant;
            SDL_Texture* texture;
            std::uint64_t lastFrame;
        };
        std::vector<Made> variants;
        struct Seen {
            Variant variant;
            std::uint64_t frame;
        };
        std::vector<Seen> seen;
    };

    // Gives back the textures of an entry, and of one of its variants.
    void Release(CachedTexture& entry);
    void DestroyVariant(const CachedTexture::Made& made);
    void ReleaseBase(CachedTexture& entry);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::string glRenderer_;
    // SDL's software renderer draws straight into the window's surface, which keeps every
    // pixel until it is drawn over; a hardware back buffer does not.
    bool keepsPixels_ = false;
    // The area a partial frame is limited to; every clip is cut down to it.
    std::optional<PixelRect> area_;
    // SDL's software renderer fills triangles pixel by pixel, far slower than it blits: an
    // upright quad, most of what the game draws, is blitted instead.
    bool blitQuads_ = false;
    // The pixel format of every texture, chosen to match the target's (an SDL_PixelFormatEnum).
    std::uint32_t textureFormat_ = 0;
    std::unordered_map<const Bitmap*, CachedTexture> textures_;
    // Bytes held by the bitmaps' own textures and by the variants' textures.
    std::size_t textureBytes_ = 0;
    std::size_t variantBytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace render
