#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ui {
class Canvas;
}

// Scales the event system's drag threshold with the canvas, so that a drag needs the same
// finger travel on every screen density. Sits on the event system's object.
class SetDragThreshold : public Component {
public:
    // --- set by the scene ---
    Ref<ui::Canvas> myCanvas;

    // Pixels per canvas unit times this is the threshold.
    static constexpr float BaseThreshold = 10;

protected:
    void Awake() override;
};
