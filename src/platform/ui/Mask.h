#pragma once

#include "platform/core/Component.h"

namespace ui {

// Clips everything below it to its own rectangle, for drawing and for pointer input alike.
// The object's own image, if it has one, still draws unless showMaskGraphic is off.
class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { SetDrawn(showMaskGraphic_, on); }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace ui
