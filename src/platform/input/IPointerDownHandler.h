#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives the press of a pointer over this object or one of its children.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace ui
