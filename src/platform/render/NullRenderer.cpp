/*
 * Draws nothing: Begin zeroes the batch count, and DrawTriangles adds one for each call that has
 * indices.
 */
#include "platform/render/NullRenderer.h"

namespace render {

void NullRenderer::Begin(Color) {
    drawCalls_ = 0;
}

void NullRenderer::DrawTriangles(const std::shared_ptr<const Bitmap>&, std::span<const Vertex>,
                                 std::span<const int> indices) {
    if (!indices.empty()) {
        ++drawCalls_;
    }
}

}  // namespace render
