#pragma once

#include <memory>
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
    // A renderer for `window`; throws std::runtime_error when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window);
    // A renderer into a surface of width x height pixels; throws std::runtime_error.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override;
    int height() const override;
    void Begin(Color clear) override;
    void Present() override;
    void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    Bitmap ReadPixels() override;

    // Textures currently held for live bitmaps.
    std::size_t textureCount() const { return textures_.size(); }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* TextureFor(const std::shared_ptr<const Bitmap>& bitmap);
    // Frees the textures of bitmaps that are gone or have not been drawn for a while.
    void SweepTextures();

    struct CachedTexture {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::unordered_map<const Bitmap*, CachedTexture> textures_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
