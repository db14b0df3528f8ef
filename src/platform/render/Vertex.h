#pragma once

#include "platform/math/Color.h"

namespace render {

// One corner of a triangle: position in target pixels (x right, y down from the top-left),
// texture coordinate in [0, 1] and a colour that multiplies the texture.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    Color color = Color::White();
};

}  // namespace render
