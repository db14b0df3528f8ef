#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives the release of a pointer that was pressed on this object.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace ui
