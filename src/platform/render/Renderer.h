#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PixelRect.h"
#include "platform/render/Vertex.h"

namespace render {

// The small drawing interface the widgets draw through: textured triangles, a clip
// rectangle, and reading the frame back. The window, the off-screen surface and the null
// renderer of headless runs implement it.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Starts a frame cleared to `clear`.
    virtual void Begin(Color clear) = 0;
    // Shows the frame (a window) or finishes it (off-screen).
    virtual void Present() = 0;

    // True when the target keeps its pixels from one frame to the next, so that a frame can
    // redraw only the parts that changed (BeginArea, PresentAreas).
    virtual bool keepsPixels() const { return false; }
    // Starts redrawing only `area` of the frame: it is cleared to `clear` and drawing is
    // limited to it, until the next BeginArea or the end of the frame. Without kept pixels,
    // the same as Begin.
    virtual void BeginArea(Color clear, const PixelRect& area) {
        (void)area;
        Begin(clear);
    }
    // Shows the frame, of which only `areas` changed (each begun with BeginArea).
    virtual void PresentAreas(std::span<const PixelRect> areas) {
        (void)areas;
        Present();
    }

    // Draws triangles (three indices each) textured with `texture`, or flat-coloured by the
    // vertex colours when `texture` is null. The renderer keeps a texture for the bitmap as
    // long as the bitmap lives.
    virtual void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                               std::span<const Vertex> vertices, std::span<const int> indices) = 0;

    // Limits drawing to `clip`; nullopt draws everywhere.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;

    // The pixels drawn so far in this frame.
    virtual Bitmap ReadPixels() = 0;

    // Triangle batches drawn since Begin.
    std::uint64_t drawCalls() const { return drawCalls_; }

protected:
    std::uint64_t drawCalls_ = 0;
};

}  // namespace render
