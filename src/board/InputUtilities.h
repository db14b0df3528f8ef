#pragma once

#include "platform/math/Vector2.h"

// The pointer as the letter board reads it every frame: the first touch of the touch list,
// with mouse button 0 counting for presses and releases.
class InputUtilities {
public:
    // The first touch's screen position, or (0, 0) when no touch is present; the mouse
    // position itself is never read.
    static Vector2 MousePosition();
    // Button 0 went down in this frame, or the first touch began in it.
    static bool MouseDown();
    // Button 0 went up in this frame, or the first touch ended in it (a cancelled touch does
    // not count).
    static bool MouseUp();
    // Button 0 is not held and no touch is present.
    static bool MouseNone();
};
