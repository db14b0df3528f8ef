#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives every movement of a drag that began on this object.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace ui
