#pragma once

#include <algorithm>

#include "platform/core/Component.h"

namespace ui {

// Fades and switches off a whole subtree: its alpha multiplies into every widget below it
// (groups inside groups multiply), and when it is not interactable no widget below it takes
// pointer input (the pointer reaches what lies underneath instead).
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float a) { SetDrawn(alpha_, std::clamp(a, 0.0f, 1.0f)); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
};

}  // namespace ui
