#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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
    void PresentArea(const PixelRect& area) override;
    void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    Bitmap ReadPixels() override;

    // Textures currently held for live bitmaps.
    std::size_t textureCount() const { return textures_.size(); }
    // SDL's name of the renderer ("software", "opengl" ...), with the OpenGL driver's own
    // name when there is one ("opengl (llvmpipe ...)").
    std::string description() const;
    // True when the renderer draws on the processor: SDL's software renderer, or OpenGL
    // through a software rasterizer.
    bool drawsInSoftware() const;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* TextureFor(const std::shared_ptr<const Bitmap>& bitmap);
    // Draws an upright, unrotated quad of one colour as a blit (a fill without a texture);
    // false when the triangles are anything else.
    bool DrawUprightQuad(SDL_Texture* texture, const Bitmap* bitmap,
                         std::span<const Vertex> vertices, std::span<const int> indices);
    // SDL's own triangles.
    void DrawGeometry(SDL_Texture* texture, const Bitmap* bitmap, std::span<const Vertex> vertices,
                      std::span<const int> indices);
    // Frees the textures of bitmaps that are gone or have not been drawn for a while.
    void SweepTextures();

    struct CachedTexture {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };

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
    std::unordered_map<const Bitmap*, CachedTexture> textures_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
