#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

class SceneObject;

namespace ui {

// One pointer's event as the handlers receive it. Positions are screen pixels, y up from
// the bottom-left (the world space of a screen canvas).
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    // Mouse wheel: positive y is away from the user.
    Vector2 scrollDelta;
    bool dragging = false;
    bool eligibleForClick = false;
    // The object under the pointer when the event was made, and the objects that took the
    // press and the drag.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
};

}  // namespace ui
