#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace render {

namespace {

// Textures not drawn for this many frames are given back even if their bitmap lives on.
constexpr std::uint64_t IdleFramesBeforeRelease = 300;

Uint8 Channel(float v) {
    return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool accelerated) {
    SDL_Renderer* r = nullptr;
    if (accelerated) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (r == nullptr) {
        // Without this SDL would put the window's framebuffer behind an OpenGL texture and
        // start a rasterizer after all. At normal priority, so that the environment's
        // SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_NORMAL);
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (r == nullptr) {
        throw std::runtime_error(std::string("cannot make a renderer for the window: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindowAutomatic(SDL_Window* window) {
    if (!HardwareRenderingPossible()) {
        return ForWindow(window, false);
    }
    std::unique_ptr<SdlRenderer> renderer = ForWindow(window, true);
    if (!renderer->drawsInSoftware()) {
        return renderer;
    }
    Log::Info("Display: " + renderer->description() +
              " draws in software; using SDL's software renderer instead");
    renderer.reset();
    return ForWindow(window, false);
}

bool SdlRenderer::HardwareRenderingPossible() {
#ifdef __EMSCRIPTEN__
    // WebGL, where the browser has it; SDL says when it has not.
    return true;
#else
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        soft != nullptr && *soft != '\0' && std::string(soft) != "0") {
        return false;
    }
    // Mesa's hardware drivers draw through a DRM device, NVIDIA's through its own nodes.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#endif
}

std::string SdlRenderer::description() const {
    SDL_RendererInfo info{};
    std::string name = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr
                           ? std::string(info.name)
                           : std::string("unknown");
    if (!glRenderer_.empty()) {
        name += " (" + glRenderer_ + ")";
    }
    return name;
}

bool SdlRenderer::drawsInSoftware() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return true;
    }
    std::string gl = glRenderer_;
    std::transform(gl.begin(), gl.end(), gl.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* rasterizer :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "basic render"}) {
        if (gl.find(rasterizer) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot make an off-screen surface: ") +
                                 SDL_GetError());
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (r == nullptr) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot make an off-screen renderer: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    blitQuads_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                 std::string(info.name) == "software";
    keepsPixels_ = surface_ == nullptr && blitQuads_ && SDL_RenderGetWindow(renderer_) != nullptr;
    if (surface_ == nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
        std::string(info.name).starts_with("opengl")) {
        // The renderer's context is current now; its driver names itself.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int GlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* text = get(GlRenderer)) {
                glRenderer_ = reinterpret_cast<const char*>(text);
            }
        }
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : textures_) {
        SDL_DestroyTexture(entry.texture);
    }
    SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

int SdlRenderer::width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::Begin(Color clear) {
    ++frame_;
    drawCalls_ = 0;
    area_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::Present() {
    if (surface_ == nullptr) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    if (frame_ % 60 == 0) {
        SweepTextures();
    }
}

void SdlRenderer::BeginArea(Color clear, const PixelRect& area) {
    if (!keepsPixels_) {
        Begin(clear);
        return;
    }
    ++frame_;
    drawCalls_ = 0;
    area_ = area;
    SetClip(std::nullopt);
    // Replaces the area's pixels, as clearing the whole target would.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    const SDL_Rect r{area.x, area.y, area.width, area.height};
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::PresentArea(const PixelRect& area) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!keepsPixels_ || window == nullptr) {
        Present();
        return;
    }
    // What SDL_RenderPresent does for the software renderer, for the changed pixels only.
    SDL_RenderFlush(renderer_);
    const SDL_Rect r{area.x, area.y, area.width, area.height};
    if (SDL_UpdateWindowSurfaceRects(window, &r, 1) != 0) {
        SDL_UpdateWindowSurface(window);
    }
    if (frame_ % 60 == 0) {
        SweepTextures();
    }
}

void SdlRenderer::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.bitmap.expired() ||
            frame_ - it->second.lastFrame > IdleFramesBeforeRelease) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<const Bitmap>& bitmap) {
    auto it = textures_.find(bitmap.get());
    if (it != textures_.end()) {
        // The same address may belong to a newer bitmap once the old one is gone.
        if (it->second.bitmap.lock() == bitmap) {
            it->second.lastFrame = frame_;
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          bitmap->width(), bitmap->height());
    if (tex == nullptr) {
        Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, bitmap->data(), bitmap->width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[bitmap.get()] = {bitmap, tex, frame_};
    return tex;
}

void SdlRenderer::DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                                std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    SDL_Texture* tex = nullptr;
    if (texture != nullptr && !texture->empty()) {
        tex = TextureFor(texture);
        if (tex == nullptr) {
            return;
        }
    }
    if (blitQuads_ && DrawUprightQuad(tex, texture.get(), vertices, indices)) {
        ++drawCalls_;
        return;
    }
    DrawGeometry(tex, texture.get(), vertices, indices);
    ++drawCalls_;
}

void SdlRenderer::DrawGeometry(SDL_Texture* tex, const Bitmap* texture,
                               std::span<const Vertex> vertices, std::span<const int> indices) {
    // SDL's software triangles sample a texture coordinate of exactly 1 one texel past the
    // edge (a read outside the pixels): kept half a texel inside.
    float uMin = 0, uMax = 1, vMin = 0, vMax = 1;
    if (blitQuads_ && tex != nullptr && texture->width() > 0 && texture->height() > 0) {
        uMin = 0.5f / static_cast<float>(texture->width());
        vMin = 0.5f / static_cast<float>(texture->height());
        uMax = 1 - uMin;
        vMax = 1 - vMin;
    }
    std::vector<SDL_Vertex> out(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i].position = {v.x, v.y};
        out[i].color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b),
                        Channel(v.color.a)};
        out[i].tex_coord = {std::clamp(v.u, uMin, uMax), std::clamp(v.v, vMin, vMax)};
    }
    SDL_RenderGeometry(renderer_, tex, out.data(), static_cast<int>(out.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

bool SdlRenderer::DrawUprightQuad(SDL_Texture* texture, const Bitmap* bitmap,
                                  std::span<const Vertex> v, std::span<const int> indices) {
    // The corners as DrawContext::DrawQuad gives them: lower-left, upper-left, upper-right,
    // lower-right, on screen (y down).
    static constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 ||
        !std::equal(indices.begin(), indices.end(), std::begin(QuadIndices))) {
        return false;
    }
    const Color c = v[0].color;
    for (const Vertex& corner : v) {
        if (!(corner.color == c)) {
            return false;
        }
    }
    const float left = v[0].x;
    const float right = v[2].x;
    const float top = v[1].y;
    const float bottom = v[0].y;
    if (v[1].x != left || v[3].x != right || v[2].y != top || v[3].y != bottom || right <= left ||
        bottom <= top) {
        return false;
    }
    // Pixel edges, as the triangles would cover pixel centres.
    const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                       static_cast<int>(std::lround(right) - std::lround(left)),
                       static_cast<int>(std::lround(bottom) - std::lround(top))};
    if (dst.w <= 0 || dst.h <= 0) {
        return true;  // covers no pixel centre
    }
    if (texture == nullptr) {
        const Uint8 alpha = Channel(c.a);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), alpha);
        // Blending an opaque colour gives the colour itself: filled without blending, it is a
        // plain memory fill instead of a blend of every pixel.
        if (alpha == 255) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        SDL_RenderFillRect(renderer_, &dst);
        if (alpha == 255) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return true;
    }
    const float u0 = v[0].u;
    const float u1 = v[2].u;
    const float t0 = v[1].v;
    const float t1 = v[0].v;
    if (v[1].u != u0 || v[3].u != u1 || v[2].v != t0 || v[3].v != t1 || u1 <= u0 || t1 <= t0) {
        return false;
    }
    // Only whole texels: a blit cannot start inside one.
    const auto texel = [](float at, int size, int& out) {
        const float px = at * static_cast<float>(size);
        out = static_cast<int>(std::lround(px));
        return std::abs(px - static_cast<float>(out)) < 1e-3f;
    };
    int sx0 = 0;
    int sx1 = 0;
    int sy0 = 0;
    int sy1 = 0;
    if (!texel(u0, bitmap->width(), sx0) || !texel(u1, bitmap->width(), sx1) ||
        !texel(t0, bitmap->height(), sy0) || !texel(t1, bitmap->height(), sy1) || sx1 <= sx0 ||
        sy1 <= sy0) {
        return false;
    }
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return true;
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& wanted) {
    std::optional<PixelRect> clip = wanted;
    if (area_) {
        clip = clip ? clip->Intersect(*area_) : *area_;
    }
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping"; a one-pixel rectangle outside
    // the target clips everything instead.
    SDL_Rect r = clip->empty() ? SDL_Rect{-2, -2, 1, 1}
                               : SDL_Rect{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

Bitmap SdlRenderer::ReadPixels() {
    Bitmap out(width(), height());
    if (out.empty()) {
        return out;
    }
    SDL_RenderFlush(renderer_);
    area_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                             out.width() * 4) != 0) {
        throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    }
    return out;
}

}  // namespace render
