#pragma once

#include "app/scene/SceneKit.h"
#include "platform/math/Vector2.h"
#include "platform/render/Bitmap.h"

// Reading screenshots in design units (1080 x 1920, from the top left), whatever size the
// window had.

// The pixel of the shot at a design point.
inline Color At(const render::Bitmap& shot, float x, float y) {
    return shot.GetPixel(static_cast<int>(x * shot.width() / scene::DesignWidth),
                         static_cast<int>(y * shot.height() / scene::DesignHeight));
}

// Pixels of a design rectangle (centre, size) that `match`, sampled every 4 design units.
template <class F>
int Count(const render::Bitmap& shot, Vector2 centre, Vector2 size, F match) {
    int count = 0;
    for (float y = centre.y - size.y / 2; y < centre.y + size.y / 2; y += 4) {
        for (float x = centre.x - size.x / 2; x < centre.x + size.x / 2; x += 4) {
            count += match(At(shot, x, y)) ? 1 : 0;
        }
    }
    return count;
}
