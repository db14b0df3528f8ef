#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;

// Keeps the font size of the text label on its object at three quarters of the parent's
// width, setting it only when that size changes.
class LetterFitter : public Component {
public:
    // The parent's rect transform, taken at creation.
    Ref<RectTransform> p;
    // The font size last applied; -1 until the first frame.
    int fSize = -1;

protected:
    void Awake() override;
    void Update() override;
};
