#pragma once

#include "platform/input/PointerEventData.h"

namespace ui {

// Receives a press and release on this object that did not turn into a drag.
// Components implement it; the event system finds it on the object under the pointer or the
// nearest parent that has it.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace ui
