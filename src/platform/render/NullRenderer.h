#pragma once

#include "platform/render/Renderer.h"

namespace render {

// The renderer of headless runs: it keeps the target size and counts what would be drawn,
// so the scene, layout and frame loop run exactly as with a window, without pixels.
class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Begin(Color clear) override;
    void Present() override {}
    void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<PixelRect>&) override {}
    // A null renderer has no pixels: a transparent bitmap of the target's size.
    Bitmap ReadPixels() override { return Bitmap(width_, height_); }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
};

}  // namespace render
