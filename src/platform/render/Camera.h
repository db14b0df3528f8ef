#pragma once

#include "platform/math/Vector2.h"

namespace render {

// The main camera and the screen it looks at: the size of the frame in pixels and the
// orthographic view of world objects. The display sets the pixel size every frame; without
// a display the camera reports a screen of the design resolution.
class Camera {
public:
    // The main camera.
    static Camera& main();

    // Height of half the view in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height of the screen.
    float aspect() const {
        return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / pixelHeight_ : 1.0f;
    }
    // The screen's size in pixels.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);

    // The width and height of the view in world units (2 x orthographic size x aspect, and
    // 2 x orthographic size).
    float WorldWidth() const { return 2.0f * orthographicSize_ * aspect(); }
    float WorldHeight() const { return 2.0f * orthographicSize_; }

private:
    float orthographicSize_ = 5.0f;
    int pixelWidth_ = 1080;
    int pixelHeight_ = 1920;
};

}  // namespace render
