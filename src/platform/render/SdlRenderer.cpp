#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/SurfacePixels.h"
#include "platform/system/Log.h"

namespace render {

namespace {

// Textures not drawn for this many frames are given back even if their bitmap lives on.
constexpr std::uint64_t IdleFramesBeforeRelease = 300;
// Variants (stretched or tinted copies) kept and remembered per texture, and the memory
// all of them may take: a few screens' worth of the pictures drawn most.
constexpr std::size_t MostVariants = 8;
constexpr std::size_t MostVariantBytes = 6u << 20;
// Frames within which a variant must be drawn again to be made.
constexpr std::uint64_t FramesToSeeAgain = 30;

Uint8 Channel(float v) {
    return SurfacePixels::Channel(v);
}

// The format with alpha whose colour channels lie where the target's do: SDL's software
// blitters blend such a texture onto the target in their fast paths, and a copy of an opaque
// one is a plain copy of memory, where any other format is converted pixel by pixel.
Uint32 TextureFormatFor(Uint32 target) {
    switch (target) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_RGBA8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
        case SDL_PIXELFORMAT_BGRA8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            return SDL_PIXELFORMAT_RGBA32;
    }
}

// Two triangles as DrawContext::DrawQuad gives them (corners lower-left, upper-left,
// upper-right, lower-right), every corner of one colour.
bool OneColourQuad(std::span<const Vertex> v, std::span<const int> indices) {
    static constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 ||
        !std::equal(indices.begin(), indices.end(), std::begin(QuadIndices))) {
        return false;
    }
    return std::all_of(v.begin(), v.end(),
                       [&](const Vertex& corner) { return corner.color == v[0].color; });
}

bool Opaque(const Bitmap& bitmap) {
    const std::uint8_t* p = bitmap.data();
    const std::size_t size = bitmap.byteSize();
    for (std::size_t i = 3; i < size; i += 4) {
        if (p[i] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool accelerated) {
    SDL_Renderer* r = nullptr;
    if (accelerated) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    // Reached both when acceleration is not wanted and when SDL could not provide it, so a caller
    // that must know which renderer it got has to ask drawsInSoftware.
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
    // Having a device is not enough: SDL can call an OpenGL renderer accelerated while its driver
    // rasterizes on the processor, so the renderer is made first and judged afterwards.
    std::unique_ptr<SdlRenderer> renderer = ForWindow(window, true);
    if (!renderer->drawsInSoftware()) {
        return renderer;
    }
    Log::Info("Display: " + renderer->description() +
              " draws in software; using SDL's software renderer instead");
    // SDL allows one renderer per window, so the first has to be destroyed before the second is
    // made.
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

// Answers true when SDL cannot describe the renderer, which sends ForWindowAutomatic to the
// software path. An accelerated renderer is judged by the driver name the constructor stored;
// where there is none, as with a backend other than OpenGL, SDL's flags alone decide.
bool SdlRenderer::drawsInSoftware() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return true;
    }
    // Lowered to match the names below, which have to stay in lower case.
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
        // No SdlRenderer owns the surface yet, so it has to be freed here before the throw.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot make an off-screen renderer: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), textureFormat_(SDL_PIXELFORMAT_RGBA32) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (surface_ != nullptr) {
        textureFormat_ = TextureFormatFor(surface_->format->format);
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        textureFormat_ = TextureFormatFor(SDL_GetWindowPixelFormat(window));
    }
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
        Release(entry);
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
    EndFrame();
}

void SdlRenderer::EndFrame() {
    if (++frame_ % 60 == 0) {
        SweepTextures();
    }
}

void SdlRenderer::BeginArea(Color clear, const PixelRect& area) {
    if (!keepsPixels_) {
        Begin(clear);
        return;
    }
    if (!area_) {
        drawCalls_ = 0;  // the first area of a frame
    }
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

void SdlRenderer::PresentAreas(std::span<const PixelRect> areas) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!keepsPixels_ || window == nullptr) {
        Present();
        return;
    }
    // What SDL_RenderPresent does for the software renderer, for the changed pixels only.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& a : areas) {
        rects.push_back({a.x, a.y, a.width, a.height});
    }
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
        SDL_UpdateWindowSurface(window);
    }
    area_.reset();
    EndFrame();
}

void SdlRenderer::Release(CachedTexture& entry) {
    for (const CachedTexture::Made& made : entry.variants) {
        DestroyVariant(made);
    }
    entry.variants.clear();
    ReleaseBase(entry);
}

void SdlRenderer::ReleaseBase(CachedTexture& entry) {
    if (entry.texture == nullptr) {
        return;
    }
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    textureBytes_ -= entry.textureBytes;
    entry.textureBytes = 0;
}

void SdlRenderer::DestroyVariant(const CachedTexture::Made& made) {
    SDL_DestroyTexture(made.texture);
    variantBytes_ -= static_cast<std::size_t>(made.variant.width) * made.variant.height * 4;
}

void SdlRenderer::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        CachedTexture& entry = it->second;
        if (entry.bitmap.expired() || frame_ - entry.lastFrame > IdleFramesBeforeRelease) {
            Release(entry);
            it = textures_.erase(it);
            continue;
        }
        std::erase_if(entry.variants, [this](const CachedTexture::Made& made) {
            if (frame_ - made.lastFrame <= IdleFramesBeforeRelease) {
                return false;
            }
            DestroyVariant(made);
            return true;
        });
        // A picture now drawn only through its stretched copies, or not as triangles any
        // more, gives its own texture back; drawn as it is again, it is made again.
        if (frame_ - entry.textureFrame > IdleFramesBeforeRelease) {
            ReleaseBase(entry);
        }
        ++it;
    }
}

SdlRenderer::CachedTexture& SdlRenderer::EntryFor(const std::shared_ptr<const Bitmap>& bitmap) {
    auto it = textures_.find(bitmap.get());
    if (it != textures_.end()) {
        // The same address may belong to a newer bitmap once the old one is gone.
        if (it->second.bitmap.lock() == bitmap) {
            it->second.lastFrame = frame_;
            return it->second;
        }
        Release(it->second);
        textures_.erase(it);
    }
    CachedTexture& entry = textures_[bitmap.get()];
    entry.bitmap = bitmap;
    entry.lastFrame = frame_;
    entry.opaque = Opaque(*bitmap);
    return entry;
}

SDL_Texture* SdlRenderer::BaseTexture(CachedTexture& entry, const Bitmap& bitmap) {
    entry.textureFrame = frame_;
    if (entry.texture != nullptr) {
        return entry.texture;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC,
                                         bitmap.width(), bitmap.height());
    if (tex == nullptr) {
        Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    const int pitch = bitmap.width() * 4;
    if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(tex, nullptr, bitmap.data(), pitch);
    } else {
        std::vector<std::uint8_t> converted(bitmap.byteSize());
        SDL_ConvertPixels(bitmap.width(), bitmap.height(), SDL_PIXELFORMAT_RGBA32, bitmap.data(),
                          pitch, textureFormat_, converted.data(), pitch);
        SDL_UpdateTexture(tex, nullptr, converted.data(), pitch);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    entry.texture = tex;
    entry.textureBytes = bitmap.byteSize();
    textureBytes_ += entry.textureBytes;
    return tex;
}

void SdlRenderer::DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                                std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    const std::shared_ptr<const Bitmap> picture =
        texture != nullptr && !texture->empty() ? texture : nullptr;
    CachedTexture* entry = picture != nullptr ? &EntryFor(picture) : nullptr;
    // A blit reads the picture's pixels, or a copy stretched and tinted as drawn: the
    // picture's own texture is made only where it is drawn as it is, or as triangles.
    if (blitQuads_ && (DrawUprightQuad(picture.get(), vertices, indices) ||
                       (picture != nullptr && DrawTurnedQuad(*picture, vertices, indices)))) {
        ++drawCalls_;
        return;
    }
    SDL_Texture* tex = nullptr;
    if (entry != nullptr) {
        tex = BaseTexture(*entry, *picture);
        if (tex == nullptr) {
            return;
        }
        SetBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    DrawGeometry(tex, picture.get(), vertices, indices);
    ++drawCalls_;
}

void SdlRenderer::SetBlendMode(SDL_Texture* texture, int mode) {
    SDL_BlendMode current = SDL_BLENDMODE_NONE;
    // A change makes SDL choose its blitter again, so it is only made when needed.
    if (SDL_GetTextureBlendMode(texture, &current) == 0 && current != mode) {
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(mode));
    }
}

SDL_Texture* SdlRenderer::VariantTexture(CachedTexture& entry, const Bitmap& bitmap,
                                         const Variant& wanted, bool& once) {
    once = false;
    for (CachedTexture::Made& made : entry.variants) {
        if (made.variant == wanted) {
            made.lastFrame = frame_;
            return made.texture;
        }
    }
    // A variant seen for the first time may be one step of a zoom, a colour change or a pose
    // of a figure, which would be drawn once: it is made for this draw only. One drawn again
    // within a second is kept made, so that later frames copy it.
    const auto seen =
        std::find_if(entry.seen.begin(), entry.seen.end(),
                     [&](const CachedTexture::Seen& s) { return s.variant == wanted; });
    const std::size_t bytes = static_cast<std::size_t>(wanted.width) * wanted.height * 4;
    if (seen == entry.seen.end() || frame_ - seen->frame > FramesToSeeAgain) {
        if (seen != entry.seen.end()) {
            seen->frame = frame_;
        } else {
            if (entry.seen.size() >= MostVariants) {
                entry.seen.erase(entry.seen.begin());
            }
            entry.seen.push_back({wanted, frame_});
        }
        once = true;
    } else if (entry.variants.size() >= MostVariants || variantBytes_ + bytes > MostVariantBytes) {
        once = true;
    }
    if (once) {
        // Made for one draw where the picture has no texture of its own; a picture that
        // keeps changing how it is drawn (a zoom, a fade of its colour) is drawn from its own
        // texture from its second such draw on, which is faster than a copy each frame.
        if (entry.texture != nullptr ||
            (entry.drawnOnce && frame_ - entry.onceFrame <= FramesToSeeAgain)) {
            once = false;
            return nullptr;
        }
        entry.drawnOnce = true;
        entry.onceFrame = frame_;
    }
    SDL_Surface* sized = SurfacePixels::Variant(bitmap, wanted.source, wanted.width, wanted.height,
                                                wanted.tint, textureFormat_);
    SDL_Texture* texture = nullptr;
    if (sized != nullptr) {
        texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC,
                                    wanted.width, wanted.height);
    }
    if (texture != nullptr) {
        SDL_UpdateTexture(texture, nullptr, sized->pixels, sized->pitch);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (!once) {
            entry.variants.push_back({wanted, texture, frame_});
            variantBytes_ += bytes;
        }
    }
    SDL_FreeSurface(sized);
    return texture;
}

void SdlRenderer::DrawGeometry(SDL_Texture* tex, const Bitmap* texture,
                               std::span<const Vertex> vertices, std::span<const int> indices) {
    // SDL's software triangles sample a texture coordinate of exactly 1 one texel past the
    // edge (a read outside the pixels): kept half a texel inside.
    float uMin = 0, uMax = 1, vMin = 0, vMax = 1;
    // A texture 4 texels wide gets the range 0.125 to 0.875, so u = 1 is sampled at 3.5, the
    // middle of the last texel. Without this case coordinates are still clamped, to 0 and 1, so a
    // texture never repeats.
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

bool SdlRenderer::DrawUprightQuad(const Bitmap* bitmap, std::span<const Vertex> v,
                                  std::span<const int> indices) {
    if (!OneColourQuad(v, indices)) {
        return false;
    }
    const Color c = v[0].color;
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
    if (bitmap == nullptr) {
        const Uint8 alpha = Channel(c.a);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), alpha);
        // Blending an opaque colour gives the colour itself: filled without blending, it is a
        // plain memory fill instead of a blend of every pixel.
        if (alpha < 255 && BlendFill(dst, c)) {
            return true;
        }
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
    if (const std::optional<Color> flat = UniformColor(*bitmap, src)) {
        // A block of one colour, such as the middle of a panel stretched over the screen, is
        // the same as a fill of that colour, which costs a fraction of a stretched copy.
        const Color fill{flat->r * c.r, flat->g * c.g, flat->b * c.b, flat->a * c.a};
        const Vertex quad[4] = {{v[0].x, v[0].y, 0, 0, fill},
                                {v[1].x, v[1].y, 0, 0, fill},
                                {v[2].x, v[2].y, 0, 0, fill},
                                {v[3].x, v[3].y, 0, 0, fill}};
        return DrawUprightQuad(nullptr, quad, indices);
    }
    CachedTexture& entry = textures_.at(bitmap);
    SDL_Rect from = src;
    std::array<Uint8, 3> tint{Channel(c.r), Channel(c.g), Channel(c.b)};
    const bool tinted = tint != std::array<Uint8, 3>{255, 255, 255};
    SDL_Texture* texture = nullptr;
    bool once = false;
    if (src.w != dst.w || src.h != dst.h || tinted) {
        texture = VariantTexture(entry, *bitmap, {src, dst.w, dst.h, tint}, once);
        if (texture != nullptr) {
            from = {0, 0, dst.w, dst.h};
            tint = {255, 255, 255};
        }
    }
    if (texture == nullptr) {
        texture = BaseTexture(entry, *bitmap);
        if (texture == nullptr) {
            return true;
        }
    }
    const Uint8 alpha = Channel(c.a);
    SDL_SetTextureColorMod(texture, tint[0], tint[1], tint[2]);
    SDL_SetTextureAlphaMod(texture, alpha);
    SetBlendMode(texture, entry.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, texture, &from, &dst);
    if (once) {
        // SDL draws what is queued with a texture before it lets the texture go.
        SDL_DestroyTexture(texture);
    }
    return true;
}

SDL_Surface* SdlRenderer::WritableTarget(SDL_Rect& clip) {
    SDL_Surface* target = surface_;
    if (target == nullptr) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (target == nullptr || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) {
        return nullptr;
    }
    clip = {0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer_, &set);
        if (!SDL_IntersectRect(&clip, &set, &clip)) {
            clip = {0, 0, 0, 0};
        }
    }
    // What is queued is drawn first, since the caller writes the target's pixels itself.
    SDL_RenderFlush(renderer_);
    return target;
}

bool SdlRenderer::DrawTurnedQuad(const Bitmap& bitmap, std::span<const Vertex> v,
                                 std::span<const int> indices) {
    // A picture turned and stretched by an affine map (a bone of the mascot), in one colour,
    // its texture corners at the picture's.
    if (!OneColourQuad(v, indices)) {
        return false;
    }
    // The texture corners lower-left (0,1), upper-left (0,0), upper-right (1,0), lower-right
    // (1,1), and the corners a parallelogram.
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    if (!near(v[0].u, 0) || !near(v[0].v, 1) || !near(v[1].u, 0) || !near(v[1].v, 0) ||
        !near(v[2].u, 1) || !near(v[2].v, 0) || !near(v[3].u, 1) || !near(v[3].v, 1)) {
        return false;
    }
    const float ex = v[2].x - v[1].x;  // along u
    const float ey = v[2].y - v[1].y;
    const float fx = v[0].x - v[1].x;  // along v
    const float fy = v[0].y - v[1].y;
    // A twentieth of a pixel: the corners come through float sums of the bone's transforms.
    if (std::abs(v[3].x - (v[0].x + ex)) > 0.05f || std::abs(v[3].y - (v[0].y + ey)) > 0.05f) {
        return false;
    }
    const float det = ex * fy - ey * fx;
    if (std::abs(det) < 1e-3f) {
        return true;  // covers no pixel
    }
    SDL_Rect clip{};
    SDL_Surface* target = WritableTarget(clip);
    if (target == nullptr) {
        return false;
    }
    SurfacePixels::DrawTurned(*target, clip, bitmap, v);
    return true;
}

bool SdlRenderer::BlendFill(const SDL_Rect& dst, Color c) {
    SDL_Rect clip{};
    SDL_Surface* target = WritableTarget(clip);
    if (target == nullptr) {
        return false;
    }
    SurfacePixels::BlendFill(*target, clip, dst, c);
    return true;
}

std::optional<Color> SdlRenderer::UniformColor(const Bitmap& bitmap, const SDL_Rect& src) {
    auto entry = textures_.find(&bitmap);
    if (entry == textures_.end()) {
        return std::nullopt;
    }
    std::vector<CachedTexture::Block>& blocks = entry->second.blocks;
    for (const CachedTexture::Block& b : blocks) {
        if (b.x == src.x && b.y == src.y && b.w == src.w && b.h == src.h) {
            return b.color;
        }
    }
    std::optional<Color> color;
    const std::uint8_t* first =
        bitmap.data() +
        (static_cast<std::size_t>(src.y) * bitmap.width() + static_cast<std::size_t>(src.x)) * 4;
    bool same = true;
    for (int y = src.y; same && y < src.y + src.h; ++y) {
        const std::uint8_t* row =
            bitmap.data() +
            (static_cast<std::size_t>(y) * bitmap.width() + static_cast<std::size_t>(src.x)) * 4;
        for (int x = 0; x < src.w; ++x) {
            if (std::memcmp(row + x * 4, first, 4) != 0) {
                same = false;
                break;
            }
        }
    }
    if (same) {
        color = Color{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
    }
    // A picture is drawn in a few blocks (nine at most for a sliced panel); more are
    // unusual enough not to be remembered.
    if (blocks.size() < 16) {
        blocks.push_back({src.x, src.y, src.w, src.h, color});
    }
    return color;
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& wanted) {
    std::optional<PixelRect> clip = wanted;
    if (area_) {
        // In a partial frame a clip can only narrow the area. With an area at x 100, 50 wide, a
        // clip at x 120, 100 wide, leaves 120 to 150; a clip beside the area leaves an empty
        // rectangle, handled below.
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
    // Pending draws are carried out before the clip is lifted for reading the whole target. The
    // partial area is dropped as well, so later drawing is unlimited until the next SetClip or
    // BeginArea.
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
