#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace ui {

// What a widget needs while it draws: the target, the alpha of the canvas groups above it
// and the clip of the masks above it. World space of a canvas is screen pixels with y up;
// the target counts y down, so the context flips.
struct DrawContext {
    render::Renderer& renderer;
    float alpha = 1;
    std::optional<render::PixelRect> clip;

    // The target pixel of a world point.
    render::Vertex ToVertex(Vector3 world, float u, float v, Color c) const {
        return {world.x, static_cast<float>(renderer.height()) - world.y, u, v, c};
    }
    // Draws the parallelogram with world corners lower-left, upper-left, upper-right,
    // lower-right (as RectTransform::GetWorldCorners gives them), textured with the bitmap
    // part [u0, u1] x [v0, v1] (v counted from the top of the bitmap).
    void DrawQuad(const std::shared_ptr<const render::Bitmap>& bitmap,
                  const std::array<Vector3, 4>& corners, Color color, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1) const {
        const render::Vertex v[4] = {
            ToVertex(corners[0], u0, v1, color), ToVertex(corners[1], u0, v0, color),
            ToVertex(corners[2], u1, v0, color), ToVertex(corners[3], u1, v1, color)};
        static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
        renderer.DrawTriangles(bitmap, v, indices);
    }
};

}  // namespace ui
