#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives the start of a drag: the pointer moved past the drag threshold while pressed.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace ui
