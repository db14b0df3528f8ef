#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives the release that ends a drag.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace ui
