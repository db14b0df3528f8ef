#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives the mouse wheel over this object.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace ui
