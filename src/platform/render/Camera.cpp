/*
 * Keeps one camera for the process and a pixel size of at least 1 x 1.
 */
#include "platform/render/Camera.h"

#include <algorithm>

namespace render {

Camera& Camera::main() {
    static Camera camera;
    return camera;
}

void Camera::SetPixelSize(int width, int height) {
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

}  // namespace render
